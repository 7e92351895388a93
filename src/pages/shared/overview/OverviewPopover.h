#pragma once

#include <QWidget>

namespace velmora::overview {

// A card-looking popup beside an anchor widget; a click outside closes it. It deletes itself when
// closed and says so through `dismissed`, so its owner clears its open key.
class OverviewPopover final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverviewPopover)

public:
    enum class Edge { trailing, bottom };
    OverviewPopover(QWidget *content, QWidget *anchor);
    void showAt(QWidget *anchor, Edge edge);

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

} // namespace velmora::overview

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
    // Beside one area of the anchor (in its coordinates), such as a chip painted on it.
    void showAt(QWidget *anchor, const QRect &area, Edge edge);
    // Shows other content in the open popover, which stays where it is.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_content;
};

} // namespace velmora::overview

#pragma once

#include "pages/posts/CampaignModel.h"

#include <QLayout>
#include <QList>

namespace velmora::posts {

// Lays out three items side by side from the top left: the list, a 1-point divider and the detail
// (which may be left out). The list's width floats between its bounds, its height follows the
// detail's; the divider spans the full height.
class ListDetailLayout final : public QLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListDetailLayout)

public:
    explicit ListDetailLayout(ListDetailMetrics metrics = {}, QWidget *parent = nullptr);
    ~ListDetailLayout() override;

    const ListDetailMetrics &metrics() const { return m_metrics; }
    // Where the items go in a rectangle of this width, the layout's own height included.
    ListDetailPlacement placement(QPointF origin, double width, std::optional<double> boundsHeight = std::nullopt) const;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    ListDetailMetrics m_metrics;
    QList<QLayoutItem *> m_items;
};

} // namespace velmora::posts

#pragma once

#include "design/Palette.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace velmora {

// One entry of a growth chart's key.
struct GrowthLegendItem
{
    QString id;
    QString label;
    DynamicColor color;
    std::optional<QUrl> icon;
    // True: a short line sample for the dashed comparison line; false: a small rounded square.
    bool dashed = false;

    bool operator==(const GrowthLegendItem &) const = default;
};

// The key of a growth chart: one row of entries that never wraps; labels truncate when space is short.
// One that `wraps` puts its entries on more lines instead, each label whole; its hint stays their one
// line, so a row with the room keeps them on it.
class GrowthLegend final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrowthLegend)

public:
    using Item = GrowthLegendItem;

    explicit GrowthLegend(const QList<Item> &items, QWidget *parent = nullptr, bool wraps = false);

    const QList<Item> &items() const { return m_items; }
    QSize sizeHint() const override;

private:
    QList<Item> m_items;
    bool m_wraps;
};

// The sample at the start of a legend entry: 12 × 2 capsule when dashed, else a 9 × 9 square of radius 2.
class LegendSample final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LegendSample)

public:
    LegendSample(DynamicColor color, bool dashed, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DynamicColor m_color;
    bool m_dashed;
};

} // namespace velmora

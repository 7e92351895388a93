/*
 * Builds the key of a growth chart from child widgets: each item becomes an entry with a painted
 * sample, an optional icon and a label. The choice to wrap is made once, in the constructor, and
 * decides the outer layout, how labels hold their width and how the size hint is worked out.
 */
#include "design/chart/GrowthLegend.h"

#include "design/AppViews.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace velmora {

namespace {
constexpr int entrySpacing = 14;
constexpr int legendPartSpacing = 5;
constexpr double iconSide = 14;
constexpr double labelPoints = 12;
} // namespace

LegendSample::LegendSample(DynamicColor color, bool dashed, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_dashed(dashed)
{
    // sizeHint() reads m_dashed, so this has to come after the initialiser list has set it.
    setFixedSize(sizeHint());
}

QSize LegendSample::sizeHint() const
{
    return m_dashed ? QSize(12, 9) : QSize(9, 9);
}

void LegendSample::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color.color());
    if (m_dashed) {
        // Centred vertically: at the fixed height of 9 the capsule starts at 3.5.
        const QRectF capsule(0, (height() - 2) / 2.0, 12, 2);
        painter.drawRoundedRect(capsule, 1, 1);
    } else {
        painter.drawRoundedRect(QRectF(0, 0, 9, 9), 2, 2);
    }
}

GrowthLegend::GrowthLegend(const QList<Item> &items, QWidget *parent, bool wraps)
    : QWidget(parent)
    , m_items(items)
    , m_wraps(wraps)
{
    // Held as a plain QLayout because the two kinds differ; the casts to QHBoxLayout below are
    // valid only when `wraps` is false.
    QLayout *row = wraps ? static_cast<QLayout *>(new FlowLayout(entrySpacing, this)) : new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(entrySpacing);
    for (const Item &item : items) {
        auto *entry = new QWidget(this);
        entry->setObjectName(item.id);
        auto *parts = new QHBoxLayout(entry);
        parts->setContentsMargins(0, 0, 0, 0);
        parts->setSpacing(legendPartSpacing);
        parts->addWidget(new LegendSample(item.color, item.dashed, entry), 0, Qt::AlignVCenter);
        if (item.icon)
            parts->addWidget(new AppIconView(item.icon, iconSide, entry), 0, Qt::AlignVCenter);
        auto *label = new TextLabel(item.label, uiFont(labelPoints), RDColor::secondary, entry);
        label->setLines(TextLabel::Lines::one);
        label->setKeepsIdealWidth(wraps);
        parts->addWidget(label, 1, Qt::AlignVCenter);
        if (wraps) {
            row->addWidget(entry);
            continue;
        }
        static_cast<QHBoxLayout *>(row)->addWidget(entry, 0, Qt::AlignVCenter);
    }
    if (wraps)
        return;
    // The stretch takes spare width, keeping the entries together at the leading edge.
    static_cast<QHBoxLayout *>(row)->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize GrowthLegend::sizeHint() const
{
    if (!m_wraps)
        return QWidget::sizeHint();
    // The width of all entries on one line: 60, 40 and 50 wide give 60 + 14 + 40 + 14 + 50 = 178.
    int width = 0;
    for (int i = 0; i < layout()->count(); ++i)
        width += (i > 0 ? entrySpacing : 0) + layout()->itemAt(i)->sizeHint().width();
    return { width, layout()->heightForWidth(width) };
}

} // namespace velmora

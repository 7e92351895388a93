#include "design/chart/GrowthLegend.h"

#include "design/AppViews.h"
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
        const QRectF capsule(0, (height() - 2) / 2.0, 12, 2);
        painter.drawRoundedRect(capsule, 1, 1);
    } else {
        painter.drawRoundedRect(QRectF(0, 0, 9, 9), 2, 2);
    }
}

GrowthLegend::GrowthLegend(const QList<Item> &items, QWidget *parent)
    : QWidget(parent)
    , m_items(items)
{
    auto *row = new QHBoxLayout(this);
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
        parts->addWidget(label, 1, Qt::AlignVCenter);
        row->addWidget(entry, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace velmora

/*
 * Paints a symbol on a rounded, tinted square, either straight into another widget's painter or as
 * a widget of its own. A step or a symbol name is first turned into a StepIconStyle, whose colours
 * stay dynamic until paintStepIcon resolves them at each paint. StepPair sets two such widgets
 * around an arrow and later restyles them in place instead of making new ones.
 */
#include "design/StepIcon.h"

#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace velmora {

StepIconStyle stepIconStyle(FunnelStep step, qreal size)
{
    return StepIconStyle{funnelStepSymbol(step), funnelStepColor(step), funnelStepTint(step), size};
}

StepIconStyle accentIconStyle(const QString &symbol, qreal size)
{
    return StepIconStyle{symbol, RDColor::iconColor, RDColor::iconTint, size};
}

qreal stepIconSymbolSize(qreal size)
{
    return size * 0.5;
}

qreal stepIconCornerRadius(qreal size)
{
    return size * 0.3;
}

void paintStepIcon(QPainter &painter, const QRectF &square, const StepIconStyle &style)
{
    // Saved and restored so that the caller's pen, brush and render hints come back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.tint.color());
    // The proportions follow the square passed in, not style.size. A square of 20 gets a radius of
    // 6 and a symbol drawn at 10 * 1.25 = 12.5.
    const qreal radius = stepIconCornerRadius(square.width());
    painter.drawRoundedRect(square, radius, radius);
    // Material glyphs sit inside a padded em box; draw them a little larger to match the symbol size.
    drawSymbol(painter, style.symbol, square, stepIconSymbolSize(square.width()) * 1.25, style.colour.color());
    painter.restore();
}

StepIcon::StepIcon(const StepIconStyle &style, QWidget *parent) : QWidget(parent), m_style(style)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void StepIcon::setStyleSpec(const StepIconStyle &style)
{
    m_style = style;
    // The new style may have another size, so the layout has to ask for the hint again.
    updateGeometry();
    update();
}

void StepIcon::setTint(DynamicColor tint)
{
    // The size stays as it is, so a repaint is enough. A later setStyleSpec replaces this tint
    // along with the rest.
    m_style.tint = tint;
    update();
}

QSize StepIcon::sizeHint() const
{
    const int side = qRound(m_style.size);
    return QSize(side, side);
}

void StepIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal side = m_style.size;
    // Centred, so a widget larger than its hint keeps the icon at its own size: 20 in a width of
    // 24 starts at 2.
    paintStepIcon(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_style);
}

QString stepPairAccessibleName(FunnelStep from, FunnelStep to)
{
    return funnelStepTitle(from) + QStringLiteral(" to ") + funnelStepTitle(to);
}

StepPair::StepPair(FunnelStep from, FunnelStep to, QWidget *parent)
    : QWidget(parent)
    , m_from(new StepIcon(stepIconStyle(from, 20), this))
    , m_to(new StepIcon(stepIconStyle(to, 20), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(m_from, 0, Qt::AlignVCenter);
    row->addWidget(new TextLabel(QStringLiteral("\u2192"), uiFont(10), RDColor::muted, this), 0, Qt::AlignVCenter);
    row->addWidget(m_to, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(stepPairAccessibleName(from, to));
}

void StepPair::setSteps(FunnelStep from, FunnelStep to)
{
    m_from->setStyleSpec(stepIconStyle(from, 20));
    m_to->setStyleSpec(stepIconStyle(to, 20));
    // The name is stored text, not read from the icons, so it has to be renewed with them.
    setAccessibleName(stepPairAccessibleName(from, to));
}

} // namespace velmora

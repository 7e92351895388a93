#include "window/StageViews.h"

#include "design/StepIcon.h"
#include "design/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

namespace {

QFont systemFont(qreal pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(weight);
    return font;
}

} // namespace

DynamicColor stageSolidFill(FunnelStep step)
{
    switch (step) {
    case FunnelStep::posts: return fixedColor(0x0B8794);
    case FunnelStep::impressions: return fixedColor(0x2F6FE4);
    case FunnelStep::pageViews: return fixedColor(0xA43FC2);
    case FunnelStep::downloads: return fixedColor(0xD63B72);
    case FunnelStep::retained: return fixedColor(0xC9601C);
    case FunnelStep::paying: return fixedColor(0xB37800);
    }
    return fixedColor(0x5B3CC4);
}

StageHeader::StageHeader(FunnelStep stage, std::optional<QString> value, bool on, QWidget *parent)
    : QAbstractButton(parent)
    , m_stage(stage)
    , m_value(std::move(value))
    , m_on(on)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setToolTip(funnelStepTitle(stage) + QStringLiteral(" overview"));
    setAccessibleName(funnelStepTitle(stage) + (m_value ? QLatin1Char(' ') + *m_value : QString()));
    setFocusPolicy(Qt::NoFocus);
}

QSize StageHeader::sizeHint() const
{
    return { 200, 30 };
}

void StageHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor colour = funnelStepColor(m_stage).color();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? stageSolidFill(m_stage).color() : funnelStepTint(m_stage).color());
    painter.drawRoundedRect(box, 8, 8);
    if (underMouse() && !m_on) {
        QColor border = colour;
        border.setAlphaF(0.55);
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 8, 8);
    }
    const QColor fore = m_on ? QColor(Qt::white) : colour;
    drawSymbol(painter, funnelStepSymbol(m_stage), QRectF(8, (height() - 20) / 2.0, 20, 20), 13, fore);
    painter.setPen(m_on ? QColor(Qt::white) : RDColor::ink.color());
    painter.setFont(systemFont(13, QFont::DemiBold));
    const QRectF text(36, 0, width() - 44, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, funnelStepTitle(m_stage));
    if (m_value) {
        painter.setPen(fore);
        QFont figure = systemFont(12.5, QFont::DemiBold);
        figure.setStyleHint(QFont::Monospace);
        painter.setFont(figure);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignRight, *m_value);
    }
}

StageStrip::StageStrip(FunnelStep stage, std::shared_ptr<const StageNumbers> numbers, OverviewPeriod period, bool opens,
                       QWidget *parent)
    : QAbstractButton(parent)
    , m_stage(stage)
    , m_numbers(std::move(numbers))
    , m_period(period)
    , m_opens(opens)
{
    setAttribute(Qt::WA_Hover, opens);
    setEnabled(true);
    setFocusPolicy(Qt::NoFocus);
    if (opens) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(funnelStepTitle(stage) + QStringLiteral(" overview"));
    }
    setAccessibleName(funnelStepTitle(stage) + QLatin1Char(' ') + figureText());
    setMinimumHeight(sizeHint().height());
}

QSize StageStrip::sizeHint() const
{
    return { 600, 24 + 52 };
}

QString StageStrip::figureText() const
{
    if (m_numbers) {
        if (auto text = stageValueText(*m_numbers, m_stage))
            return *text;
    }
    return QStringLiteral("\u2013");
}

std::optional<OverviewFunnelModel::ChangeText> StageStrip::change() const
{
    if (!m_numbers)
        return std::nullopt;
    const auto *row = m_numbers->model.row(m_stage);
    if (!row || !row->value)
        return std::nullopt;
    return OverviewFunnelModel::changeText(*row);
}

const OverviewFunnelModel::Chip *StageStrip::chip() const
{
    if (!m_numbers)
        return nullptr;
    for (const auto &chip : m_numbers->model.chips) {
        if (chip.from == m_stage)
            return &chip;
    }
    return nullptr;
}

bool StageStrip::showsChipSuffix(const QString &chipText)
{
    return !chipText.contains(QStringLiteral(" of ")) && chipText != QStringLiteral("\u2013");
}

void StageStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hovering = m_opens && underMouse();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(funnelStepTint(m_stage).color());
    QColor border = hovering ? funnelStepColor(m_stage).color(0.55) : RDColor::border.color();
    painter.setPen(QPen(border, 1));
    painter.drawRoundedRect(box, 14, 14);

    qreal x = 16;
    const qreal mid = height() / 2.0;
    StepIconStyle icon = stepIconStyle(m_stage, 34);
    icon.tint = RDColor::card;
    paintStepIcon(painter, QRectF(x, mid - 17, 34, 34), icon);
    x += 34 + 14;

    painter.setPen(RDColor::secondary.color());
    painter.setFont(systemFont(12));
    painter.drawText(QRectF(x, mid - 24, 300, 16), Qt::AlignLeft | Qt::AlignVCenter, funnelStepTitle(m_stage));
    QFont big = systemFont(22, QFont::Bold);
    painter.setFont(big);
    painter.setPen(RDColor::ink.color());
    const QString figure = figureText();
    const qreal figureWidth = QFontMetricsF(big).horizontalAdvance(figure);
    painter.drawText(QRectF(x, mid - 8, figureWidth + 2, 30), Qt::AlignLeft | Qt::AlignVCenter, figure);
    qreal columnEnd = x + figureWidth;
    if (const auto changed = change()) {
        const QColor tone = changed->tone == OverviewFunnelModel::Tone::up   ? RDColor::good.color()
            : changed->tone == OverviewFunnelModel::Tone::down ? RDColor::bad.color()
                                                               : RDColor::muted.color();
        painter.setPen(tone);
        painter.setFont(systemFont(12, QFont::DemiBold));
        const qreal w = QFontMetricsF(painter.font()).horizontalAdvance(changed->text);
        painter.drawText(QRectF(x + figureWidth + 7, mid - 4, w + 2, 26), Qt::AlignLeft | Qt::AlignVCenter, changed->text);
        columnEnd += 7 + w;
    }
    x = std::max(x + 120, columnEnd + 14);

    if (const auto *conversion = chip()) {
        painter.fillRect(QRectF(x, 12, 1, height() - 24), RDColor::border.color());
        x += 15;
        StepIconStyle from = stepIconStyle(conversion->from, 18);
        from.tint = RDColor::card;
        StepIconStyle to = stepIconStyle(conversion->to, 18);
        to.tint = RDColor::card;
        paintStepIcon(painter, QRectF(x, mid - 24, 18, 18), from);
        painter.setPen(RDColor::muted.color());
        painter.setFont(systemFont(10));
        painter.drawText(QRectF(x + 20, mid - 24, 12, 18), Qt::AlignCenter, QStringLiteral("\u2192"));
        paintStepIcon(painter, QRectF(x + 34, mid - 24, 18, 18), to);
        painter.setPen(RDColor::secondary.color());
        painter.setFont(systemFont(12));
        painter.drawText(QRectF(x + 58, mid - 24, 200, 18), Qt::AlignLeft | Qt::AlignVCenter, conversion->label);
        painter.setFont(big);
        painter.setPen(conversion->worst ? RDColor::bad.color() : RDColor::ink.color());
        const qreal w = QFontMetricsF(big).horizontalAdvance(conversion->text);
        painter.drawText(QRectF(x, mid - 8, w + 2, 30), Qt::AlignLeft | Qt::AlignVCenter, conversion->text);
        if (showsChipSuffix(conversion->text)) {
            painter.setPen(RDColor::secondary.color());
            painter.setFont(systemFont(13));
            painter.drawText(QRectF(x + w + 6, mid - 6, 200, 28), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("to ") + funnelStepTitle(conversion->to));
        }
    }

    const qreal right = width() - 16 - (m_opens ? 22 : 0);
    painter.setPen(RDColor::muted.color());
    painter.setFont(systemFont(11));
    painter.drawText(QRectF(right - 200, 0, 200, height()), Qt::AlignRight | Qt::AlignVCenter, overviewPeriodTitle(m_period));
    if (m_opens) {
        const QColor chevron = hovering ? funnelStepColor(m_stage).color() : RDColor::muted.color();
        drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(right + 6 + (hovering ? 2 : 0), mid - 8, 16, 16), 12, chevron);
    }
}

} // namespace velmora

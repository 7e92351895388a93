/*
 * Draws a bar with a mark and a label from an optional value. setValue() just stores and repaints;
 * the fill width, colour and label text are derived from the value by helpers at paint time. The
 * size hint is built from constants, so a new value, a missing one or a hidden meter doesn't shift
 * the layout.
 */
#include "pages/abtests/ConfidenceMeter.h"

#include "design/CapsuleTag.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "pages/abtests/ABTexts.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora::abtests {

namespace {

constexpr double kBarWidth = 120;
constexpr double kBarHeight = 12;
constexpr double kTrackHeight = 6;
constexpr double kGap = 8;
constexpr double kLabelWidth = 34;

} // namespace

ConfidenceMeter::ConfidenceMeter(std::optional<double> value, bool hidden, QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_hidden(hidden)
{
    setToolTip(QStringLiteral("Chance this variant beats the original. Apple calls a winner at 90%."));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ConfidenceMeter::setValue(std::optional<double> value, bool hidden)
{
    if (m_value == value && m_hidden == hidden)
        return;
    m_value = value;
    m_hidden = hidden;
    update();
}

QString ConfidenceMeter::label() const
{
    return meterLabel(m_value);
}

QSize ConfidenceMeter::sizeHint() const
{
    return QSize(int(kBarWidth + kGap + kLabelWidth), 16);
}

void ConfidenceMeter::paintEvent(QPaintEvent *)
{
    if (m_hidden)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double top = (height() - kBarHeight) / 2;
    // In a widget 16 high the mark starts at (16 - 12) / 2 = 2 and the track, 6 high, at 2 + 3 =
    // 5, so both share a centre line.
    const QRectF track(0, top + (kBarHeight - kTrackHeight) / 2, kBarWidth, kTrackHeight);
    paintCapsule(painter, track, RDColor::track.color());
    if (m_value) {
        QRectF fill = track;
        fill.setWidth(meterFillWidth(*m_value, kBarWidth));
        paintCapsule(painter, fill, meterColour(*m_value).color());
    }
    // At 120 * 0.9 = 108, and drawn after the fill so that a longer one doesn't hide it.
    painter.fillRect(QRectF(kBarWidth * 0.9, top, 1.5, kBarHeight), RDColor::ink.color());

    painter.setFont(uiFont(11.5, QFont::DemiBold, 0, true));
    painter.setPen((m_value ? RDColor::ink : RDColor::muted).color());
    painter.drawText(QRectF(kBarWidth + kGap, 0, kLabelWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, label());
}

} // namespace velmora::abtests

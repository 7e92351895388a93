/*
 * Shows one funnel step's rate against its best: icons, name and rate on a line, with a meter bar
 * below. The row drops an input equal to its last one and otherwise hands the meter, colour and
 * marker tip on to the bar. Painting and the tooltip's hit test take their geometry from the same
 * two rect functions, worked out from the present width, so a resize leaves nothing stale.
 */
#include "pages/appoverview/VsBestMeterRow.h"

#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "pages/shared/overview/OverviewFunnelModel.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

namespace velmora::appoverview {

using overview::VsBestRow;

namespace {

constexpr qreal kMeterTrackHeight = 6;
constexpr qreal kMarkerWidth = 2;
constexpr qreal kMarkerHeight = 14;
constexpr qreal kMinimumFill = 4;
constexpr qreal kBestShare = 0.8; // of the width, where meter 1.0 ends

void fillCapsule(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    QPainterPath path;
    path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.fillPath(path, colour);
}

} // namespace

BestMeterBar::BestMeterBar(QWidget *parent)
    : QWidget(parent)
    , m_colour(RDColor::accent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(kMarkerHeight));
    setMouseTracking(true);
}

void BestMeterBar::setInput(double meter, DynamicColor colour, const std::optional<QString> &bestTip)
{
    // 1.25 is 1 / kBestShare, so the fill stays inside the track: at width 200 the best ends at
    // 160, and a meter of 2.0 is cut to 1.25 and fills 1.25 × 160 = 200.
    m_meter = std::clamp(meter, 0.0, 1.25);
    m_colour = colour;
    m_bestTip = bestTip;
    update();
}

QRectF BestMeterBar::fillRect() const
{
    const qreal best = kBestShare * width();
    // At width 200 a meter of 0.5 fills 80, while 0 still shows a stub of 4. In a height of 14 the
    // track starts at y = 4.
    return { 0, (height() - kMeterTrackHeight) / 2, std::max(m_meter * best, kMinimumFill), kMeterTrackHeight };
}

QRectF BestMeterBar::markerRect() const
{
    // Centred on the end of meter 1.0: at width 200 it covers x 159 to 161.
    return { kBestShare * width() - 1, (height() - kMarkerHeight) / 2, kMarkerWidth, kMarkerHeight };
}

QSize BestMeterBar::sizeHint() const
{
    return { 160, int(kMarkerHeight) };
}

QSize BestMeterBar::minimumSizeHint() const
{
    return { 40, int(kMarkerHeight) };
}

void BestMeterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillCapsule(painter, QRectF(0, (height() - kMeterTrackHeight) / 2, width(), kMeterTrackHeight), RDColor::track.color());
    fillCapsule(painter, fillRect(), m_colour.color());
    painter.fillRect(markerRect(), RDColor::secondary.color());
}

bool BestMeterBar::event(QEvent *event)
{
    // The marker has its own tooltip; elsewhere the row's tooltip shows.
    if (event->type() == QEvent::ToolTip && m_bestTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // The hover area is 8 × 18 instead of 2 × 14, because so thin a marker is hard to hit.
        if (markerRect().adjusted(-3, -2, 3, 2).contains(help->pos())) {
            QToolTip::showText(help->globalPos(), plainToolTip(*m_bestTip), this);
            return true;
        }
    }
    // The bar sets no tooltip text of its own, so QWidget ignores the event and Qt offers it to
    // the parent row.
    return QWidget::event(event);
}

VsBestMeterRow::VsBestMeterRow(const QString &key, QWidget *parent)
    : QWidget(parent)
    , m_label(new TextLabel(overview::funnelStepLabel(key), uiFont(11.5), RDColor::secondary))
    , m_strongLabel(new TextLabel(overview::funnelStepLabel(key), uiFont(11.5, QFont::DemiBold), RDColor::ink))
    , m_rate(new TextLabel(QString(), uiFont(12, QFont::Bold, 0, true), funnelStepColor(overview::funnelStepPair(key).second)))
    , m_bar(new BestMeterBar)
{
    setObjectName(key);
    const auto [from, to] = overview::funnelStepPair(key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new StepPair(from, to));
    line->addWidget(m_label);
    line->addWidget(m_strongLabel);
    // Both labels carry the same name in two styles and only one may show; without this both would
    // until the first setInput().
    m_strongLabel->hide();
    line->addStretch(1);
    line->addSpacing(6);
    m_rate->setKeepsIdealWidth(true);
    line->addWidget(m_rate);
    column->addLayout(line);
    column->addWidget(m_bar);
}

void VsBestMeterRow::setInput(const VsBestRow &row)
{
    if (m_row && *m_row == row)
        return;
    m_row = row;
    // The highlighted step is named in ink and semibold.
    m_label->setVisible(!row.highlighted);
    m_strongLabel->setVisible(row.highlighted);
    m_rate->setText(row.rateText);
    // The icons, names and rate colour were fixed by the constructor's key, so a row must be fed
    // inputs with that same key.
    const DynamicColor colour = funnelStepColor(overview::funnelStepPair(row.key).second);
    m_bar->setInput(row.meter, colour, row.bestTip);
    // An empty help also clears the tooltip of an earlier input.
    setToolTip(row.help.isEmpty() ? QString() : plainToolTip(row.help));
}

} // namespace velmora::appoverview

/*
 * Shows one day's figures as a small rounded card of text lines, built once from a DayTooltipText
 * and never updated, so a change of day needs a new tooltip.
 */
#include "pages/usage/DayTooltip.h"

#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "pages/shared/overview/OverviewMarks.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::usage {

DayTooltip::DayTooltip(const DayTooltipText &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    // Mouse events pass through to the chart beneath, so hovering carries on where the tooltip
    // covers the plot.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(240);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    // Adds a wrapping line at the bottom of the column, so the order of the calls below is the
    // order on screen.
    const auto line = [&](const QString &value, DynamicColor colour, QFont::Weight weight = QFont::Normal) {
        auto *label = new TextLabel(value, uiFont(11, weight), colour, this);
        label->setLines(TextLabel::Lines::wrap);
        column->addWidget(label);
        return label;
    };
    line(text.title, RDColor::ink, QFont::DemiBold);
    if (text.noData)
        line(*text.noData, RDColor::secondary);
    if (text.active)
        line(*text.active, RDColor::ink);
    if (text.average)
        line(*text.average, RDColor::secondary);
    for (const QString &detail : text.details)
        line(detail, RDColor::secondary);
    if (text.release)
        line(*text.release, RDColor::secondary);
    // The rule and its spacing appear only when there are posts to separate from the figures.
    if (!text.posts.isEmpty()) {
        column->addSpacing(2);
        column->addWidget(new overview::HorizontalRule(this));
        column->addSpacing(2);
        for (const QString &post : text.posts)
            line(post, RDColor::ink);
        if (text.morePosts)
            line(*text.morePosts, RDColor::muted);
    }
    // Must follow the last line added, since wrapped text sets the height at this width. The size
    // hint serves when the layout reports no height for a width.
    setFixedHeight(column->heightForWidth(240) > 0 ? column->heightForWidth(240) : sizeHint().height());
}

void DayTooltip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 1-pixel border wholly inside the widget instead of half cut
    // off at its edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, RDColor::card.color());
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.drawPath(path);
}

} // namespace velmora::usage

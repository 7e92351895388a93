#pragma once

#include "design/Palette.h"
#include "pages/shared/overview/FunnelData.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

// What the by-month view of one funnel step draws, worked out apart from its widgets. The bars are
// laid out in a space 300 wide and 112 high that the widget scales to its width.
namespace velmora::overview::StepMonths {

inline constexpr double kWidth = 300;
inline constexpr double kHeight = 112;
inline constexpr double kBaseline = 88;

// The verdict chip's symbol ("arrow.up.right") and colour; no symbol for an unknown verdict.
std::optional<QString> trendSymbol(const std::optional<QString> &verdict);
DynamicColor trendColour(const std::optional<QString> &verdict);
// The service's best and partial notes joined by " · ", or a fixed sentence when neither is there.
QString footnote(const overview::Funnel::Words &words);

struct Bar
{
    enum class Look { earlier, recent, partial };
    double x = 0;
    std::optional<QRectF> rect; // none for a month without a rate ("?" instead)
    double radius = 0;
    Look look = Look::recent;
    QString letter;
    bool letterPrimary = false;
    QPointF letterCentre;
    std::optional<QPointF> unknownCentre; // where "?" goes
};

struct BestLabel
{
    QString text;
    QPointF anchor; // on the label's bottom edge
    Qt::Alignment alignment; // which point of that edge the anchor is: left, centre or right
};

struct Layout
{
    QList<Bar> bars;
    std::optional<BestLabel> best;
};

Layout layout(const overview::Funnel::StepMonths &step);
QString accessibleText(const overview::Funnel::StepMonths &step);
// Stripes rising at 45° to the right, 2 wide across, 4 apart, covering `rect` from its bottom-left
// corner; they reach past its sides, so callers clip.
QPainterPath stripes(const QRectF &rect);

} // namespace velmora::overview::StepMonths

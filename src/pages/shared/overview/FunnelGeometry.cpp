/*
 * Works out where the funnel's bars, chips and split segments go, and builds two of its texts.
 * Everything is computed from the arguments and the constants in the header, with no state, so the
 * functions can be called in any order. Row positions rest on one pitch, row height plus gap,
 * which columnHeight, rowTop and chipCentre must share for chips to land between bars.
 */
#include "pages/shared/overview/FunnelGeometry.h"

#include "design/DayText.h"
#include "design/Palette.h"
#include "design/TextFormat.h"
#include "pages/shared/overview/OverviewTexts.h"

#include <algorithm>
#include <array>

namespace velmora::overview::funnelGeometry {

double barWidth(qsizetype row, double columnWidth)
{
    static constexpr std::array<double, 6> fractions { 1.0, 0.8, 0.64, 0.5, 0.37, 0.25 };
    // Rows past the sixth keep the last fraction; the clamp also keeps at() from throwing.
    const double fraction = fractions.at(std::size_t(std::clamp<qsizetype>(row, 0, 5)));
    return std::max(minBarWidth, columnWidth * fraction);
}

double columnHeight(qsizetype rows)
{
    // Three rows take 3 * 52 + 2 * 10 = 176, as no gap follows the last one.
    return rows <= 0 ? 0.0 : rowHeight * double(rows) + rowGap * double(rows - 1);
}

double rowTop(qsizetype row)
{
    return (rowHeight + rowGap) * double(row);
}

QPointF chipCentre(qsizetype chip, double columnWidth)
{
    // Chip 0 lies at 62 - 5 = 57, midway between the end of bar 0 at 52 and the top of bar 1 at
    // 62.
    return { columnWidth / 2, (rowHeight + rowGap) * double(chip + 1) - rowGap / 2 };
}

QList<Segment> splitSegments(const QList<OverviewFunnelModel::Share> &shares,
                             const QList<OverviewFunnelModel::Share> &apps, double width)
{
    QList<qsizetype> drawn;
    double sum = 0;
    for (qsizetype i = 0; i < shares.size(); ++i) {
        if (shares.at(i).value > 0) {
            drawn.append(i);
            sum += shares.at(i).value;
        }
    }
    if (drawn.size() < 2)
        return {};
    const double room = width - segmentGap * double(drawn.size() - 1);
    QList<Segment> segments;
    for (qsizetype k = 0; k < drawn.size(); ++k) {
        const auto &share = shares.at(drawn.at(k));
        // The shade follows the app's place in `apps`, so an app keeps its shade when other shares
        // drop out.
        const auto app = std::find_if(apps.cbegin(), apps.cend(), [&](const auto &a) { return a.id == share.id; });
        const qsizetype shade = app != apps.cend() ? qsizetype(app - apps.cbegin()) : k;
        // Values 30 and 10 in a width of 100 leave room for 98, giving 73.5 and 24.5.
        segments.append({ drawn.at(k), shade, std::max(2.0, room * share.value / std::max(sum, 1.0)) });
    }
    return segments;
}

double shadeOpacity(qsizetype k)
{
    return appShadeOpacities.at(std::size_t(std::clamp<qsizetype>(k, 0, 3)));
}

QString valueText(double value, bool estimate)
{
    return (estimate ? QStringLiteral("~") : QString()) + formatCompactCount(value);
}

QString usingSentence(const overview::HomeFunnel::Using &usingWeek)
{
    const auto devices = roundedWhole(usingWeek.devices);
    const auto percent = roundedWhole(usingWeek.optIn * 100.0);
    return (devices ? plainIntegerText(*devices) : text::dash) + QStringLiteral(" opted-in devices ")
        + shortDayLabel(usingWeek.from) + QStringLiteral(" to ") + shortDayLabel(usingWeek.to) + QStringLiteral(", and ")
        + (percent ? plainIntegerText(*percent) : text::dash) + QStringLiteral("% of installs opt in");
}

} // namespace velmora::overview::funnelGeometry

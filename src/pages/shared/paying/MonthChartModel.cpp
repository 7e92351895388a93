/*
 * Works out what the proceeds-by-month chart shows, as plain values with no widget involved.
 * monthSegments() stacks one month's plan amounts, and monthScale() runs it over the months to
 * find an axis that holds those stacks. monthLine() builds the sentence for one month and takes
 * its giveaways and releases from monthEvents(). The axis functions decide which months get a
 * label and what it says.
 */
#include "pages/shared/paying/MonthChartModel.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/shared/paying/RevenueTexts.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace velmora::paying {

// Amounts of 30, -5 and 20 in plan order give 0 to 30, -5 to 0 and 30 to 50, so low stays below
// high for refunds too.
std::vector<MonthSegment> monthSegments(const RevMonth &month, const std::vector<RevPlan> &paying)
{
    std::vector<MonthSegment> segments;
    double up = 0, down = 0;
    for (const RevPlan &plan : paying) {
        const auto found = month.byPlan.constFind(plan.id);
        // A NaN added to a running sum would spoil the segments stacked after it.
        if (found == month.byPlan.cend() || *found == 0 || !std::isfinite(*found))
            continue;
        if (*found > 0) {
            segments.push_back({ plan.id, up, up + *found });
            up += *found;
        } else {
            segments.push_back({ plan.id, down + *found, down });
            down += *found;
        }
    }
    return segments;
}

MonthScale monthScale(const std::vector<RevMonth> &months, const std::vector<RevPlan> &paying)
{
    // Starting at 1 keeps the range from collapsing to zero when there are no months or no
    // positive amounts.
    double top = 1, bottom = 0;
    for (const RevMonth &month : months) {
        // The total is compared as well as the stack, because it can include plans outside
        // `paying`.
        if (std::isfinite(month.total))
            top = std::max(top, month.total);
        for (const MonthSegment &segment : monthSegments(month, paying)) {
            top = std::max(top, segment.high);
            bottom = std::min(bottom, segment.low);
        }
    }
    return MonthScale { bottom, top * 1.15 };
}

MonthEvents monthEvents(const RevenueData &data, const QString &month)
{
    // Dates are matched as text: "2026-02-14" belongs to "2026-02".
    MonthEvents events;
    for (const RevGiveaway &giveaway : data.giveaways) {
        if (giveaway.start.startsWith(month))
            events.giveaways.push_back(giveaway);
    }
    for (const RevRelease &release : data.releases) {
        if (release.date.startsWith(month))
            events.releases.push_back(release);
    }
    return events;
}

MonthLine monthLine(const RevenueData &data, const RevMonth &month)
{
    QHash<QString, QString> names;
    for (const RevPlan &plan : data.plans) {
        // The first plan with an id gives the name; an id without a plan is shown as the id
        // itself.
        if (!names.contains(plan.id))
            names.insert(plan.id, plan.name);
    }
    std::vector<std::pair<QString, double>> amounts;
    for (auto it = month.byPlan.cbegin(); it != month.byPlan.cend(); ++it)
        amounts.emplace_back(it.key(), it.value());
    std::stable_sort(amounts.begin(), amounts.end(), [](const auto &a, const auto &b) { return a.second > b.second; });

    MonthLine line;
    line.head = monthText(month.month, true) + QStringLiteral(": ");
    line.body = moneyText(month.total);
    for (const auto &[id, amount] : amounts)
        line.body += QStringLiteral(", ") + names.value(id, id) + QLatin1Char(' ') + moneyText(amount);
    const MonthEvents events = monthEvents(data, month.month);
    for (const RevGiveaway &giveaway : events.giveaways) {
        line.body += QStringLiteral(". Giveaway ") + localDayText(giveaway.start, DayYear::hidden) + QStringLiteral(", ")
            + wholeNumberText(giveaway.unlocks) + QStringLiteral(" free unlocks");
    }
    for (const RevRelease &release : events.releases)
        line.body += QStringLiteral(". v") + release.version + QStringLiteral(" released ") + localDayText(release.date, DayYear::hidden);
    return line;
}

QString monthAxisLabel(const std::vector<RevMonth> &months, std::size_t index)
{
    if (index >= months.size())
        return {};
    const QString &month = months[index].month;
    return monthText(month, index == 0 || month.endsWith(QLatin1String("-01")));
}

std::vector<std::size_t> monthAxisMarks(std::size_t count, double labelWidth, double band)
{
    std::size_t stride = 1;
    // A label 50 wide over bands of 20 gives a stride of 3: months 0, 3, 6. The cap at `count` is
    // applied before the cast, since a huge quotient would not fit the integer, and its floor of 1
    // keeps the loop below advancing.
    if (band > 0 && std::isfinite(labelWidth) && labelWidth > band)
        stride = std::size_t(std::min(std::ceil(labelWidth / band), double(std::max<std::size_t>(count, 1))));
    std::vector<std::size_t> marks;
    for (std::size_t i = 0; i < count; i += stride)
        marks.push_back(i);
    return marks;
}

} // namespace velmora::paying

/*
 * Turns revenue data into the finished texts, tiles, chart input and tallies the period cards
 * show, with no widgets and no state beyond one constant list. The trend functions share the keys
 * "mrr", "paying", "flow" and "proceeds": a tile carries one as its id, and the title and chart
 * functions choose by it. The churn functions derive their figures from the window's range. In the
 * facet functions one label function serves both filtering and counting, so a tally row's text can
 * be handed back as a pick and match the same customers.
 */
#include "pages/shared/paying/PeriodCardsModel.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "pages/shared/paying/RevenueColors.h"
#include "pages/shared/paying/RevenueTexts.h"
#include "platform/Saturating.h"
#include "service/CountryFlag.h"

#include <algorithm>
#include <cmath>

namespace velmora::paying {

namespace {

QString plainCount(qint64 value)
{
    return plainIntegerText(value);
}

// Pairs the given range with the data's recurring figures, so the flow tile and the churn card
// count started subscriptions by the same rule.
ChurnMath churnOf(const RevenueData &data, const RevRange &range)
{
    return ChurnMath { range, data.recurring };
}

// Where a trend step is drawn: a week ends on its day, so it starts six days before; a month on its first.
QDateTime bucketDate(const QDateTime &date, const QString &bucket)
{
    // Six days back makes the week seven days long with both ends included: one ending on the 14th
    // is drawn from the 8th.
    if (bucket == QLatin1String("week"))
        return date.addDays(-6);
    if (bucket == QLatin1String("month"))
        return QDate(date.date().year(), date.date().month(), 1).startOfDay();
    return date;
}

} // namespace

// Gives the relative change of monthly revenue since the window began: 200 at the start and 250
// now is 50 / 200 = 0.25. There is no result without a range or a positive start.
std::optional<ChangeResult> mrrChange(const RevenueData &data)
{
    // Written as a negated "greater than" so that a NaN start is turned away along with zero and
    // negative ones, before it becomes the divisor.
    if (!data.range || !(data.range->mrrAtStart > 0))
        return std::nullopt;
    const double start = data.range->mrrAtStart;
    return changeText((data.recurring.monthly - start) / start, QStringLiteral("since ") + localDayText(data.range->from), true);
}

QString mrrExplanation(const RevenueData &data, OverviewPeriod period)
{
    const qint64 paying = data.recurring.paying;
    // Only exactly 1 takes the singular; 0 reads "0 paying subscribers bring". Noun and verb
    // change together, so keep them in one choice.
    return QStringLiteral("What your ") + plainCount(paying) + QLatin1Char(' ')
        + (paying == 1 ? QStringLiteral("paying subscriber brings") : QStringLiteral("paying subscribers bring"))
        + QStringLiteral(" in each month. Proceeds is what Apple actually paid you ") + periodPhrase(period) + QLatin1Char('.');
}

MrrFigures mrrFigures(const RevenueData &data, OverviewPeriod period)
{
    return {moneyText(data.recurring.monthly), mrrChange(data), mrrExplanation(data, period)};
}

// Builds the four tiles in display order. Headline values for MRR and paying subscribers come from
// the current recurring figures, while sparklines, starting values and proceeds come from the
// range. A delta stays unset when there is nothing to compare with.
std::vector<GrowthTile> trendTiles(const RevenueData &data, const RevRange &range, OverviewPeriod period)
{
    // Sets what the tiles have in common and fills the sparkline with one measured value per trend
    // point, in trend order. It does not parse the points' dates, so a point the big chart skips
    // for its date still shows here.
    auto tile = [&](QString id, QString label, QString symbol, auto measure) {
        GrowthTile t;
        t.id = std::move(id);
        t.label = std::move(label);
        t.symbol = std::move(symbol);
        t.colour = revenueGold;
        t.tint = revenueGoldSoft;
        t.selectable = true;
        for (const RevTrendPoint &point : range.trend)
            t.spark.push_back(measure(point));
        return t;
    };
    const auto &recurring = data.recurring;

    GrowthTile mrr = tile(QStringLiteral("mrr"), QStringLiteral("MRR"), QStringLiteral("arrow.triangle.2.circlepath"),
                          [](const RevTrendPoint &p) { return p.mrr; });
    mrr.value = moneyText(recurring.monthly) + QStringLiteral("/mo");
    // The start is the divisor, so the delta is set only for a positive one.
    if (range.mrrAtStart > 0)
        mrr.delta = changeText((recurring.monthly - range.mrrAtStart) / range.mrrAtStart, QString(), true);
    mrr.note = QStringLiteral("monthly run rate");
    mrr.help = QStringLiteral("What subscribers paying now bring in a month, each at their average payment");

    GrowthTile paying = tile(QStringLiteral("paying"), QStringLiteral("Paying subscribers"),
                             QStringLiteral("person.crop.circle.badge.checkmark"), [](const RevTrendPoint &p) { return double(p.paying); });
    paying.value = plainCount(recurring.paying);
    // This delta is a count, not a share, so a start of 0 is fine: 0 to 3 gives a change of 3. The
    // saturated difference stays within the integer range instead of overflowing.
    if (const qint64 change = saturatedDifference(recurring.paying, range.payingAtStart); change != 0)
        paying.delta = countChangeText(change, QString(), true);
    // Zero counts are left out and the rest joined, as in "2 in trial, 1 billing retry".
    QStringList note;
    if (recurring.inTrial > 0)
        note << plainCount(recurring.inTrial) + QStringLiteral(" in trial");
    if (recurring.billingRetry > 0)
        note << plainCount(recurring.billingRetry) + QStringLiteral(" billing retry");
    paying.note = note.isEmpty() ? QStringLiteral("no change") : note.join(QStringLiteral(", "));

    // The sparkline draws the net movement, so 3 started and 5 stopped is a point at -2, while the
    // headline keeps both sides apart as "+3 / -5".
    GrowthTile flow = tile(QStringLiteral("flow"), QStringLiteral("Started / stopped"), QStringLiteral("person.2"),
                           [](const RevTrendPoint &p) { return double(saturatedDifference(p.started, p.stopped)); });
    flow.value = QLatin1Char('+') + plainCount(churnOf(data, range).startedSubscriptionsCount()) + QStringLiteral(" / -")
        + plainCount(qint64(range.churned.size()));
    flow.note = QStringLiteral("subscribers, ") + overviewPeriodTitle(period).toLower();

    GrowthTile proceeds = tile(QStringLiteral("proceeds"), QStringLiteral("Proceeds"), QStringLiteral("dollarsign.circle"),
                               [](const RevTrendPoint &p) { return p.proceeds; });
    proceeds.value = moneyText(range.proceeds);
    // Needs an earlier window with positive proceeds, as that amount is the divisor: 80 before and
    // 100 now gives 0.25.
    if (range.prevProceeds && *range.prevProceeds > 0)
        proceeds.delta = changeText((range.proceeds - *range.prevProceeds) / *range.prevProceeds, QString(), true);
    proceeds.note = wholeNumberText(range.payments) + QStringLiteral(" payments");

    return { mrr, paying, flow, proceeds };
}

// Any key not named here falls through to MRR. The chart function has the same fallback, so title
// and plot stay in step for an unknown pick.
QString trendTitle(const QString &picked)
{
    if (picked == QLatin1String("paying"))
        return QStringLiteral("Paying subscribers");
    if (picked == QLatin1String("flow"))
        return QStringLiteral("Started and stopped paying");
    if (picked == QLatin1String("proceeds"))
        return QStringLiteral("Proceeds");
    return QStringLiteral("MRR");
}

// Picks style, series and value format by the tile key, then the time unit by the range's bucket.
// Levels (paying, MRR) are drawn as lines, amounts per step (started, stopped, proceeds) as bars.
GrowthChartInput trendChart(const RevenueData &data, const RevRange &range, const QString &picked)
{
    GrowthChartInput input;
    auto series = [&](QString id, QString label, DynamicColor colour, auto measure) {
        GrowthSeries s { std::move(id), std::move(label), std::nullopt, colour, {} };
        for (const RevTrendPoint &point : range.trend) {
            // A point whose date cannot be parsed is dropped, since it has no place on the time
            // axis. The others move to the start of their bucket.
            if (const std::optional<QDateTime> date = parseDayString(point.date))
                s.points.append(GrowthPoint { bucketDate(*date, range.bucket), double(measure(point)) });
        }
        return s;
    };
    bool dollars = false;
    if (picked == QLatin1String("paying")) {
        input.style = GrowthChartStyle::line;
        input.series = { series(QStringLiteral("paying"), QStringLiteral("Paying"), revenueGold, [](const RevTrendPoint &p) { return p.paying; }) };
    } else if (picked == QLatin1String("flow")) {
        input.style = GrowthChartStyle::bars;
        input.series = { series(QStringLiteral("started"), QStringLiteral("Started"), revenueGold, [](const RevTrendPoint &p) { return p.started; }),
                         series(QStringLiteral("stopped"), QStringLiteral("Stopped"), RDColor::bad.withAlpha(0.7),
                                [](const RevTrendPoint &p) { return p.stopped; }) };
    } else if (picked == QLatin1String("proceeds")) {
        input.style = GrowthChartStyle::bars;
        dollars = true;
        input.series = { series(QStringLiteral("proceeds"), QStringLiteral("Proceeds"), revenueGold, [](const RevTrendPoint &p) { return p.proceeds; }) };
    } else {
        input.style = GrowthChartStyle::line;
        dollars = true;
        input.series = { series(QStringLiteral("mrr"), QStringLiteral("MRR"), revenueGold, [](const RevTrendPoint &p) { return p.mrr; }) };
    }
    // Must agree with the bucket names used to shift the points above. Any other name counts as
    // daily, for which the points are not shifted.
    input.unit = range.bucket == QLatin1String("week") ? chart::TimeUnit::week
        : range.bucket == QLatin1String("month")       ? chart::TimeUnit::month
                                                       : chart::TimeUnit::day;
    // Release markers are added only for daily buckets. Both ends of the range count as inside,
    // and a release with an unreadable date gets no marker.
    if (range.bucket == QLatin1String("day")) {
        for (const RevRelease &release : data.releases) {
            if (release.date < range.from || release.date > range.to)
                continue;
            if (const std::optional<QDateTime> date = parseDayString(release.date))
                input.markers.append(GrowthMarker { *date, release.version });
        }
    }
    input.height = 200;
    // The dollars flag is set in the same branch as the series, so a new money series must set it
    // too or its values read as plain numbers.
    input.format = dollars ? GrowthValueFormat(moneyText) : GrowthValueFormat(wholeNumberText);
    return input;
}

// Lists stopped, churn rate and started, then billing retry if there is any.
std::vector<ChurnFigure> churnFigures(const RevenueData &data, const RevRange &range)
{
    const ChurnMath math = churnOf(data, range);
    const qint64 stopped = qint64(range.churned.size());
    const qint64 started = math.startedSubscriptionsCount();
    // The rate is measured against everyone who could have stopped: those paying at the start plus
    // those who started since. With 40 at the start, 10 started and 5 stopped it is 5 / 50 = 0.1.
    // A base below 1 shows a dash instead of dividing by zero.
    const qint64 base = saturatedSum(range.payingAtStart, started);
    std::vector<ChurnFigure> figures {
        { QStringLiteral("stopped"), plainCount(stopped), stopped == 0 ? std::optional<bool>(true) : std::nullopt },
        { QStringLiteral("churn rate"), base >= 1 ? percentText(double(stopped) / double(base)) : text::dash, std::nullopt },
        { QStringLiteral("started"), QLatin1Char('+') + plainCount(started), std::nullopt },
    };
    // The false gives this figure the bad tone; zero retries leave the figure out altogether.
    if (data.recurring.billingRetry > 0)
        figures.push_back({ QStringLiteral("billing retry"), plainCount(data.recurring.billingRetry), false });
    return figures;
}

QString churnSentence(const RevRange &range, OverviewPeriod period)
{
    const qint64 stopped = qint64(range.churned.size());
    if (stopped == 0)
        return QStringLiteral("Nobody stopped paying ") + periodPhrase(period) + QLatin1Char('.');
    // The recurring part is left at its defaults, so this sentence depends on nothing but the
    // range and the period.
    const double lost = ChurnMath { range, {} }.lostMonthlyRevenue();
    return plainCount(stopped) + QLatin1Char(' ') + (stopped == 1 ? QStringLiteral("subscriber") : QStringLiteral("subscribers"))
        + QStringLiteral(" stopped paying ") + periodPhrase(period) + QStringLiteral(", ") + moneyText(lost)
        + QStringLiteral(" a month of MRR.");
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid for callers.
const std::vector<Facet> &allFacets()
{
    static const std::vector<Facet> facets { Facet::app, Facet::how, Facet::place, Facet::what };
    return facets;
}

QString facetLabel(const RevCustomer &customer, Facet facet, const QList<TrackedApp> &apps)
{
    switch (facet) {
    case Facet::app:
        // A customer without an app id and one whose id is not among the tracked apps both end up
        // under "Other", so they share one row and one pick.
        if (customer.appId) {
            for (const TrackedApp &app : apps) {
                if (app.id == *customer.appId)
                    return shortAppName(app.name);
            }
        }
        return QStringLiteral("Other");
    case Facet::how:
        return foundThroughLabel(customer);
    case Facet::place:
        return countryFlag(customer.country) + QLatin1Char(' ') + regionName(customer.country);
    case Facet::what:
        return customer.what;
    }
    return {};
}

std::vector<RevCustomer> customersMatching(const std::vector<RevCustomer> &customers, const FacetPicks &picks,
                                           const QList<TrackedApp> &apps, std::optional<Facet> leaveOut)
{
    std::vector<RevCustomer> matching;
    for (const RevCustomer &customer : customers) {
        bool keep = true;
        // Picks combine with "and", and the loop stops at the first mismatch.
        for (auto it = picks.cbegin(); keep && it != picks.cend(); ++it) {
            // An empty leaveOut differs from every key, so without one all picks apply.
            if (it.key() != leaveOut)
                keep = facetLabel(customer, it.key(), apps) == it.value();
        }
        if (keep)
            matching.push_back(customer);
    }
    return matching;
}

FacetTally facetTally(const std::vector<RevCustomer> &customers, const FacetPicks &picks, const QList<TrackedApp> &apps, Facet facet)
{
    // The facet's own pick is left out here; otherwise choosing one place would shrink the place
    // card to that single row and leave no other to switch to. The total counts this same base, so
    // shares refer to the customers the rows were counted from.
    const std::vector<RevCustomer> base = customersMatching(customers, picks, apps, facet);
    FacetTally tally;
    tally.total = qint64(base.size());
    tally.rows = tallyCustomers(base, [&](const RevCustomer &c) { return facetLabel(c, facet, apps); });
    // Changing another facet can leave the picked label without customers. Adding it with 0 keeps
    // the row there to be clicked off.
    const auto picked = picks.constFind(facet);
    if (picked != picks.cend()
        && std::none_of(tally.rows.begin(), tally.rows.end(), [&](const auto &row) { return row.first == *picked; }))
        tally.rows.emplace_back(*picked, 0);
    return tally;
}

// Works on its own copy of the picks and returns it. The same label again removes the pick; a
// different one replaces it, as a facet holds one label at most.
FacetPicks toggledPick(FacetPicks picks, Facet facet, const QString &label)
{
    // A missing key yields an empty string from value(), so the contains check is what tells "no
    // pick" from a pick with an empty label.
    if (picks.value(facet) == label && picks.contains(facet))
        picks.remove(facet);
    else
        picks.insert(facet, label);
    return picks;
}

QString newPayingSentence(const RevRange &range, OverviewPeriod period)
{
    QString sentence = plainCount(qint64(range.newCustomers.size())) + QStringLiteral(" started paying ") + periodPhrase(period);
    // The comparison is added only if both the earlier count and a phrase for the earlier period
    // exist.
    if (range.prevNew) {
        if (const std::optional<QString> before = overviewPeriodBeforePhrase(period))
            sentence += QStringLiteral(", ") + plainCount(*range.prevNew) + QStringLiteral(" in ") + *before;
    }
    sentence += QLatin1Char('.');
    const Tally how = tallyCustomers(range.newCustomers, foundThroughLabel);
    // The second sentence names the first tally row and is skipped when there are no rows or that
    // row is "Unknown". Labels are lower-cased to fit mid-sentence, except the one that contains a
    // proper name.
    if (!how.empty() && how.front().first != QLatin1String("Unknown")) {
        const QString &top = how.front().first;
        sentence += QStringLiteral(" Most found the app through ")
            + (top == QLatin1String("App Store search") ? top : top.toLower()) + QLatin1Char('.');
    }
    return sentence;
}

Tally visibleTallyRows(const Tally &rows, const std::optional<QString> &picked, bool more)
{
    // This exit also guarantees more than four rows below, which the iterator arithmetic relies
    // on.
    if (more || rows.size() <= 4)
        return rows;
    Tally shown(rows.begin(), rows.begin() + 4);
    if (picked) {
        // The search starts after the first four, so a pick already visible is not shown twice.
        // With the seventh row picked, five rows are returned: the first four and that one.
        const auto found = std::find_if(rows.begin() + 4, rows.end(), [&](const auto &row) { return row.first == *picked; });
        if (found != rows.end())
            shown.push_back(*found);
    }
    return shown;
}

// Totals below 2 divide by 1, so an empty tally gives 0 / 1 = 0 rather than NaN.
double tallyShare(qint64 count, qint64 total)
{
    return double(count) / double(total < 2 ? 1 : total);
}

QString paidForText(const RevCustomer &customer)
{
    const std::optional<double> months = monthsPaid(customer);
    if (!months)
        return text::dash;
    const std::optional<std::int64_t> whole = roundedWhole(*months);
    if (!whole)
        return text::dash;
    // Rounded values of 0 and 1 both read "1 month", so someone who has only just begun paying is
    // not shown with "0 months".
    if (*whole < 2)
        return QStringLiteral("1 month");
    return plainCount(*whole) + QStringLiteral(" months");
}

} // namespace velmora::paying

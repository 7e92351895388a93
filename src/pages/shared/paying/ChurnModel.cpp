/*
 * Turns one revenue payload into the texts, tiles, trend points and insight cards of the churn
 * page. churnState decides first whether there is content, then ChurnFigures::of condenses the
 * period's ChurnMath into plain numbers. The headline, the tiles and the balance card are worded
 * from those same figures, so they agree with each other. The plan and source cards go back to the
 * customer records and group them with tallyCustomers. The since-launch figures use the whole
 * customer list instead of the period. Nothing is kept between calls.
 */
#include "pages/shared/paying/ChurnModel.h"

#include "design/FunnelStep.h"
#include "design/TextFormat.h"
#include "pages/shared/paying/RevenueTexts.h"
#include "platform/Saturating.h"

#include <QSet>

#include <limits>

namespace velmora::paying {

namespace {

QString churnNumber(qint64 value)
{
    return plainIntegerText(value);
}

bool churnSameOptional(const std::optional<QString> &a, const std::optional<QString> &b)
{
    // Two absent values are equal, so in planInsight two records that both lack a first paid day
    // still agree on that field.
    return a == b;
}

paying::InsightBar churnBar(const QString &label, double share, const QString &value)
{
    return { label, std::nullopt, share, funnelStepColor(FunnelStep::paying), value };
}

std::vector<paying::InsightBar> churnTallyBars(const paying::Tally &tally, double denominator)
{
    std::vector<paying::InsightBar> bars;
    // The share is a fraction of the denominator, and 0 when there is nothing to divide by.
    for (const auto &[label, count] : tally)
        bars.push_back(churnBar(label, denominator > 0 ? double(count) / denominator : 0, churnNumber(count)));
    return bars;
}

} // namespace

DynamicColor payingGold()
{
    return funnelStepColor(FunnelStep::paying);
}

DynamicColor payingTint()
{
    return funnelStepTint(FunnelStep::paying);
}

ChurnState churnState(const RevenueData &data)
{
    // The missing range is tested before any count, so a payload without it asks for an update
    // even if it reports subscribers.
    if (!data.range)
        return ChurnState::needsUpdate;
    const RevenueData::Recurring &now = data.recurring;
    const qint64 subscribers = saturatedSum(saturatedSum(now.paying, now.inTrial), now.billingRetry);
    // Trials started are enough for content, even when nobody is paying, in trial or in billing
    // retry at the moment.
    if (subscribers > 0 || data.trials.started > 0)
        return ChurnState::content;
    return ChurnState::noSubscribers;
}

ChurnFigures ChurnFigures::of(const paying::ChurnMath &math)
{
    ChurnFigures figures;
    figures.stopped = qint64(math.range.churned.size());
    figures.started = math.startedSubscriptionsCount();
    // Needs `started` from the line above. The base is everyone who could have stopped: 40 paying
    // at the start and 10 started make 50, so 5 stopped is a rate of 0.1.
    figures.base = saturatedSum(math.range.payingAtStart, figures.started);
    figures.lost = math.lostMonthlyRevenue();
    figures.gained = math.newMonthlyRevenue();
    figures.medianMonths = math.paidDurationMedian();
    return figures;
}

qint64 ChurnFigures::net() const
{
    return saturatedDifference(started, stopped);
}

QString churnSentence(const ChurnFigures &figures, OverviewPeriod period)
{
    if (figures.stopped > 0) {
        // With a base below 1 there is no rate to give, so the sentence names the subscribers
        // without a percentage and the division is not reached.
        const QString lead = figures.base < 1 ? QStringLiteral("Subscribers who paid")
                                              : percentText(double(figures.stopped) / double(figures.base)) + QStringLiteral(" of those who paid");
        return lead + QLatin1Char(' ') + paying::periodPhrase(period) + QStringLiteral(", ") + paying::moneyText(figures.lost)
            + QStringLiteral(" a month of MRR.");
    }
    return QStringLiteral("Nobody stopped paying ") + paying::periodPhrase(period) + QStringLiteral(". ") + churnNumber(figures.started)
        + (figures.started == 1 ? QStringLiteral(" subscriber") : QStringLiteral(" subscribers")) + QStringLiteral(" started.");
}

ChurnHeadline churnHeadline(const RevRange &range, const ChurnFigures &figures, OverviewPeriod period)
{
    ChurnHeadline headline;
    headline.caption = overviewPeriodTitle(period) + QStringLiteral(" · subscribers");
    headline.metric = churnNumber(figures.stopped);
    headline.sentence = churnSentence(figures, period);
    const std::optional<QString> before = overviewPeriodBeforePhrase(period);
    // The change needs both an earlier count and a phrase for the earlier period; if either is
    // absent, the headline has no delta.
    if (range.prevChurned && before)
        headline.delta = countChangeText(saturatedDifference(figures.stopped, *range.prevChurned), QStringLiteral("vs ") + *before, false);
    return headline;
}

QString monthsText(double months)
{
    const std::optional<std::int64_t> whole = roundedWhole(months);
    if (!whole)
        return text::dash;
    // Zero and negative values land here too, so someone who left after a few days reads as "1
    // month".
    if (*whole < 2)
        return QStringLiteral("1 month");
    return plainIntegerText(*whole) + QStringLiteral(" months");
}

std::vector<GrowthTile> churnTiles(const ChurnFigures &figures)
{
    // Fills GrowthTile by position, so a change in the order of its fields has to be repeated
    // here. Colour and tint are the same for every tile.
    const auto tile = [](QString id, QString label, QString value, std::optional<ChangeResult> delta, std::optional<QString> note,
                         QString symbol) {
        return GrowthTile { std::move(id), std::move(label), std::move(value), std::move(delta), std::move(note), {}, std::move(symbol),
                            payingGold(), payingTint(), false, std::nullopt, false, std::nullopt };
    };
    std::optional<ChangeResult> lostDelta;
    // The tile for lost revenue carries the gained revenue as its comparison. It counts as good
    // when the gain covers the loss, a tie included, and is left out when both are zero.
    if (figures.gained > 0 || figures.lost > 0)
        lostDelta = ChangeResult { paying::moneyText(figures.gained) + QStringLiteral("/mo gained"), figures.gained >= figures.lost };
    const qint64 net = figures.net();
    // Stays unset for a net of 0, so an even period is marked neither good nor bad.
    std::optional<bool> netGood;
    if (net != 0)
        netGood = net > 0;
    // The plus sign is added only from 1 upward, so zero stands without a sign. The rate uses the
    // same base test as churnSentence, which keeps the tile and the sentence in step.
    return {
        tile(QStringLiteral("rate"), QStringLiteral("Churn rate"),
             figures.base < 1 ? text::dash : percentText(double(figures.stopped) / double(figures.base)), std::nullopt,
             QStringLiteral("of ") + churnNumber(figures.base) + QStringLiteral(" who paid in the period"), QStringLiteral("percent")),
        tile(QStringLiteral("lost"), QStringLiteral("MRR lost"), paying::moneyText(figures.lost) + QStringLiteral("/mo"), lostDelta,
             std::nullopt, QStringLiteral("arrow.down.circle")),
        tile(QStringLiteral("net"), QStringLiteral("Net subscribers"), net >= 1 ? QStringLiteral("+") + churnNumber(net) : churnNumber(net),
             ChangeResult { QStringLiteral("+") + churnNumber(figures.started) + QStringLiteral(" started, -") + churnNumber(figures.stopped)
                                + QStringLiteral(" stopped"),
                            netGood },
             std::nullopt, QStringLiteral("person.2")),
        tile(QStringLiteral("tenure"), QStringLiteral("Paid for"), figures.medianMonths ? monthsText(*figures.medianMonths) : text::dash,
             std::nullopt, figures.stopped > 0 ? QStringLiteral("typical, before stopping") : QStringLiteral("no one stopped"),
             QStringLiteral("calendar")),
    };
}

chart::TimeUnit churnTrendUnit(const RevRange &range)
{
    // churnTrendPoints tests the same bucket names to place its points, so a new bucket must be
    // added in both functions. Any other name is treated as days.
    if (range.bucket == QLatin1String("week"))
        return chart::TimeUnit::week;
    if (range.bucket == QLatin1String("month"))
        return chart::TimeUnit::month;
    return chart::TimeUnit::day;
}

QList<GrowthPoint> churnTrendPoints(const RevRange &range, TrendCount count)
{
    QList<GrowthPoint> points;
    for (const RevTrendPoint &point : range.trend) {
        const std::optional<QDateTime> parsed = parseDayString(point.date);
        // An unreadable day drops its point instead of plotting it at a wrong place, so the list
        // can be shorter than the trend.
        if (!parsed)
            continue;
        QDateTime date = *parsed;
        if (range.bucket == QLatin1String("week")) {
            // A week is dated by its last day, and six days back is its first: a point dated the
            // 14th is drawn at the 8th. If the shifted date is invalid, the parsed day is kept.
            const QDateTime earlier = parsed->addDays(-6);
            date = earlier.isValid() ? earlier : *parsed;
        } else if (range.bucket == QLatin1String("month")) {
            // Any day within the month moves to the first, so a point dated 31 March is drawn at 1
            // March. The parsed day again stands in for an invalid result.
            const QDateTime first = QDate(parsed->date().year(), parsed->date().month(), 1).startOfDay();
            date = first.isValid() ? first : *parsed;
        }
        const qint64 value = count == TrendCount::started ? point.started : count == TrendCount::stopped ? point.stopped : point.paying;
        points.append(GrowthPoint { date, double(value) });
    }
    return points;
}

ChurnInsight atRiskInsight(qint64 billingRetry)
{
    // Zero and negative counts both give the good card, so the text below starts from at least 1.
    if (billingRetry <= 0)
        return { InsightKind::good, QStringLiteral("At risk"), QStringLiteral("No failing payments"),
                 QStringLiteral("Every subscriber's last renewal went through."), 110, {} };
    return { InsightKind::bad, QStringLiteral("At risk"),
             churnNumber(billingRetry) + (billingRetry == 1 ? QStringLiteral(" subscriber's") : QStringLiteral(" subscribers'"))
                 + QStringLiteral(" payment is failing"),
             QStringLiteral("Apple is retrying their card. They count as stopped if it never goes through."), 110, {} };
}

// Compares, per plan, how many stopped in the period with how many subscribers the plan had. The
// totals are made of customers who still pay or are in billing retry, plus those who match a
// churned record. The headline names the plan with the highest ratio, not the highest count.
std::optional<ChurnInsight> planInsight(const RevenueData &data, const RevRange &range)
{
    std::vector<RevCustomer> subscribers;
    for (const RevCustomer &customer : data.customers) {
        // A one-time buyer is passed over only without a monthly worth; one that has it goes on to
        // the tests below.
        if (!customer.monthly && customer.status == QLatin1String("one_time"))
            continue;
        bool counts = customer.status == QLatin1String("paying") || customer.status == QLatin1String("billing_retry");
        // Customers with another status count only if they left in this period. The records are
        // matched on plan, first paid day and country together, and the search ends at the first
        // match.
        for (std::size_t i = 0; !counts && i < range.churned.size(); ++i) {
            const RevCustomer &gone = range.churned[i];
            counts = gone.what == customer.what && churnSameOptional(gone.firstPaidOn, customer.firstPaidOn) && gone.country == customer.country;
        }
        if (counts)
            subscribers.push_back(customer);
    }
    const auto byPlan = [](const RevCustomer &customer) { return customer.what; };
    const paying::Tally totals = paying::tallyCustomers(subscribers, byPlan);
    if (totals.empty())
        return std::nullopt;
    const paying::Tally stoppedTally = paying::tallyCustomers(range.churned, byPlan);
    struct PlanRow
    {
        QString plan;
        qint64 stopped = 0;
        qint64 total = 0;
    };
    std::vector<PlanRow> rows;
    // Rows follow the totals, largest plan first. A plan that occurs only among the churned gets
    // no row, and a plan nobody left keeps a stopped count of 0.
    for (const auto &[plan, total] : totals) {
        qint64 stopped = 0;
        for (const auto &[stoppedPlan, count] : stoppedTally) {
            if (stoppedPlan == plan)
                stopped = count;
        }
        rows.push_back({ plan, stopped, total });
    }
    ChurnInsight card;
    card.leadingWidth = 110;
    card.label = QStringLiteral("By plan");
    // Points into `rows`, so nothing may be added to or removed from that vector once the search
    // has begun.
    const PlanRow *worst = nullptr;
    double worstRatio = -1;
    for (const PlanRow &row : rows) {
        if (row.stopped <= 0 || row.total < 1)
            continue;
        const double ratio = double(row.stopped) / double(row.total);
        // The strict comparison keeps the earlier row on a tie, which is the plan with more
        // subscribers. With 3 of 10 and 2 of 4 the ratios are 0.3 and 0.5, so the second plan is
        // named.
        if (!worst || ratio > worstRatio) {
            worst = &row;
            worstRatio = ratio;
        }
    }
    // No row had a stopped customer, so every bar is drawn empty with its total beside it.
    if (!worst) {
        card.kind = InsightKind::good;
        card.headline = QStringLiteral("Every plan kept its subscribers");
        for (const PlanRow &row : rows)
            card.bars.push_back(churnBar(row.plan, 0, QStringLiteral("0 of ") + churnNumber(row.total)));
        return card;
    }
    card.kind = InsightKind::bad;
    card.headline = worst->plan + QStringLiteral(" loses the most: ") + churnNumber(worst->stopped) + QStringLiteral(" of ")
        + churnNumber(worst->total);
    for (const PlanRow &row : rows) {
        card.bars.push_back(churnBar(row.plan, double(row.stopped) / double(std::max<qint64>(row.total, 1)),
                                     churnNumber(row.stopped) + QStringLiteral(" of ") + churnNumber(row.total)));
    }
    return card;
}

std::optional<ChurnInsight> foundThroughInsight(const RevRange &range)
{
    if (range.churned.empty())
        return std::nullopt;
    const paying::Tally sources = paying::tallyCustomers(range.churned, paying::foundThroughLabel);
    const qint64 stopped = qint64(range.churned.size());
    // The tally has at least one entry because the empty case returned above. It is sorted by
    // count, so the front is the most common source; the names bound here refer into `sources`.
    const auto &[first, count] = sources.front();
    // The label ends a sentence and is put in lower case, except for the one that holds a proper
    // name.
    const QString label = first == QLatin1String("App Store search") ? first : first.toLower();
    ChurnInsight card;
    card.leadingWidth = 110;
    card.kind = InsightKind::neutral;
    card.label = QStringLiteral("How they found the app");
    card.headline = churnNumber(count) + QStringLiteral(" of ") + churnNumber(stopped) + QStringLiteral(" came from ") + label;
    // Dividing by everyone who stopped makes the shares add up to 1: sources of 3 and 1 among 4
    // people give 0.75 and 0.25.
    card.bars = churnTallyBars(sources, double(stopped));
    return card;
}

ChurnInsight balanceInsight(const ChurnFigures &figures)
{
    ChurnInsight card;
    card.label = QStringLiteral("Growing or shrinking");
    // The revenue line is set before the cases below, so each of them shows it. The headline goes
    // by subscriber counts alone, so a growing count can stand beside shrinking revenue.
    card.detail = QStringLiteral("MRR ") + paying::moneyText(figures.gained) + QStringLiteral(" a month in, ") + paying::moneyText(figures.lost)
        + QStringLiteral(" out.");
    const qint64 net = figures.net();
    const QString started = churnNumber(figures.started);
    const QString stopped = churnNumber(figures.stopped);
    if (net > 0) {
        // For example, 12 started and 5 stopped give a net of 7 and "Growing: 12 started for every
        // 5 who stopped".
        card.kind = InsightKind::good;
        card.headline = QStringLiteral("Growing: ") + started + QStringLiteral(" started for every ")
            + (figures.stopped == 0 ? QStringLiteral("1") : stopped) + QStringLiteral(" who stopped");
    } else if (net < 0) {
        card.kind = InsightKind::bad;
        card.headline = QStringLiteral("Shrinking: ") + stopped + QStringLiteral(" stopped, ") + started + QStringLiteral(" started");
    } else if (figures.started > 0) {
        // A net of 0 with people starting means as many stopped, which is told apart from a period
        // in which nothing moved.
        card.kind = InsightKind::neutral;
        card.headline = QStringLiteral("Even: ") + started + QStringLiteral(" started, ") + stopped + QStringLiteral(" stopped");
    } else {
        card.kind = InsightKind::neutral;
        card.headline = QStringLiteral("No change in subscribers");
    }
    return card;
}

std::vector<ChurnInsight> churnInsights(const RevenueData &data, const RevRange &range, const ChurnFigures &figures)
{
    // The order here is the order of the result. The at-risk and balance cards are always present
    // and the two between them may be missing, so a card can't be found by a fixed index.
    std::vector<ChurnInsight> cards { atRiskInsight(data.recurring.billingRetry) };
    if (std::optional<ChurnInsight> plan = planInsight(data, range))
        cards.push_back(*plan);
    if (std::optional<ChurnInsight> found = foundThroughInsight(range))
        cards.push_back(*found);
    cards.push_back(balanceInsight(figures));
    // A card lists its first four bars; the headline may name one beyond them.
    for (ChurnInsight &card : cards) {
        // Cutting happens after the cards are complete, so headlines and shares still rest on all
        // plans and sources. As both lists are sorted by count, the largest four stay.
        if (card.bars.size() > 4)
            card.bars.resize(4);
    }
    return cards;
}

std::optional<std::vector<ChurnStat>> sinceLaunchStats(const RevenueData &data)
{
    qint64 ever = 0, paying = 0, ended = 0;
    std::vector<double> months;
    for (const RevCustomer &customer : data.customers) {
        if (customer.status == QLatin1String("one_time"))
            continue;
        // Counts each status other than one-time, billing retry included, so paying and ended
        // together can be less than this number.
        ++ever;
        if (customer.status == QLatin1String("paying"))
            ++paying;
        if (customer.status == QLatin1String("ended")) {
            ++ended;
            // An ended customer without readable days still counts as stopped but adds nothing to
            // the typical duration.
            if (const std::optional<double> paid = paying::monthsPaid(customer))
                months.push_back(*paid);
        }
    }
    if (ever == 0)
        return std::nullopt;
    const std::optional<double> typical = paying::lowerMedian(months);
    // `ever` is at least 1 here, which the percentage relies on. The last figure comes from the
    // payload's recurring totals, not from the loop, so its paying count need not equal "Still
    // paying".
    return std::vector<ChurnStat> {
        { QStringLiteral("Ever subscribed"), churnNumber(ever), QStringLiteral("paid at least once") },
        { QStringLiteral("Still paying"), churnNumber(paying), percentText(double(paying) / double(ever)) + QStringLiteral(" of them") },
        { QStringLiteral("Stopped"), churnNumber(ended),
          typical ? QStringLiteral("after ") + monthsText(*typical) + QStringLiteral(", typically") : QString() },
        { QStringLiteral("MRR now"), paying::moneyText(data.recurring.monthly) + QStringLiteral("/mo"),
          QStringLiteral("from ") + churnNumber(data.recurring.paying) + QStringLiteral(" paying") },
    };
}

} // namespace velmora::paying

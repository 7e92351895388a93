/*
 * Turns decoded revenue payloads into the texts, tiles, insight cards and colours of the revenue
 * page. revenuePage comes first: it picks one app's tagged payload or merges several, and the
 * other builders read the result. Two scopes run side by side: the payload's own lists cover all
 * time, while range, when present, holds the chosen window's figures, and withWindowLists swaps
 * its lists in. The functions keep no state, so a builder must be handed the scope it expects. An
 * empty optional means there is nothing to show.
 */
#include "pages/shared/paying/RevenueContentModel.h"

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

QString plain(qint64 value)
{
    return plainIntegerText(value);
}

// A share drawn as a bar: a refund or a value that is not a number fills nothing.
double barShare(double value, double whole)
{
    // Written as negated comparisons so that NaN, which fails every ordering test, takes this exit
    // too; value <= 0 would let it through.
    if (!(value > 0) || !(whole > 0))
        return 0;
    // Capped at a full bar: refunds elsewhere can shrink the whole, and 150 against 100 must give
    // 1.0, not 1.5.
    return std::min(value / whole, 1.0);
}

double positiveOrZero(double value)
{
    // NaN fails the comparison as well and becomes 0, so one bad figure cannot spoil a sum.
    return value > 0 ? value : 0;
}

} // namespace

RevenueParts revenueParts(const QList<TrackedApp> &apps, const QHash<QString, RevenueData> &payloads)
{
    return appParts(apps, payloads);
}

std::optional<RevenuePage> revenuePage(const QList<TrackedApp> &apps, const QHash<QString, RevenueData> &payloads)
{
    if (apps.isEmpty())
        return std::nullopt;
    // Decided by the number of apps asked for, not by the payloads held: two apps with one payload
    // still take the merge below and get a single part.
    if (apps.size() == 1) {
        const auto found = payloads.constFind(apps.first().id);
        if (found == payloads.constEnd())
            return std::nullopt;
        // The empty parts mark a one-app page; revenueInsights then picks the card about money
        // from abroad over the best app card.
        return RevenuePage { found->taggedWithApp(apps.first().id), {} };
    }
    RevenuePage page;
    page.parts = revenueParts(apps, payloads);
    // Pointers into page.parts spare a second copy of each payload. They stay valid because parts
    // is not touched again before the merge returns.
    std::vector<std::pair<QString, const RevenueData *>> pairs;
    pairs.reserve(page.parts.size());
    for (const RevenuePart &part : page.parts)
        pairs.emplace_back(part.app.id, &part.data);
    // Several apps without a single payload still reach this point and give a page merged from an
    // empty list, not nullopt.
    page.data = RevenueData::merged(pairs);
    return page;
}

QList<TrackedApp> appsOf(const RevenueParts &parts)
{
    QList<TrackedApp> apps;
    for (const RevenuePart &part : parts)
        apps.append(part.app);
    return apps;
}

bool hasSubscriptionActivity(const RevenueData &data)
{
    const auto &r = data.recurring;
    // Trials ever started count as well, so an app whose subscribers have all left still reads as
    // a subscription app. The saturated sums keep huge counts from overflowing.
    return saturatedSum(saturatedSum(r.paying, r.inTrial), r.billingRetry) > 0 || data.trials.started > 0;
}

// Works on its own copy, so the caller's payload keeps the all-time lists. Totals and trials stay
// as they were, and without a range the lists do too.
RevenueData withWindowLists(RevenueData data)
{
    if (data.range) {
        data.plans = data.range->plans;
        data.sources = data.range->sources;
        data.countries = data.range->countries;
    }
    return data;
}

RevenueData sectionData(const RevenueData &data, const RevenueParts &parts, const std::optional<QString> &appFilter)
{
    if (appFilter) {
        for (const RevenuePart &part : parts) {
            if (part.app.id == *appFilter)
                return withWindowLists(part.data);
        }
    }
    // A filter that matches no part, such as the id of an app without a payload, ends here with
    // the whole page's data.
    return withWindowLists(data);
}

std::vector<RevPlan> payingPlans(const std::vector<RevPlan> &plans)
{
    std::vector<RevPlan> paying;
    // The test also drops plans left with refunds only. planColors uses the same one, so both
    // agree on which plans count.
    std::copy_if(plans.begin(), plans.end(), std::back_inserter(paying), [](const RevPlan &p) { return p.proceeds > 0; });
    return paying;
}

QHash<QString, DynamicColor> planColors(const std::vector<RevPlan> &plans)
{
    QHash<QString, DynamicColor> colors;
    std::size_t position = 0;
    for (const RevPlan &plan : plans) {
        // A plan without money takes no shade, so it does not push later plans towards the faint
        // ink.
        if (!(plan.proceeds > 0))
            continue;
        if (!colors.contains(plan.id))
            colors.insert(plan.id, planColor(position));
        // Advances for a repeated id too, which keeps position equal to the plan's index in
        // payingPlans. Paying ids a, b, a, c give a and b the first two shades and c position 3,
        // the faint ink.
        ++position;
    }
    return colors;
}

RevenueHeadline revenueHeadline(const RevenueData &data, std::size_t appCount, OverviewPeriod period)
{
    RevenueHeadline headline;
    // Decides the scope of both figures at once, so the change compares window with window or 30
    // days with 30 days, never one with the other.
    const bool windowed = data.range.has_value();
    const double cur = windowed ? data.range->proceeds : data.totals.last30;
    const std::optional<double> prev = windowed ? data.range->prevProceeds : std::optional<double>(data.totals.prev30);

    headline.caption = (windowed ? overviewPeriodTitle(period) : overviewPeriodTitle(OverviewPeriod::month))
        + QStringLiteral(" \u00B7 after Apple's cut");
    headline.metric = moneyText(cur);
    headline.sentence = QStringLiteral("to you after Apple's cut");
    if (appCount > 0)
        headline.sentence += QStringLiteral(" across ") + plain(qint64(appCount)) + QStringLiteral(" apps");
    headline.sentence += QStringLiteral(", ");
    // Without subscriptions there is no "now" to report, so the length of the customer list stands
    // in, worded as a count since launch.
    if (hasSubscriptionActivity(data))
        headline.sentence += plain(data.recurring.paying) + QStringLiteral(" paying now");
    else
        headline.sentence += plain(qint64(data.customers.size())) + QStringLiteral(" paying customers since launch");

    // Without every app's window the figures are every app's last 30 days.
    const std::optional<QString> before = overviewPeriodBeforePhrase(windowed ? period : OverviewPeriod::month);
    // A ratio needs a positive base: 150 after 100 gives (150 - 100) / 100 = 0.5. A base of 0
    // would divide by zero, and a negative one, left by refunds, would flip the sign.
    if (prev && *prev > 0) {
        if (before)
            headline.change = changeText((cur - *prev) / *prev, QStringLiteral("vs ") + *before, true);
    } else if (prev && *prev == 0 && cur > 0) {
        // Money after exactly nothing has no ratio but is still news. Zero after zero, or a
        // negative base, leaves the change unset.
        headline.change = ChangeResult { QStringLiteral("New this period"), true };
    }
    return headline;
}

std::optional<QString> topChannelSentence(const std::vector<RevSource> &sources)
{
    const RevSource *best = nullptr;
    for (const RevSource &source : sources) {
        // Channels with no customers cannot qualify, so a list without any gives no sentence at
        // all. The strict comparison keeps the earlier channel on a tie.
        if (source.customers > 0 && (!best || source.customers > best->customers))
            best = &source;
    }
    if (!best)
        return std::nullopt;
    return best->label + QStringLiteral(" brings most paying customers.");
}

// Reads the totals and all-time fields and never range, which is why the notes name their own
// spans instead of the chosen period.
std::vector<GrowthTile> summaryTiles(const RevenueData &data)
{
    auto tile = [](QString id, QString label, QString symbol) {
        GrowthTile t;
        t.id = std::move(id);
        t.label = std::move(label);
        t.symbol = std::move(symbol);
        t.colour = revenueGold;
        t.tint = revenueGoldSoft;
        t.mono = false;
        t.selectable = true;
        return t;
    };

    GrowthTile proceeds = tile(QStringLiteral("proceeds"), QStringLiteral("Proceeds"), QStringLiteral("dollarsign.circle"));
    proceeds.value = moneyText(data.totals.last30);
    // Same rule as the headline: no positive base, no delta. 120 after 100 gives 0.2.
    if (data.totals.prev30 > 0)
        proceeds.delta = changeText((data.totals.last30 - data.totals.prev30) / data.totals.prev30, QString(), true);
    proceeds.note = QStringLiteral("last 30 days");
    // At most the last 12 months: 15 months start at index 3. The size check matters because the
    // sizes are unsigned, and 5 - 12 would wrap to a huge index. Taking the tail as the newest
    // months relies on ascending order, which a merge provides.
    const std::size_t first = data.months.size() > 12 ? data.months.size() - 12 : 0;
    for (std::size_t i = first; i < data.months.size(); ++i)
        proceeds.spark.push_back(data.months[i].total);

    GrowthTile paying = tile(QStringLiteral("paying"), QStringLiteral("Paying"), QStringLiteral("person.crop.circle.badge.checkmark"));
    if (hasSubscriptionActivity(data)) {
        paying.value = plain(data.recurring.paying);
        QStringList parts;
        if (data.recurring.inTrial >= 1)
            parts << plain(data.recurring.inTrial) + QStringLiteral(" in trial");
        if (data.recurring.billingRetry >= 1)
            parts << plain(data.recurring.billingRetry) + QStringLiteral(" billing retry");
        // With neither trials nor retries the note would be blank, so customers whose status is
        // still paying are counted instead.
        if (parts.isEmpty()) {
            const auto still = std::count_if(data.customers.begin(), data.customers.end(),
                                             [](const RevCustomer &c) { return c.status == QLatin1String("paying"); });
            parts << plain(qint64(still)) + QStringLiteral(" still subscribed");
        }
        paying.note = parts.join(QStringLiteral(", "));
    } else {
        paying.value = plain(qint64(data.customers.size()));
        paying.note = QStringLiteral("since launch");
    }

    GrowthTile trials = tile(QStringLiteral("trials"), QStringLiteral("Trials"), QStringLiteral("hourglass"));
    trials.value = plain(data.trials.started);
    // A merge leaves the rate unset while no trial has finished; the note then tells trials still
    // running from none ever started.
    if (data.trials.rate)
        trials.note = wholePercentText(*data.trials.rate) + QStringLiteral(" to paid");
    else
        trials.note = data.trials.started != 0 ? QStringLiteral("none finished yet") : QStringLiteral("none yet");

    GrowthTile per1k = tile(QStringLiteral("per1k"), QStringLiteral("Per 1k downloads"), QStringLiteral("chart.bar"));
    // The dash keeps an unknown figure apart from a real zero.
    per1k.value = data.per1000 ? moneyText(*data.per1000) : text::dash;
    per1k.note = QStringLiteral("since launch");
    per1k.help = QStringLiteral("Money so far from people who downloaded on days Apple splits by source, per 1,000 of those downloads");

    return { proceeds, paying, trials, per1k };
}

std::optional<RevenueInsight> paidFunnelInsight(const RevTrials &trials)
{
    if (trials.started < 1)
        return std::nullopt;
    // Trials still running are left out, since they may yet go either way.
    const qint64 finished = saturatedSum(trials.paid, trials.lapsed);
    RevenueInsight insight;
    // Good starts at 0.3. Below that, or without a rate, the card is neutral while nothing has
    // finished and bad afterwards: 2 paid and 8 lapsed at a rate of 0.2 is bad.
    if (trials.rate && *trials.rate >= 0.3)
        insight.kind = InsightKind::good;
    else
        insight.kind = finished == 0 ? InsightKind::neutral : InsightKind::bad;
    insight.label = QStringLiteral("Paid funnel");
    insight.headline = trials.rate ? wholePercentText(*trials.rate) + QStringLiteral(" of finished trials paid")
                                   : QStringLiteral("No trials finished yet");
    insight.detail = plain(trials.paid) + QStringLiteral(" of ") + plain(finished) + QStringLiteral(" finished, ")
        + plain(trials.inTrial) + QStringLiteral(" still in trial.");
    insight.leadingWidth = 62;
    insight.bars.push_back(InsightBar { QStringLiteral("Trials"), {}, 1.0, revenueGold.withAlpha(0.3), plain(trials.started) });
    // Measured against all started trials, not just finished ones. With 40 started, 10 paid and 10
    // lapsed this bar is 0.25, although half of the finished trials paid.
    insight.bars.push_back(InsightBar { QStringLiteral("Paid"), {}, barShare(double(trials.paid), double(std::max<qint64>(trials.started, 1))),
                                        revenueGold, plain(trials.paid) });
    return insight;
}

// Matches whole labels exactly; any other label passes through unchanged, so a reworded one only
// loses its short form.
QString shortChannelLabel(const QString &label)
{
    if (label == QLatin1String("App Store search"))
        return QStringLiteral("Search");
    if (label == QLatin1String("Browse and charts"))
        return QStringLiteral("Browse");
    if (label == QLatin1String("Links (posts, web, other apps)"))
        return QStringLiteral("Links");
    return label;
}

std::optional<RevenueInsight> channelsInsight(const std::vector<RevSource> &sources)
{
    // Channels without a per-1,000 figure cannot be ranked and get no bar. The pointers refer to
    // the caller's list, which outlives them.
    std::vector<const RevSource *> candidates;
    for (const RevSource &source : sources) {
        if (source.per1000)
            candidates.push_back(&source);
    }
    if (candidates.empty())
        return std::nullopt;
    const RevSource *best = candidates.front();
    for (const RevSource *candidate : candidates) {
        // Strictly greater, so the earlier channel wins a tie.
        if (*candidate->per1000 > *best->per1000)
            best = candidate;
    }
    RevenueInsight insight;
    insight.kind = InsightKind::neutral;
    insight.label = QStringLiteral("Channels");
    insight.headline = best->label + QStringLiteral(" pays best: ") + moneyText(*best->per1000) + QStringLiteral(" per 1k");
    // The floor keeps tiny amounts from looking large: a best value of 0.004 draws a bar of 0.4,
    // not a full one, and 0 draws none.
    const double scale = std::max(*best->per1000, 0.01);
    // Bars follow the order of the list, not the ranking, and stop at four.
    for (std::size_t i = 0; i < candidates.size() && i < 4; ++i) {
        const RevSource &source = *candidates[i];
        insight.bars.push_back(InsightBar { shortChannelLabel(source.label), {}, barShare(*source.per1000, scale), revenueGold,
                                            moneyText(*source.per1000) });
    }
    return insight;
}

std::optional<RevenueInsight> bestAppInsight(const RevenueData &data, const RevenueParts &parts)
{
    // Period proceeds compare only when every app has its window; else every app's last 30 days do.
    const bool everyWindow = data.range
        && std::all_of(parts.begin(), parts.end(), [](const RevenuePart &p) { return p.data.range.has_value(); });
    const double total = everyWindow ? data.range->proceeds : data.totals.last30;
    // A share of a zero or negative total would mean nothing, so there is no card.
    if (!(total > 0))
        return std::nullopt;
    std::vector<double> values;
    // Runs parallel to parts and uses the same scope as total, so one index serves both lists.
    for (const RevenuePart &part : parts)
        values.push_back(everyWindow ? part.data.range->proceeds : part.data.totals.last30);
    if (values.empty())
        return std::nullopt;
    // Needs the check for an empty list above, as the end position would index past parts. Equal
    // values give the first app.
    const std::size_t best = std::size_t(std::max_element(values.begin(), values.end()) - values.begin());
    RevenueInsight insight;
    insight.kind = InsightKind::good;
    insight.label = QStringLiteral("Best app");
    insight.headline = shortAppName(parts[best].app.name) + QStringLiteral(": ") + moneyText(values[best]) + QStringLiteral(" of ")
        + moneyText(total);
    // The shade goes by position in parts, not by earnings, so an app keeps its colour when the
    // ranking changes. A refund draws an empty bar but still prints its amount.
    for (std::size_t i = 0; i < parts.size(); ++i)
        insight.bars.push_back(InsightBar { parts[i].app.name, parts[i].app, barShare(values[i], total), appShade(i), moneyText(values[i]) });
    return insight;
}

std::optional<RevenueInsight> fromAbroadInsight(const RevenueData &periodData)
{
    // Both sides are upper-cased before comparing, so "us" and "US" are the same country.
    const QString home = periodData.homeCountry.toUpper();
    double total = 0, abroadSum = 0;
    QStringList detail;
    for (const RevCountry &country : periodData.countries) {
        // Refunds count as 0 in both sums, which keeps the share between 0 and 1: home 60, abroad
        // 30 and -10 give 30 / 90, a third.
        const double money = positiveOrZero(country.proceeds);
        total += money;
        if (country.country.toUpper() == home)
            continue;
        abroadSum += money;
        // Names the first three foreign countries with money, in list order; later ones still
        // count in the sums.
        if (country.proceeds > 0 && detail.size() < 3)
            detail << regionName(country.country) + QLatin1Char(' ') + moneyText(country.proceeds);
    }
    if (!(total > 0))
        return std::nullopt;
    RevenueInsight insight;
    insight.kind = InsightKind::neutral;
    insight.label = QStringLiteral("From abroad");
    insight.headline = wholePercentText(abroadSum / total) + QStringLiteral(" of the money is from outside ") + regionName(home);
    if (!detail.isEmpty())
        insight.detail = detail.join(QStringLiteral(", "));
    return insight;
}

std::vector<RevenueInsight> revenueInsights(const RevenueData &data, const RevenueParts &parts)
{
    const RevenueData periodData = withWindowLists(data);
    std::vector<RevenueInsight> insights;
    // The braces fix the order of the cards. bestAppInsight gets the untouched data because it
    // chooses between range and totals itself. The loop takes copies, since elements of an
    // initializer list are const and could not be moved from.
    for (auto insight : { paidFunnelInsight(data.trials), channelsInsight(periodData.sources),
                          parts.empty() ? fromAbroadInsight(periodData) : bestAppInsight(data, parts) }) {
        if (insight)
            insights.push_back(std::move(*insight));
    }
    return insights;
}

std::vector<AllTimeFigure> allTimeFigures(const RevenueData &data)
{
    const auto &totals = data.totals;
    const auto &recurring = data.recurring;
    QString runRate = plain(recurring.paying) + QStringLiteral(" paying");
    if (recurring.inTrial > 0)
        runRate += QStringLiteral(", ") + plain(recurring.inTrial) + QStringLiteral(" in trial");
    if (recurring.billingRetry > 0)
        runRate += QStringLiteral(", ") + plain(recurring.billingRetry) + QStringLiteral(" billing retry");

    // Expects the all-time lists: after withWindowLists, one window's search money would be
    // divided by the total since launch.
    const auto search = std::find_if(data.sources.begin(), data.sources.end(),
                                     [](const RevSource &s) { return s.group == QLatin1String("search"); });
    // Shows a dash when there is no search channel or nothing was earned; a search channel left
    // with refunds shows a share of zero.
    const QString fromSearch = search != data.sources.end() && totals.allTime > 0
        ? wholePercentText(positiveOrZero(search->proceeds) / totals.allTime)
        : text::dash;

    return {
        { QStringLiteral("Earned since launch"), fixedMoneyText(2, totals.allTime),
          fixedMoneyText(2, totals.allTimeSales) + QStringLiteral(" before Apple's cut") },
        { QStringLiteral("Payments"), wholeNumberText(totals.paidPurchases),
          totals.firstPaidOn ? QStringLiteral("the first on ") + localDayText(*totals.firstPaidOn, DayYear::shown) : QString() },
        { QStringLiteral("Run rate"), moneyText(recurring.monthly) + QStringLiteral("/mo"), runRate },
        { QStringLiteral("From search"), fromSearch, QStringLiteral("of the money since launch") },
    };
}

} // namespace velmora::paying

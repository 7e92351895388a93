/*
 * Works out the headline fact for a page card from what the stage page holds. childFactRows picks
 * one function by section; that function walks the page's apps in their listed order through
 * pageOverviews or pageEntries, adds up or compares their figures, and returns a number, a noun
 * and a few chips, or nothing when no app has the data it needs. Whole counts are added with
 * saturatedSum, so huge inputs stop at the limit instead of overflowing. No state is kept between
 * calls, so equal inputs give equal facts.
 */
#include "pages/stages/StageFacts.h"

#include "design/AppIdentity.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/shared/overview/OverviewMoney.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "pages/stages/StageTexts.h"
#include "platform/Saturating.h"
#include "service/CountryFlag.h"
#include "service/TextTrim.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>

namespace velmora::stages {

namespace {

using overview::AppOverviewData;

// The list holds pointers into in.overviews, so it is good only while `in` lives and that hash is
// left unchanged. Apps without an overview are skipped. The order is that of in.apps and not of
// the hash, which has no fixed order; the callers that take the first match or keep the first of a
// tie depend on this.
QList<const AppOverviewData *> pageOverviews(const StageInputs &in)
{
    QList<const AppOverviewData *> list;
    for (const TrackedApp &app : in.apps) {
        const auto found = in.overviews.constFind(app.id);
        if (found != in.overviews.cend())
            list << &found.value();
    }
    return list;
}

// The same walk for a hash of one data type by app id: `in` gives the apps and their order, `map`
// the entries. The pointers lead into `map`, so it has to outlive the list, which holds for the
// members of `in` that the callers pass.
template<class T>
QList<const T *> pageEntries(const StageInputs &in, const QHash<QString, T> &map)
{
    QList<const T *> list;
    for (const TrackedApp &app : in.apps) {
        const auto found = map.constFind(app.id);
        if (found != map.cend())
            list << &found.value();
    }
    return list;
}

QString grouped(std::int64_t value)
{
    return groupedIntegerText(value);
}

QString plural(std::int64_t count, const QString &one, const QString &many)
{
    return count == 1 ? one : many;
}

// Sums per country in the order each country first appears; a hash finds a country's sum, so a long
// list of distinct codes costs linear time.
template<class Value>
class SumsByCountry
{
public:
    // The caller supplies the addition, so that whole counts can saturate while downloads use
    // plain floating-point addition. `sum` is called only from a country's second value on; the
    // first is stored as it is.
    template<class Add>
    void add(const QString &country, Value value, Add sum)
    {
        const auto found = m_index.constFind(country);
        if (found == m_index.cend()) {
            // The size before the append is the position the new pair will take, so the insert
            // must come first. Positions stay valid because pairs are only ever appended, never
            // removed or reordered in place.
            m_index.insert(country, m_sums.size());
            m_sums.append({ country, value });
        } else {
            m_sums[*found].second = sum(m_sums[*found].second, value);
        }
    }
    const QList<std::pair<QString, Value>> &list() const { return m_sums; }

private:
    QHash<QString, qsizetype> m_index;
    QList<std::pair<QString, Value>> m_sums;
};

// Largest first; equal keys keep their order.
template<class Key>
QList<std::pair<QString, Key>> largestFirst(QList<std::pair<QString, Key>> pairs)
{
    // Takes its own copy of the pairs, so the positions held by SumsByCountry are not disturbed.
    // The stable sort keeps tied countries in the order they first appeared, so the three chips
    // shown do not swap places between equal refreshes.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return pairs;
}

// A term with no earlier rank counts as having been outside. Going from 14 to 9, or from unranked
// to 10, is an entry; going from 10 to 3 is not, since it was already inside.
bool enteredTop10(const AppOverviewData::Move &move)
{
    return move.after && *move.after <= 10 && (!move.before || *move.before > 10);
}

// The mirror of enteredTop10: a term that lost its rank counts as having left. Going from 8 to 12,
// or from 8 to no rank, is a departure; going from 2 to 10 is not.
bool leftTop10(const AppOverviewData::Move &move)
{
    return move.before && *move.before <= 10 && (!move.after || *move.after > 10);
}

std::optional<ChildFact> rankingsFact(const StageInputs &in)
{
    FactRanks ranks;
    // Tells an app that reports zero ranks from no app reporting at all: the first gives a card
    // reading 0, the second no card.
    bool any = false;
    for (const AppOverviewData *data : pageOverviews(in)) {
        if (!data->top10)
            continue;
        any = true;
        ranks.top10 = saturatedSum(ranks.top10, data->top10->now);
        ranks.tracked = saturatedSum(ranks.tracked, data->top10->tracked);
        ranks.top3 = saturatedSum(ranks.top3, data->top10->top3);
        ranks.top50 = saturatedSum(ranks.top50, data->top10->top50);
    }
    if (!any)
        return std::nullopt;
    // The ranks travel with the fact so the card can draw them, and the meter is left empty
    // because it is drawn only without ranks.
    return ChildFact { grouped(ranks.top10), QStringLiteral("in the top 10 of ") + plainIntegerText(ranks.tracked), {}, ranks, std::nullopt };
}

std::optional<ChildFact> top10Fact(const StageInputs &in)
{
    const QList<const AppOverviewData *> overviews = pageOverviews(in);
    std::int64_t change = 0;
    std::optional<QString> against;
    bool any = false;
    for (const AppOverviewData *data : overviews) {
        if (!data->top10)
            continue;
        // The comparison wording comes from the first app with top 10 data, even if that app has
        // none; the phrase for the chosen period then takes its place below.
        if (!any)
            against = data->top10->against;
        any = true;
        if (data->top10->change)
            change = saturatedSum(change, *data->top10->change);
    }
    if (!any)
        return std::nullopt;
    QString comparison;
    if (against)
        comparison = *against;
    else if (const auto phrase = overviewPeriodBeforePhrase(in.period))
        comparison = QStringLiteral("vs ") + *phrase;
    ChildFact fact;
    // The net change over the apps decides, so a gain of 3 in one app and a loss of 3 in another
    // read as "Same".
    if (change == 0) {
        fact.number = QStringLiteral("Same");
        fact.noun = comparison;
    } else {
        // The size is taken in unsigned arithmetic because negating the smallest signed value
        // would overflow. For a change of -5 the wrapped subtraction gives 5, and the sign is
        // written separately as a true minus character.
        const std::uint64_t size = change > 0 ? std::uint64_t(change) : std::uint64_t(0) - std::uint64_t(change);
        fact.number = (change > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + QString::number(size);
        fact.noun = QStringLiteral("in the top 10 ") + comparison;
    }
    QList<FactChip> entered;
    QList<FactChip> left;
    for (const AppOverviewData *data : overviews) {
        for (const AppOverviewData::Move &move : data->moves.climbing) {
            // The limit of two is shared by the apps together, so earlier apps and earlier moves
            // win the places. enteredTop10 is true only when `after` is set, which makes reading
            // it here valid.
            if (entered.size() < 2 && enteredTop10(move))
                entered << FactChip { move.term + QStringLiteral(" #") + QString::number(*move.after), true };
        }
    }
    for (const AppOverviewData *data : overviews) {
        for (const AppOverviewData::Move &move : data->moves.slipping) {
            // A term that left may have no rank any more, so its chip says "out" in place of a
            // number.
            if (left.size() < 2 && leftTop10(move))
                left << FactChip { move.term + QStringLiteral(" #") + (move.after ? QString::number(*move.after) : QStringLiteral("out")), false };
        }
    }
    fact.chips = entered + left;
    return fact;
}

std::optional<ChildFact> countriesFact(const StageInputs &in)
{
    SumsByCountry<std::int64_t> sums;
    // Rows are counted apart from the sums because a country whose top 10 figure is missing still
    // counts as tracked: it enters the sums with 0.
    qsizetype rows = 0;
    for (const CountriesLite *lite : pageEntries(in, in.facts.countries)) {
        for (const CountriesLite::Row &row : lite->tracked) {
            ++rows;
            sums.add(row.country, row.top10.value_or(0), [](std::int64_t a, std::int64_t b) { return saturatedSum(a, b); });
        }
    }
    if (rows == 0)
        return std::nullopt;
    ChildFact fact;
    // Counts distinct countries, not rows: two apps that both track the same country add one here,
    // while their top 10 figures are added together.
    fact.number = grouped(sums.list().size());
    fact.noun = plural(sums.list().size(), QStringLiteral("country tracked"), QStringLiteral("countries tracked"));
    for (const auto &[country, top10] : largestFirst(sums.list()).mid(0, 3))
        fact.chips << FactChip { countryFlag(country) + QLatin1Char(' ') + QString::number(top10) + QStringLiteral(" in top 10"), std::nullopt };
    return fact;
}

std::optional<ChildFact> competitorsFact(const StageInputs &in)
{
    std::optional<AppOverviewData::Rivals::Row> best;
    for (const AppOverviewData *data : pageOverviews(in)) {
        if (!data->ship)
            continue;
        for (const AppOverviewData::Rivals::Row &row : data->ship->rivals.rows) {
            // Nothing is summed here: the fact describes the single rival that is ahead on the
            // most searches of one app. The strict comparison keeps the earlier row on a tie.
            if (!best || row.ahead > best->ahead)
                best = row;
        }
    }
    if (!best)
        return std::nullopt;
    ChildFact fact;
    fact.number = QString::number(best->ahead) + QStringLiteral(" of ") + QString::number(best->shared);
    fact.noun = QStringLiteral("where ") + shortAppName(best->name) + QStringLiteral(" leads");
    // With nothing shared there is no ratio to draw, and the check avoids dividing by zero. A
    // rival ahead on 6 of 8 gives a meter of 0.75.
    if (best->shared >= 1)
        fact.meter = double(best->ahead) / double(best->shared);
    return fact;
}

std::optional<ChildFact> opportunitiesFact(const StageInputs &in)
{
    std::int64_t rows = 0;
    std::int64_t open = 0;
    std::int64_t nearTop = 0;
    for (const OpportunitiesLite *lite : pageEntries(in, in.facts.opportunities)) {
        for (const OpportunitiesLite::Row &row : lite->rows) {
            // Counted before the verdict is checked, so that rows without an open opportunity
            // still give a card reading 0 instead of none.
            ++rows;
            if (row.verdict != QStringLiteral("opportunity"))
                continue;
            ++open;
            // Both ends belong to the range, and only rows already counted as open get this far,
            // so the chip's number never exceeds the headline.
            if (row.rank && *row.rank >= 11 && *row.rank <= 20)
                ++nearTop;
        }
    }
    if (rows == 0)
        return std::nullopt;
    ChildFact fact { grouped(open), plural(open, QStringLiteral("search to win"), QStringLiteral("searches to win")), {}, std::nullopt, std::nullopt };
    if (nearTop > 0)
        fact.chips << FactChip { QString::number(nearTop) + QStringLiteral(" at #11 to #20"), std::nullopt };
    return fact;
}

std::optional<ChildFact> metadataFact(const StageInputs &in)
{
    std::vector<ListingWordVerdict> words;
    for (const MetadataLite *lite : pageEntries(in, in.facts.metadata)) {
        for (const MetadataLite::Source &source : lite->sources) {
            // A verdict goes in together with the source its word came from, and the words of the
            // page's apps are counted as one list.
            for (const MetadataLite::Word &word : source.words)
                words.push_back({ word.verdict, source.source });
        }
    }
    if (words.empty())
        return std::nullopt;
    const VerdictCounts counts = keywordStatusCounts(words);
    ChildFact fact;
    fact.number = QString::number(counts.earning) + QStringLiteral(" of ") + QString::number(counts.total);
    fact.noun = QStringLiteral("words bring a ranked search");
    if (counts.total >= 1)
        fact.meter = double(counts.earning) / double(counts.total);
    // The idle chip is marked as bad news and appears only when there is something to report; zero
    // idle words leave the card without a chip.
    if (counts.notPullingWeight >= 1)
        fact.chips << FactChip { QString::number(counts.notPullingWeight) + QStringLiteral(" idle"), false };
    return fact;
}

std::optional<ChildFact> recommendationsFact(const StageInputs &in)
{
    const QList<const ListingLite *> entries = pageEntries(in, in.facts.listing);
    // Having a listing entry is enough for a card; an entry without a list of fixes counts as 0.
    if (entries.isEmpty())
        return std::nullopt;
    std::int64_t fixes = 0;
    std::optional<QString> angle;
    for (const ListingLite *lite : entries) {
        fixes = saturatedSum(fixes, lite->fixes ? lite->fixes->size() : 0);
        // The first recommended angle found in app order is kept. The skip comes after the
        // addition above, so later apps still add their fixes once the angle is known.
        if (angle || !lite->angles)
            continue;
        for (const ListingLite::Angle &candidate : *lite->angles) {
            if (candidate.recommended.value_or(false)) {
                angle = candidate.name;
                break;
            }
        }
    }
    ChildFact fact { grouped(fixes), plural(fixes, QStringLiteral("fix to make"), QStringLiteral("fixes to make")), {}, std::nullopt, std::nullopt };
    if (angle)
        fact.chips << FactChip { *angle, std::nullopt };
    return fact;
}

std::optional<ChildFact> ratingsFact(const StageInputs &in)
{
    const QList<const RatingsLite *> entries = pageEntries(in, in.facts.ratings);
    if (entries.isEmpty())
        return std::nullopt;
    std::int64_t count = 0;
    std::int64_t added = 0;
    std::vector<std::pair<std::optional<double>, double>> averages;
    for (const RatingsLite *lite : entries) {
        // This total includes apps that have a count but no average, so the number of ratings in
        // the text can be larger than the number behind the mean.
        count = saturatedSum(count, lite->count.value_or(0));
        added = saturatedSum(added, lite->added30.value_or(0));
        // Only apps with both a count and an average weigh in the mean.
        if (lite->count && lite->average)
            averages.push_back({ lite->average, double(*lite->count) });
    }
    // Weighting by count lets a much-rated app outweigh a little-rated one: 100 ratings at 4.0 and
    // 300 at 5.0 average 4.75, not 4.5.
    const std::optional<double> mean = weightedMean(averages);
    ChildFact fact;
    // A missing mean and a mean of 0 both read as a dash, so that having no ratings does not look
    // like a very bad score.
    fact.number = mean && *mean > 0 ? localeDecimalText(*mean, 1, 1).value_or(text::dash) : text::dash;
    fact.noun = QStringLiteral("average of ") + QString::number(count) + QLatin1Char(' ') + plural(count, QStringLiteral("rating"), QStringLiteral("ratings"));
    if (added > 0)
        fact.chips << FactChip { QStringLiteral("+") + QString::number(added) + QStringLiteral(" in 30 days"), true };
    else
        fact.chips << FactChip { QStringLiteral("No new ratings in 30 days"), std::nullopt };
    return fact;
}

std::optional<ChildFact> downloadsFact(const StageInputs &in)
{
    double total = 0;
    double search = 0;
    SumsByCountry<double> countries;
    const QString period = in.periodRaw();
    for (const StageDownloads *downloads : pageEntries(in, in.downloads)) {
        const StageDownloads::Window *window = downloads->window(period);
        // An app without figures for the chosen period adds nothing, neither to the share nor to
        // the countries.
        if (!window)
            continue;
        for (const StageDownloads::Row &row : window->funnel.value_or(QList<StageDownloads::Row> {})) {
            total += row.downloads.value_or(0);
            if (row.key == QLatin1String("search"))
                search += row.downloads.value_or(0);
        }
        // Countries are optional apart from the funnel rows, so an app can count towards the
        // search share and still add no country.
        if (!window->countries)
            continue;
        for (const StageDownloads::Country &country : window->countries->rows)
            countries.add(country.country, country.downloads, std::plus<double>());
    }
    // Written as a negated test so that a total that is not a number stops here too, along with
    // zero, before the division below.
    if (!(total > 0))
        return std::nullopt;
    ChildFact fact;
    // Search rows are also part of the total, so 30 from search among 120 downloads give 0.25. The
    // same value feeds the meter and the percentage text, which keeps the two in step.
    fact.meter = search / total;
    fact.number = percentText(fact.meter);
    fact.noun = QStringLiteral("of downloads from search");
    for (const auto &[country, downloads] : largestFirst(countries.list()).mid(0, 3)) {
        // Plain digits, the fraction dropped; a sum beyond the whole numbers reads as a dash.
        const auto whole = std::isfinite(downloads) ? roundedWhole(std::trunc(downloads)) : std::nullopt;
        const QString count = whole ? plainIntegerText(*whole) : text::dash;
        fact.chips << FactChip { countryFlag(country) + QLatin1Char(' ') + count, std::nullopt };
    }
    return fact;
}

// Averages a day's retention weighted by each group's new devices: 0.4 of 100 devices and 0.2 of
// 300 give (40 + 60) / 400 = 0.25. A group without a rate for that day is left out of both sums,
// so its devices do not pull the average down. Returns nothing when no group has a rate or the
// weights add up to zero.
std::optional<double> weightedRetention(const QString &day, const QList<UsageLite::Group> &groups)
{
    double weighted = 0;
    double devices = 0;
    bool any = false;
    for (const UsageLite::Group &group : groups) {
        const auto rate = group.rates.value(day);
        if (!rate)
            continue;
        any = true;
        weighted += *rate * double(group.newDevices);
        devices += double(group.newDevices);
    }
    if (!any || !(devices > 0))
        return std::nullopt;
    return weighted / devices;
}

std::optional<ChildFact> usageFact(const StageInputs &in)
{
    const QList<const UsageLite *> entries = pageEntries(in, in.facts.usage);
    if (entries.isEmpty())
        return std::nullopt;
    double daily = 0;
    QList<UsageLite::Group> groups;
    for (const UsageLite *lite : entries) {
        if (lite->headline && lite->headline->daily)
            daily += *lite->headline->daily;
        if (!lite->retention)
            continue;
        // Only the group named "all" is taken from an app. Adding its other groups as well would
        // put more than one entry per app into the device sum and the retention weights.
        const auto all = std::find_if(lite->retention->cbegin(), lite->retention->cend(),
                                      [](const UsageLite::Group &g) { return g.group == QLatin1String("all"); });
        if (all != lite->retention->cend())
            groups << *all;
    }
    ChildFact fact;
    fact.number = daily > 0 ? localeDecimalText(daily, 0, 1).value_or(text::dash) : text::dash;
    fact.noun = QStringLiteral("daily active");
    // A day without a rate gets no chip, so the chips that remain keep the order 1, 7, 30.
    for (const QString &day : { QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("30") }) {
        if (const auto rate = weightedRetention(day, groups))
            fact.chips << FactChip { QStringLiteral("Day ") + day + QLatin1Char(' ') + percentText(rate), std::nullopt };
    }
    std::int64_t devices = 0;
    for (const UsageLite::Group &group : groups)
        devices = saturatedSum(devices, group.newDevices);
    if (devices > 0)
        fact.chips << FactChip { QString::number(devices) + QStringLiteral(" new devices"), std::nullopt };
    return fact;
}

std::optional<ChildFact> revenueFact(const StageInputs &in)
{
    double allTime = 0;
    double last30 = 0;
    double prev30 = 0;
    std::int64_t purchases = 0;
    bool any = false;
    for (const RevenueLite *lite : pageEntries(in, in.facts.revenue)) {
        if (!lite->totals)
            continue;
        any = true;
        allTime += lite->totals->allTime.value_or(0);
        last30 += lite->totals->last30.value_or(0);
        prev30 += lite->totals->prev30.value_or(0);
        purchases = saturatedSum(purchases, lite->totals->paidPurchases.value_or(0));
    }
    if (!any)
        return std::nullopt;
    ChildFact fact;
    fact.number = overview::formatDollars(allTime);
    fact.noun = QStringLiteral("all time from ") + QString::number(purchases) + QLatin1Char(' ') + plural(purchases, QStringLiteral("purchase"), QStringLiteral("purchases"));
    // Compares the last 30 days with the 30 before them, where a missing figure counts as 0. More
    // is good news, less is bad news, and equal sums stay neutral.
    const std::optional<bool> good = last30 > prev30 ? std::optional<bool>(true) : last30 < prev30 ? std::optional<bool>(false) : std::nullopt;
    fact.chips << FactChip { overview::formatDollars(last30) + QStringLiteral(" last 30 days"), good };
    return fact;
}

std::optional<ChildFact> marketingFact(const StageInputs &in)
{
    std::int64_t count = 0;
    double views = 0;
    std::optional<AppOverviewData::Posts::Best> best;
    bool any = false;
    for (const AppOverviewData *data : pageOverviews(in)) {
        if (!data->ship)
            continue;
        const AppOverviewData::Posts &posts = data->ship->posts;
        any = true;
        count = saturatedSum(count, posts.count);
        views += posts.views.value_or(0);
        // Picks the most viewed post across the apps; on equal views the earlier app's post stays.
        // Only the best post of each app is compared.
        if (posts.best && (!best || posts.best->views > best->views))
            best = posts.best;
    }
    if (!any)
        return std::nullopt;
    ChildFact fact { grouped(count), plural(count, QStringLiteral("post"), QStringLiteral("posts")), {}, std::nullopt, std::nullopt };
    if (views > 0)
        fact.chips << FactChip { overview::formatCompactCount(views) + QStringLiteral(" views"), std::nullopt };
    if (best)
        fact.chips << FactChip { bestPostChip(best->title), std::nullopt };
    return fact;
}

} // namespace

// The limit applies to the title alone; the prefix comes on top of it.
QString bestPostChip(const QString &title)
{
    return QStringLiteral("Best: ") + firstCharacters(title, 34);
}

// A section without a case here gets no fact, so a new page needs both its own function and a line
// in this switch.
std::optional<ChildFact> childFactRows(const StageInputs &in, AppSection section)
{
    switch (section) {
    case AppSection::rankings: return rankingsFact(in);
    case AppSection::top10: return top10Fact(in);
    case AppSection::countries: return countriesFact(in);
    case AppSection::competitors: return competitorsFact(in);
    case AppSection::opportunities: return opportunitiesFact(in);
    case AppSection::metadata: return metadataFact(in);
    case AppSection::recommendations: return recommendationsFact(in);
    case AppSection::ratings: return ratingsFact(in);
    case AppSection::downloads: return downloadsFact(in);
    case AppSection::usage: return usageFact(in);
    case AppSection::revenue: return revenueFact(in);
    case AppSection::marketing: return marketingFact(in);
    default: return std::nullopt;
    }
}

// Takes the pages of the first sidebar group that carries this stage; a stage with no group gives
// an empty list.
QList<AppSection> stageChildPages(FunnelStep stage)
{
    for (const SidebarGroup &group : sidebarGroups()) {
        if (group.stage == stage)
            return group.pages;
    }
    return {};
}

// Zero pages also fall under the last case and give three columns.
int improveColumns(qsizetype pages)
{
    return pages == 1 ? 1 : pages == 2 ? 2 : 3;
}

} // namespace velmora::stages

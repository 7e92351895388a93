/*
 * Turns each app's country payload into what the page shows: sorted rows, headline texts, tiles,
 * insight cards, menu codes and bar widths. It works on plain values, touches no widget and keeps
 * nothing between calls but one constant list of codes. Every lookup by app id allows for an app
 * that has no payload yet. One ranking rule, strongerCountry, decides the table's order as well as
 * the best country and the next one to track. Callers get rows from trackedRows first and pass
 * them on to countryTiles and countryInsights, where their order settles ties.
 */
#include "pages/keywords/CountriesModel.h"

#include "design/DayText.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <algorithm>
#include <limits>

namespace velmora::keywords {

// Compares by top 10 count, then ranked count, then median rank, where lower is better and having
// one beats having none. With 3 in the top 10 and 10 ranked on both sides, a median of 8 beats 12.
// Two equal countries give false both ways, which sorting needs from a comparison.
bool strongerCountry(const CountryStat &a, const CountryStat &b)
{
    if (a.top10 != b.top10)
        return a.top10 > b.top10;
    if (a.ranked != b.ranked)
        return a.ranked > b.ranked;
    if (a.medianRank.has_value() != b.medianRank.has_value())
        return a.medianRank.has_value();
    // Both sides have a median here or neither has, so testing a alone makes reading b valid as
    // well.
    return a.medianRank && *a.medianRank < *b.medianRank;
}

// Home countries come before all others, however weak they are; strength decides only within each
// of the two groups.
bool trackedRowBefore(const StatRow &a, const StatRow &b)
{
    if (a.stat.isHome() != b.stat.isHome())
        return a.stat.isHome();
    return strongerCountry(a.stat, b.stat);
}

// A row replaces the best so far only when it is strictly stronger, so the earliest of equal rows
// wins. No rows give no result.
std::optional<StatRow> strongestRow(const QList<StatRow> &rows)
{
    std::optional<StatRow> best;
    for (const StatRow &row : rows) {
        if (!best || strongerCountry(row.stat, best->stat))
            best = row;
    }
    return best;
}

QList<StatRow> trackedRows(const QList<TrackedApp> &shown, const CountriesByApp &all)
{
    QList<StatRow> rows;
    for (const TrackedApp &app : shown) {
        const auto found = all.constFind(app.id);
        if (found == all.constEnd())
            continue;
        for (const CountryStat &stat : found->tracked)
            rows.append(StatRow { app, stat });
    }
    // The stable sort keeps equal rows in the order of the apps and, within one app, in the
    // payload's order, so ties do not swap places between renders.
    std::stable_sort(rows.begin(), rows.end(), trackedRowBefore);
    return rows;
}

// Passes one list of numbers per app to the merge rather than one flat list, so the same country
// tracked by two apps stays two separate entries until the merge. An app with a payload but no
// tracked countries still adds an empty list.
CountrySummary countriesSummary(const QList<TrackedApp> &apps, const CountriesByApp &all)
{
    std::vector<std::vector<CountryNumbers>> perApp;
    for (const TrackedApp &app : apps) {
        const auto found = all.constFind(app.id);
        if (found == all.constEnd())
            continue;
        std::vector<CountryNumbers> numbers;
        for (const CountryStat &stat : found->tracked)
            numbers.push_back(CountryNumbers { stat.country, stat.ranked, stat.top10, stat.top3, stat.medianRank });
        perApp.push_back(std::move(numbers));
    }
    return mergeCountryNumbers(perApp);
}

// Works from all the apps given. For two apps with four countries, three of them with a top 10,
// the metric reads "4 countries" and the sentence "Top 10 somewhere in 3 of them across 2 apps";
// the ending is left off for a single app.
CountriesHeadlineTexts countriesHeadline(const QList<TrackedApp> &apps, const CountriesByApp &all)
{
    const CountrySummary summary = countriesSummary(apps, all);
    CountriesHeadlineTexts texts;
    std::optional<QString> latest;
    for (const TrackedApp &app : apps) {
        const auto found = all.constFind(app.id);
        if (found == all.constEnd())
            continue;
        for (const CountryStat &stat : found->tracked) {
            // The days are compared as text, so the latest one is found as long as they are
            // written year first with fixed widths. Countries without a checked day are passed
            // over, and if none has one the caption leaves that part out.
            if (stat.checkedOn && (!latest || *stat.checkedOn > *latest))
                latest = stat.checkedOn;
        }
    }
    texts.caption = QStringLiteral("Median of 7 days");
    if (latest)
        texts.caption += QStringLiteral(" · checked ") + dayText(latest);
    texts.metric = plainIntegerText(summary.countries) + (summary.countries == 1 ? QStringLiteral(" country") : QStringLiteral(" countries"));
    texts.sentence = summary.top10 > 0 ? QString(QStringLiteral("Top 10 somewhere in ") + plainIntegerText(summary.top10) + QStringLiteral(" of them"))
                                       : QStringLiteral("No top 10 in any of them yet");
    if (apps.size() >= 2)
        texts.sentence += QStringLiteral(" across ") + plainIntegerText(apps.size()) + QStringLiteral(" apps");
    return texts;
}

namespace {

// The first row with the most of one count, in the rows' order.
std::optional<StatRow> keywordsMostRow(const QList<StatRow> &rows, std::int64_t CountryStat::*count)
{
    std::optional<StatRow> most;
    for (const StatRow &row : rows) {
        if (!most || row.stat.*count > most->stat.*count)
            most = row;
    }
    return most;
}

// The count is chosen by a member pointer, so the Top 10 and Top 3 tiles share this code. There is
// no note only when there are no rows.
std::optional<ChangeResult> keywordsMostNote(const QList<StatRow> &rows, std::int64_t CountryStat::*count)
{
    const std::optional<StatRow> most = keywordsMostRow(rows, count);
    if (!most)
        return std::nullopt;
    return ChangeResult { QStringLiteral("Most ") + most->stat.flag + QLatin1Char(' ') + plainIntegerText(most->stat.*count), std::nullopt };
}

} // namespace

// The big numbers come from the summary of all the apps, while the "Most" notes look only at the
// rows passed in.
std::vector<CountryTileSpec> countryTiles(const QList<TrackedApp> &apps, const CountriesByApp &all, const QList<StatRow> &rows)
{
    const CountrySummary summary = countriesSummary(apps, all);
    std::vector<CountryTileSpec> tiles;
    tiles.push_back({ QStringLiteral("globe"), QStringLiteral("Ranked"), groupedIntegerText(summary.ranked),
                      ChangeResult { QStringLiteral("of ") + plainIntegerText(summary.countries), std::nullopt } });
    tiles.push_back({ QStringLiteral("trophy"), QStringLiteral("Top 10"), groupedIntegerText(summary.top10),
                      keywordsMostNote(rows, &CountryStat::top10) });
    tiles.push_back({ QStringLiteral("medal"), QStringLiteral("Top 3"), groupedIntegerText(summary.top3),
                      keywordsMostNote(rows, &CountryStat::top3) });

    // The home note only when exactly one app of the page has a home entry.
    std::vector<const CountryStat *> homes;
    for (const TrackedApp &app : apps) {
        const auto found = all.constFind(app.id);
        if (found == all.constEnd())
            continue;
        const auto home = std::find_if(found->tracked.cbegin(), found->tracked.cend(), [](const CountryStat &s) { return s.isHome(); });
        if (home != found->tracked.cend())
            homes.push_back(&*home);
    }
    std::optional<ChangeResult> homeNote;
    if (homes.size() == 1 && homes.front()->medianRank) {
        const std::int64_t home = *homes.front()->medianRank;
        // The judgement compares the overall median with the home one, lower being better. Against
        // a home median of 20, an overall 12 is good and 25 is not. When they are equal, or there
        // is no overall median, it stays unset and the note gives the home rank alone.
        std::optional<bool> good;
        if (summary.medianRank && *summary.medianRank != home)
            good = *summary.medianRank < home;
        homeNote = ChangeResult { QStringLiteral("Home #") + plainIntegerText(home), good };
    }
    tiles.push_back({ QStringLiteral("number"), QStringLiteral("Median rank"),
                      summary.medianRank ? QString(QStringLiteral("#") + plainIntegerText(*summary.medianRank)) : text::dash, homeNote });
    return tiles;
}

namespace {

QString keywordsMedianText(const std::optional<std::int64_t> &median)
{
    return median ? QString(QStringLiteral("#") + plainIntegerText(*median)) : text::dash;
}

// Both codes are lowered before the comparison, so "US" in a payload matches "us" in the list of
// addable codes.
bool keywordsTracksCountry(const CountriesPayload &payload, const QString &country)
{
    const QString lower = country.toLower();
    return std::any_of(payload.tracked.cbegin(), payload.tracked.cend(),
                       [&](const CountryStat &stat) { return stat.country.toLower() == lower; });
}

} // namespace

// Gives up to three cards in a fixed order: best country, where next, home. Each card names its
// app, except the "No scan yet" one, which is about the single app shown.
std::vector<CountryInsight> countryInsights(const QList<TrackedApp> &shown, const CountriesByApp &all, const QList<StatRow> &rows)
{
    std::vector<CountryInsight> cards;

    QList<StatRow> checkedRows;
    for (const StatRow &row : rows) {
        if (row.stat.checked > 0)
            checkedRows.append(row);
    }
    // A best country means something only against another, so two checked rows are needed. The
    // winner must also have at least one ranked search; otherwise every country is equally empty
    // and the card is left out.
    if (checkedRows.size() >= 2) {
        const std::optional<StatRow> best = strongestRow(checkedRows);
        if (best && (best->stat.ranked >= 1 || best->stat.top10 >= 1)) {
            cards.push_back({ InsightKind::good, QStringLiteral("Best country"), best->stat.flag + QLatin1Char(' ') + best->stat.name,
                              plainIntegerText(best->stat.top10) + QStringLiteral(" in the top 10, median ") + keywordsMedianText(best->stat.medianRank),
                              best->app });
        }
    }

    std::optional<StatRow> candidate;
    std::optional<QString> candidateNextScan;
    // Takes the strongest scanned country that each app does not track yet, then the strongest of
    // those across the apps. On a tie the earlier app keeps its place. The next scan's day is
    // stored along with the candidate, so that the text does not pair one app's country with
    // another app's date.
    for (const TrackedApp &app : shown) {
        const auto found = all.constFind(app.id);
        if (found == all.constEnd() || !found->scan)
            continue;
        QList<StatRow> untracked;
        for (const CountryStat &stat : found->scan->countries) {
            if (stat.checked > 0 && !keywordsTracksCountry(*found, stat.country))
                untracked.append(StatRow { app, stat });
        }
        const std::optional<StatRow> own = strongestRow(untracked);
        if (own && (!candidate || strongerCountry(own->stat, candidate->stat))) {
            candidate = own;
            candidateNextScan = found->nextScanAt;
        }
    }
    if (candidate) {
        QString detail = plainIntegerText(candidate->stat.top10) + QStringLiteral(" in the top 10 of ") + plainIntegerText(candidate->stat.checked)
                         + QStringLiteral(" scanned");
        if (candidateNextScan)
            detail += QStringLiteral(". Next scan ") + dayText(candidateNextScan);
        cards.push_back({ InsightKind::neutral, QStringLiteral("Where next"), candidate->stat.flag + QLatin1Char(' ') + candidate->stat.name,
                          detail, candidate->app });
    } else if (shown.size() == 1) {
        const auto found = all.constFind(shown.first().id);
        if (found != all.constEnd() && !found->scan) {
            cards.push_back({ InsightKind::neutral, QStringLiteral("Where next"), QStringLiteral("No scan yet"),
                              QStringLiteral("Scan your best searches in 12 countries"), std::nullopt });
        }
    }

    // Only the first home row with checks gets a card. As the rows are sorted, with several apps
    // that is the strongest home.
    for (const StatRow &row : rows) {
        if (row.stat.checked > 0 && row.stat.isHome()) {
            cards.push_back({ InsightKind::neutral, QStringLiteral("Home"), row.stat.flag + QLatin1Char(' ') + row.stat.name,
                              plainIntegerText(row.stat.top10) + QStringLiteral(" in the top 10 of ") + plainIntegerText(row.stat.checked),
                              row.app });
            break;
        }
    }
    return cards;
}

// Adds with saturation, so very large counts stop at the type's limit instead of overflowing. An
// app without a payload, or a payload without a count, adds nothing.
std::int64_t pendingChecksSum(const QList<TrackedApp> &shown, const CountriesByApp &all)
{
    std::int64_t sum = 0;
    for (const TrackedApp &app : shown) {
        const auto found = all.constFind(app.id);
        if (found != all.constEnd())
            sum = saturatedSum(sum, found->pendingChecks.value_or(0));
    }
    return sum;
}

// The list is built on the first call and kept for the rest of the program, so the returned
// reference stays valid. Its order is the order of the menu. The space at the end of the first
// literal matters: without it "mx" and "ar" would join into one code.
const QStringList &addableCountryCodes()
{
    static const QStringList codes = QStringLiteral("us gb ca au nz ie in sg ph za ng my de fr es it nl se no dk fi ch at be pt pl br mx "
                                                    "ar cl co jp kr tw hk cn th id vn tr ae sa il")
                                         .split(QLatin1Char(' '));
    return codes;
}

// Keeps the order of the full list and returns an empty one when every addable country is tracked.
QStringList addMenuCodes(const CountriesPayload &payload)
{
    QStringList codes;
    for (const QString &code : addableCountryCodes()) {
        if (!keywordsTracksCountry(payload, code))
            codes.append(code);
    }
    return codes;
}

// The home country always leads, followed by the scanned countries in the order the scan gives
// them; nothing is sorted here.
QList<StatRow> scanRows(const TrackedApp &app, const CountriesPayload::Scan &scan)
{
    QList<StatRow> rows { StatRow { app, scan.home } };
    for (const CountryStat &stat : scan.countries)
        rows.append(StatRow { app, stat });
    return rows;
}

QString scanHeaderText(const CountriesPayload::Scan &scan)
{
    return QStringLiteral("Scanned ") + dayText(scan.createdAt) + QStringLiteral(", ") + plainIntegerText(scan.keywordCount)
           + QStringLiteral(" searches");
}

// The filled part of a bar, in proportion to the share in the top 10: 5 of 20 on a track of 80
// gives 20. One of 100 would give 0.8, so it is raised to 3 to stay visible, while zero draws
// nothing.
qreal top10FillWidth(std::int64_t top10, std::int64_t checked, qreal trackWidth)
{
    if (top10 <= 0)
        return 0;
    // A checked count of zero is taken as 1 to avoid dividing by zero. If the share then exceeds
    // 1, the clamp holds the bar to the track.
    const double share = double(top10) / double(std::max<std::int64_t>(checked, 1));
    // On a track narrower than 3 the minimum shrinks to the track's width, since std::clamp
    // requires its lower bound not to exceed the upper one.
    return std::clamp(trackWidth * share, std::min<qreal>(3, trackWidth), trackWidth);
}

} // namespace velmora::keywords

/*
 * Joins the payloads of several apps into one and makes the metas for the joined view.
 * mergeRankingsData tags the rows with their app, gathers dates, events, posts and countries, and
 * passes the comparisons to mergeRankCompareData. The two meta functions take the merged payload
 * together with the per-app ones, because their totals come from per-app summaries added up by
 * sumRankSummaries. The order of the input list matters: the first app supplies what is not
 * combined, and earlier apps win where events or ranks collide. An empty list gives no payload and
 * no sum.
 */
#include "pages/rankings/RankingsMerge.h"

#include "design/RankSummaries.h"
#include "pages/rankings/RankingsTrend.h"
#include "platform/Saturating.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace velmora::rankings {

using ranks::RankCompareData;

namespace {

// Adds the keys that are not there yet: {a: 1} joined with {a: 2, b: 3} gives {a: 1, b: 3}.
// Afterwards the target holds a map even when neither side had one.
void joinLooseMaps(std::optional<QMap<QString, RankingsData::Loose>> &into,
                   const std::optional<QMap<QString, RankingsData::Loose>> &added)
{
    QMap<QString, RankingsData::Loose> result = into.value_or(QMap<QString, RankingsData::Loose>());
    if (added) {
        for (auto it = added->cbegin(); it != added->cend(); ++it) {
            if (!result.contains(it.key()))
                result.insert(it.key(), it.value());
        }
    }
    into = result;
}

// The difference of logarithms measures the ratio of the ranks, so 10 to 5 and 100 to 50 both come
// to about 0.69, while 100 to 95 is about 0.05. A keyword that enters at 20 counts as 200 to 20,
// about 2.30. The floor of 1 keeps a rank of 0 from giving an infinite logarithm, and the absolute
// value treats climbs and slips alike.
double moveSize(const RankCompareData::Move &move)
{
    const auto rank = [](const std::optional<qint64> &value) { return double(std::max<qint64>(value.value_or(200), 1)); };
    return std::abs(std::log(rank(move.before)) - std::log(rank(move.after)));
}

void sortMoves(QList<RankCompareData::Move> &moves)
{
    // Stable, so moves of equal size stay in the order of the apps they came from.
    std::stable_sort(moves.begin(), moves.end(), isLargerMove);
}

// Compares the values as text, so the result is the latest in time only for a format that sorts by
// time, such as ISO dates. A missing value gives way to the other one.
std::optional<QString> latestOf(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return *b > *a ? b : a;
}

} // namespace

RankingsData::Event mergedEvent(const RankingsData::Event &stored, const RankingsData::Event &added)
{
    RankingsData::Event event = stored;
    for (const QString &type : added.changeTypes) {
        if (!event.changeTypes.contains(type))
            event.changeTypes.append(type);
    }
    // A missing diff starts out empty here, so the merged event carries a diff even when neither
    // event had one.
    RankingsData::Diff diff = stored.diff.value_or(RankingsData::Diff());
    const RankingsData::Diff addedDiff = added.diff.value_or(RankingsData::Diff());
    joinLooseMaps(diff.before, addedDiff.before);
    joinLooseMaps(diff.after, addedDiff.after);
    event.diff = diff;
    return event;
}

std::optional<RankingsData::Countries> mergeRankingsCountries(const QList<RankingsData::Countries> &blocks,
                                                             qsizetype appCount)
{
    // The caller adds a block only for apps that have one, so a short list means that some app has
    // none.
    if (blocks.isEmpty() || blocks.size() < appCount)
        return std::nullopt;
    const RankingsData::Countries &first = blocks.first();
    RankingsData::Countries merged { first.home, {}, first.current };
    for (const RankingsData::Countries &block : blocks) {
        if (block.home != first.home)
            return std::nullopt;
        // Apps with different current countries fall back to the shared home: with home "us" and
        // currents "us" and "de", the merged current is "us".
        if (block.current != first.current)
            merged.current = first.home;
    }
    // Keeps the extras that all blocks share, in the first block's order: "de, fr" with "fr, it"
    // leaves "fr".
    for (const QString &extra : first.extras) {
        const bool everywhere = std::all_of(blocks.cbegin(), blocks.cend(),
                                            [&](const RankingsData::Countries &block) { return block.extras.contains(extra); });
        if (everywhere)
            merged.extras.append(extra);
    }
    return merged;
}

bool isLargerMove(const RankCompareData::Move &first, const RankCompareData::Move &second)
{
    return moveSize(first) > moveSize(second);
}

std::optional<RankCompareData> mergeRankCompareData(const QList<AppCompare> &apps)
{
    if (apps.isEmpty())
        return std::nullopt;
    RankCompareData merged = apps.first().second;
    // The copy of the first app keeps its baseline, but the fields that the loop below fills are
    // emptied first, as the loop visits the first app too and would count it twice.
    merged.latest.reset();
    merged.moves = {};
    merged.appIdByKeyword = QMap<QString, QString>();
    merged.ranks = QMap<QString, RankCompareData::Pair>();
    merged.counts = RankCompareData::Counts();
    merged.options.clear();
    // An option stays only if each app offers its key, so that a pick from the list is valid for
    // all of them; the first app's entry is the one kept.
    for (const RankCompareData::Option &option : apps.first().second.options) {
        const bool everywhere = std::all_of(apps.cbegin(), apps.cend(), [&](const AppCompare &app) {
            return std::any_of(app.second.options.cbegin(), app.second.options.cend(),
                               [&](const RankCompareData::Option &other) { return other.key == option.key; });
        });
        if (everywhere)
            merged.options.append(option);
    }
    for (const auto &[appId, data] : apps) {
        merged.latest = latestOf(merged.latest, data.latest);
        merged.moves.compared = saturatedSum(merged.moves.compared, data.moves.compared);
        merged.moves.climbed = saturatedSum(merged.moves.climbed, data.moves.climbed);
        merged.moves.slipped = saturatedSum(merged.moves.slipped, data.moves.slipped);
        merged.moves.allClimbing += data.moves.allClimbing;
        merged.moves.allSlipping += data.moves.allSlipping;
        // Ranks are all or nothing. One app without them resets the merged map, and since this
        // test then fails for the apps that follow, it stays absent. The counts below work the
        // same way, so a total never covers just some of the apps.
        if (merged.ranks && data.ranks) {
            for (auto it = data.ranks->cbegin(); it != data.ranks->cend(); ++it) {
                if (!merged.ranks->contains(it.key()))
                    merged.ranks->insert(it.key(), it.value());
            }
        } else {
            merged.ranks.reset();
        }
        if (merged.counts && data.counts) {
            merged.counts->now = saturatedSum(merged.counts->now, data.counts->now);
            merged.counts->top3 = saturatedSum(merged.counts->top3, data.counts->top3);
            merged.counts->top50 = saturatedSum(merged.counts->top50, data.counts->top50);
        } else {
            merged.counts.reset();
        }
        QMap<QString, QString> &owners = *merged.appIdByKeyword;
        if (data.ranks) {
            for (auto it = data.ranks->cbegin(); it != data.ranks->cend(); ++it)
                owners.insert(it.key(), appId);
        }
        // Moves name their app too, so a keyword that moved has an owner even when its app sent no
        // ranks.
        for (const RankCompareData::Move &move : data.moves.allClimbing)
            owners.insert(move.keywordId, appId);
        for (const RankCompareData::Move &move : data.moves.allSlipping)
            owners.insert(move.keywordId, appId);
    }
    // The lists were joined app by app, each in its own order, so the whole has to be sorted
    // again.
    sortMoves(merged.moves.allClimbing);
    sortMoves(merged.moves.allSlipping);
    return merged;
}

std::optional<RankingsData> mergeRankingsData(const QList<AppRankings> &apps)
{
    if (apps.isEmpty())
        return std::nullopt;
    QList<RankingsData> tagged;
    tagged.reserve(apps.size());
    for (const auto &[appId, data] : apps)
        tagged.append(data.withAppId(appId));

    RankingsData merged = tagged.first();
    QSet<QString> dates;
    // Emptied because the loop adds the first app's rows again with the others.
    merged.rows.clear();
    QMap<QString, RankingsData::Event> events;
    QMap<QString, QList<RankingsData::Post>> posts;
    QHash<QString, QSet<QString>> postIds;
    QList<RankingsData::Countries> countries;
    QList<AppCompare> compares;
    bool everyCompare = true;
    for (qsizetype i = 0; i < tagged.size(); ++i) {
        const RankingsData &data = tagged.at(i);
        for (const QString &date : data.dates)
            dates.insert(date);
        merged.rows += data.rows;
        if (data.eventsByDate) {
            for (auto it = data.eventsByDate->cbegin(); it != data.eventsByDate->cend(); ++it) {
                const auto stored = events.constFind(it.key());
                // One event is kept per date. The first app's event is the stored one, and later
                // apps on that date add what it lacks.
                events.insert(it.key(), stored == events.constEnd() ? it.value() : mergedEvent(*stored, it.value()));
            }
        }
        if (data.postsByDate) {
            for (auto it = data.postsByDate->cbegin(); it != data.postsByDate->cend(); ++it) {
                QList<RankingsData::Post> &list = posts[it.key()];
                QSet<QString> &ids = postIds[it.key()];
                for (const RankingsData::Post &post : it.value()) {
                    // Posts are told apart by id within a date, so one that several apps report on
                    // the same day is listed once.
                    if (ids.contains(post.id))
                        continue;
                    ids.insert(post.id);
                    list.append(post);
                }
            }
        }
        if (data.countries)
            countries.append(*data.countries);
        if (data.compare)
            compares.append({ apps.at(i).first, *data.compare });
        else
            everyCompare = false;
    }
    merged.dates = QStringList(dates.cbegin(), dates.cend());
    // A QSet has no order, so the dates are sorted once they are all in.
    std::sort(merged.dates.begin(), merged.dates.end());
    merged.eventsByDate = events;
    merged.postsByDate = posts;
    merged.competitors = QList<RankingsData::Competitor>();
    merged.selectedCompetitor.reset();
    merged.countries = mergeRankingsCountries(countries, apps.size());
    // With three apps of which two have a comparison, the result has none, as it would otherwise
    // speak for only part of the rows.
    merged.compare = everyCompare ? mergeRankCompareData(compares) : std::nullopt;
    return merged;
}

std::optional<RankSummary> sumRankSummaries(const QList<RankSummary> &summaries)
{
    if (summaries.isEmpty())
        return std::nullopt;
    const RankSummary &first = summaries.first();
    RankSummary sum;
    sum.tracked = sumRankCount(summaries, &RankSummary::tracked);
    sum.top3 = sumRankCount(summaries, &RankSummary::top3);
    sum.top10 = sumRankCount(summaries, &RankSummary::top10);
    sum.top50 = sumRankCount(summaries, &RankSummary::top50);
    sum.climbing = sumRankCount(summaries, &RankSummary::climbing);
    sum.slipping = sumRankCount(summaries, &RankSummary::slipping);
    sum.top3Change = sumOptionalRankCount(summaries, &RankSummary::top3Change);
    sum.top10Change = sumOptionalRankCount(summaries, &RankSummary::top10Change);
    sum.top50Change = sumOptionalRankCount(summaries, &RankSummary::top50Change);
    // The wording comes from the first summary and is not checked against the rest, so the
    // summaries should share one baseline. The latest value, in contrast, is taken over all of
    // them.
    sum.when = first.when;
    sum.pastTense = first.pastTense;
    sum.vs = first.vs;
    for (const RankSummary &summary : summaries)
        sum.latest = latestOf(sum.latest, summary.latest);
    return sum;
}

RankingsMeta allAppsRankingsMeta(const QList<AppRankings> &apps, const RankingsData &merged, RankGroup group)
{
    RankingsMeta meta;
    QList<RankSummary> summaries;
    for (const auto &[appId, data] : apps) {
        // Summaries are made from each app's own rows, not the merged ones. An app without a
        // summary is left out of both perApp and the sum.
        if (std::optional<RankSummary> summary = appSummary(trendRows(data), group)) {
            summaries.append(*summary);
            meta.perApp.append({ appId, *summary });
        }
    }
    meta.countries = merged.countries;
    meta.summary = sumRankSummaries(summaries);
    if (merged.compare) {
        meta.options = merged.compare->options;
        meta.picked = merged.compare->against;
    }
    // Counts rows, not distinct keywords: apps with 40 and 25 rows give 65, even if they track
    // some of the same searches.
    meta.count = merged.rows.size();
    return meta;
}

CompareMeta allAppsCompareMeta(const QList<AppCompare> &apps, const RankCompareData &merged)
{
    CompareMeta meta = makeCompareMeta(merged);
    QList<RankSummary> summaries;
    for (const auto &[appId, data] : apps) {
        if (std::optional<RankSummary> summary = compareRankSummary(data, comparedSearchCount(data))) {
            summaries.append(*summary);
            meta.perApp.append({ appId, *summary });
        }
    }
    // Replaces the value that makeCompareMeta took from the merged data with the sum of the apps'
    // own summaries; it is empty when no app has one.
    meta.full = sumRankSummaries(summaries);
    return meta;
}

} // namespace velmora::rankings

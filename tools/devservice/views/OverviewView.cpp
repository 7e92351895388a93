/*
 * Builds the JSON answer for the overview of an account's tracked apps out of computed sample
 * figures. overviewView resolves one ViewRange and hands it to the block builders, so the blocks
 * it feeds agree on their dates. Entries for tracked apps come from entry, which combines week,
 * rival and marketing; home calls week and rival again for the own apps and turns their lists into
 * wins, watch items and suggested actions. Rank comparisons use two days, the range's last day and
 * an earlier day that falls back to the range's first day when there is no period before. No state
 * is kept between calls, but list order matters, because home takes the first gain or drop of week
 * as the biggest.
 */
#include "views/DayBlocks.h"
#include "views/FunnelBlocks.h"

#include "support/HomeSamples.h"

#include <algorithm>
#include <cmath>

namespace velmora::dev::views {

namespace overview_view {

// Describes one tracked app. Competitors and own apps share the first six fields and then differ:
// a competitor names the app it is followed for, an own app says when its rivals were last looked
// up. Keys here are snake_case, while mover, rival and home write camelCase ones, so a reader of
// one block cannot be pointed at another unchanged.
QJsonObject trackedApp(const ViewContext &context, const TrackedDemoApp &app)
{
    // Two ids are sent: app.id is the id of the tracked record, which the other blocks refer to,
    // and app.app.id goes out as the store id.
    QJsonObject json { { QStringLiteral("id"), app.id },
                       { QStringLiteral("name"), app.app.name },
                       { QStringLiteral("app_store_id"), app.app.id },
                       { QStringLiteral("country"), app.app.country },
                       { QStringLiteral("icon_url"), context.iconUrl(app) },
                       { QStringLiteral("is_competitor"), app.competitor } };
    if (app.competitor) {
        json.insert(QStringLiteral("competes_with_app_id"), app.competesWith);
        // The role and the reason are left out when empty, so a reader must handle a missing key
        // rather than an empty string.
        if (!app.rivalRole.isEmpty())
            json.insert(QStringLiteral("rival_role"), app.rivalRole);
        if (!app.rivalReason.isEmpty())
            json.insert(QStringLiteral("rival_reason"), app.rivalReason);
        json.insert(QStringLiteral("auto_picked"), app.autoPicked);
    } else {
        // An own app has this key in both cases: a date two days before today once its rivals were
        // checked, otherwise an explicit null. With today on the 10th the date is the 8th.
        json.insert(QStringLiteral("auto_rivals_checked_at"),
                    app.rivalsChecked ? QJsonValue(context.today.addDays(-2).toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null));
    }
    return json;
}

// The searches an entry counts: the app's own, or for a competitor those of the app it is followed for.
QList<DemoKeyword> searchesOf(const ViewContext &context, const TrackedDemoApp &app)
{
    return context.account.keywordsOf(app.competitor ? app.competesWith : app.id);
}

// Describes one search with its rank on two days. A day without a rank leaves its key out instead
// of sending 0 or null, so an entry under "entered" has "after" but no "before", and one under
// "left" the reverse.
QJsonObject mover(const DemoKeyword &keyword, std::optional<qint64> before, std::optional<qint64> after)
{
    QJsonObject json { { QStringLiteral("keywordId"), keyword.id }, { QStringLiteral("term"), keyword.term } };
    if (before)
        json.insert(QStringLiteral("before"), *before);
    if (after)
        json.insert(QStringLiteral("after"), *after);
    return json;
}

// Counts the app's searches ranked at limit or better on one day by looking up the rank of each
// search. For a competitor these are the searches of the app it is followed for, so its counts
// compare directly with that app's.
int countAtMost(const ViewContext &context, const TrackedDemoApp &app, QDate date, qint64 limit)
{
    int count = 0;
    for (const DemoKeyword &keyword : searchesOf(context, app)) {
        const auto rank = figures::rank(app.app, keyword.term, date, context.today);
        // The condition adds 1 or 0. Rank is tested before it is read, so a search without a rank
        // on that day counts as outside the limit: ranks 2, 10, 11 and none give 2 for a limit of
        // 10.
        count += rank && *rank <= limit;
    }
    return count;
}

// Rank counts of the range's last day against the day before the range (the range's first day for "all").
QJsonObject week(const ViewContext &context, const TrackedDemoApp &app, const ViewRange &range)
{
    // The comparison day is a single day, the last one of the period before. Without such a period
    // the range is compared with its own first day, and a range of one day then shows no moves.
    const QDate then = range.beforeTo.value_or(range.from);
    // Pairs hold the size of the move as a positive number and the item to show. The size is used
    // for sorting and is not sent.
    QList<std::pair<qint64, QJsonObject>> gains;
    QList<std::pair<qint64, QJsonObject>> drops;
    QJsonArray entered;
    QJsonArray left;
    int compared = 0;
    for (const DemoKeyword &keyword : searchesOf(context, app)) {
        const auto before = figures::rank(app.app, keyword.term, then, context.today);
        const auto after = figures::rank(app.app, keyword.term, range.to, context.today);
        if (before && after) {
            // Only searches ranked on both days are compared. An unchanged rank adds to this count
            // but to neither list, so gains and drops can together be fewer than compared.
            ++compared;
            // A lower rank is better, so a climb is a fall in the number: from 12 to 7 is a gain
            // of 5, from 7 to 12 a drop of 5.
            if (*after < *before)
                gains.append({ *before - *after, mover(keyword, before, after) });
            else if (*after > *before)
                drops.append({ *after - *before, mover(keyword, before, after) });
        } else if (after) {
            // A search that had no rank before has no distance to measure, so it goes into its own
            // list and does not compete with the gains.
            entered.append(mover(keyword, before, after));
        } else if (before) {
            left.append(mover(keyword, before, after));
        }
    }
    // Takes the list by value, so sorting leaves the caller's list as it was. It returns up to
    // three items, largest move first, and the stable sort keeps equal moves in the order of the
    // searches. Callers in home rely on the first item being the biggest.
    const auto biggest = [](QList<std::pair<qint64, QJsonObject>> moves) {
        std::stable_sort(moves.begin(), moves.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        QJsonArray list;
        // The limit is the smaller of 3 and the list's size, so a short or empty list gives a
        // shorter or empty array without reading past its end.
        for (qsizetype i = 0; i < std::min<qsizetype>(3, moves.size()); ++i)
            list.append(moves.at(i).second);
        return list;
    };
    // Counts both days over the whole set of searches, not just the compared ones, so a search
    // that enters the top 10 from no rank raises "now".
    const auto count = [&](qint64 limit) {
        return QJsonObject { { QStringLiteral("now"), countAtMost(context, app, range.to, limit) },
                             { QStringLiteral("before"), countAtMost(context, app, then, limit) } };
    };
    return { { QStringLiteral("anchor"), day(range.to) },
             { QStringLiteral("tracked"), searchesOf(context, app).size() },
             { QStringLiteral("compared"), compared },
             { QStringLiteral("top10"), count(10) },
             { QStringLiteral("top3"), count(3) },
             { QStringLiteral("gains"), biggest(gains) },
             { QStringLiteral("drops"), biggest(drops) },
             { QStringLiteral("entered"), entered },
             { QStringLiteral("left"), left } };
}

// Compares one competitor with the own app over the own app's searches. It looks up four ranks per
// search, both apps on both days, and reports how many searches the competitor leads now and on
// which ones the lead changed hands.
QJsonObject rival(const ViewContext &context, const TrackedDemoApp &own, const TrackedDemoApp &rival, const ViewRange &range)
{
    const QDate then = range.beforeTo.value_or(range.from);
    int ahead = 0;
    QJsonArray passedYou;
    QJsonArray youPassed;
    const QList<DemoKeyword> searches = context.account.keywordsOf(own.id);
    for (const DemoKeyword &keyword : searches) {
        const auto mine = figures::rank(own.app, keyword.term, range.to, context.today);
        const auto theirs = figures::rank(rival.app, keyword.term, range.to, context.today);
        const auto mineBefore = figures::rank(own.app, keyword.term, then, context.today);
        const auto theirsBefore = figures::rank(rival.app, keyword.term, then, context.today);
        // An app is ahead when it has a rank and the other has none or a higher number. Two equal
        // ranks, or two missing ones, put neither side ahead, which is why both directions are
        // tested below instead of negating one.
        const auto aheadOf = [](std::optional<qint64> a, std::optional<qint64> b) { return a && (!b || *a < *b); };
        ahead += aheadOf(theirs, mine);
        // A pass needs the lead now and no lead before. If the own app went from 5 to 9 and the
        // rival from 8 to 6, the rival was behind (8 against 5) and is now ahead (6 against 9), so
        // the search is listed. A tie before also counts as no lead. The item carries the own
        // app's ranks, here 5 and 9, not the rival's.
        if (aheadOf(theirs, mine) && !aheadOf(theirsBefore, mineBefore))
            passedYou.append(mover(keyword, mineBefore, mine));
        else if (aheadOf(mine, theirs) && !aheadOf(mineBefore, theirsBefore))
            youPassed.append(mover(keyword, mineBefore, mine));
    }
    QJsonObject json { { QStringLiteral("appId"), rival.id },          { QStringLiteral("name"), rival.app.name },
                       { QStringLiteral("iconUrl"), context.iconUrl(rival) }, { QStringLiteral("ahead"), ahead },
                       { QStringLiteral("shared"), searches.size() },  { QStringLiteral("passedYou"), passedYou },
                       { QStringLiteral("youPassed"), youPassed } };
    // The release is copied out because the list it comes from is a temporary that ends with this
    // statement. The call to first() needs a list with at least one release.
    const figures::Release update = figures::releases(rival.app, context.today).first();
    json.insert(QStringLiteral("update"), versionDay(update));
    return json;
}

// Sums an own app's downloads and payers over the range, lists its posts and derives the ratios
// between downloads and payers.
QJsonObject marketing(const TrackedDemoApp &app, const ViewRange &range)
{
    const double downloads = totalOf({ app }, figures::downloads, range.from, range.to);
    // Payers are raised to at least 1 because they are the divisor of both ratios below. With no
    // payers the block therefore reports 1, and oneIn equals the number of downloads.
    const double payers = std::max(1.0, totalOf({ app }, figures::payers, range.from, range.to));
    QJsonArray posts;
    for (const figures::Post &post : figures::posts(app.app, range.from, range.to))
        posts.append(QJsonObject { { QStringLiteral("title"), post.title }, { QStringLiteral("platform"), post.platform },
                                   { QStringLiteral("views"), post.views }, { QStringLiteral("on"), day(post.on) } });
    // Multiplying by 10, rounding and dividing by 10 keeps one decimal: 250 downloads and 40
    // payers give 6.25, then 63, then 6.3. In oneInAll the factor 11.5 replaces the 10, so the
    // same figures give 71.875, then 72, then 7.2.
    QJsonObject json { { QStringLiteral("downloads"), downloads },
                       { QStringLiteral("posts"), posts },
                       { QStringLiteral("paid"), QJsonObject { { QStringLiteral("downloads"), downloads },
                                                               { QStringLiteral("unlocks"), std::round(payers * 2.3) },
                                                               { QStringLiteral("payers"), payers },
                                                               { QStringLiteral("oneIn"), std::round(downloads / payers * 10) / 10 },
                                                               { QStringLiteral("oneInAll"), std::round(downloads / payers * 11.5) / 10 } } } };
    // Testing beforeFrom alone covers both ends of the earlier period, as beforeTo is read under
    // the same test. Code that fills a ViewRange must set the two together.
    if (range.beforeFrom)
        json.insert(QStringLiteral("downloadsBefore"), totalOf({ app }, figures::downloads, *range.beforeFrom, *range.beforeTo));
    return json;
}

// Builds one tracked app's part of the dashboard. A competitor stops after the app, its version
// and the week block; an own app goes on to its release, rivals, marketing, daily trends and
// release list.
QJsonObject entry(const ViewContext &context, const TrackedDemoApp &app, const ViewRange &range)
{
    QJsonObject json { { QStringLiteral("app"), QJsonObject { { QStringLiteral("id"), app.id },
                                                              { QStringLiteral("name"), app.app.name },
                                                              { QStringLiteral("app_store_id"), app.app.id },
                                                              { QStringLiteral("icon_url"), context.iconUrl(app) },
                                                              { QStringLiteral("is_competitor"), app.competitor } } },
                       { QStringLiteral("version"), app.app.version },
                       { QStringLiteral("week"), week(context, app, range) } };
    if (app.competitor)
        return json;

    // The list stays in a variable because latest refers into it and it is walked again at the end
    // for "releases". It must hold at least one release, and its first element is taken as the
    // latest one.
    const QList<figures::Release> releases = figures::releases(app.app, context.today);
    const figures::Release &latest = releases.first();
    // Counted from the release to today, so a release on the 3rd gives 7 on the 10th.
    const int daysAgo = int(latest.on.daysTo(context.today));
    // The two top 10 counts frame the release: the day before it came out against yesterday, the
    // last full day. They do not depend on the chosen range, unlike the counts in week.
    json.insert(QStringLiteral("release"),
                QJsonObject { { QStringLiteral("version"), latest.version },
                              { QStringLiteral("on"), day(latest.on) },
                              { QStringLiteral("daysAgo"), daysAgo },
                              { QStringLiteral("verdict"), QJsonObject { { QStringLiteral("improved"), countAtMost(context, app, context.today.addDays(-1), 20) },
                                                                         { QStringLiteral("worsened"), 2 },
                                                                         { QStringLiteral("top10Before"), countAtMost(context, app, latest.on.addDays(-1), 10) },
                                                                         { QStringLiteral("top10After"), countAtMost(context, app, context.today.addDays(-1), 10) } } } });
    QJsonArray rivals;
    for (const TrackedDemoApp &competitor : context.account.competitorsOf(app.id))
        rivals.append(rival(context, app, competitor, range));
    json.insert(QStringLiteral("rivals"), rivals);
    json.insert(QStringLiteral("marketing"), marketing(app, range));

    QJsonArray trend;
    QJsonArray downloadsTrend;
    // Both ends are included, so a range from the 1st to the 7th gives seven points and a single
    // day gives one. The two arrays are filled in the same pass and so line up day by day.
    for (QDate date = range.from; date <= range.to; date = date.addDays(1)) {
        trend.append(QJsonObject { { QStringLiteral("end"), day(date) },
                                   { QStringLiteral("checked"), searchesOf(context, app).size() },
                                   { QStringLiteral("top3"), countAtMost(context, app, date, 3) },
                                   { QStringLiteral("top10"), countAtMost(context, app, date, 10) },
                                   { QStringLiteral("top50"), countAtMost(context, app, date, 50) } });
        downloadsTrend.append(QJsonObject { { QStringLiteral("end"), day(date) }, { QStringLiteral("downloads"), figures::downloads(app.app, date) } });
    }
    json.insert(QStringLiteral("trend"), trend);
    json.insert(QStringLiteral("downloadsTrend"), downloadsTrend);

    // Holds the daily ranks of the first two searches in the account's order, keyed by search id.
    // With fewer searches it has fewer keys, and with none it is an empty object.
    QJsonObject daily;
    const QList<DemoKeyword> searches = searchesOf(context, app);
    for (qsizetype i = 0; i < std::min<qsizetype>(2, searches.size()); ++i) {
        QJsonArray ranks;
        for (QDate date = range.from; date <= range.to; date = date.addDays(1)) {
            // The point is added even on a day without a rank, just without the "rank" key. This
            // keeps one point per date, so a gap stays visible and the days do not shift.
            QJsonObject point { { QStringLiteral("date"), day(date) } };
            if (const auto rank = figures::rank(app.app, searches.at(i).term, date, context.today))
                point.insert(QStringLiteral("rank"), *rank);
            ranks.append(point);
        }
        daily.insert(searches.at(i).id, ranks);
    }
    json.insert(QStringLiteral("daily"), daily);
    QJsonArray releaseList;
    for (const figures::Release &release : releases)
        releaseList.append(versionDay(release));
    json.insert(QStringLiteral("releases"), releaseList);
    return json;
}

// Builds the chart series of the range and of the period before from one per-day function. The
// average flag goes straight to daySeries: home passes true for top 10 counts, which are a level
// on a given day, and false for downloads, which add up over days.
QJsonObject seriesPair(const ViewRange &range, const std::function<double(QDate)> &perDay, bool average)
{
    // Without an earlier period "before" is an empty array, so the key is present either way.
    return { { QStringLiteral("before"), range.beforeFrom ? daySeries(*range.beforeFrom, *range.beforeTo, range.group, perDay, average) : QJsonArray() },
             { QStringLiteral("now"), daySeries(range.from, range.to, range.group, perDay, average) } };
}

// Joins the releases in the range of the given apps into one flat list. They stay grouped in the
// order of the apps and are not sorted by date across them.
QJsonArray ownReleases(const ViewContext &context, const QList<TrackedDemoApp> &apps, const ViewRange &range)
{
    QJsonArray list;
    for (const TrackedDemoApp &app : apps) {
        for (const QJsonValue &release : releasesIn(app.app, range.from, range.to, context.today))
            list.append(release);
    }
    return list;
}

// Builds the home block from the own apps alone. One pass over them fills the per-app lists, then
// the totals, the posts and the texts are added. Competitors appear just as rivals in the watch
// list.
QJsonObject home(const ViewContext &context, const ViewRange &range)
{
    const QList<TrackedDemoApp> own = context.account.ownApps();
    const QDate then = range.beforeTo.value_or(range.from);
    // Returns a per-day function for one app. The app is copied into it so the function does not
    // lean on the argument, but the context is held by reference, so the function must not outlive
    // this call.
    const auto top10 = [&context](const TrackedDemoApp &app) {
        return [&context, app](QDate date) { return double(countAtMost(context, app, date, 10)); };
    };
    // Adds the counts of the apps, so a term tracked for two apps and in the top 10 for both
    // counts twice. It returns a double to fit the per-day function seriesPair takes.
    const auto allTop10 = [&context, &own](QDate date) {
        double total = 0;
        for (const TrackedDemoApp &app : own)
            total += countAtMost(context, app, date, 10);
        return total;
    };
    // The same date at both ends makes the total that of one day.
    const auto allDownloads = [&own](QDate date) { return totalOf(own, figures::downloads, date, date); };

    QJsonArray apps;
    QJsonArray searchApps;
    QJsonArray downloadApps;
    QJsonArray actions;
    QJsonArray rows;
    QJsonArray wins;
    QJsonArray watch;
    for (const TrackedDemoApp &app : own) {
        apps.append(QJsonObject { { QStringLiteral("id"), app.id }, { QStringLiteral("name"), app.app.name },
                                  { QStringLiteral("shortName"), app.app.name }, { QStringLiteral("iconUrl"), context.iconUrl(app) } });
        const int now = countAtMost(context, app, range.to, 10);
        // Positive means more searches in the top 10 than on the comparison day: 7 now against 5
        // then gives 2.
        const int change = now - countAtMost(context, app, then, 10);
        searchApps.append(QJsonObject { { QStringLiteral("id"), app.id }, { QStringLiteral("name"), app.app.name },
                                        { QStringLiteral("now"), now }, { QStringLiteral("change"), change } });
        const double downloads = totalOf({ app }, figures::downloads, range.from, range.to);
        downloadApps.append(QJsonObject { { QStringLiteral("id"), app.id }, { QStringLiteral("name"), app.app.name }, { QStringLiteral("downloads"), downloads } });

        // The same block that entry sends for this app, used here for its sorted gains and drops,
        // so the home lists agree with the app's own entry.
        const QJsonObject weekBlock = week(context, app, range);
        const QJsonArray gains = weekBlock.value(QStringLiteral("gains")).toArray();
        // Names the search with the biggest climb. An app without gains falls back to its own name
        // in lower case, so the suggestion has a term to show.
        const QString term = gains.isEmpty() ? app.app.name.toLower() : gains.first()[QStringLiteral("term")].toString();
        // The brief of every own app is listed, so the overview never asks for one.
        actions.append(QJsonObject { { QStringLiteral("appId"), app.id },
                                     { QStringLiteral("source"), QStringLiteral("brief") },
                                     { QStringLiteral("action"), QJsonArray { QJsonObject { { QStringLiteral("text"), QStringLiteral("Put ") } },
                                                                              QJsonObject { { QStringLiteral("text"), term }, { QStringLiteral("term"), true } },
                                                                              QJsonObject { { QStringLiteral("text"), QStringLiteral(" in the subtitle of %1").arg(app.app.name) } } } },
                                     { QStringLiteral("reason"), QStringLiteral("You climbed for it in this period, and it is searched more than any word in your subtitle.") },
                                     { QStringLiteral("target"), QJsonObject { { QStringLiteral("appId"), app.id }, { QStringLiteral("section"), QStringLiteral("metadata") } } },
                                     { QStringLiteral("button"), QStringLiteral("Open metadata") } });

        // One table row per own app. Its "pct" is 0 when there is no earlier period to compare
        // with, so 0 can mean either no change or nothing to compare.
        QJsonObject row { { QStringLiteral("id"), app.id },
                          { QStringLiteral("name"), app.app.name },
                          { QStringLiteral("iconUrl"), context.iconUrl(app) },
                          { QStringLiteral("version"), QJsonObject { { QStringLiteral("text"), app.app.version }, { QStringLiteral("shipped"), true } } },
                          { QStringLiteral("top10"), QJsonObject { { QStringLiteral("now"), now }, { QStringLiteral("change"), change }, { QStringLiteral("series"), seriesPair(range, top10(app), true) } } },
                          { QStringLiteral("downloads"),
                            QJsonObject { { QStringLiteral("now"), downloads },
                                          { QStringLiteral("pct"), range.beforeFrom ? percentChange(downloads, totalOf({ app }, figures::downloads, *range.beforeFrom, *range.beforeTo)) : 0 },
                                          { QStringLiteral("series"), seriesPair(range, [app](QDate date) { return figures::downloads(app.app, date); }, false) } } },
                          { QStringLiteral("moreMoves"), std::max<qsizetype>(0, gains.size() - 1) },
                          { QStringLiteral("releases"), releasesIn(app.app, range.from, range.to, context.today) } };
        // Without a gain the "move" key is missing, and the "noMove" text sent below is there for
        // that case.
        if (!gains.isEmpty()) {
            const QJsonObject move = gains.first().toObject();
            row.insert(QStringLiteral("move"), QJsonObject { { QStringLiteral("term"), move[QStringLiteral("term")] },
                                                             { QStringLiteral("before"), move[QStringLiteral("before")] },
                                                             { QStringLiteral("after"), move[QStringLiteral("after")] } });
        }
        rows.append(row);

        // The biggest climb and the biggest slip of each app, ranks from the period's start to its end.
        const auto moveItem = [&app](const QJsonValue &move, const QString &note) {
            QJsonObject item { { QStringLiteral("kind"), QStringLiteral("search") }, { QStringLiteral("appId"), app.id },
                               { QStringLiteral("term"), move[QStringLiteral("term")] }, { QStringLiteral("note"), note } };
            // Reading a missing key yields an undefined value, which isNull does not report, so
            // both states are tested before the rank is copied.
            if (!move[QStringLiteral("before")].isNull() && !move[QStringLiteral("before")].isUndefined())
                item.insert(QStringLiteral("from"), move[QStringLiteral("before")]);
            if (!move[QStringLiteral("after")].isNull() && !move[QStringLiteral("after")].isUndefined())
                item.insert(QStringLiteral("to"), move[QStringLiteral("after")]);
            return item;
        };
        if (!gains.isEmpty())
            wins.append(moveItem(gains.first(), app.app.name));
        // Drops feed the watch list the way gains feed the wins. An app with neither adds no
        // search item to those lists.
        const QJsonArray drops = weekBlock.value(QStringLiteral("drops")).toArray();
        if (!drops.isEmpty())
            watch.append(moveItem(drops.first(), app.app.name));
        for (const QJsonValue &release : releasesIn(app.app, range.from, range.to, context.today))
            wins.append(QJsonObject { { QStringLiteral("kind"), QStringLiteral("release") }, { QStringLiteral("appId"), app.id },
                                      { QStringLiteral("version"), release[QStringLiteral("version")] }, { QStringLiteral("on"), release[QStringLiteral("on")] },
                                      { QStringLiteral("note"), QStringLiteral("%1 searches improved since %2").arg(gains.size()).arg(release[QStringLiteral("version")].toString()) } });
        // A competitor adds one watch item for each search on which it took the lead, so one rival
        // can appear several times. The appId here is the competitor's, while the other items
        // carry the own app's.
        for (const TrackedDemoApp &competitor : context.account.competitorsOf(app.id)) {
            const QJsonObject against = rival(context, app, competitor, range);
            for (const QJsonValue &passed : against.value(QStringLiteral("passedYou")).toArray())
                watch.append(QJsonObject { { QStringLiteral("kind"), QStringLiteral("rival") }, { QStringLiteral("appId"), competitor.id },
                                           { QStringLiteral("term"), passed[QStringLiteral("term")] },
                                           { QStringLiteral("note"), QStringLiteral("%1 passed you").arg(competitor.app.name) } });
        }
    }

    // After the briefs, one suggestion for each other stage's pages, aimed at the first own app, so every
    // stage page has a next step to show.
    if (!own.isEmpty()) {
        // The reference is valid because own is not empty here, and the list lives unchanged to
        // the end of the function.
        const TrackedDemoApp &first = own.first();
        // Makes an action with a single piece of text and no "source" key, which tells it apart
        // from the briefs added above. The section names the page the button leads to.
        const auto suggestion = [&first](const QString &text, const QString &reason, const QString &section, const QString &button) {
            return QJsonObject { { QStringLiteral("appId"), first.id },
                                 { QStringLiteral("action"), QJsonArray { QJsonObject { { QStringLiteral("text"), text } } } },
                                 { QStringLiteral("reason"), reason },
                                 { QStringLiteral("target"), QJsonObject { { QStringLiteral("appId"), first.id }, { QStringLiteral("section"), section } } },
                                 { QStringLiteral("button"), button } };
        };
        actions.append(suggestion(QStringLiteral("Answer the three newest low ratings"),
                                  QStringLiteral("Replies on recent 1 and 2 star ratings lift the page's conversion within weeks."), QStringLiteral("ratings"),
                                  QStringLiteral("Open ratings")));
        actions.append(suggestion(QStringLiteral("Post again where your best post ran"), QStringLiteral("Your best post this period brought most of the link visits."),
                                  QStringLiteral("marketing"), QStringLiteral("Open posts")));
        actions.append(suggestion(QStringLiteral("Compare search and browse downloads"),
                                  QStringLiteral("Search brings most of your downloads; the downloads page shows each source day by day."), QStringLiteral("downloads"),
                                  QStringLiteral("Open downloads")));
        actions.append(suggestion(QStringLiteral("See who is back on day 7"), QStringLiteral("Devices from links come back more often than those from search."),
                                  QStringLiteral("usage"), QStringLiteral("Open usage")));
        actions.append(suggestion(QStringLiteral("Check the trial starts that did not pay"), QStringLiteral("Trials rose this period while paid conversion held."),
                                  QStringLiteral("revenue"), QStringLiteral("Open revenue")));
    }

    const double downloads = figures::sum(range.from, range.to, allDownloads);
    // Unlike in marketing, payers are not raised to 1 here, because nothing in this block divides
    // by them. An account without payers shows 0.
    const double payers = totalOf(own, figures::payers, range.from, range.to);
    QJsonObject downloadsBlock { { QStringLiteral("title"), QStringLiteral("Downloads") },
                                 { QStringLiteral("total"), downloads },
                                 { QStringLiteral("payers"), payers },
                                 { QStringLiteral("apps"), downloadApps },
                                 { QStringLiteral("series"), seriesPair(range, allDownloads, false) },
                                 { QStringLiteral("releases"), ownReleases(context, own, range) } };
    // The total is the count on the range's last day, not a sum over its days, as the same search
    // would otherwise be counted once per day.
    QJsonObject searchBlock { { QStringLiteral("title"), QStringLiteral("Searches in the top 10") },
                              { QStringLiteral("total"), allTop10(range.to) },
                              { QStringLiteral("apps"), searchApps },
                              { QStringLiteral("series"), seriesPair(range, allTop10, true) },
                              { QStringLiteral("releases"), ownReleases(context, own, range) } };
    // The comparison keys are added only when an earlier period exists. Downloads get a percentage
    // over the whole earlier period, searches a plain difference between the two end days.
    if (range.beforeFrom) {
        const double before = figures::sum(*range.beforeFrom, *range.beforeTo, allDownloads);
        downloadsBlock.insert(QStringLiteral("before"), before);
        downloadsBlock.insert(QStringLiteral("pct"), percentChange(downloads, before));
        searchBlock.insert(QStringLiteral("change"), allTop10(range.to) - allTop10(then));
    }

    QJsonArray shares;
    QList<figures::Post> posts;
    for (const TrackedDemoApp &app : own)
        posts += figures::posts(app.app, range.from, range.to);
    double postViews = 0;
    for (const figures::Post &post : posts)
        postViews += double(post.views);
    // The views total covers posts on every platform, while the shares below name three. Views
    // from elsewhere are in the total without a share of their own.
    QJsonObject postsBlock { { QStringLiteral("count"), posts.size() }, { QStringLiteral("views"), postViews } };
    for (const char *platform : { "Reddit", "Instagram", "TikTok" }) {
        double views = 0;
        for (const figures::Post &post : posts)
            views += post.platform == QLatin1String(platform) ? double(post.views) : 0;
        // A platform without views is skipped, which also avoids dividing by zero when there are
        // no posts. Shares are rounded one by one: 1500 of 4000 views is 37.5 and becomes 38, and
        // three equal shares give 33 each, 99 together.
        if (views > 0)
            shares.append(QJsonObject { { QStringLiteral("label"), QLatin1String(platform) }, { QStringLiteral("pct"), qint64(std::lround(views / postViews * 100)) } });
    }
    postsBlock.insert(QStringLiteral("shares"), shares);
    if (!posts.isEmpty()) {
        // Needs a non-empty list, since the result is read straight away. Of posts with equal
        // views the first one wins.
        const auto best = std::max_element(posts.cbegin(), posts.cend(), [](const auto &a, const auto &b) { return a.views < b.views; });
        postsBlock.insert(QStringLiteral("best"), QJsonObject { { QStringLiteral("title"), best->title }, { QStringLiteral("views"), double(best->views) },
                                                                { QStringLiteral("platform"), best->platform } });
    }

    // Completes three texts below, such as "What moved yesterday", so it has to read well at the
    // end of a sentence.
    const QString span = range.period == QLatin1String("day") ? QStringLiteral("yesterday") : QStringLiteral("in this period");
    return { { QStringLiteral("period"), range.period },
             { QStringLiteral("subtitle"), range.subtitle() },
             { QStringLiteral("anchor"), day(range.to) },
             { QStringLiteral("from"), day(range.from) },
             { QStringLiteral("apps"), apps },
             { QStringLiteral("search"), searchBlock },
             { QStringLiteral("downloads"), downloadsBlock },
             { QStringLiteral("actions"), actions },
             { QStringLiteral("appRows"),
               QJsonObject { { QStringLiteral("answer"), QStringLiteral("%1 searches of your apps are in the top 10.").arg(allTop10(range.to)) },
                             { QStringLiteral("words"), QJsonObject { { QStringLiteral("before"), range.against().isEmpty() ? QStringLiteral("at the start") : range.against() },
                                                                      { QStringLiteral("now"), span },
                                                                      { QStringLiteral("click"), QStringLiteral("Click a row to open the app.") } } },
                             { QStringLiteral("moveLabel"), QStringLiteral("Biggest move") },
                             { QStringLiteral("noMove"), QStringLiteral("No rank moves %1").arg(span) },
                             { QStringLiteral("rows"), rows } } },
             { QStringLiteral("funnel"), homeFunnel(context, own, range) },
             { QStringLiteral("changes"), QJsonObject { { QStringLiteral("headline"), QStringLiteral("What moved %1").arg(span) },
                                                        { QStringLiteral("wins"), wins },
                                                        { QStringLiteral("watch"), watch } } },
             { QStringLiteral("posts"), postsBlock } };
}

} // namespace overview_view


// The account's overview: its tracked apps and account, and the dashboard of the period asked for
// (week unless told): an entry per tracked app, the funnel of all own apps and of each, the home block,
// money and the recent days. The period "all" answers in the lifetime form instead.
QJsonObject overviewView(const ViewContext &context)
{
    using namespace overview_view;
    const QList<TrackedDemoApp> own = context.account.ownApps();
    // Starts at yesterday and moves back to the earliest launch among the own apps. An account
    // without own apps, or with one launched today, keeps yesterday, so the date does not reach
    // today.
    QDate firstLaunch = context.today.addDays(-1);
    for (const TrackedDemoApp &app : own)
        firstLaunch = std::min(firstLaunch, figures::launch(app.app, context.today));
    const ViewRange range = viewRange(context, QStringLiteral("week"), firstLaunch);
    QJsonArray apps;
    QJsonArray overviews;
    // Goes over own apps and competitors alike, in the same order for both arrays. trackedApp and
    // entry tell the two kinds apart themselves.
    for (const TrackedDemoApp &app : context.account.apps) {
        apps.append(trackedApp(context, app));
        overviews.append(entry(context, app, range));
    }
    QJsonArray funnels;
    for (const TrackedDemoApp &app : own)
        funnels.append(QJsonObject { { QStringLiteral("app"), appRecord(context, app, "icon_url") }, { QStringLiteral("funnel"), serverFunnel({ app }, range, context.today) } });
    // The "all" key is added just for accounts with an own app, so the combined funnel is not
    // built from an empty list.
    QJsonObject funnel { { QStringLiteral("period"), range.period }, { QStringLiteral("to"), day(range.to) }, { QStringLiteral("apps"), funnels } };
    if (!own.isEmpty())
        funnel.insert(QStringLiteral("all"), serverFunnel(own, range, context.today));

    // Every own app's running days since its launch; the newest app has no record yet and waits.
    QList<test::SampleLifetimeApp> lifetimeApps;
    for (qsizetype i = 0; i < own.size(); ++i) {
        const TrackedDemoApp &app = own.at(i);
        // The last own app in the list waits, but a sole app does not, so the lifetime block has
        // running days to show even for an account with one app.
        const bool waiting = own.size() > 1 && i == own.size() - 1;
        // Days since launch are capped at 900: a launch 1200 days ago gives 900, one 40 days ago
        // gives 40, and the waiting app gives 0.
        const int days = waiting ? 0 : int(std::min<qint64>(figures::launch(app.app, context.today).daysTo(context.today), 900));
        // The last two values grow with the position so the apps differ: the first gets 18 and
        // 0.35, the second 27 and 0.45.
        lifetimeApps.append({ app.id, app.app.name, context.iconUrl(app), days, 18 + 9 * int(i), 0.35 + 0.1 * double(i) });
    }

    // "all" answers with the lifetime records and the funnel since launch alone.
    if (range.period == QLatin1String("all"))
        return { { QStringLiteral("lifetime"), test::lifetimeSample(lifetimeApps, context.today.addDays(-1)) },
                 { QStringLiteral("funnel"), homeFunnel(context, own, range) } };

    // The trend reaches back to the earliest launch whatever period is chosen, while the plan's
    // window below follows the range.
    QDate trendSince = firstLaunch;
    // The full answer, reached for any period but "all". The funnel, home, money and plan window
    // follow the range; "yesterday", "days" and "lifetime" are given today or the day before it
    // and do not change with the period.
    return { { QStringLiteral("account"), QJsonObject { { QStringLiteral("firstName"), QStringLiteral("Demo") }, { QStringLiteral("email"), QStringLiteral("demo@velmora.test") } } },
             { QStringLiteral("apps"), apps },
             { QStringLiteral("overviews"), overviews },
             { QStringLiteral("funnel"), funnel },
             { QStringLiteral("home"), home(context, range) },
             { QStringLiteral("money"), moneyBlock(own, range, context.today) },
             { QStringLiteral("yesterday"), dayGlance(own, context.today, 1) },
             { QStringLiteral("days"), recentDays(own, context.today) },
             { QStringLiteral("lifetime"), test::lifetimeSample(lifetimeApps, context.today.addDays(-1)) },
             { QStringLiteral("plan"), QJsonObject { { QStringLiteral("window"), QJsonObject { { QStringLiteral("from"), day(range.from) }, { QStringLiteral("to"), day(range.to) } } },
                                                     { QStringLiteral("trend"), QJsonObject { { QStringLiteral("since"), day(trendSince) } } } } } };
}

} // namespace velmora::dev::views

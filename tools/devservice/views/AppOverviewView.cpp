/*
 * Builds the JSON for one app's overview page from figures computed over a range of days. The
 * range is settled first, then each block is filled in turn: ranks, moves, downloads, impressions,
 * what shipped, and the parts shared with the all-apps page. The order matters where blocks feed
 * each other: the sorted list of slipping searches is used again for the rivals and for the weekly
 * brief. Comparisons with an earlier period are left out when the range has none.
 */
#include "views/DayBlocks.h"
#include "views/FunnelBlocks.h"

#include "support/HomeSamples.h"

#include <algorithm>
#include <cmath>

namespace velmora::dev::views {

namespace {

// One search's rank at the two ends of the window, with no value where the app wasn't ranked. A
// lower rank is better, so gain() is positive for a climb: 12 to 5 gives 7, unranked to 150 gives
// 51, and 40 to unranked gives -161.
struct OverviewMove
{
    QString keywordId;
    QString term;
    std::optional<qint64> before;
    std::optional<qint64> after;

    // Places gained; an unranked end counts as rank 201.
    qint64 gain() const { return before.value_or(201) - after.value_or(201); }
};

QJsonObject overviewMoveJson(const OverviewMove &move)
{
    // An end without a rank is left out of the object instead of being sent as 201.
    QJsonObject json { { QStringLiteral("keywordId"), move.keywordId }, { QStringLiteral("term"), move.term } };
    if (move.before)
        json.insert(QStringLiteral("before"), *move.before);
    if (move.after)
        json.insert(QStringLiteral("after"), *move.after);
    // The note marks a crossing of the top 10: 14 to 8 has "entered", 8 to unranked has "left",
    // and 4 to 9 has no note because both ends are inside.
    const bool wasIn = move.before && *move.before <= 10;
    const bool isIn = move.after && *move.after <= 10;
    if (isIn && !wasIn)
        json.insert(QStringLiteral("note"), QStringLiteral("entered"));
    else if (wasIn && !isIn)
        json.insert(QStringLiteral("note"), QStringLiteral("left"));
    return json;
}

// Takes moves from the front, so the list must already be sorted with the largest first. A limit
// beyond the list's size is fine.
QJsonArray overviewMovesJson(const QList<OverviewMove> &moves, qsizetype limit)
{
    QJsonArray json;
    for (qsizetype i = 0; i < std::min(limit, moves.size()); ++i)
        json.append(overviewMoveJson(moves.at(i)));
    return json;
}

QJsonArray overviewPoints(QDate from, QDate to, const std::function<double(QDate)> &perDay)
{
    QJsonArray points;
    // Both ends are included: 1 to 7 March gives seven points. If from is after to, the array is
    // empty.
    for (QDate date = from; date <= to; date = date.addDays(1))
        points.append(QJsonObject { { QStringLiteral("date"), day(date) }, { QStringLiteral("value"), perDay(date) } });
    return points;
}

// Keeps the releases between the two days, both included. Callers pass the start of the drawn
// series, so releases on the dimmed days before the window are marked too.
QJsonArray overviewMarkers(const DemoApp &app, QDate from, QDate to, QDate today)
{
    QJsonArray markers;
    for (const figures::Release &release : figures::releases(app, today)) {
        if (release.on >= from && release.on <= to)
            markers.append(QJsonObject { { QStringLiteral("date"), day(release.on) }, { QStringLiteral("version"), release.version } });
    }
    return markers;
}

QJsonObject overviewCause(const QString &event, const QString &direction, const QString &term, const QString &insight)
{
    return { { QStringLiteral("event"), event },
             { QStringLiteral("direction"), direction },
             { QStringLiteral("searches"), QJsonArray { term } },
             { QStringLiteral("insight"), insight } };
}

} // namespace

// The overview of one app for the period asked for (week unless told): every block the page draws.
QJsonObject appOverviewView(const ViewContext &context)
{
    // The app must be set in the context: the pointer is followed without a check. The route does
    // this by answering 404 when the id isn't tracked.
    const TrackedDemoApp &tracked = *context.app;
    const DemoApp &app = tracked.app;
    const QDate today = context.today;
    const ViewRange range = viewRange(context, QStringLiteral("week"), figures::launch(app, today));
    const QList<DemoKeyword> keywords = context.account.keywordsOf(tracked.id);

    // Ranks: the top-10 count per day, with up to a week before the window drawn dimmed.
    const qint64 dim = range.beforeFrom ? std::min<qint64>(7, range.from.daysTo(range.to) + 1) : 0;
    // A window from 10 to 12 March has three days, so three dimmed days come before it and the
    // series starts on 7 March. A 30-day window gets seven. Without an earlier period dim is 0 and
    // the series starts with the window. The same dim goes out as dimBefore, which tells how many
    // leading points lie outside the window.
    const QDate seriesFrom = range.from.addDays(-dim);
    // Counts the searches ranked at the limit or better on one day; an unranked search adds
    // nothing. The result is a double because the points function takes one, and the single counts
    // are cast back to whole numbers.
    const auto countWithin = [&](QDate date, qint64 limit) {
        double count = 0;
        for (const DemoKeyword &keyword : keywords) {
            const auto rank = figures::rank(app, keyword.term, date, today);
            count += rank && *rank <= limit ? 1 : 0;
        }
        return count;
    };
    const qint64 top10Now = qint64(countWithin(range.to, 10));
    QJsonObject top10 { { QStringLiteral("now"), top10Now },
                        { QStringLiteral("tracked"), qint64(keywords.size()) },
                        { QStringLiteral("top3"), qint64(countWithin(range.to, 3)) },
                        { QStringLiteral("top50"), qint64(countWithin(range.to, 50)) },
                        { QStringLiteral("points"), overviewPoints(seriesFrom, range.to, [&](QDate date) { return countWithin(date, 10); }) },
                        { QStringLiteral("dimBefore"), dim },
                        { QStringLiteral("releases"), overviewMarkers(app, seriesFrom, range.to, today) } };
    if (range.beforeFrom) {
        // Compares the window's last day with its first, not with the period before: 4 searches in
        // the top 10 at the start and 6 at the end give 2. The "since" date names that first day.
        top10.insert(QStringLiteral("change"), top10Now - qint64(countWithin(range.from, 10)));
        top10.insert(QStringLiteral("since"), day(range.from));
    }

    // Moves between the window's two ends, three places or more.
    QList<OverviewMove> climbing;
    QList<OverviewMove> slipping;
    qint64 compared = 0;
    for (const DemoKeyword &keyword : keywords) {
        const OverviewMove move { keyword.id, keyword.term, figures::rank(app, keyword.term, range.from, today),
                                  figures::rank(app, keyword.term, range.to, today) };
        // A search unranked at both ends has nothing to compare, so it is kept out of the
        // "compared" total that the headline quotes.
        if (!move.before && !move.after)
            continue;
        ++compared;
        // A move of one or two places either way still counts as compared but goes into neither
        // list.
        if (move.gain() >= 3)
            climbing.append(move);
        else if (move.gain() <= -3)
            slipping.append(move);
    }
    // Biggest climb first, and for slips the most negative gain first. The sort is stable, so
    // equal moves keep the order of the account's searches and the page doesn't shuffle between
    // requests. The short lists, the passed rivals and the brief all rely on this order.
    std::stable_sort(climbing.begin(), climbing.end(), [](const auto &a, const auto &b) { return a.gain() > b.gain(); });
    std::stable_sort(slipping.begin(), slipping.end(), [](const auto &a, const auto &b) { return a.gain() < b.gain(); });
    // The totals count the whole lists even though "climbing" and "slipping" carry at most five
    // moves each; the "all" lists carry the rest as well.
    const QJsonObject moves { { QStringLiteral("compared"), compared },
                              { QStringLiteral("climbed"), qint64(climbing.size()) },
                              { QStringLiteral("slipped"), qint64(slipping.size()) },
                              { QStringLiteral("climbing"), overviewMovesJson(climbing, 5) },
                              { QStringLiteral("slipping"), overviewMovesJson(slipping, 5) },
                              { QStringLiteral("allClimbing"), overviewMovesJson(climbing, climbing.size()) },
                              { QStringLiteral("allSlipping"), overviewMovesJson(slipping, slipping.size()) },
                              { QStringLiteral("headline"), QStringLiteral("%1 of %2 searches climbed, %3 slipped.")
                                                                .arg(climbing.size()).arg(compared).arg(slipping.size()) } };

    // Downloads with the paying share.
    const double downloads = figures::sum(range.from, range.to, [&app](QDate date) { return figures::downloads(app, date); });
    const double payers = figures::sum(range.from, range.to, [&app](QDate date) { return figures::payers(app, date); });
    // The paying figures are derived from the payers: 200 downloads and 4 payers give 6 unlocks
    // and one payer in 50 downloads. With no payers, oneIn is 0 to avoid dividing by zero.
    QJsonObject downloadsBlock {
        { QStringLiteral("total"), qint64(std::lround(downloads)) },
        { QStringLiteral("points"), overviewPoints(seriesFrom, range.to, [&app](QDate date) { return figures::downloads(app, date); }) },
        { QStringLiteral("dimBefore"), dim },
        { QStringLiteral("releases"), overviewMarkers(app, seriesFrom, range.to, today) },
        { QStringLiteral("paid"), QJsonObject { { QStringLiteral("downloads"), qint64(std::lround(downloads)) },
                                                { QStringLiteral("unlocks"), qint64(std::lround(payers * 1.5)) },
                                                { QStringLiteral("payers"), qint64(std::lround(payers)) },
                                                { QStringLiteral("oneIn"), payers > 0 ? downloads / payers : 0.0 } } },
    };
    if (range.beforeFrom) {
        // beforeTo is read on the strength of the beforeFrom check, so a range must set both or
        // neither.
        const double before = figures::sum(*range.beforeFrom, *range.beforeTo, [&app](QDate date) { return figures::downloads(app, date); });
        downloadsBlock.insert(QStringLiteral("before"), qint64(std::lround(before)));
        // The difference is rounded once, from the exact sums: 100.4 less 90.6 gives 10, although
        // the rounded totals 100 and 91 are 9 apart.
        downloadsBlock.insert(QStringLiteral("change"), qint64(std::lround(downloads - before)));
    }
    const double impressions = figures::sum(range.from, range.to, [&app](QDate date) { return figures::impressions(app, date); });
    // The rate is downloads per impression, or 0 without impressions. The parts split the
    // impressions 70 to 30: 1000 become 700 from search and 300 from browsing.
    const QJsonObject seen { { QStringLiteral("seen"), impressions },
                             { QStringLiteral("got"), downloads },
                             { QStringLiteral("rate"), impressions > 0 ? downloads / impressions : 0.0 },
                             { QStringLiteral("parts"), QJsonArray { QJsonObject { { QStringLiteral("key"), QStringLiteral("search") },
                                                                                   { QStringLiteral("label"), QStringLiteral("App Store search") },
                                                                                   { QStringLiteral("value"), std::round(impressions * 0.7) } },
                                                                      QJsonObject { { QStringLiteral("key"), QStringLiteral("browse") },
                                                                                   { QStringLiteral("label"), QStringLiteral("Browse") },
                                                                                   { QStringLiteral("value"), std::round(impressions * 0.3) } } } } };

    // What shipped: the current version, the window's posts and the rivals.
    const QList<figures::Release> releases = figures::releases(app, today);
    // The first release is taken as the current one, so the list has to come newest first. An app
    // with no releases gets its catalogue version, dated to its launch.
    const figures::Release latest = releases.isEmpty() ? figures::Release { app.version, figures::launch(app, today) } : releases.first();
    const bool releaseInWindow = latest.on >= range.from && latest.on <= range.to;
    const QList<figures::Post> posts = figures::posts(app, range.from, range.to);
    QJsonObject postsBlock { { QStringLiteral("count"), qint64(posts.size()) },
                             { QStringLiteral("views"), figures::sum(range.from, range.to, [&app](QDate date) { return figures::postViews(app, date); }) } };
    if (range.beforeFrom)
        postsBlock.insert(QStringLiteral("before"),
                          figures::sum(*range.beforeFrom, *range.beforeTo, [&app](QDate date) { return figures::postViews(app, date); }));
    // With no posts this is the end iterator, and "best" is left out. Among posts with equal views
    // the earliest in the list wins.
    const auto best = std::max_element(posts.cbegin(), posts.cend(), [](const auto &a, const auto &b) { return a.views < b.views; });
    if (best != posts.cend())
        postsBlock.insert(QStringLiteral("best"), QJsonObject { { QStringLiteral("title"), best->title },
                                                                { QStringLiteral("platform"), best->platform },
                                                                { QStringLiteral("views"), double(best->views) } });
    QJsonArray passed;
    QJsonArray rivalRows;
    const QList<TrackedDemoApp> rivals = context.account.competitorsOf(tracked.id);
    for (qsizetype i = 0; i < rivals.size(); ++i) {
        const TrackedDemoApp &rival = rivals.at(i);
        // Rival figures are made up from the position in the list so that they differ by row. With
        // 14 searches the first rival shares 14 and is ahead on 7, the second shares 13 and is
        // ahead on 5, the third shares 12 and is ahead on 4. Both values are held at 0 or more for
        // an account with more rivals than searches.
        const qint64 shared = keywords.size() - i;
        const qint64 ahead = std::max<qint64>(0, shared / 2 - i);
        QJsonObject row = appRecord(context, rival, "iconUrl");
        row.insert(QStringLiteral("appId"), rival.id);
        row.insert(QStringLiteral("ahead"), ahead);
        row.insert(QStringLiteral("shared"), std::max<qint64>(shared, 0));
        rivalRows.append(row);
        // Pairs each rival with the slipping search at the same position, so the first rival gets
        // the biggest slip. Rivals beyond the end of that list have a row but no passed entry.
        if (i < slipping.size())
            passed.append(QJsonObject { { QStringLiteral("rival"), rival.app.name }, { QStringLiteral("term"), slipping.at(i).term } });
    }
    const QJsonObject ship {
        { QStringLiteral("headline"), QStringLiteral("%1 posts and version %2.").arg(posts.size()).arg(latest.version) },
        { QStringLiteral("release"), QJsonObject { { QStringLiteral("title"), QString(QStringLiteral("Version ") + latest.version + QStringLiteral(" is live")) },
                                                   { QStringLiteral("text"), releaseInWindow ? QStringLiteral("Shipped in this period; ranks are still settling.")
                                                                                             : QStringLiteral("No release in this period.") },
                                                   { QStringLiteral("inWindow"), releaseInWindow } } },
        { QStringLiteral("posts"), postsBlock },
        { QStringLiteral("rivals"), QJsonObject { { QStringLiteral("tracked"), qint64(rivals.size()) },
                                                  { QStringLiteral("passed"), passed },
                                                  { QStringLiteral("rows"), rivalRows } } },
    };

    // Store figures are dated one day behind the ranks: a window ending on 10 March has ranksTo 10
    // March and storeTo 9 March.
    QJsonObject view {
        { QStringLiteral("app"), QJsonObject { { QStringLiteral("id"), tracked.id },
                                               { QStringLiteral("name"), app.name },
                                               { QStringLiteral("shortName"), app.name.section(QLatin1Char(' '), 0, 0) },
                                               { QStringLiteral("iconUrl"), context.iconUrl(tracked) } } },
        { QStringLiteral("period"), range.period },
        { QStringLiteral("window"), QJsonObject { { QStringLiteral("from"), day(range.from) }, { QStringLiteral("to"), day(range.to) } } },
        { QStringLiteral("ranksTo"), day(range.to) },
        { QStringLiteral("storeTo"), day(range.to.addDays(-1)) },
        { QStringLiteral("version"), QJsonObject { { QStringLiteral("version"), latest.version },
                                                   { QStringLiteral("on"), day(latest.on) },
                                                   { QStringLiteral("inWindow"), releaseInWindow } } },
        { QStringLiteral("top10"), top10 },
        { QStringLiteral("downloads"), downloadsBlock },
        { QStringLiteral("seen"), seen },
        { QStringLiteral("funnel"), homeFunnel(context, { tracked }, range) },
        { QStringLiteral("moves"), moves },
        { QStringLiteral("ship"), ship },
    };

    // The app's day, money and lifetime, as the all-apps overview counts them for it.
    view.insert(QStringLiteral("money"), moneyBlock({ tracked }, range, today));
    view.insert(QStringLiteral("yesterday"), dayGlance({ tracked }, today, 1));
    view.insert(QStringLiteral("days"), recentDays({ tracked }, today));
    const QList<TrackedDemoApp> own = context.account.ownApps();
    // Matched by id, because ownApps() returns copies. For a competitor the search reaches the
    // end, the index equals the size, and the lifetime block is left out.
    const qsizetype index = std::find_if(own.cbegin(), own.cend(), [&tracked](const TrackedDemoApp &each) { return each.id == tracked.id; }) - own.cbegin();
    if (index < own.size()) {
        // The last of several own apps is shown with 0 days: with three apps that is index 2. A
        // single own app always gets its real days.
        const bool waiting = own.size() > 1 && index == own.size() - 1;
        // Days since launch, capped at 900.
        const int days = waiting ? 0 : int(std::min<qint64>(figures::launch(app, today).daysTo(today), 900));
        // The last two numbers grow with the app's position so that the samples differ: 18 and
        // 0.35 for the first app, 27 and 0.45 for the second.
        view.insert(QStringLiteral("lifetime"),
                    test::lifetimeSample({ { tracked.id, app.name, context.iconUrl(tracked), days, 18 + 9 * int(index), 0.35 + 0.1 * double(index) } },
                                         today.addDays(-1)));
    }

    // The brief and its causes come with the weekly review.
    if (range.period == QLatin1String("week") && !keywords.isEmpty()) {
        QJsonArray up;
        QJsonArray down;
        // Takes the two largest moves, or fewer if there aren't two; mid() allows a short list.
        for (const OverviewMove &move : climbing.mid(0, 2))
            up.append(overviewCause(QStringLiteral("rank"), QStringLiteral("up"), move.term,
                                    QStringLiteral("%1 climbed after the new screenshots.").arg(move.term)));
        for (const OverviewMove &move : slipping.mid(0, 2))
            down.append(overviewCause(QStringLiteral("rank"), QStringLiteral("down"), move.term,
                                      QStringLiteral("%1 slipped as a rival updated.").arg(move.term)));
        // The biggest slip is the search to work on. If nothing slipped it is the account's first
        // search, which exists because this block needs a non-empty list.
        const QString focus = (slipping.isEmpty() ? keywords.first().term : slipping.first().term);
        view.insert(QStringLiteral("brief"), QJsonObject { { QStringLiteral("causes"), up },
                                                           { QStringLiteral("next_step"), QStringLiteral("Add %1 to your subtitle to win it back.").arg(focus) },
                                                           { QStringLiteral("next_searches"), QJsonArray { focus } } });
        // Gives the climbs again along with the slips, whereas the brief lists only the climbs as
        // causes. "other" is sent as an empty array.
        view.insert(QStringLiteral("why"), QJsonObject { { QStringLiteral("up"), up }, { QStringLiteral("down"), down }, { QStringLiteral("other"), QJsonArray {} } });
    }
    return view;
}

} // namespace velmora::dev::views

/*
 * Answers the rankings grid and the comparison of an app's search ranks with an earlier baseline.
 * The grid path cuts the period into columns, reduces each search to one rank per column, and then
 * hangs releases and posts on the same column keys, so the columns must exist before anything else
 * is placed. The comparison path ignores that period: it sets yesterday's ranks against one
 * baseline picked from a fixed list of options. The grid answer embeds the comparison, and the
 * comparison can also be asked for alone. A search without a rank travels as an empty optional and
 * becomes a JSON null or a left-out key.
 */
#include "views/FunnelBlocks.h"

#include <algorithm>

namespace velmora::dev::views {

namespace {

// One column of the rankings grid: its key (the first day) and the days whose ranks it holds.
struct RankColumn
{
    QString key;
    // Holds at least one day, since a column is filled in the same step that opens it. Across the
    // columns the days run in order and none appears twice.
    QList<QDate> days;
};

// Walks the period once and opens a new column where the group asks for it. Weeks are counted from
// the first day of the period, not from a weekday, so 17 days give columns of 7, 7 and 3. Months
// break on the 1st: 15 January to 10 March gives the keys 15 January, 1 February and 1 March. A
// group that is none of the three names puts the whole period in one column.
QList<RankColumn> rankColumns(const ViewRange &range, const QString &group)
{
    QList<RankColumn> columns;
    for (QDate date = range.from; date <= range.to; date = date.addDays(1)) {
        // The empty check must stay first, because the week test reads the last column.
        const bool starts = columns.isEmpty() || group == QLatin1String("day")
            || (group == QLatin1String("week") && columns.last().days.size() == 7)
            || (group == QLatin1String("month") && date.day() == 1);
        if (starts)
            columns.append({ day(date), {} });
        columns.last().days.append(date);
    }
    return columns;
}

// The median of the ranks the days have; none when no day ranks.
std::optional<qint64> medianRank(const DemoApp &app, const QString &term, const QList<QDate> &days, QDate today)
{
    // Days without a rank are left out instead of counting as a bad rank, so a week with a single
    // ranked day shows that day's rank.
    QList<qint64> ranks;
    for (QDate date : days) {
        if (const auto rank = figures::rank(app, term, date, today))
            ranks.append(*rank);
    }
    if (ranks.isEmpty())
        return std::nullopt;
    std::sort(ranks.begin(), ranks.end());
    // For an even count this takes the upper of the two middle ranks: 4 and 9 give 9. The result
    // is therefore a rank the app really had, not an average.
    return ranks.at(ranks.size() / 2);
}

QJsonValue rankValue(const std::optional<qint64> &rank)
{
    return rank ? QJsonValue(*rank) : QJsonValue(QJsonValue::Null);
}

QJsonObject compareOption(const QString &key, const QString &label, const QString &kind, std::optional<QDate> date,
                          std::optional<QDate> from = {}, std::optional<QDate> released = {})
{
    // The dates are written only when given, so a reader can tell an option without a fixed day,
    // such as the best rank, by the missing "date".
    QJsonObject option { { QStringLiteral("key"), key }, { QStringLiteral("label"), label }, { QStringLiteral("kind"), kind } };
    if (date)
        option.insert(QStringLiteral("date"), day(*date));
    if (from)
        option.insert(QStringLiteral("from"), day(*from));
    if (released)
        option.insert(QStringLiteral("released"), day(*released));
    return option;
}

// The baselines on offer: the time spans, one per release, each search's best.
QJsonArray compareOptions(const DemoApp &app, QDate yesterday, QDate today)
{
    // The offsets count back from yesterday, because yesterday's ranks are what the baselines are
    // compared with. The order matters: compareBlock takes the second entry, the week, as its
    // fallback.
    QJsonArray options {
        compareOption(QStringLiteral("day"), QStringLiteral("Yesterday"), QStringLiteral("time"), yesterday.addDays(-1)),
        compareOption(QStringLiteral("week"), QStringLiteral("A week ago"), QStringLiteral("time"), yesterday.addDays(-7)),
        compareOption(QStringLiteral("month"), QStringLiteral("A month ago"), QStringLiteral("time"), yesterday.addDays(-30)),
        compareOption(QStringLiteral("quarter"), QStringLiteral("3 months ago"), QStringLiteral("time"), yesterday.addDays(-90)),
        compareOption(QStringLiteral("year"), QStringLiteral("A year ago"), QStringLiteral("time"), yesterday.addDays(-365)),
        compareOption(QStringLiteral("first"), QStringLiteral("First tracked"), QStringLiteral("time"), figures::launch(app, today)),
    };
    const QList<figures::Release> releases = figures::releases(app, today);
    // Offers the first three releases of the list at most. The baseline is the day before the
    // release, so a release on 20 May gets the date 19 May, and "from" is 13 May, a week before
    // it.
    for (qsizetype i = 0; i < std::min<qsizetype>(releases.size(), 3); ++i) {
        const figures::Release &release = releases.at(i);
        options.append(compareOption(QStringLiteral("v:") + release.version, QStringLiteral("Before ") + release.version,
                                     QStringLiteral("release"), release.on.addDays(-1), release.on.addDays(-7), release.on));
    }
    options.append(compareOption(QStringLiteral("best"), QStringLiteral("Best rank"), QStringLiteral("best"), std::nullopt));
    return options;
}

// The searches a rankings view lists: an own app's tracked searches; for a competitor, those of the
// own app it competes with, since the account tracks searches for its own apps only.
QList<DemoKeyword> rankedSearches(const ViewContext &context)
{
    const TrackedDemoApp &tracked = *context.app;
    return context.account.keywordsOf(tracked.competitor ? tracked.competesWith : tracked.id);
}

QJsonObject countriesBlock(const DemoApp &app)
{
    const QString home = app.country;
    // The extras never repeat the home country: an app at home in "us" gets two others, and an app
    // from elsewhere gets "us".
    const QJsonArray extras = home == QLatin1String("us") ? QJsonArray { QStringLiteral("gb"), QStringLiteral("de") }
                                                          : QJsonArray { QStringLiteral("us") };
    return { { QStringLiteral("home"), home }, { QStringLiteral("extras"), extras }, { QStringLiteral("current"), home } };
}

// How the app's searches moved between the chosen baseline and yesterday.
QJsonObject compareBlock(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    const QDate yesterday = context.today.addDays(-1);
    const QJsonArray options = compareOptions(app, yesterday, context.today);
    const QString key = context.query.queryItemValue(QStringLiteral("against")).isEmpty()
        ? QStringLiteral("week")
        : context.query.queryItemValue(QStringLiteral("against"));
    // Starts from the week option, so a key that matches no option, such as a version no longer
    // offered, still yields a valid baseline.
    QJsonObject against = options.at(1).toObject();
    for (const QJsonValue &option : options) {
        if (option.toObject().value(QStringLiteral("key")).toString() == key)
            against = option.toObject();
    }
    const bool best = against.value(QStringLiteral("kind")).toString() == QLatin1String("best");
    // The best-rank option has no date, so this is an invalid date there. Only the branch for the
    // other kinds may use it.
    const QDate then = QDate::fromString(against.value(QStringLiteral("date")).toString(), Qt::ISODate);

    QJsonObject ranks;
    QJsonArray climbing;
    QJsonArray slipping;
    qint64 top3 = 0, top10 = 0, top50 = 0;
    const QList<DemoKeyword> keywords = rankedSearches(context);
    for (const DemoKeyword &keyword : keywords) {
        const std::optional<qint64> now = figures::rank(app, keyword.term, yesterday, context.today);
        std::optional<qint64> before;
        if (best) {
            // Looks at 91 days, yesterday included. As yesterday's own rank takes part, the best
            // is never worse than the current rank, and against this baseline a search can slip
            // but not climb.
            for (QDate date = yesterday.addDays(-90); date <= yesterday; date = date.addDays(1)) {
                const auto rank = figures::rank(app, keyword.term, date, context.today);
                if (rank && (!before || *rank < *before))
                    before = rank;
            }
        } else {
            before = figures::rank(app, keyword.term, then, context.today);
        }
        ranks.insert(keyword.id, QJsonObject { { QStringLiteral("before"), rankValue(before) }, { QStringLiteral("after"), rankValue(now) } });
        // The tiers overlap: a search at rank 2 adds one to each of the three counts. They
        // describe yesterday alone, whatever the baseline.
        top3 += now && *now <= 3;
        top10 += now && *now <= 10;
        top50 += now && *now <= 50;
        // 201 stands in for "no rank", so entering or leaving the ranking counts as a big move:
        // from no rank to 40 is a climb of 161 places.
        const qint64 b = before.value_or(201);
        const qint64 a = now.value_or(201);
        // Skips shifts of fewer than three places and searches that were outside the top 50 on
        // both sides. 12 to 9 is listed as climbing and 48 to no rank as slipping, while 60 to 52
        // is dropped.
        if (std::abs(b - a) < 3 || std::min(a, b) > 50)
            continue;
        QJsonObject move { { QStringLiteral("keywordId"), keyword.id }, { QStringLiteral("term"), keyword.term } };
        if (before)
            move.insert(QStringLiteral("before"), *before);
        if (now)
            move.insert(QStringLiteral("after"), *now);
        (a < b ? climbing : slipping).append(move);
    }
    // "compared" counts the searches looked at, including those that moved too little to be
    // listed, so it can exceed climbed and slipped together.
    const QJsonObject moves { { QStringLiteral("compared"), qint64(keywords.size()) },
                              { QStringLiteral("climbed"), qint64(climbing.size()) },
                              { QStringLiteral("slipped"), qint64(slipping.size()) },
                              { QStringLiteral("allClimbing"), climbing },
                              { QStringLiteral("allSlipping"), slipping } };
    return { { QStringLiteral("latest"), day(yesterday) },
             { QStringLiteral("now"), QJsonObject { { QStringLiteral("from"), day(yesterday) }, { QStringLiteral("to"), day(yesterday) } } },
             { QStringLiteral("against"), against },
             { QStringLiteral("options"), options },
             { QStringLiteral("moves"), moves },
             { QStringLiteral("countries"), countriesBlock(app) },
             { QStringLiteral("ranks"), ranks },
             { QStringLiteral("counts"), QJsonObject { { QStringLiteral("now"), top10 }, { QStringLiteral("top3"), top3 }, { QStringLiteral("top50"), top50 } } } };
}

// Ranks grow downwards, so a smaller number is ahead, and a gap of more than five places decides
// between the strong and the mild words. Against a rival at 10, rank 4 is "Leading", 5 is
// "Gaining", 15 is "Slipping" and 16 is "Widening". The order of the tests matters: the first
// three settle the cases with a missing rank, so the last two can read both values.
QString leadWord(const std::optional<qint64> &mine, const std::optional<qint64> &theirs)
{
    if (!mine && !theirs)
        return QStringLiteral("Dropped");
    if (!theirs || (mine && *mine + 5 < *theirs))
        return QStringLiteral("Leading");
    if (!mine || *mine > *theirs + 5)
        return QStringLiteral("Widening");
    if (*mine == *theirs)
        return QStringLiteral("Tied");
    return *mine < *theirs ? QStringLiteral("Gaining") : QStringLiteral("Slipping");
}

} // namespace

// The app's tracked searches with a rank per column of the period (days, or the median of each week
// or month by "group"), its listing updates and posts, competitors, countries, the comparison with the
// chosen baseline and the search scores. The fifth day back was a day the checks did not run. A
// competitor's view ranks it on the searches of the own app it competes with, without posts.
QJsonObject rankingsView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    const QString group = context.query.queryItemValue(QStringLiteral("group")).isEmpty() ? QStringLiteral("day")
                                                                                         : context.query.queryItemValue(QStringLiteral("group"));
    // Week columns cover a quarter and month columns a year unless the query names the period.
    const QString fallback = group == QLatin1String("week") ? QStringLiteral("quarter")
        : group == QLatin1String("month")                  ? QStringLiteral("year")
                                                           : QStringLiteral("month");
    const ViewRange range = viewRange(context, fallback, figures::launch(app, context.today));
    const QList<RankColumn> columns = rankColumns(range, group);
    // Set only for day columns over ten days or more, since a missed day blanks its whole column
    // and would wipe out a full week or month. Otherwise it stays an invalid date, which no column
    // holds.
    const QDate missed = group == QLatin1String("day") && range.days() >= 10 ? range.to.addDays(-4) : QDate();
    QJsonArray dates;
    for (const RankColumn &column : columns)
        dates.append(column.key);

    // Stays empty when the query names no competitor, or one that does not compete with this app.
    // The answer then has no rival fields at all.
    std::optional<TrackedDemoApp> rival;
    const QString competitorId = context.query.queryItemValue(QStringLiteral("competitor"));
    const QList<TrackedDemoApp> competitors = context.account.competitorsOf(context.app->id);
    for (const TrackedDemoApp &competitor : competitors) {
        if (competitor.id == competitorId)
            rival = competitor;
    }

    QJsonArray rows;
    QJsonObject scores;
    static const QStringList difficulties { QStringLiteral("Easy"), QStringLiteral("Medium"), QStringLiteral("Hard") };
    const bool ownApp = !context.app->competitor;
    for (const DemoKeyword &keyword : rankedSearches(context)) {
        QJsonObject ranks;
        QJsonObject theirs;
        for (const RankColumn &column : columns) {
            if (column.days.contains(missed)) {
                // The app's own ranks get an explicit null for the missed day, while the rival's
                // map gets no entry for it.
                ranks.insert(column.key, QJsonValue(QJsonValue::Null));
                continue;
            }
            // A day column holds one date, so its median is simply that day's rank, and the three
            // groups can share this call.
            ranks.insert(column.key, rankValue(medianRank(app, keyword.term, column.days, context.today)));
            if (rival)
                theirs.insert(column.key, rankValue(medianRank(rival->app, keyword.term, column.days, context.today)));
        }
        QJsonObject row { { QStringLiteral("keywordId"), keyword.id }, { QStringLiteral("term"), keyword.term },
                          { QStringLiteral("ranksByDate"), ranks } };
        // For a competitor the searches belong to another app of the account, so that app's stars
        // are not shown on its rows.
        if (ownApp)
            row.insert(QStringLiteral("starred"), keyword.starred);
        if (rival) {
            row.insert(QStringLiteral("competitorRanksByDate"), theirs);
            // The word compares the ranks of the period's last day, not the medians shown in the
            // columns, so it does not change with the grouping.
            row.insert(QStringLiteral("gap"), leadWord(figures::rank(app, keyword.term, range.to, context.today),
                                                       figures::rank(rival->app, keyword.term, range.to, context.today)));
        }
        rows.append(row);
        // Derives sample scores from the term itself. Remainders 0 to 4 give a demand of 1 to 5,
        // and 5 and 6 leave the term without scores. A remainder of 4 gives demand 5 and "Medium",
        // as 4 % 3 is 1. The scores are keyed by the lower-case term, unlike the rows.
        const qsizetype seed = qsizetype(stableHash(keyword.term) % 7);
        if (seed < 5)
            scores.insert(keyword.term.toLower(), QJsonObject { { QStringLiteral("demand"), qint64(seed) + 1 },
                                                               { QStringLiteral("difficulty"), difficulties.at(seed % 3) } });
    }

    // Listing updates on release days, and the posts, under the column that holds their day.
    const auto columnOf = [&](QDate date) -> QString {
        for (const RankColumn &column : columns) {
            if (column.days.contains(date))
                return column.key;
        }
        return {};
    };
    QJsonObject events;
    const QList<figures::Release> releases = figures::releases(app, context.today);
    for (qsizetype i = 0; i < releases.size(); ++i) {
        const figures::Release &release = releases.at(i);
        const QString key = columnOf(release.on);
        if (key.isEmpty())
            continue;
        // Takes the next entry as the version before, so the list has to run from newest to
        // oldest. The last entry has no predecessor and is shown as coming from 1.0.
        const QString previous = i + 1 < releases.size() ? releases.at(i + 1).version : QStringLiteral("1.0");
        QJsonObject before { { QStringLiteral("version"), previous } };
        QJsonObject after { { QStringLiteral("version"), release.version },
                            { QStringLiteral("release_notes"), QStringLiteral("Faster sync, a cleaner list view and fixes.") } };
        QJsonArray changes { QStringLiteral("version"), QStringLiteral("release_notes") };
        // Only the first release of the list also changes the subtitle. The index counts releases
        // outside the period too, so a period that misses that release shows no subtitle change.
        if (i == 0) {
            changes.append(QStringLiteral("subtitle"));
            before.insert(QStringLiteral("subtitle"), QString(app.name + QStringLiteral(" for every day")));
            after.insert(QStringLiteral("subtitle"), QString(app.name + QStringLiteral(": plan, track, repeat")));
        }
        // Each column key holds a single event object, while posts of the same column are gathered
        // in a list below.
        events.insert(key, QJsonObject { { QStringLiteral("eventDate"), day(release.on) }, { QStringLiteral("changeTypes"), changes },
                                         { QStringLiteral("diff"), QJsonObject { { QStringLiteral("before"), before }, { QStringLiteral("after"), after } } } });
    }
    // The account posts for its own apps only.
    QJsonObject posts;
    // Numbers the posts across all columns, which keeps their ids distinct within one answer. The
    // count starts again at 1 for each request.
    int postNumber = 0;
    for (const figures::Post &post : ownApp ? figures::posts(app, range.from, range.to) : QList<figures::Post>()) {
        const QString key = columnOf(post.on);
        // The array is a copy and is empty for a new key, so it must be put back into the object
        // after the append.
        QJsonArray list = posts.value(key).toArray();
        list.append(QJsonObject { { QStringLiteral("id"), QStringLiteral("%1-post-%2").arg(context.app->id).arg(++postNumber) },
                                  { QStringLiteral("platform"), post.platform },
                                  { QStringLiteral("title"), post.title },
                                  { QStringLiteral("views"), post.views } });
        posts.insert(key, list);
    }

    QJsonArray competitorList;
    for (const TrackedDemoApp &competitor : competitors)
        competitorList.append(appRecord(context, competitor, "iconUrl"));
    QJsonObject answer { { QStringLiteral("dates"), dates },
                         { QStringLiteral("rows"), rows },
                         { QStringLiteral("eventsByDate"), events },
                         { QStringLiteral("postsByDate"), posts },
                         { QStringLiteral("competitors"), competitorList },
                         { QStringLiteral("countries"), countriesBlock(app) },
                         { QStringLiteral("compare"), compareBlock(context) },
                         { QStringLiteral("scores"), scores } };
    // Present only with a matching competitor, like the rival ranks and the gap in the rows.
    if (rival)
        answer.insert(QStringLiteral("selectedCompetitor"), appRecord(context, *rival, "iconUrl"));
    return answer;
}

// What moved against the baseline the query names ("against", the week by default).
QJsonObject compareView(const ViewContext &context)
{
    // Shares the block with rankingsView, so both views give the same moves for the same query.
    return compareBlock(context);
}

} // namespace velmora::dev::views

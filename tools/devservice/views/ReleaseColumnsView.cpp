/*
 * Lays out an app's latest releases side by side, each with the typical rank of every tracked
 * search in a window of days after the release. Releases are put in oldest-first order and cut to
 * five before the loop, because each window depends on the release that follows it. Ranks come
 * from the figures functions, while the listed field changes and the keywords text are invented
 * from the column's index and the tracked searches.
 */
#include "views/ViewKit.h"

#include <algorithm>

namespace velmora::dev::views {

namespace releases_view {

// A search's typical rank over a window: the median of its ranked days, none when it never ranked.
std::optional<qint64> typicalRank(const DemoApp &app, const QString &term, QDate from, QDate to, QDate today)
{
    // Days without a rank are skipped, not counted as a bad rank, so a search ranked on one day of
    // fourteen still gets that day's rank. Both ends of the window are included.
    QList<qint64> ranks;
    for (QDate date = from; date <= to; date = date.addDays(1)) {
        if (const auto rank = figures::rank(app, term, date, today))
            ranks.append(*rank);
    }
    if (ranks.isEmpty())
        return std::nullopt;
    std::sort(ranks.begin(), ranks.end());
    // For an even count this takes the upper of the two middle values: ranks 3, 5, 8 and 12 give
    // 8. The result is thus a rank that really occurred.
    return ranks.at(ranks.size() / 2);
}

QJsonArray words(const QStringList &list)
{
    QJsonArray out;
    for (const QString &word : list)
        out.append(word);
    return out;
}

} // namespace releases_view

// The top 10 by release: one column per release of the last five (oldest first), each with every
// tracked search's typical rank in days 4 to 17 after it went live; the first is the version that was
// live when tracking started, the newest is still collecting ranks.
QJsonObject releaseColumnsView(const ViewContext &context)
{
    using namespace releases_view;
    const DemoApp &app = context.app->app;
    const QList<DemoKeyword> keywords = context.account.keywordsOf(context.app->id);
    QList<figures::Release> releases = figures::releases(app, context.today);
    std::reverse(releases.begin(), releases.end());
    // The list is oldest first by now, so taking its tail keeps the newest five.
    if (releases.size() > 5)
        releases = releases.mid(releases.size() - 5);
    const QDate yesterday = context.today.addDays(-1);

    QJsonArray columns;
    for (qsizetype i = 0; i < releases.size(); ++i) {
        const bool first = i == 0;
        const QDate live = releases[i].on;
        // Adding 3 and 16 days gives days 4 and 17 when the live day counts as day 1. The first
        // column has no earlier release to settle after, so it starts on the live day itself.
        QDate start = first ? live : live.addDays(3);
        QDate end = live.addDays(16);
        if (i + 1 < releases.size())
            end = std::min(end, releases[i + 1].on.addDays(-1));
        end = std::min(end, yesterday);
        // Keeps the window from running backwards when the next release follows quickly. Live on 1
        // March with the next on 3 March, the end is 2 March and the start moves back from 4 to 2
        // March, a one-day window.
        start = std::min(start, end);
        // Measured against the full window, not the shortened one: a release cut short by its
        // successor stays provisional until its own day 17 has passed.
        const bool provisional = live.addDays(16) > yesterday;
        QJsonObject ranks;
        for (const DemoKeyword &keyword : keywords) {
            const auto rank = typicalRank(app, keyword.term, start, end, context.today);
            // A search that never ranked keeps its key with a null value, so each column has an
            // entry for every tracked search.
            ranks.insert(keyword.id, rank ? QJsonValue(*rank) : QJsonValue(QJsonValue::Null));
        }
        // Walks through the searches in turn, one per column. The empty check must come first, as
        // the remainder by zero is undefined.
        const QStringList termWords = keywords.isEmpty() ? QStringList() : keywords.at(int(i) % keywords.size()).term.split(QLatin1Char(' '));
        QJsonArray changes;
        if (!first) {
            changes.append(QJsonObject { { QStringLiteral("field"), QStringLiteral("keywords") }, { QStringLiteral("added"), words(termWords) },
                                         { QStringLiteral("removed"), words({ QStringLiteral("app") }) } });
            if (i % 2 == 0)
                changes.append(QJsonObject { { QStringLiteral("field"), QStringLiteral("subtitle") }, { QStringLiteral("added"), words({ termWords.value(0) }) },
                                             { QStringLiteral("removed"), QJsonArray {} } });
        }
        QStringList field;
        // The text grows by one word per column, from four searches in the first, until the
        // searches run out.
        for (qsizetype k = 0; k < std::min<qsizetype>(keywords.size(), 4 + i); ++k)
            field.append(keywords.at(k).term.split(QLatin1Char(' ')).first());
        columns.append(QJsonObject {
            { QStringLiteral("version"), releases[i].version },
            { QStringLiteral("date"), day(live) },
            { QStringLiteral("dateKind"), QStringLiteral("live") },
            { QStringLiteral("window"), QJsonObject { { QStringLiteral("start"), day(start) }, { QStringLiteral("end"), day(end) } } },
            { QStringLiteral("days"), qint64(start.daysTo(end)) + 1 },
            { QStringLiteral("provisional"), provisional },
            { QStringLiteral("ranks"), ranks },
            { QStringLiteral("title"), app.name },
            { QStringLiteral("subtitle"), app.subtitle },
            { QStringLiteral("keywordsField"), field.join(QLatin1Char(',')) },
            { QStringLiteral("changes"), changes },
            { QStringLiteral("sinceTracking"), first },
        });
    }
    QJsonArray keywordList;
    for (const DemoKeyword &keyword : keywords)
        keywordList.append(QJsonObject { { QStringLiteral("id"), keyword.id }, { QStringLiteral("term"), keyword.term } });
    return { { QStringLiteral("releaseColumns"), columns }, { QStringLiteral("keywords"), keywordList } };
}


} // namespace velmora::dev::views

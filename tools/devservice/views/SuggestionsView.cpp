/*
 * Makes up the daily report of what a search field completes an account's prefixes to, and how
 * that differs from the check before. suggestionsPayload() reads an app's prefixes and keywords
 * from the account and calls report() for each prefix. report() takes its terms from completions()
 * and lets a seed of prefix, country and day choose which rows changed, so no earlier report has
 * to be stored.
 */
#include "views/Views.h"

#include <QSet>

namespace velmora::dev::views {

namespace suggestions_view {

// The limit told to callers; the number of rows in a report is set separately in report().
constexpr qint64 prefixLimit = 8;

// What the App Store's search field might complete a prefix to: the account's tracked searches and
// common endings, the tracked ones first.
QStringList completions(const QString &prefix, const QList<DemoKeyword> &keywords)
{
    QStringList terms;
    const QString lower = prefix.toLower();
    for (const DemoKeyword &keyword : keywords) {
        // The prefix is lowercased but the term is not, so a tracked term has to be lowercase to
        // match.
        if (keyword.term.startsWith(lower))
            terms.append(keyword.term);
    }
    static const QStringList endings { QStringLiteral(" app"), QStringLiteral(" tracker"), QStringLiteral(" free"),
                                       QStringLiteral(" planner"), QStringLiteral(" offline"), QStringLiteral(" widget"),
                                       QStringLiteral(" log"), QStringLiteral(" for kids"), QStringLiteral(" pro"),
                                       QStringLiteral(" map") };
    for (const QString &ending : endings) {
        // A tracked term that equals an ending is not listed twice. All ten ending terms are in
        // the result either way, so it has at least ten entries.
        if (!terms.contains(lower + ending))
            terms.append(lower + ending);
    }
    return terms;
}

// The separator keeps different pairs of prefix and country from joining into the same text.
quint64 prefixSeed(const DemoPrefix &prefix)
{
    return stableHash(prefix.prefix + QLatin1Char('|') + prefix.country);
}

// The last check's suggestions and what changed since the check before, the same for every answer of
// one day: one suggestion new, one up, one down and one dropped on most days, nothing on some.
QJsonObject report(const DemoPrefix &prefix, const QList<DemoKeyword> &keywords, QDate today)
{
    QJsonObject out { { QStringLiteral("id"), prefix.id },
                      { QStringLiteral("prefix"), prefix.prefix },
                      { QStringLiteral("country"), prefix.country } };
    if (prefix.since >= today) {
        // Not checked yet: the daily check runs tomorrow.
        out.insert(QStringLiteral("lines"), QJsonArray {});
        out.insert(QStringLiteral("dropped"), QJsonArray {});
        out.insert(QStringLiteral("changed"), false);
        return out;
    }
    // Adding the day number raises the seed by one each day, so the choices below move on daily.
    const quint64 seed = prefixSeed(prefix) + quint64(today.toJulianDay());
    const QStringList pool = completions(prefix.prefix, keywords);
    QSet<QString> tracked;
    for (const DemoKeyword &keyword : keywords)
        tracked.insert(keyword.term);
    // One day in three has no changes.
    const bool quiet = seed % 3 == 0;
    // With ten or more terms this is 8 and leaves one over for "dropped". It must stay above 0, as
    // the next lines divide by it.
    const qsizetype shown = std::min<qsizetype>(pool.size() - 1, 8);
    const qsizetype fresh = qsizetype(seed % quint64(shown));
    // The offsets 0, 2 and 3 land on three different rows. Seed 16 marks row 0 as new, row 2 as up
    // and row 3 as down.
    const qsizetype up = (fresh + 2) % shown;
    const qsizetype down = (fresh + 3) % shown;
    QJsonArray lines;
    for (qsizetype i = 0; i < shown; ++i) {
        QString change = QStringLiteral("same");
        qint64 moved = 0;
        if (!quiet && i == fresh) {
            // The first row cannot have come up from below and the last shown row is not marked as
            // down, so these stay "same".
            change = QStringLiteral("new");
        } else if (!quiet && i == up && up != 0) {
            change = QStringLiteral("up");
            moved = 1 + qint64(seed % 2);
        } else if (!quiet && i == down && down + 1 < shown) {
            change = QStringLiteral("down");
            moved = 1;
        }
        lines.append(QJsonObject { { QStringLiteral("term"), pool.at(i) },
                                   { QStringLiteral("position"), qint64(i + 1) },
                                   { QStringLiteral("change"), change },
                                   { QStringLiteral("moved"), moved },
                                   { QStringLiteral("tracked"), tracked.contains(pool.at(i)) } });
    }
    QJsonArray dropped;
    // The first term behind the shown ones, so it cannot also appear in the lines.
    if (!quiet)
        dropped.append(pool.at(shown));
    out.insert(QStringLiteral("checkedAt"), QString(day(today.addDays(-1)) + QStringLiteral("T06:12:00Z")));
    out.insert(QStringLiteral("lines"), lines);
    out.insert(QStringLiteral("dropped"), dropped);
    out.insert(QStringLiteral("changed"), !quiet);
    return out;
}

} // namespace suggestions_view

QJsonObject suggestionsPayload(const DemoAccount &account, const TrackedDemoApp &app, QDate today)
{
    using namespace suggestions_view;
    const QList<DemoKeyword> keywords = account.keywordsOf(app.id);
    QJsonArray reports;
    for (const DemoPrefix &prefix : account.prefixes.value(app.id))
        reports.append(report(prefix, keywords, today));
    QStringList countries { app.app.country };
    // The app's own country comes first, then the account's, then four common ones, each once.
    for (const QString &code : account.countries.value(app.id) + QStringList { QStringLiteral("gb"), QStringLiteral("ca"), QStringLiteral("au"), QStringLiteral("de") }) {
        if (!countries.contains(code))
            countries.append(code);
    }
    return { { QStringLiteral("reports"), reports },
             { QStringLiteral("countries"), QJsonArray::fromStringList(countries) },
             { QStringLiteral("home"), app.app.country },
             { QStringLiteral("limit"), prefixLimit } };
}

qint64 suggestionsLimit()
{
    return suggestions_view::prefixLimit;
}

// Needs a context with an app, as the pointer is followed unchecked.
QJsonObject suggestionsView(const ViewContext &context)
{
    return suggestionsPayload(context.account, *context.app, context.today);
}

} // namespace velmora::dev::views

/*
 * Builds the JSON rows and moves of the view, mostly from numbers derived by remainders.
 * opportunitiesSample fetches the rivals once, then has oppRow build a row for each tracked search
 * and each of its variants, with one index running through both loops. That index picks the
 * verdict, while a seed made from the app and the term picks most of the other figures. oppMove
 * uses no seed: it works from its own index, the day, the rivals and the tracked terms.
 */
#include "views/ViewKit.h"

#include <algorithm>
#include <cmath>

// The "opportunities" view: the app's tracked searches and a few more the service scored around them,
// each with a verdict, its evidence and the apps ranked on it, plus rival moves of the last two weeks.
namespace velmora::dev::views {

namespace opportunities_view {

// A stable number from 0 to 999 for an app and a text.
int oppSeed(const DemoApp &app, const QString &text)
{
    // The remainder is taken while the value is still unsigned, so the result is never negative;
    // the list index built from it in oppRow relies on that. An overflow of the product just
    // wraps.
    return int((qHash(text) ^ (size_t(app.id) * size_t(2654435761u))) % 1000);
}

// What the service scores besides the tracked searches: the tracked ones with a common word added.
const QStringList &oppModifiers()
{
    static const QStringList modifiers { QStringLiteral("app"), QStringLiteral("free"), QStringLiteral("widget"), QStringLiteral("pro") };
    return modifiers;
}

// The verdicts in a repeating order that gives every group rows and "opportunity" the most.
const QStringList &oppVerdicts()
{
    // Rows step through these by index. Reaching all seven groups takes 12 rows: two tracked
    // searches give 10 and stop at "pending", three give 15 and also reach "other_language".
    static const QStringList verdicts { QStringLiteral("opportunity"), QStringLiteral("opportunity"), QStringLiteral("hold"),
                                        QStringLiteral("opportunity"), QStringLiteral("incumbents"), QStringLiteral("opportunity"),
                                        QStringLiteral("crowded"), QStringLiteral("no_demand"), QStringLiteral("opportunity"),
                                        QStringLiteral("pending"), QStringLiteral("hold"), QStringLiteral("other_language") };
    return verdicts;
}

struct OppRival
{
    qint64 appStoreId;
    QString name;
    QString developer;
    std::optional<QString> iconUrl;
};

// The app's followed rivals with their icons, then store apps the service knows only by name.
QList<OppRival> oppRivals(const ViewContext &context)
{
    QList<OppRival> rivals;
    for (const TrackedDemoApp &rival : context.account.competitorsOf(context.app->id))
        rivals.append({ rival.app.id, rival.app.name, rival.app.seller, context.iconUrl(rival) });
    // These fixed entries keep the list from ever being empty, which the remainders by
    // rivals.size() in oppRow and oppMove need.
    rivals.append({ 6450000101, QStringLiteral("Daybook Lite"), QStringLiteral("Paperleaf"), std::nullopt });
    rivals.append({ 6450000102, QStringLiteral("Simple Log"), QStringLiteral("Tallyho"), std::nullopt });
    rivals.append({ 6450000103, QStringLiteral("Everyday Planner"), QStringLiteral("Brightline"), std::nullopt });
    return rivals;
}

QJsonObject oppRivalJson(const OppRival &rival, qint64 position, qint64 reviews, bool exactName)
{
    QJsonObject json { { QStringLiteral("position"), position },
                       { QStringLiteral("appStoreId"), rival.appStoreId },
                       { QStringLiteral("name"), rival.name },
                       { QStringLiteral("developer"), rival.developer },
                       { QStringLiteral("exactName"), exactName } };
    if (rival.iconUrl)
        json.insert(QStringLiteral("iconUrl"), *rival.iconUrl);
    if (reviews >= 0)
        json.insert(QStringLiteral("reviews"), reviews);
    return json;
}

QJsonObject oppDemand(const QString &term, const QString &verdict, int seed, QDate today)
{
    const QString checked = day(today.addDays(-1));
    if (verdict == QLatin1String("no_demand")) {
        QJsonObject demand { { QStringLiteral("checkedAt"), checked } };
        if (seed % 2 == 0)
            demand.insert(QStringLiteral("lastHit"), QJsonObject { { QStringLiteral("typedPct"), 90 },
                                                                   { QStringLiteral("prefix"), term.left(term.size() - 1) },
                                                                   { QStringLiteral("position"), 6 },
                                                                   { QStringLiteral("checkedAt"), day(today.addDays(-20 - seed % 9)) } });
        return demand;
    }
    const qint64 typed = 15 + seed % 75;
    // The share of the term given by typed, rounded up to whole letters and at least two. With
    // "bird journal" and seed 40, typed is 55, 55% of 12 letters is 6.6, and the prefix is 7
    // letters long: "bird jo".
    const qsizetype letters = std::max<qsizetype>(2, qsizetype(std::ceil(double(term.size()) * double(typed) / 100.0)));
    QJsonObject demand { { QStringLiteral("typedPct"), typed }, { QStringLiteral("position"), 1 + seed % 8 }, { QStringLiteral("checkedAt"), checked } };
    if (seed % 3 != 0)
        demand.insert(QStringLiteral("prefix"), term.left(letters));
    if (seed % 4 == 0)
        demand.insert(QStringLiteral("level"), 2 + seed % 4);
    return demand;
}

QJsonObject oppRow(const ViewContext &context, const QList<OppRival> &rivals, const QString &keywordId, const QString &term, int index)
{
    const DemoApp &app = context.app->app;
    const int seed = oppSeed(app, term);
    const QString verdict = oppVerdicts().at(index % oppVerdicts().size());
    QJsonObject row { { QStringLiteral("keywordId"), keywordId }, { QStringLiteral("term"), term }, { QStringLiteral("verdict"), verdict } };

    std::optional<qint64> rank = figures::rank(app, term, context.today.addDays(-1), context.today);
    // A "hold" row has a rank from 1 to 3 even if figures::rank gave none. An "opportunity" is
    // moved into 4 to 43, so 57 becomes 4 + 17 = 21, but it stays unranked if it was. This has to
    // come first, as the figures below build on the adjusted rank.
    if (verdict == QLatin1String("hold"))
        rank = 1 + seed % 3;
    else if (verdict == QLatin1String("opportunity") && rank)
        rank = 4 + *rank % 40;
    if (rank) {
        row.insert(QStringLiteral("rank"), *rank);
        // Never worse than the rank itself and held at 1: rank 2 with seed % 6 at 5 would
        // otherwise give -3.
        row.insert(QStringLiteral("best30"), std::max<qint64>(1, *rank - seed % 6));
    }
    // The shift runs from -1 to 2, as multiples of 5 are left out. Even seeds get a recent rank
    // even with no current one, counted from 60, so 59 to 62.
    if (seed % 5 != 0 && (rank || seed % 2 == 0))
        row.insert(QStringLiteral("recentRank"), std::max<qint64>(1, rank.value_or(60) + (seed % 5) - 2));

    if (verdict != QLatin1String("pending"))
        row.insert(QStringLiteral("demand"), oppDemand(term, verdict, seed, context.today));

    // The top five apps around the app's own place; the big rivals hold the top for "incumbents".
    QJsonArray top;
    const bool big = verdict == QLatin1String("incumbents");
    const qint64 exact = verdict == QLatin1String("crowded") ? 3 + seed % 2 : seed % 3;
    qint64 position = 1;
    // Places up to four rivals and leaves the app's own position free: with rank 2 they stand at
    // 1, 3, 4 and 5, with rank 9 at 1 to 4. The loop also ends after one pass over the list, so no
    // entry is used twice.
    for (qsizetype i = 0; i < rivals.size() && top.size() < 4; ++i) {
        const OppRival &rival = rivals.at((i + seed) % rivals.size());
        if (rank && position == *rank)
            ++position;
        const qint64 reviews = big ? 2000 + (seed * 37 + i * 911) % 40000 : (seed * 13 + i * 211) % (i == 0 ? 1800 : 900);
        top.append(oppRivalJson(rival, position, (seed + i) % 7 == 0 ? -1 : reviews, i < exact));
        ++position;
    }
    row.insert(QStringLiteral("rivals"), top);
    row.insert(QStringLiteral("exactRivals"), exact);
    if (seed % 2 == 0)
        row.insert(QStringLiteral("top3BarReviews"), 300 + seed);
    // Within reach ranks by the service's score: a fraction; the other groups send whole numbers.
    if (verdict == QLatin1String("opportunity"))
        row.insert(QStringLiteral("score"), double(seed % 100) / 100.0 + 0.005);
    else
        row.insert(QStringLiteral("score"), seed % 10);

    // Coverage 0 also lists missing words: all but the first, or the sole word of a one-word term.
    // "trail journal app" gives "journal" and "app".
    if (verdict != QLatin1String("pending") && seed % 6 != 0) {
        const qint64 coverage = seed % 4;
        row.insert(QStringLiteral("coverage"), coverage);
        if (coverage == 0) {
            const QStringList words = term.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            row.insert(QStringLiteral("missing"), QJsonArray::fromStringList(words.mid(words.size() > 1 ? 1 : 0)));
        }
    }
    return row;
}

// Needs at least one term, since terms are picked by remainder; the caller checks this. The index
// alone decides the kind and the numbers, and today only sets the dates.
QJsonObject oppMove(const ViewContext &context, const QList<OppRival> &rivals, const QStringList &terms, int index)
{
    static const QStringList kinds { QStringLiteral("overtook"), QStringLiteral("entered_top5"), QStringLiteral("overtook"),
                                     QStringLiteral("new_version"), QStringLiteral("renamed"), QStringLiteral("overtook") };
    const OppRival &rival = rivals.at(index % rivals.size());
    const QString kind = kinds.at(index % kinds.size());
    // From 1 to 14 days back: indexes 0 to 3 give 1, 6, 11 and 2. Steps of 5 do not meet again
    // within 14 indexes, so the twelve moves fall on twelve different days, though not in date
    // order.
    const QDate on = context.today.addDays(-1 - (index * 5) % 14);
    QJsonObject app { { QStringLiteral("appStoreId"), rival.appStoreId }, { QStringLiteral("name"), rival.name },
                      { QStringLiteral("reviews"), 40 + (index * 977) % 25000 } };
    if (rival.iconUrl)
        app.insert(QStringLiteral("iconUrl"), *rival.iconUrl);
    if (index % 5 == 1)
        app.insert(QStringLiteral("releasedAt"), day(on.addDays(-6)));
    QJsonArray moveTerms;
    for (int k = 0; k < 1 + index % 4; ++k)
        moveTerms.append(terms.at((index + k * 3) % terms.size()));
    QJsonArray passedBy;
    QJsonObject move { { QStringLiteral("kind"), kind }, { QStringLiteral("date"), day(on) }, { QStringLiteral("terms"), moveTerms },
                       { QStringLiteral("app"), app }, { QStringLiteral("important"), index % 4 != 3 } };
    if (kind == QLatin1String("overtook")) {
        // The rivals take our old place and the one after it, and we drop by as many places as
        // there are rivals. Index 2 puts two rivals at 5 and 6 and moves us from 5 to 7.
        const qint64 ours = 3 + index % 6;
        passedBy.append(QJsonObject { { QStringLiteral("name"), rival.name }, { QStringLiteral("pos"), ours } });
        if (index % 3 == 2)
            passedBy.append(QJsonObject { { QStringLiteral("name"), rivals.at((index + 1) % rivals.size()).name }, { QStringLiteral("pos"), ours + 1 } });
        move.insert(QStringLiteral("ourPrevPos"), ours);
        if (index % 7 != 6)
            move.insert(QStringLiteral("ourPos"), ours + passedBy.size());
    } else if (kind == QLatin1String("entered_top5")) {
        move.insert(QStringLiteral("pos"), 2 + index % 4);
    } else if (kind == QLatin1String("renamed")) {
        move.insert(QStringLiteral("before"), QString(rival.name + QStringLiteral(" - Journal")));
    } else if (kind == QLatin1String("new_version")) {
        move.insert(QStringLiteral("after"), QStringLiteral("%1.%2").arg(2 + index % 4).arg(index % 10));
    }
    // Inserted last because the object holds its own copy of the array, so later appends would not
    // reach it; the other kinds send it empty.
    move.insert(QStringLiteral("passedBy"), passedBy);
    return move;
}

} // namespace opportunities_view

QJsonObject opportunitiesSample(const ViewContext &context)
{
    using namespace opportunities_view;
    const QList<DemoKeyword> keywords = context.account.keywordsOf(context.app->id);
    const QList<OppRival> rivals = oppRivals(context);
    QJsonArray rows;
    QStringList terms;
    int index = 0;
    for (const DemoKeyword &keyword : keywords) {
        rows.append(oppRow(context, rivals, keyword.id, keyword.term, index++));
        terms.append(keyword.term);
    }
    for (const QString &modifier : oppModifiers()) {
        for (const DemoKeyword &keyword : keywords) {
            const QString term = keyword.term + QLatin1Char(' ') + modifier;
            // The index carries on from the first loop, so the verdicts continue in their order
            // instead of starting over. The modifier in the id keeps this row apart from the
            // tracked search's own.
            rows.append(oppRow(context, rivals, keyword.id + QLatin1Char('-') + modifier, term, index++));
        }
    }
    QJsonArray moves;
    // Guards the remainder by terms.size() in oppMove. An app with no tracked searches gets empty
    // rows and moves.
    if (!terms.isEmpty()) {
        for (int i = 0; i < 12; ++i)
            moves.append(oppMove(context, rivals, terms, i));
    }
    return { { QStringLiteral("country"), context.app->app.country.isEmpty() ? QStringLiteral("us") : context.app->app.country },
             { QStringLiteral("rows"), rows },
             { QStringLiteral("ranksCheckedAt"), QString(day(context.today.addDays(-1)) + QStringLiteral("T06:10:00Z")) },
             { QStringLiteral("demandCheckedAt"), day(context.today.addDays(-1)) },
             { QStringLiteral("moves"), moves } };
}

} // namespace velmora::dev::views

/*
 * Builds "opportunities" answers as Qt JSON objects. Rows and moves start from literal text parsed
 * by one helper and then take the caller's values on top, while the payload builder wraps arrays
 * of both with a country and fixed check times. Objects are returned by value, so a test can
 * change one without affecting the next.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// "opportunities" payloads for the page's tests: a row or a move with every member the client reads,
// which a test then varies.
namespace velmora::test {

// Malformed text makes fromJson return a null document, whose object() is empty, so a slip in a
// literal shows up as missing members rather than as a parse failure.
inline QJsonObject oppJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

inline QJsonObject oppRowJson(const QString &keywordId, const QString &term, const QString &verdict, double score = 0.5)
{
    // The rivals carry fewer members as they go: the second has no developer or icon, and the
    // third has no name or reviews either, so partial entries are covered as well as a complete
    // one.
    QJsonObject row = oppJson(R"({
        "rank":12,"best30":8,"recentRank":10,
        "demand":{"typedPct":30,"prefix":"hab","position":2,"checkedAt":"2026-03-05"},
        "rivals":[{"position":1,"appStoreId":11,"name":"Streaks","developer":"Crunchy","iconUrl":"https://example.com/a.png",
                   "reviews":12345,"exactName":true},
                  {"position":2,"appStoreId":12,"name":"Tiny Habits","reviews":420,"exactName":false},
                  {"position":5,"appStoreId":13,"exactName":false}],
        "exactRivals":1,"top3BarReviews":900,"coverage":0,"missing":["tracker"]})");
    row.insert(QStringLiteral("keywordId"), keywordId);
    row.insert(QStringLiteral("term"), term);
    row.insert(QStringLiteral("verdict"), verdict);
    row.insert(QStringLiteral("score"), score);
    return row;
}

inline QJsonObject oppMoveJson(const QString &kind, const QString &date, qint64 appStoreId, bool important)
{
    // The positions are fixed whatever the kind is: 4 before and 6 now, a fall of two places.
    QJsonObject move = oppJson(R"({"terms":["habit tracker","daily habits"],"passedBy":[{"name":"Streaks","pos":4}],
        "ourPos":6,"ourPrevPos":4})");
    move.insert(QStringLiteral("kind"), kind);
    move.insert(QStringLiteral("date"), date);
    // The name comes from the id, so 11 gives "Rival 11" and moves with different ids differ by
    // name too.
    move.insert(QStringLiteral("app"), QJsonObject{{QStringLiteral("appStoreId"), appStoreId},
                                                   {QStringLiteral("name"), QStringLiteral("Rival %1").arg(appStoreId)},
                                                   {QStringLiteral("reviews"), 1200}});
    move.insert(QStringLiteral("important"), important);
    return move;
}

// Without moves the payload still has a "moves" member, holding an empty array.
inline QJsonObject oppPayloadJson(const QJsonArray &rows, const QJsonArray &moves = {}, const QString &country = QStringLiteral("us"))
{
    return QJsonObject{{QStringLiteral("country"), country},
                       {QStringLiteral("rows"), rows},
                       {QStringLiteral("ranksCheckedAt"), QStringLiteral("2026-03-06T07:00:00Z")},
                       {QStringLiteral("demandCheckedAt"), QStringLiteral("2026-03-05")},
                       {QStringLiteral("moves"), moves}};
}

} // namespace velmora::test

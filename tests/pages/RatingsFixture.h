/*
 * Supplies one complete "ratings" answer, parsed anew on each call, so that a test can remove or
 * replace members in its own copy without disturbing others. A small parsing helper is there for
 * replacement blocks as well.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A "ratings" payload with every block present, for the ratings tests to vary.
namespace velmora::test {

// Text that does not parse yields an empty object and no error, so check the literal first when a
// test finds everything missing.
inline QJsonObject ratingsJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

inline QJsonObject ratingsPayload()
{
    // The "de" entry has no average, which covers a country with a count alone. The own row under
    // "rivals" repeats the top level's count of 100, average of 4.0 and 12 added in 30 days;
    // change both places to keep them in step. "range" is a separate block with its own totals, so
    // editing "weeks" does not alter its points.
    return ratingsJson(R"({"country":"us","isCompetitor":false,"count":100,"average":4.0,
        "countries":[{"country":"us","count":60,"average":4.2},{"country":"de","count":40}],
        "worldSince":"2025-01-01","added30":12,"added90":30,"lastNew":"2026-03-09","per1kDownloads":4.5,"downloads90":2000,
        "weeks":[{"week":"2026-03-02","count":90,"added":5,"average":4.4,"release":"2.4"}],
        "arrivals":[{"date":"2026-03-09","added":2,"stars":5,"exact":true,"posts":["Launch thread"],
                     "countries":[{"country":"us","added":2}]}],
        "releases":[{"version":"2.4","date":"2026-03-05","before":3,"after":7,"afterStars":4.6}],
        "reviews":[{"id":"r1","source":"connect","country":"us","rating":5,"title":"Great","body":"Love it","author":"Kim",
                    "version":"2.4","reviewedAt":"2026-03-08T10:00:00Z"}],
        "reviewStars":[1,0,2,3,9],
        "words":[{"word":"sync","reviews":3,"stars":2.0,"tracked":false}],
        "rivals":[{"id":"own","name":"Fieldnotes","own":true,"count":100,"average":4.0,"gained30":12}],
        "hasConnect":true,
        "range":{"period":"month","start":"2026-02-08","bucket":"week","added":12,"addedBefore":9,"average":4.5,
                 "averageBefore":4.1,"downloads":1000,"per1kDownloads":12,
                 "points":[{"week":"2026-03-02","added":5,"average":4.4}],
                 "countries":[{"country":"us","added":8,"average":4.6}]}})");
}

} // namespace velmora::test

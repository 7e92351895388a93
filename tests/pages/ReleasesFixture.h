/*
 * Builds "releases" answers from the inside out: an impact goes into an event, events go into a
 * payload, and the payload goes through the fixture loader to become the page's own types. Tests
 * can stop at the JSON to vary it or take the decoded value directly.
 */
#pragma once

#include "pages/releases/ReleasesData.h"
#include "support/FixtureLoader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Small "releases" payloads for the Releases tests to vary.
namespace velmora::test {

// Bad JSON text comes back as an empty object, without an error.
inline QJsonObject releasesJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A read with the given status over 2025-03-05..2025-03-19.
inline QJsonObject releaseImpactJson(const QString &status = QStringLiteral("ready"))
{
    // The summary is not a tally of the two keywords listed, so changing one does not update the
    // other. For k1 the delta is 12 - 5 = 7; k2 has a null rank afterwards and no delta at all.
    QJsonObject impact = releasesJson(R"({
        "beforeRange":{"start":"2025-02-26","end":"2025-03-04"},
        "afterRange":{"start":"2025-03-07","end":"2025-03-19"},
        "afterDays":14,"completeOn":"2025-03-19","cutByNextChange":false,
        "summary":{"up":3,"down":1,"steady":5,"entered":1,"dropped":0,"top10Before":3,"top10After":5},
        "keywords":[
            {"keywordId":"k1","term":"daily planner","before":{"rank":12},"after":{"rank":5},"movement":"up",
             "delta":7,"linkedWords":[{"word":"planner","field":"subtitle","kind":"added"}]},
            {"keywordId":"k2","term":"notes app","before":{"rank":8},"after":{"rank":null},"movement":"dropped",
             "linkedWords":[]}]})");
    // Only the status changes; the ranges, summary and keywords remain whatever status is asked
    // for.
    impact.insert(QStringLiteral("status"), status);
    return impact;
}

inline QJsonObject releaseEventJson(const QString &date, const std::optional<QString> &version,
                                    const QString &status = QStringLiteral("ready"))
{
    QJsonObject event{{QStringLiteral("date"), date},
                      {QStringLiteral("dateKind"), QStringLiteral("live")},
                      {QStringLiteral("versionChanged"), version.has_value()},
                      {QStringLiteral("changes"), QJsonArray{}},
                      {QStringLiteral("impact"), releaseImpactJson(status)}};
    // Without a version the member is left out, not set to null, and "versionChanged" is false.
    if (version)
        event.insert(QStringLiteral("version"), *version);
    return event;
}

inline QJsonObject releasesPayloadJson(const QJsonArray &events, bool withBaseline = true)
{
    QJsonObject payload{{QStringLiteral("events"), events},
                        {QStringLiteral("isCompetitor"), false},
                        {QStringLiteral("keywordCount"), 1234}};
    // Passing false leaves "baseline" out altogether, which gives a payload whose history has no
    // starting listing.
    if (withBaseline)
        payload.insert(QStringLiteral("baseline"),
                       releasesJson(R"({"date":"2024-03-05","dateKind":"live","fromHistory":false,
                           "title":"Fieldnotes","subtitle":"Notes for the field"})"));
    return payload;
}

inline releases::ReleasesPayload decodedReleases(const QJsonObject &payload)
{
    // Goes through JSON rather than filling the structs by hand, so a test of the decoded value
    // also depends on the decoding.
    return loadFixture<releases::ReleasesPayload>(QJsonValue(payload));
}

inline releases::ChangeEvent decodedEvent(const QJsonObject &event)
{
    // The event is decoded inside a one-event payload. front() needs that event to survive
    // decoding, because calling it on an empty list is undefined.
    return decodedReleases(releasesPayloadJson(QJsonArray{event})).events.front();
}

} // namespace velmora::test

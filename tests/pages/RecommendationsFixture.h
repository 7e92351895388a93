/*
 * Provides a full "recommendations" answer as a JSON object, a way to turn such an object into
 * bytes, and a small draft. A test takes the object, changes or adds members, and serialises the
 * result where bytes are needed. Drafts are tied to angles by the phrase inside their key, so the
 * two have to be edited together.
 */
#pragma once

#include "pages/recommendations/RecommendationsPayload.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::test {

// A "recommendations" payload of three angles: a recommended rename, a subtitle change and keeping the
// listing; a saved draft for the rename that is out of date; two fixes.
inline QJsonObject recommendationsFixture()
{
    return QJsonDocument::fromJson(R"({
      "brand":"Habitly",
      "angles":[
        {"phrase":"habit tracker","name":"Lead with \u201Chabit tracker\u201D","short":"Habit tracker","headline":"h","lede":"l",
         "fields":[
           {"field":"title","limit":30,"current":"Habitly: Daily Goals","suggested":"Habitly: Habit Tracker","why":["exact phrase"]},
           {"field":"subtitle","limit":30,"current":"Build better routines","suggested":"Build better routines","why":[]},
           {"field":"keywords","limit":100,"current":"habits,daily,planner","suggested":"habit, daily planner, goals","why":[]}],
         "expect":["ignored when an outlook is sent"],
         "outlook":[
           {"text":"\u201Chabit tracker\u201D (#14), \u201Cstreaks\u201D, and 3 more: the exact phrase moves into the App Name"},
           {"text":"\u201Cdaily goals\u201D (#6): loses the title word it ranks on","tone":"down"},
           {"text":"\u201Cgoal app\u201D: never ranked","tone":"down"}],
         "recommended":true},
        {"phrase":"Routine Planner ","name":"Subtitle for \u201Croutine planner\u201D","short":"Routines","headline":"h","lede":"l",
         "fields":[{"field":"subtitle","limit":30,"current":"Build better routines","suggested":"Routine planner for every day","why":[]}],
         "expect":["\u201Croutine planner\u201D (#31): the subtitle names it"],
         "recommended":false},
        {"name":"Keep your listing","short":"Keep","headline":"h","lede":"l",
         "fields":[{"field":"title","limit":30,"current":"Habitly: Daily Goals","suggested":"Habitly: Daily Goals","why":[]}],
         "expect":[],"outlook":null,"recommended":false}],
      "considered":[{"name":"Lead with \u201Cmood log\u201D","why":"Rarely suggested."}],
      "fixes":[{"text":"Drop \u201Capp\u201D from the keywords field","tag":"space"},{"text":"Rival name in the subtitle","tag":"risk"}],
      "keywordCount":24,
      "ranksCheckedAt":"2026-12-16",
      "drafts":{"lead:habit tracker":{"current":false,"draft":{"name":"Habitly: Habit Tracker","subtitle":"Daily goals and streaks",
         "keywords":"routine,planner,mood","why":{"name":{"text":"Exact phrase","searches":["habit tracker"]}},
         "trimmed":[{"field":"keywords","removed":"app","reason":"Apple adds it"}]}},
         "lead:nobody":{"current":true,"draft":{"name":"x","subtitle":"y","keywords":"z","why":{},"trimmed":[]}}},
      "scores":{"habit tracker":{"demand":4,"difficulty":"Hard"},"streaks":{"demand":2}}
    })").object();
}

// Compact output has no added whitespace; members come out in key order, not in the order of the
// literal.
inline QByteArray recommendationsBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Has the same five members as the drafts in the payload above, but with nothing explained and
// nothing trimmed. "why" and "trimmed" are present and empty rather than absent.
inline QJsonObject draftJson(const QString &name)
{
    return QJsonObject{{QStringLiteral("name"), name},
                       {QStringLiteral("subtitle"), QStringLiteral("Daily goals")},
                       {QStringLiteral("keywords"), QStringLiteral("routine,planner")},
                       {QStringLiteral("why"), QJsonObject{}},
                       {QStringLiteral("trimmed"), QJsonArray{}}};
}

} // namespace velmora::test

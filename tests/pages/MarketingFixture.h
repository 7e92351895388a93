/*
 * Supplies a full marketing answer as JSON and a way to change one spot in it. A test takes
 * marketingJson(), passes it through jsonEdited() with a path to the member it cares about, and
 * gets a changed copy while the source stays as it was.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace velmora::test {

// One app's "marketing" answer with every optional and lenient block filled in.
inline QJsonObject marketingJson()
{
    // The blocks refer to one another by id: post p1 appears in the event, the growth posts, the
    // impact map and the TikTok searches, and k1 in the niche and the crowding map, so changing an
    // id in one place breaks the link. The numbers agree too: rank 40 to 12 is the move of 28, and
    // the windows span 7, 3 and 7 days. Null, absent and unknown members are mixed in on purpose,
    // such as browse, the after rank and unknownKey. A syntax error in the text would give an
    // empty object.
    return QJsonDocument::fromJson(R"({
  "campaigns": {
    "events": [{
      "appId": "a1", "id": "e1", "date": "2026-03-02", "kind": "release", "views": 1200,
      "posts": [{"id": "p1", "platform": "tiktok", "title": "Launch clip", "url": "https://t.example/p1", "views": 900}],
      "release": {"version": "2.1", "changed": ["title", "screenshots"]},
      "overlaps": [{"id": "e2", "date": "2026-03-03", "kind": "giveaway", "label": "Giveaway"}],
      "status": "ready",
      "windows": {"before": {"start": "2026-02-23", "end": "2026-03-01"},
                  "during": {"start": "2026-03-02", "end": "2026-03-04"},
                  "after": {"start": "2026-03-05", "end": "2026-03-11"}},
      "duringDays": 3, "afterDays": 7,
      "niche": {"keywords": [{"keywordId": "k1", "term": "habit log", "before": {"rank": 40}, "during": {"rank": 12},
                              "after": {}, "duringMove": "up", "afterMove": "up", "duringDelta": 28, "afterDelta": 5}],
                "during": {"measured": 1, "up": 1, "down": 0, "entered": 0, "dropped": 0, "steady": 0, "medianDelta": 28},
                "after": {"measured": 1, "up": 1, "down": 0, "entered": 0, "dropped": 0, "steady": 0}},
      "crowded": {"keywords": [], "during": {"measured": 0, "up": 0, "down": 0, "entered": 0, "dropped": 0, "steady": 0},
                  "after": {"measured": 0, "up": 0, "down": 0, "entered": 0, "dropped": 0, "steady": 0}},
      "unclassified": {"keywords": [], "during": {"measured": 0, "up": 0, "down": 0, "entered": 0, "dropped": 0, "steady": 0},
                       "after": {"measured": 0, "up": 0, "down": 0, "entered": 0, "dropped": 0, "steady": 0}},
      "lift": [{"key": "downloads", "before": {"value": 10, "days": 7}, "during": {"value": 25.5, "days": 3}}]
    }],
    "patterns": [{"kind": "release", "events": 1, "nicheClimbed": 1.0, "crowdedKept": null}],
    "crowding": {"k1": {"crowded": false, "exactRivals": []}},
    "lifts": [{"kind": "release", "events": 1, "patterns": [{"key": "downloads", "before": 10, "during": 25.5, "events": 1}]}],
    "keywordCount": 12,
    "unknownKey": true
  },
  "growth": {
    "days": [{"date": "2026-03-02", "downloads": 40, "paidPurchases": 2, "promoRedemptions": 1, "salesUsd": 9.98,
              "proceedsUsd": 8.48, "sources": {"search": 25, "web_referrer": 10, "browse": null}}],
    "posts": [{"id": "p1", "platform": "tiktok", "title": "Launch clip", "postedOn": "2026-03-02",
               "postedAt": "2026-03-02T17:05:00.250Z", "url": "https://t.example/p1", "views": 900, "kind": "launch",
               "latestStats": {"views": 900, "likes": 80}, "statsReadings": 3, "appIds": ["a1"]}],
    "impact": {"p1": {"estimated": 14.5, "tracked": {"downloads": 9, "pageViews": 120}}},
    "releases": [{"date": "2026-03-02", "version": "2.1"}],
    "promoDays": [{"date": "2026-03-02", "views": 900, "searchViews": 120, "byPlatform": {"tiktok": 900}}]
  },
  "tiktokSearches": {"rows": [{"term": "habit tracker", "searchViews": 4000, "posts": 2,
                               "topPost": {"id": "p1", "title": "Launch clip"}, "tracked": {"term": "habit tracker", "rank": 8}}],
                     "postsRead": 5, "postsWithTerms": 3, "readAt": "2026-03-10T08:00:00Z"}
})").object();
}

// The value with the member at `path` (object keys and array indexes) replaced, or removed when undefined.
inline QJsonValue jsonEdited(const QJsonValue &root, QStringList path, const QJsonValue &value)
{
    // The end of the recursion, where the new value takes the old one's place. With an empty path
    // from the start, the whole root is replaced.
    if (path.isEmpty())
        return value;
    // The path is a by-value copy, so taking its head leaves the caller's list alone and hands the
    // rest to the next level.
    const QString head = path.takeFirst();
    if (root.isArray()) {
        QJsonArray array = root.toArray();
        // The index must exist in the array, as replace() does not extend it. A head that is not a
        // number turns into 0 and so edits the first element.
        const int index = head.toInt();
        // Qt's JSON containers are values, so the changed child has to be written back at each
        // level. For campaigns, events, 0, kind the new kind goes into the event, the event into
        // the array, and so on up to the root.
        array.replace(index, jsonEdited(array.at(index), path, value));
        return array;
    }
    // A value that is not an object gives an empty one here, so missing steps of the path are
    // created on the way down.
    QJsonObject object = root.toObject();
    // Removal applies only to the last step and only to object members. Removing x, y where x is
    // missing still leaves an empty x behind.
    if (path.isEmpty() && value.isUndefined())
        object.remove(head);
    else
        object.insert(head, jsonEdited(object.value(head), path, value));
    return object;
}

} // namespace velmora::test

/*
 * Supplies a downloads answer as JSON objects that tests can edit before use. downloadsPayload()
 * parses the outer part and then inserts downloadsPeriod() under each of the three period keys.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A "downloads" payload with every member present, for the downloads tests to vary.
namespace velmora::test {

// Parse errors are not reported: a mistake in the text gives an empty object, so a test would see
// every member missing.
inline QJsonObject downloadsJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

inline QJsonObject downloadsPeriod()
{
    // The totals agree where they meet: the funnel's 90 + 40 and the countries' 60 + 30 + 40 both
    // give 130, and 800 of 10000 impressions is the 0.08 view rate. The three points are only a
    // sample of the 30 days and add up to 60. Gaps come in two forms, null (search on the 14th)
    // and absent (top10 on the 15th, the browse rates, Germany's prevDownloads).
    return downloadsJson(R"({"window":{"from":"2026-02-14","to":"2026-03-15","days":30},
        "points":[{"date":"2026-03-13","downloads":10,"redownloads":2,"search":6,"top10":4},
                  {"date":"2026-03-14","downloads":30,"redownloads":5,"search":null,"top10":6},
                  {"date":"2026-03-15","downloads":20,"redownloads":3,"search":12}],
        "totals":{"downloads":130,"redownloads":20,"prevDownloads":100,"prevRedownloads":null},
        "funnel":[{"key":"search","label":"App Store search","impressions":10000,"pageViews":800,"downloads":90,
                   "viewRate":0.08,"conversion":0.009},
                  {"key":"browse","label":"App Store browse","impressions":2345,"pageViews":100,"downloads":40}],
        "search":{"perDay":4,"prevPerDay":3,"top10":12.4,"prevTop10":10},
        "countries":{"rows":[{"country":"us","downloads":60,"redownloads":12,"prevDownloads":40,"share":0.46,"daily":[3,null,5]},
                             {"country":"de","downloads":30,"redownloads":0,"share":0.23,"daily":[1,2,3]}],
                     "others":{"countries":3,"downloads":40},"total":130},
        "releases":[{"date":"2026-03-14","version":"2.1"}]})");
}

inline QJsonObject downloadsPayload()
{
    QJsonObject payload = downloadsJson(R"({"latest":"2026-03-15","tracked":["us","de"],
        "sourceWindows":{"month":{"from":"2026-02-14","to":"2026-03-15",
            "sources":[{"source":"search","downloads":90,"pageViews":800,"impressions":10000,"trials":4,"newPaying":2},
                       {"source":"app_referrer","downloads":20,"pageViews":30,"impressions":0,"trials":1,"newPaying":0}],
            "referrers":[{"source":"app_referrer","id":"com.reddit.Reddit","name":"Reddit","downloads":12,"pageViews":20,
                          "trials":1,"newPaying":0}]}}})");
    // The three periods are equal, down to the 30-day window, so a test that must tell them apart
    // has to change one.
    payload.insert(QStringLiteral("periods"),
                   QJsonObject { { QStringLiteral("week"), downloadsPeriod() }, { QStringLiteral("month"), downloadsPeriod() },
                                 { QStringLiteral("year"), downloadsPeriod() } });
    return payload;
}

} // namespace velmora::test

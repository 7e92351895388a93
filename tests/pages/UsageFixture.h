/*
 * Builds in memory the usage JSON that tests start from. `usagePayload` parses the fixed blocks
 * through `usageJson`, then adds the day rows in a loop, so the `days` key exists only after that
 * last step. Each call returns a fresh object, so a test can alter its own without touching
 * another test's.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A "usage" payload with every block present, for the usage tests to vary.
namespace velmora::test {

inline QJsonObject usageJson(const char *text)
{
    // Bad text raises no error here: when parsing fails, or the top level is an array, `object()`
    // gives an empty object, so a typo in the JSON shows up as missing blocks.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Ten days up to 2026-03-10 with one release and two posts in them.
inline QJsonObject usagePayload()
{
    QJsonObject payload = usageJson(R"({
        "weeks":[{"startsOn":"2026-03-02","activeDevices":900}],
        "months":[{"startsOn":"2026-03-01","activeDevices":2000}],
        "headline":{"latest":"2026-03-10","daily":310,"dailyPrev":290,
            "week":{"startsOn":"2026-03-09","value":900,"prev":850},
            "month":{"startsOn":"2026-03-01","value":2000},
            "stickiness":0.155,"sessionsPerDevice":2.4,"avgSessionSeconds":125,"deletionsPerInstall":0.125},
        "retention":[
            {"group":"all","label":"All new devices","newDevices":4000,"rates":{"1":0.41,"7":0.31,"30":0.12}},
            {"group":"search","label":"App Store search","newDevices":2500,"rates":{"1":0.45,"7":0.36,"30":0.15}},
            {"group":"browse","label":"Browse and charts","newDevices":900,"rates":{"1":0.3,"7":0.18}}],
        "retentionFrom":"2026-01-05",
        "effects":[{"date":"2026-03-05","endDate":"2026-03-05","release":"2.4","posts":[],
            "activeBefore":300,"activeAfter":318,"newPerDay":34.2,"newUsual":30,"d7":0.28,"d7Usual":0.31,
            "d7Pending":false,"crashRateBefore":1.2,"crashRateAfter":2.4,"complete":false}],
        "releases":[{"date":"2026-03-05","version":"2.4"}],
        "posts":[{"date":"2026-03-07","title":"Launch thread","platform":"reddit"},
                 {"date":"2026-03-07","title":"Tiny demo","platform":"tiktok"}],
        "optInShare":0.25})");
    QJsonArray days;
    // Day 1 becomes "2026-03-01" with 284 active devices and 710 sessions of 120 seconds each; day
    // 10 has 320 and 800. The 5 deletions against 40 installs agree with the headline's 0.125 per
    // install.
    for (int i = 1; i <= 10; ++i) {
        days.append(QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-03-%1").arg(i, 2, 10, QLatin1Char('0'))},
                                {QStringLiteral("activeDevices"), 280 + 4 * i},
                                {QStringLiteral("sessions"), 700 + 10 * i},
                                {QStringLiteral("sessionSeconds"), (700 + 10 * i) * 120},
                                {QStringLiteral("installs"), 40},
                                {QStringLiteral("deletions"), 5},
                                {QStringLiteral("crashes"), i % 3}});
    }
    payload.insert(QStringLiteral("days"), days);
    return payload;
}

} // namespace velmora::test

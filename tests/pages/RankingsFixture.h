/*
 * Produces matching "rankings" and "compare" answers, serves them for an app and opens the
 * Rankings page on them. One literal is the source of both answers, and the variant with a
 * competitor is made by parsing that literal and adding to its rows, so the three stay consistent.
 * A test calls serve() for its apps, then make(), and waits for contentShown() before it looks at
 * the section; keyword openings are collected in a list.
 */
#pragma once

#include "pages/rankings/RankingsSection.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/FixtureLoader.h"
#include "support/PageStoreFake.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

// One or two apps' "rankings" and "compare" answers from a loopback fake of the service, and the
// Rankings page made against it.
namespace velmora::test {

// Wraps a test's own literal in the byte type that the payload builders return.
inline QByteArray rankingsBody(const char *text)
{
    return QByteArray(text);
}

// Three searches over three days: one in the top 3, one unranked, one climbing; a compare block and a
// listing update on the last day.
inline QByteArray rankingsPayload(const char *prefix, const char *home = "us")
{
    // The prefix goes in front of the digits 1 to 3 to form keyword ids, so "a" gives a1, a2 and
    // a3. Use different prefixes for two apps to keep their ids apart. The quote that ends a raw
    // piece opens a JSON string, which the next piece closes. The compare block is written out
    // rather than computed, so a changed rank must be changed there too: its counts of 1 in the
    // top 3 and 2 in the top 50 come from the last day's ranks 2, none and 22.
    const QByteArray p(prefix);
    return R"({"dates":["2025-03-03","2025-03-04","2025-03-05"],
      "rows":[{"keywordId":")" + p + R"(1","term":"habit tracker","starred":true,"ranksByDate":{"2025-03-03":4,"2025-03-04":3,"2025-03-05":2}},
              {"keywordId":")" + p + R"(2","term":"nothing here","ranksByDate":{"2025-03-03":null,"2025-03-04":null,"2025-03-05":null}},
              {"keywordId":")" + p + R"(3","term":"daily planner","ranksByDate":{"2025-03-03":40,"2025-03-04":30,"2025-03-05":22}}],
      "eventsByDate":{"2025-03-05":{"eventDate":"2025-03-05","changeTypes":["subtitle"],"diff":{"before":{"subtitle":"Old"},"after":{"subtitle":"New & better"}}}},
      "postsByDate":{"2025-03-04":[{"id":"post1","platform":"tiktok","title":"Launch video","views":1200}]},
      "competitors":[{"id":"rival","name":"Rival & Co"}],
      "countries":{"home":")" + QByteArray(home) + R"(","extras":["de","fr"],"current":")" + QByteArray(home) + R"("},
      "compare":{"latest":"2025-03-05","now":{"from":"2025-03-05","to":"2025-03-05"},
        "against":{"key":"week","label":"A week ago","kind":"time","date":"2025-02-26"},
        "options":[{"key":"week","label":"A week ago","kind":"time","date":"2025-02-26"},{"key":"month","label":"A month ago","kind":"time"},
                   {"key":"best","label":"Best","kind":"best"}],
        "moves":{"compared":3,"climbed":1,"slipped":0,"allClimbing":[{"keywordId":")" + p + R"(3","term":"daily planner","before":40,"after":22}],"allSlipping":[]},
        "ranks":{")" + p + R"(1":{"before":3,"after":2},")" + p + R"(2":{"before":null,"after":null},")" + p + R"(3":{"before":40,"after":22}},
        "counts":{"now":1,"top3":1,"top50":2}},
      "scores":{"habit tracker":{"demand":4,"difficulty":"Hard"}}})";
}

// The same searches against the competitor "rival": its ranks by day and the lead word of each row.
inline QByteArray rankingsWithRivalPayload(const char *prefix)
{
    QJsonObject payload = QJsonDocument::fromJson(rankingsPayload(prefix)).object();
    // One entry per row and one rank per date, in the payload's order. Adding a row or a date
    // above needs an addition here, since the loop indexes this list by both.
    const QList<std::pair<QJsonArray, const char *>> theirs {
        { QJsonArray { 5, 5, 3 }, "Leading" }, { QJsonArray { 12, 11, 9 }, "Widening" }, { QJsonArray { 20, 25, 30 }, "Gaining" }
    };
    const QJsonArray dates = payload.value(QStringLiteral("dates")).toArray();
    QJsonArray rows = payload.value(QStringLiteral("rows")).toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // toObject() returns a copy, so the changed row has to be put back with replace(), and the
        // array with insert() after the loop.
        QJsonObject row = rows.at(i).toObject();
        QJsonObject ranks;
        // The first row becomes 5, 5, 3 for the three dates, next to the app's own 4, 3, 2, and
        // gets the word "Leading".
        for (qsizetype d = 0; d < dates.size(); ++d)
            ranks.insert(dates.at(d).toString(), theirs.at(i).first.at(d));
        row.insert(QStringLiteral("competitorRanksByDate"), ranks);
        row.insert(QStringLiteral("gap"), QString::fromLatin1(theirs.at(i).second));
        rows.replace(i, row);
    }
    payload.insert(QStringLiteral("rows"), rows);
    // The id and name repeat the entry in "competitors", so the selection refers to a listed one.
    payload.insert(QStringLiteral("selectedCompetitor"), QJsonObject { { QStringLiteral("id"), QStringLiteral("rival") },
                                                                      { QStringLiteral("name"), QStringLiteral("Rival & Co") } });
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

inline QByteArray comparePayload(const char *prefix)
{
    // Cuts the "compare" block out of the rankings answer instead of repeating it, so both
    // endpoints report the same comparison.
    const QJsonObject rankings = QJsonDocument::fromJson(rankingsPayload(prefix)).object();
    return QJsonDocument(rankings.value(QStringLiteral("compare")).toObject()).toJson(QJsonDocument::Compact);
}

struct RankingsFixture : PageStoreFake
{
    QStringList opened; // "app|keyword" of every deep dive asked for

    // Path "app1" with "rankings" gives "/api/v1/mac/apps/app1/rankings".
    static QByteArray path(const char *appId, const char *view)
    {
        return QByteArray("/api/v1/mac/apps/") + appId + "/" + view;
    }

    // Call it for each app before make(), so that the answers are in place when the page starts
    // loading. Both use the same prefix, which keeps the keyword ids equal across the two answers.
    void serve(const char *appId, const char *prefix)
    {
        fake.on("GET", path(appId, "rankings"), FakeReply::json(rankingsPayload(prefix)));
        fake.on("GET", path(appId, "compare"), FakeReply::json(comparePayload(prefix)));
    }

    rankings::RankingsSection &make(const QList<TrackedApp> &apps, OverviewPeriod period = OverviewPeriod::month)
    {
        PageContext context = pageContext();
        context.settings = &settings;
        // The page gets the fixture's fake clock, so the time it sees is the one the test sets.
        context.clock = clock.get();
        // Entries have three parts, app id, keyword id and term, as in "app1|a1|habit tracker";
        // compare against the whole string.
        context.openKeyword = [this](const QString &appId, const QString &keywordId, const QString &term) { opened << appId + QLatin1Char('|') + keywordId + QLatin1Char('|') + term; };
        PageFeed feed;
        feed.period = period;
        feed.ownApps = apps;
        show(new rankings::RankingsSection(context, target(AppSection::rankings, apps), feed), QSize(1200, 1000));
        // Returns the section by way of the shown page, the same route section() offers later.
        return section();
    }

    rankings::RankingsSection &section() const { return shown<rankings::RankingsSection>(); }
    bool contentShown() const
    {
        // The loader is checked for null first, so this is false while there is none and can be
        // polled from a wait.
        return section().loader() && section().loader()->state() == RemoteLoader::State::Content;
    }
};

} // namespace velmora::test

/*
 * Builds tracked-app records and runs a MainStore against loopback servers, so tests of a
 * competitors page need no network. The fixture's constructor registers the overview answer and
 * makes the store; a test then calls load() to fill it and context() to get what a page works
 * with. The context's callbacks write back into the fixture, which lets a test read the opened
 * addresses, the sync count and the waiting timers. Actions posted to the service are answered
 * through answerActions() and read back with actionsSent().
 */
#pragma once

#include "store/TrackedApp.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora::test {

inline TrackedApp ownApp(const QString &id, qint64 appStoreId, const QString &country = QStringLiteral("us"))
{
    TrackedApp app;
    app.id = id;
    app.name = QStringLiteral("App ") + id;
    app.appStoreId = appStoreId;
    app.country = country;
    return app;
}

// Starts from ownApp(), so the country is "us", then replaces the name and links the rival to its
// parent's id. Role and picked flag stay unset unless given, which differs from an empty role or
// false.
inline TrackedApp rivalApp(const QString &id, const QString &parent, qint64 appStoreId, std::optional<QString> role = std::nullopt,
                           std::optional<bool> autoPicked = std::nullopt)
{
    TrackedApp app = ownApp(id, appStoreId);
    app.name = QStringLiteral("Rival ") + id;
    app.isCompetitor = true;
    app.competesWithAppId = parent;
    app.rivalRole = std::move(role);
    app.autoPicked = autoPicked;
    return app;
}

} // namespace velmora::test

#include "pages/shared/PageContext.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "store/MainStore.h"
#include "support/FakeAppStore.h"
#include "support/FakeServer.h"
#include "support/TestStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace velmora::test {

// The overview the store loads: user apps a (us) and b (de), a's leader r1 (picked by the service)
// and unroled r3, b's capitalised "Peer" r4; weeks for r1, r3 and r4.
inline const QByteArray kCompetitorsOverview = R"({
  "apps": [
    {"id": "a", "name": "Fit Pro", "app_store_id": 100, "country": "us", "is_competitor": false, "auto_rivals_checked_at": "2025-03-01"},
    {"id": "b", "name": "Sleep Well", "app_store_id": 200, "country": "de", "is_competitor": false},
    {"id": "r1", "name": "Leader <b>One</b>", "app_store_id": 101, "country": "us", "is_competitor": true, "competes_with_app_id": "a",
     "rival_role": "leader", "rival_reason": "Ranks on most of your searches", "auto_picked": true},
    {"id": "r3", "name": "Other Three", "app_store_id": 103, "country": "us", "is_competitor": true, "competes_with_app_id": "a"},
    {"id": "r4", "name": "Peer Four", "app_store_id": 201, "country": "de", "is_competitor": true, "competes_with_app_id": "b",
     "rival_role": "Peer"}],
  "overviews": [
    {"app": {"id": "a"}, "rivals": [
      {"appId": "r1", "ahead": 3, "shared": 4, "passedYou": [{"keywordId": "k1", "term": "habit", "before": 5, "after": 4}],
       "update": {"version": "2.0", "on": "2025-03-07"}},
      {"appId": "r3", "ahead": 1, "shared": 4}]},
    {"app": {"id": "b"}, "rivals": [{"appId": "r4", "ahead": 2, "shared": 2}]}]})";

// Shared by actionsSent() and answerActions(), so the path that is answered is also the path that
// is read back.
inline const QByteArray kActionsPath = "/api/v1/mac/actions";

// A store on a loopback service, the public App Store on another, and a page context whose one-shot
// timers wait until the test fires them.
struct CompetitorsFixture
{
    // Member order matters: members are destroyed in reverse, so the store goes before the
    // settings, the data directory and the servers it was built on.
    FakeServer service;
    FakeAppStore appStore;
    QTemporaryDir data;
    MemorySettings settings;
    std::unique_ptr<MainStore> store;
    // QPointer turns null when its receiver is destroyed, which is how fireTimers() knows to drop
    // a callback whose page is gone.
    QList<std::pair<QPointer<QObject>, std::function<void()>>> timers;
    QList<QUrl> opened;
    int syncs = 0;

    explicit CompetitorsFixture(const QByteArray &overview = kCompetitorsOverview)
    {
        // Registered before the store is made, so the answer is in place for its first request.
        service.on("GET", "/api/v1/mac/overview", FakeReply::json(overview));
        store = makeTestStore(service.url(), data.path());
    }

    // The body runs before any member is destroyed, so a load still under way can finish with
    // store and servers alive. The wait gives up after five seconds and its result is ignored.
    ~CompetitorsFixture()
    {
        (void)QTest::qWaitFor([this] { return !store->loadingApps(); }, 5000);
        // Runs the event loop a little longer, so events already queued are delivered while their
        // targets still exist.
        QTest::qWait(50);
    }

    bool load()
    {
        store->loadApps(true);
        // All three conditions must hold together. A store whose app list stays empty never meets
        // them, so load() then returns false after ten seconds.
        return QTest::qWaitFor([this] { return store->overview().has_value() && !store->apps().isEmpty() && !store->loadingApps(); }, 10000);
    }

    // The context holds pointers to the fixture's members and lambdas that capture the fixture, so
    // it must not outlive it.
    PageContext context()
    {
        PageContext c;
        c.store = store.get();
        c.settings = &settings;
        c.transport = &appStore.transport();
        const QUrl base = appStore.baseUrl();
        // All four App Store addresses point at the one fake server, which has to tell requests
        // apart by path.
        c.appStore = { base, base, base, base };
        c.openWebAddress = [this](const QUrl &url) { opened.append(url); };
        c.openCompetitor = [](const QString &) { };
        c.startSync = [this] { ++syncs; };
        // The delay is dropped: callbacks run in the order they were asked for, whatever their
        // intervals.
        c.singleShot = [this](std::chrono::milliseconds, QObject *receiver, std::function<void()> fn) { timers.append({ receiver, std::move(fn) }); };
        return c;
    }

    // Runs the one-shot timers due so far (those they start wait for the next call).
    void fireTimers()
    {
        // Emptying the list first lets a callback start a new timer during the loop: it lands in
        // the fresh list and cannot disturb the one being walked.
        const auto due = std::exchange(timers, {});
        for (const auto &[receiver, fn] : due) {
            if (receiver)
                fn();
        }
    }

    // Without a name it returns the body of every recorded action. A body that is not a JSON
    // object comes back as an empty object.
    QList<QJsonObject> actionsSent(const QString &name = {}) const
    {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &request : service.requests("POST", kActionsPath)) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            if (name.isEmpty() || body.value(QStringLiteral("action")).toString() == name)
                bodies.append(body);
        }
        return bodies;
    }

    // Answers every action by its name; unnamed ones fail with the service's message.
    void answerActions(QHash<QString, FakeReply> replies)
    {
        // The handler keeps its own copy of the replies, so later changes to the caller's hash
        // have no effect; call this again to change the answers.
        service.on("POST", kActionsPath, [replies](const RecordedRequest &request) {
            const QString action = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("action")).toString();
            return replies.value(action, FakeReply::json(R"({"error":"Unknown action"})", 400));
        });
    }
};

} // namespace velmora::test

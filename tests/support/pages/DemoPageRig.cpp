/*
 * Runs a real page over a MainStore that talks to a DevService owned by the rig, and lets a test
 * swap single answers. make() builds the page from the store's current apps and generation, so
 * open() comes first. settle() then polls the store, the page's loaders and the service's request
 * log until they agree that nothing is pending. serve() and failAskedViews() both go through
 * replace(), whose table is shared with the server's handlers, and the refresh() that follows
 * makes the page ask again and pick up the swapped answer.
 */
#include "support/pages/DemoPageRig.h"

#include "appstoreconnect/AppleClient.h"
#include "platform/Json.h"
#include "store/RemoteLoader.h"
#include "support/EventLoopWait.h"
#include "support/TestStore.h"
#include "support/ThrowawayKey.h"
#include "support/WidgetSettle.h"

#include <QCoreApplication>
#include <algorithm>
#include <QJsonDocument>
#include <QTest>

namespace velmora::test {

namespace {

constexpr QByteArrayView kMacViews = "/api/v1/mac/";
constexpr QByteArrayView kAppViews = "/api/v1/mac/apps/";

// An app's view by its name; a view named by its whole path ("/api/v1/mac/overview") is the account's.
QByteArray appViewPath(const QString &appId, const QString &view)
{
    // For app "a1" the view "rankings" gives /api/v1/mac/apps/a1/rankings, while
    // "/api/v1/mac/overview" comes back unchanged and appId is ignored.
    if (view.startsWith(u'/'))
        return view.toUtf8();
    return kAppViews.toByteArray() + appId.toUtf8() + '/' + view.toUtf8();
}

} // namespace

DemoPageRig::DemoPageRig()
{
    // The data sources' "Updated" line reads the last sync.
    m_settings.setValue(SettingKey::lastSuccessfulSync, QDateTime::currentDateTimeUtc().addSecs(-5 * 60));
    m_store = makeTestStore(m_service.server().url(), m_data.path(), TestStoreOptions { .runningTests = true });
}

DemoPageRig::~DemoPageRig()
{
    // make() hands the page raw pointers to the store and the settings, so the page has to go
    // while both still exist.
    m_page.reset();
    // The store must not go in the middle of one of its load chains.
    (void)QTest::qWaitFor([this] { return !m_store->loadingApps(); }, 5000);
    QTest::qWait(50);
}

bool DemoPageRig::open()
{
    // An empty app list counts as a failure even when the load itself finished, because make()
    // would have no app to target.
    return waitFor(m_store->loadApps(false), 60000) && !m_store->ownApps().isEmpty();
}

QList<TrackedApp> DemoPageRig::ownApps() const
{
    return m_store->ownApps();
}

Page &DemoPageRig::make(AppSection section, bool allApps, const QList<TrackedApp> &ownApps)
{
    // An empty list stands for "not given" and falls back to the store's apps.
    const QList<TrackedApp> own = ownApps.isEmpty() ? m_store->ownApps() : ownApps;
    PageContext context;
    context.store = m_store.get();
    context.settings = &m_settings;
    if (section == AppSection::abTests) {
        context.transport = &m_transport;
        // The factory captures the rig, so it must not be called once the rig is gone. The key is
        // made on the first call and reused by later clients.
        context.makeAppleClient = [this] {
            if (m_appleKey.isEmpty())
                m_appleKey = ThrowawayKey::generate().pkcs8Pem();
            AppleClientSettings settings;
            settings.pacing = std::chrono::milliseconds(0);
            settings.maxRetries = 0;
            settings.apiRoot = m_service.server().url(QStringLiteral("appstoreconnect/"));
            return QtFuture::makeReadyFuture(std::make_shared<AppleClient>(
                AppleCredentials { QStringLiteral("issuer"), QStringLiteral("KEY1234567"), m_appleKey }, m_transport,
                m_sleeper, m_clock, settings));
        };
    }
    PageTarget target;
    target.section = section;
    target.apps = allApps ? own : own.mid(0, 1);
    target.allApps = allApps;
    PageFeed feed;
    feed.period = OverviewPeriod::month;
    feed.ownApps = own;
    feed.generation = m_store->generation();
    // The new page is built before reset() deletes the previous one; a reference returned by an
    // earlier make() dangles from here on.
    m_page.reset(makePage(context, target, feed));
    Q_ASSERT(m_page);
    m_page->resize(1180, 1600);
    m_page->show();
    return *m_page;
}

// Counts repeats too, unlike askedViews(): a second request for the same view has to raise the
// number, or refresh() would not notice it.
qsizetype DemoPageRig::askedCount()
{
    qsizetype count = 0;
    for (const RecordedRequest &request : m_service.server().requests())
        count += request.path.startsWith(kMacViews) ? 1 : 0;
    return count;
}

bool DemoPageRig::settle(const std::function<bool(Page &)> &ready)
{
    // Drawn, and nothing asked for meanwhile: a page may ask for one view once another has come.
    for (int round = 0; round < 50; ++round) {
        // Taken before the waits, so a request made at any point of this round shows as a
        // difference at the end and starts another round.
        const qsizetype asked = askedCount();
        const bool drawn = QTest::qWaitFor([&] {
            if (m_store->loadingApps())
                return false;
            for (const RemoteLoader *loader : m_page->findChildren<RemoteLoader *>()) {
                if (loader->state() != RemoteLoader::State::Content || loader->isLoading())
                    return false;
            }
            return !m_page->renderRequested() && (!ready || ready(*m_page));
        }, 60000);
        if (!drawn)
            return false;
        // Whatever the answers drew after the last of them, and the widgets they retired.
        QTest::qWait(300);
        if (!settleWidgets(m_page.get()))
            return false;
        if (askedCount() == asked && !m_page->renderRequested())
            return true;
    }
    return false;
}

QByteArrayList DemoPageRig::askedViews()
{
    QByteArrayList paths;
    for (const RecordedRequest &request : m_service.server().requests()) {
        if (request.method == "GET" && request.path.startsWith(kAppViews) && !paths.contains(request.path))
            paths.append(request.path);
    }
    return paths;
}

bool DemoPageRig::refresh(const std::function<bool(Page &)> &ready)
{
    // Read before the store refreshes; a request sent at once would otherwise already be in the
    // starting count and the wait would see no rise.
    const qsizetype before = askedCount();
    (void)m_store->refresh();
    m_page->setGeneration(m_store->generation());
    return QTest::qWaitFor([&] { return askedCount() > before; }, 20000) && settle(ready);
}

QJsonObject DemoPageRig::answer(const QString &appId, const QString &view)
{
    const QByteArray path = appViewPath(appId, view);
    const QList<RecordedRequest> asked = m_service.server().requests("GET", path);
    HttpRequest request;
    request.url = m_service.server().url(QString::fromUtf8(path.mid(1)));
    if (!asked.isEmpty() && !asked.constLast().query.isEmpty())
        request.url.setQuery(QString::fromUtf8(asked.constLast().query));
    CurlTransport transport;
    // A failed transfer becomes an empty response, which parses to an empty object.
    const HttpResponse response = transport.send(request).valueOr(HttpResponse {});
    return QJsonDocument::fromJson(response.body).object();
}

void DemoPageRig::replace(const QByteArray &path, const FakeReply &reply)
{
    bool routed = false;
    {
        // The handler below reads this table on the server's thread. The lock ends with this
        // block, so a handler waiting for it is not held up by the request sent further down.
        QMutexLocker locker(&m_replaced->mutex);
        routed = m_replaced->replies.contains(path);
        m_replaced->replies.insert(path, reply);
    }
    if (!routed) {
        // Added for the first replacement of a path; later ones just change the table entry. The
        // handler shares ownership of the table and does not touch the rig.
        m_service.server().on("GET", path, [replaced = m_replaced, path](const RecordedRequest &) {
            QMutexLocker answering(&replaced->mutex);
            return replaced->replies.value(path);
        });
        // An account view has a route of the service's own, queued before this one: the server gives
        // it one more answer before it moves on, so that answer goes here rather than to the page.
        if (!path.startsWith(kAppViews)) {
            HttpRequest request;
            request.url = m_service.server().url(QString::fromUtf8(path.mid(1)));
            (void)CurlTransport().send(request);
        }
    }
}

void DemoPageRig::serve(const QString &appId, const QString &view, const QJsonObject &body)
{
    replace(appViewPath(appId, view), FakeReply::json(encodeJson(body)));
}

qsizetype DemoPageRig::requestMark()
{
    return m_service.server().requests().size();
}

QByteArrayList DemoPageRig::askedFor(const TrackedApp &app, qsizetype mark)
{
    QByteArrayList names { app.id.toUtf8() };
    // An id of 0 means none, and searching for "0" would match unrelated targets.
    if (app.appStoreId != 0)
        names.append(QByteArray::number(app.appStoreId));
    QByteArrayList asked;
    const QList<RecordedRequest> requests = m_service.server().requests();
    for (qsizetype i = mark; i < requests.size(); ++i) {
        const QByteArray target = requests.at(i).path + '?' + requests.at(i).query;
        if (std::any_of(names.cbegin(), names.cend(), [&](const QByteArray &name) { return target.contains(name); }))
            asked.append(target);
    }
    return asked;
}

void DemoPageRig::failAskedViews()
{
    // askedViews() lists app views, each path once, so the account's own views go on answering as
    // before.
    for (const QByteArray &path : askedViews())
        replace(path, FakeReply::json(R"({"error":"Down for maintenance."})", 503));
}

} // namespace velmora::test

#pragma once

#include "DevService.h"
#include "pages/PageRegistry.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "platform/Sleeper.h"
#include "store/MainStore.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace velmora::test {

// A page made the way the window makes it, over the application's store talking to the development
// service and its demo account. The service answers every view from the account; a test may put an
// answer of its own in place of one app's view (`serve`) and refresh, as a sync or Ctrl+R does.
class DemoPageRig final
{
public:
    DemoPageRig();
    ~DemoPageRig();
    DemoPageRig(const DemoPageRig &) = delete;
    DemoPageRig &operator=(const DemoPageRig &) = delete;

    // Loads the account's apps into the store; false when they did not come.
    bool open();
    MainStore &store() { return *m_store; }
    QList<TrackedApp> ownApps() const;

    // The page of the section for the first own app, or for every own app (or the `ownApps` given, as
    // the window feeds them); shown at 1180 by 1600.
    Page &make(AppSection section, bool allApps, const QList<TrackedApp> &ownApps = {});
    Page &page() { return *m_page; }
    // Deletes the page, as the window does with a page it no longer shows.
    void retirePage() { m_page.reset(); }

    // Waits until the page's loads are done and what they brought is drawn: every loader of the page
    // shows content, no render is queued, `ready` (when given) holds and no view was asked for since.
    bool settle(const std::function<bool(Page &)> &ready = {});
    // Marks every copy stale and moves the store's generation on, as a refresh does, and feeds the page
    // the new generation; then waits until a view is asked for again and the page settles.
    bool refresh(const std::function<bool(Page &)> &ready = {});

    // What the service answers now for one app's view, with the query the page last asked it with.
    QJsonObject answer(const QString &appId, const QString &view);
    // From now on answers the app's view with `body`, whatever the query.
    void serve(const QString &appId, const QString &view, const QJsonObject &body);
    // From now on every view the page has asked for fails, as the service does when it is down.
    void failAskedViews();

    // How many requests the service (App Store Connect's stand-in included) has had so far.
    qsizetype requestMark();
    // The targets (path and query) of the requests after `mark` that name the app, by its id or its
    // App Store id.
    QByteArrayList askedFor(const TrackedApp &app, qsizetype mark);

private:
    QByteArrayList askedViews();
    // How many times the page and the store have asked the service for a view so far.
    qsizetype askedCount();
    // From now on answers the path with `reply` in place of the service.
    void replace(const QByteArray &path, const FakeReply &reply);

    // The answers put in place of the service's, read on the server's thread.
    struct Replaced
    {
        QMutex mutex;
        QHash<QByteArray, FakeReply> replies;
    };

    dev::DevService m_service { 0 };
    // The A/B tests page reads App Store Connect: the service's stand-in for it, signed in with a key
    // made for the run.
    CurlTransport m_transport;
    SystemClock m_clock;
    RealSleeper m_sleeper;
    QString m_appleKey;
    QTemporaryDir m_data;
    MemorySettings m_settings;
    std::unique_ptr<MainStore> m_store;
    std::unique_ptr<Page> m_page;
    std::shared_ptr<Replaced> m_replaced = std::make_shared<Replaced>();
};

} // namespace velmora::test

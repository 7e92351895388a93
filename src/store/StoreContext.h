#pragma once

#include "platform/Clock.h"
#include "platform/HttpTransport.h"
#include "platform/Sleeper.h"
#include "store/DashboardPeriod.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

// Defined by the overview page's payload code; the store only holds and hands them on.
namespace overview {
struct DashboardPayload;
}
// Defined by the main window's stage navigation.
struct StageNumbers;

// What the app-brief run reads of a decoded overview: the home block's anchor and its actions.
struct BriefHome
{
    struct Action
    {
        std::optional<QString> appId;
        std::optional<QString> source;
    };
    std::optional<QString> anchor;
    QList<Action> actions;
};

// How the store turns overview answers into dashboards without linking the page code. Both functions
// must be safe to call on a worker thread (decode) and on the main thread (briefHome).
struct DashboardCodec
{
    std::function<std::shared_ptr<const overview::DashboardPayload>(const QByteArray &bytes, DashboardPeriod period)> decode;
    std::function<std::optional<BriefHome>(const overview::DashboardPayload &payload)> briefHome;
};

// Everything MainStore needs from the rest of the application, handed over once at construction.
//
// The application wires it like this (AppState is the owner of the callables' state):
//   StoreContext context;
//   context.baseURL = [state] { return state->baseURL(); };
//   context.token = [state] { return state->token(); };          // the token kept in memory, never a
//                                                                  // secret-store read per access
//   context.sentDataAt = [state] { return state->sentDataAt(); };
//   context.isRunningTests = state->isRunningTests();
//   context.dataFolder = <absolute application data folder>;     // views go to <dataFolder>/views
//   context.transport = <shared CurlTransport>;
//   context.clientHeader = VelmoraAPI::makeClientHeader(version, build);
//   context.dashboards = overviewDashboardCodec();                 // from pages/overview
//   auto store = new MainStore(std::move(context), parent);
// and after every sign-in, sign-out, new token or new service address it calls
// store->syncDiskAccount() (the store also notices a change by itself at its next cache access).
// Sign-out additionally calls ViewCache::clearAll(dataFolder).
struct StoreContext
{
    std::function<QUrl()> baseURL;
    std::function<std::optional<QString>()> token;
    std::function<std::optional<QDateTime>()> sentDataAt;
    bool isRunningTests = false;
    QString dataFolder;
    std::shared_ptr<HttpTransport> transport;
    QString clientHeader; // VelmoraAPI::makeClientHeader(...)
    DashboardCodec dashboards;
    // Seams with real defaults (SystemClock, RealSleeper) when left empty.
    std::shared_ptr<const Clock> clock;
    std::shared_ptr<Sleeper> sleeper;
    // The workers of the store's own pool.
    int maxThreads = 4;
};

} // namespace velmora

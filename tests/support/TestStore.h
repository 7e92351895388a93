#pragma once
// A view store for tests, talking to a local fake of the service and caching into a temporary folder.

#include "pages/shared/overview/DashboardPayload.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"
#include "platform/Sleeper.h"
#include "store/MainStore.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace velmora::test {

struct TestStoreOptions
{
    QString token = QStringLiteral("token-1");
    // Asked at every request in place of `token` when set: a new token is a new identity, for which
    // the store forgets every view it holds.
    std::function<std::optional<QString>()> tokenSource;
    std::shared_ptr<const Clock> clock; // the store's own when none
    std::shared_ptr<Sleeper> sleeper;
    bool runningTests = false;
    // How the store decodes dashboards; the pages' own codec when empty.
    DashboardCodec dashboards;
};

inline std::unique_ptr<MainStore> makeTestStore(const QUrl &base, const QString &folder, const TestStoreOptions &options = {})
{
    StoreContext context;
    context.baseURL = [base] { return base; };
    context.token = options.tokenSource ? options.tokenSource : [token = options.token] { return std::optional<QString>(token); };
    context.sentDataAt = [] { return std::optional<QDateTime>(); };
    context.isRunningTests = options.runningTests;
    context.dataFolder = folder;
    context.transport = std::make_shared<CurlTransport>();
    context.clientHeader = QStringLiteral("1.0 (1); Test");
    context.dashboards = options.dashboards.decode ? options.dashboards : overview::overviewDashboardCodec();
    if (options.clock)
        context.clock = options.clock;
    if (options.sleeper)
        context.sleeper = options.sleeper;
    return std::make_unique<MainStore>(std::move(context));
}

} // namespace velmora::test

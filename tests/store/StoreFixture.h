#pragma once

#include "support/EventLoopWait.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "platform/CurlTransport.h"
#include "platform/Json.h"
#include "store/MainStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

// The store holds dashboards without knowing their type; the tests give it one of their own.
namespace velmora::overview {
struct DashboardPayload
{
    QByteArray bytes;
    std::optional<BriefHome> home;
};
} // namespace velmora::overview

namespace velmora::test {

// Reads what the brief run needs from an overview body: {"home": {"anchor": ..., "actions": [...]}}.
// A body containing "slow" takes 300 ms, so decodes can be made to finish out of order.
inline DashboardCodec testDashboardCodec()
{
    DashboardCodec codec;
    codec.decode = [](const QByteArray &bytes, DashboardPeriod) -> std::shared_ptr<const overview::DashboardPayload> {
        if (bytes.contains("slow"))
            QThread::msleep(300);
        const auto parsed = parseJson(bytes);
        if (!parsed || !parsed->isObject())
            return nullptr;
        auto payload = std::make_shared<overview::DashboardPayload>();
        payload->bytes = bytes;
        const JsonReader home = JsonReader(*parsed)["home"];
        if (home.isObject()) {
            BriefHome brief;
            brief.anchor = home["anchor"].lenient<QString>();
            const JsonReader actions = home["actions"];
            for (qsizetype i = 0; i < actions.size(); ++i)
                brief.actions.append({ actions.at(i)["appId"].lenient<QString>(), actions.at(i)["source"].lenient<QString>() });
            payload->home = brief;
        }
        return payload;
    };
    codec.briefHome = [](const overview::DashboardPayload &payload) { return payload.home; };
    return codec;
}

// Where the store asks for the tracked apps and the overview.
inline const QByteArray kOverviewPath = "/api/v1/mac/overview";

struct StoreFixture
{
    FakeServer fake;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeSleeper> sleeper = std::make_shared<FakeSleeper>(clock.get());
    QTemporaryDir data;
    std::optional<QString> token = QStringLiteral("token-1");
    std::optional<QDateTime> sentDataAt;
    QUrl base = fake.url();
    std::unique_ptr<MainStore> store;

    MainStore &make()
    {
        StoreContext context;
        context.baseURL = [this] { return base; };
        context.token = [this] { return token; };
        context.sentDataAt = [this] { return sentDataAt; };
        context.dataFolder = data.path();
        context.transport = std::make_shared<CurlTransport>();
        context.clientHeader = QStringLiteral("1.0 (1); Test");
        context.dashboards = testDashboardCodec();
        context.clock = clock;
        context.sleeper = sleeper;
        store = std::make_unique<MainStore>(std::move(context));
        return *store;
    }

    ViewCache diskOf(const QString &tokenText) const
    {
        return ViewCache(cacheIdentity(base, tokenText), data.path(), false, clock->now());
    }
};

} // namespace velmora::test

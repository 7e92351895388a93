#pragma once
// The setup guide on the loopback Velmora service, for the guide's widget tests.

#include "../app/AppStateHarness.h"
#include "SetupWidgetTesting.h"

#include "service/DeviceSignIn.h"
#include "store/MainStore.h"
#include "support/FakeVelmoraService.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace velmora::test {

inline const QByteArray kOverview = R"({"apps":[{"id":"a1","name":"First","app_store_id":111,"country":"us","is_competitor":false},)"
                             R"({"id":"a2","name":"Second","app_store_id":222,"country":"us","is_competitor":false}]})";

// Holds the sign-in worker in its first wait between polls until the test lets it go on.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;

    void wait()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return open; });
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

// The application state, the view store and the device sign-in, all on the loopback Velmora service.
struct GuideFixture
{
    FakeVelmoraService service;
    AppStateHarness harness;
    FakeClock signInClock;
    FakeSleeper signInSleeper { &signInClock };
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    QList<QUrl> opened;
    std::unique_ptr<AppState> state;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;
    std::unique_ptr<DeviceSignIn> signIn;

    GuideFixture()
    {
        harness.settings.setValue(SettingKey::baseURL, service.baseUrl().toString());
        service.server().on("GET", "/api/v1/asc/plan",
                            FakeReply::json(R"({"apps":[{"id":"a1","app_store_id":111,"name":"First"}]})"));
        service.server().on("GET", "/api/v1/mac/overview", FakeReply::json(kOverview));
        signInSleeper.setOnSleep([gate = gate](std::chrono::milliseconds) { gate->wait(); });
    }

    ~GuideFixture()
    {
        // A worker still held at the gate must be able to see its stop.
        gate->release();
    }

    void make()
    {
        state = harness.make();
        store = makeStoreFor(*state, data.path());
        signIn = std::make_unique<DeviceSignIn>(DeviceSignIn::Dependencies {
            service.transport(), signInSleeper, signInClock, QStringLiteral("1.0 (1); Test"),
            [this](const QUrl &url) { opened.append(url); }, [] { return QStringLiteral("Test computer"); } });
    }
};

inline void settleLayout()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace velmora::test

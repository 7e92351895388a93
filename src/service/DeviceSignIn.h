#pragma once

#include "platform/Clock.h"
#include "platform/HttpTransport.h"
#include "platform/Sleeper.h"
#include "service/AccountRecords.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <atomic>
#include <list>
#include <memory>
#include <thread>

namespace velmora {

// Signs this computer into the user's Velmora account by the device-code flow: ask the service for a
// one-time code, open its sign-in page in the browser, and poll until the user approves or refuses.
// Lives on the main thread; the requests and waits run on a worker thread and report back through
// queued calls. Each run carries a number: a cancelled or superseded run can never change the phase.
class DeviceSignIn final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeviceSignIn)

public:
    struct Phase
    {
        enum class Kind { Waiting, Failed, Idle, Requesting };

        Kind kind = Kind::Idle;
        QString userCode; // waiting: shown so the user can compare it with the browser page
        QUrl url; // waiting: the sign-in page
        QString message; // failed: a sentence for the user

        static Phase idle() { return {}; }
        static Phase requesting() { return { Kind::Requesting, {}, {}, {} }; }
        static Phase waiting(QString userCode, QUrl url) { return { Kind::Waiting, std::move(userCode), std::move(url), {} }; }
        static Phase failed(QString message) { return { Kind::Failed, {}, {}, std::move(message) }; }

        friend bool operator==(const Phase &, const Phase &) = default;
    };

    using OpenLink = std::function<void(const QUrl &)>;
    using SaveSignIn = std::function<void(const DeviceToken &)>;

    struct Dependencies
    {
        HttpTransport &transport;
        Sleeper &sleeper; // the waits between polls
        Clock &clock; // the code's deadline
        QString clientHeader; // VelmoraAPI::makeClientHeader
        OpenLink openLink; // opens an http(s) address in the default browser
        std::function<QString()> deviceName = {}; // the name the service registers; the computer's name when unset
    };

    explicit DeviceSignIn(Dependencies dependencies, QObject *parent = nullptr);
    ~DeviceSignIn() override;

    const Phase &phase() const { return m_phase; }

    // Starts a new flow against the service at baseUrl, abandoning any running one. On approval the
    // token goes to saveSignIn (on this thread), then the phase returns to idle.
    void startSignIn(const QUrl &baseUrl, SaveSignIn saveSignIn);
    // While waiting, opens the sign-in page again; otherwise does nothing.
    void openLinkAgain();
    // Stops the running flow, if any, and returns to idle.
    void cancel();

signals:
    void phaseChanged();

private:
    struct Flow;
    static void run(Flow flow, std::stop_token stop);

    void setPhase(Phase phase);
    void retireRunning();

    Dependencies m_deps;
    Phase m_phase;
    quint64 m_run = 0;
    struct Worker
    {
        std::shared_ptr<std::atomic_bool> done;
        std::jthread thread;
    };
    // The running flow last; stopped ones stay until they have ended, so nothing waits for them here.
    std::list<Worker> m_workers;
};

} // namespace velmora

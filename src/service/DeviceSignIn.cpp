/*
 * Runs the device-code sign-in on a worker thread and reports each step to the owning object
 * through queued calls. A run asks for a code, posts the sign-in page to be opened, then sleeps
 * and polls until it is approved, refused, expired or has failed too often. The phase and the run
 * number are touched only on the owner's thread. Starting or cancelling raises the run number,
 * which turns posts of earlier runs into no-ops. Stopped workers are kept in a list until they can
 * be joined without a long wait.
 */
#include "service/DeviceSignIn.h"

#include "platform/SystemInfo.h"
#include "platform/WebLink.h"
#include "service/VelmoraAPI.h"

#include <QPointer>

#include <algorithm>

namespace velmora {

namespace {

const char *const kTooManyAttempts = "Too many sign-in attempts. Wait a few minutes, then try again.";
const char *const kCouldNotReach = "Couldn't reach Velmora. Check your internet connection and try again.";
const char *const kBadLink = "Velmora sent a sign-in link this version can't open.";
const char *const kLostTouch = "Lost touch with Velmora while waiting. Try again.";
const char *const kTurnedDown = "Sign-in was turned down in the browser.";
const char *const kExpired = "That code expired. Start again.";

constexpr int kFailedPollsAllowed = 6;
constexpr qint64 kSlowDownSeconds = 5;
// Bounds on the service's numbers, so that arithmetic on them cannot overflow.
constexpr qint64 kLongestInterval = 24 * 60 * 60;
constexpr qint64 kLongestLifetime = 366LL * 24 * 60 * 60;

} // namespace

// All that a worker needs, moved into its thread so that it never reads the owner's members
// directly. The sleeper and clock are borrowed pointers and must outlive the worker.
struct DeviceSignIn::Flow
{
    VelmoraAPI api;
    Sleeper *sleeper;
    Clock *clock;
    std::function<QString()> deviceName;
    SaveSignIn saveSignIn;
    QPointer<DeviceSignIn> owner;
    quint64 run;
    std::shared_ptr<std::atomic_bool> done;

    // Runs `apply` on the owner's thread, only while this run is still the current one.
    void post(std::function<void(DeviceSignIn &)> apply) const
    {
        // The run number is compared when the queued call executes, not when it is posted. A
        // result already in the queue when the user cancels is therefore dropped as well.
        QMetaObject::invokeMethod(
            owner.data(),
            [owner = owner, run = run, apply = std::move(apply)] {
                if (owner && owner->m_run == run)
                    apply(*owner);
            },
            Qt::QueuedConnection);
    }

    void fail(const char *sentence) const
    {
        post([message = QString::fromUtf8(sentence)](DeviceSignIn &self) { self.setPhase(Phase::failed(message)); });
    }
};

DeviceSignIn::DeviceSignIn(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
}

DeviceSignIn::~DeviceSignIn()
{
    // Every worker posts to this object: each must have ended before it goes away.
    for (Worker &worker : m_workers)
        worker.thread.request_stop();
    // Destroying a jthread joins it. All stops were requested beforehand, so the workers wind down
    // side by side, and since their posts are queued rather than blocking, the join cannot
    // deadlock on this thread.
    m_workers.clear();
}

void DeviceSignIn::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = std::move(phase);
    emit phaseChanged();
}

void DeviceSignIn::retireRunning()
{
    // Makes every post of the earlier run stale at once, even if its worker has yet to notice the
    // stop request.
    ++m_run;
    for (Worker &worker : m_workers)
        worker.thread.request_stop();
    // Stopped workers end promptly; only the ones already done are joined here.
    m_workers.remove_if([](const Worker &worker) { return worker.done->load(); });
}

void DeviceSignIn::startSignIn(const QUrl &baseUrl, SaveSignIn saveSignIn)
{
    retireRunning();
    // Passing through idle makes a restart during Requesting visible: setPhase ignores an equal
    // phase and would emit nothing.
    setPhase(Phase::idle());
    setPhase(Phase::requesting());

    // Shared by the worker, which sets it as its last step, and the list entry, where
    // retireRunning reads it.
    auto done = std::make_shared<std::atomic_bool>(false);
    Flow flow {
        VelmoraAPI(baseUrl, std::nullopt, m_deps.transport, m_deps.clientHeader),
        &m_deps.sleeper,
        &m_deps.clock,
        m_deps.deviceName ? m_deps.deviceName : std::function<QString()>(computerName),
        std::move(saveSignIn),
        QPointer<DeviceSignIn>(this),
        m_run,
        done,
    };
    m_workers.push_back(Worker { done, std::jthread([flow = std::move(flow)](std::stop_token stop) mutable {
                                     // Copied out first, because the next line moves the flow
                                     // away.
                                     const auto finished = flow.done;
                                     run(std::move(flow), stop);
                                     finished->store(true);
                                 }) });
}

void DeviceSignIn::openLinkAgain()
{
    if (m_phase.kind == Phase::Kind::Waiting && m_deps.openLink)
        m_deps.openLink(m_phase.url);
}

void DeviceSignIn::cancel()
{
    retireRunning();
    setPhase(Phase::idle());
}

void DeviceSignIn::run(Flow flow, std::stop_token stop)
{
    QString name = flow.deviceName ? flow.deviceName().trimmed() : QString();
    if (name.isEmpty())
        name = QStringLiteral("Computer");

    auto code = flow.api.requestDeviceCode(name, stop);
    if (!code) {
        // A cancelled request ends silently; whoever stopped the run has already taken charge of
        // the phase.
        if (code.error().isCancelled())
            return;
        // Status 429 means too many requests and gets its own sentence; every other failure reads
        // as a connection problem.
        const VelmoraError *error = code.error().serviceError();
        flow.fail(error && error->kind == VelmoraError::Kind::Http && error->status == 429 ? kTooManyAttempts
                                                                                             : kCouldNotReach);
        return;
    }

    // The address with the code filled in is preferred. Strict mode makes a malformed address
    // invalid instead of repairing it.
    const QUrl link(code->verificationUriComplete.value_or(code->verificationUri), QUrl::StrictMode);
    if (!isWebLink(link)) {
        flow.fail(kBadLink);
        return;
    }
    flow.post([userCode = code->userCode, link](DeviceSignIn &self) {
        self.setPhase(Phase::waiting(userCode, link));
        if (self.m_deps.openLink)
            self.m_deps.openLink(link);
    });

    // The deadline counts from the moment the answer arrived. A lifetime of zero skips the loop
    // and ends as expired.
    const QDateTime deadline = flow.clock->now().addSecs(std::min(code->expiresIn, kLongestLifetime));
    qint64 interval = std::clamp<qint64>(code->interval, 1, kLongestInterval);
    int failedPolls = 0;

    while (flow.clock->now() < deadline) {
        // The wait comes before each poll, the first included. A false result ends the run without
        // a message.
        if (!flow.sleeper->sleepFor(std::chrono::seconds(interval), stop))
            return;
        auto poll = flow.api.pollDeviceToken(code->deviceCode, stop);
        if (!poll) {
            if (poll.error().isCancelled())
                return;
            // The sixth failed poll gives up. A Pending answer resets the count, while SlowDown
            // leaves it as it is.
            if (++failedPolls >= kFailedPollsAllowed) {
                flow.fail(kLostTouch);
                return;
            }
            continue;
        }
        switch (poll->kind) {
        case TokenPoll::Kind::Pending:
            failedPolls = 0;
            break;
        case TokenPoll::Kind::SlowDown:
            // Lasts for the rest of the run: an interval of 5 seconds becomes 10, then 15 on the
            // next such answer.
            interval = std::min(interval + kSlowDownSeconds, kLongestInterval);
            break;
        case TokenPoll::Kind::Denied:
            flow.fail(kTurnedDown);
            return;
        case TokenPoll::Kind::Expired:
            flow.fail(kExpired);
            return;
        case TokenPoll::Kind::Approved:
            // Saving happens on the owner's thread behind the run check, so an approval that
            // arrives after a cancel is not saved. The token is stored before the phase turns
            // idle.
            flow.post([token = *poll->token, save = flow.saveSignIn](DeviceSignIn &self) {
                if (save)
                    save(token);
                self.setPhase(Phase::idle());
            });
            return;
        }
    }
    flow.fail(kExpired);
}

} // namespace velmora

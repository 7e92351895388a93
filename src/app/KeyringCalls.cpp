/*
 * Turns a secret store with callbacks into ordered calls answered on this object's thread. Reads
 * and changes go through enqueue, which allows one call at a time per secret; dispatch sends it
 * under a time limit, and the answer runs the callback before release sends the next in line.
 * m_out counts unanswered calls, queued ones included. waitingChanged tells when a wait begins or
 * ends and when calls become overdue or stop being so.
 */
#include "app/KeyringCalls.h"

#include "app/Timers.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QThread>

namespace velmora {

KeyringCalls::KeyringCalls(SecretStore &store, std::chrono::milliseconds timeLimit, Timers *timers, QObject *parent)
    : QObject(parent), m_store(store), m_timeLimit(timeLimit)
{
    if (!timers)
        m_ownTimers = std::make_unique<QtTimers>();
    m_timers = timers ? timers : m_ownTimers.get();
}

// Limits that have fired are already out of m_limits, so what is cancelled here is still pending.
// A Timers passed in must outlive this object.
KeyringCalls::~KeyringCalls()
{
    for (const auto &[call, timer] : m_limits)
        m_timers->cancel(timer);
}

// Calls on different secrets run side by side, those on one secret in the order asked: a read of
// Token asked during its write is sent after the write is answered.
template<class T>
void KeyringCalls::enqueue(SecretKey key, std::function<void(std::function<void(T)>)> send, std::function<void(T)> then)
{
    ++m_out;
    KeyQueue &queue = m_queues[key];
    if (!queue.busy) {
        queue.busy = true;
        return dispatch<T>(key, send, std::move(then));
    }
    queue.waiting.push_back([this, key, send = std::move(send), then = std::move(then)] { dispatch<T>(key, send, then); });
}

template<class T>
void KeyringCalls::dispatch(SecretKey key, const std::function<void(std::function<void(T)>)> &send, std::function<void(T)> then)
{
    const quint64 call = m_nextCall++;
    // Started before the send, because the store may answer inside it and answered must find the
    // timer to cancel.
    startLimit(call);
    // The answer may come on the store's thread after this object is gone: that thread only copies the
    // guard and posts to this thread's dispatcher, which outlives it; the guard is read over here.
    const QPointer<KeyringCalls> self(this);
    QThread *const home = thread();
    send([self, home, key, call, then = std::move(then)](T answer) {
        auto deliver = [self, key, call, then, answer] {
            if (!self)
                return;
            --self->m_out;
            self->answered(call);
            then(answer);
            // The callback may have destroyed this object.
            if (!self)
                return;
            // After `then`, so that what it asks about the same secret waits behind what was asked before.
            self->release(key);
            // Only now, so that the next call of a chain keeps the wait said without a flicker.
            if (self)
                self->settle();
        };
        if (QThread::currentThread() == home)
            deliver();
        else if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(home))
            QMetaObject::invokeMethod(dispatcher, std::move(deliver), Qt::QueuedConnection);
    });
}

void KeyringCalls::release(SecretKey key)
{
    KeyQueue &queue = m_queues[key];
    if (queue.waiting.empty()) {
        queue.busy = false;
        return;
    }
    // Taken off the queue before it runs, since an answer inside the call comes back into release.
    // The queue stays busy meanwhile.
    std::function<void()> next = std::move(queue.waiting.front());
    queue.waiting.pop_front();
    next();
}

// A call past its limit is not given up: it is marked overdue, and a late answer is still
// delivered. A second overdue call emits nothing more.
void KeyringCalls::startLimit(quint64 call)
{
    const QPointer<KeyringCalls> self(this);
    m_limits[call] = m_timers->start(m_timeLimit, [self, call] {
        if (!self)
            return;
        self->m_limits.erase(call);
        self->m_overdueCalls.insert(call);
        if (!std::exchange(self->m_overdue, true))
            emit self->waitingChanged();
    });
}

void KeyringCalls::answered(quint64 call)
{
    if (const auto timer = m_limits.find(call); timer != m_limits.end()) {
        m_timers->cancel(timer->second);
        m_limits.erase(timer);
    }
    m_overdueCalls.erase(call);
    // Another call still past its limit keeps the keyring said to be silent.
    if (m_overdueCalls.empty() && std::exchange(m_overdue, false))
        emit waitingChanged();
}

// Callers come here after sending, so calls answered on the spot leave m_out at 0 and no wait is
// shown.
void KeyringCalls::announce()
{
    if (m_out == 0 || m_announced)
        return;
    m_announced = true;
    emit waitingChanged();
}

void KeyringCalls::settle()
{
    if (m_out > 0)
        return;
    if (std::exchange(m_announced, false))
        emit waitingChanged();
}

void KeyringCalls::read(const std::vector<SecretKey> &keys, std::function<void(Reads)> then)
{
    struct Gathering
    {
        Reads reads;
        std::size_t missing = 0;
        std::function<void(Reads)> then;
    };
    // The full count is set before the first call goes out; counting up along the way would let an
    // immediate answer finish the gathering early.
    auto gathering = std::make_shared<Gathering>(Gathering { {}, keys.size(), std::move(then) });
    // With no keys, no answer would come to bring the count to zero.
    if (keys.empty())
        return gathering->then({});
    for (SecretKey key : keys) {
        enqueue<SecretRead>(key,
            [this, key](std::function<void(SecretRead)> answer) { m_store.readThen(key, std::move(answer)); },
            [gathering, key](const SecretRead &read) {
                gathering->reads.insert_or_assign(key, read);
                if (--gathering->missing == 0)
                    gathering->then(std::move(gathering->reads));
            });
    }
    announce();
}

// A secret not asked for, a failed read and a secret without a value all give nullopt; statusOf
// tells a locked or silent keyring apart.
std::optional<QString> KeyringCalls::valueOf(const Reads &reads, SecretKey key)
{
    const auto found = reads.find(key);
    if (found == reads.end())
        return std::nullopt;
    return found->second.valueOr(std::nullopt);
}

KeyringStatus KeyringCalls::statusOf(const KeychainError &error)
{
    switch (error.status) {
    case KeychainError::kDismissed:
    case KeychainError::kLocked:
        return KeyringStatus::Locked;
    case KeychainError::kUnavailable:
        return KeyringStatus::Silent;
    // Open covers the remaining errors too, so it does not say that the call succeeded.
    default:
        return KeyringStatus::Open;
    }
}

KeyringStatus KeyringCalls::statusOf(const SecretWrite &write)
{
    return write ? KeyringStatus::Open : statusOf(write.error());
}

// Silent outranks Locked, and Locked outranks Open, whatever the order of the reads.
KeyringStatus KeyringCalls::statusOf(const Reads &reads)
{
    KeyringStatus status = KeyringStatus::Open;
    for (const auto &[key, read] : reads) {
        if (read)
            continue;
        const KeyringStatus held = statusOf(read.error());
        if (held == KeyringStatus::Silent)
            return held;
        if (held == KeyringStatus::Locked)
            status = held;
    }
    return status;
}

// The first failure ends the chain and is reported; changes already made stay made.
void KeyringCalls::change(std::vector<Change> changes, std::function<void(SecretWrite)> then)
{
    stepChanges(std::make_shared<std::vector<Change>>(std::move(changes)), 0, StopAt::Failure, std::move(then));
}

// Goes on past a failed change unless the keyring is locked or silent, so Done means that the end
// was reached, not that each change succeeded.
void KeyringCalls::changeEach(std::vector<Change> changes, std::function<void(SecretWrite)> then)
{
    stepChanges(std::make_shared<std::vector<Change>>(std::move(changes)), 0, StopAt::HeldBack, std::move(then));
}

void KeyringCalls::stepChanges(std::shared_ptr<std::vector<Change>> changes, std::size_t next, StopAt stop,
                               std::function<void(SecretWrite)> then)
{
    if (next == changes->size())
        return then(Done {});
    const SecretKey key = changes->at(next).first;
    const std::optional<QString> value = changes->at(next).second;
    enqueue<SecretWrite>(key,
        [this, key, value](std::function<void(SecretWrite)> answer) {
            if (value)
                m_store.writeThen(*value, key, std::move(answer));
            else
                m_store.removeThen(key, std::move(answer));
        },
        [this, changes, next, stop, then](const SecretWrite &result) {
            if (!result && (stop == StopAt::Failure || statusOf(result) != KeyringStatus::Open))
                return then(result);
            stepChanges(changes, next + 1, stop, then);
        });
    announce();
}

} // namespace velmora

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

KeyringCalls::~KeyringCalls()
{
    if (m_limitTimer)
        m_timers->cancel(*m_limitTimer);
}

template<class T>
std::function<void(T)> KeyringCalls::answerHere(std::function<void(T)> then)
{
    callOut();
    // The answer may come on the store's thread after this object is gone: that thread only copies the
    // guard and posts to this thread's dispatcher, which outlives it; the guard is read over here.
    const QPointer<KeyringCalls> self(this);
    QThread *const home = thread();
    return [self, home, then = std::move(then)](T answer) {
        auto deliver = [self, then, answer] {
            if (!self)
                return;
            --self->m_out;
            then(answer);
            // Only now, so that the next call of a chain keeps the wait said without a flicker.
            if (self)
                self->settle();
        };
        if (QThread::currentThread() == home)
            deliver();
        else if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(home))
            QMetaObject::invokeMethod(dispatcher, std::move(deliver), Qt::QueuedConnection);
    };
}

void KeyringCalls::callOut()
{
    ++m_out;
    if (m_limitTimer)
        return;
    const QPointer<KeyringCalls> self(this);
    m_limitTimer = m_timers->start(m_timeLimit, [self] {
        if (!self)
            return;
        self->m_limitTimer.reset();
        self->m_overdue = true;
        emit self->waitingChanged();
    });
}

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
    if (m_limitTimer)
        m_timers->cancel(*std::exchange(m_limitTimer, std::nullopt));
    m_overdue = false;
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
    auto gathering = std::make_shared<Gathering>(Gathering { {}, keys.size(), std::move(then) });
    if (keys.empty())
        return gathering->then({});
    for (SecretKey key : keys) {
        m_store.readThen(key, answerHere<SecretRead>([gathering, key](const SecretRead &read) {
            gathering->reads.insert_or_assign(key, read);
            if (--gathering->missing == 0)
                gathering->then(std::move(gathering->reads));
        }));
    }
    announce();
}

std::optional<QString> KeyringCalls::valueOf(const Reads &reads, SecretKey key)
{
    const auto found = reads.find(key);
    if (found == reads.end())
        return std::nullopt;
    return found->second.valueOr(std::nullopt);
}

void KeyringCalls::change(std::vector<Change> changes, std::function<void(SecretWrite)> then)
{
    stepChanges(std::make_shared<std::vector<Change>>(std::move(changes)), 0, true, std::move(then));
}

void KeyringCalls::changeEach(std::vector<Change> changes, std::function<void()> then)
{
    stepChanges(std::make_shared<std::vector<Change>>(std::move(changes)), 0, false,
        [then = std::move(then)](const SecretWrite &) { then(); });
}

void KeyringCalls::stepChanges(std::shared_ptr<std::vector<Change>> changes, std::size_t next, bool stopOnFailure,
                               std::function<void(SecretWrite)> then)
{
    if (next == changes->size())
        return then(Done {});
    auto written = answerHere<SecretWrite>([this, changes, next, stopOnFailure, then](const SecretWrite &result) {
        if (!result && stopOnFailure)
            return then(result);
        stepChanges(changes, next + 1, stopOnFailure, then);
    });
    const auto &[key, value] = changes->at(next);
    if (value)
        m_store.writeThen(*value, key, std::move(written));
    else
        m_store.removeThen(key, std::move(written));
    announce();
}

} // namespace velmora

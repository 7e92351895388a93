#pragma once

#include "appstoreconnect/SecretStore.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace velmora {

class Timers;

// What the keyring's answers say of the secrets: it gave them (or refused them for a reason of their
// own), or it held them back, having stayed locked (its prompt dismissed, or none offered) or not
// answered (no service, no reply in time, gone while it prompted). Held back, a secret is unknown,
// never absent, and asking again only prompts again.
enum class KeyringStatus { Open, Locked, Silent };

// The secret store as the main thread uses it: every call is handed to the store and its answer comes
// back here as a value, on this object's thread, so nothing on this thread ever waits for the keyring.
// The calls about one secret reach the store one at a time, in the order they were made (a removal
// asked after a write is made after it, whatever order the store would answer them in); calls about
// different secrets go out together. While calls are out it says so (waiting()), and once one has been
// at the store longer than the time limit without an answer it says the keyring is not answering
// (overdue()). Nothing is given up: a late answer still continues the work that asked, once.
class KeyringCalls final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyringCalls)
public:
    using Reads = std::map<SecretKey, SecretRead>;
    // A secret's new value; none removes it.
    using Change = std::pair<SecretKey, std::optional<QString>>;

    // `timers` runs the time limit; none: timers of this object's own.
    KeyringCalls(SecretStore &store, std::chrono::milliseconds timeLimit, Timers *timers, QObject *parent = nullptr);
    ~KeyringCalls() override;

    // Reads every key at once; `then` gets them all when the last arrives.
    void read(const std::vector<SecretKey> &keys, std::function<void(Reads)> then);
    // A secret of a read; an unreadable one counts as absent.
    static std::optional<QString> valueOf(const Reads &reads, SecretKey key);
    // Whether the keyring held an answer back; of reads, a silent keyring wins over a locked one, which
    // wins over reads it gave.
    static KeyringStatus statusOf(const KeychainError &error);
    static KeyringStatus statusOf(const SecretWrite &write);
    static KeyringStatus statusOf(const Reads &reads);
    // Makes the changes one after another, stopping at the first that fails; `then` gets that failure
    // or success.
    void change(std::vector<Change> changes, std::function<void(SecretWrite)> then);
    // Makes every change, one after another, whichever of them fails, but for one the keyring held
    // back: that ends the rest. `then` gets that answer, or success after the last.
    void changeEach(std::vector<Change> changes, std::function<void(SecretWrite)> then);

    // Said only of calls the store did not answer at once.
    bool waiting() const { return m_announced; }
    bool overdue() const { return m_overdue; }

signals:
    void waitingChanged();

private:
    // One call to the store: `send` hands it over with the answer's continuation, which runs here.
    template<class T>
    void enqueue(SecretKey key, std::function<void(std::function<void(T)>)> send, std::function<void(T)> then);
    template<class T>
    void dispatch(SecretKey key, const std::function<void(std::function<void(T)>)> &send, std::function<void(T)> then);
    void release(SecretKey key); // the key's call answered: the next one for it goes out
    void startLimit(quint64 call);
    void answered(quint64 call);
    void settle(); // after an answer: when none is out, the wait is over
    void announce();
    enum class StopAt { Failure, HeldBack };
    void stepChanges(std::shared_ptr<std::vector<Change>> changes, std::size_t next, StopAt stop,
        std::function<void(SecretWrite)> then);

    struct KeyQueue
    {
        bool busy = false; // a call about the key is at the store
        std::deque<std::function<void()>> waiting;
    };

    SecretStore &m_store;
    std::chrono::milliseconds m_timeLimit;
    std::unique_ptr<Timers> m_ownTimers;
    Timers *m_timers;
    int m_out = 0; // calls made and not answered yet, queued ones too
    bool m_overdue = false;
    bool m_announced = false;
    std::map<SecretKey, KeyQueue> m_queues;
    quint64 m_nextCall = 1;
    std::map<quint64, quint64> m_limits; // a call at the store: its time limit's timer
    std::set<quint64> m_overdueCalls; // calls at the store past their time limit
};

} // namespace velmora

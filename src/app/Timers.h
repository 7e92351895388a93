#pragma once

#include <QHash>
#include <QObject>

#include <chrono>
#include <functional>

namespace velmora {

// One-shot timers on the main thread. The scheduler and the update gate take them by constructor so
// that tests move time forward themselves instead of waiting.
class Timers
{
public:
    using Id = quint64;
    virtual ~Timers() = default;
    virtual Id start(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
    // Cancelling a timer that already fired (or an unknown id) does nothing.
    virtual void cancel(Id id) = 0;
};

// Coarse QTimers: these waits are minutes to hours long, and exactness buys nothing but wake-ups.
class QtTimers final : public QObject, public Timers
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QtTimers)
public:
    explicit QtTimers(QObject *parent = nullptr);
    ~QtTimers() override;

    Id start(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(Id id) override;

private:
    QHash<Id, QObject *> m_timers;
    Id m_next = 1;
};

} // namespace velmora

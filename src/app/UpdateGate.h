#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <optional>

namespace velmora {

class Timers;

// Installs an update that waits for the application to quit as soon as nothing would be disturbed:
// no sync running and no window on screen. While busy, it looks again every five minutes.
class UpdateGate final
{
public:
    static constexpr std::chrono::seconds kRetryEvery { 300 };

    UpdateGate(Timers &timers, std::function<bool()> isIdle);
    ~UpdateGate();
    UpdateGate(const UpdateGate &) = delete;
    UpdateGate &operator=(const UpdateGate &) = delete;

    // The updater's "ready to install on quit": keeps the install (replacing an earlier one), tries
    // it now and answers true, that is, the application runs the install itself.
    bool updateReadyToInstall(std::function<void()> install);
    void installUpdateIfIdle();

    bool hasWaitingUpdate() const { return bool(m_install); }
    bool retryPending() const { return m_retry.has_value(); }

private:
    Timers &m_timers;
    std::function<bool()> m_isIdle;
    std::function<void()> m_install;
    std::optional<quint64> m_retry;
};

} // namespace velmora

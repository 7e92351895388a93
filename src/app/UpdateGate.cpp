/*
 * Keeps one install callback until the idle test passes, testing when it arrives, whenever
 * installUpdateIfIdle() is called and when the retry timer fires. At most one retry is pending at
 * a time.
 */
#include "app/UpdateGate.h"

#include "app/Timers.h"

namespace velmora {

UpdateGate::UpdateGate(Timers &timers, std::function<bool()> isIdle) : m_timers(timers), m_isIdle(std::move(isIdle)) { }

UpdateGate::~UpdateGate()
{
    if (m_retry)
        m_timers.cancel(*m_retry);
}

bool UpdateGate::updateReadyToInstall(std::function<void()> install)
{
    m_install = std::move(install);
    installUpdateIfIdle();
    return true;
}

void UpdateGate::installUpdateIfIdle()
{
    if (!m_install)
        return;
    if (m_isIdle()) {
        // Taken out before it runs, so a call back into this gate from the install does not start
        // the same one again.
        std::function<void()> install = std::exchange(m_install, nullptr);
        if (m_retry)
            m_timers.cancel(*std::exchange(m_retry, std::nullopt));
        install();
        return;
    }
    if (m_retry)
        return;
    m_retry = m_timers.start(kRetryEvery, [this] {
        m_retry.reset();
        installUpdateIfIdle();
    });
}

} // namespace velmora

#include "app/LaunchProbe.h"

#include "platform/SystemInfo.h"

#include <QDateTime>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace velmora {

void exitWhenReadyIfAsked()
{
    if (!qEnvironmentVariableIsSet("VELMORA_EXIT_WHEN_READY"))
        return;
    bool ok = false;
    const int settleMs = qEnvironmentVariableIntValue("VELMORA_EXIT_WHEN_READY", &ok);
    QTimer::singleShot(0, [settleMs = ok ? qMax(0, settleMs) : 0] {
        std::printf("ready_at_ms=%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
        QTimer::singleShot(settleMs, [] {
            const std::optional<qint64> kilobytes = residentKilobytes();
            std::printf("rss_kb=%s\n", kilobytes ? QByteArray::number(*kilobytes).constData() : "unknown");
            std::fflush(stdout);
            std::_Exit(0);
        });
    });
}

} // namespace velmora

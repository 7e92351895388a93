#include "app/LaunchProbe.h"

#include <QDateTime>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace velmora {

namespace {

QByteArray residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "unknown";
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0);
    }
    return "unknown";
}

} // namespace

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
            std::printf("rss_kb=%s\n", residentKilobytes().constData());
            std::fflush(stdout);
            std::_Exit(0);
        });
    });
}

} // namespace velmora

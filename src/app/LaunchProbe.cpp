/*
 * Measures a launch: timeline marks go to the log, while the ready, finished and memory figures go
 * to standard output as name=value lines. The exit runs through two nested single-shot timers, the
 * first firing when the event loop turns and the second after the settling time, where the process
 * ends.
 */
#include "app/LaunchProbe.h"

#include "platform/SystemInfo.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace velmora {

Q_LOGGING_CATEGORY(lcLaunch, "com.quenwick.velmora.launch", QtInfoMsg)

void launchMark(const char *what)
{
    if (!lcLaunch().isDebugEnabled())
        return;
    static QElapsedTimer sinceFirst;
    // The clock starts at the first mark that is logged, and later marks share it, so that first
    // one reads about 0 ms.
    if (!sinceFirst.isValid())
        sinceFirst.start();
    const std::optional<qint64> kilobytes = residentKilobytes();
    qCDebug(lcLaunch, "%6.1f ms %7lld kB  %s", double(sinceFirst.nsecsElapsed()) / 1e6,
        static_cast<long long>(kilobytes.value_or(-1)), what);
}

void reportLaunchFinishedIfAsked()
{
    if (!qEnvironmentVariableIsSet("VELMORA_EXIT_WHEN_READY"))
        return;
    std::printf("finished_at_ms=%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    std::fflush(stdout);
}

void exitWhenReadyIfAsked()
{
    if (!qEnvironmentVariableIsSet("VELMORA_EXIT_WHEN_READY"))
        return;
    bool ok = false;
    const int settleMs = qEnvironmentVariableIntValue("VELMORA_EXIT_WHEN_READY", &ok);
    // A value that is no number, or a negative one, settles for 0 ms: "abc" and "-5" both give 0,
    // "1500" gives 1500.
    QTimer::singleShot(0, [settleMs = ok ? qMax(0, settleMs) : 0] {
        launchMark("ready: the event loop turns");
        std::printf("ready_at_ms=%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
        QTimer::singleShot(settleMs, [] {
            launchMark("settled");
            const std::optional<qint64> kilobytes = residentKilobytes();
            // What that memory is, by mapped file; read after the figure, since reading takes memory.
            for (const ResidentPart &part : residentParts())
                std::printf("rss_part=%lld %s\n", static_cast<long long>(part.kilobytes), part.name.toUtf8().constData());
            std::printf("rss_kb=%s\n", kilobytes ? QByteArray::number(*kilobytes).constData() : "unknown");
            std::fflush(stdout);
            // _Exit() runs no destructors or exit handlers and may drop buffered output, so the
            // flush has to come before it.
            std::_Exit(0);
        });
    });
}

} // namespace velmora

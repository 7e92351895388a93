/*
 * Checks the choice a starting copy makes between being primary, guest or handing over, and the
 * registry through which copies find each other. The decision rows feed made-up records to
 * decideInstanceRole(), which needs no process. The registry tests use records in a temporary
 * folder and real processes, because a record counts only while its pid and start time fit a
 * running one. Child processes and requests run in real time, whereas the guard's follow-up waits
 * on a fake clock until the test advances it.
 */
#include "app/SingleInstance.h"
#include "support/FakeTimers.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

Q_DECLARE_METATYPE(QList<velmora::InstanceRecord>)

namespace {

// The start time follows from the pid, so copy(10, ...) starts at 1010 and records with different
// pids differ in both values.
InstanceRecord copy(qint64 pid, const QString &program)
{
    return { pid, quint64(1000 + pid), program };
}

const QString kInstalled = QStringLiteral("/usr/bin/velmora");
const QString kDownloaded = QStringLiteral("/home/me/Downloads/velmora/velmora");

void writeRecord(const QString &folder, const InstanceRecord &record)
{
    // A record for pid 4711 is 4711.instance, with pid, start time and program on a line each. The
    // layout must stay what the registry reads, since this plants a record for a process that
    // never registered itself.
    QFile file(folder + QLatin1Char('/') + QString::number(record.pid) + QStringLiteral(".instance"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(record.pid) + '\n' + QByteArray::number(record.startTime) + '\n' + record.program.toUtf8() + '\n');
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void decision_data()
    {
        QTest::addColumn<QList<InstanceRecord>>("others");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("ended");

        using Role = InstanceDecision::Role;
        QTest::newRow("alone, from anywhere") << QList<InstanceRecord>() << kDownloaded << false << int(Role::Primary) << 0;
        QTest::newRow("downloaded beside installed") << QList { copy(10, kInstalled) } << kDownloaded << false << int(Role::Guest) << 0;
        QTest::newRow("installed beside downloaded") << QList { copy(10, kDownloaded) } << kInstalled << true << int(Role::Primary) << 1;
        // Being installed doesn't protect a copy at another path: both others are to end, hence 2.
        QTest::newRow("installed beside other installed") << QList { copy(10, QStringLiteral("/opt/velmora/velmora")), copy(11, kDownloaded) }
                                                          << kInstalled << true << int(Role::Primary) << 2;
        QTest::newRow("same installation again") << QList { copy(10, kInstalled) } << kInstalled << true << int(Role::HandOver) << 0;
        // The same path decides before the installed copy at pid 10 does; otherwise this row would
        // come out as Guest, like the second one.
        QTest::newRow("same downloaded copy again") << QList { copy(10, kInstalled), copy(11, kDownloaded) } << kDownloaded << false
                                                    << int(Role::HandOver) << 0;
    }
    void decision()
    {
        QFETCH(QList<InstanceRecord>, others);
        QFETCH(QString, program);
        QFETCH(bool, installed);
        QFETCH(int, role);
        QFETCH(int, ended);
        const InstanceDecision decision = decideInstanceRole(others, program, installed);
        QCOMPARE(int(decision.role), role);
        QCOMPARE(decision.toEnd.size(), ended);
        QCOMPARE(decision.reopen.has_value(), role == int(InstanceDecision::Role::HandOver));
    }

    void registryCountsOnlyVerifiedCopies()
    {
        QTemporaryDir dir;
        QProcess sleeper;
        // A real child plays the other copy, so its pid and start time can be verified. Thirty
        // seconds outlast the checks, and a TERM ends it sooner.
        sleeper.start(QStringLiteral("sleep"), { QStringLiteral("30") });
        QVERIFY(sleeper.waitForStarted());
        const qint64 pid = sleeper.processId();
        QTRY_VERIFY(InstanceRegistry::startTimeOf(pid) != 0);
        const InstanceRecord alive { pid, InstanceRegistry::startTimeOf(pid), kDownloaded };
        const InstanceRecord reused { pid + 0, alive.startTime + 1, kInstalled }; // same pid, another start
        writeRecord(dir.path(), alive);
        // Files beside the records are no records: read as one, they would be removed as unreadable.
        const QStringList others { QStringLiteral("notes.txt"), QStringLiteral("7.instance.old"),
                                   QStringLiteral("instance") };
        for (const QString &name : others) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        InstanceRegistry registry(dir.path());
        QCOMPARE(registry.otherCopies(), QList { alive });
        for (const QString &name : others)
            QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
        QVERIFY(InstanceRegistry::isRunning(alive));
        QVERIFY(!InstanceRegistry::isRunning(reused));
        // Pids are handed out again, so a matching pid with another start time is a stranger.
        // kill() has to refuse it, and the sleeper must still run afterwards.
        QVERIFY(!InstanceRegistry::kill(reused));
        QVERIFY(sleeper.state() == QProcess::Running);

        // An installed copy ends it: asked first (it has no socket, so a TERM), killed after 3 s.
        FakeClock clock;
        FakeTimers timers(clock);
        SingleInstance guard(registry, timers);
        QCOMPARE(guard.check(kInstalled, true), InstanceDecision::Role::Primary);
        QVERIFY(sleeper.waitForFinished(5000));
        // The sleeper is already gone in real time, but the follow-up is still pending because the
        // fake clock hasn't moved.
        QCOMPARE(timers.pendingCount(), 1);
        timers.advance(std::chrono::seconds(3));
        QTRY_VERIFY(registry.otherCopies().isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QString::number(pid) + QStringLiteral(".instance"))));
        QVERIFY(QFile::exists(dir.filePath(QString::number(::getpid()) + QStringLiteral(".instance"))));
        // Our own record arrived whole under its name: nothing written on the way is left beside it.
        QCOMPARE(QDir(dir.path()).entryList({ QStringLiteral("*.partial") }, QDir::Files), QStringList());
    }

    void requestsReachTheRegisteredCopy()
    {
        QTemporaryDir dir;
        // Two registries on one folder play both copies inside this process, so the record they
        // share carries our own pid.
        InstanceRegistry running(dir.path());
        QVERIFY(running.registerSelf(kInstalled));
        QSignalSpy reopen(&running, &InstanceRegistry::reopenRequested);
        QSignalSpy quit(&running, &InstanceRegistry::quitRequested);
        const InstanceRecord self { ::getpid(), InstanceRegistry::startTimeOf(::getpid()), kInstalled };

        InstanceRegistry other(dir.path());
        QVERIFY(other.send(self, InstanceRegistry::Request::Reopen));
        QTRY_COMPARE(reopen.count(), 1);
        QVERIFY(other.send(self, InstanceRegistry::Request::Quit));
        QTRY_COMPARE(quit.count(), 1);

        running.unregisterSelf();
        QVERIFY(!other.send(self, InstanceRegistry::Request::Reopen));
        // Sockets aren't regular files: without QDir::System a leftover one would go unlisted and
        // the check would pass regardless.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::System).isEmpty());
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"

// Two real processes sharing one instance registry: this test program starts copies of itself in a
// child mode that runs the application controller with in-memory stores.

#include "platform/Settings.h"
#include "appstoreconnect/InMemorySecretStore.h"
#include "desktop/AppDelegate.h"
#include "support/PlaceholderContent.h"

#include <QApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace velmora;

namespace {

// Flushed per line because stdout is a pipe here and would otherwise be buffered in blocks,
// leaving the waiting parent without the line.
void say(const char *line)
{
    std::fprintf(stdout, "%s\n", line);
    std::fflush(stdout);
}

// The child: argv = <self> --child <program> <folder>
int childMain(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Closing the last window doesn't end the process by itself, so a guest that quits after its
    // window closes does so through the delegate.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString program = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);

    DesktopEnvironment env;
    // With all three secrets stored the copy counts as ready. Secrets and settings live in this
    // process's memory; what copies share is the folder paths below.
    auto secrets = std::make_shared<InMemorySecretStore>();
    (void)secrets->write(QStringLiteral("tok"), SecretKey::Token);
    (void)secrets->write(QStringLiteral("KEYID12345"), SecretKey::KeyId);
    (void)secrets->write(QStringLiteral("pem"), SecretKey::PrivateKey);
    auto settings = std::make_shared<MemorySettings>();
    settings->setValue(SettingKey::lastSuccessfulSync, QDateTime::currentDateTimeUtc());
    env.secrets = secrets;
    env.settings = settings;
    env.program = program;
    env.home = folder + QStringLiteral("/home");
    env.runtimeFolder = folder + QStringLiteral("/run");
    env.configFolder = folder + QStringLiteral("/config");
    env.dataFolder = folder + QStringLiteral("/data");
    env.trayAvailable = [] { return false; };

    AppDelegate delegate(std::move(env), test::placeholderContent());
    // Connected before launch(), which can already show the window: "main-shown" therefore
    // precedes "primary" or "guest", the order the tests expect.
    QObject::connect(&delegate, &AppDelegate::mainWindowShown, &delegate, [] { say("main-shown"); });
    if (delegate.launch() == AppDelegate::LaunchResult::Exit) {
        say("handed-over");
        return 0;
    }
    say(delegate.isGuest() ? "guest" : "primary");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &delegate, [&delegate, &input] {
        char buffer[64];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        // At end of input the descriptor stays readable, so the notifier would keep firing if left
        // enabled.
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        // One read is taken as one command, so a caller should await a command's effect before
        // sending the next.
        const QByteArray command = QByteArray(buffer, got).trimmed();
        if (command == "close" && delegate.mainWindow())
            delegate.mainWindow()->close();
        else if (command == "quit")
            QCoreApplication::quit();
    });
    // Runs however the event loop is ended, by command or by the delegate, so a "quit" line means
    // terminate() has returned.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] {
        delegate.terminate();
        say("quit");
    });
    return QApplication::exec();
}

// The parent's handle on one child: starts it, sends it commands and matches the lines it prints.
// m_buffer holds output not yet consumed by expect().
class Copy
{
public:
    Copy(const QString &program, const QString &folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("VELMORA_TESTING"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        // Errors go to the test's own stderr, keeping them out of the lines matched on stdout.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), program, folder });
    }
    // A failed check returns from the test early; killing the child here keeps it from outliving
    // the test.
    ~Copy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Waits for the line, counting earlier lines as seen; false after the time-out.
    bool expect(const QByteArray &line, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // The newline keeps a half-received line from matching. With "main-shown\nprimary\n"
            // buffered, "primary" is found at 11 and 11 + 7 + 1 = 19 bytes go, leaving nothing.
            const qsizetype at = m_buffer.indexOf(QByteArray(line + '\n'));
            if (at >= 0) {
                m_buffer.remove(0, at + line.size() + 1);
                return true;
            }
            if (timer.elapsed() > timeoutMs)
                return false;
            m_process.waitForReadyRead(200);
            m_buffer += m_process.readAllStandardOutput();
            // A finished child prints nothing more, so a missing line fails at once instead of
            // using up the time-out; a line that is there is consumed on the next pass.
            if (m_process.state() == QProcess::NotRunning) {
                m_buffer += m_process.readAllStandardOutput();
                if (!m_buffer.contains(QByteArray(line + '\n')))
                    return false;
            }
        }
    }
    // Unlike expect(), consumes nothing, and waits only until the first new output or waitMs.
    bool hasMore(const QByteArray &line, int waitMs)
    {
        m_process.waitForReadyRead(waitMs);
        m_buffer += m_process.readAllStandardOutput();
        return m_buffer.contains(QByteArray(line + '\n'));
    }
    // The write is queued and goes out during the next wait on the process, as no event loop runs
    // in the parent.
    void send(const QByteArray &command) { m_process.write(command + '\n'); }
    // The state is checked first because waitForFinished() returns false for a process that has
    // already ended.
    bool ended(int timeoutMs = 20000) { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs); }
    int exitCode() const { return m_process.exitCode(); }

private:
    QProcess m_process;
    QByteArray m_buffer;
};

} // namespace

class TestInstances : public QObject
{
    Q_OBJECT

private slots:
    void secondLaunchOfTheSameInstallReopensTheFirst()
    {
        // Declared before the copies, so it is destroyed after them and the folder outlasts both
        // processes.
        QTemporaryDir folder;
        const QString program = folder.path() + QStringLiteral("/home/.local/bin/velmora");
        Copy first(program, folder.path());
        QVERIFY(first.expect("main-shown")); // ready and no tray: the window opens
        QVERIFY(first.expect("primary"));

        Copy second(program, folder.path());
        QVERIFY(second.expect("handed-over"));
        QVERIFY(second.ended());
        QCOMPARE(second.exitCode(), 0);
        // The first "main-shown" was consumed above, so this one must be new, caused by the second
        // launch.
        QVERIFY(first.expect("main-shown"));

        first.send("quit");
        QVERIFY(first.expect("quit"));
        QVERIFY(first.ended());
    }

    void aGuestShowsItsWindowAndEndsWithIt()
    {
        QTemporaryDir folder;
        Copy installed(folder.path() + QStringLiteral("/home/.local/bin/velmora"), folder.path());
        QVERIFY(installed.expect("primary"));

        // Same folder but another program path: this copy runs beside the installed one instead of
        // handing over.
        Copy guest(folder.path() + QStringLiteral("/Downloads/velmora/velmora"), folder.path());
        QVERIFY(guest.expect("main-shown"));
        QVERIFY(guest.expect("guest"));
        guest.send("close");
        QVERIFY(guest.expect("quit"));
        QVERIFY(guest.ended());
        QCOMPARE(guest.exitCode(), 0);

        // The installed copy kept running, untouched.
        QVERIFY(!installed.hasMore("quit", 300));
        installed.send("quit");
        QVERIFY(installed.expect("quit"));
    }

    void anInstalledCopyEndsTheOthers()
    {
        QTemporaryDir folder;
        Copy downloaded(folder.path() + QStringLiteral("/Downloads/velmora/velmora"), folder.path());
        QVERIFY(downloaded.expect("primary"));

        Copy installed(folder.path() + QStringLiteral("/home/.local/bin/velmora"), folder.path());
        QVERIFY(installed.expect("primary"));
        // No command was sent to the downloaded copy; the installed one's launch makes it quit.
        QVERIFY(downloaded.expect("quit"));
        QVERIFY(downloaded.ended());
        installed.send("quit");
        QVERIFY(installed.expect("quit"));
    }
};

int main(int argc, char *argv[])
{
    // Checked before any QApplication exists, since the child creates its own. Requiring four
    // arguments makes argv[2] and argv[3] valid in childMain().
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    QApplication app(argc, argv);
    TestInstances test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Instances.moc"

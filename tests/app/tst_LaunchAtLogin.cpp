/*
 * Checks which program paths count as installed, how the autostart entry is quoted, written,
 * repaired and removed, and that settings kept in a file come back with their types. LaunchAtLogin
 * applies the rule about installed paths and keeps two records in step: the entry that
 * XdgAutostart writes and the registered path in the settings. setEnabled() writes or clears both,
 * and repairIfMoved() brings them back in line with the running program. Tests that write files do
 * so in a temporary folder with a made-up home in it. The last test stands apart and covers
 * FileSettings alone.
 */
#include "app/LaunchAtLogin.h"
#include "platform/Settings.h"
#include "platform/XdgAutostart.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace velmora;

class TestLaunchAtLogin : public QObject
{
    Q_OBJECT

private slots:
    // HOME in a row stands for the home folder and is filled in by the test. The refused rows are
    // near misses, each of which a looser comparison of paths would let through.
    void installedLocations_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("installed");

        QTest::newRow("/usr/bin") << QStringLiteral("/usr/bin/velmora") << true;
        QTest::newRow("/opt") << QStringLiteral("/opt/velmora/velmora") << true;
        QTest::newRow("home .local") << QStringLiteral("HOME/.local/bin/velmora") << true;
        QTest::newRow("home build folder") << QStringLiteral("HOME/src/velmora/build/velmora") << false;
        // Paths are compared with case, so /Usr is not /usr.
        QTest::newRow("other case") << QStringLiteral("/Usr/bin/velmora") << false;
        // The text starts with /usr, but the folder is a different one: a match must end at a path
        // separator.
        QTest::newRow("prefix lookalike") << QStringLiteral("/usrlocal/velmora") << false;
        QTest::newRow("home named like .local") << QStringLiteral("HOME/.localstuff/velmora") << false;
        // Begins inside /usr as text, but resolves to /tmp/velmora, so the dots must be worked out
        // before the folders are compared.
        QTest::newRow("dot-dot out of /usr") << QStringLiteral("/usr/../tmp/velmora") << false;
    }
    void installedLocations()
    {
        QFETCH(QString, program);
        QFETCH(bool, installed);
        const QString home = QStringLiteral("/home/someone");
        QCOMPARE(LaunchAtLogin::isInstalledPath(program.replace(QLatin1String("HOME"), home), home), installed);
    }

    // The link lies outside the installed folders and its target lies inside, so the answer must
    // come from the target. The second path lies under the same temporary folder but leads nowhere
    // installed.
    void linkIntoAnInstalledFolderCounts()
    {
        QTemporaryDir dir;
        const QString home = dir.path() + QStringLiteral("/home");
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.local/bin")));
        const QString real = home + QStringLiteral("/.local/bin/velmora");
        // An empty file is enough: it gives the link a target that exists.
        QFile file(real);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString link = dir.path() + QStringLiteral("/Downloads velmora");
        QVERIFY(QFile::link(real, link));
        QVERIFY(LaunchAtLogin::isInstalledPath(link, home));
        QVERIFY(!LaunchAtLogin::isInstalledPath(dir.path() + QStringLiteral("/elsewhere/velmora"), home));
    }

    // An Exec value is escaped twice: once for the quoted argument, then once more as a string in
    // the desktop file. The expected texts below are written as C++ literals, which doubles their
    // backslashes yet again.
    void execQuoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");

        QTest::newRow("plain") << QStringLiteral("/usr/bin/velmora") << QStringLiteral("\"/usr/bin/velmora\"");
        QTest::newRow("spaces") << QStringLiteral("/home/a b/.local/bin/velmora") << QStringLiteral("\"/home/a b/.local/bin/velmora\"");
        // The argument's quoting puts one backslash before the quote, the dollar and the backtick;
        // the string layer doubles it, so the file has two before each.
        QTest::newRow("quote and dollar") << QStringLiteral("/opt/x\"$y`z/velmora") << QStringLiteral("\"/opt/x\\\\\"\\\\$y\\\\`z/velmora\"");
        // One backslash in the path becomes two as a quoted argument and four in the file.
        QTest::newRow("backslash") << QStringLiteral("/opt/a\\b/velmora") << QStringLiteral("\"/opt/a\\\\\\\\b/velmora\"");
        // A percent sign starts a field code in Exec, so a literal one is doubled.
        QTest::newRow("percent") << QStringLiteral("/opt/100%/velmora") << QStringLiteral("\"/opt/100%%/velmora\"");
        // A path with a line break cannot go on one line of the entry; an empty result stands for
        // the refusal.
        QTest::newRow("newline refused") << QStringLiteral("/opt/a\nb/velmora") << QString();
    }
    void execQuoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(XdgAutostart::quoteExecArgument(path), exec);
        // A refused path has no quoted form, so there is nothing to turn back.
        if (!exec.isEmpty())
            QCOMPARE(XdgAutostart::unquoteExecArgument(exec), path);
    }

    // One entry is followed through its life, and the steps build on each other: each starts from
    // the file and the settings the one before left behind.
    void entryIsWrittenRepairedAndRemoved()
    {
        QTemporaryDir dir;
        // The space in the home folder makes the paths need their quoting. Both programs lie under
        // .local, so both count as installed.
        const QString home = dir.path() + QStringLiteral("/my home");
        const QString config = home + QStringLiteral("/.config");
        const QString first = home + QStringLiteral("/.local/share/Velmora App/velmora");
        const QString moved = home + QStringLiteral("/.local/opt/Velmora 2/velmora");
        MemorySettings settings;

        XdgAutostart entry(config, first);
        LaunchAtLogin launch(entry, first, home);
        QVERIFY(!launch.isEnabled());
        QVERIFY(launch.setEnabled(true, settings));
        QVERIFY(entry.isEnabled());
        QCOMPARE(entry.registeredProgram(), first);
        QCOMPARE(settings.string(SettingKey::launchAtLoginRegisteredPath), std::optional<QString>(first));
        // Masks out the two permission bits for others and expects neither to be set.
        QCOMPARE(QFile(entry.entryPath()).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther), QFileDevice::Permissions());

        // Enabling again keeps one entry and stores the path again.
        settings.remove(SettingKey::launchAtLoginRegisteredPath);
        // The stored path was removed just before, so its return shows that enabling writes it
        // even when the entry is already there.
        QVERIFY(launch.setEnabled(true, settings));
        QCOMPARE(QDir(config + QStringLiteral("/autostart")).entryList(QDir::Files).size(), 1);
        QCOMPARE(settings.string(SettingKey::launchAtLoginRegisteredPath), std::optional<QString>(first));

        // The same path needs no repair; a moved installation is registered again.
        launch.repairIfMoved(settings);
        QCOMPARE(entry.registeredProgram(), first);
        // Stands for the app started from its new place, with the same config folder and settings
        // but another program path.
        XdgAutostart movedEntry(config, moved);
        LaunchAtLogin movedLaunch(movedEntry, moved, home);
        movedLaunch.repairIfMoved(settings);
        QCOMPARE(movedEntry.registeredProgram(), moved);
        QCOMPARE(settings.string(SettingKey::launchAtLoginRegisteredPath), std::optional<QString>(moved));

        // An entry edited by hand to start something else is put back.
        QFile file(movedEntry.entryPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n");
        file.close();
        // The stored path still equals the moved program here, so comparing it alone would find
        // nothing to do; the repair has to look at what the entry starts.
        movedLaunch.repairIfMoved(settings);
        QCOMPARE(movedEntry.registeredProgram(), moved);

        // An entry an older version wrote (same program, no icon, program to try or delay) is brought up to date.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The program is the right one this time, so registeredProgram() matches while isCurrent()
        // does not. The repair must go by the entry's whole content, not by the program alone.
        file.write("[Desktop Entry]\nType=Application\nName=Velmora\nExec=" + XdgAutostart::quoteExecArgument(moved).toUtf8()
                   + "\nX-GNOME-Autostart-enabled=true\n");
        file.close();
        QCOMPARE(movedEntry.registeredProgram(), moved);
        QVERIFY(!movedEntry.isCurrent());
        movedLaunch.repairIfMoved(settings);
        QVERIFY(movedEntry.isCurrent());
        QCOMPARE(movedEntry.registeredProgram(), moved);
        QVERIFY(movedEntry.isEnabled());

        // Disabling removes entry and path; a repair then does nothing.
        QVERIFY(movedLaunch.setEnabled(false, settings));
        QVERIFY(!QFile::exists(movedEntry.entryPath()));
        QVERIFY(!settings.contains(SettingKey::launchAtLoginRegisteredPath));
        // The program is still installed, but login start was turned off; a repair that wrote the
        // entry again would undo the user's choice.
        movedLaunch.repairIfMoved(settings);
        QVERIFY(!QFile::exists(movedEntry.entryPath()));
    }

    // What the session reads from the entry: it starts the program (quoted), skips the entry once the
    // program is gone, shows the application's icon and waits a moment for the tray. desktop-file-validate
    // reads the entry as the desktop would.
    void entryStartsTheProgramAfterTheTray_data()
    {
        // TryExec holds a plain path, not a quoted argument, so it gets the string escaping alone:
        // spaces and quotes stay as they are, and one backslash becomes two.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("tryExec");

        QTest::newRow("packaged") << QStringLiteral("/usr/bin/velmora") << QStringLiteral("/usr/bin/velmora");
        QTest::newRow("spaces and quote") << QStringLiteral("HOME/.local/Velmora \"2\"/velmora")
                                          << QStringLiteral("HOME/.local/Velmora \"2\"/velmora");
        QTest::newRow("backslash") << QStringLiteral("/opt/a\\b/velmora") << QStringLiteral("/opt/a\\\\b/velmora");
    }
    void entryStartsTheProgramAfterTheTray()
    {
        QFETCH(QString, program);
        QFETCH(QString, tryExec);
        QTemporaryDir dir;
        const QString home = dir.path() + QStringLiteral("/home");
        program.replace(QLatin1String("HOME"), home);
        tryExec.replace(QLatin1String("HOME"), home);
        MemorySettings settings;
        XdgAutostart entry(home + QStringLiteral("/.config"), program);
        LaunchAtLogin launch(entry, program, home);
        // The path alone decides this, for the test puts no program there. It must hold first,
        // because setEnabled() refuses a program that is not installed.
        QVERIFY(launch.isInstalled());
        QVERIFY(launch.setEnabled(true, settings));

        QFile file(entry.entryPath());
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QMap<QString, QString> keys;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
        for (const QString &line : lines.mid(1)) {
            // Splits at the first equals sign, so a value may contain more of them. A position of
            // -1 means no sign and 0 an empty key; both fail.
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            QVERIFY2(equals > 0, qPrintable(line));
            // Checked before the insert, which would silently replace the earlier value of a
            // repeated key.
            QVERIFY2(!keys.contains(line.left(equals)), qPrintable(line));
            keys.insert(line.left(equals), line.mid(equals + 1));
        }
        QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(XdgAutostart::unquoteExecArgument(keys.value(QStringLiteral("Exec"))), program);
        QCOMPARE(keys.value(QStringLiteral("TryExec")), tryExec);
        QCOMPARE(keys.value(QStringLiteral("Icon")), QStringLiteral("com.quenwick.velmora"));
        QCOMPARE(keys.value(QStringLiteral("X-GNOME-Autostart-enabled")), QStringLiteral("true"));
        // A missing or unreadable value converts to 0 and fails as well.
        QVERIFY(keys.value(QStringLiteral("X-GNOME-Autostart-Delay")).toInt() >= 2);
        QVERIFY(entry.isEnabled());

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // The skip comes after the checks on the keys, so those have run even where the validator
        // is absent.
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
        QProcess validate;
        // Puts the validator's errors and its normal output into one text, which becomes the
        // failure message.
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, { entry.entryPath() });
        QVERIFY(validate.waitForFinished(30000));
        QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
    }

    void notInstalledChangesNothing()
    {
        QTemporaryDir dir;
        const QString home = dir.path() + QStringLiteral("/home");
        // Lies in a build folder outside the made-up home, so it does not count as installed.
        const QString program = dir.path() + QStringLiteral("/build/velmora");
        MemorySettings settings;
        XdgAutostart entry(home + QStringLiteral("/.config"), program);
        LaunchAtLogin launch(entry, program, home);
        const auto result = launch.setEnabled(true, settings);
        QVERIFY(!result);
        // The error says why it was refused, so a caller can tell this case from a failed write.
        QVERIFY(result.error().notInstalled);
        QVERIFY(!QFile::exists(entry.entryPath()));
        // XdgAutostart does not look at where the program lies; that rule belongs to
        // LaunchAtLogin. An entry can therefore exist for a program that is not installed, and the
        // repair must not record its path in the settings.
        QVERIFY(entry.enable()); // registered by some other means
        launch.repairIfMoved(settings);
        QVERIFY(!settings.contains(SettingKey::launchAtLoginRegisteredPath));
    }

    void settingsFileKeepsTypes()
    {
        QTemporaryDir dir;
        // Neither the folder nor the file exists yet, so FileSettings has to create both.
        const QString path = dir.path() + QStringLiteral("/Quenwick/Velmora.conf");
        {
            // The inner block ends this object's life before the file is opened again, so the
            // values below are read by a second object.
            FileSettings settings(path);
            settings.setValue(SettingKey::lastSuccessfulSync, QDateTime(QDate(2026, 3, 5), QTime(8, 30), QTimeZone::utc()));
            settings.setValue(SettingKey::lastAccess, QByteArray(R"({"sales":true})"));
            // A list of one must come back as a list and not as a single string; the empty list
            // after it must stay stored.
            settings.setValue(SettingKey::appNames, QStringList { QStringLiteral("Only one") });
            settings.setValue(SettingKey::lastProblems, QStringList());
            // The first number needs more than 32 bits, so a narrower conversion on the way would
            // change it.
            settings.setValue(SettingKey::appIds, QVariantList { qint64(1234567890123), qint64(7) });
            settings.setValue(SettingKey::launchAtLoginConfigured, true);
            settings.setValue(SettingKey::baseURL, QStringLiteral("http://127.0.0.1:3000/"));
        }
        // The file must not be readable by the group or by others.
        QCOMPARE(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        FileSettings settings(path);
        QCOMPARE(settings.date(SettingKey::lastSuccessfulSync), std::optional(QDateTime(QDate(2026, 3, 5), QTime(8, 30), QTimeZone::utc())));
        QCOMPARE(settings.data(SettingKey::lastAccess), std::optional(QByteArray(R"({"sales":true})")));
        QCOMPARE(settings.stringList(SettingKey::appNames), QStringList { QStringLiteral("Only one") });
        // Tells a stored empty list from a missing one, which the list comparison after it does
        // not show.
        QVERIFY(settings.contains(SettingKey::lastProblems));
        QCOMPARE(settings.stringList(SettingKey::lastProblems), QStringList());
        QCOMPARE(settings.integerList(SettingKey::appIds), (QList<qint64> { 1234567890123, 7 }));
        QVERIFY(settings.boolean(SettingKey::launchAtLoginConfigured));
        QCOMPARE(settings.string(SettingKey::baseURL), std::optional(QStringLiteral("http://127.0.0.1:3000/")));

        // Hand-edited values of the wrong kind read as absent.
        settings.setValue(SettingKey::appIds, QStringLiteral("twelve"));
        settings.setValue(SettingKey::lastSuccessfulSync, QStringLiteral("yesterday"));
        QVERIFY(settings.integerList(SettingKey::appIds).isEmpty());
        QVERIFY(!settings.date(SettingKey::lastSuccessfulSync));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestLaunchAtLogin)
#include "tst_LaunchAtLogin.moc"

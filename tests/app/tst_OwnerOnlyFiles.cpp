// The files and folders the application and its demo make for the user: nobody else may read them,
// whatever the process's umask lets through by default.
#include "platform/Settings.h"
#include "platform/InstanceRegistry.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;

class TestOwnerOnlyFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The usual default, under which new files are readable by everyone.
        m_umask = ::umask(022);

        // The umask has to be in force before the first file is made, and the demo script started
        // below inherits it. Under 022 a plain file comes out as 0644 and a folder as 0755, so the
        // 0600 and 0700 that modes() expects must be asked for by the code that makes them.
        FileSettings settings(path(QStringLiteral("config/Quenwick/Velmora.conf")));
        settings.setValue(QStringLiteral("VelmoraBaseURL"), QStringLiteral("http://127.0.0.1:3000/"));

        // Held in a member, not a local, so that it still exists when modes() looks for its socket
        // and instance file.
        m_registry = std::make_unique<InstanceRegistry>(path(QStringLiteral("run/velmora")));
        QVERIFY(m_registry->registerSelf(QCoreApplication::applicationFilePath()));

        QProcess script;
        script.start(QStringLiteral("bash"), { qEnvironmentVariable("VELMORA_TEST_SOURCE_DIR") + QStringLiteral("/scripts/demo-key.sh"),
                                                 path(QStringLiteral("demo/home")) });
        // False when bash can't be started or is still running after 30 seconds; the exit code
        // means something only once this has passed.
        QVERIFY(script.waitForFinished(30000));
        QCOMPARE(script.exitCode(), 0);
    }

    void cleanupTestCase()
    {
        // The registry goes while its folder still exists: m_dir is removed with the test object,
        // after this.
        m_registry.reset();
        ::umask(m_umask);
    }

    void modes_data()
    {
        QTest::addColumn<QString>("name"); // below the test folder; %1 is this process's id
        QTest::addColumn<int>("mode");
        QTest::newRow("settings file") << QStringLiteral("config/Quenwick/Velmora.conf") << 0600;
        QTest::newRow("settings folder") << QStringLiteral("config/Quenwick") << 0700;
        QTest::newRow("instance folder") << QStringLiteral("run/velmora") << 0700;
        QTest::newRow("instance socket") << QStringLiteral("run/velmora/%1.sock") << 0600;
        QTest::newRow("instance pid file") << QStringLiteral("run/velmora/%1.instance") << 0600;
        QTest::newRow("demo key folder") << QStringLiteral("demo/home/.appstoreconnect") << 0700;
        QTest::newRow("demo private keys folder") << QStringLiteral("demo/home/.appstoreconnect/private_keys") << 0700;
        QTest::newRow("demo key file") << QStringLiteral("demo/home/.appstoreconnect/private_keys/AuthKey_*.p8") << 0600;
    }
    void modes()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QString file = path(name.arg(::getpid()));
        // lstat doesn't expand wildcards, so the name is looked up first. Exactly one match is
        // required: none means no key was made, and with two the row would check only one of them.
        if (file.contains(u'*')) {
            const QFileInfo pattern(file);
            const QStringList found = QDir(pattern.path()).entryList({ pattern.fileName() }, QDir::Files);
            QCOMPARE(found.size(), 1);
            file = pattern.path() + QLatin1Char('/') + found.first();
        }
        struct stat info {};
        // lstat looks at the entry itself, so a symbolic link in place of a file isn't followed to
        // its target. The mask drops the file type bits: a folder's 040700 becomes 0700.
        QCOMPARE(::lstat(QFile::encodeName(file).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), mode);
    }

private:
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir m_dir;
    mode_t m_umask = 022;
    std::unique_ptr<InstanceRegistry> m_registry;
};

VELMORA_TEST_GUILESS_MAIN(TestOwnerOnlyFiles)
#include "tst_OwnerOnlyFiles.moc"

/*
 * Checks the on-disk cache of view data: how names are derived, who may read the files, when
 * nothing may be touched, and what gets removed. Each test works in its own temporary data folder
 * and passes in the clock that pruning uses. Identities and keys reach the disk only as digests,
 * one folder per identity and one file per key. Pruning happens while a cache is constructed, so
 * tests plant files first and then construct another cache to see what is left.
 */
#include "store/ViewCache.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace velmora;

namespace {

const QDateTime kNow(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());

// The flush has to come before the time is set, because bytes written out later would move the
// modification time to the present. A failed check returns from this helper only, and the calling
// test goes on.
void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

class tst_ViewCache : public QObject
{
    Q_OBJECT

private slots:
    void namesAreDigests()
    {
        // The name is the full SHA-256 of the key in hex, here the well-known digest of "abc".
        QCOMPARE(ViewCache::fileName(QStringLiteral("abc")),
                 QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QTemporaryDir data;
        const ViewCache cache(QStringLiteral("abc"), data.path(), false, kNow);
        // The folder takes the first 16 hex digits of the identity's digest, while the file keeps
        // all 64 and adds ".json". Using "abc" for both makes the shared beginning visible.
        QCOMPARE(QFileInfo(cache.directory()).fileName(), QStringLiteral("ba7816bf8f01cfea"));
        QCOMPARE(QFileInfo(cache.filePath(QStringLiteral("abc"))).fileName(),
                 QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad.json"));
    }

    void writesPrivateFilesAndReadsThemBack()
    {
        QTemporaryDir data;
        const ViewCache cache(QStringLiteral("https://svc|token"), data.path(), false, kNow);
        QVERIFY(!cache.read(QStringLiteral("a1|rankings")));
        // Writing hands back a future, and without the wait the read below could come before the
        // file is there.
        cache.write("{\"x\":1}", QStringLiteral("a1|rankings")).waitForFinished();

        const auto entry = cache.read(QStringLiteral("a1|rankings"));
        QVERIFY(entry);
        QCOMPARE(entry->data, QByteArray("{\"x\":1}"));
        // The entry's time is the real time of writing, not the kNow given to the constructor, so
        // it is compared with the system clock within a minute.
        QVERIFY(qAbs(entry->at.secsTo(QDateTime::currentDateTimeUtc())) < 60);

        // Only the user may read the cache: nothing for group or others.
        const QFileDevice::Permissions groupOrOther(0x0077);
        const QFileInfo file(cache.filePath(QStringLiteral("a1|rankings")));
        QVERIFY(file.permissions().testFlag(QFileDevice::ReadOwner));
        // The mask keeps just the group and other bits, which must be clear on the file, its
        // folder and the root above it.
        QCOMPARE(file.permissions() & groupOrOther, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(cache.directory()) & groupOrOther, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(ViewCache::root(data.path())) & groupOrOther, QFileDevice::Permissions());
        // No identity text and no key in any path.
        QVERIFY(!cache.directory().contains(QStringLiteral("token")));
    }

    void noDirectoryTouchesNothing_data()
    {
        QTest::addColumn<bool>("withIdentity");
        QTest::addColumn<bool>("underTests");
        QTest::addColumn<bool>("relativeFolder");
        QTest::newRow("no identity") << false << false << false;
        QTest::newRow("test runner") << true << true << false;
        QTest::newRow("relative data folder") << true << false << true;
    }
    void noDirectoryTouchesNothing()
    {
        QFETCH(bool, withIdentity);
        QFETCH(bool, underTests);
        QFETCH(bool, relativeFolder);
        QTemporaryDir data;
        // This folder has the 16-digit form of an identity folder, so a cache that pruned as usual
        // would remove it. It must survive all three rows.
        QDir(data.path()).mkpath(QStringLiteral("views/0123456789abcdef"));
        const std::optional<QString> identity = withIdentity ? std::optional<QString>(QStringLiteral("id")) : std::nullopt;
        const ViewCache cache(identity, relativeFolder ? QStringLiteral("relative/folder") : data.path(), underTests, kNow);
        QVERIFY(!cache.hasDirectory());
        // Without a directory the write still returns a future that finishes, so callers need no
        // special case.
        cache.write("x", QStringLiteral("k")).waitForFinished();
        QVERIFY(!cache.read(QStringLiteral("k")));
        QVERIFY(QFileInfo::exists(data.path() + QStringLiteral("/views/0123456789abcdef")));
        // A relative path would be resolved against the working directory, so this looks for a
        // folder created there by mistake.
        QVERIFY(!QFileInfo::exists(QStringLiteral("relative/folder")));
    }

    void constructionPrunesOtherIdentitiesAndOldFiles()
    {
        QTemporaryDir data;
        const ViewCache first(QStringLiteral("A"), data.path(), false, kNow);
        first.write("a", QStringLiteral("k")).waitForFinished();
        const QString root = ViewCache::root(data.path());
        writeFile(root + QStringLiteral("/stray.json"), "s", kNow);
        writeFile(root + QStringLiteral("/.hidden"), "h", kNow);

        // Constructing the cache for B clears the root of everything but B's own folder: A's
        // folder, the stray file and the hidden one.
        const ViewCache second(QStringLiteral("B"), data.path(), false, kNow);
        const QString dir = second.directory();
        // These files are planted after the second cache was constructed, so they stay until the
        // third one prunes. Two are one second past the age limit and must go, with or without an
        // ending. The third is 29 days old and stays.
        writeFile(dir + QStringLiteral("/old.json"), "o", kNow.addSecs(-ViewCache::kMaxAgeSeconds - 1));
        writeFile(dir + QStringLiteral("/old-no-ending"), "o", kNow.addSecs(-ViewCache::kMaxAgeSeconds - 1));
        writeFile(dir + QStringLiteral("/recent.json"), "r", kNow.addDays(-29));

        // The Hidden filter is needed, or a surviving ".hidden" would go unnoticed.
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList { QFileInfo(dir).fileName() });

        const ViewCache again(QStringLiteral("B"), data.path(), false, kNow);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("recent.json") });
    }

    void clearAllRemovesEveryIdentity()
    {
        QTemporaryDir data;
        const ViewCache cache(QStringLiteral("A"), data.path(), false, kNow);
        cache.write("a", QStringLiteral("k")).waitForFinished();
        ViewCache::clearAll(data.path());
        QVERIFY(!QFileInfo::exists(ViewCache::root(data.path())));
        // A cache object that outlives the clearing finds nothing to read and reports a miss.
        QVERIFY(!cache.read(QStringLiteral("k")));
        ViewCache::clearAll(data.path()); // a missing root is fine
        QVERIFY(QFileInfo::exists(data.path()));
    }

    void readAdoptsFileTime()
    {
        QTemporaryDir data;
        const ViewCache cache(QStringLiteral("A"), data.path(), false, kNow);
        // The age of an entry is the file's modification time, so data read back after a restart
        // keeps the age it had.
        writeFile(cache.filePath(QStringLiteral("k")), "x", kNow.addSecs(-100));
        const auto entry = cache.read(QStringLiteral("k"));
        QVERIFY(entry);
        QCOMPARE(entry->at, kNow.addSecs(-100));
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_ViewCache)
#include "tst_ViewCache.moc"

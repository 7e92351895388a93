#include "KeyFileTesting.h"

#include "setup/KeyFile.h"
#include "support/TestMain.h"
#include "support/ThrowawayKey.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

using Text = std::optional<QString>;

const QString kNotKeyFile = QStringLiteral("That isn't the .p8 file. Download the key from App Store Connect and choose that file.");
const QString kNotAscKey = QStringLiteral("That file isn't an App Store Connect key. Choose the .p8 file App Store Connect gave you.");

QString couldntRead(const QString &name)
{
    return QStringLiteral("Couldn't read ") + name + QStringLiteral(". Choose the .p8 file App Store Connect gave you.");
}

} // namespace

// The one reader behind the setup guide and the key pane: what it reads, and the sentence each kind of
// wrong file gets.
class TestKeyFile : public QObject
{
    Q_OBJECT

private slots:
    void readsAndJudges_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<Text>("problem");
        const QString name = QStringLiteral("AuthKey_ABCD123456.p8");
        const QByteArray key = keyOfSize(0);
        QTest::newRow("a key") << key << true << Text();
        QTest::newRow("9,999 bytes") << keyOfSize(9999) << true << Text();
        QTest::newRow("10,000 bytes") << keyOfSize(10000) << false << Text(couldntRead(name));
        QTest::newRow("far too big") << QByteArray(key + QByteArray(200000, '\n')) << false << Text(couldntRead(name));
        QTest::newRow("not UTF-8") << QByteArray(key + "\xff\xfe") << false << Text(couldntRead(name));
        QTest::newRow("empty") << QByteArray() << true << Text(kNotKeyFile);
        QTest::newRow("no PEM block") << QByteArray("just some notes\n") << true << Text(kNotKeyFile);
        QTest::newRow("encrypted key asks no pass phrase") << ThrowawayKey::generate().encryptedPem().toUtf8() << true
                                                           << Text(kNotKeyFile);
        QTest::newRow("not P-256") << ThrowawayKey::generate("P-384").pkcs8Pem().toUtf8() << true << Text(kNotAscKey);
        QTest::newRow("a block of junk") << QByteArray("-----BEGIN PRIVATE KEY-----\nabc\n-----END PRIVATE KEY-----") << true
                                         << Text(kNotAscKey);
    }
    void readsAndJudges()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const KeyFile read = KeyFile::read(writeFile(dir, QStringLiteral("AuthKey_ABCD123456.p8"), bytes));
        QCOMPARE(read.name, QStringLiteral("AuthKey_ABCD123456.p8"));
        // Exactly as read: a key is never trimmed.
        QCOMPARE(read.text, readable ? Text(QString::fromUtf8(bytes)) : Text());
        QTEST(read.problem(), "problem");
    }

    void readsOnlyRegularFiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("AuthKey_ABCD123456.p8"));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(KeyFile::read(folder), (KeyFile { QStringLiteral("AuthKey_ABCD123456.p8"), std::nullopt }));
        QCOMPARE(KeyFile::read(dir.filePath(QStringLiteral("gone.p8"))), (KeyFile { QStringLiteral("gone.p8"), std::nullopt }));
        QCOMPARE(KeyFile::read(dir.filePath(QStringLiteral("gone.p8"))).problem(), couldntRead(QStringLiteral("gone.p8")));
        // A device never ends a plain read.
        QCOMPARE(KeyFile::read(QStringLiteral("/dev/zero")), (KeyFile { QStringLiteral("zero"), std::nullopt }));
    }

    void keyIdFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Text>("keyId");
        QTest::newRow("ten") << QStringLiteral("AuthKey_ABCD123456.p8") << Text(QStringLiteral("ABCD123456"));
        QTest::newRow("eight") << QStringLiteral("AuthKey_ABCD1234.p8") << Text(QStringLiteral("ABCD1234"));
        QTest::newRow("twelve") << QStringLiteral("AuthKey_ABCD12345678.p8") << Text(QStringLiteral("ABCD12345678"));
        QTest::newRow("inside a longer name") << QStringLiteral("copy of AuthKey_ABCD123456.p8 (1)")
                                              << Text(QStringLiteral("ABCD123456"));
        QTest::newRow("doubled extension") << QStringLiteral("copy of AuthKey_ABCD1234.p8.p8") << Text(QStringLiteral("ABCD1234"));
        QTest::newRow("lower-case prefix") << QStringLiteral("authkey_ABCD123456.p8") << Text();
        QTest::newRow("lower-case id") << QStringLiteral("AuthKey_abcd123456.p8") << Text();
        QTest::newRow("three") << QStringLiteral("AuthKey_ABC.p8") << Text();
        QTest::newRow("thirteen") << QStringLiteral("AuthKey_ABCD123456789.p8") << Text();
        QTest::newRow("other extension") << QStringLiteral("AuthKey_ABCD123456.pem") << Text();
    }
    void keyIdFromName()
    {
        QFETCH(QString, name);
        QTEST(KeyFile::keyIdFromName(name), "keyId");
    }

    void keyIdMismatch_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Text>("mismatch");
        const QString name = QStringLiteral("AuthKey_ABCD123456.p8");
        QTest::newRow("nothing typed") << name << QString() << Text();
        QTest::newRow("only blanks typed") << name << QStringLiteral(" \t") << Text();
        QTest::newRow("same key typed loosely") << name << QStringLiteral(" abcd123456\t") << Text();
        QTest::newRow("another key typed") << name << QStringLiteral("zzzz999999 ")
                                           << Text(QStringLiteral("This file is for key ABCD123456, but you entered ZZZZ999999 . "
                                                                  "Choose the file for that key, or go back and change the key ID."));
        QTest::newRow("name shows no key ID") << QStringLiteral("key.p8") << QStringLiteral("ZZZZ999999") << Text();
    }
    void keyIdMismatch()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QTEST((KeyFile { name, QString() }).keyIdMismatch(typed), "mismatch");
    }
};

VELMORA_TEST_GUILESS_MAIN(TestKeyFile)
#include "tst_KeyFile.moc"

#include "appstoreconnect/KeyInputValidation.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using Field = ValidationError::Field;

Q_DECLARE_METATYPE(std::optional<Field>)

namespace {

const QString kIssuerEmpty = QStringLiteral(
    "Enter your issuer ID. It's above the list of keys in App Store Connect, under Integrations.");
const QString kIssuerFormat
    = QStringLiteral("That issuer ID isn't complete. It's 36 characters in five groups (8-4-4-4-12). Copy it "
                     "from above the list of keys in App "
                     "Store Connect.");
const QString kKeyEmpty = QStringLiteral(
    "Enter the key ID. It's in the key's row in App Store Connect and in the .p8 file's name.");
const QString kKeyFormat = QStringLiteral(
    "That key ID isn't right. It's 10 letters and numbers, in the key's row and in the .p8 file's name.");
const QString kVendorFormat
    = QStringLiteral("The vendor number is only digits. It's at the top of Payments and Financial Reports.");

const QString kIssuer = QStringLiteral("69a6de70-03db-47e3-e053-5b8c7c11a4d1");
const QString kKey = QStringLiteral("2X9R4HXF34");

QString pkcs8Block(const QString &body = QStringLiteral("MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg"))
{
    return QStringLiteral("-----BEGIN PRIVATE KEY-----\n") + body
        + QStringLiteral("\n-----END PRIVATE KEY-----\n");
}

} // namespace

class KeyInputValidationTest : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("vendor");
        // Either the normalised triple (vendor "-" for absent) or the field and message of the failure.
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<std::optional<Field>>("field");
        QTest::addColumn<QString>("message");

        const std::optional<Field> none;
        QTest::newRow("plain") << kIssuer << kKey << QStringLiteral("85123456")
                               << QStringList { kIssuer, kKey, QStringLiteral("85123456") } << none
                               << QString();
        QTest::newRow("white space and line breaks trimmed")
            << (QStringLiteral(" \t") + kIssuer + QStringLiteral("\r\n"))
            << (QStringLiteral("\n") + kKey + QStringLiteral(" ")) << QStringLiteral("\t85123\n")
            << QStringList { kIssuer, kKey, QStringLiteral("85123") } << none << QString();
        QTest::newRow("upper-case issuer comes back lower")
            << kIssuer.toUpper() << kKey << QString() << QStringList { kIssuer, kKey, QStringLiteral("-") }
            << none << QString();
        QTest::newRow("lower-case key comes back upper")
            << kIssuer << QStringLiteral("2x9r4hxf34") << QString()
            << QStringList { kIssuer, kKey, QStringLiteral("-") } << none << QString();
        QTest::newRow("key of 8") << kIssuer << QStringLiteral("ABCD1234") << QString()
                                  << QStringList { kIssuer, QStringLiteral("ABCD1234"), QStringLiteral("-") }
                                  << none << QString();
        QTest::newRow("key of 12") << kIssuer << QStringLiteral("ABCD1234EFGH") << QString()
                                   << QStringList { kIssuer, QStringLiteral("ABCD1234EFGH"),
                                          QStringLiteral("-") }
                                   << none << QString();
        QTest::newRow("vendor of 5") << kIssuer << kKey << QStringLiteral("12345")
                                     << QStringList { kIssuer, kKey, QStringLiteral("12345") } << none
                                     << QString();
        QTest::newRow("vendor of 12")
            << kIssuer << kKey << QStringLiteral("123456789012")
            << QStringList { kIssuer, kKey, QStringLiteral("123456789012") } << none << QString();
        QTest::newRow("blank vendor is absent")
            << kIssuer << kKey << QStringLiteral("  \n ")
            << QStringList { kIssuer, kKey, QStringLiteral("-") } << none << QString();

        const auto fails = [](const char *name, const QString &issuer, const QString &key,
                               const QString &vendor, Field field, const QString &message) {
            QTest::newRow(name) << issuer << key << vendor << QStringList() << std::optional<Field>(field)
                                << message;
        };
        fails("issuer empty", QString(), kKey, QString(), Field::IssuerId, kIssuerEmpty);
        fails("issuer only white space", QStringLiteral(" \t\n"), kKey, QString(), Field::IssuerId,
            kIssuerEmpty);
        fails("issuer of 35", kIssuer.chopped(1), kKey, QString(), Field::IssuerId, kIssuerFormat);
        fails("issuer of 37", kIssuer + QLatin1Char('a'), kKey, QString(), Field::IssuerId, kIssuerFormat);
        fails("issuer without a hyphen", QString(kIssuer).replace(8, 1, QLatin1Char('0')), kKey, QString(),
            Field::IssuerId, kIssuerFormat);
        fails("issuer with a letter beyond f", QString(kIssuer).replace(0, 1, QLatin1Char('g')), kKey,
            QString(), Field::IssuerId, kIssuerFormat);
        fails("issuer with inner line break", kIssuer.left(20) + QLatin1Char('\n') + kIssuer.mid(21), kKey,
            QString(), Field::IssuerId, kIssuerFormat);
        fails("both wrong: issuer reported", QStringLiteral("nope"), QStringLiteral("x"), QStringLiteral("x"),
            Field::IssuerId, kIssuerFormat);
        fails("key empty", kIssuer, QStringLiteral("  "), QString(), Field::KeyId, kKeyEmpty);
        fails("key of 7", kIssuer, QStringLiteral("ABC1234"), QString(), Field::KeyId, kKeyFormat);
        fails("key of 13", kIssuer, QStringLiteral("ABCD1234EFGHI"), QString(), Field::KeyId, kKeyFormat);
        fails(
            "key with a hyphen", kIssuer, QStringLiteral("ABCD-12345"), QString(), Field::KeyId, kKeyFormat);
        fails("vendor of 4", kIssuer, kKey, QStringLiteral("1234"), Field::VendorNumber, kVendorFormat);
        fails("vendor of 13", kIssuer, kKey, QStringLiteral("1234567890123"), Field::VendorNumber,
            kVendorFormat);
        fails("vendor with a letter", kIssuer, kKey, QStringLiteral("85123a56"), Field::VendorNumber,
            kVendorFormat);
        fails("vendor with non-ASCII digits", kIssuer, kKey, QStringLiteral("٨٥١٢٣٤٥"), Field::VendorNumber,
            kVendorFormat);
    }
    void check()
    {
        QFETCH(QString, issuer);
        QFETCH(QString, key);
        QFETCH(QString, vendor);
        QFETCH(QStringList, checked);
        QFETCH(std::optional<Field>, field);
        QFETCH(QString, message);

        const auto result = KeyInputValidation::check(issuer, key, vendor);
        if (checked.isEmpty()) {
            QVERIFY(!result);
            QCOMPARE(result.error(), (ValidationError { message, field }));
            return;
        }
        QVERIFY(result);
        const std::optional<QString> expectedVendor
            = checked[2] == QLatin1String("-") ? std::nullopt : std::optional<QString>(checked[2]);
        QCOMPARE(*result, (KeyInputValidation::Checked { checked[0], checked[1], expectedVendor }));
    }

    void privateKeyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("block") << pkcs8Block() << true;
        QTest::newRow("text before and after")
            << (QStringLiteral("my key:\n") + pkcs8Block() + QStringLiteral("thanks")) << true;
        QTest::newRow("line break is enough inside")
            << QStringLiteral("-----BEGIN PRIVATE KEY-----\n-----END PRIVATE KEY-----") << true;
        QTest::newRow("boundaries touching")
            << QStringLiteral("-----BEGIN PRIVATE KEY----------END PRIVATE KEY-----") << false;
        QTest::newRow("SEC1 block") << QStringLiteral(
            "-----BEGIN EC PRIVATE KEY-----\nMHcCAQEE\n-----END EC PRIVATE KEY-----")
                                    << false;
        QTest::newRow("encrypted PKCS8") << QStringLiteral(
            "-----BEGIN ENCRYPTED PRIVATE KEY-----\nMIHs\n-----END ENCRYPTED PRIVATE KEY-----")
                                         << false;
        QTest::newRow("lower-case boundaries")
            << QStringLiteral("-----begin private key-----\nMIGH\n-----end private key-----") << false;
        QTest::newRow("no end") << QStringLiteral("-----BEGIN PRIVATE KEY-----\nMIGH\n") << false;
        QTest::newRow("empty") << QString() << false;

        // Sized by UTF-8 bytes: the padding is a two-byte character so characters and bytes differ.
        const QString block = pkcs8Block();
        const auto padded = [&block](qsizetype bytes) {
            QString text = block;
            if ((bytes - block.size()) % 2)
                text += QLatin1Char(' ');
            while (text.toUtf8().size() < bytes)
                text += QChar(0x00e9);
            return text;
        };
        QTest::newRow("9,999 bytes") << padded(9999) << true;
        QTest::newRow("10,000 bytes") << padded(10000) << false;
    }
    void privateKeyText()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        if (QByteArray(QTest::currentDataTag()).endsWith("bytes"))
            QVERIFY(text.toUtf8().size() == 9999 || text.toUtf8().size() == 10000);
        QCOMPARE(KeyInputValidation::isPrivateKeyText(text), accepted);
    }
};

VELMORA_TEST_GUILESS_MAIN(KeyInputValidationTest)
#include "tst_KeyInputValidation.moc"

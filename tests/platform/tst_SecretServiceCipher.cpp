#include "platform/SecretServiceCipher.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

namespace {

// The 1024-bit MODP group of RFC 2409, the one the Secret Service's encrypted transfer uses.
const QByteArray kPrime = QByteArray::fromHex(
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381FFFFFFFFFFFFFFFF");

QByteArray primeMinus(unsigned char n)
{
    QByteArray value = kPrime;
    value[value.size() - 1] = char(0xFF - n);
    return value;
}

// Two sides that agreed on a key, as the application and the service do.
std::pair<SecretServiceCipher, SecretServiceCipher> agreedPair()
{
    auto ours = SecretServiceCipher::create();
    auto theirs = SecretServiceCipher::create();
    if (!ours || !theirs)
        qFatal("libgcrypt is not usable");
    if (!ours->agree(theirs->publicKey()) || !theirs->agree(ours->publicKey()))
        qFatal("the two sides did not agree");
    return { *ours, *theirs };
}

} // namespace

class SecretServiceCipherTest : public QObject
{
    Q_OBJECT

private slots:
    // RFC 5869, test case 3: SHA-256, no salt, no info; the transfer key is the first 16 bytes.
    void derivesTheHkdfKey()
    {
        QCOMPARE(SecretServiceCipher::deriveKey(QByteArray(22, '\x0b')).toHex(),
            QByteArray("8da4e775a563c18f715f802a063c5a31"));
    }

    // A shared secret is the group's whole length: one that starts with a zero byte keeps it, as the
    // service's side derives the key from all 128 bytes.
    void derivesTheKeyOfASecretWithALeadingZero()
    {
        QByteArray shared(SecretServiceCipher::kGroupBytes, '\0');
        for (qsizetype i = 1; i < shared.size(); ++i)
            shared[i] = char((i * 7 + 3) % 256);
        QCOMPARE(shared.left(4).toHex(), QByteArray("000a1118"));
        QCOMPARE(SecretServiceCipher::deriveKey(shared).toHex(), QByteArray("4fe39edeef43b990917a13804b83f1e2"));
    }

    void bothSidesSealAndOpen_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one block less a byte") << QByteArray(15, 'a');
        QTest::newRow("one block") << QByteArray(16, 'b');
        QTest::newRow("a block and a byte") << QByteArray(17, 'c');
        QTest::newRow("a private key's base64")
            << QByteArray("-----BEGIN PRIVATE KEY-----\nMIGHAgEA\n-----END PRIVATE KEY-----\n ünïcødé 🔑").toBase64();
    }
    void bothSidesSealAndOpen()
    {
        QFETCH(QByteArray, plain);
        auto [ours, theirs] = agreedPair();
        QCOMPARE(ours.publicKey().size(), SecretServiceCipher::kGroupBytes);
        const auto sealed = ours.seal(plain);
        QVERIFY(sealed);
        QCOMPARE(sealed->iv.size(), 16);
        QCOMPARE(sealed->data.size(), (plain.size() / 16 + 1) * 16); // PKCS#7 always pads
        QCOMPARE(theirs.open(sealed->iv, sealed->data), std::optional(plain));

        // Fresh IVs: the same secret never crosses the bus the same way twice.
        const auto again = ours.seal(plain);
        QVERIFY(again->iv != sealed->iv);
        QVERIFY(again->data != sealed->data);
    }

    void refusesWhatCannotBeOpened()
    {
        auto [ours, theirs] = agreedPair();
        const auto sealed = ours.seal("the token");
        QVERIFY(sealed);
        QCOMPARE(theirs.open(sealed->iv.left(15), sealed->data), std::nullopt);
        QCOMPARE(theirs.open(sealed->iv, sealed->data.left(15)), std::nullopt);
        QCOMPARE(theirs.open(sealed->iv, QByteArray()), std::nullopt);

        // A third party's key agrees on another key: its padding does not check out.
        auto stranger = SecretServiceCipher::create();
        QVERIFY(stranger->agree(ours.publicKey()));
        QVERIFY(stranger->open(sealed->iv, sealed->data) != std::optional(QByteArray("the token")));

        auto unagreed = SecretServiceCipher::create();
        QVERIFY(!unagreed->agreed());
        QCOMPARE(unagreed->seal("x"), std::nullopt);
        QCOMPARE(unagreed->open(sealed->iv, sealed->data), std::nullopt);
    }

    // Values that would make the shared secret guessable, or are no value of the group at all.
    void checksThePeersKey_data()
    {
        QTest::addColumn<QByteArray>("peer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("zero") << QByteArray(128, '\0') << false;
        QTest::newRow("one") << QByteArray("\x01") << false;
        QTest::newRow("two") << QByteArray("\x02") << true;
        QTest::newRow("p-2") << primeMinus(2) << true;
        QTest::newRow("p-1") << primeMinus(1) << false;
        QTest::newRow("p") << kPrime << false;
        QTest::newRow("longer than the prime") << QByteArray(1, '\0') + primeMinus(2) << false;
    }
    void checksThePeersKey()
    {
        QFETCH(QByteArray, peer);
        QFETCH(bool, accepted);
        auto cipher = SecretServiceCipher::create();
        QVERIFY(cipher);
        QCOMPARE(cipher->agree(peer), accepted);
        QCOMPARE(cipher->agreed(), accepted);
        QCOMPARE(cipher->seal("x").has_value(), accepted);
    }
};

VELMORA_TEST_GUILESS_MAIN(SecretServiceCipherTest)
#include "tst_SecretServiceCipher.moc"

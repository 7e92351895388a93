/*
 * Tests the signed tokens that AppleJWT makes and the renewal rule of AppleTokenCache. Tokens are
 * taken apart at their dots, their JSON is compared as exact bytes, and their signatures are
 * checked with OpenSSL, independently of the code that signed them. Time is passed in as an
 * argument through at(), so expiry is tested without waiting. One P-256 key made at the start is
 * shared by the tests.
 */
#include "appstoreconnect/AppleJWT.h"
#include "appstoreconnect/AppleTokenCache.h"
#include "support/TestMain.h"
#include "support/ThrowawayKey.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>
#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/encoder.h>

using namespace velmora;
using velmora::test::ThrowawayKey;

namespace {

// A whole-second instant plus 0.9 s, so that cutting the fraction is visible.
const qint64 kT = 1772712000;
// The offset is in milliseconds while kT is in seconds: at(839900) is 839.9 s after kT, and a
// negative offset lies before it.
QDateTime at(qint64 msecsAfterT)
{
    return QDateTime::fromMSecsSinceEpoch(kT * 1000 + msecsAfterT, QTimeZone::utc());
}

// With the abort flag, one invalid character makes the result empty instead of being skipped, so a
// malformed part fails the later comparison or length check.
QByteArray fromBase64Url(const QByteArray &part)
{
    return QByteArray::fromBase64(
        part, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
}

// Verifies with OpenSSL's own verifier: the raw r‖s is turned back into the DER form it expects.
bool verifies(const ThrowawayKey &key, const QString &token)
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return false;
    const QByteArray raw = fromBase64Url(parts[2]);
    // ES256 uses a fixed 32 bytes each for r and s, with leading zeros kept, so any other length
    // is wrong.
    if (raw.size() != 64)
        return false;
    ECDSA_SIG *signature = ECDSA_SIG_new();
    const auto *bytes = reinterpret_cast<const unsigned char *>(raw.constData());
    // ECDSA_SIG_set0 takes ownership of both numbers, so freeing the signature frees them too.
    ECDSA_SIG_set0(signature, BN_bin2bn(bytes, 32, nullptr), BN_bin2bn(bytes + 32, 32, nullptr));
    // A null pointer makes i2d_ECDSA_SIG allocate the buffer, which is why it is released with
    // OPENSSL_free below.
    unsigned char *der = nullptr;
    const int derLength = i2d_ECDSA_SIG(signature, &der);
    ECDSA_SIG_free(signature);

    // The signature covers the first two parts in their encoded form, including the dot between
    // them.
    const QByteArray input = parts[0] + '.' + parts[1];
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // Compared with 1 because OpenSSL may also return a negative value on errors, which would
    // count as true in a plain test.
    const bool ok = EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key.key.get()) == 1
        && EVP_DigestVerify(context, der, size_t(derLength),
               reinterpret_cast<const unsigned char *>(input.constData()), size_t(input.size()))
            == 1;
    EVP_MD_CTX_free(context);
    OPENSSL_free(der);
    return ok;
}

} // namespace

class AppleTokenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_key = ThrowawayKey::generate(); }

    void tokenIsVerifiableES256WithExactJson()
    {
        const AppleCredentials credentials { QStringLiteral("69a6de70-03db-47e3-e053-5b8c7c11a4d1"),
            QStringLiteral("2X9R4HXF34"), m_key.pkcs8Pem() };
        // This 900 is milliseconds. The fraction must be cut and not rounded, giving an iat of kT;
        // the 900 added for exp below is seconds.
        const auto token = AppleJWT::make(credentials, at(900));
        QVERIFY(token);
        QVERIFY(verifies(m_key, *token));

        const QList<QByteArray> parts = token->toLatin1().split('.');
        QCOMPARE(fromBase64Url(parts[0]), QByteArray(R"({"alg":"ES256","kid":"2X9R4HXF34","typ":"JWT"})"));
        QCOMPARE(fromBase64Url(parts[1]),
            QByteArray(R"({"aud":"appstoreconnect-v1","exp":)") + QByteArray::number(kT + 900) + R"(,"iat":)"
                + QByteArray::number(kT) + R"(,"iss":"69a6de70-03db-47e3-e053-5b8c7c11a4d1"})");
        for (const QByteArray &part : parts) {
            QVERIFY(!part.contains('='));
            QVERIFY(!part.contains('+'));
            QVERIFY(!part.contains('/'));
        }
    }

    // JSON allows a slash to be written as "\/", but the identifiers must appear here exactly as
    // entered.
    void slashesInIdentifiersAreNotEscaped()
    {
        const auto token = AppleJWT::make(
            { QStringLiteral("issuer/1"), QStringLiteral("KEY/2"), m_key.pkcs8Pem() }, at(0));
        QVERIFY(token);
        const QList<QByteArray> parts = token->toLatin1().split('.');
        QVERIFY(fromBase64Url(parts[0]).contains(R"("kid":"KEY/2")"));
        QVERIFY(fromBase64Url(parts[1]).contains(R"("iss":"issuer/1")"));
    }

    void signaturesVaryButAllVerify()
    {
        // ECDSA signs with a fresh nonce each time; a padding slip in r or s would fail some of these.
        const AppleCredentials credentials { QStringLiteral("i"), QStringLiteral("K"), m_key.pkcs8Pem() };
        // The time is fixed, so header and claims are identical in all 40 tokens and only the
        // signatures can make them differ.
        QSet<QString> seen;
        for (int i = 0; i < 40; ++i) {
            const auto token = AppleJWT::make(credentials, at(0));
            QVERIFY(token);
            QVERIFY2(verifies(m_key, *token), qPrintable(QStringLiteral("signature %1").arg(i)));
            seen.insert(*token);
        }
        QCOMPARE(seen.size(), 40);
    }

    void keysThatCannotSign_data()
    {
        QTest::addColumn<QString>("pem");
        // Checks the test key itself: were it not really encrypted, the last row would prove
        // nothing.
        QVERIFY(m_key.encryptedPem().contains(QLatin1String("BEGIN ENCRYPTED PRIVATE KEY")));
        QTest::newRow("empty") << QString();
        QTest::newRow("not pem") << QStringLiteral("hello");
        QTest::newRow("truncated") << m_key.pkcs8Pem().left(80);
        // A valid EC key, but ES256 is defined for the P-256 curve only.
        QTest::newRow("P-384 key") << ThrowawayKey::generate("P-384").pkcs8Pem();
        QTest::newRow("public key") << m_key.publicPem();
        QTest::newRow("encrypted, never prompts") << m_key.encryptedPem();
    }
    void keysThatCannotSign()
    {
        QFETCH(QString, pem);
        QVERIFY(!AppleJWT::checkPrivateKey(pem));
        // Constructing the cache with a bad key is allowed; the failure shows when a token is
        // asked for. It repeats on the next call and leaves no expiry behind.
        AppleTokenCache cache({ QStringLiteral("i"), QStringLiteral("K"), pem });
        QVERIFY(!cache.token(at(0)));
        QVERIFY(!cache.token(at(1000)));
        QVERIFY(!cache.expires().isValid());
    }

    void secOneKeyIsAlsoAccepted()
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        OSSL_ENCODER_CTX *encoder = OSSL_ENCODER_CTX_new_for_pkey(
            m_key.key.get(), EVP_PKEY_KEYPAIR, "PEM", "type-specific", nullptr);
        QVERIFY(encoder);
        // The encoder is freed before the result is checked, because a failing QVERIFY returns
        // from the function at once.
        const bool written = OSSL_ENCODER_to_bio(encoder, bio.get()) == 1;
        OSSL_ENCODER_CTX_free(encoder);
        QVERIFY(written);
        char *data = nullptr;
        // The pointer refers to memory owned by the BIO and is not zero-terminated, so the text is
        // copied with its size.
        const long size = BIO_get_mem_data(bio.get(), &data);
        const QString sec1 = QString::fromLatin1(data, size);
        QVERIFY(sec1.contains(QLatin1String("BEGIN EC PRIVATE KEY")));
        QVERIFY(AppleJWT::checkPrivateKey(sec1));
    }

    void cacheRenewsSixtySecondsBeforeExpiry()
    {
        AppleTokenCache cache({ QStringLiteral("i"), QStringLiteral("K"), m_key.pkcs8Pem() });
        const auto first = cache.token(at(900));
        QVERIFY(first);
        QCOMPARE(cache.expires(), QDateTime::fromSecsSinceEpoch(kT + 900, QTimeZone::utc()));

        // The token expires at kT + 900, so renewal is due from kT + 840: at 839.9 s the old one
        // is still returned, at 840 s a new one is made.
        QCOMPARE(cache.token(at(839900)).value(), *first);
        QCOMPARE(cache.token(at(-5000)).value(), *first); // only the upper bound counts
        const auto second = cache.token(at(840000));
        QVERIFY(second);
        QVERIFY(*second != *first);
        // The new lifetime counts from the moment of renewal, giving kT + 1740.
        QCOMPARE(cache.expires(), QDateTime::fromSecsSinceEpoch(kT + 840 + 900, QTimeZone::utc()));
    }

private:
    // Kept as a key object because verifies() needs the key itself, while the tokens are made from
    // its PEM text.
    ThrowawayKey m_key;
};

VELMORA_TEST_GUILESS_MAIN(AppleTokenTest)
#include "tst_AppleToken.moc"

#include "appstoreconnect/AppleJWT.h"

#include "platform/Json.h"

#include <QJsonObject>
#include <memory>
#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/ecdsa.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace velmora::AppleJWT {

namespace {

struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Refuses every pass phrase request, so OpenSSL never falls back to prompting on a terminal.
int refusePassphrase(char *, int, int, void *)
{
    return -1;
}

Expected<PkeyPtr, AppleTokenError> readKey(const QString &privateKeyPEM)
{
    const QByteArray pem = privateKeyPEM.toUtf8();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    if (!bio)
        return Unexpected(AppleTokenError { QStringLiteral("Couldn't read the private key.") });
    PkeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, &refusePassphrase, nullptr));
    ERR_clear_error();
    if (!key)
        return Unexpected(
            AppleTokenError { QStringLiteral("The private key isn't a readable PEM private key.") });

    char group[64] = {};
    size_t groupLength = 0;
    const bool isP256 = EVP_PKEY_get_base_id(key.get()) == EVP_PKEY_EC
        && EVP_PKEY_get_utf8_string_param(
               key.get(), OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, &groupLength)
            == 1
        && QByteArrayView(group, qsizetype(groupLength)) == "prime256v1";
    ERR_clear_error();
    if (!isP256)
        return Unexpected(AppleTokenError { QStringLiteral("The private key isn't a P-256 key.") });
    return key;
}

// ES256 wants r and s as two 32-byte big-endian numbers; OpenSSL hands out a DER sequence.
Expected<QByteArray, AppleTokenError> signRaw(EVP_PKEY *key, const QByteArray &input)
{
    const auto fail = [] {
        ERR_clear_error();
        return Unexpected(AppleTokenError { QStringLiteral("Couldn't sign the token.") });
    };
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1)
        return fail();
    size_t derLength = 0;
    const auto *data = reinterpret_cast<const unsigned char *>(input.constData());
    if (EVP_DigestSign(context.get(), nullptr, &derLength, data, size_t(input.size())) != 1)
        return fail();
    QByteArray der(qsizetype(derLength), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(der.data()), &derLength, data,
            size_t(input.size()))
        != 1)
        return fail();

    const auto *cursor = reinterpret_cast<const unsigned char *>(der.constData());
    std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> signature(
        d2i_ECDSA_SIG(nullptr, &cursor, long(derLength)), &ECDSA_SIG_free);
    if (!signature)
        return fail();
    QByteArray raw(64, '\0');
    auto *out = reinterpret_cast<unsigned char *>(raw.data());
    if (BN_bn2binpad(ECDSA_SIG_get0_r(signature.get()), out, 32) != 32
        || BN_bn2binpad(ECDSA_SIG_get0_s(signature.get()), out + 32, 32) != 32)
        return fail();
    return raw;
}

} // namespace

QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

qint64 issuedAt(const QDateTime &now)
{
    return now.toMSecsSinceEpoch() / 1000;
}

Expected<Done, AppleTokenError> checkPrivateKey(const QString &privateKeyPEM)
{
    auto key = readKey(privateKeyPEM);
    if (!key)
        return Unexpected(key.error());
    return Done {};
}

Expected<QString, AppleTokenError> make(const AppleCredentials &credentials, const QDateTime &now)
{
    auto key = readKey(credentials.privateKeyPEM);
    if (!key)
        return Unexpected(key.error());

    const qint64 iat = issuedAt(now);
    const QJsonObject header {
        { QStringLiteral("alg"), QStringLiteral("ES256") },
        { QStringLiteral("kid"), credentials.keyId },
        { QStringLiteral("typ"), QStringLiteral("JWT") },
    };
    const QJsonObject payload {
        { QStringLiteral("aud"), QStringLiteral("appstoreconnect-v1") },
        { QStringLiteral("exp"), iat + kLifetimeSeconds },
        { QStringLiteral("iat"), iat },
        { QStringLiteral("iss"), credentials.issuerId },
    };
    const QByteArray signingInput = base64Url(encodeJson(header)) + '.' + base64Url(encodeJson(payload));
    auto signature = signRaw(key->get(), signingInput);
    if (!signature)
        return Unexpected(signature.error());
    return QString::fromLatin1(signingInput + '.' + base64Url(*signature));
}

} // namespace velmora::AppleJWT

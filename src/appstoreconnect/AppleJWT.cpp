/*
 * Builds the signed ES256 token that authorizes requests to App Store Connect, using OpenSSL
 * functions looked up at run time. make reads the key, encodes the header and the payload, has
 * signRaw sign the joined text and appends the signature. checkPrivateKey stops after the first of
 * these steps. Both go through readKey, which loads the library and accepts P-256 keys alone, so
 * signRaw can count on a loaded library and a fitting key. Failures come back as an
 * AppleTokenError with a sentence, and the OpenSSL error queue is cleared along the way.
 */
#include "appstoreconnect/AppleJWT.h"

#include "platform/Json.h"
#include "platform/LibraryOnFirstUse.h"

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

// libcrypto is loaded with the first key read or token signed, not with the program: a launch that
// only shows the tray signs nothing yet and need not map it (a request loads it anyway, with libcurl).
struct CryptoLibrary
{
    // The types are taken from the OpenSSL headers through decltype, which doesn't evaluate its
    // operand, so naming a function here creates no link-time need for the library.
    decltype(&ERR_clear_error) clearError = nullptr;
    decltype(&BIO_new_mem_buf) bioNewMemBuf = nullptr;
    decltype(&BIO_free) bioFree = nullptr;
    decltype(&PEM_read_bio_PrivateKey) readPrivateKey = nullptr;
    decltype(&EVP_PKEY_free) keyFree = nullptr;
    decltype(&EVP_PKEY_get_base_id) keyBaseId = nullptr;
    decltype(&EVP_PKEY_get_utf8_string_param) keyTextParam = nullptr;
    decltype(&EVP_MD_CTX_new) digestNew = nullptr;
    decltype(&EVP_MD_CTX_free) digestFree = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_DigestSignInit) digestSignInit = nullptr;
    decltype(&EVP_DigestSign) digestSign = nullptr;
    decltype(&d2i_ECDSA_SIG) readSignature = nullptr;
    decltype(&ECDSA_SIG_free) signatureFree = nullptr;
    decltype(&ECDSA_SIG_get0_r) signatureR = nullptr;
    decltype(&ECDSA_SIG_get0_s) signatureS = nullptr;
    decltype(&BN_bn2binpad) numberToBytes = nullptr;

    // True when each symbol was found; the chain stops at the first one missing. A function added
    // to the struct needs its own find here, or its pointer stays null.
    bool resolve(const LibraryResolver &find)
    {
        return find(clearError, "ERR_clear_error") && find(bioNewMemBuf, "BIO_new_mem_buf")
            && find(bioFree, "BIO_free") && find(readPrivateKey, "PEM_read_bio_PrivateKey")
            && find(keyFree, "EVP_PKEY_free") && find(keyBaseId, "EVP_PKEY_get_base_id")
            && find(keyTextParam, "EVP_PKEY_get_utf8_string_param") && find(digestNew, "EVP_MD_CTX_new")
            && find(digestFree, "EVP_MD_CTX_free") && find(sha256, "EVP_sha256")
            && find(digestSignInit, "EVP_DigestSignInit") && find(digestSign, "EVP_DigestSign")
            && find(readSignature, "d2i_ECDSA_SIG") && find(signatureFree, "ECDSA_SIG_free")
            && find(signatureR, "ECDSA_SIG_get0_r") && find(signatureS, "ECDSA_SIG_get0_s")
            && find(numberToBytes, "BN_bn2binpad");
    }
};

// The loaded library, or null when it cannot be loaded.
const CryptoLibrary *cryptoLibrary()
{
    constexpr int kSonameVersion = 3; // libcrypto.so.3: OpenSSL 3
    return loadOnFirstUse<CryptoLibrary>("crypto", kSonameVersion);
}

using PkeyPtr = std::unique_ptr<EVP_PKEY, FreeWith<&cryptoLibrary, &CryptoLibrary::keyFree>>;
using BioFree = FreeWith<&cryptoLibrary, &CryptoLibrary::bioFree>;
using DigestFree = FreeWith<&cryptoLibrary, &CryptoLibrary::digestFree>;
using SignatureFree = FreeWith<&cryptoLibrary, &CryptoLibrary::signatureFree>;

// Refuses every pass phrase request, so OpenSSL never falls back to prompting on a terminal.
int refusePassphrase(char *, int, int, void *)
{
    return -1;
}

// Parses the PEM text and makes sure it holds an EC key on P-256, the curve ES256 requires. The
// caller owns the returned key.
Expected<PkeyPtr, AppleTokenError> readKey(const QString &privateKeyPEM)
{
    const CryptoLibrary *crypto = cryptoLibrary();
    if (!crypto)
        return Unexpected(AppleTokenError { QStringLiteral("Couldn't read the private key: the OpenSSL library (libcrypto.so.3) couldn't be loaded.") });
    // The memory BIO reads from this array without copying it, so the array is declared first and
    // outlives the BIO.
    const QByteArray pem = privateKeyPEM.toUtf8();
    std::unique_ptr<BIO, BioFree> bio(crypto->bioNewMemBuf(pem.constData(), int(pem.size())));
    if (!bio)
        return Unexpected(AppleTokenError { QStringLiteral("Couldn't read the private key.") });
    PkeyPtr key(crypto->readPrivateKey(bio.get(), nullptr, &refusePassphrase, nullptr));
    // OpenSSL keeps its errors in a queue for each thread. Entries left by a failed parse could be
    // mistaken for the failure of a later, unrelated call on the same thread.
    crypto->clearError();
    if (!key)
        return Unexpected(
            AppleTokenError { QStringLiteral("The private key isn't a readable PEM private key.") });

    char group[64] = {};
    size_t groupLength = 0;
    // The type is tested first, so the group name is requested just for EC keys. "prime256v1" is
    // OpenSSL's name for P-256; a key on another curve, such as secp384r1, parses well but is
    // refused here.
    const bool isP256 = crypto->keyBaseId(key.get()) == EVP_PKEY_EC
        && crypto->keyTextParam(key.get(), OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, &groupLength) == 1
        && QByteArrayView(group, qsizetype(groupLength)) == "prime256v1";
    crypto->clearError();
    if (!isP256)
        return Unexpected(AppleTokenError { QStringLiteral("The private key isn't a P-256 key.") });
    return key;
}

// ES256 wants r and s as two 32-byte big-endian numbers; OpenSSL hands out a DER sequence.
// The key comes from readKey, so the library is loaded.
Expected<QByteArray, AppleTokenError> signRaw(EVP_PKEY *key, const QByteArray &input)
{
    const CryptoLibrary *crypto = cryptoLibrary();
    const auto fail = [crypto] {
        crypto->clearError();
        return Unexpected(AppleTokenError { QStringLiteral("Couldn't sign the token.") });
    };
    std::unique_ptr<EVP_MD_CTX, DigestFree> context(crypto->digestNew());
    if (!context || crypto->digestSignInit(context.get(), nullptr, crypto->sha256(), nullptr, key) != 1)
        return fail();
    size_t derLength = 0;
    const auto *data = reinterpret_cast<const unsigned char *>(input.constData());
    // With no output buffer this call signs nothing and reports the largest size the signature may
    // take. The second call writes it and sets derLength to the real size, which can be smaller,
    // so the parsing below uses derLength and not the size of the array.
    if (crypto->digestSign(context.get(), nullptr, &derLength, data, size_t(input.size())) != 1)
        return fail();
    QByteArray der(qsizetype(derLength), Qt::Uninitialized);
    if (crypto->digestSign(context.get(), reinterpret_cast<unsigned char *>(der.data()), &derLength, data,
            size_t(input.size()))
        != 1)
        return fail();

    // d2i_ECDSA_SIG moves the pointer it is given past what it read, so it gets a copy of the
    // address.
    const auto *cursor = reinterpret_cast<const unsigned char *>(der.constData());
    std::unique_ptr<ECDSA_SIG, SignatureFree> signature(crypto->readSignature(nullptr, &cursor, long(derLength)));
    if (!signature)
        return fail();
    QByteArray raw(64, '\0');
    auto *out = reinterpret_cast<unsigned char *>(raw.data());
    // r fills bytes 0–31 and s bytes 32–63. Each is padded with leading zeros, so a value of 31
    // bytes gets one zero byte in front; without that the halves would shift and the signature
    // wouldn't verify. The two numbers belong to the signature object and aren't freed separately.
    if (crypto->numberToBytes(crypto->signatureR(signature.get()), out, 32) != 32
        || crypto->numberToBytes(crypto->signatureS(signature.get()), out + 32, 32) != 32)
        return fail();
    return raw;
}

} // namespace

// Uses "-" and "_" in place of "+" and "/" and leaves out the padding, as JWT requires: the bytes
// FB FF give "-_8" instead of "+/8=".
QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Whole seconds since the epoch, with the milliseconds cut off: 1700000000999 ms gives 1700000000.
qint64 issuedAt(const QDateTime &now)
{
    return now.toMSecsSinceEpoch() / 1000;
}

// Tells whether a key could be used without signing anything; the parsed key is freed on return.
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

    // Read once, so that "exp" lies exactly kLifetimeSeconds after "iat".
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
    // The signature covers these exact bytes, so the same array is signed and then placed in the
    // token. Encoding the objects a second time for the output would risk a text that differs from
    // the signed one.
    const QByteArray signingInput = base64Url(encodeJson(header)) + '.' + base64Url(encodeJson(payload));
    auto signature = signRaw(key->get(), signingInput);
    if (!signature)
        return Unexpected(signature.error());
    // The token is header, payload and signature joined by dots. All of it is ASCII, so the
    // Latin-1 conversion loses nothing.
    return QString::fromLatin1(signingInput + '.' + base64Url(*signature));
}

} // namespace velmora::AppleJWT

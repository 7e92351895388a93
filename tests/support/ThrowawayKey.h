#pragma once

// Keys made fresh for a test run, so that no key file from anywhere is ever needed. Header only: the
// tests that include it link OpenSSL through velmora_appstoreconnect.

#include <QByteArray>
#include <QString>
#include <memory>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace velmora::test {

struct ThrowawayKey
{
    std::shared_ptr<EVP_PKEY> key;

    // A new key: "P-256" (Apple's curve), or another EC curve such as "P-384" for refusals.
    static ThrowawayKey generate(const char *curve = "P-256")
    {
        return ThrowawayKey { std::shared_ptr<EVP_PKEY>(EVP_EC_gen(curve), &EVP_PKEY_free) };
    }

    // PKCS #8 ("BEGIN PRIVATE KEY"), as App Store Connect issues its keys.
    QString pkcs8Pem() const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        return readAll(bio.get());
    }

    // The same key as an encrypted PKCS #8 block, which must never lead to a pass phrase prompt.
    QString encryptedPem(const char *passphrase = "secret") const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PKCS8PrivateKey(
            bio.get(), key.get(), EVP_aes_256_cbc(), nullptr, 0, nullptr, const_cast<char *>(passphrase));
        return readAll(bio.get());
    }

    QString publicPem() const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), key.get());
        return readAll(bio.get());
    }

private:
    static QString readAll(BIO *bio)
    {
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        return QString::fromLatin1(data, qsizetype(size));
    }
};

} // namespace velmora::test

#include "platform/SecretServiceCipher.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <gcrypt.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace velmora {

namespace {

// The group's prime (RFC 2409, section 6.2); its generator is 2.
constexpr unsigned char kGroupPrime[SecretServiceCipher::kGroupBytes] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xC9, 0x0F, 0xDA, 0xA2, 0x21, 0x68, 0xC2, 0x34, 0xC4, 0xC6, 0x62, 0x8B, 0x80, 0xDC, 0x1C, 0xD1,
    0x29, 0x02, 0x4E, 0x08, 0x8A, 0x67, 0xCC, 0x74, 0x02, 0x0B, 0xBE, 0xA6, 0x3B, 0x13, 0x9B, 0x22, 0x51, 0x4A,
    0x08, 0x79, 0x8E, 0x34, 0x04, 0xDD, 0xEF, 0x95, 0x19, 0xB3, 0xCD, 0x3A, 0x43, 0x1B, 0x30, 0x2B, 0x0A, 0x6D,
    0xF2, 0x5F, 0x14, 0x37, 0x4F, 0xE1, 0x35, 0x6D, 0x6D, 0x51, 0xC2, 0x45, 0xE4, 0x85, 0xB5, 0x76, 0x62, 0x5E,
    0x7E, 0xC6, 0xF4, 0x4C, 0x42, 0xE9, 0xA6, 0x37, 0xED, 0x6B, 0x0B, 0xFF, 0x5C, 0xB6, 0xF4, 0x06, 0xB7, 0xED,
    0xEE, 0x38, 0x6B, 0xFB, 0x5A, 0x89, 0x9F, 0xA5, 0xAE, 0x9F, 0x24, 0x11, 0x7C, 0x4B, 0x1F, 0xE6, 0x49, 0x28,
    0x66, 0x51, 0xEC, 0xE6, 0x53, 0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

constexpr qsizetype kBlockBytes = 16;

// libgcrypt is already in the process (the session bus library brings it) and is what the reference
// Secret Service client uses; it wants its version check before anything else, once for the process,
// unless another part of the process made it.
bool libgcryptReady()
{
    static const bool ready = [] {
        if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P))
            return true;
        if (!gcry_check_version(GCRYPT_VERSION))
            return false;
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0); // the keys live in memory this class wipes
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

struct ReleaseNumber
{
    void operator()(gcry_mpi_t number) const { gcry_mpi_release(number); }
};
using Number = std::unique_ptr<std::remove_pointer_t<gcry_mpi_t>, ReleaseNumber>;

struct CloseCipher
{
    void operator()(gcry_cipher_hd_t cipher) const { gcry_cipher_close(cipher); }
};
using Cipher = std::unique_ptr<std::remove_pointer_t<gcry_cipher_hd_t>, CloseCipher>;

Number numberOf(QByteArrayView bytes)
{
    gcry_mpi_t number = nullptr;
    if (gcry_mpi_scan(&number, GCRYMPI_FMT_USG, bytes.data(), size_t(bytes.size()), nullptr) != 0)
        return nullptr;
    return Number(number);
}

// base^exponent mod the prime, as kGroupBytes big-endian bytes; false on any failure, and for a base
// outside 2 .. p-2 when `checkBase` is set.
bool powerInGroup(QByteArrayView base, QByteArrayView exponent, bool checkBase, unsigned char *out)
{
    const Number prime = numberOf(QByteArrayView(kGroupPrime, SecretServiceCipher::kGroupBytes));
    const Number b = base.isEmpty() ? Number(gcry_mpi_new(0)) : numberOf(base);
    const Number e = numberOf(exponent);
    const Number result(gcry_mpi_new(0));
    if (!prime || !b || !e || !result)
        return false;
    if (checkBase) {
        const Number highest(gcry_mpi_new(0));
        gcry_mpi_sub_ui(highest.get(), prime.get(), 2);
        if (gcry_mpi_cmp_ui(b.get(), 2) < 0 || gcry_mpi_cmp(b.get(), highest.get()) > 0)
            return false;
    }
    gcry_mpi_powm(result.get(), b.get(), e.get(), prime.get());
    // Printed without leading zeros, then moved to the end of the group's length.
    size_t written = 0;
    if (gcry_mpi_print(GCRYMPI_FMT_USG, out, size_t(SecretServiceCipher::kGroupBytes), &written, result.get()) != 0)
        return false;
    const auto length = qsizetype(written);
    std::move_backward(out, out + length, out + SecretServiceCipher::kGroupBytes);
    std::fill(out, out + (SecretServiceCipher::kGroupBytes - length), 0);
    return true;
}

void wipe(void *data, size_t size)
{
    // Through a volatile pointer, so that the compiler cannot drop the stores to memory about to go.
    auto *bytes = static_cast<volatile unsigned char *>(data);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}

void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        wipe(bytes.data(), size_t(bytes.size()));
}

std::optional<QByteArray> runCipher(const unsigned char *key, QByteArrayView iv, QByteArrayView input, bool encrypt)
{
    if (iv.size() != kBlockBytes || (!encrypt && (input.isEmpty() || input.size() % kBlockBytes != 0)))
        return std::nullopt;
    gcry_cipher_hd_t opened = nullptr;
    if (gcry_cipher_open(&opened, GCRY_CIPHER_AES128, GCRY_CIPHER_MODE_CBC, 0) != 0)
        return std::nullopt;
    const Cipher cipher(opened);
    if (gcry_cipher_setkey(cipher.get(), key, SecretServiceCipher::kKeyBytes) != 0
        || gcry_cipher_setiv(cipher.get(), iv.data(), size_t(iv.size())) != 0)
        return std::nullopt;

    QByteArray output;
    if (encrypt) {
        // PKCS#7: always from one to sixteen bytes, each holding their count.
        const auto padding = char(kBlockBytes - input.size() % kBlockBytes);
        output = input.toByteArray();
        output.append(padding, padding);
        if (gcry_cipher_encrypt(cipher.get(), output.data(), size_t(output.size()), nullptr, 0) != 0) {
            wipe(output);
            return std::nullopt;
        }
        return output;
    }
    output = input.toByteArray();
    if (gcry_cipher_decrypt(cipher.get(), output.data(), size_t(output.size()), nullptr, 0) != 0) {
        wipe(output);
        return std::nullopt;
    }
    const auto padding = qsizetype(static_cast<unsigned char>(output.back()));
    const bool padded = padding >= 1 && padding <= kBlockBytes
        && std::all_of(output.cend() - padding, output.cend(), [padding](char c) { return c == char(padding); });
    if (!padded) {
        wipe(output);
        return std::nullopt;
    }
    output.truncate(output.size() - padding);
    return output;
}

} // namespace

std::optional<SecretServiceCipher> SecretServiceCipher::create()
{
    if (!libgcryptReady())
        return std::nullopt;
    SecretServiceCipher cipher;
    QRandomGenerator::system()->generate(cipher.m_private.begin(), cipher.m_private.end());
    const unsigned char generator = 2;
    if (!powerInGroup(QByteArrayView(&generator, 1), QByteArrayView(cipher.m_private), false, cipher.m_public.data()))
        return std::nullopt;
    return cipher;
}

SecretServiceCipher::~SecretServiceCipher()
{
    wipe(m_private.data(), m_private.size());
    wipe(m_key.data(), m_key.size());
}

QByteArray SecretServiceCipher::publicKey() const
{
    return QByteArray(reinterpret_cast<const char *>(m_public.data()), qsizetype(m_public.size()));
}

bool SecretServiceCipher::agree(QByteArrayView peerPublicKey)
{
    m_agreed = false;
    if (peerPublicKey.size() > kGroupBytes)
        return false;
    std::array<unsigned char, kGroupBytes> shared {};
    if (!powerInGroup(peerPublicKey, QByteArrayView(m_private), true, shared.data())) {
        wipe(shared.data(), shared.size());
        return false;
    }
    QByteArray key = deriveKey(QByteArrayView(shared));
    wipe(shared.data(), shared.size());
    std::copy(key.cbegin(), key.cend(), m_key.begin());
    wipe(key);
    m_agreed = true;
    return true;
}

QByteArray SecretServiceCipher::deriveKey(QByteArrayView sharedSecret)
{
    // HKDF (RFC 5869): extract with a salt of zeros as long as the hash, then one expand block with an
    // empty info, of which the key takes the first 16 bytes.
    const QByteArray salt(32, '\0');
    QByteArray secret = sharedSecret.toByteArray();
    QByteArray prk = QMessageAuthenticationCode::hash(secret, salt, QCryptographicHash::Sha256);
    QByteArray block = QMessageAuthenticationCode::hash(QByteArray(1, '\x01'), prk, QCryptographicHash::Sha256);
    QByteArray key = block.left(kKeyBytes);
    wipe(secret);
    wipe(prk);
    wipe(block);
    return key;
}

std::optional<SecretServiceCipher::Sealed> SecretServiceCipher::seal(QByteArrayView plain) const
{
    if (!m_agreed)
        return std::nullopt;
    QByteArray iv(kBlockBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(iv.begin(), iv.end());
    std::optional<QByteArray> data = runCipher(m_key.data(), iv, plain, true);
    if (!data)
        return std::nullopt;
    return Sealed { std::move(iv), std::move(*data) };
}

std::optional<QByteArray> SecretServiceCipher::open(QByteArrayView iv, QByteArrayView data) const
{
    if (!m_agreed)
        return std::nullopt;
    return runCipher(m_key.data(), iv, data, false);
}

} // namespace velmora

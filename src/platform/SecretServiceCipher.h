#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <optional>

namespace velmora {

// The Secret Service's "dh-ietf1024-sha256-aes128-cbc-pkcs7" transfer encryption: a Diffie-Hellman
// agreement in the 1024-bit group of RFC 2409, HKDF-SHA256 (no salt, no info) to a 128-bit key, and
// AES-128-CBC with PKCS#7 padding for each secret that crosses the bus, on libgcrypt (which the session
// bus library has loaded already) and Qt's HMAC. A copy holds its own keys; both are wiped when it goes.
class SecretServiceCipher final
{
public:
    static constexpr qsizetype kGroupBytes = 128;
    static constexpr qsizetype kKeyBytes = 16;

    // A fresh key pair; nothing when libgcrypt is older than the one built against.
    static std::optional<SecretServiceCipher> create();

    SecretServiceCipher(const SecretServiceCipher &) = default;
    SecretServiceCipher &operator=(const SecretServiceCipher &) = default;
    ~SecretServiceCipher();

    // What goes to the service: the public value, big-endian, as long as the group's prime.
    QByteArray publicKey() const;

    // Derives the transfer key from the service's public value. False, and no key, for a value outside
    // 2 .. p-2 (which would give away the shared secret) or one longer than the prime.
    bool agree(QByteArrayView peerPublicKey);
    bool agreed() const { return m_agreed; }

    struct Sealed
    {
        QByteArray iv;
        QByteArray data;
    };
    // Encrypts with a fresh random IV; nothing before agree() or when libgcrypt fails.
    std::optional<Sealed> seal(QByteArrayView plain) const;
    // Nothing for a wrong IV length, bad padding or no agreed key.
    std::optional<QByteArray> open(QByteArrayView iv, QByteArrayView data) const;

    // The first 16 bytes of HKDF-SHA256 over `sharedSecret` with an empty salt and info.
    static QByteArray deriveKey(QByteArrayView sharedSecret);

private:
    SecretServiceCipher() = default;

    std::array<unsigned char, kGroupBytes> m_private {};
    std::array<unsigned char, kGroupBytes> m_public {};
    std::array<unsigned char, kKeyBytes> m_key {};
    bool m_agreed = false;
};

} // namespace velmora

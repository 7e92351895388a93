#pragma once

#include "platform/Expected.h"

#include <QString>
#include <optional>

namespace velmora {

// A problem with one of the key's identifiers, worded for the person who typed it.
struct ValidationError
{
    enum class Field { IssuerId, KeyId, VendorNumber };

    QString message;
    std::optional<Field> field;

    friend bool operator==(const ValidationError &, const ValidationError &) = default;
};

// Local checks of an App Store Connect API key's inputs before anything is stored or sent to Apple.
// Pure functions, safe on any thread.
namespace KeyInputValidation {

struct Checked
{
    QString issuerId; // trimmed, lower case
    QString keyId; // trimmed, upper case
    std::optional<QString> vendorNumber; // trimmed; absent when empty

    friend bool operator==(const Checked &, const Checked &) = default;
};

// Trims and normalises the three identifiers; reports only the first wrong one (issuer ID, key ID,
// vendor number). An empty vendor number is allowed here: callers decide whether they need one.
Expected<Checked, ValidationError> check(
    const QString &issuerId, const QString &keyId, const QString &vendorNumber);

// Whether the text looks like an App Store Connect key file: an unencrypted PKCS #8 PEM block somewhere
// in fewer than 10,000 bytes. Nothing inside the block is decoded.
bool isPrivateKeyText(const QString &text);

} // namespace KeyInputValidation

} // namespace velmora

/*
 * Turns a chosen path into a name and a text, then answers what speaks against using it. A failed
 * read isn't reported at once: it leaves the text absent, and problem() puts that into words.
 * keyIdMismatch() needs only the name, so it works even then.
 */
#include "setup/KeyFile.h"

#include "appstoreconnect/AppleJWT.h"
#include "appstoreconnect/KeyInputValidation.h"
#include "service/TextTrim.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace velmora {

KeyFile KeyFile::read(const QString &path)
{
    const QFileInfo info(path);
    KeyFile file { info.fileName(), std::nullopt };
    if (!info.isFile())
        return file;
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly))
        return file;
    // A result that fills the limit is refused, as more could follow: 9999 bytes pass, 10000
    // don't.
    const QByteArray bytes = device.read(kSizeLimit);
    if (device.error() != QFileDevice::NoError || bytes.size() >= kSizeLimit)
        return file;
    // Stateless makes a character cut off at the end an error instead of something to be
    // continued.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (!decoder.hasError())
        file.text = std::move(text);
    return file;
}

std::optional<QString> KeyFile::keyIdFromName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("AuthKey_([A-Z0-9]{8,12})\\.p8"));
    const auto match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<QString> KeyFile::problem() const
{
    // Must come first, since the checks below dereference the text.
    if (!text)
        return QStringLiteral("Couldn't read ") + name + QStringLiteral(". Choose the .p8 file App Store Connect gave you.");
    if (!KeyInputValidation::isPrivateKeyText(*text))
        return QStringLiteral("That isn't the .p8 file. Download the key from App Store Connect and choose that file.");
    if (!AppleJWT::checkPrivateKey(*text))
        return QStringLiteral("That file isn't an App Store Connect key. Choose the .p8 file App Store Connect gave you.");
    return std::nullopt;
}

std::optional<QString> KeyFile::keyIdMismatch(const QString &typedKeyId) const
{
    const auto fileKeyId = keyIdFromName(name);
    const QString typed = trimBlanks(typedKeyId);
    // Only the typed side needs upper-casing, because the pattern accepts no lower-case letters:
    // abcd123456 agrees with ABCD123456.
    if (!fileKeyId || typed.isEmpty() || typed.toUpper() == *fileKeyId)
        return std::nullopt;
    return QStringLiteral("This file is for key ") + *fileKeyId + QStringLiteral(", but you entered ") + typedKeyId.toUpper()
        + QStringLiteral(". Choose the file for that key, or go back and change the key ID.");
}

} // namespace velmora

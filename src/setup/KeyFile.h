#pragma once

#include <QString>

#include <optional>

namespace velmora {

// A key file the user chose, as the setup guide and the key pane read it: its name and its text, the
// text absent when the file could not be read as text.
struct KeyFile
{
    // Files of this many bytes or more are refused; no App Store Connect key comes near it.
    static constexpr qint64 kSizeLimit = 10000;

    QString name;
    std::optional<QString> text;

    // Reads only a regular file and never past the limit, so a device or a fifo chosen by mistake can
    // neither hang nor flood the window; the text must be UTF-8.
    static KeyFile read(const QString &path);
    // The first "AuthKey_" followed by 8 to 12 upper-case letters or digits and ".p8" in the name.
    static std::optional<QString> keyIdFromName(const QString &fileName);

    // Why this file cannot be the App Store Connect key, in the user's words; nothing when it can.
    std::optional<QString> problem() const;
    // The sentence for a typed key ID that is not the one the file's name shows; nothing when it is,
    // when nothing is typed or when the name shows none.
    std::optional<QString> keyIdMismatch(const QString &typedKeyId) const;

    friend bool operator==(const KeyFile &, const KeyFile &) = default;
};

} // namespace velmora

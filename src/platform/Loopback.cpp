/*
 * Decides which hosts count as this machine and which addresses may be sent requests. The URL
 * check looks at the scheme and, for plain http, passes the host to the loopback check. That one
 * compares text only and never resolves a name.
 */
#include "platform/Loopback.h"

#include <QStringList>

#include <optional>

namespace velmora {

namespace {

// A decimal part of a dotted address: 1 to 3 digits, no sign, no leading zero (which some parsers read as
// octal), at most 255.
std::optional<int> addressPart(QStringView part)
{
    if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.front() == QLatin1Char('0')))
        return std::nullopt;
    int value = 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    // At most three digits get here, so the value is 999 or less and cannot overflow.
    return value <= 255 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    // Empty parts are kept: "127..0.1" splits into four and fails in addressPart.
    const QList<QStringView> parts = QStringView(host).split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<int> value = addressPart(parts.at(i));
        if (!value || (i == 0 && *value != 127))
            return false;
    }
    return true;
}

bool isSecureOrLoopback(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

} // namespace velmora

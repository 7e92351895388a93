/*
 * Derives what the app views show of an app: a short name cut from the full one and a parsed icon
 * address.
 */
#include "design/AppIdentity.h"

namespace velmora {

namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}
} // namespace

QString shortAppName(const QString &name)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon < 0 || colon + 1 >= name.size())
        return name;
    // For "A: B " the colon is at 1, so begin moves from 2 to 3 and end from 5 to 4, which leaves
    // "B".
    qsizetype begin = colon + 1;
    qsizetype end = name.size();
    while (begin < end && isBlank(name.at(begin)))
        ++begin;
    while (end > begin && isBlank(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

std::optional<QUrl> appIconUrl(const std::optional<QString> &iconUrl)
{
    if (!iconUrl)
        return std::nullopt;
    // StrictMode makes a malformed address invalid instead of letting Qt repair it.
    const QUrl url(*iconUrl, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

} // namespace velmora

#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace velmora {

// What the kit's app views read of a tracked app. Pages make one from their app record with
// appIdentity(app) (any type with id, name and iconUrl).
struct AppIdentity
{
    QString id;
    QString name;
    std::optional<QString> iconUrl;
    friend bool operator==(const AppIdentity &, const AppIdentity &) = default;
};

template <typename App>
AppIdentity appIdentity(const App &app)
{
    return AppIdentity{app.id, app.name, app.iconUrl};
}

// "Studio: Photo Editor" -> "Photo Editor": the text after the first colon, blanks trimmed; the whole
// name when there is no colon or nothing follows it.
QString shortAppName(const QString &name);

// The icon address of an app: absent when there is none or it does not parse as a URL.
std::optional<QUrl> appIconUrl(const std::optional<QString> &iconUrl);

} // namespace velmora

#pragma once

#include "store/TrackedApp.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora::test {

inline TrackedApp ownApp(const QString &id, qint64 appStoreId, const QString &country = QStringLiteral("us"))
{
    TrackedApp app;
    app.id = id;
    app.name = QStringLiteral("App ") + id;
    app.appStoreId = appStoreId;
    app.country = country;
    return app;
}

inline TrackedApp rivalApp(const QString &id, const QString &parent, qint64 appStoreId, std::optional<QString> role = std::nullopt,
                           std::optional<bool> autoPicked = std::nullopt)
{
    TrackedApp app = ownApp(id, appStoreId);
    app.name = QStringLiteral("Rival ") + id;
    app.isCompetitor = true;
    app.competesWithAppId = parent;
    app.rivalRole = std::move(role);
    app.autoPicked = autoPicked;
    return app;
}

} // namespace velmora::test

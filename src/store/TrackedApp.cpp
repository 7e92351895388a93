/*
 * Decodes tracked apps, builds their store links and splits the tracked list into own apps and
 * competitors. The list functions return new lists in the order of the input and leave the input
 * unchanged.
 */
#include "store/TrackedApp.h"

namespace velmora {

TrackedApp TrackedApp::fromJson(const JsonReader &in)
{
    TrackedApp app;
    // Anything but an object ends here with a default app, before any field is looked up.
    if (!in.expectObject())
        return app;
    app.id = in["id"].required<QString>();
    app.name = in["name"].required<QString>();
    app.appStoreId = in["app_store_id"].required<qint64>();
    app.country = in["country"].required<QString>();
    app.iconUrl = in["icon_url"].optional<QString>();
    app.isCompetitor = in["is_competitor"].required<bool>();
    app.competesWithAppId = in["competes_with_app_id"].optional<QString>();
    app.rivalRole = in["rival_role"].optional<QString>();
    app.rivalReason = in["rival_reason"].optional<QString>();
    app.autoPicked = in["auto_picked"].optional<bool>();
    return app;
}

QUrl TrackedApp::appStoreURL() const
{
    // Accepts one to three ASCII letters, in either case. "de" is kept, while "a/b" has a fitting
    // length but fails the letter test, so it cannot add a path segment; an empty country fails
    // too.
    bool plain = !country.isEmpty() && country.size() <= 3;
    for (QChar c : country)
        plain = plain && c.isLetter() && c.unicode() < 128;
    const QString path = (plain ? country : QStringLiteral("us")) + QStringLiteral("/app/id")
        + QString::number(appStoreId);
    return QUrl(QStringLiteral("https://apps.apple.com/") + path);
}

QStringList appIdsOf(const QList<TrackedApp> &apps)
{
    QStringList ids;
    ids.reserve(apps.size());
    for (const TrackedApp &app : apps)
        ids.append(app.id);
    return ids;
}

QList<TrackedApp> ownAppsOf(const QList<TrackedApp> &apps)
{
    QList<TrackedApp> own;
    for (const TrackedApp &app : apps) {
        if (!app.isCompetitor)
            own.append(app);
    }
    return own;
}

QList<TrackedApp> competitorsOf(const QList<TrackedApp> &apps, const QString &appId)
{
    QList<TrackedApp> rivals;
    for (const TrackedApp &app : apps) {
        // An unset competesWithAppId equals no text, not even an empty appId, so a competitor
        // without an app appears in no list.
        if (app.isCompetitor && app.competesWithAppId == appId)
            rivals.append(app);
    }
    return rivals;
}

} // namespace velmora

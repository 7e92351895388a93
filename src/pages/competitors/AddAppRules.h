#pragma once

#include "checks/AppStoreHit.h"
#include "checks/Storefront.h"
#include "store/ActionRequest.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {
class Settings;
}

namespace velmora::competitors {

// What the add-app sheet adds: one of the user's own apps, or a competitor of `parent`.
struct AddAppKind
{
    std::optional<TrackedApp> parent; // none: an own app

    bool isCompetitor() const { return parent.has_value(); }
    static AddAppKind ownApp() { return {}; }
    static AddAppKind competitorOf(const TrackedApp &app) { return { app }; }
};

// The App Store ids the account already tracks for this kind: the own apps, or the parent's
// competitors and the parent itself.
QSet<qint64> addedIds(const AddAppKind &kind, const QList<TrackedApp> &tracked);

// The last link lookup's app and the id it was looked up for.
struct LinkPreview
{
    qint64 lookedUpId = 0;
    AppStoreHit hit;
};

// The app the Add button would add. For a link, its preview, but only while the field still names
// the id the preview was looked up for; otherwise the picked row of the hits, then the suggestions.
// Never an app the account already tracks.
struct AddChoice
{
    QString query;
    std::optional<LinkPreview> preview;
    QList<AppStoreHit> hits;
    QList<AppStoreHit> suggested;
    std::optional<qint64> picked;
};
std::optional<AppStoreHit> chosenHit(const AddChoice &choice, const QSet<qint64> &added);
// The preview that belongs to the link the query names now, if any.
std::optional<AppStoreHit> currentPreview(const QString &query, const std::optional<LinkPreview> &preview);

// The action that adds the hit: "addApp" with the trimmed link (or the id in decimal) and the
// country, or "addCompetitor" of the parent with the App Store id alone.
ActionRequest addRequest(const AddAppKind &kind, const QString &query, const AppStoreHit &hit, const QString &country);

// The recent countries in the settings, most recent first; empty for anything but a list of texts.
QStringList recentCountries(const Settings *settings);
void rememberCountry(Settings *settings, const QString &code);
// The country a new sheet starts in: the most recent one when the table knows it, else "us".
QString initialCountry(const QStringList &recent);

// The query without surrounding spaces and tabs (what decides between results and suggestions).
QString blankTrimmed(const QString &query);

// The row chips of a link preview: category, devices, price, where present.
QStringList previewChips(const AppStoreHit &hit);
// The second line of a result row: the note, else developer and rating joined by " · ".
QString rowDetail(const AppStoreHit &hit, const std::optional<QString> &note);

} // namespace velmora::competitors

#pragma once

#include "service/JSONValue.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace velmora {

// One app as a lookup or search result shows it, for the add-app sheet.
struct AppStoreHit
{
    qint64 id = 0;
    QString name;
    std::optional<QString> developer;
    std::optional<QUrl> iconURL;
    std::optional<QString> category;
    std::optional<double> rating;
    std::optional<qint64> ratingCount;
    std::optional<QString> price; // the store's own formatted text
    QStringList devices; // a subset of "iPhone", "iPad", "Mac", in that order
    QList<QUrl> screenshots;

    // Nothing when the result lacks a numeric "trackId" or a text "trackName".
    static std::optional<AppStoreHit> fromLookupResult(const JSONValue &result);
    // "★ 4.7", "New" before any rating, nothing when the count is unknown.
    std::optional<QString> ratingText() const;

    friend bool operator==(const AppStoreHit &, const AppStoreHit &) = default;
};

// The result members a hit reads; pass it to AppStoreLookup::lookup and ::search.
const QSet<QString> &hitLookupFields();

} // namespace velmora

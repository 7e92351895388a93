/*
 * Turns one JSON result of a lookup or search into the plain values the add-app sheet shows. The
 * caller passes hitLookupFields() to the request, AppStoreLookup reduces each result to those
 * members, and fromLookupResult() reads the reduced object. Only the id and the name are required;
 * another member that is missing or of the wrong type leaves its field empty instead of rejecting
 * the app.
 */
#include "checks/AppStoreHit.h"

#include "checks/AppStoreHttp.h"
#include "platform/Saturating.h"

#include <cmath>

namespace velmora {

namespace {

// An integer, or a finite double inside the 64-bit range truncated toward zero.
std::optional<qint64> wholeNumber(const std::optional<JSONValue> &value)
{
    if (!value)
        return std::nullopt;
    // The integer form comes first so that a large id is not rounded by passing through a double,
    // which is exact only up to 2^53.
    if (auto number = value->toInt())
        return number;
    if (auto number = value->toDouble())
        return truncatedInt64(*number);
    return std::nullopt;
}

std::optional<QString> text(const JSONValue &result, const char *key)
{
    const auto member = result[QString::fromLatin1(key)];
    return member ? member->toString() : std::nullopt;
}

QStringList strings(const JSONValue &result, const char *key)
{
    QStringList list;
    const auto member = result[QString::fromLatin1(key)];
    if (const JSONValue::Array *array = member ? member->array() : nullptr) {
        for (const JSONValue &element : *array) {
            if (auto value = element.toString())
                list.append(*value);
        }
    }
    return list;
}

} // namespace

// These names must cover what fromLookupResult() reads: parseResults() drops the rest, so a name
// missing here would look like a member the store never sent.
const QSet<QString> &hitLookupFields()
{
    static const QSet<QString> fields {
        QStringLiteral("trackId"),          QStringLiteral("trackName"),      QStringLiteral("sellerName"),       QStringLiteral("artistName"),
        QStringLiteral("artworkUrl512"),    QStringLiteral("artworkUrl100"),  QStringLiteral("artworkUrl60"),     QStringLiteral("primaryGenreName"),
        QStringLiteral("averageUserRating"), QStringLiteral("userRatingCount"), QStringLiteral("formattedPrice"), QStringLiteral("supportedDevices"),
        QStringLiteral("screenshotUrls"),   QStringLiteral("ipadScreenshotUrls"),
    };
    return fields;
}

std::optional<AppStoreHit> AppStoreHit::fromLookupResult(const JSONValue &result)
{
    const JSONValue::Object *object = result.object();
    if (!object || object->isEmpty())
        return std::nullopt;
    AppStoreHit hit;
    const auto id = wholeNumber(result[QStringLiteral("trackId")]);
    const auto name = text(result, "trackName");
    if (!id || !name)
        return std::nullopt;
    hit.id = *id;
    hit.name = *name;
    hit.developer = text(result, "sellerName");
    if (!hit.developer)
        hit.developer = text(result, "artistName");
    for (const char *key : { "artworkUrl512", "artworkUrl100", "artworkUrl60" }) {
        const auto member = result[QString::fromLatin1(key)];
        if (!member)
            continue;
        if (auto url = member->toString())
            hit.iconURL = appStoreUrl(*url);
        // The first artwork member present decides, largest size first. If its value is not a
        // usable web address, the icon stays empty and the smaller sizes are not tried.
        break;
    }
    hit.category = text(result, "primaryGenreName");
    hit.ratingCount = wholeNumber(result[QStringLiteral("userRatingCount")]);
    // An average counts only once someone has rated; with a count of 0 or none, `rating` stays
    // empty whatever the result says.
    if (hit.ratingCount && *hit.ratingCount >= 1) {
        const auto average = result[QStringLiteral("averageUserRating")];
        if (average) {
            if (auto whole = average->toInt())
                hit.rating = double(*whole);
            else
                hit.rating = average->toDouble();
        }
    }
    hit.price = text(result, "formattedPrice");
    const QStringList devices = strings(result, "supportedDevices");
    for (const QString &family : { QStringLiteral("iPhone"), QStringLiteral("iPad"), QStringLiteral("Mac") }) {
        // Matching by prefix folds many device entries into one family: "iPhone5s" and "iPhone6"
        // together add a single "iPhone". The outer loop fixes the order, whatever order the store
        // lists them in.
        if (std::any_of(devices.cbegin(), devices.cend(), [&](const QString &device) { return device.startsWith(family); }))
            hit.devices.append(family);
    }
    QStringList shots = strings(result, "screenshotUrls");
    // iPad screenshots stand in only when there are no others, so the two sets are never mixed.
    if (shots.isEmpty())
        shots = strings(result, "ipadScreenshotUrls");
    for (const QString &shot : shots) {
        if (auto url = appStoreUrl(shot))
            hit.screenshots.append(*url);
    }
    return hit;
}

std::optional<QString> AppStoreHit::ratingText() const
{
    if (!ratingCount)
        return std::nullopt;
    // A count of 12 with an average of 4.68 gives "★ 4.7". A count of 0, or a positive count that
    // came without an average, falls through to "New".
    if (*ratingCount > 0 && rating)
        return QStringLiteral("★ ") + QString::asprintf("%.1f", *rating);
    return QStringLiteral("New");
}

} // namespace velmora

/*
 * Writes the JSON wrapper by hand around items that are already encoded, and measures that wrapper
 * by running the same write with no items.
 */
#include "sync/UploadEnvelope.h"

#include "platform/Json.h"

#include <QJsonArray>

namespace velmora::UploadEnvelope {

namespace {

// Added to the measured size: a wrapper of 300 bytes is reported as 4396.
constexpr qint64 kOverheadMargin = 4096;

} // namespace

QByteArray write(const QList<UploadApp> &apps, const KeyAccess &access, const std::optional<QStringList> &problems,
    bool finish, const QList<QByteArray> &items)
{
    QJsonArray appList;
    for (const UploadApp &app : apps)
        appList.append(app.toJson());

    qsizetype itemBytes = 0;
    for (const QByteArray &item : items)
        itemBytes += item.size() + 1;

    QByteArray body;
    body.reserve(itemBytes + 1024);
    body += "{\"asc_apps\":";
    body += encodeJson(appList);
    body += ",\"access\":";
    body += encodeJson(access.toJson());
    if (problems) {
        // An empty list still writes the member, as []; only nullopt leaves it out.
        body += ",\"problems\":";
        body += encodeJson(QJsonArray::fromStringList(*problems));
    }
    body += finish ? ",\"finish\":true" : ",\"finish\":false";
    body += ",\"items\":[";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            body += ',';
        // Appended unchecked, so each item must be one complete JSON value or the whole body is
        // broken.
        body += items.at(i);
    }
    body += "]}";
    return body;
}

qint64 overhead(const QList<UploadApp> &apps, const KeyAccess &access, const std::optional<QStringList> &problems)
{
    return write(apps, access, problems, false, {}).size() + kOverheadMargin;
}

} // namespace velmora::UploadEnvelope

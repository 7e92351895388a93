#pragma once

#include "service/AccountRecords.h"
#include "service/SyncRecords.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

// The body of every post to "api/v1/asc/reports". It is assembled by appending bytes in a fixed member
// order (the service reads it that way) so that the items, which may be megabytes of Base64 or a review
// page never parsed here, are copied once and not re-encoded.
namespace velmora::UploadEnvelope {

// Members in order: "asc_apps", "access", "problems" (only when given), "finish", "items".
QByteArray write(const QList<UploadApp> &apps, const KeyAccess &access, const std::optional<QStringList> &problems,
    bool finish, const QList<QByteArray> &items);

// The bytes of the envelope around the items plus a 4096-byte margin, for the batcher's estimate.
qint64 overhead(const QList<UploadApp> &apps, const KeyAccess &access, const std::optional<QStringList> &problems);

} // namespace velmora::UploadEnvelope

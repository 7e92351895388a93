/*
 * Reads the service's answer to a suggestion upload, leaving the count at 0 when expectObject
 * refuses it, and encodes the upload's body.
 */
#include "checks/SuggestionRecords.h"

namespace velmora {

SuggestionsResponse SuggestionsResponse::fromJson(const JsonReader &in)
{
    if (!in.expectObject())
        return {};
    return { in["saved"].required<qint64>() };
}

QByteArray encodeSuggestionsBody(const QString &date, const QList<SuggestionUpload> &results, const QList<SkippedPrefix> &skipped)
{
    return encodeQueryBody<SuggestionWire>(date, results, skipped);
}

} // namespace velmora

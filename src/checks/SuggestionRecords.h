#pragma once

#include "checks/PlannedQuery.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// What the service sends for a suggestion check and what goes back: watched prefixes, and the terms
// the store suggested for each.
struct SuggestionWire
{
    static constexpr const char *queryKey = "prefix";
    static constexpr const char *listKey = "prefixes";
    static constexpr const char *foundKey = "terms";
    using Found = QStringList;
};

using PlannedPrefix = PlannedQuery<SuggestionWire>;
using SuggestionsPlan = QueryPlan<SuggestionWire>;
using SuggestionUpload = QueryResult<SuggestionWire>;
using SkippedPrefix = SkippedQuery<SuggestionWire>;

struct SuggestionsResponse
{
    qint64 saved = 0;

    static SuggestionsResponse fromJson(const JsonReader &in);
};

QByteArray encodeSuggestionsBody(const QString &date, const QList<SuggestionUpload> &results, const QList<SkippedPrefix> &skipped);

} // namespace velmora

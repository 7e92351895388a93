#pragma once

#include "platform/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// What the service sends for a suggestion check and what goes back. Every member is required.
struct PlannedPrefix
{
    QString prefix;
    QString country;
    qint64 storeFront = 0;

    static PlannedPrefix fromJson(const JsonReader &in);
};

struct SuggestionsPlan
{
    QString date;
    qint64 paceMs = 0;
    QList<PlannedPrefix> prefixes;
    qint64 remaining = 0;

    static SuggestionsPlan fromJson(const JsonReader &in);
};

struct SuggestionsResponse
{
    qint64 saved = 0;

    static SuggestionsResponse fromJson(const JsonReader &in);
};

struct SuggestionUpload
{
    QString prefix;
    QString country;
    QStringList terms;
};

struct SkippedPrefix
{
    QString prefix;
    QString country;
    QString reason;
};

QByteArray encodeSuggestionsBody(const QString &date, const QList<SuggestionUpload> &results, const QList<SkippedPrefix> &skipped);

} // namespace velmora

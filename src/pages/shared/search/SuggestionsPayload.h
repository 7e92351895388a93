#pragma once

#include "design/Palette.h"
#include "platform/Json.h"
#include "service/JSONValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::search {

// The "suggestions" view of one app (also the answer of watching or no longer watching a prefix): every
// watched prefix with Apple's suggestions at its last check and what changed since the check before.
struct SuggestionsPayload
{
    struct Line
    {
        QString term;
        qint64 position = 0;
        QString change; // "new", "up", "down"; anything else is no change
        qint64 moved = 0;
        bool tracked = false;
        static Line fromJson(const JsonReader &in);
        friend bool operator==(const Line &, const Line &) = default;
    };

    struct Report
    {
        QString id;
        QString prefix;
        QString country;
        std::optional<QString> checkedAt;
        QList<Line> lines;
        QStringList dropped;
        bool changed = false;
        static Report fromJson(const JsonReader &in);
        friend bool operator==(const Report &, const Report &) = default;
    };

    QList<Report> reports;
    QStringList countries;
    QString home;
    qint64 limit = 0;

    static SuggestionsPayload fromJson(const JsonReader &in);
};

struct ChangeBadge
{
    QString text;
    DynamicColor colour;
};

namespace suggestions {

// Changed reports first, the service's order kept within each group.
QList<SuggestionsPayload::Report> sortedReports(const SuggestionsPayload &payload);
qsizetype changedCount(const SuggestionsPayload &payload);
std::optional<QString> latestCheck(const SuggestionsPayload &payload);
bool atLimit(const SuggestionsPayload &payload);
// "2 changed · Dec 14", "No changes"; none without reports.
std::optional<QString> subtitle(const SuggestionsPayload &payload);
QString countText(const SuggestionsPayload &payload);
std::optional<ChangeBadge> changeBadge(const SuggestionsPayload::Line &line);
QString countryLabel(const QString &code);
// The prefix with spaces and tabs trimmed from both ends (line breaks kept).
QString trimmedPrefix(const QString &prefix);
// The arguments of "watchPrefix", or none for a blank prefix: the picked country, else the home one.
std::optional<JSONValue::Object> watchArguments(const QString &prefix, const QString &country, const QString &home);

} // namespace suggestions

} // namespace velmora::search

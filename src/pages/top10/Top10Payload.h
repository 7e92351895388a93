#pragma once

#include "platform/Json.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velmora::top10 {

// One column of the release grid: every tracked search's typical rank in the window after a release
// (or a listing change without a new version), and the listing in effect.
struct ReleaseColumn
{
    struct Window
    {
        QString start;
        QString end;
        static Window fromJson(const JsonReader &in);
        friend bool operator==(const Window &, const Window &) = default;
    };
    struct FieldChange
    {
        QString field;
        QStringList added;
        QStringList removed;
        static FieldChange fromJson(const JsonReader &in);
        friend bool operator==(const FieldChange &, const FieldChange &) = default;
    };

    std::optional<QString> version;
    QString date;
    QString dateKind; // "prepared": the date is approximate
    Window window;
    std::int64_t days = 0;
    bool provisional = false;
    QMap<QString, std::optional<qint64>> ranks; // by keyword id; null: not ranked
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<QString> keywordsField;
    QList<FieldChange> changes;
    bool sinceTracking = false;

    // The version (empty without one), "-", the date.
    QString id() const { return version.value_or(QString()) + QLatin1Char('-') + date; }
    // The ids ranked 1 to 10.
    QStringList top10Ids() const;

    static ReleaseColumn fromJson(const JsonReader &in);
    friend bool operator==(const ReleaseColumn &, const ReleaseColumn &) = default;
};

struct Top10Keyword
{
    QString id;
    QString term;
    static Top10Keyword fromJson(const JsonReader &in);
    friend bool operator==(const Top10Keyword &, const Top10Keyword &) = default;
};

// The part of one app's "releases" view the Top 10 page reads.
struct Top10Payload
{
    QList<ReleaseColumn> releaseColumns; // oldest first
    QList<Top10Keyword> keywords;

    // Keyword id to term; the first of a repeated id wins.
    QHash<QString, QString> keywordTerms() const;

    static Top10Payload fromJson(const JsonReader &in);
    friend bool operator==(const Top10Payload &, const Top10Payload &) = default;
};

bool inTop10(const std::optional<std::int64_t> &rank);

} // namespace velmora::top10

#pragma once

#include "platform/Json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::listing {

// The service's audit of one app's live listing wording (the "metadata" view): every word of the
// title, subtitle and keywords field with its verdict and the tracked searches it serves.
struct AuditPayload
{
    struct Match
    {
        QString term;
        std::optional<qint64> rank;
        static Match fromJson(const JsonReader &in);
        friend bool operator==(const Match &, const Match &) = default;
    };

    struct Word
    {
        struct Repeat
        {
            QString source;
            QString word;
            static Repeat fromJson(const JsonReader &in);
            friend bool operator==(const Repeat &, const Repeat &) = default;
        };

        QString word;
        QString verdict; // "keep", "optimize", "review", "repeat", "ignored", "needs-data" or unknown
        QList<Match> matchedKeywords;
        std::optional<qint64> bestRank;
        QStringList duplicateOf;
        std::optional<Repeat> repeatOf;
        static Word fromJson(const JsonReader &in);
        friend bool operator==(const Word &, const Word &) = default;
    };

    struct Source
    {
        QString source; // "title", "subtitle" or "asc_keywords"
        QString text;
        qint64 charCount = 0;
        qint64 charLimit = 0;
        QList<Word> words;
        static Source fromJson(const JsonReader &in);
        friend bool operator==(const Source &, const Source &) = default;
    };

    struct Duplicate
    {
        QString word;
        QStringList sources;
        static Duplicate fromJson(const JsonReader &in);
        friend bool operator==(const Duplicate &, const Duplicate &) = default;
    };

    struct Stale
    {
        QString version;
        QString liveOn;
        std::optional<QString> savedOn;
        static Stale fromJson(const JsonReader &in);
        friend bool operator==(const Stale &, const Stale &) = default;
    };

    QList<Source> sources;
    QList<Duplicate> duplicates;
    std::optional<QString> appStoreConnectKeywords;
    std::optional<QString> subtitleLastConfirmed;
    std::optional<QString> liveVersion;
    std::optional<bool> keywordsForLive;
    std::optional<Stale> keywordsStale;

    static AuditPayload fromJson(const JsonReader &in);
    friend bool operator==(const AuditPayload &, const AuditPayload &) = default;

    // The first source of that exact name; later ones of the same name are never reached.
    const Source *sourceNamed(const QString &name) const;
};

namespace fieldName {
inline constexpr QLatin1StringView title("title");
inline constexpr QLatin1StringView subtitle("subtitle");
inline constexpr QLatin1StringView keywords("asc_keywords");
} // namespace fieldName

// The label each listing field is shown under ("Title", "Subtitle", "Keywords field").
const QMap<QString, QString> &listingFieldNames();
// The label of a field name in running text (lower case), or the fallback when the name has none.
QString fieldNameInText(const QString &name, const QString &fallback);

// Orders matches by rank, smallest first; an absent rank counts as 999 and equal ranks keep their order.
void sortMatchesByRank(QList<AuditPayload::Match> &matches);

} // namespace velmora::listing

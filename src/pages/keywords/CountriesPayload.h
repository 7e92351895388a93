#pragma once

#include "platform/Json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>

namespace velmora::keywords {

// One country of one app: how its tracked searches rank there.
struct CountryStat
{
    struct Best
    {
        QString term;
        std::int64_t rank = 0;
        static Best fromJson(const JsonReader &in);
        friend bool operator==(const Best &, const Best &) = default;
    };

    QString country;
    QString name;
    QString flag;
    QString kind; // "home" marks the app's home country; anything else is a tracked country
    std::optional<QString> checkedOn;
    std::int64_t checked = 0;
    std::int64_t ranked = 0;
    std::int64_t top10 = 0;
    std::int64_t top3 = 0;
    std::optional<std::int64_t> medianRank;
    std::int64_t aheadOfHome = 0;
    QList<Best> best;

    bool isHome() const { return kind == QLatin1String("home"); }

    static CountryStat fromJson(const JsonReader &in);
    friend bool operator==(const CountryStat &, const CountryStat &) = default;
};

// One tracked search with its rank per country code. A code mapped to an absent rank was checked there
// and does not rank; a code missing from the map was not checked there.
struct KeywordCountryRow
{
    QString keywordId;
    QString term;
    QMap<QString, std::optional<qint64>> ranks;

    static KeywordCountryRow fromJson(const JsonReader &in);
    friend bool operator==(const KeywordCountryRow &, const KeywordCountryRow &) = default;
};

// The "countries" view of one app. Required keys fail the whole payload; optional ones may be missing
// or null.
struct CountriesPayload
{
    struct Scan
    {
        QString createdAt;
        CountryStat home;
        QList<CountryStat> countries;
        std::int64_t keywordCount = 0;
        static Scan fromJson(const JsonReader &in);
        friend bool operator==(const Scan &, const Scan &) = default;
    };

    QString homeCountry;
    QList<CountryStat> tracked;
    std::optional<QString> headline;
    QList<KeywordCountryRow> grid;
    std::optional<Scan> scan;
    std::optional<std::int64_t> pendingChecks;
    std::optional<QString> nextScanAt;
    std::optional<std::int64_t> keywordCount;

    static CountriesPayload fromJson(const JsonReader &in);
    friend bool operator==(const CountriesPayload &, const CountriesPayload &) = default;
};

} // namespace velmora::keywords

#pragma once

#include "pages/shared/overview/PayloadRecords.h"
#include "pages/shared/ranks/RankCompareData.h"
#include "pages/shared/search/SearchScore.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::rankings {

using ranks::RankCompareData;
using ranks::RankCountries;

// The "rankings" view of one app: its tracked searches with a rank per date column, plus what the page
// draws around them. "compare" and "scores" are lenient: a broken block is dropped, never the payload.
struct RankingsData
{
    // A rank map keeps null values: a date mapped to null had no rank, a date missing was not recorded.
    using RanksByDate = QMap<QString, std::optional<qint64>>;

    struct Row
    {
        QString keywordId;
        QString term;
        std::optional<bool> starred; // absent: not starred
        RanksByDate ranksByDate;
        std::optional<RanksByDate> competitorRanksByDate;
        std::optional<QString> trend;
        std::optional<QString> gap;
        std::optional<qint64> currentRank;
        std::optional<qint64> delta;
        std::optional<bool> counted; // absent: counted
        std::optional<QString> appId;
        std::optional<search::SearchScore> score;

        bool isStarred() const { return starred.value_or(false); }
        bool isCounted() const { return counted.value_or(true); }

        static Row fromJson(const JsonReader &in);
        friend bool operator==(const Row &, const Row &) = default;
    };
    // One changed value of a listing update: text for strings and numbers, nothing for anything else.
    struct Loose
    {
        std::optional<QString> text;
        static Loose fromJson(const JsonReader &in);
        friend bool operator==(const Loose &, const Loose &) = default;
    };
    struct Diff
    {
        std::optional<QMap<QString, Loose>> before;
        std::optional<QMap<QString, Loose>> after;
        static Diff fromJson(const JsonReader &in);
        friend bool operator==(const Diff &, const Diff &) = default;
    };
    struct Event
    {
        QString eventDate;
        QStringList changeTypes;
        std::optional<Diff> diff;
        static Event fromJson(const JsonReader &in);
        friend bool operator==(const Event &, const Event &) = default;
    };
    struct Post
    {
        QString id;
        QString platform;
        QString title;
        std::optional<qint64> views;
        static Post fromJson(const JsonReader &in);
        friend bool operator==(const Post &, const Post &) = default;
    };
    using Competitor = overview::AppRecord<overview::IconKey::camel>;
    using Countries = RankCountries;

    QStringList dates;
    QList<Row> rows;
    std::optional<QMap<QString, Event>> eventsByDate;
    std::optional<QMap<QString, QList<Post>>> postsByDate;
    std::optional<QList<Competitor>> competitors;
    std::optional<Competitor> selectedCompetitor;
    std::optional<Countries> countries;
    std::optional<RankCompareData> compare;
    std::optional<QMap<QString, search::SearchScore>> scores; // keyed by the lower-cased search text

    // Each row whose lower-cased term is a key of `scores` takes that score; other rows keep theirs.
    RankingsData applyingScores() const;
    // The payload with its scores applied and every row tagged with `appId`, ready to merge with
    // other apps' rows.
    RankingsData withAppId(const QString &appId) const;

    static RankingsData fromJson(const JsonReader &in);
    friend bool operator==(const RankingsData &, const RankingsData &) = default;
};

} // namespace velmora::rankings

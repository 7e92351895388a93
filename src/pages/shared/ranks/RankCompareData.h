#pragma once

#include "pages/shared/overview/AppOverviewData.h"
#include "platform/Json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::ranks {

// The countries a rankings answer can switch between; shared by the "rankings" and "compare" views.
struct RankCountries
{
    QString home;
    QStringList extras;
    QString current;

    static RankCountries fromJson(const JsonReader &in);
    friend bool operator==(const RankCountries &, const RankCountries &) = default;
};

// The "compare" view: how the app's searches moved between the latest span of days and a baseline.
struct RankCompareData
{
    struct Span
    {
        QString from;
        QString to;
        static Span fromJson(const JsonReader &in);
        friend bool operator==(const Span &, const Span &) = default;
    };
    struct Option
    {
        QString key; // sent back as the "against" query value
        QString label;
        std::optional<QString> date;
        std::optional<QString> from;
        QString kind;
        std::optional<QString> released;
        static Option fromJson(const JsonReader &in);
        friend bool operator==(const Option &, const Option &) = default;
    };
    // One search's move: the same record the per-app overview sends.
    using Move = overview::AppOverviewData::Move;
    struct Moves
    {
        qint64 compared = 0;
        qint64 climbed = 0;
        qint64 slipped = 0;
        QList<Move> allClimbing;
        QList<Move> allSlipping;
        static Moves fromJson(const JsonReader &in);
        friend bool operator==(const Moves &, const Moves &) = default;
    };
    // "before" has three states: no baseline known (key missing), unranked at the baseline (null),
    // or a rank; the outer optional is the first of these.
    struct Pair
    {
        std::optional<std::optional<qint64>> before;
        std::optional<qint64> after;
        static Pair fromJson(const JsonReader &in);
        friend bool operator==(const Pair &, const Pair &) = default;
    };
    struct Counts
    {
        qint64 now = 0;
        qint64 top3 = 0;
        qint64 top50 = 0;
        static Counts fromJson(const JsonReader &in);
        friend bool operator==(const Counts &, const Counts &) = default;
    };

    std::optional<QString> latest;
    std::optional<Span> now;
    std::optional<Option> against;
    QList<Option> options;
    Moves moves;
    std::optional<RankCountries> countries;
    std::optional<QMap<QString, Pair>> ranks; // by keywordId
    std::optional<Counts> counts;
    std::optional<QMap<QString, QString>> appIdByKeyword;

    static RankCompareData fromJson(const JsonReader &in);
    friend bool operator==(const RankCompareData &, const RankCompareData &) = default;
};

} // namespace velmora::ranks

#pragma once

#include "platform/Json.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace velmora::stages {

// A stage page's reading of an app's "downloads" view: the traffic sources, top-10 searches and
// countries of each period. Keys the page does not read are ignored.
struct StageDownloads
{
    struct Row
    {
        QString key;
        QString label;
        std::optional<double> impressions;
        std::optional<double> pageViews;
        std::optional<double> downloads;
        static Row fromJson(const JsonReader &in);
    };
    struct Search
    {
        std::optional<double> top10;
        std::optional<double> prevTop10;
        static Search fromJson(const JsonReader &in);
    };
    struct Country
    {
        QString country;
        double downloads = 0;
        static Country fromJson(const JsonReader &in);
    };
    struct Countries
    {
        QList<Country> rows;
        static Countries fromJson(const JsonReader &in);
    };
    struct Window
    {
        std::optional<QList<Row>> funnel;
        std::optional<QList<Row>> prevFunnel;
        std::optional<Search> search;
        std::optional<Countries> countries;
        static Window fromJson(const JsonReader &in);
    };

    std::optional<QMap<QString, Window>> periods;

    // The window of a period by its name; none when the view has none.
    const Window *window(const QString &period) const;
    static StageDownloads fromJson(const JsonReader &in);
};

// Small readings of an app's other pages that the stage pages sum into their page cards. Each record
// names only the keys it shows; one bad element fails the record.
struct CountriesLite
{
    struct Row
    {
        QString country;
        std::optional<qint64> top10;
        std::optional<qint64> ranked;
        static Row fromJson(const JsonReader &in);
    };
    QList<Row> tracked;
    static CountriesLite fromJson(const JsonReader &in);
};

struct OpportunitiesLite
{
    struct Row
    {
        std::optional<QString> verdict;
        std::optional<qint64> rank;
        static Row fromJson(const JsonReader &in);
    };
    QList<Row> rows;
    static OpportunitiesLite fromJson(const JsonReader &in);
};

struct MetadataLite
{
    struct Word
    {
        QString verdict;
        static Word fromJson(const JsonReader &in);
    };
    struct Source
    {
        QString source;
        QList<Word> words;
        static Source fromJson(const JsonReader &in);
    };
    QList<Source> sources;
    static MetadataLite fromJson(const JsonReader &in);
};

struct ListingLite
{
    struct Angle
    {
        QString name;
        std::optional<bool> recommended;
        static Angle fromJson(const JsonReader &in);
    };
    struct Fix
    {
        QString text;
        static Fix fromJson(const JsonReader &in);
    };
    std::optional<QList<Angle>> angles;
    std::optional<QList<Fix>> fixes;
    static ListingLite fromJson(const JsonReader &in);
};

struct RatingsLite
{
    std::optional<qint64> count;
    std::optional<double> average;
    std::optional<qint64> added30;
    std::optional<qint64> added90;
    static RatingsLite fromJson(const JsonReader &in);
};

struct UsageLite
{
    struct Headline
    {
        std::optional<double> daily;
        static Headline fromJson(const JsonReader &in);
    };
    struct Group
    {
        QString group;
        qint64 newDevices = 0;
        // Every key the service sent; a null rate stays as an absent value under its key.
        QMap<QString, std::optional<double>> rates;
        static Group fromJson(const JsonReader &in);
    };
    std::optional<QString> retentionFrom;
    std::optional<Headline> headline;
    std::optional<QList<Group>> retention;
    static UsageLite fromJson(const JsonReader &in);
};

struct RevenueLite
{
    struct Totals
    {
        std::optional<double> last30;
        std::optional<double> prev30;
        std::optional<double> allTime;
        std::optional<qint64> paidPurchases;
        static Totals fromJson(const JsonReader &in);
    };
    std::optional<Totals> totals;
    static RevenueLite fromJson(const JsonReader &in);
};

// The child facts a stage page holds, per app id; every map starts empty.
struct StageChildFacts
{
    QHash<QString, CountriesLite> countries;
    QHash<QString, OpportunitiesLite> opportunities;
    QHash<QString, MetadataLite> metadata;
    QHash<QString, ListingLite> listing;
    QHash<QString, RatingsLite> ratings;
    QHash<QString, UsageLite> usage;
    QHash<QString, RevenueLite> revenue;
    QHash<QString, QString> usageFrom;
};

} // namespace velmora::stages

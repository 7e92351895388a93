#pragma once

#include "platform/Json.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velmora::keywords {

using DayRanks = QMap<QString, std::optional<qint64>>; // a day mapped to null was checked, not ranked

// The "keyword" view: one search of one app over a window of days, with the top of the results per
// day and the apps in them.
struct DeepDive
{
    struct Keyword
    {
        QString term;
        QString country;
        static Keyword fromJson(const JsonReader &in);
        friend bool operator==(const Keyword &, const Keyword &) = default;
    };
    struct App
    {
        qint64 appStoreId = 0;
        QString name;
        std::optional<QString> iconUrl;
        static App fromJson(const JsonReader &in);
        friend bool operator==(const App &, const App &) = default;
    };
    struct Competitor
    {
        qint64 appStoreId = 0;
        QString name;
        std::optional<QString> iconUrl;
        DayRanks ranksByDate;
        static Competitor fromJson(const JsonReader &in);
        friend bool operator==(const Competitor &, const Competitor &) = default;
    };
    struct Day
    {
        QString date;
        QList<std::optional<qint64>> topAppIds; // result order; null: an unknown app
        bool missed = false;
        static Day fromJson(const JsonReader &in);
        friend bool operator==(const Day &, const Day &) = default;
    };
    // A change of the app on a day; a broken "diff" only loses the version.
    struct Event
    {
        QStringList changeTypes;
        std::optional<QString> version;
        static Event fromJson(const JsonReader &in);
        friend bool operator==(const Event &, const Event &) = default;
    };
    struct Facts
    {
        QString latest;
        std::optional<qint64> rank;
        std::optional<QString> then;
        std::optional<qint64> thenRank;
        bool weekAgo = false;
        std::optional<qint64> best;
        std::optional<QString> bestOn;
        qint64 daysInTop10 = 0;
        qint64 checked = 0;
        std::optional<QString> top10Since;
        friend bool operator==(const Facts &, const Facts &) = default;
    };
    struct Move
    {
        QString day;
        std::optional<qint64> from;
        std::optional<qint64> to;
        qint64 delta = 0; // places gained
        friend bool operator==(const Move &, const Move &) = default;
    };

    Keyword keyword;
    App app;
    std::optional<Competitor> competitor;
    QStringList dates;
    DayRanks ranksByDate;
    QMap<QString, Event> eventsByDate;
    QList<Day> days;
    QMap<QString, App> catalog; // by App Store id in decimal
    std::optional<QMap<QString, DayRanks>> topRanks;
    qint64 rankFloor = 0;

    // The window's days that were checked (a key in ranksByDate), oldest first.
    QStringList checkedDays() const;
    std::optional<Facts> facts() const;
    // The largest jump between neighbouring checked days (3 places or more, one side in the top 50);
    // an unranked side counts as 201; the earlier of equal moves wins.
    std::optional<Move> biggestMove() const;
    // The ranks of any app on the search: its own series, the competitor's, else its places in the tops.
    DayRanks ranksFor(qint64 appStoreId) const;

    static DeepDive fromJson(const JsonReader &in);
    friend bool operator==(const DeepDive &, const DeepDive &) = default;
};

// Whole days from a to b (UTC days of their first ten characters); none when either does not read.
std::optional<qint64> daysBetween(const QString &a, const QString &b);
// "v1.2" for "1.2.0" or "V1.2.0": no leading v, no trailing ".0".
QString versionLabel(const QString &version);
// "today" (or later), "yesterday", else "on Mar 5", against the given local day.
QString relativeDayLabel(const QString &day, const QDate &today);

} // namespace velmora::keywords

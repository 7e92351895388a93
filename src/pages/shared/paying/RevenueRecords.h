#pragma once

#include "design/AllAppsRows.h"
#include "platform/Json.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

// The rows of the "revenue" view. Counts the service sends as numbers stay doubles; the pages round them
// when they show them.
namespace velmora {

struct RevPlan
{
    QString id;
    QString name;
    bool subscription = false;
    double paid = 0, free = 0, proceeds = 0;
    std::optional<QString> appId;

    static RevPlan fromJson(const JsonReader &in);
    friend bool operator==(const RevPlan &, const RevPlan &) = default;
};

struct RevTrials
{
    qint64 started = 0, paid = 0, inTrial = 0, lapsed = 0, billingRetry = 0;
    std::optional<double> rate;
    std::optional<double> medianDaysToTrial;

    static RevTrials fromJson(const JsonReader &in);
    friend bool operator==(const RevTrials &, const RevTrials &) = default;
};

struct RevCustomer
{
    QString country;
    QString what;
    std::optional<QString> source;
    std::optional<QString> referrer;
    std::optional<QString> downloadedOn;
    std::optional<QString> firstPaidOn;
    double payments = 0;
    double proceeds = 0;
    QString status;
    std::optional<QString> appId;
    std::optional<bool> subscription;
    std::optional<QString> lastPaidOn;
    std::optional<QString> endedOn;
    std::optional<double> monthly;
    std::optional<QString> kind;

    static RevCustomer fromJson(const JsonReader &in);
    friend bool operator==(const RevCustomer &, const RevCustomer &) = default;
};

struct RevGiveaway
{
    struct TopCountry
    {
        QString country;
        double unlocks = 0;
        static TopCountry fromJson(const JsonReader &in);
        friend bool operator==(const TopCountry &, const TopCountry &) = default;
    };

    QString start;
    QString end;
    std::optional<QString> title;
    double unlocks = 0;
    std::optional<double> abroad;
    std::vector<TopCountry> topCountries;
    double payingCustomers = 0;
    double proceeds = 0;
    std::optional<QString> appId;

    // The app id (empty without one), "|" and the start day: unique across the apps of a page.
    QString identity() const;

    static RevGiveaway fromJson(const JsonReader &in);
    friend bool operator==(const RevGiveaway &, const RevGiveaway &) = default;
};

struct RevRelease
{
    QString date;
    QString version;
    std::optional<QString> appId;

    static RevRelease fromJson(const JsonReader &in);
    friend bool operator==(const RevRelease &, const RevRelease &) = default;
};

// The rows the all-apps merges share with other pages are defined with those merges.
template<>
struct JsonRead<RevSource>
{
    static std::optional<RevSource> read(const JsonReader &in);
};
template<>
struct JsonRead<RevCountry>
{
    static std::optional<RevCountry> read(const JsonReader &in);
};
template<>
struct JsonRead<RevMonth>
{
    static std::optional<RevMonth> read(const JsonReader &in);
};

// A copy of `rows` whose `appId` is `appId`, replacing what the rows had.
template<class Row>
std::vector<Row> withAppIds(std::vector<Row> rows, const QString &appId)
{
    for (Row &row : rows)
        row.appId = appId;
    return rows;
}

// A copy of `rows` in which rows without an `appId` get `appId`.
template<class Row>
std::vector<Row> fillingAppIds(std::vector<Row> rows, const QString &appId)
{
    for (Row &row : rows) {
        if (!row.appId)
            row.appId = appId;
    }
    return rows;
}

// Latest day first, compared as text; rows without a day (the empty text) come last. Stable.
template<class Row, class DayOf>
void sortLatestFirst(std::vector<Row> &rows, DayOf dayOf)
{
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) { return dayOf(a) > dayOf(b); });
}

} // namespace velmora

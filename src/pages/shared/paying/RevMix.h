#pragma once

#include "design/Palette.h"
#include "pages/shared/paying/RevenueRecords.h"
#include "platform/Json.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace velmora {

struct RevenueData;

// The plan kinds a customer falls into.
enum class CustomerKind { trial, monthly, annual, oneTime };

QString customerKindRawValue(CustomerKind kind);
// Exactly "trial", "monthly", "annual" or "oneTime"; anything else is no kind.
std::optional<CustomerKind> customerKindFromRaw(QStringView raw);
// The plan kind of a paying customer: never trial.
CustomerKind customerKindForCustomer(const RevCustomer &customer);
// "In trial", "Monthly", "Annual", and "Lifetime" or "One-time" for what was bought once.
QString customerKindLabel(CustomerKind kind, bool lifetime);
// The kind's shade of the paying gold; trials in a faint ink.
DynamicColor customerKindColor(CustomerKind kind);

struct RevTrialPerson
{
    QString kind;
    QString plan;
    QString country;
    std::optional<QString> trialStartedOn;
    std::optional<QString> downloadedOn;
    std::optional<QString> source;
    std::optional<QString> referrer;
    std::optional<QString> appId;

    static RevTrialPerson fromJson(const JsonReader &in);
    friend bool operator==(const RevTrialPerson &, const RevTrialPerson &) = default;
};

// The customers of an app as they stand now, by kind.
struct RevMix
{
    struct Trial
    {
        qint64 count = 0;
        std::optional<qint64> added;
        qint64 annual = 0, monthly = 0;
        std::vector<RevTrialPerson> people;
        static Trial fromJson(const JsonReader &in);
        friend bool operator==(const Trial &, const Trial &) = default;
    };
    struct Bucket
    {
        qint64 count = 0;
        std::optional<qint64> added;
        double mrr = 0;
        static Bucket fromJson(const JsonReader &in);
        friend bool operator==(const Bucket &, const Bucket &) = default;
    };
    struct OneTime
    {
        qint64 count = 0;
        std::optional<qint64> added;
        double proceeds = 0;
        double free = 0;
        bool lifetime = false;
        static OneTime fromJson(const JsonReader &in);
        friend bool operator==(const OneTime &, const OneTime &) = default;
    };

    Trial trial;
    Bucket monthly;
    Bucket annual;
    OneTime oneTime;
    qint64 billingRetry = 0;

    // The mix of a payload that sent none, from its customers and its recurring counts.
    static RevMix fromCustomers(const RevenueData &data);
    // One mix for several apps: a lone pair as it is, none for no pairs.
    static std::optional<RevMix> merged(const std::vector<std::pair<QString, RevMix>> &pairs);

    static RevMix fromJson(const JsonReader &in);
    friend bool operator==(const RevMix &, const RevMix &) = default;
};

} // namespace velmora

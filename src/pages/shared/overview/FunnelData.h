/*
 * Plain value records for the conversion funnel, with the readers that fill them from JSON. A
 * FunnelData holds an optional combined funnel and one Entry for each listed app, and both carry
 * the same Funnel type, so code that shows one can show the other. Inside a Funnel the stages are
 * the figures and the steps the conversions between them, with monthly and daily histories as
 * optional extras. Numbers that are not optional start at 0 and flags at false, so a default
 * record has defined contents even when its reader stops early.
 */
#pragma once

#include "pages/shared/overview/FunnelSeries.h"
#include "pages/shared/overview/PayloadRecords.h"
#include "platform/Json.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::overview {

// The service's conversion funnel of a period ("funnel" of the overview answer). Lower camel-case keys,
// except the app's "icon_url". Read only; lenient members are absent when missing, null or malformed.
struct Funnel
{
    // Adds the earlier figure, the split into parts and the daily values to the head it inherits;
    // readHead() fills the inherited members.
    struct Stage : FunnelStageHead
    {
        std::optional<double> before;
        struct Part
        {
            QString key;
            QString label;
            double value = 0;
            static Part fromJson(const JsonReader &in);
            friend bool operator==(const Part &, const Part &) = default;
        };
        QList<Part> parts;
        QList<double> daily;
        static Stage fromJson(const JsonReader &in);
    };
    using Part = Stage::Part;

    // One conversion. The rate is carried beside num and den as the service sends it; nothing here
    // derives one from the other, so changing a count does not change the rate.
    struct Step
    {
        QString key; // "posts_seen", "seen_downloads", "downloads_kept", "downloads_paid"
        QString from;
        QString to;
        QString label;
        QString unit; // "pct", "per1000", "oneIn", "count"
        std::optional<double> rate;
        std::optional<double> num;
        std::optional<double> den;
        std::optional<double> before;
        std::optional<double> best;
        std::optional<QString> bestEnds;
        bool judged = false;
        static Step fromJson(const JsonReader &in);
        // Optionals take part in the comparison, so a step with no rate differs from one whose
        // rate is 0.
        friend bool operator==(const Step &, const Step &) = default;
    };

    struct Focus
    {
        QString step;
        QString kind;
        static Focus fromJson(const JsonReader &in);
        friend bool operator==(const Focus &, const Focus &) = default;
    };

    struct Month
    {
        QString month;
        QString label;
        std::optional<double> rate;
        bool partial = false;
        std::optional<double> num;
        std::optional<double> den;
        static Month fromJson(const JsonReader &in);
        friend bool operator==(const Month &, const Month &) = default;
    };

    // Ready-made sentences for a step's months. Only the verdict and the recent text have to be
    // there; the others are tested before use.
    struct Words
    {
        QString verdict;
        QString recent;
        std::optional<QString> before;
        std::optional<QString> bestBar;
        std::optional<QString> best;
        std::optional<QString> partial;
        static Words fromJson(const JsonReader &in);
        friend bool operator==(const Words &, const Words &) = default;
    };

    struct StepMonths
    {
        QString key;
        QString name;
        QString unit;
        QList<Month> months;
        std::optional<QString> verdict; // "improving", "steady", "slipping"
        std::optional<qint64> best; // index into months
        Words text;
        static StepMonths fromJson(const JsonReader &in);
        friend bool operator==(const StepMonths &, const StepMonths &) = default;
    };

    struct Months
    {
        QString from;
        QString to;
        QString headline;
        QList<StepMonths> steps;
        // Absent means the service sent no such list, which is not the same as an empty list.
        std::optional<QList<StepMonths>> more;
        static Months fromJson(const JsonReader &in);
        friend bool operator==(const Months &, const Months &) = default;
    };

    // Day-by-day counts behind a conversion. The two lists are read independently, so compare
    // their lengths before pairing them by index.
    struct ConversionDaily
    {
        QString from;
        QString to;
        QList<std::optional<double>> num;
        QList<std::optional<double>> den;
        static ConversionDaily fromJson(const JsonReader &in);
        friend bool operator==(const ConversionDaily &, const ConversionDaily &) = default;
    };

    QString from;
    QString to;
    qint64 days = 0;
    QList<Stage> stages;
    QList<Step> steps;
    std::optional<Focus> focus;
    qint64 giveawayDays = 0;
    std::optional<QString> keptFrom;
    std::optional<QString> keptTo;
    // A malformed value leaves this absent without spoiling the funnel around it.
    std::optional<Months> byMonth; // lenient
    std::optional<ConversionDaily> conversionDaily; // lenient
    std::optional<overview::FunnelSeries> series; // lenient

    static Funnel fromJson(const JsonReader &in);
    friend bool operator==(const Funnel &, const Funnel &) = default;
};

struct FunnelData
{
    using FunnelApp = AppRecord<IconKey::snake>;
    // Pairs an app with its own funnel. Both are required when read, whereas the combined funnel
    // in all has no app to go with it.
    struct Entry
    {
        FunnelApp app;
        Funnel funnel;
        static Entry fromJson(const JsonReader &in);
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    QString period;
    QString to;
    std::optional<Funnel> all;
    QList<Entry> apps;

    static FunnelData fromJson(const JsonReader &in);
    friend bool operator==(const FunnelData &, const FunnelData &) = default;
};

} // namespace velmora::overview

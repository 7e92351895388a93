#pragma once

#include "platform/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::overview {

// The server funnel's day-by-day counts ("series"): index 0 is the day `from`. Every key is required;
// the per-day impressions, page views and conversion numerators may hold null for a day the service
// has no value for. The seven per-day lists are meant to be equally long; the over-time model checks.
struct FunnelSeries
{
    struct Week
    {
        QString start;
        double people = 0;

        static Week fromJson(const JsonReader &in);
        friend bool operator==(const Week &, const Week &) = default;
    };

    QString from;
    QString to;
    QList<double> posts;
    QList<std::optional<double>> seen;
    QList<std::optional<double>> pageViews;
    QList<std::optional<double>> analytics;
    QList<double> downloads;
    QList<double> paid;
    QList<bool> left;
    QList<Week> weeks;

    static FunnelSeries fromJson(const JsonReader &in);
    friend bool operator==(const FunnelSeries &, const FunnelSeries &) = default;
};

} // namespace velmora::overview

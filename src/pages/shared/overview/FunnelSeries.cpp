/*
 * Reads the day-by-day funnel counts and their weekly people counts from JSON.
 * FunnelSeries::fromJson reads the top level, and its weeks list is built from Week values, which
 * have a reader of their own.
 */
#include "pages/shared/overview/FunnelSeries.h"

namespace velmora::overview {

FunnelSeries::Week FunnelSeries::Week::fromJson(const JsonReader &in)
{
    Week week;
    // Input that is not an object gives a week with an empty start and 0 people.
    if (!in.expectObject())
        return week;
    week.start = in["start"].required<QString>();
    week.people = in["people"].required<double>();
    return week;
}

FunnelSeries FunnelSeries::fromJson(const JsonReader &in)
{
    FunnelSeries series;
    if (!in.expectObject())
        return series;
    series.from = in["from"].required<QString>();
    series.to = in["to"].required<QString>();
    series.posts = in["posts"].required<QList<double>>();
    // The optional elements keep a day without a value apart from a day that counted 0.
    series.seen = in["seen"].required<QList<std::optional<double>>>();
    series.pageViews = in["pageViews"].required<QList<std::optional<double>>>();
    series.analytics = in["analytics"].required<QList<std::optional<double>>>();
    series.downloads = in["downloads"].required<QList<double>>();
    series.paid = in["paid"].required<QList<double>>();
    series.left = in["left"].required<QList<bool>>();
    series.weeks = in["weeks"].required<QList<Week>>();
    return series;
}

} // namespace velmora::overview

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// Page views of the "downloads" view for a funnel's page-views row.
struct PageViewsTrend
{
    std::optional<double> before; // the period before
    QList<double> daily;
    std::optional<QString> from;
    std::optional<QString> to;

    // None unless every app has a trend; one app's own trend; otherwise befores added (none when one
    // is missing), days added when all have as many days as the first (else empty), first app's span.
    static std::optional<PageViewsTrend> combine(const QList<std::optional<PageViewsTrend>> &trends);

    friend bool operator==(const PageViewsTrend &, const PageViewsTrend &) = default;
};

// Sum of the named period's non-null funnel "pageViews"; none when nothing is there to add.
std::optional<double> sumPeriodPageViews(const QByteArray &downloadsView, const QString &period);
std::optional<PageViewsTrend> periodPageViewsTrend(const QByteArray &downloadsView, const QString &period);

} // namespace velmora

/*
 * Puts the account's own apps side by side, each with its figures for the chosen period and, where
 * there is one, the period before. scorecardView() first settles one date range for all apps, then
 * sums the daily figures per app and passes the sums to compared() for counts and rate() for
 * percentages. A missing earlier period travels through as an empty optional and ends as missing
 * keys.
 */
#include "views/ViewKit.h"

#include <cmath>

namespace velmora::dev::views {

namespace scorecard_view {

// The change is in percent with one decimal: 130 after 120 gives 8.3.
QJsonObject compared(double now, const std::optional<double> &before)
{
    QJsonObject figure { { QStringLiteral("now"), now } };
    if (before) {
        figure.insert(QStringLiteral("before"), *before);
        // An earlier value of 0 is still reported, but without a change, as that would divide by
        // zero.
        if (*before > 0)
            figure.insert(QStringLiteral("change_pct"), std::round((now - *before) / *before * 1000) / 10);
    }
    return figure;
}

// Percentages with two decimals: 45 of 1200 gives 3.75. Each side is left out when its denominator
// is 0, so the result can be an empty object.
QJsonObject rate(double num, double den, const std::optional<double> &beforeNum, const std::optional<double> &beforeDen)
{
    QJsonObject figure;
    if (den > 0)
        figure.insert(QStringLiteral("now"), std::round(num / den * 10000) / 100);
    if (beforeNum && beforeDen && *beforeDen > 0)
        figure.insert(QStringLiteral("before"), std::round(*beforeNum / *beforeDen * 10000) / 100);
    return figure;
}

// Keeps "no earlier period" apart from an earlier value of 0.
std::optional<double> scaled(const std::optional<double> &value, double factor)
{
    return value ? std::optional<double>(*value * factor) : std::nullopt;
}

} // namespace scorecard_view

// The own apps compared metric by metric over the period ("month" unless told).
QJsonObject scorecardView(const ViewContext &context)
{
    QJsonArray apps;
    // Looks for the earliest launch among the apps, so that one range serves them all. Without
    // apps it stays today.
    QDate firstLaunch = context.today;
    for (const TrackedDemoApp &app : context.account.ownApps())
        firstLaunch = std::min(firstLaunch, figures::launch(app.app, context.today));
    const ViewRange range = viewRange(context, QStringLiteral("month"), firstLaunch);
    for (const TrackedDemoApp &tracked : context.account.ownApps()) {
        const DemoApp &app = tracked.app;
        // Takes a plain function, so any daily figure with this signature can be summed for the
        // current app.
        const auto total = [&](double (*perDay)(const DemoApp &, QDate), QDate from, QDate to) {
            return figures::sum(from, to, [&](QDate d) { return perDay(app, d); });
        };
        const auto before = [&](double (*perDay)(const DemoApp &, QDate)) -> std::optional<double> {
            if (!range.beforeFrom)
                return std::nullopt;
            // Relies on beforeTo being set whenever beforeFrom is.
            return total(perDay, *range.beforeFrom, *range.beforeTo);
        };
        const double seen = total(figures::impressions, range.from, range.to);
        const double views = total(figures::pageViews, range.from, range.to);
        const double got = total(figures::downloads, range.from, range.to);
        const double paying = std::round(total(figures::payers, range.from, range.to));
        // Covers the 30 days up to the period's end, however long the period is: 12 payers in them
        // make 59.88.
        const double mrr = std::round(figures::sum(range.to.addDays(-29), range.to, [&](QDate d) { return figures::payers(app, d); }) * 4.99 * 100) / 100;
        const std::optional<double> mrrBefore = range.beforeTo
            ? std::optional<double>(std::round(figures::sum(range.beforeTo->addDays(-29), *range.beforeTo, [&](QDate d) { return figures::payers(app, d); }) * 4.99 * 100) / 100)
            : std::nullopt;
        // Kept unrounded here and rounded below like the current count, so that both sides compare
        // as whole customers.
        const auto payingBefore = before(figures::payers);
        QJsonObject numbers { { QStringLiteral("impressions"), scorecard_view::compared(seen, before(figures::impressions)) },
                              { QStringLiteral("page_views"), scorecard_view::compared(views, before(figures::pageViews)) },
                              { QStringLiteral("downloads"), scorecard_view::compared(got, before(figures::downloads)) },
                              { QStringLiteral("new_paying"), scorecard_view::compared(paying, payingBefore ? std::optional<double>(std::round(*payingBefore)) : std::nullopt) },
                              { QStringLiteral("mrr_end"), scorecard_view::compared(mrr, mrrBefore) } };
        // The factor 0.93 is applied to the page views of both periods, so it does not distort
        // their comparison.
        QJsonObject rates { { QStringLiteral("store_tap_through_pct"), scorecard_view::rate(views * 0.93, seen, scorecard_view::scaled(before(figures::pageViews), 0.93), before(figures::impressions)) },
                            { QStringLiteral("page_conversion_pct"), scorecard_view::rate(got, views, before(figures::downloads), before(figures::pageViews)) } };
        apps.append(QJsonObject { { QStringLiteral("app_id"), tracked.id },
                                  { QStringLiteral("app"), app.name },
                                  { QStringLiteral("numbers"), numbers },
                                  { QStringLiteral("rates"), rates } });
    }
    return { { QStringLiteral("apps"), apps },
             { QStringLiteral("this_period"), QJsonObject { { QStringLiteral("from"), day(range.from) }, { QStringLiteral("to"), day(range.to) } } } };
}

} // namespace velmora::dev::views

/*
 * Builds sample App Store page figures from the daily numbers that the figures functions give for
 * an app. The asked period is settled first, then a loop fills the app-wide series and a second
 * one fills per-page rows, one for the default page and one per sample treatment for each day. The
 * totals are added up from those finished rows, so the rows have to be complete before the totals
 * are taken. Because both come from the same rounded rows, a page's total equals the sum of its
 * days.
 */
#include "ABTestSamples.h"
#include "views/ViewKit.h"

#include <cmath>

namespace velmora::dev::views {

namespace pages_view {

// The treatment's share of a day's traffic once Apple splits the numbers.
constexpr double kTreatmentShare = 0.5;

// Each count is worked out from the unrounded impressions and rounded on its own, so rounding
// errors do not build up. With 500 impressions and a conversion of 0.04 the row has 150 page
// views, 20 downloads and 2 redownloads (1.6 rounded).
QJsonObject pageRow(const QString &title, double impressions, double conversion)
{
    return { { QStringLiteral("page_title"), title }, { QStringLiteral("impressions"), std::round(impressions) },
        { QStringLiteral("page_views"), std::round(impressions * 0.3) }, { QStringLiteral("downloads"), std::round(impressions * conversion) },
        { QStringLiteral("redownloads"), std::round(impressions * conversion * 0.08) } };
}

} // namespace pages_view

// The App Store numbers of an app's product pages from "from" to "to": per page title (the default
// product page and every sample treatment) in total and per day, from the third day on (Apple splits
// the numbers late), and the app's own numbers from four weeks before "from".
QJsonObject pagesView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    const QDate yesterday = context.today.addDays(-1);
    QDate from = QDate::fromString(context.query.queryItemValue(QStringLiteral("from")), Qt::ISODate);
    QDate to = QDate::fromString(context.query.queryItemValue(QStringLiteral("to")), Qt::ISODate);
    // A missing, unreadable or reversed period falls back to the 14 days that end yesterday. Both
    // dates are replaced together, so one good date is not paired with a default.
    if (!from.isValid() || !to.isValid() || from > to) {
        to = yesterday;
        from = to.addDays(-13);
    }
    // This cap comes after the order check, so a period that starts after yesterday ends up with
    // "from" past "to". The day loop below then adds nothing.
    to = std::min(to, yesterday);

    QJsonArray overall;
    for (QDate date = from.addDays(-28); date <= to; date = date.addDays(1)) {
        const double impressions = figures::impressions(app, date);
        overall.append(QJsonObject { { QStringLiteral("date"), day(date) }, { QStringLiteral("impressions"), impressions },
            { QStringLiteral("store_page_views"), figures::pageViews(app, date) }, { QStringLiteral("other_page_views"), std::round(impressions * 0.05) },
            { QStringLiteral("downloads"), figures::downloads(app, date) } });
    }

    QJsonArray days;
    QHash<QString, double> totalImpressions, totalConversion;
    for (QDate date = from.addDays(2); date <= to; date = date.addDays(1)) {
        const double impressions = figures::impressions(app, date);
        // The floor of 1 keeps a day without impressions from dividing by zero.
        const double conversion = figures::downloads(app, date) / std::max(1.0, impressions);
        QJsonObject original = pages_view::pageRow(QStringLiteral("Default Product Page"), impressions * (1 - pages_view::kTreatmentShare), conversion);
        original.insert(QStringLiteral("date"), day(date));
        days.append(original);
        for (const SampleExperiment &sample : sampleExperiments(app)) {
            // The lift is relative: a conversion of 0.04 with a lift of 0.25 becomes 0.05, so 500
            // impressions bring 25 downloads instead of 20.
            QJsonObject row = pages_view::pageRow(sample.treatment, impressions * pages_view::kTreatmentShare, conversion * (1 + sample.lift));
            row.insert(QStringLiteral("date"), day(date));
            days.append(row);
        }
    }

    // Matches rows by their title text, so the titles passed in must be the very ones used for the
    // rows.
    auto totals = [&](const QString &title) {
        double impressions = 0, views = 0, downloads = 0, redownloads = 0;
        for (const QJsonValue &value : std::as_const(days)) {
            const QJsonObject row = value.toObject();
            if (row.value(QStringLiteral("page_title")).toString() != title)
                continue;
            impressions += row.value(QStringLiteral("impressions")).toDouble();
            views += row.value(QStringLiteral("page_views")).toDouble();
            downloads += row.value(QStringLiteral("downloads")).toDouble();
            redownloads += row.value(QStringLiteral("redownloads")).toDouble();
        }
        return QJsonObject { { QStringLiteral("page_title"), title }, { QStringLiteral("impressions"), impressions },
            { QStringLiteral("page_views"), views }, { QStringLiteral("downloads"), downloads }, { QStringLiteral("redownloads"), redownloads } };
    };
    QJsonArray pages { totals(QStringLiteral("Default Product Page")) };
    // A period shorter than three days has no rows. The default page is then still listed, with
    // zeros, and the treatments are left out.
    if (!days.isEmpty()) {
        for (const SampleExperiment &sample : sampleExperiments(app))
            pages.append(totals(sample.treatment));
    }
    return { { QStringLiteral("pages"), pages }, { QStringLiteral("days"), days }, { QStringLiteral("overall"), overall } };
}

} // namespace velmora::dev::views

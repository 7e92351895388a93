/*
 * Replays each app's whole life from launch to yesterday, adding up downloads and proceeds day by
 * day and noting the running totals once a week. Releases and milestones are added to that record.
 * The answer pairs these records with homeFunnel, and the chosen range affects only the funnel.
 */
#include "views/LifetimeBlocks.h"

#include "views/FunnelBlocks.h"

#include <QJsonArray>

#include <cmath>

namespace velmora::dev::views {

namespace {

// What one paying customer brings in, after the store's share; the same price as the money block.
constexpr double kProceedsPerPayer = 6.99 * 0.7;

// Should the launch date fall after yesterday, the loop does not run: the totals stay 0 and both
// weekly lists stay empty.
QJsonObject appLifetime(const TrackedDemoApp &app, QDate today)
{
    const QDate launched = figures::launch(app.app, today);
    const QDate latest = today.addDays(-1);
    QJsonArray running;
    QJsonArray top10;
    // Kept as doubles through the loop and rounded or cut only in the output, so daily fractions
    // are not lost from the sums.
    double downloads = 0;
    double proceeds = 0;
    for (QDate date = launched; date <= latest; date = date.addDays(1)) {
        downloads += figures::downloads(app.app, date);
        proceeds += figures::payers(app.app, date) * kProceedsPerPayer;
        // This local hides the function of the same name, which is why the dates in the loop are
        // written with views::day.
        const qint64 day = launched.daysTo(date);
        // One row per seven days since launch, plus the latest day so that the list ends on the
        // final totals. An app in its tenth day gets rows for days 0, 7 and 9.
        if (day % 7 == 0 || date == latest) {
            running.append(QJsonObject { { QStringLiteral("date"), views::day(date) }, { QStringLiteral("downloads"), qint64(downloads) },
                                         { QStringLiteral("proceeds"), std::round(proceeds * 100) / 100 }, { QStringLiteral("day"), day } });
            // Moves up by one every 30 days, from 3 to 8, and starts again at 3 on day 180.
            top10.append(QJsonObject { { QStringLiteral("date"), views::day(date) }, { QStringLiteral("count"), qint64(3 + (day / 30) % 6) } });
        }
    }
    QJsonArray releases;
    // Prepending reverses the order in which the releases are delivered.
    for (const figures::Release &release : figures::releases(app.app, today))
        releases.prepend(QJsonObject { { QStringLiteral("date"), views::day(release.on) }, { QStringLiteral("version"), release.version } });
    // The second date is set at 40 days after launch and is not looked up in the running totals.
    const QJsonArray milestones { QJsonObject { { QStringLiteral("key"), QStringLiteral("launch") }, { QStringLiteral("label"), QStringLiteral("Launched") },
                                                { QStringLiteral("date"), views::day(launched) } },
                                 QJsonObject { { QStringLiteral("key"), QStringLiteral("downloads1000") }, { QStringLiteral("label"), QStringLiteral("1,000 downloads") },
                                               { QStringLiteral("date"), views::day(launched.addDays(40)) } } };
    // Sales undo the store's share: one payer adds 4.893 to proceeds, sent as 4.89, and 4.893 /
    // 0.7 gives back 6.99.
    return { { QStringLiteral("appId"), app.id },
             { QStringLiteral("launched"), views::day(launched) },
             { QStringLiteral("latest"), views::day(latest) },
             { QStringLiteral("totals"), QJsonObject { { QStringLiteral("downloads"), qint64(downloads) },
                                                       { QStringLiteral("redownloads"), qint64(downloads * 0.12) },
                                                       { QStringLiteral("proceeds"), std::round(proceeds * 100) / 100 },
                                                       { QStringLiteral("sales"), std::round(proceeds / 0.7 * 100) / 100 } } },
             { QStringLiteral("running"), running },
             { QStringLiteral("top10"), top10 },
             { QStringLiteral("releases"), releases },
             { QStringLiteral("milestones"), milestones } };
}

} // namespace

// The icon field is named "icon_url" in these records, while the funnel's own app list uses
// "iconUrl".
QJsonObject lifetimeOverview(const ViewContext &context, const QList<TrackedDemoApp> &apps, const ViewRange &range)
{
    QJsonArray lifetime;
    for (const TrackedDemoApp &app : apps)
        lifetime.append(QJsonObject { { QStringLiteral("app"), appRecord(context, app, "icon_url") },
                                      { QStringLiteral("lifetime"), appLifetime(app, context.today) } });
    return { { QStringLiteral("lifetime"), lifetime }, { QStringLiteral("funnel"), homeFunnel(context, apps, range) } };
}

} // namespace velmora::dev::views

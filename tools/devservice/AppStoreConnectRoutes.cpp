/*
 * Sets up a scripted App Store Connect on the development service: the demo apps, report files,
 * reviews, analytics and A/B tests. addAppStoreConnectRoutes fixes today's date once and passes it
 * to the helpers, which register their data up front. Sales reports are the exception: they are
 * built on request by salesReport for whichever day is asked. Both kinds of report take their
 * counts from demoUnits, which uses no random source or stored state, so repeated downloads agree.
 */
#include "AppStoreConnectRoutes.h"

#include "ABTestSamples.h"

#include "support/FakeAppStoreConnect.h"
#include "sync/Gzip.h"

#include <QJsonObject>

namespace velmora::dev {

using test::FakeAppStoreConnect;
using test::FakeReply;

// Oldest first. addAnalytics makes one report instance for each day returned here.
QList<QDate> demoAnalyticsDays(QDate today)
{
    return { today.addDays(-3), today.addDays(-2) };
}

namespace {

// Made-up but stable numbers, so that a day reads the same in every sync.
int demoUnits(QDate day, qint64 appId, int spread)
{
    // The result lies between 1 and spread, so no report shows zero units. For Julian day 2460000,
    // app id 6444000001 and a spread of 60, the sum is 17220000 + 68 * 13 = 17220884, its
    // remainder 44 and the result 45. The next day adds 7, wrapping at the spread.
    return int((day.toJulianDay() * 7 + appId % 97 * 13) % spread) + 1;
}

// Month first, for the sales report's begin and end dates; the subscriber report writes its event
// date in ISO form instead.
QByteArray usDate(QDate day)
{
    return day.toString(QStringLiteral("MM/dd/yyyy")).toLatin1();
}

// A daily report file in the shape of App Store Connect's tab-separated reports, one row per app.
QByteArray salesReport(const QString &reportType, QDate day)
{
    // The report type is tested twice, once for the header and once for the rows, and columns are
    // matched by position alone. A column added to one must be added at the same place in the
    // other. Any type other than SALES and SUBSCRIBER gets the subscription summary layout.
    QByteArray text;
    if (reportType == QLatin1String("SALES"))
        text = "Provider\tProvider Country\tSKU\tDeveloper\tTitle\tVersion\tProduct Type Identifier\tUnits\t"
               "Developer Proceeds\tBegin Date\tEnd Date\tCustomer Currency\tCountry Code\tApple Identifier\n";
    else if (reportType == QLatin1String("SUBSCRIBER"))
        text = "Event Date\tApp Name\tApp Apple ID\tSubscription Name\tStandard Subscription Duration\t"
               "Customer Currency\tDeveloper Proceeds\tCountry\tUnits\n";
    else
        text = "App Name\tApp Apple ID\tSubscription Name\tStandard Subscription Duration\tCustomer Currency\t"
               "Country\tActive Standard Price Subscriptions\n";

    for (const DemoApp &app : ownDemoApps()) {
        const QByteArray id = QByteArray::number(app.id);
        const QByteArray name = app.name.toUtf8();
        // Sales range from 1 to 60 units, subscriptions from 1 to 8.
        const QByteArray units = QByteArray::number(demoUnits(day, app.id, reportType == QLatin1String("SALES") ? 60 : 8));
        if (reportType == QLatin1String("SALES"))
            text += "APPLE\tUS\t" + app.sku.toUtf8() + "\tQuenwick Demo\t" + name + '\t' + app.version.toUtf8() + "\t1F\t" + units
                + "\t0\t" + usDate(day) + '\t' + usDate(day) + "\tUSD\t" + app.country.toUpper().toUtf8() + '\t' + id + '\n';
        else if (reportType == QLatin1String("SUBSCRIBER"))
            text += day.toString(Qt::ISODate).toLatin1() + '\t' + name + '\t' + id + "\t" + name
                + " Pro\t1 Year\tUSD\t20.99\tUS\t" + units + '\n';
        else
            text += name + '\t' + id + '\t' + name + " Pro\t1 Year\tUSD\tUS\t" + units + '\n';
    }
    return gzipCompress(text);
}

QJsonObject review(int rating, const QString &title, const QString &body, const QString &nickname, QDate day,
    const QString &territory)
{
    // The fixed time, 09:12 at seven hours behind UTC, is 16:12 UTC, so the review falls on the
    // same calendar day in both.
    return QJsonObject { { QStringLiteral("rating"), rating }, { QStringLiteral("title"), title },
        { QStringLiteral("body"), body }, { QStringLiteral("reviewerNickname"), nickname },
        { QStringLiteral("createdDate"), QString(day.toString(Qt::ISODate) + QStringLiteral("T09:12:00-07:00")) },
        { QStringLiteral("territory"), territory } };
}

void addReviews(FakeAppStoreConnect &asc, const DemoApp &app, QDate today)
{
    const QString id = QString::number(app.id);
    const QList<QJsonObject> reviews {
        review(5, QStringLiteral("Just right"), QStringLiteral("Does one thing and does it well."),
            QStringLiteral("wren"), today.addDays(-1), QStringLiteral("USA")),
        review(4, QStringLiteral("Nearly there"), QStringLiteral("Would love a dark icon."),
            QStringLiteral("pebble"), today.addDays(-4), QStringLiteral("GBR")),
        review(2, QStringLiteral("Sync broke"), QStringLiteral("Lost a note after the last update."),
            QStringLiteral("hollow oak"), today.addDays(-9), QStringLiteral("USA")),
    };
    // The number in the id starts at 1 and follows the list order, so inserting a review in the
    // middle shifts the ids of those after it.
    QList<QJsonValue> resources;
    for (qsizetype i = 0; i < reviews.size(); ++i)
        resources.append(FakeAppStoreConnect::resource(
            QStringLiteral("customerReviews"), QStringLiteral("review-%1-%2").arg(id).arg(i + 1), reviews[i]));
    asc.setReviews(app.id, resources);
}

void addAnalytics(FakeAppStoreConnect &asc, const DemoApp &app, bool withReport, QDate today)
{
    const QString id = QString::number(app.id);
    const QString request = QStringLiteral("request-") + id;
    // The request is registered even when there is no report, which gives the demo apps whose
    // request exists but has nothing to download yet.
    asc.addReportRequest(app.id, true, request);
    if (!withReport)
        return;
    const QString report = QStringLiteral("downloads-") + id;
    asc.addReport(request, QStringLiteral("COMMERCE"), report, QStringLiteral("App Downloads Standard"));
    for (const QDate day : demoAnalyticsDays(today)) {
        // Each level is registered under the id of the one above: request, report, instance,
        // segment. The day in the instance id keeps the two daily files of an app apart.
        const QString instance = report + u'-' + day.toString(Qt::ISODate);
        asc.addInstance(report, QStringLiteral("DAILY"), instance, day.toString(Qt::ISODate));
        const QByteArray rows = "Date\tApp Name\tApp Apple Identifier\tDownload Type\tTerritory\tCounts\n"
            + day.toString(Qt::ISODate).toLatin1() + '\t' + app.name.toUtf8() + '\t' + id.toLatin1()
            + "\tFirst-time download\tUS\t" + QByteArray::number(demoUnits(day, app.id, 40)) + '\n';
        asc.addSegment(instance, instance + QStringLiteral(".csv.gz"), gzipCompress(rows));
    }
}

} // namespace

void addAppStoreConnectRoutes(test::FakeServer &server)
{
    // Read once, so a service left running past midnight keeps the review, analytics and
    // experiment dates it started with.
    const QDate today = QDate::currentDate();
    // The routes keep the scripted account alive; this handle is only for setting it up.
    FakeAppStoreConnect asc(server, kAppStoreConnectPrefix);

    QList<test::FakeApp> apps;
    for (const DemoApp &app : ownDemoApps())
        apps.append({ app.id, app.name, QStringLiteral("com.quenwick.demo.") + app.sku.toLower(), app.sku });
    asc.setApps(apps);

    // Only the date is checked: text that is not an ISO date gets a 400, while any real day gets a
    // report, future ones included.
    asc.setOtherSalesReports([](const QString &reportType, const QString &reportDate) {
        const QDate day = QDate::fromString(reportDate, Qt::ISODate);
        if (!day.isValid())
            return FakeAppStoreConnect::error(400, QStringLiteral("The parameter filter[reportDate] is not valid."));
        return FakeReply::text(salesReport(reportType, day), 200, "application/a-gzip");
    });

    const QList<DemoApp> own = ownDemoApps();
    for (qsizetype i = 0; i < own.size(); ++i) {
        addReviews(asc, own[i], today);
        addAnalytics(asc, own[i], i < 2, today);
    }
    addABTestSamples(asc, server, today);
}

} // namespace velmora::dev

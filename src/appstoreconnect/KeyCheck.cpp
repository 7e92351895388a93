#include "appstoreconnect/KeyCheck.h"

#include "platform/SystemInfo.h"
#include "service/DayStrings.h"

#include <QSet>

namespace velmora {

namespace {

QList<ReportRequest> live(const QList<ReportRequest> &requests)
{
    QList<ReportRequest> kept;
    for (const ReportRequest &request : requests) {
        if (!request.stoppedDueToInactivity)
            kept.append(request);
    }
    return kept;
}

Unexpected<KeyCheckFailure> passOn(const AppleFailure &failure)
{
    return Unexpected(KeyCheckFailure(failure));
}

Unexpected<KeyCheckFailure> rejected()
{
    return Unexpected(KeyCheckFailure(KeyCheckError::AppleRejected));
}

} // namespace

QList<UploadApp> KeyCheckResult::uploadApps() const
{
    QList<UploadApp> apps;
    apps.reserve(ascApps.size());
    for (const ASCApp &app : ascApps)
        apps.append(UploadApp { app.id, app.sku, app.name });
    return apps;
}

Expected<KeyCheckResult, KeyCheckFailure> checkKey(AppleClient &client,
    const std::optional<QString> &vendorNumber, const QList<qint64> &trackedAppIds, const QString &today,
    std::stop_token stop)
{
    KeyCheckResult result;

    auto apps = client.apps(stop);
    if (!apps) {
        const int status = appleStatusOf(apps.error());
        if (status == 401)
            return rejected();
        if (status == 403)
            return Unexpected(KeyCheckFailure(KeyCheckError::CannotSeeApps));
        return passOn(apps.error());
    }
    result.ascApps = *apps;

    const QSet<qint64> tracked(trackedAppIds.cbegin(), trackedAppIds.cend());
    QSet<qint64> taken;
    for (const ASCApp &app : std::as_const(result.ascApps)) {
        if (tracked.contains(app.id) && !taken.contains(app.id)) {
            taken.insert(app.id);
            result.matched.append(app);
        }
    }

    if (!vendorNumber) {
        result.problems.append(
            QStringLiteral("Add your vendor number in ") + applicationTitle() + QStringLiteral(" to bring in downloads and money."));
        result.access.sales = false;
    } else {
        auto sales = client.salesReport(*vendorNumber, shiftDay(today, -4), SalesReportKind::Sales, stop);
        if (sales) {
            result.access.sales = true;
        } else {
            switch (appleStatusOf(sales.error())) {
            case 400:
                result.problems.append(QStringLiteral("App Store Connect doesn't know vendor number ")
                    + *vendorNumber + QStringLiteral(". It's at the top of Payments and Financial Reports."));
                result.access.sales = false;
                result.vendorRejected = true;
                break;
            case 403:
                result.problems.append(QStringLiteral(
                    "This key can't read Sales reports. Give it the Sales role in App Store Connect."));
                result.access.sales = false;
                break;
            case 401:
                return rejected();
            default:
                return passOn(sales.error());
            }
        }
    }

    const QList<ASCApp> probes = !result.matched.isEmpty() ? result.matched
        : !result.ascApps.isEmpty()                        ? QList<ASCApp> { result.ascApps.first() }
                                                           : QList<ASCApp> {};
    if (probes.isEmpty())
        return result;

    auto reviews = client.getData(
        QStringLiteral("/apps/%1/customerReviews?limit=1").arg(probes.first().id), "GET", std::nullopt, stop);
    if (reviews) {
        result.access.reviews = true;
    } else {
        switch (appleStatusOf(reviews.error())) {
        case 403:
            result.problems.append(QStringLiteral("This key can't read reviews. Add the Customer Support "
                                                  "role in App Store Connect if you want them."));
            result.access.reviews = false;
            break;
        case 401:
            return rejected();
        default:
            return passOn(reviews.error());
        }
    }

    QStringList refused;
    for (const ASCApp &app : probes) {
        auto ongoing = client.reportRequests(app.id, true, stop);
        if (!ongoing) {
            switch (appleStatusOf(ongoing.error())) {
            case 403:
                result.problems.append(QStringLiteral("This key can't read App Analytics reports. Give it "
                                                      "the Sales role in App Store Connect."));
                result.access.analytics = AnalyticsAccess::Off;
                return result;
            case 401:
                return rejected();
            default:
                return passOn(ongoing.error());
            }
        }

        QList<ReportRequest> requests = live(*ongoing);
        if (requests.isEmpty()) {
            auto created = client.createReportRequest(app.id, true, stop);
            const int status = created ? 200 : appleStatusOf(created.error());
            if (created || status == 409) {
                // A failed second listing only means the sync finds the request next time.
                auto again = client.reportRequests(app.id, true, stop);
                if (!again && isCancelled(again.error()))
                    return passOn(again.error());
                requests = again ? live(*again) : QList<ReportRequest> {};
            } else if (status == 401 || status == 403) {
                refused.append(app.name);
                continue;
            } else {
                return passOn(created.error());
            }
        }

        auto snapshots = client.reportRequests(app.id, false, stop);
        if (!snapshots && isCancelled(snapshots.error()))
            return passOn(snapshots.error());
        if (snapshots)
            requests.append(*snapshots);
        result.requests.insert(app.id, requests);
    }

    if (!refused.isEmpty()) {
        result.problems.append(QStringLiteral("Analytics reports aren't switched on for ")
            + refused.join(QStringLiteral(", "))
            + QStringLiteral(". Switch them on once in ") + applicationTitle() + QStringLiteral(" with an Admin key."));
        result.access.analytics = AnalyticsAccess::NeedsAdmin;
    } else {
        result.access.analytics = AnalyticsAccess::On;
    }
    return result;
}

AppleResult<Done> ensureAnalyticsRequests(
    AppleClient &client, const QList<qint64> &appIds, std::stop_token stop)
{
    const auto tolerateExisting
        = [](const AppleResult<Done> &created) { return created || appleStatusOf(created.error()) == 409; };
    for (qint64 appId : appIds) {
        auto ongoing = client.reportRequests(appId, true, stop);
        if (!ongoing)
            return Unexpected(ongoing.error());
        if (live(*ongoing).isEmpty()) {
            auto created = client.createReportRequest(appId, true, stop);
            if (!tolerateExisting(created))
                return Unexpected(created.error());
        }
        auto snapshots = client.reportRequests(appId, false, stop);
        if (!snapshots)
            return Unexpected(snapshots.error());
        if (snapshots->isEmpty()) {
            auto created = client.createReportRequest(appId, false, stop);
            if (!tolerateExisting(created))
                return Unexpected(created.error());
        }
    }
    return Done {};
}

} // namespace velmora

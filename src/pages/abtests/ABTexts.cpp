/*
 * Turns a test's raw data and computed figures into the short texts, bar widths, colours and
 * addresses that its widgets show. The functions keep no state between calls, so their order does
 * not matter; the larger texts are composed from the smaller ones, as the meta line is from the
 * app lookup, the dates and the traffic split. Figures that are missing or cannot be rounded lead
 * to a dash, an absent or empty result, or the input returned as it came, so callers have no
 * errors to handle.
 */
#include "pages/abtests/ABTexts.h"

#include "design/AppIdentity.h"
#include "pages/abtests/ABVariant.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::abtests {

namespace {

const QString kAppStoreConnectSite = QStringLiteral("https://appstoreconnect.apple.com");

QString shortDate(const std::optional<QDateTime> &date)
{
    if (!date)
        return text::dash;
    // The time zone is converted before the time is cut off, because a moment near midnight in UTC
    // can fall on the neighbouring local day.
    return QLocale().toString(date->toLocalTime().date(), QStringLiteral("MMM d"));
}

} // namespace

// The result points into `apps`, so it holds only while that list lives unchanged.
const TrackedApp *appOfTest(const QList<TrackedApp> &apps, const ABTest &test)
{
    for (const TrackedApp &app : apps) {
        if (app.id == test.appId)
            return &app;
    }
    return nullptr;
}

QUrl appStoreConnectURL(const ABTest *test, const QList<TrackedApp> &apps)
{
    const TrackedApp *app = test ? appOfTest(apps, *test) : nullptr;
    if (!app)
        return QUrl(kAppStoreConnectSite + QStringLiteral("/apps"));
    return QUrl(kAppStoreConnectSite + QStringLiteral("/apps/") + QString::number(app->appStoreId)
        + QStringLiteral("/distribution"));
}

QString dateRangeText(const ABTest &test)
{
    return shortDate(test.startDate) + QStringLiteral(" to ") + shortDate(test.endDate);
}

std::optional<QString> trafficSplitText(const ABTest &test)
{
    // The kept share 100 - p must not overflow.
    if (!test.trafficProportion || *test.trafficProportion < std::numeric_limits<qint64>::min() + 100)
        return std::nullopt;
    const qint64 share = *test.trafficProportion;
    const qsizetype count = test.treatments.size();
    QStringList parts { QString::number(100 - share) };
    // Whole division drops the remainder: a share of 50 over three treatments reads "50 / 16 / 16
    // / 16". With one treatment or none the share stays in one piece.
    if (count >= 2) {
        for (qsizetype i = 0; i < count; ++i)
            parts.append(QString::number(share / count));
    } else {
        parts.append(QString::number(share));
    }
    return parts.join(QStringLiteral(" / "));
}

QString metaLine(const ABTest &test, const QList<TrackedApp> &apps)
{
    QStringList parts;
    if (apps.size() >= 2) {
        if (const TrackedApp *app = appOfTest(apps, test))
            parts.append(shortAppName(app->name));
    }
    parts.append(dateRangeText(test));
    if (const std::optional<QString> split = trafficSplitText(test))
        parts.append(*split);
    return parts.join(QStringLiteral(" · "));
}

QString dayCounterText(qint64 day, qint64 plannedDays)
{
    return QStringLiteral("Day %1/%2").arg(std::min(day, plannedDays)).arg(plannedDays);
}

double dayProgressFill(double width, qint64 day, qint64 plannedDays)
{
    // The length is raised to at least 1 so that a plan of 0 days does not divide by zero. Day 12
    // of 90 in a track 180 wide fills 24, day 0 gets the minimum of 4, and a track 3 wide is
    // filled with 3.
    const double share = std::min(1.0, double(day) / double(std::max<qint64>(plannedDays, 1)));
    return std::min(width, std::max(4.0, width * share));
}

QString noNumbersText(std::optional<qint64> day)
{
    // An unknown day counts as early; day 3 still promises numbers, day 4 no longer does.
    if (!day || *day < 4)
        return QStringLiteral("Numbers arrive a day or two after a day ends");
    return QStringLiteral("Apple hasn't split this test's numbers yet");
}

std::optional<ChangeResult> liftChangeText(std::optional<double> lift)
{
    if (!lift)
        return std::nullopt;
    // Rounding comes before the sign is read, so a lift of 0.004 becomes "Same" with no tone
    // instead of a rise of 0%.
    const std::optional<std::int64_t> percent = roundedWhole(*lift * 100);
    if (!percent)
        return std::nullopt;
    if (*percent == 0)
        return ChangeResult { QStringLiteral("Same"), std::nullopt };
    const bool up = *percent > 0;
    return ChangeResult { (up ? text::up : text::down) + u' ' + percentMagnitudeText(*percent), up };
}

QString winnerChangeText(double lift)
{
    const std::optional<ChangeResult> change = liftChangeText(lift);
    // `good` is tested for presence, not for its value: only "Same" leaves it unset, so a fall
    // would still return its text.
    if (!change || !change->good)
        return {};
    return change->text;
}

QString meterLabel(std::optional<double> chance)
{
    const std::optional<std::int64_t> percent = chance ? roundedWhole(*chance * 100) : std::nullopt;
    if (!percent)
        return text::dash;
    return QString::number(*percent) + u'%';
}

double meterFillWidth(double chance, double barWidth)
{
    if (chance >= 1)
        return barWidth;
    if (chance >= 0)
        return std::max(chance * barWidth, 3.0);
    return 3.0; // below 0 or not a number
}

DynamicColor meterColour(double chance)
{
    // Both limits are inclusive, and a chance that is not a number fails both tests and ends up
    // muted.
    if (chance >= kWinningChance)
        return RDColor::good;
    if (chance <= 0.1)
        return RDColor::bad;
    return RDColor::muted;
}

QString sizedScreenshotURL(const QString &url, qint64 pixelWidth)
{
    static const QRegularExpression suffix(QStringLiteral("/([0-9]+)x([0-9]+)bb\\.(png|jpg)$"));
    const QRegularExpressionMatch match = suffix.match(url);
    if (!match.hasMatch())
        return url;
    bool widthRead = false, heightRead = false;
    const double oldWidth = match.captured(1).toDouble(&widthRead);
    const double oldHeight = match.captured(2).toDouble(&heightRead);
    // A run of digits too long for a double fails to read, and an old width of 0 cannot be divided
    // by.
    if (!widthRead || !heightRead || !(oldWidth > 0))
        return url;
    // For "/1290x2796bb.png" at 300 wide this gives 300 * 2796 / 1290 = 650.2, so the suffix
    // becomes "/300x650bb.png".
    const std::optional<std::int64_t> height = roundedWhole(double(pixelWidth) * oldHeight / oldWidth);
    if (!height)
        return url;
    return url.left(match.capturedStart(0)) + u'/' + QString::number(pixelWidth) + u'x' + QString::number(*height)
        + QStringLiteral("bb.") + match.captured(3);
}

} // namespace velmora::abtests

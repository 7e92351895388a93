#pragma once

#include "design/TextFormat.h"
#include "pages/abtests/ABTest.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace velmora::abtests {

// The first of the page's apps that the test belongs to.
const TrackedApp *appOfTest(const QList<TrackedApp> &apps, const ABTest &test);

// App Store Connect's page of the test's app, or its app list without a test or a known app.
QUrl appStoreConnectURL(const ABTest *test, const QList<TrackedApp> &apps);

// "Mar 4 to Apr 2" in the user's locale and time zone; an absent date reads "–".
QString dateRangeText(const ABTest &test);
// "50 / 25 / 25": the share kept on the original, then each treatment's; none without a proportion.
std::optional<QString> trafficSplitText(const ABTest &test);
// The card's second line: the app's short name (several apps only), the dates and the split.
QString metaLine(const ABTest &test, const QList<TrackedApp> &apps);
// "Day 12/90", the day capped at the planned length.
QString dayCounterText(qint64 day, qint64 plannedDays);
// The progress bar's fill width in a track `width` wide: at least 4, at most the width.
double dayProgressFill(double width, qint64 day, qint64 plannedDays);
// What a started test without split numbers says.
QString noNumbersText(std::optional<qint64> day);

// The "vs Original" cell of a lift: "Same", "▲ 40%", "▼ 1%" with its tone; none without a lift or
// when the rounded percent does not fit a whole number.
std::optional<ChangeResult> liftChangeText(std::optional<double> lift);
// The change after a finished test's winner: empty when it rounds to 0.
QString winnerChangeText(double lift);

// The confidence meter's label ("97%", or "–") and fill.
QString meterLabel(std::optional<double> chance);
double meterFillWidth(double chance, double barWidth);
DynamicColor meterColour(double chance);


// The same screenshot asked for `pixelWidth` wide: the "/<w>x<h>bb.png|jpg" suffix rewritten with the
// height kept in proportion. Any other address comes back unchanged.
QString sizedScreenshotURL(const QString &url, qint64 pixelWidth);

} // namespace velmora::abtests

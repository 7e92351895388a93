#pragma once

#include "pages/shared/overview/LifetimeData.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

// The since-launch figures of the lifetime cards: pure functions over the lifetime records. Days are
// read strictly ("yyyy-MM-dd" in the first ten characters); anything else counts as no day. The
// service's integers are added with saturation, and a difference that does not fit 64 bits leaves its
// figure absent.
namespace velmora::overview {

// The last 30 days of a running series against the 30 before.
struct RecentPace
{
    std::optional<qint64> downloads;
    double proceeds = 0;
    std::optional<qint64> downloadsChange; // whole percent
    std::optional<qint64> proceedsChange;
};

struct RatingsOverall
{
    qint64 count = 0;
    std::optional<double> average;
};

// A next milestone's two lines: "2,500 downloads" and "820 to go, about 3 weeks at this pace".
using MilestoneTexts = std::pair<QString, QString>;

inline constexpr std::array<qint64, 12> downloadMilestones{100,    500,    1000,   2500,    5000,    10000,
                                                           25000,  50000,  100000, 250000,  500000,  1000000};

// The span a merged series walks at most; an older first day starts the walk this long before its end.
inline constexpr int kMergedYears = 30;

std::optional<qint64> checkedDifference(qint64 a, qint64 b);

// The day in the first ten characters of a service day, or none.
std::optional<QDate> lifetimeDay(const QString &text);

// Days from launch to the latest day, both counted: 1 for the same day; 0 when either does not parse.
qint64 daysLive(const AppLifetime &lifetime);
// Dollars in the current locale with two fraction digits ($1,234.50); "–" for a non-finite amount.
QString formatUSD(double amount);

// All apps as one running series: each app's totals carried over the days it has no entry (0 before
// its first), its per-day figures never carried. One series is returned as it is.
QList<AppLifetime::RunningDay> mergeRunningDays(const QList<QList<AppLifetime::RunningDay>> &series);
// The latest entry at least `days` days before the series' last entry.
std::optional<AppLifetime::RunningDay> runningDayBefore(const QList<AppLifetime::RunningDay> &series, qint64 days);
std::optional<RecentPace> recentPace(const QList<AppLifetime::RunningDay> &series);
// Ascending, distinct positions in `days` of the releases' dates (exact texts).
QList<int> releaseDayIndices(const QList<QString> &days, const QList<AppLifetime::Release> &releases);
RatingsOverall ratingsOverall(const QList<AppLifetime> &lifetimes);
// "about 3 weeks"
QString roughDurationText(double days);

QList<LifetimeEntry> entriesWithLifetime(const QList<LifetimeEntry> &entries);
QList<AppLifetime> lifetimesOf(const QList<LifetimeEntry> &entries);
// "412 days since the first launch", or "Since launch".
QString longestLiveText(const QList<LifetimeEntry> &entries);
// The next download threshold: for the lifetime card ("… at this month's pace") and for the
// milestones card ("… at this pace"). None from one million downloads on.
std::optional<MilestoneTexts> nextMilestoneText(const AppLifetime &lifetime);
std::optional<MilestoneTexts> nextMilestoneCardText(const AppLifetime &lifetime);

} // namespace velmora::overview

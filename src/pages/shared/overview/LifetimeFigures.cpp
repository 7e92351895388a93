/*
 * Computes the numbers and short phrases for a since-launch view from the lifetime records,
 * keeping no state between calls. The running series is the main path: mergeRunningDays joins the
 * apps' series into one, runningDayBefore finds an earlier point in a series, and recentPace
 * subtracts the totals at such points. nextDownloadMilestone then turns that pace into an estimate
 * of the time left. A running series is taken as oldest first and is not sorted here, so its first
 * and last entries must really be its ends.
 */
#include "pages/shared/overview/LifetimeFigures.h"

#include "design/MoneyText.h"
#include "design/TextFormat.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::overview {

namespace {

// Zero padding makes this text equal to a "yyyy-MM-dd" key of the records, and makes text order
// the same as date order. mergeRunningDays relies on both.
QString canonicalDayText(const QDate &date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

// With 1,680 downloads the next threshold is 2,500 and 820 are to go. At 1,200 downloads in 30
// days, 40 a day, that is 20.5 days, which reads as about 3 weeks.
std::optional<MilestoneTexts> nextDownloadMilestone(const AppLifetime &lifetime, const QString &paceWords)
{
    const qint64 downloads = lifetime.totals.downloads;
    // The comparison is strict, so an app at exactly 500 aims for 1,000. The first match is the
    // nearest threshold only because the array is ascending.
    const auto next = std::find_if(downloadMilestones.begin(), downloadMilestones.end(),
                                   [downloads](qint64 threshold) { return threshold > downloads; });
    if (next == downloadMilestones.end())
        return std::nullopt;
    const std::optional<qint64> remaining = checkedDifference(*next, downloads);
    if (!remaining)
        return std::nullopt;
    QString detail = groupedIntegerText(*remaining) + QStringLiteral(" to go");
    const std::optional<RecentPace> pace = recentPace(lifetime.running);
    // Without a positive pace the text stops at "to go"; this also keeps zero out of the division.
    if (pace && pace->downloads && *pace->downloads > 0)
        detail += QStringLiteral(", ") + roughDurationText(double(*remaining) / (double(*pace->downloads) / 30.0)) + paceWords;
    return MilestoneTexts{groupedIntegerText(*next) + QStringLiteral(" downloads"), detail};
}

} // namespace

std::optional<qint64> checkedDifference(qint64 a, qint64 b)
{
    qint64 difference = 0;
    // The builtin returns true when the exact result does not fit, where a plain signed
    // subtraction would be undefined behaviour.
    if (__builtin_sub_overflow(a, b, &difference))
        return std::nullopt;
    return difference;
}

// Text after the tenth character is ignored, so "2024-05-01T08:00" reads as 2024-05-01.
std::optional<QDate> lifetimeDay(const QString &text)
{
    if (text.size() < 10)
        return std::nullopt;
    const std::optional<QDateTime> parsed = parseUtcDayString(QStringView(text).left(10));
    if (!parsed)
        return std::nullopt;
    return parsed->date();
}

qint64 daysLive(const AppLifetime &lifetime)
{
    const std::optional<QDate> launched = lifetimeDay(lifetime.launched);
    const std::optional<QDate> latest = lifetimeDay(lifetime.latest);
    if (!launched || !latest)
        return 0;
    // The added 1 counts the launch day itself: launched on the 1st with the 3rd as latest gives
    // 3. A latest day before the launch can give zero or less, which longestLiveText absorbs.
    const std::optional<std::int64_t> days = roundedWhole(double(launched->daysTo(*latest)));
    return days ? saturatedSum(*days, 1) : 0;
}

QString formatUSD(double amount)
{
    return dollarText(amount, 2);
}

// Totals are carried and per-day figures are not. If app A has totals 10 on the 1st and 15 on the
// 3rd, and app B has 4 on the 2nd, the merged downloads are 10, 14 and 19.
QList<AppLifetime::RunningDay> mergeRunningDays(const QList<QList<AppLifetime::RunningDay>> &series)
{
    if (series.isEmpty())
        return {};
    // A single series keeps its gaps; only a real merge fills in the missing days.
    if (series.size() == 1)
        return series.first();
    std::optional<QString> firstText;
    std::optional<QString> lastText;
    for (const auto &one : series) {
        if (one.isEmpty())
            continue;
        // Days are compared as text, which follows date order for "yyyy-MM-dd". Only the smallest
        // and largest texts are parsed below, and if either is no day the merge is empty.
        if (!firstText || one.first().date < *firstText)
            firstText = one.first().date;
        if (!lastText || one.last().date > *lastText)
            lastText = one.last().date;
    }
    if (!firstText || !lastText)
        return {};
    std::optional<QDate> start = lifetimeDay(*firstText);
    const std::optional<QDate> end = lifetimeDay(*lastText);
    if (!start || !end || *start > *end)
        return {};
    // A bad first day (0001-01-01) must not make the main thread build some 700,000 days: the walk
    // starts at most 30 years before its end, every app entering with its totals of the day before.
    const QDate earliest = end->addYears(-kMergedYears);
    if (*start < earliest)
        start = earliest;
    const QString startText = canonicalDayText(*start);

    struct Carried
    {
        QHash<QString, qsizetype> byDate;
        qint64 downloads = 0;
        double proceeds = 0;
    };
    // One slot per series, in the same order, so index `a` means the same app in `apps` and
    // `series`.
    QList<Carried> apps(series.size());
    for (qsizetype a = 0; a < series.size(); ++a) {
        const auto &one = series.at(a);
        Carried &carried = apps[a];
        carried.byDate.reserve(one.size());
        // When the start was moved up, the newest well-formed entry before it supplies the app's
        // opening totals; otherwise the app would enter at 0 until its next entry. On equal dates
        // the later entry wins, as it does in `byDate`.
        std::optional<qsizetype> lastBefore;
        for (qsizetype i = 0; i < one.size(); ++i) {
            const QString &date = one.at(i).date;
            carried.byDate.insert(date, i);
            if (date < startText && lifetimeDay(date) && date.size() == 10
                && (!lastBefore || date >= one.at(*lastBefore).date))
                lastBefore = i;
        }
        if (lastBefore) {
            carried.downloads = one.at(*lastBefore).downloads;
            carried.proceeds = one.at(*lastBefore).proceeds;
        }
    }

    QList<AppLifetime::RunningDay> merged;
    merged.reserve(start->daysTo(*end) + 1);
    for (QDate day = *start; day <= *end; day = day.addDays(1)) {
        AppLifetime::RunningDay out;
        out.date = canonicalDayText(day);
        for (qsizetype a = 0; a < series.size(); ++a) {
            Carried &carried = apps[a];
            const auto found = carried.byDate.constFind(out.date);
            if (found != carried.byDate.constEnd()) {
                const AppLifetime::RunningDay &entry = series.at(a).at(*found);
                // The entry already holds a running total, so it replaces the carried value;
                // adding it would count earlier days twice.
                carried.downloads = entry.downloads;
                carried.proceeds = entry.proceeds;
                out.day = saturatedSum(out.day, entry.day);
            }
            out.downloads = saturatedSum(out.downloads, carried.downloads);
            out.proceeds += carried.proceeds;
        }
        merged.append(out);
    }
    return merged;
}

std::optional<AppLifetime::RunningDay> runningDayBefore(const QList<AppLifetime::RunningDay> &series, qint64 days)
{
    if (series.isEmpty())
        return std::nullopt;
    const std::optional<QDate> last = lifetimeDay(series.last().date);
    if (!last)
        return std::nullopt;
    const QDate cutoff = last->addDays(-days);
    // Walks back from the newest entry, so the first hit is the closest one. With a last day of 31
    // March and 30 days the cutoff is 1 March; if that day has no entry, an entry of 28 February
    // is returned. Unreadable days are skipped.
    for (qsizetype i = series.size() - 1; i >= 0; --i) {
        const std::optional<QDate> date = lifetimeDay(series.at(i).date);
        if (date && *date <= cutoff)
            return series.at(i);
    }
    return std::nullopt;
}

// Totals are cumulative, so the last total minus the one 30 days earlier is what those days
// brought. No pace exists until the series reaches back that far.
std::optional<RecentPace> recentPace(const QList<AppLifetime::RunningDay> &series)
{
    if (series.isEmpty())
        return std::nullopt;
    const std::optional<AppLifetime::RunningDay> month = runningDayBefore(series, 30);
    if (!month)
        return std::nullopt;
    const AppLifetime::RunningDay &last = series.last();
    RecentPace pace;
    pace.downloads = checkedDifference(last.downloads, month->downloads);
    pace.proceeds = last.proceeds - month->proceeds;
    const std::optional<AppLifetime::RunningDay> before = runningDayBefore(series, 60);
    // In a series with gaps, both lookups can land on the same entry, which would make the
    // previous span empty. The changes also need at least 61 entries.
    if (!before || before->date == month->date || series.size() < 61)
        return pace;
    const std::optional<qint64> previousDownloads = checkedDifference(month->downloads, before->downloads);
    // 300 downloads after 200 give 50 percent. A previous span below 1 download, or at most 0.50
    // in proceeds, gives no percentage, which also avoids dividing by zero.
    if (pace.downloads && previousDownloads && *previousDownloads >= 1)
        pace.downloadsChange = roundedWhole((double(*pace.downloads) - double(*previousDownloads)) / double(*previousDownloads) * 100.0);
    const double previousProceeds = month->proceeds - before->proceeds;
    if (previousProceeds > 0.5)
        pace.proceedsChange = roundedWhole((pace.proceeds - previousProceeds) / previousProceeds * 100.0);
    return pace;
}

QList<int> releaseDayIndices(const QList<QString> &days, const QList<AppLifetime::Release> &releases)
{
    QHash<QString, int> positions;
    positions.reserve(days.size());
    // Looking up the old value first keeps the first position when a day text occurs twice.
    for (int i = 0; i < int(days.size()); ++i)
        positions.insert(days.at(i), positions.value(days.at(i), i));
    QList<int> found;
    for (const AppLifetime::Release &release : releases) {
        const auto it = positions.constFind(release.date);
        if (it != positions.constEnd())
            found.append(*it);
    }
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// The average is weighted by count: 10 ratings at 4.0 and 30 at 5.0 give 190 / 40 = 4.75. A record
// without an average still adds to the count but not to the weight.
RatingsOverall ratingsOverall(const QList<AppLifetime> &lifetimes)
{
    RatingsOverall overall;
    qint64 weight = 0;
    double weighted = 0;
    for (const AppLifetime &lifetime : lifetimes) {
        if (!lifetime.ratings)
            continue;
        overall.count = saturatedSum(overall.count, lifetime.ratings->count);
        if (lifetime.ratings->average && lifetime.ratings->count > 0) {
            weight = saturatedSum(weight, lifetime.ratings->count);
            weighted += double(lifetime.ratings->count) * *lifetime.ratings->average;
        }
    }
    if (weight >= 1)
        overall.average = weighted / double(weight);
    return overall;
}

QString roughDurationText(double days)
{
    const auto about = [](double value, const char *unit) -> QString {
        const std::optional<std::int64_t> whole = roundedWhole(value);
        return QStringLiteral("about ") + (whole ? plainIntegerText(*whole) : text::dash) + QLatin1Char(' ')
            + QLatin1String(unit);
    };
    // Written as a negation so that NaN ends here too.
    if (!(days >= 1.5))
        return QStringLiteral("about a day");
    if (days < 14)
        return about(days, "days");
    // The unit changes at about two of the next one: 14 days are 2 weeks, and 60 days are 60 /
    // 30.4, about 2 months.
    if (days < 60)
        return about(days / 7.0, "weeks");
    if (days < 730)
        return about(days / 30.4, "months");
    return QStringLiteral("over 2 years");
}

// In the result `lifetime` is always set; growthAnswer dereferences it without a check.
QList<LifetimeEntry> entriesWithLifetime(const QList<LifetimeEntry> &entries)
{
    QList<LifetimeEntry> out;
    for (const LifetimeEntry &entry : entries) {
        if (entry.lifetime)
            out.append(entry);
    }
    return out;
}

// The app is dropped with the entry, so positions here need not match those in `entries`.
QList<AppLifetime> lifetimesOf(const QList<LifetimeEntry> &entries)
{
    QList<AppLifetime> out;
    for (const LifetimeEntry &entry : entries) {
        if (entry.lifetime)
            out.append(*entry.lifetime);
    }
    return out;
}

QString longestLiveText(const QList<LifetimeEntry> &entries)
{
    // Starting at 0 sends unreadable or reversed days to the fallback text.
    qint64 longest = 0;
    for (const LifetimeEntry &entry : entries) {
        if (entry.lifetime)
            longest = std::max(longest, daysLive(*entry.lifetime));
    }
    if (longest < 1)
        return QStringLiteral("Since launch");
    return groupedIntegerText(longest) + QStringLiteral(" days since the first launch");
}

std::optional<MilestoneTexts> nextMilestoneText(const AppLifetime &lifetime)
{
    return nextDownloadMilestone(lifetime, QStringLiteral(" at this month's pace"));
}

std::optional<MilestoneTexts> nextMilestoneCardText(const AppLifetime &lifetime)
{
    return nextDownloadMilestone(lifetime, QStringLiteral(" at this pace"));
}

} // namespace velmora::overview

/*
 * Turns per-day funnel lists into the numbers and chart points of the over-time tiles. metrics()
 * checks that the lists line up, works out which day indexes belong to the period and to the
 * window before it, and puts both in a MetricFrame with the chart positions. countMetric and
 * rateMetric then read their lists through that one frame, so tiles made by them have the same
 * positions. weeklyMetric stands apart: it picks whole weeks and has its own points and
 * comparison. Missing days stay absent instead of becoming 0, from the sums up to the finished
 * points.
 */
#include "pages/shared/overview/OverTimeModel.h"

#include "design/DayText.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "service/DayStrings.h"

#include <algorithm>

namespace velmora::overview {

namespace {

// Element 0 of the result is day lo of the series, so a reader has to subtract lo from a series
// index. The reserve expects lo <= hi, which buckets() has checked by then.
QList<QString> dayStringsFrom(const QDateTime &start, qsizetype lo, qsizetype hi)
{
    QList<QString> days;
    days.reserve(hi - lo);
    for (qsizetype i = lo; i < hi; ++i)
        days.append(addDays(start, i));
    return days;
}

// The month is named again only when the window crosses into another one: "Mar 5 to 11" within
// March, "Feb 26 to Mar 4" across two. The first 7 characters of a day string are its year and
// month.
QString quarterWindowLabel(const QString &first, const QString &last)
{
    if (first.left(7) != last.left(7))
        return shortDayLabel(first) + QStringLiteral(" to ") + shortDayLabel(last);
    bool ok = false;
    // Going through a number drops the leading zero, so "07" reads as 7.
    const int day = QStringView(last).right(2).toInt(&ok);
    return shortDayLabel(first) + QStringLiteral(" to ") + QString::number(ok ? day : 0);
}

// Decides two things that must agree: whether metrics() sets up a window before, and whether the
// level may fall back on the period's own figures. Year and all time give false.
bool comparesWithWindowBefore(OverviewPeriod period)
{
    return period == OverviewPeriod::week || period == OverviewPeriod::month || period == OverviewPeriod::quarter;
}

// Wraps a list that has a number for every day in the optional form the sums take. A 0 stays a
// known 0 and is not treated as missing.
QList<std::optional<double>> presentEverywhere(const QList<double> &values)
{
    QList<std::optional<double>> out;
    out.reserve(values.size());
    for (const double v : values)
        out.append(v);
    return out;
}

// The sum of the present values of [a, b); none for an empty range or one with nothing present.
std::optional<double> overTimeSum(const QList<std::optional<double>> &values, qsizetype a, qsizetype b)
{
    std::optional<double> sum;
    for (qsizetype i = a; i < b; ++i) {
        // The sum stays absent until a first value turns up: none, 3, none, 4 gives 7, while days
        // that are all missing give none and not 0.
        if (values.at(i))
            sum = sum.value_or(0.0) + *values.at(i);
    }
    return sum;
}

// What the metrics of one period share. The period is the days [lo, n) of the series, the buckets
// cut up exactly those days, and before holds the half-open range to compare with, if there is
// one.
struct MetricFrame
{
    QList<OverTimeBucket> buckets;
    qsizetype lo = 0;
    qsizetype n = 0;
    std::optional<std::pair<qsizetype, qsizetype>> before;
    OverviewPeriod period = OverviewPeriod::month;
    QString levelLabel;
};

// Sums one list three times: per bucket for the points, over the period for the total, and over
// the window before. Days flagged in series.left still count here, unlike in the rates.
OverTimeMetric countMetric(const MetricFrame &frame, const char *id, const char *label, FunnelStep step,
                           const QList<std::optional<double>> &values)
{
    OverTimeMetric metric;
    metric.id = QString::fromLatin1(id);
    metric.label = QString::fromLatin1(label);
    metric.step = step;
    metric.levelLabel = frame.levelLabel;
    for (const OverTimeBucket &bucket : frame.buckets)
        metric.points.append({bucket.id, bucket.label, overTimeSum(values, bucket.lo, bucket.hi), {}, {}});
    metric.total = overTimeSum(values, frame.lo, frame.n);
    if (frame.before)
        metric.before = overTimeSum(values, frame.before->first, frame.before->second);
    // The level is an average per chart position, so that it sits on the scale of the bars: 300 in
    // the window before, over 30 daily bars, draws the line at 10. metrics() stops on empty
    // buckets, so this is never 0.
    const double positions = double(frame.buckets.size());
    if (metric.before)
        metric.level = *metric.before / positions;
    else if (!comparesWithWindowBefore(frame.period) && metric.total)
        metric.level = *metric.total / positions;
    return metric;
}

// Each figure is a ratio of sums, not a mean of daily rates: 1 of 10 and 30 of 100 give 31 of 110,
// about 28%, where the mean would be 20%. A bucket without a rate still gets a point, so the
// positions match those of the count tiles.
OverTimeMetric rateMetric(const MetricFrame &frame, const char *id, const char *label, FunnelStep from, FunnelStep to,
                          const QList<std::optional<double>> &num, const QList<std::optional<double>> &den,
                          const QList<bool> &left)
{
    OverTimeMetric metric;
    metric.id = QString::fromLatin1(id);
    metric.label = QString::fromLatin1(label);
    metric.from = from;
    metric.step = to;
    metric.isRate = true;
    metric.levelLabel = frame.levelLabel;
    for (const OverTimeBucket &bucket : frame.buckets) {
        OverTimeMetric::Point point{bucket.id, bucket.label, {}, {}, {}};
        if (const auto rate = OverTimeModel::windowRate(bucket.lo, bucket.hi, num, den, left)) {
            point.value = rate->rate;
            point.num = rate->num;
            point.den = rate->den;
        }
        metric.points.append(point);
    }
    if (const auto total = OverTimeModel::windowRate(frame.lo, frame.n, num, den, left))
        metric.total = total->rate;
    if (frame.before) {
        if (const auto before = OverTimeModel::windowRate(frame.before->first, frame.before->second, num, den, left))
            metric.before = before->rate;
    }
    // A rate does not grow with the length of its window, so it serves as the level undivided,
    // unlike a count.
    metric.level = comparesWithWindowBefore(frame.period) ? metric.before : metric.total;
    return metric;
}

// Weekly figures are never added up: the total is the latest chosen week and before is the week
// ahead of it, whatever the period. The weeks must come oldest first for that to hold. No level is
// set, so this chart has no dashed line.
std::optional<OverTimeMetric> weeklyMetric(const FunnelSeries &series, const QDateTime &start, qsizetype lo)
{
    // A week that starts up to 6 days before the period still reaches into it. With lo = 30 the
    // cutoff is day 24, whose week covers days 24 to 30.
    const QString cutoff = addDays(start, std::max<qsizetype>(lo - 6, 0));
    QList<FunnelSeries::Week> chosen;
    for (const FunnelSeries::Week &week : series.weeks) {
        // Comparing text works because day strings run year, month, day, so their alphabetical
        // order is their date order.
        if (week.start >= cutoff)
            chosen.append(week);
    }
    // A short period may touch fewer than two weeks; the last two of the series are then taken
    // instead, so that there is something to compare when the series has them.
    if (chosen.size() < 2)
        chosen = series.weeks.mid(std::max<qsizetype>(series.weeks.size() - 2, 0));
    if (chosen.isEmpty())
        return std::nullopt;
    OverTimeMetric metric;
    metric.id = QStringLiteral("weekly");
    metric.label = QStringLiteral("Weekly users");
    metric.step = FunnelStep::retained;
    metric.weekly = true;
    for (const FunnelSeries::Week &week : chosen)
        metric.points.append({week.start, QStringLiteral("Week of ") + shortDayLabel(week.start), week.people, {}, {}});
    metric.total = chosen.last().people;
    if (chosen.size() > 1)
        metric.before = chosen.at(chosen.size() - 2).people;
    return metric;
}

} // namespace

QString OverTimeModel::levelLabel(OverviewPeriod period)
{
    // A compared period's line is the window before it; a year's or all time's line is its own level.
    if (std::optional<QString> before = overviewPeriodBeforePhrase(period)) {
        (*before)[0] = before->at(0).toUpper();
        return *before;
    }
    return overviewPeriodTitle(period);
}

QList<OverTimeBucket> OverTimeModel::buckets(const QDateTime &start, qsizetype lo, qsizetype hi, OverviewPeriod period)
{
    QList<OverTimeBucket> out;
    if (lo >= hi)
        return out;
    const QList<QString> days = dayStringsFrom(start, lo, hi);
    // Takes a series index and shifts it to the list, which starts at lo.
    const auto day = [&](qsizetype i) -> const QString & { return days.at(i - lo); };
    switch (period) {
    case OverviewPeriod::week:
    case OverviewPeriod::month:
        out.reserve(hi - lo);
        for (qsizetype i = lo; i < hi; ++i)
            out.append({day(i), shortDayLabel(day(i)), i, i + 1});
        return out;
    case OverviewPeriod::quarter: {
        qsizetype end = hi;
        for (;;) {
            // Windows are cut from the newest end, so the last one is full whenever the period has
            // 7 days. Days [0, 30) give [23, 30), [16, 23), [9, 16), [2, 9) and the short [0, 2).
            const qsizetype first = std::max(lo, end - 7);
            const QString label = first == end - 1 ? shortDayLabel(day(first)) : quarterWindowLabel(day(first), day(end - 1));
            out.prepend({day(first), label, first, end});
            // Strictly greater, so that no empty window is added when the days divide evenly: [0,
            // 14) stops after [0, 7).
            const bool more = end - 7 > lo;
            end = first;
            if (!more)
                return out;
        }
    }
    case OverviewPeriod::year:
    case OverviewPeriod::all:
        break;
    }
    // A month bucket holds only the days inside [lo, hi), so the first and last may be partial: a
    // period from January 15 starts with a bucket of 17 days. The inner loop takes at least day i
    // itself, so the outer one moves on each time.
    qsizetype i = lo;
    while (i < hi) {
        const QString month = day(i).left(7);
        qsizetype j = i;
        while (j < hi && day(j).startsWith(month))
            ++j;
        out.append({month, monthLabel(month), i, j});
        i = j;
    }
    return out;
}

// The range must lie inside all three lists, as it is not checked here; metrics() ensures this by
// requiring equal lengths.
std::optional<WindowRate> OverTimeModel::windowRate(qsizetype a, qsizetype b, const QList<std::optional<double>> &num,
                                                    const QList<std::optional<double>> &den, const QList<bool> &left)
{
    double sN = 0;
    double sD = 0;
    bool added = false;
    for (qsizetype i = a; i < b; ++i) {
        // A day is dropped from both sums or from neither, so the numerator never covers days that
        // the denominator lacks.
        if (left.at(i) || !num.at(i) || !den.at(i))
            continue;
        sN += *num.at(i);
        sD += *den.at(i);
        added = true;
    }
    // Written as a negation so that a sum that is not a number is turned away too.
    if (!added || !(sD > 0))
        return std::nullopt;
    return WindowRate{sN / sD, sN, sD};
}

std::optional<OverTimeMetrics> OverTimeModel::metrics(const FunnelSeries &series, const QString &periodStart,
                                                      OverviewPeriod period, bool hasPosts, bool hasPaid)
{
    const qsizetype n = series.downloads.size();
    if (n == 0)
        return std::nullopt;
    // One day index is used across all these lists, so a single differing length ends the work
    // here.
    for (const qsizetype size : {series.posts.size(), series.seen.size(), series.pageViews.size(),
                                 series.analytics.size(), series.paid.size(), series.left.size()}) {
        if (size != n)
            return std::nullopt;
    }
    const std::optional<QDateTime> start = utcDay(series.from);
    if (!start)
        return std::nullopt;

    MetricFrame frame;
    frame.n = n;
    frame.period = period;
    // The clamp keeps lo a usable index. An offset of n or more leaves no days and ends at the
    // empty check below; when no offset can be had, lo stays 0 and the whole series is the period.
    if (const std::optional<qint64> offset = daysBetween(periodStart, *start))
        frame.lo = qsizetype(std::clamp<qint64>(*offset, 0, n));
    frame.buckets = buckets(*start, frame.lo, n, period);
    if (frame.buckets.isEmpty())
        return std::nullopt;
    // The window before is as long as the period, as far as the series reaches back. With n = 70
    // and lo = 40 it is [10, 40), 30 days against 30; with n = 40 and lo = 10 only [0, 10) is
    // left.
    if (comparesWithWindowBefore(period) && frame.lo > 0)
        frame.before = std::make_pair(std::max<qsizetype>(0, 2 * frame.lo - n), frame.lo);
    frame.levelLabel = levelLabel(period);

    const QList<std::optional<double>> posts = presentEverywhere(series.posts);
    const QList<std::optional<double>> downloads = presentEverywhere(series.downloads);
    const QList<std::optional<double>> paid = presentEverywhere(series.paid);

    // The order of these appends is the order of the tiles, and FunnelOverTimeGrid matches metrics
    // to tiles by position. A change of hasPosts or hasPaid changes the number of metrics, which
    // makes the grid refuse the update.
    OverTimeMetrics out;
    if (hasPosts)
        out.counts.append(countMetric(frame, "posts", "Post views", FunnelStep::posts, posts));
    out.counts.append(countMetric(frame, "seen", "Impressions", FunnelStep::impressions, series.seen));
    out.counts.append(countMetric(frame, "pageViews", "Page views", FunnelStep::pageViews, series.pageViews));
    out.counts.append(countMetric(frame, "downloads", "Downloads", FunnelStep::downloads, downloads));
    if (auto weekly = weeklyMetric(series, *start, frame.lo))
        out.counts.append(std::move(*weekly));
    if (hasPaid)
        out.counts.append(countMetric(frame, "paid", "Paying", FunnelStep::paying, paid));

    if (hasPosts)
        out.rates.append(rateMetric(frame, "reach", "Post reach", FunnelStep::posts, FunnelStep::impressions,
                                    series.seen, posts, series.left));
    out.rates.append(rateMetric(frame, "tap", "Tap-through", FunnelStep::impressions, FunnelStep::pageViews,
                                series.pageViews, series.seen, series.left));
    out.rates.append(rateMetric(frame, "page", "Page conversion", FunnelStep::pageViews, FunnelStep::downloads,
                                downloads, series.pageViews, series.left));
    // The numerator is series.analytics and not the downloads list, so this rate need not equal
    // tap-through times page conversion.
    out.rates.append(rateMetric(frame, "conversion", "Conversion", FunnelStep::impressions, FunnelStep::downloads,
                                series.analytics, series.seen, series.left));
    if (hasPaid)
        out.rates.append(rateMetric(frame, "paidRate", "Paid conversion", FunnelStep::downloads, FunnelStep::paying,
                                    paid, downloads, series.left));
    return out;
}

} // namespace velmora::overview

/*
 * Turns a usage payload into the texts, numbers and small models that the page draws: headline,
 * tiles, insight cards, chart, tooltip and retention comparisons. The functions keep no state
 * between calls. A typical path picks one app's payload or the merged one, cuts the last days from
 * it and reads each day through usageMetricValue. Days and releases must be oldest first and
 * effects newest first, since the code takes list ends without sorting. Some helpers return
 * pointers or references into their arguments, so the payload has to outlive them.
 */
#include "pages/usage/UsageModel.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/FunnelStep.h"
#include "design/chart/ChartScale.h"
#include "pages/shared/DownloadsDays.h"
#include "pages/usage/UsageTexts.h"
#include "store/OverviewPeriod.h"
#include "store/TextFormats.h"

#include <QLocale>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace velmora::usage {

namespace {

QString usageWholePercent(std::optional<double> fraction)
{
    return formatPercent(fraction, 0);
}

QString usagePeriodNote(const QString &periodRaw)
{
    const OverviewPeriod period = overviewPeriodOrMonth(periodRaw);
    if (period == OverviewPeriod::all)
        return QStringLiteral("since reports began");
    return overviewPeriodTitle(period).toLower();
}

// Sums one field, chosen by member pointer, over the given days. The result stays optional so that
// callers can tell no reports at all from a true total of zero, as usageCrashCard does.
std::optional<double> usageSumOf(const std::vector<UsageDay> &days, std::optional<double> UsageDay::*field)
{
    std::vector<std::optional<double>> values;
    values.reserve(days.size());
    for (const UsageDay &day : days)
        values.push_back(day.*field);
    return sumPresent(values);
}

// Gives one entry per day, with empty ones where the metric is unknown, so positions in the series
// still match positions in the days.
std::vector<std::optional<double>> usageSeriesOf(const std::vector<UsageDay> &days, UsageMetric metric)
{
    std::vector<std::optional<double>> values;
    values.reserve(days.size());
    for (const UsageDay &day : days)
        values.push_back(usageMetricValue(metric, day));
    return values;
}

// Compares channels by their day 7 rate and scales the bars to the best one: rates of 0.30 and
// 0.15 give bars of 1 and 0.5. The row for everyone and channels without that rate are left out,
// and on a tie the earlier row is named.
std::optional<UsageInsight> usageChannelCard(const UsageData &data)
{
    // Holds pointers into data.retention, valid only while the payload is unchanged. The card
    // copies what it needs before returning.
    std::vector<const UsageRetention *> channels;
    for (const UsageRetention &row : data.retention) {
        if (row.group != QLatin1String("all") && row.rates.d7)
            channels.push_back(&row);
    }
    if (channels.empty())
        return std::nullopt;
    const UsageRetention *best = channels.front();
    for (const UsageRetention *row : channels) {
        if (*row->rates.d7 > *best->rates.d7)
            best = row;
    }
    // The best rate becomes the divisor for the bars. Written as a negated comparison, the test
    // below turns away NaN as well as zero.
    const double top = *best->rates.d7;
    if (!(top > 0))
        return std::nullopt;
    UsageInsight card;
    card.kind = InsightKind::neutral;
    card.label = QStringLiteral("By channel");
    card.headline = best->label + QStringLiteral(" keeps people longest");
    for (const UsageRetention *row : channels) {
        card.bars.push_back(UsageInsightBar{row->group, *row->rates.d7 / top, usageWholePercent(row->rates.d7),
                                            usageChannelShortLabel(row->label), std::nullopt, 1.0});
    }
    return card;
}

// The headline depends on day 7: the rate if known, a waiting text if it is pending, otherwise the
// change in daily active devices. In the first two cases that change moves into the detail, so it
// appears exactly once on the card.
UsageInsight usageEffectCard(const UsageEffect &effect)
{
    UsageInsight card;
    // A release names the card ahead of posts. Without a release the label is built from the start
    // date, and having posts or not decides its first word.
    if (effect.release)
        card.label = QStringLiteral("Since v") + *effect.release;
    else
        card.label = (effect.posts.empty() ? QStringLiteral("Since ") : QStringLiteral("Posts ")) + localDayText(effect.date, DayYear::hidden);
    QString active = QStringLiteral("Daily active ") + usageCountText(effect.activeBefore) + QStringLiteral(" to ")
                     + usageCountText(effect.activeAfter);
    if (!effect.complete)
        active += QStringLiteral(" so far");
    QStringList sentences;
    if (effect.d7) {
        card.headline = QStringLiteral("Day 7 ") + usageWholePercent(effect.d7) + QStringLiteral(" vs ")
                        + usageWholePercent(effect.d7Usual) + QStringLiteral(" usual");
        sentences << active + QLatin1Char('.');
    } else if (effect.d7Pending) {
        card.headline = QStringLiteral("Day 7 not in yet");
        sentences << active + QLatin1Char('.');
    } else {
        card.headline = active;
    }
    if (effect.newPerDay) {
        sentences << usageDecimalText(effect.newPerDay) + QStringLiteral(" new a day vs ") + usageDecimalText(effect.newUsual)
                         + QLatin1Char('.');
    }
    if (effect.crashRateBefore || effect.crashRateAfter) {
        sentences << QStringLiteral("Crashes per 1,000 sessions ") + formatDecimal(effect.crashRateBefore, 1)
                         + QStringLiteral(" to ") + formatDecimal(effect.crashRateAfter, 1) + QLatin1Char('.');
    }
    card.detail = sentences.join(QLatin1Char(' '));
    // Without a day 7 rate there is nothing to judge, so the card stays neutral. A rate equal to
    // the usual one counts as good: 0.20 against 0.20 is good, 0.18 is bad. An unknown usual rate
    // is taken as 0.
    if (!effect.d7)
        card.kind = InsightKind::neutral;
    else
        card.kind = *effect.d7 < effect.d7Usual.value_or(0) ? InsightKind::bad : InsightKind::good;
    return card;
}

std::optional<UsageInsight> usageBestAppCard(const UsageParts &parts)
{
    struct Candidate
    {
        // The app's position among all parts, not among the candidates. Apps without a day 7 rate
        // are skipped, and the bar shade must still follow the app's place on the page.
        std::size_t index;
        const TrackedApp *app;
        double d7;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const UsageRetention *all = usageRowOfGroup(parts[i].data.retention, QStringLiteral("all"));
        if (all && all->rates.d7)
            candidates.push_back(Candidate{i, &parts[i].app, *all->rates.d7});
    }
    if (candidates.empty())
        return std::nullopt;
    const Candidate *best = &candidates.front();
    // Pointers into candidates hold from here on because the vector no longer grows. The strict
    // comparison keeps the earlier app on a tie.
    for (const Candidate &c : candidates) {
        if (c.d7 > best->d7)
            best = &c;
    }
    if (!(best->d7 > 0))
        return std::nullopt;
    UsageInsight card;
    card.kind = InsightKind::good;
    card.label = QStringLiteral("Best app");
    card.headline = shortAppName(best->app->name) + QStringLiteral(": ") + usageWholePercent(best->d7) + QStringLiteral(" on day 7");
    // Bars are relative to the best app, so rates of 0.40 and 0.10 give 1 and 0.25, while the text
    // beside each shows the app's own percentage.
    for (const Candidate &c : candidates) {
        card.bars.push_back(UsageInsightBar{c.app->id, c.d7 / best->d7, usageWholePercent(c.d7), QString(), *c.app,
                                            appShadeOpacity(qsizetype(c.index))});
    }
    return card;
}

// Looks at the last 30 entries whatever period the page shows. It separates three cases: no day
// reports crashes, the reports add up to zero, or there were crashes.
UsageInsight usageCrashCard(const UsageData &data)
{
    const std::vector<UsageDay> window = usageLastDays(data.days, 30);
    const std::optional<double> crashes = usageSumOf(window, &UsageDay::crashes);
    const double sessions = usageSumOf(window, &UsageDay::sessions).value_or(0);
    UsageInsight card;
    card.label = QStringLiteral("Crashes");
    // An empty sum means that no day carried a crash count, which must not be shown as a month
    // without crashes.
    if (!crashes) {
        card.kind = InsightKind::neutral;
        card.headline = QStringLiteral("No crash reports yet");
        card.detail = QStringLiteral("Apple sends crash counts with the usage reports.");
        return card;
    }
    if (*crashes == 0) {
        card.kind = InsightKind::good;
        card.headline = QStringLiteral("No crashes in 30 days");
        return card;
    }
    card.kind = InsightKind::bad;
    card.headline = usageCountText(crashes) + QStringLiteral(" crashes in ") + usageCountText(sessions) + QStringLiteral(" sessions");
    // The rate takes only the days that report both, so a day without sessions does not inflate it.
    double bothCrashes = 0, bothSessions = 0;
    // With 5 crashes on a day of 1,000 sessions and 3 more on a day without a session count, the
    // headline says 8 crashes in 1,000 sessions, but the rate is 5.0 per 1,000. If no day reports
    // both, the detail stays empty.
    for (const UsageDay &day : window) {
        if (day.crashes && day.sessions) {
            bothCrashes += *day.crashes;
            bothSessions += *day.sessions;
        }
    }
    if (bothCrashes > 0 && bothSessions > 0)
        card.detail = formatDecimal(bothCrashes / bothSessions * 1000, 1) + QStringLiteral(" per 1,000 sessions.");
    return card;
}

} // namespace

DynamicColor usageColour()
{
    return funnelStepColor(FunnelStep::retained);
}

DynamicColor usageTint()
{
    return funnelStepTint(FunnelStep::retained);
}

std::optional<QDateTime> usageDayDate(const QString &day)
{
    const QDateTime date = parseDayStringOrPast(day);
    if (isDistantPastDay(date))
        return std::nullopt;
    return date;
}

// Returns a pointer into the given rows, or null when the group is missing, so callers must check
// it and must not change the rows while holding it. The first match wins.
const UsageRetention *usageRowOfGroup(const std::vector<UsageRetention> &rows, const QString &group)
{
    for (const UsageRetention &row : rows) {
        if (row.group == group)
            return &row;
    }
    return nullptr;
}

// Returns a reference to one of its arguments, so neither may be a temporary if the result is
// kept. A filter naming an app that is not among the parts falls back to the full data instead of
// showing nothing.
const UsageData &usageFilteredData(const UsageData &data, const UsageParts &parts, const std::optional<QString> &appFilter)
{
    if (appFilter) {
        for (const UsagePart &part : parts) {
            if (part.app.id == *appFilter)
                return part.data;
        }
    }
    return data;
}

std::vector<UsageDay> usageLastDays(const std::vector<UsageDay> &days, std::optional<int> count)
{
    // This test must come before the subtraction below, which would otherwise step in front of the
    // first element when fewer days exist than asked for.
    if (!count || days.size() <= std::size_t(*count))
        return days;
    return std::vector<UsageDay>(days.end() - *count, days.end());
}

// Needs both the search row and the row for everyone with a day 7 rate; half of the comparison
// would not make a sentence.
std::optional<QString> usageSearchSentence(const std::vector<UsageRetention> &rows)
{
    const UsageRetention *search = usageRowOfGroup(rows, QStringLiteral("search"));
    const UsageRetention *all = usageRowOfGroup(rows, QStringLiteral("all"));
    if (!search || !search->rates.d7 || !all || !all->rates.d7)
        return std::nullopt;
    return QStringLiteral("Search brings back ") + usageWholePercent(search->rates.d7) + QStringLiteral(" on day 7, against ")
           + usageWholePercent(all->rates.d7) + QStringLiteral(" for everyone.");
}

// Builds the list of sources. The reports entry is there even when no latest day is known, while
// the opt-in and release entries appear only with data behind them. Only the reports entry depends
// on the clock, as its flag asks whether the latest day lies within 4 days of now.
std::vector<DataSourceItem> usageSourceItems(const UsageData &data, const QDateTime &now)
{
    std::vector<DataSourceItem> items;
    items.push_back(DataSourceItem{QStringLiteral("App Store Connect"), QStringLiteral("iphone"),
                                   QStringLiteral("Usage reports to ") + localDayText(data.headline.latest.value_or(QString()), DayYear::hidden),
                                   isWithinDays(data.headline.latest, 4, now)});
    if (data.optInShare) {
        // Turns a share into one in n: 0.25 gives 4. The floor of 0.01 keeps a share of zero from
        // dividing by zero and limits n to 100.
        const std::optional<std::int64_t> n = roundedWhole(1.0 / std::max(*data.optInShare, 0.01));
        items.push_back(DataSourceItem{QStringLiteral("Opt-in devices"), QStringLiteral("person.2"),
                                       QStringLiteral("About 1 in ") + (n ? plainIntegerText(*n) : text::dash)
                                           + QStringLiteral(" share data"),
                                       true});
    }
    if (!data.releases.empty()) {
        // The last release is the newest only because the list runs oldest first.
        const UsageRelease &last = data.releases.back();
        items.push_back(DataSourceItem{QStringLiteral("Releases"), QStringLiteral("shippingbox"),
                                       QStringLiteral("v") + last.version + QStringLiteral(" on ") + localDayText(last.date, DayYear::hidden),
                                       true});
    }
    return items;
}

// The caption, metric and sentence are filled in every case, and the delta only when the row for
// everyone exists. A partCount of 0 stands for a single app and leaves out the words about how
// many apps there are.
UsageHeadlineTexts usageHeadlineTexts(const UsageData &data, std::size_t partCount)
{
    UsageHeadlineTexts texts;
    texts.caption = data.retentionFrom
                        ? QStringLiteral("Downloads since ") + localDayText(*data.retentionFrom, DayYear::hidden) + QStringLiteral(" · opt-in devices")
                        : QStringLiteral("Opt-in devices");
    const UsageRetention *all = usageRowOfGroup(data.retention, QStringLiteral("all"));
    if (all && all->rates.d7) {
        texts.metric = QStringLiteral("~") + usageWholePercent(all->rates.d7);
        const QString across = partCount > 0 ? QStringLiteral(" across ") + QString::number(partCount) + QStringLiteral(" apps") : QString();
        // The number of returning devices is worked out from the rate: 0.25 of 400 new devices
        // reads as 100 of 400.
        texts.sentence = QStringLiteral("about ") + usageCountText(*all->rates.d7 * all->newDevices) + QStringLiteral(" of ")
                         + usageCountText(all->newDevices) + QStringLiteral(" new devices") + across
                         + QStringLiteral(" came back on day 7");
    } else {
        texts.metric = text::dash;
        texts.sentence = QStringLiteral("new devices that came back on day 7");
    }
    // Does not require the day 7 rate, so the day 1 and day 30 figures can still appear when the
    // metric itself is a dash.
    if (all) {
        texts.delta = ChangeResult{QStringLiteral("Day 1 ") + usageWholePercent(all->rates.d1) + QStringLiteral(" · Day 30 ")
                                       + usageWholePercent(all->rates.d30),
                                   std::nullopt};
    }
    return texts;
}

// The period window sets the sparklines and the session and crash totals. Daily active and average
// session come from the headline and stay the same when the period changes. The tile ids must
// equal the raw texts of UsageMetric, since a picked tile is turned into a metric through them.
std::vector<GrowthTile> usageTiles(const UsageData &data, const QString &periodRaw)
{
    const std::vector<UsageDay> window = usageLastDays(data.days, usagePeriodDays(periodRaw));
    const UsageHeadline &h = data.headline;
    const auto tile = [&](const QString &id, const QString &label, const QString &value, const QString &symbol) {
        GrowthTile t;
        t.id = id;
        t.label = label;
        t.value = value;
        t.symbol = symbol;
        t.colour = usageColour();
        t.tint = usageTint();
        t.mono = false;
        t.selectable = true;
        return t;
    };

    GrowthTile active = tile(QStringLiteral("active"), QStringLiteral("Daily active"), usageCountText(h.daily), QStringLiteral("iphone"));
    // The earlier figure must be at least 1, which rules out dividing by zero and huge changes
    // from a tiny base. Going from 100 to 120 gives 0.2.
    if (h.daily && h.dailyPrev && *h.dailyPrev >= 1) {
        active.delta = changeText((*h.daily - *h.dailyPrev) / *h.dailyPrev, QStringLiteral("vs the week before"), true);
    }
    active.spark = usageSeriesOf(window, UsageMetric::active);
    // Scales the opted-in devices up to an estimate for all devices: 50 a day at a share of 0.25
    // gives 200. Without a positive share the help text makes no estimate.
    if (data.optInShare && *data.optInShare > 0) {
        active.help = QStringLiteral("About ") + usageCountText(h.daily.value_or(0) * (1.0 / *data.optInShare))
                      + QStringLiteral(" across all devices (estimate). Average of the last 7 days.");
    } else {
        active.help = QStringLiteral("Average of the last 7 days, devices that share analytics");
    }

    GrowthTile sessions = tile(QStringLiteral("sessions"), QStringLiteral("Sessions"),
                               usageCountText(usageSumOf(window, &UsageDay::sessions)), QStringLiteral("rectangle.stack"));
    if (h.sessionsPerDevice)
        sessions.note = usageDecimalText(h.sessionsPerDevice) + QStringLiteral(" a device a day");
    sessions.spark = usageSeriesOf(window, UsageMetric::sessions);

    GrowthTile session = tile(QStringLiteral("session"), QStringLiteral("Avg session"), usageDurationText(h.avgSessionSeconds),
                              QStringLiteral("timer"));
    session.note = QStringLiteral("last 7 days");
    session.spark = usageSeriesOf(window, UsageMetric::session);

    const std::optional<double> crashSum = usageSumOf(window, &UsageDay::crashes);
    GrowthTile crashes = tile(QStringLiteral("crashes"), QStringLiteral("Crashes"), usageCountText(crashSum),
                              QStringLiteral("exclamationmark.triangle"));
    // The tile's note tells a missing count from a real zero: only a known total, zero included,
    // is given the period's words.
    crashes.note = crashSum ? usagePeriodNote(periodRaw) : QStringLiteral("no crash reports");
    crashes.spark = usageSeriesOf(window, UsageMetric::crashes);
    crashes.help = QStringLiteral("Fewer is better");

    return {active, sessions, session, crashes};
}

// Matches the full labels exactly. Any other label, including a reworded one, comes back unchanged
// and is then shown at full length.
QString usageChannelShortLabel(const QString &label)
{
    if (label == QLatin1String("App Store search"))
        return QStringLiteral("Search");
    if (label == QLatin1String("Browse and charts"))
        return QStringLiteral("Browse");
    if (label == QLatin1String("Links (posts, web, other apps)"))
        return QStringLiteral("Links");
    return label;
}

// Returns at most three cards in a fixed order: channel, newest effect, then the best app when
// there are parts or crashes when there are none. The crash card is always made, so a single app's
// list is never empty, whereas several apps may yield no card at all.
std::vector<UsageInsight> usageInsights(const UsageData &data, const UsageParts &parts)
{
    std::vector<UsageInsight> cards;
    if (std::optional<UsageInsight> channel = usageChannelCard(data))
        cards.push_back(std::move(*channel));
    if (!data.effects.empty())
        cards.push_back(usageEffectCard(data.effects.front()));
    if (!parts.empty()) {
        if (std::optional<UsageInsight> best = usageBestAppCard(parts))
            cards.push_back(std::move(*best));
    } else {
        cards.push_back(usageCrashCard(data));
    }
    return cards;
}

// Averages each day with up to six entries before it and gives nothing when fewer than four of
// them have a value, so the first three positions are always empty. For the average session it
// divides total seconds by total sessions. Three days of one 600-second session and a day of seven
// 100-second sessions give 2500 / 10 = 250 seconds, not the 475 that averaging the four daily
// values would give.
std::vector<std::optional<double>> usageSevenDayAverages(const std::vector<UsageDay> &days, UsageMetric metric)
{
    std::vector<std::optional<double>> averages;
    averages.reserve(days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        // The index is unsigned, so subtracting 6 near the start would wrap around. Position 9
        // averages entries 3 to 9.
        const std::size_t first = i >= 6 ? i - 6 : 0;
        int count = 0;
        double sum = 0, seconds = 0, sessions = 0;
        for (std::size_t j = first; j <= i; ++j) {
            const UsageDay &day = days[j];
            if (metric == UsageMetric::session) {
                // A value here proves that both fields are present and sessions are above zero,
                // which the two dereferences below rely on.
                if (!usageMetricValue(metric, day))
                    continue;
                seconds += *day.sessionSeconds;
                sessions += *day.sessions;
                ++count;
            } else if (const std::optional<double> value = usageMetricValue(metric, day)) {
                sum += *value;
                ++count;
            }
        }
        if (count < 4)
            averages.push_back(std::nullopt);
        else if (metric == UsageMetric::session)
            averages.push_back(seconds / sessions); // sessions > 0: every counted day had some
        else
            averages.push_back(sum / count);
    }
    return averages;
}

// Fills lists that run in parallel: days, values, averages and segments have the same length, and
// a position means the same day in each. Anything that skips a day has to skip it in all of them.
ActiveChartModel activeChartModel(const UsageData &data, UsageMetric metric, UsageRange range)
{
    ActiveChartModel model;
    // Averaged over the whole history before the range is cut, so the first day shown can still
    // draw on the six entries before it.
    const std::vector<std::optional<double>> averages = usageSevenDayAverages(data.days, metric);
    const std::optional<int> keep = usageRangeDays(range);
    // With 100 days and a range of 30 the loop starts at index 70; with fewer days than the range,
    // or no limit, it starts at 0.
    const std::size_t first = keep && data.days.size() > std::size_t(*keep) ? data.days.size() - std::size_t(*keep) : 0;
    // Starts at 1 rather than 0 so that the axis keeps some height when the values are all zero or
    // missing.
    double highest = 1;
    for (std::size_t i = first; i < data.days.size(); ++i) {
        const UsageDay &day = data.days[i];
        // A day the chart cannot place on its axis is left out.
        if (!usageDayDate(day.date))
            continue;
        model.days.push_back(day);
        const std::optional<double> value = usageMetricValue(metric, day);
        model.values.push_back(value);
        model.averages.push_back(averages[i]);
        if (value && std::isfinite(*value))
            highest = std::max(highest, *value);
    }
    // Gaps are counted on the averages, not on the daily values, and only after undatable days
    // were dropped, so the numbers line up with model.days.
    model.segments = gapSegments(model.averages);
    model.top = chart::niceAxisCeiling(highest);
    if (model.days.empty())
        return model;
    // Taken from the days actually kept, which is why the empty case has to return first. Releases
    // and posts are compared with these limits as text, with both ends included.
    const QString from = model.days.front().date;
    const QString to = model.days.back().date;
    for (const UsageRelease &release : data.releases) {
        if (release.date >= from && release.date <= to)
            model.releases.push_back(release);
    }
    // QMap iterates in key order, so postsByDay comes out by date even though the posts may not be
    // sorted. Within a day they keep their order.
    QMap<QString, std::vector<UsagePost>> byDay;
    for (const UsagePost &post : data.posts) {
        if (post.date >= from && post.date <= to)
            byDay[post.date].push_back(post);
    }
    for (auto it = byDay.constBegin(); it != byDay.constEnd(); ++it)
        model.postsByDay.emplace_back(it.key(), it.value());
    return model;
}

// No posts give 18, one 24, two 30, and three or more 36, so a burst of posts does not grow the
// mark further.
double usagePostMarkSize(std::size_t posts)
{
    return 6.0 * double(std::min<std::size_t>(posts + 3, 6));
}

// Collects the tooltip's lines for one day. The release and the posts are added whether or not the
// day has usage figures, because they are known independently of the reports.
DayTooltipText dayTooltipText(const UsageDay &day, std::optional<double> average, UsageMetric metric,
                              const std::optional<QString> &release, const std::vector<UsagePost> &posts)
{
    DayTooltipText text;
    text.title = localDayText(day.date, DayYear::shown);
    // The active device count decides whether the day counts as reported. Without it the other
    // figures are left out, even if some are present.
    if (!day.activeDevices) {
        text.noData = QStringLiteral("No data from Apple for this day");
    } else {
        text.active = usageCountText(day.activeDevices) + QStringLiteral(" active devices");
        if (average)
            text.average = QStringLiteral("7-day average ") + usageMetricTitle(metric).toLower() + QStringLiteral(": ")
                           + usageMetricValueText(metric, *average);
        // The sessions line gains a per-device figure only above zero devices: 90 sessions on 60
        // devices add 1.5 per device.
        if (day.sessions) {
            QString line = usageCountText(day.sessions) + QStringLiteral(" sessions");
            if (*day.activeDevices > 0)
                line += QStringLiteral(", ") + formatDecimal(*day.sessions / *day.activeDevices, 1) + QStringLiteral(" per device");
            text.details << line;
        }
        if (const std::optional<double> length = usageMetricValue(UsageMetric::session, day))
            text.details << QStringLiteral("Average session ") + usageDurationText(length);
        // One known figure is enough for the line, and the missing one is then written as 0.
        if (day.installs || day.deletions) {
            text.details << usageCountText(day.installs.value_or(0)) + QStringLiteral(" installs, ")
                                + usageCountText(day.deletions.value_or(0)) + QStringLiteral(" deletions");
        }
        if (day.crashes && *day.crashes > 0)
            text.details << usageCountText(day.crashes) + QStringLiteral(" crashes");
    }
    if (release)
        text.release = QStringLiteral("Release ") + *release;
    // At most four posts are spelled out. Six posts give four lines followed by a line for the
    // remaining 2.
    for (std::size_t i = 0; i < posts.size() && i < 4; ++i)
        text.posts << usagePlatformName(posts[i].platform) + QStringLiteral(": ") + posts[i].title;
    if (posts.size() > 4)
        text.morePosts = QStringLiteral("and ") + QString::number(posts.size() - 4) + QStringLiteral(" more");
    return text;
}

// The lower bounds belong to their band: exactly 0.2 is already a daily habit and exactly 0.1 is
// typical.
QString stickinessBand(double stickiness)
{
    if (stickiness >= 0.2)
        return QStringLiteral("a daily habit for many");
    if (stickiness >= 0.1)
        return QStringLiteral("typical for apps");
    return QStringLiteral("mostly occasional use");
}

// Returns the same six entries in the same order whatever is missing; an absent figure becomes a
// replacement text instead of dropping its entry.
std::vector<MiniStat> miniStats(const UsageHeadline &h)
{
    std::vector<MiniStat> stats;
    stats.push_back({QStringLiteral("Weekly active"), h.week ? usageCountText(h.week->value) : text::dash,
                     h.week ? QStringLiteral("week of ") + localDayText(h.week->startsOn, DayYear::hidden) : QString()});
    // This note stays when no month is known yet. Otherwise it is replaced by the month's name, or
    // by a dash if the start cannot be read as a day.
    QString monthNote = QStringLiteral("after the month ends");
    if (h.month) {
        const std::optional<QDateTime> start = usageDayDate(h.month->startsOn);
        monthNote = start ? QLocale().standaloneMonthName(start->date().month()) : text::dash;
    }
    stats.push_back({QStringLiteral("Monthly active"), h.month ? usageCountText(h.month->value) : text::dash, monthNote});
    stats.push_back({QStringLiteral("Daily ÷ monthly"), formatPercent(h.stickiness, 0),
                     h.stickiness ? stickinessBand(*h.stickiness) : QString()});
    const std::optional<QString> perDevice = h.sessionsPerDevice ? localeDecimalText(*h.sessionsPerDevice, 1, 1) : std::nullopt;
    stats.push_back({QStringLiteral("Sessions per device"), perDevice.value_or(text::dash), QStringLiteral("a day, last 7 days")});
    stats.push_back({QStringLiteral("Average session"), usageDurationText(h.avgSessionSeconds), QStringLiteral("last 7 days")});
    // The ratio is per install, so 0.42 becomes 42 for 100 installs.
    const std::optional<std::int64_t> deletions =
        h.deletionsPerInstall ? roundedWhole(*h.deletionsPerInstall * 100) : std::nullopt;
    stats.push_back({QStringLiteral("Deletions per 100 installs"), deletions ? plainIntegerText(*deletions) : text::dash,
                     QStringLiteral("last 30 days")});
    return stats;
}

// Only days 1, 7 and 30 have rates; another day number gives nothing instead of the nearest one.
std::optional<double> retentionRate(const UsageRetention &row, int day)
{
    switch (day) {
    case 1:
        return row.rates.d1;
    case 7:
        return row.rates.d7;
    case 30:
        return row.rates.d30;
    default:
        return std::nullopt;
    }
}

// Finds the largest finite rate of one day across the rows. The small lower limit keeps the result
// above zero, so it can serve as a divisor even when no row has a rate.
double retentionDayScale(const std::vector<UsageRetention> &rows, int day)
{
    double highest = 0;
    for (const UsageRetention &row : rows) {
        if (const std::optional<double> rate = retentionRate(row, day); rate && std::isfinite(*rate))
            highest = std::max(highest, *rate);
    }
    return std::max(highest, 0.0001);
}

std::optional<RetentionComparison> retentionSearchComparison(const std::vector<UsageRetention> &rows)
{
    const UsageRetention *search = usageRowOfGroup(rows, QStringLiteral("search"));
    if (!search || !search->rates.d7)
        return std::nullopt;
    const UsageRetention *best = nullptr;
    for (const UsageRetention &row : rows) {
        if (row.group == QLatin1String("search") || row.group == QLatin1String("all") || !row.rates.d7)
            continue;
        if (!best || *row.rates.d7 > *best->rates.d7)
            best = &row;
    }
    if (!best)
        return std::nullopt;
    const double searchD7 = *search->rates.d7;
    const double bestD7 = *best->rates.d7;
    // Either rate can end up as the divisor, so both must be above zero.
    if (!(searchD7 > 0) || !(bestD7 > 0))
        return std::nullopt;
    const QString searchWords = QStringLiteral("people who found you in search");
    if (searchD7 >= bestD7)
        return RetentionComparison{searchWords, best->label.toLower(), searchD7 / bestD7};
    return RetentionComparison{QStringLiteral("people from ") + best->label.toLower(), searchWords, bestD7 / searchD7};
}

// Gives the relative change, so 40 to 50 is 0.25. A starting figure below 1 gives nothing, the
// same limit the daily active tile uses.
std::optional<double> usageActiveChange(const UsageEffect &effect)
{
    if (!effect.activeBefore || !effect.activeAfter || !(*effect.activeBefore >= 1))
        return std::nullopt;
    return (*effect.activeAfter - *effect.activeBefore) / *effect.activeBefore;
}

// The rise must be more than half again: from 2.0, a rate of 3.0 is no jump but 3.1 is. From zero,
// any positive rate counts, and a missing side means no jump.
bool usageCrashRateJumped(const UsageEffect &effect)
{
    return effect.crashRateBefore && effect.crashRateAfter && *effect.crashRateAfter > 1.5 * *effect.crashRateBefore;
}

// A single known rate on either side of one effect is enough; an empty list gives false.
bool usageEffectsHaveCrashRates(const std::vector<UsageEffect> &effects)
{
    return std::any_of(effects.begin(), effects.end(),
                       [](const UsageEffect &e) { return e.crashRateBefore.has_value() || e.crashRateAfter.has_value(); });
}

// The end is added only when it differs from the start, so an effect of one day shows a single
// date.
QString usageEffectDates(const UsageEffect &effect)
{
    QString text = localDayText(effect.date, DayYear::hidden);
    if (effect.endDate != effect.date)
        text += QStringLiteral(" to ") + localDayText(effect.endDate, DayYear::hidden);
    return text;
}

} // namespace velmora::usage

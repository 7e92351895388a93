/*
 * Turns daily per-app figures into the two funnel answers, both driven by one table of stages and
 * one table of steps between them. stageTotals adds up each stage over the apps and the date
 * range, and the results keep the table's order, so a step finds its two ends by index.
 * serverFunnel then sends plain fractions with day-by-day numbers, while homeFunnel sends rounded,
 * written-out rates with sentences per app. Both work out a second set of totals for the
 * comparison window when the range has one, and leave out the stages' comparison fields when it
 * has none.
 */
#include "views/FunnelBlocks.h"

#include "support/HomeSamples.h"

#include <algorithm>
#include <cmath>

namespace velmora::dev::views {

namespace funnel_blocks {

// One row of the funnel. perDay gives the figure for a single app on a single day, and totalOf
// does the adding up; estimate also makes homeFunnel attach the sample and usage numbers to the
// stage.
struct StageFigure
{
    const char *key;
    const char *label;
    const char *detail;
    double (*perDay)(const DemoApp &, QDate);
    bool estimate;
};

// The order is part of the contract: stepFigures refers to these rows by position and homeFunnel
// reads index 2 as downloads, so a row inserted or moved here means changing those indexes too.
// The list is static, so references into it stay valid after the call.
const QList<StageFigure> &stageFigures()
{
    static const QList<StageFigure> stages {
        { "posts", "Post views", "People who saw your posts", figures::postViews, false },
        { "seen", "Seen in the App Store", "Impressions in search and browse", figures::impressions, false },
        { "downloads", "Downloads", "First-time downloads", figures::downloads, false },
        { "kept", "Still using it", "Opened again after a week", figures::kept, true },
        { "paid", "Paying", "New paying customers", figures::payers, false },
    };
    return stages;
}

// One transition between two stages. A unit other than "per1000" or "oneIn" is calculated and
// written as a percentage.
struct StepFigure
{
    const char *key;
    int from; // index into the stages
    int to;
    const char *label;
    const char *unit;
    const char *note;
    const char *section;
};

// The last two steps both start at downloads (index 2), so the funnel branches there instead of
// running through one line. Position matters here as well: step 0 is not judged, and homeFunnel
// puts its focus on step 1.
const QList<StepFigure> &stepFigures()
{
    static const QList<StepFigure> steps {
        { "posts_seen", 0, 1, "Post reach", "per1000", "posts bring people to the store page", "marketing" },
        { "seen_downloads", 1, 2, "Conversion", "pct", "of views end in a download", "abTests" },
        { "downloads_kept", 2, 3, "Kept", "pct", "still open it after a week", "usage" },
        { "downloads_paid", 2, 4, "Downloads that pay", "oneIn", "pay within 30 days", "revenue" },
    };
    return steps;
}

QJsonObject part(const char *key, const char *label, double value)
{
    return { { QStringLiteral("key"), QLatin1String(key) }, { QStringLiteral("label"), QLatin1String(label) }, { QStringLiteral("value"), value } };
}

// Splits a stage's total by fixed shares. The last part takes what the rounded ones leave, so the
// parts add up to the total: 10 downloads give 7 for search, 2 for browse and 1 for web. A key
// without a split, such as "kept", gets an empty array.
QJsonArray stageParts(const QString &key, double value)
{
    const auto share = [value](double fraction) { return std::round(value * fraction); };
    if (key == QLatin1String("posts"))
        return { part("reddit", "Reddit", share(0.55)), part("instagram", "Instagram", share(0.3)), part("tiktok", "TikTok", value - share(0.55) - share(0.3)) };
    if (key == QLatin1String("seen"))
        return { part("search", "App Store search", share(0.77)), part("browse", "Browse", value - share(0.77)) };
    if (key == QLatin1String("downloads"))
        return { part("search", "App Store search", share(0.73)), part("browse", "Browse", share(0.15)), part("web", "Web referrers", value - share(0.73) - share(0.15)) };
    if (key == QLatin1String("paid"))
        return { part("yearly", "Yearly", share(0.7)), part("monthly", "Monthly", value - share(0.7)) };
    return {};
}

// A step's rate as the sentences write it: per thousand post views, percent, or downloads per payer.
double stepRate(const StepFigure &step, double from, double to)
{
    // Reach counts 0.049 of the target stage: 20,000 post views and 5,000 impressions give 245 /
    // 20 = 12.25 per thousand.
    if (QLatin1String(step.unit) == QLatin1String("per1000"))
        return from > 0 ? std::round(to * 0.049 / (from / 1000) * 100) / 100 : 0;
    // The division is turned round here, so the zero check is on the target stage: 400 downloads
    // with 9 payers give 44.4, and no payers give 0.
    if (QLatin1String(step.unit) == QLatin1String("oneIn"))
        return to > 0 ? std::round(from / to * 10) / 10 : 0;
    // Multiplying by 10,000 before rounding and dividing by 100 afterwards keeps two decimals of a
    // percentage: 37 out of 300 becomes 12.33.
    return from > 0 ? std::round(to / from * 10000) / 100 : 0;
}

// The same rate as the plain fraction the app reads and writes out in the step's unit itself: the share
// of views that download, the share of downloads that pay ("1 in N" is its inverse), and reach per post
// view (shown per thousand).
double stepFraction(const StepFigure &step, double from, double to)
{
    // Every unit divides by the starting stage here, including "oneIn", so this one check covers
    // them all.
    if (from <= 0)
        return 0;
    // The factor has to match the one in stepRate, or the two funnels would disagree about the
    // same step.
    const double scale = QLatin1String(step.unit) == QLatin1String("per1000") ? 0.049 : 1.0;
    // Six decimals keep small rates readable: 9 payers out of 400 downloads give 0.0225, and the
    // reach of 5,000 impressions from 20,000 post views gives 0.01225.
    return std::round(to * scale / from * 1e6) / 1e6;
}

// One total per stage in the order of stageFigures, so an index into that table also fits this
// list. Both dates are handed on to totalOf unchanged.
QList<double> stageTotals(const QList<TrackedDemoApp> &apps, QDate from, QDate to)
{
    QList<double> totals;
    for (const StageFigure &stage : stageFigures())
        totals.append(totalOf(apps, stage.perDay, from, to));
    return totals;
}

// Expects a rate from stepRate, not from stepFraction. "oneIn" is rounded to a whole number, so
// 44.4 reads "1 in 44"; a percentage of 12.33 reads "12.3%", and reach stays a bare number with
// one decimal.
QString rateText(const StepFigure &step, double rate)
{
    if (QLatin1String(step.unit) == QLatin1String("oneIn"))
        return QStringLiteral("1 in %1").arg(std::lround(rate));
    if (QLatin1String(step.unit) == QLatin1String("per1000"))
        return QString::number(rate, 'f', 1);
    return QString::number(rate, 'f', 1) + u'%';
}

} // namespace funnel_blocks


// Sums day by day for each app and then over the apps. Passing the same date twice gives the
// figure of that one day, which is how the daily rows are made; an empty app list gives 0.
double totalOf(const QList<TrackedDemoApp> &apps, double (*perDay)(const DemoApp &, QDate), QDate from, QDate to)
{
    double total = 0;
    for (const TrackedDemoApp &app : apps)
        total += figures::sum(from, to, [&app, perDay](QDate date) { return perDay(app.app, date); });
    return total;
}

// The caller picks the name of the icon field because the answers differ: homeFunnel uses
// "iconUrl" and lifetimeOverview uses "icon_url".
QJsonObject appRecord(const ViewContext &context, const TrackedDemoApp &app, const char *iconKey)
{
    return { { QStringLiteral("id"), app.id }, { QStringLiteral("name"), app.app.name }, { QLatin1String(iconKey), context.iconUrl(app) } };
}

// today does not affect the stage totals, which come from the range alone. It dates the end of
// each best stretch and sets the length of the series.
QJsonObject serverFunnel(const QList<TrackedDemoApp> &apps, const ViewRange &range, QDate today)
{
    using namespace funnel_blocks;
    const QList<double> now = stageTotals(apps, range.from, range.to);
    // beforeTo is read as soon as beforeFrom is set, so a range has to carry both dates or leave
    // beforeFrom empty.
    const std::optional<QList<double>> before = range.beforeFrom ? std::optional(stageTotals(apps, *range.beforeFrom, *range.beforeTo)) : std::nullopt;

    QJsonArray stages;
    for (qsizetype i = 0; i < stageFigures().size(); ++i) {
        const StageFigure &figure = stageFigures().at(i);
        QJsonObject stage { { QStringLiteral("key"), QLatin1String(figure.key) },       { QStringLiteral("label"), QLatin1String(figure.label) },
                            { QStringLiteral("detail"), QLatin1String(figure.detail) }, { QStringLiteral("value"), now.at(i) },
                            { QStringLiteral("estimate"), figure.estimate },            { QStringLiteral("parts"), stageParts(QLatin1String(figure.key), now.at(i)) } };
        // The field is left out, not set to 0, when there is no comparison window, so a reader can
        // tell "nothing to compare" from "nothing happened".
        if (before)
            stage.insert(QStringLiteral("before"), before->at(i));
        // Each day goes through totalOf with the same start and end date, so the daily values use
        // the same per-app figures as the stage's total.
        stage.insert(QStringLiteral("daily"), dayValues(range.from, range.to, [&apps, &figure](QDate date) { return totalOf(apps, figure.perDay, date, date); }));
        stages.append(stage);
    }

    QJsonArray steps;
    for (qsizetype i = 0; i < stepFigures().size(); ++i) {
        const StepFigure &figure = stepFigures().at(i);
        const double rate = stepFraction(figure, now.at(figure.from), now.at(figure.to));
        // num and den are the unscaled stage totals. For the first step rate is therefore not num
        // / den, because stepFraction applies its reach factor on top.
        QJsonObject step { { QStringLiteral("key"), QLatin1String(figure.key) },
                           { QStringLiteral("from"), QLatin1String(stageFigures().at(figure.from).key) },
                           { QStringLiteral("to"), QLatin1String(stageFigures().at(figure.to).key) },
                           { QStringLiteral("label"), QLatin1String(figure.label) },
                           { QStringLiteral("unit"), QLatin1String(figure.unit) },
                           { QStringLiteral("num"), now.at(figure.to) },
                           { QStringLiteral("den"), now.at(figure.from) },
                           { QStringLiteral("rate"), rate },
                           { QStringLiteral("judged"), i > 0 } };
        if (before)
            step.insert(QStringLiteral("before"), stepFraction(figure, before->at(figure.from), before->at(figure.to)));
        // The first step is sent as not judged, so it gets no best value to be measured against.
        if (i > 0) {
            // The best stretch did a third better; a share stays a share.
            const double best = rate * 1.3;
            // Without the cap a share of 0.8 would become 1.04. The "oneIn" step is also a plain
            // fraction here, so a higher value is better and it is multiplied up like the others,
            // unlike in homeFunnel.
            step.insert(QStringLiteral("best"), QLatin1String(figure.unit) == QLatin1String("pct") ? std::min(best, 0.99) : best);
            // Gives each step its own date: 70, 100 and 130 days before today for steps 1, 2 and
            // 3.
            step.insert(QStringLiteral("bestEnds"), day(today.addDays(-40 - 30 * i)));
        }
        steps.append(step);
    }

    // With a comparison window the series starts there, so it covers both windows; otherwise it
    // starts with the range. The length passed on counts the days up to but not including today.
    const QDate seriesFrom = range.beforeFrom.value_or(range.from);
    // Wraps a per-day figure as a function of the date alone. The inner lambda copies perDay
    // because the outer call's parameter is gone by the time it runs; apps is held by reference
    // and outlives both uses below.
    const auto daily = [&apps](double (*perDay)(const DemoApp &, QDate)) {
        return [&apps, perDay](QDate date) { return totalOf(apps, perDay, date, date); };
    };
    // The focus is a constant that names the conversion step and does not follow from the rates.
    // keptFrom and keptTo are the range moved back by 7 days, in line with the "kept" stage, which
    // looks at people a week after their download.
    return { { QStringLiteral("from"), day(range.from) },
             { QStringLiteral("to"), day(range.to) },
             { QStringLiteral("days"), range.days() },
             { QStringLiteral("stages"), stages },
             { QStringLiteral("steps"), steps },
             { QStringLiteral("focus"), QJsonObject { { QStringLiteral("step"), QStringLiteral("seen_downloads") }, { QStringLiteral("kind"), QStringLiteral("weakest") } } },
             { QStringLiteral("giveawayDays"), 0 },
             { QStringLiteral("keptFrom"), day(range.from.addDays(-7)) },
             { QStringLiteral("keptTo"), day(range.to.addDays(-7)) },
             { QStringLiteral("conversionDaily"),
               QJsonObject { { QStringLiteral("from"), day(range.from) },
                             { QStringLiteral("to"), day(range.to) },
                             { QStringLiteral("num"), dayValues(range.from, range.to, daily(figures::downloads)) },
                             { QStringLiteral("den"), dayValues(range.from, range.to, daily(figures::impressions)) } } },
             // Day by day from the start of the comparison window, for the funnel over time.
             { QStringLiteral("series"), test::funnelSeriesSample(seriesFrom, int(seriesFrom.daysTo(today))) } };
}

// Uses the same totals as serverFunnel but formats them for reading: rates come from stepRate and
// rateText, and changes are worked out here instead of being left to the reader of the JSON.
QJsonObject homeFunnel(const ViewContext &context, const QList<TrackedDemoApp> &apps, const ViewRange &range)
{
    using namespace funnel_blocks;
    const QList<double> now = stageTotals(apps, range.from, range.to);
    const std::optional<QList<double>> before = range.beforeFrom ? std::optional(stageTotals(apps, *range.beforeFrom, *range.beforeTo)) : std::nullopt;
    // With exactly one app its name goes into the answer sentence. An empty list takes the general
    // wording too, so first() is not called on it.
    const QString subject = apps.size() == 1 ? apps.first().app.name : QStringLiteral("your apps");

    QJsonArray stages;
    for (qsizetype i = 0; i < stageFigures().size(); ++i) {
        const StageFigure &figure = stageFigures().at(i);
        QJsonObject stage { { QStringLiteral("key"), QLatin1String(figure.key) },       { QStringLiteral("label"), QLatin1String(figure.label) },
                            { QStringLiteral("detail"), QLatin1String(figure.detail) }, { QStringLiteral("value"), now.at(i) },
                            { QStringLiteral("estimate"), figure.estimate } };
        if (before) {
            const qint64 pct = percentChange(now.at(i), before->at(i));
            // Tested before the percentage, so paying customers show the earlier count even when
            // nothing changed.
            if (QLatin1String(figure.key) == QLatin1String("paid"))
                stage.insert(QStringLiteral("change"), QJsonObject { { QStringLiteral("kind"), QStringLiteral("was") }, { QStringLiteral("was"), before->at(i) } });
            else if (pct == 0)
                stage.insert(QStringLiteral("change"), QJsonObject { { QStringLiteral("kind"), QStringLiteral("same") } });
            else
                stage.insert(QStringLiteral("change"), QJsonObject { { QStringLiteral("kind"), QStringLiteral("pct") }, { QStringLiteral("pct"), pct } });
        }
        // Holds for the "kept" stage alone. Its numbers derive from downloads, index 2 of the
        // totals: 100 downloads give a sample of 34 devices with 17 back, and 155 people with 33
        // devices in use.
        if (figure.estimate) {
            const double devices = std::round(now.at(2) * 0.34);
            stage.insert(QStringLiteral("sample"), QJsonObject { { QStringLiteral("devices"), devices }, { QStringLiteral("back"), std::round(devices * 0.49) } });
            stage.insert(QStringLiteral("using"), QJsonObject { { QStringLiteral("people"), std::round(now.at(2) * 1.55) },
                                                                { QStringLiteral("devices"), std::round(now.at(2) * 0.33) },
                                                                { QStringLiteral("optIn"), 0.25 },
                                                                { QStringLiteral("from"), day(range.from) },
                                                                { QStringLiteral("to"), day(range.to) } });
        }
        stages.append(stage);
    }

    QJsonArray appRecords;
    for (const TrackedDemoApp &app : apps)
        appRecords.append(appRecord(context, app, "iconUrl"));

    QJsonArray steps;
    for (qsizetype i = 0; i < stepFigures().size(); ++i) {
        const StepFigure &figure = stepFigures().at(i);
        const double rate = stepRate(figure, now.at(figure.from), now.at(figure.to));
        QJsonArray perApp;
        for (const TrackedDemoApp &app : apps) {
            // A list of one app goes through the same summing as the whole funnel, so a single
            // app's sentence matches the overall rate. The totals are worked out again for every
            // step, which multiplies the work by the number of steps.
            const QList<double> own = stageTotals({ app }, range.from, range.to);
            perApp.append(QJsonObject { { QStringLiteral("appId"), app.id },
                                        { QStringLiteral("text"), QStringLiteral("%1: %2 %3.").arg(app.app.name, rateText(figure, stepRate(figure, own.at(figure.from), own.at(figure.to))), QLatin1String(figure.note)) },
                                        { QStringLiteral("judged"), i > 0 },
                                        { QStringLiteral("recent"), true },
                                        { QStringLiteral("section"), QLatin1String(figure.section) } });
        }
        // from and to hold the stages' labels here, whereas serverFunnel sends their keys. The
        // focus on index 1 is the same step that serverFunnel names.
        QJsonObject step { { QStringLiteral("key"), QLatin1String(figure.key) },
                           { QStringLiteral("from"), QLatin1String(stageFigures().at(figure.from).label) },
                           { QStringLiteral("to"), QLatin1String(stageFigures().at(figure.to).label) },
                           { QStringLiteral("focus"), i == 1 },
                           { QStringLiteral("note"), QLatin1String(figure.note) },
                           { QStringLiteral("perApp"), perApp } };
        if (i == 0) {
            step.insert(QStringLiteral("loose"), true);
        } else {
            // Without a comparison window the rate is compared with itself, so the direction comes
            // out as "up".
            const double beforeRate = before ? stepRate(figure, before->at(figure.from), before->at(figure.to)) : rate;
            // For "1 in N" a smaller N is the improvement: going from 1 in 50 to 1 in 44 counts as
            // up. An unchanged rate counts as up for every unit.
            const bool better = QLatin1String(figure.unit) == QLatin1String("oneIn") ? rate <= beforeRate : rate >= beforeRate;
            step.insert(QStringLiteral("rate"), rateText(figure, rate));
            step.insert(QStringLiteral("direction"), better ? QStringLiteral("up") : QStringLiteral("down"));
            // Depends on the step's position and not on its rate: 0.6, 0.7 and 0.8.
            step.insert(QStringLiteral("meter"), 0.5 + 0.1 * double(i));
            // A better "1 in N" has a smaller N, hence the factor below 1: 44.4 becomes "1 in 31",
            // while 12.33 percent becomes "16.0%".
            step.insert(QStringLiteral("best"), rateText(figure, rate * (QLatin1String(figure.unit) == QLatin1String("oneIn") ? 0.7 : 1.3)));
            step.insert(QStringLiteral("bestEnds"), day(context.today.addDays(-40 - 30 * i)));
        }
        steps.append(step);
    }

    QJsonObject funnel { { QStringLiteral("answer"), QStringLiteral("Most people who see %1 in the App Store don't download it.").arg(subject) },
                         { QStringLiteral("stages"), stages },
                         { QStringLiteral("apps"), appRecords },
                         { QStringLiteral("steps"), steps },
                         { QStringLiteral("footnote"), QStringLiteral("Views and downloads come from App Store Connect; \"Still using it\" is estimated from devices that share analytics.") } };
    // The field is present only when the range has a wording for its comparison.
    if (!range.against().isEmpty())
        funnel.insert(QStringLiteral("against"), range.against());
    // Counts from today and not from the chosen range, so changing the period does not shift the
    // months.
    funnel.insert(QStringLiteral("byMonth"), test::funnelMonthsSample(context.today, 12));
    return funnel;
}

} // namespace velmora::dev::views

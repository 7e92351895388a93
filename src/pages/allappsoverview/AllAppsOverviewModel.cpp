/*
 * Turns the dashboard answer, the own-app list and the page-view figures into plain values for the
 * blocks to draw, without widgets or stored state. Small lookups for names, icons, stages and
 * steps serve the card builders, which choose the wording, tone and bar lengths. A rate or change
 * that cannot be worked out stays an empty optional and shows as a dash or is left out. Some
 * results are pointers or indexes into the input, so they hold only while that data is unchanged.
 */
#include "pages/allappsoverview/AllAppsOverviewModel.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/shared/overview/AppOverviewTexts.h"
#include "pages/shared/overview/LifetimeFigures.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "platform/Saturating.h"

#include <algorithm>
#include <cmath>

namespace velmora::allappsoverview {

using overview::StepTone;
using overview::everyStepHeldText;
using overview::noStepFellHeadline;
using overview::pointsDeltaText;
using overview::postsCountText;
using overview::stepToWatchDetail;
using overview::stepToWatchLabel;

using overview::Funnel;
using overview::FunnelData;
using overview::OverviewData;

namespace {

// Strict parsing rejects malformed text instead of repairing it. Bad, empty and missing text all
// end as no icon, which lets allAppsIconUrls try its other source.
std::optional<QUrl> parsedIconUrl(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

// Gives a pointer into funnel.steps, good only while the funnel lives unchanged. It is null when
// no step has the key, and the first match wins among duplicates.
const Funnel::Step *firstStep(const Funnel &funnel, const QString &key)
{
    const auto found = std::find_if(funnel.steps.cbegin(), funnel.steps.cend(), [&key](const Funnel::Step &s) { return s.key == key; });
    return found == funnel.steps.cend() ? nullptr : &*found;
}

// Same terms as firstStep: a pointer into the funnel, or null.
const Funnel::Stage *firstStage(const Funnel &funnel, const QString &key)
{
    const auto found = std::find_if(funnel.stages.cbegin(), funnel.stages.cend(), [&key](const Funnel::Stage &s) { return s.key == key; });
    return found == funnel.stages.cend() ? nullptr : &*found;
}

// Picks the unit handed to formatStepRate. The new and the former rate both go through it, so the
// drop card's headline and detail speak in the same unit.
QString dropUnit(const QString &key)
{
    return key == QLatin1String("downloads_paid") ? QStringLiteral("oneIn") : QStringLiteral("pct");
}

// Words the new rate for use inside the headline's sentence. A rate of 0 is settled here without
// the formatter, and the formatter's "None yet" is shortened to "none".
QString dropRateText(const QString &key, double rate)
{
    if (rate == 0)
        return key == QLatin1String("downloads_paid") ? QStringLiteral("none") : QStringLiteral("0%");
    const QString text = overview::formatStepRate(dropUnit(key), rate);
    return text == QLatin1String("None yet") ? QStringLiteral("none") : text;
}

// Turns NaN and the infinities into no value, so later comparisons and bar lengths need not deal
// with them.
std::optional<double> finiteOrNone(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// ---- Names and icons

QHash<QString, QString> allAppsShortNames(const overview::HomeData &home)
{
    QHash<QString, QString> names;
    for (const auto &app : home.apps) {
        // The first entry of an id wins; a later duplicate does not replace its name.
        if (!names.contains(app.id))
            names.insert(app.id, app.shortName);
    }
    return names;
}

// The fallback is shortened and used only when the id has no entry at all.
QString allAppsDisplayName(const QHash<QString, QString> &shortNames, const QString &id, const QString &fallback)
{
    const auto found = shortNames.constFind(id);
    return found != shortNames.cend() ? *found : shortAppName(fallback);
}

QHash<QString, QUrl> allAppsIconUrls(const overview::HomeData &home, const QList<TrackedApp> &ownApps)
{
    QHash<QString, QUrl> icons;
    for (const auto &app : home.apps) {
        if (const auto url = parsedIconUrl(app.iconUrl))
            icons.insert(app.id, *url);
    }
    for (const auto &app : ownApps) {
        // Home's icons take precedence and the own-app list fills the gaps, which includes apps
        // whose home url was missing or could not be parsed.
        if (icons.contains(app.id))
            continue;
        if (const auto url = parsedIconUrl(app.iconUrl))
            icons.insert(app.id, *url);
    }
    return icons;
}

std::optional<QUrl> appIconOf(const QHash<QString, QUrl> &icons, const QString &id)
{
    const auto found = icons.constFind(id);
    return found == icons.cend() ? std::nullopt : std::optional<QUrl>(*found);
}

// Keeps one slot for each funnel app, in the funnel's order; an app without an icon gets an empty
// slot, so the length matches the app count.
QList<std::optional<QUrl>> funnelAppIcons(const OverviewData &data, const QHash<QString, QUrl> &icons)
{
    QList<std::optional<QUrl>> urls;
    if (!data.funnel)
        return urls;
    for (const auto &entry : data.funnel->apps)
        urls.append(appIconOf(icons, entry.app.id));
    return urls;
}

// ---- Funnel card

const Funnel *allAppsFunnel(const OverviewData &data)
{
    // With no apps there is no funnel, even if a combined one is set. This check also makes
    // first() below valid, where the first app's funnel stands in for a missing combined one.
    if (!data.funnel || data.funnel->apps.isEmpty())
        return nullptr;
    return data.funnel->all ? &*data.funnel->all : &data.funnel->apps.first().funnel;
}

// All or nothing: apps with 300 and 200 views give 500, but if the second figure is not known yet
// the result is none, not 300. A partial sum would read as a real but too low total.
std::optional<double> allAppsPageViewsTotal(const OverviewData &data, const QHash<QString, double> &pageViews)
{
    if (!data.funnel || data.funnel->apps.isEmpty())
        return std::nullopt;
    double total = 0;
    for (const auto &entry : data.funnel->apps) {
        const auto found = pageViews.constFind(entry.app.id);
        if (found == pageViews.cend())
            return std::nullopt;
        total += *found;
    }
    return total;
}

std::optional<overview::OverTimeMetrics> allAppsOverTimeMetrics(const OverviewData &data, OverviewPeriod period)
{
    const Funnel *funnel = allAppsFunnel(data);
    if (!funnel || !funnel->series)
        return std::nullopt;
    // The last two arguments of metrics tell it whether the funnel has a posts stage and a paid
    // stage at all.
    const auto hasStage = [funnel](const char *key) { return firstStage(*funnel, QLatin1String(key)) != nullptr; };
    return overview::OverTimeModel::metrics(*funnel->series, funnel->from, period, hasStage("posts"), hasStage("paid"));
}

std::optional<overview::OverviewFunnelModel> allAppsFunnelModel(const OverviewData &data, OverviewPeriod period,
                                                                const QHash<QString, double> &pageViews,
                                                                const std::optional<PageViewsTrend> &trend)
{
    if (!data.home || !data.home->funnel)
        return std::nullopt;
    const overview::HomeData &home = *data.home;
    const Funnel *all = allAppsFunnel(data);
    // Months with an empty step list count as absent, so the choice moves on: home's funnel first,
    // then the funnel from allAppsFunnel, else none.
    const auto usable = [](const std::optional<Funnel::Months> &months) { return months && !months->steps.isEmpty(); };
    std::optional<Funnel::Months> months;
    if (usable(home.funnel->byMonth))
        months = home.funnel->byMonth;
    else if (all && usable(all->byMonth))
        months = all->byMonth;

    auto model = overview::buildFunnelModel(*home.funnel, all ? std::optional<Funnel>(*all) : std::nullopt,
                                            data.funnel ? data.funnel->apps : QList<FunnelData::Entry>(),
                                            allAppsPageViewsTotal(data, pageViews), pageViews, months, allAppsShortNames(home));
    model.applyPageViewsTrend(trend);

    // Adds home's own figures to the downloads and posts rows of the built model; a row the model
    // lacks is not created.
    for (auto &row : model.rows) {
        if (row.step == FunnelStep::downloads && home.downloads) {
            const auto &series = home.downloads->series;
            // The days before are replaced along with the current ones, so both come from the same
            // series. An empty series leaves the built days alone, and the check makes first() and
            // last() valid.
            if (!series.now.isEmpty()) {
                row.daily.clear();
                for (const auto &day : series.now)
                    row.daily.append(day.value);
                row.dailyBefore.clear();
                for (const auto &day : series.before)
                    row.dailyBefore.append(day.value);
                row.dailyFrom = series.now.first().date;
                row.dailyTo = series.now.last().date;
            }
            // A period without a phrase of its own for the time before it falls back to "before".
            if (home.downloads->before)
                row.extra.append(groupedIntegerText(*home.downloads->before) + QLatin1Char(' ') + overviewPeriodBeforePhrase(period).value_or(QStringLiteral("before")));
            if (home.downloads->payers)
                row.extra.append(groupedIntegerText(*home.downloads->payers) + QStringLiteral(" new paying"));
        } else if (row.step == FunnelStep::posts && home.posts) {
            row.extra.append(postsCountText(home.posts->count));
            if (const auto &best = home.posts->best)
                row.extra.append(QStringLiteral("Best: ") + best->title + QStringLiteral(", ") + overview::formatCompactCount(best->views)
                                 + QStringLiteral(" on ") + best->platform);
        }
    }
    return model;
}

// ---- Insight cards

std::optional<FunnelDrop> biggestFunnelDrop(const FunnelData &funnel)
{
    // Ranks falls by relative change, not by points: a rate going from 0.04 to 0.02 gives -0.5 and
    // beats one going from 0.50 to 0.40, which gives -0.2.
    std::optional<FunnelDrop> drop;
    double lowest = 0;
    for (qsizetype e = 0; e < funnel.apps.size(); ++e) {
        const auto &steps = funnel.apps.at(e).funnel.steps;
        for (qsizetype s = 0; s < steps.size(); ++s) {
            const Funnel::Step &step = steps.at(s);
            // Only judged steps with both rates can count as a drop; posts_seen is left out here
            // as it is in funnelStepBars.
            if (step.key == QLatin1String("posts_seen") || !step.judged || !step.rate || !step.before)
                continue;
            const double rate = *step.rate;
            const double before = *step.before;
            // Written as negations so that a NaN on either side is skipped too. A former rate of 0
            // must not pass, since it is the divisor below.
            if (!(before > 0) || !(rate < before))
                continue;
            const double change = (rate - before) / before;
            if (!std::isfinite(change))
                continue;
            // The strict comparison keeps the first of two equal drops, in app order and then step
            // order.
            if (!drop || change < lowest) {
                // The indexes count the full lists, skipped steps included, because
                // allAppsDropCard uses them to look up the entry and the step in the same data.
                drop = FunnelDrop { e, s, rate, before };
                lowest = change;
            }
        }
    }
    return drop;
}

QList<FunnelStepBar> funnelStepBars(const Funnel &funnel)
{
    QList<std::optional<double>> changes;
    QList<const Funnel::Step *> steps;
    // Bar lengths are relative to the largest change, in points: changes of 2 and -4 give shares
    // 0.5 and 1. Starting at 0.1 avoids a division by zero and keeps a tiny change short, so a
    // largest change of 0.04 gives only 0.4.
    double scale = 0.1;
    for (const auto &step : funnel.steps) {
        if (step.key == QLatin1String("posts_seen"))
            continue;
        std::optional<double> change;
        if (step.judged && step.rate && step.before)
            change = finiteOrNone((*step.rate - *step.before) * 100);
        if (change)
            scale = std::max(scale, std::abs(*change));
        // Both lists grow together, so one index means the same step in each. The bars need a
        // second pass because each length depends on the largest change of all steps.
        steps.append(&step);
        changes.append(change);
    }
    QList<FunnelStepBar> bars;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        FunnelStepBar bar;
        bar.key = steps.at(i)->key;
        if (const auto &change = changes.at(i)) {
            bar.share = std::abs(*change) / scale;
            bar.valueText = pointsDeltaText(*change);
            // Changes under 0.05 points are neutral in either direction: a rate going from 0.421
            // to 0.4213 moves 0.03 points and is coloured neither good nor bad.
            bar.tone = std::abs(*change) < 0.05 ? StepTone::neutral : *change > 0 ? StepTone::good : StepTone::bad;
        } else {
            bar.valueText = QStringLiteral("\u2013");
        }
        bars.append(std::move(bar));
    }
    return bars;
}

AllAppsDropCard allAppsDropCard(const OverviewData &data, const overview::HomeData &home, OverviewPeriod period,
                                const QHash<QString, QString> &shortNames)
{
    AllAppsDropCard card;
    card.label = QStringLiteral("Biggest drop");
    // The card has three outcomes: the app and step that fell most; failing that, for periods
    // other than year and all, that no step fell; and for year and all the step to watch from
    // home's funnel.
    if (const auto drop = data.funnel ? biggestFunnelDrop(*data.funnel) : std::nullopt) {
        const FunnelData::Entry &entry = data.funnel->apps.at(drop->entry);
        const Funnel::Step &step = entry.funnel.steps.at(drop->step);
        card.kind = InsightKind::bad;
        card.headline = allAppsDisplayName(shortNames, entry.app.id, entry.app.name) + QLatin1Char(' ')
            + overview::stepFellToText(step.key, dropRateText(step.key, drop->rate)).toLower();
        card.detail = overview::formatStepRate(dropUnit(step.key), drop->before) + QLatin1Char(' ') + overviewPeriodBeforePhrase(period).value_or(QStringLiteral("before")) + QLatin1Char('.');
        // The bars show the steps of the app that had the drop, so the fall can be read next to
        // that app's other steps.
        card.bars = funnelStepBars(entry.funnel);
        return card;
    }
    if (period != OverviewPeriod::year && period != OverviewPeriod::all) {
        card.kind = InsightKind::good;
        card.headline = noStepFellHeadline();
        card.detail = everyStepHeldText(period);
        // With no single app to name, the bars come from the funnel that stands for all apps.
        if (const Funnel *all = allAppsFunnel(data))
            card.bars = funnelStepBars(*all);
        return card;
    }
    // This outcome leaves bars unset, and showDrop then hides the bar column.
    card.kind = InsightKind::neutral;
    card.label = stepToWatchLabel();
    if (home.funnel) {
        card.headline = home.funnel->answer;
        const auto &steps = home.funnel->steps;
        const auto focus = std::find_if(steps.cbegin(), steps.cend(), [](const overview::HomeFunnel::Step &s) { return s.focus; });
        // Without a step marked as focus the card keeps its headline and has no detail.
        if (focus != steps.cend())
            card.detail = stepToWatchDetail(focus->key, focus->rate, focus->best);
    }
    return card;
}

BestAppCard bestAppCard(const OverviewData &data, const overview::HomeData &home, const QHash<QString, QString> &shortNames)
{
    BestAppCard card;
    struct Candidate
    {
        // Points into data.funnel->apps, which stays unchanged while the candidates are in use.
        const FunnelData::Entry *entry;
        double downloads;
        std::optional<qint64> pct;
    };
    QList<Candidate> candidates;
    if (data.funnel) {
        for (const auto &entry : data.funnel->apps) {
            const Funnel::Stage *stage = firstStage(entry.funnel, QStringLiteral("downloads"));
            std::optional<qint64> pct;
            // A whole percentage: 150 downloads after 120 give (150 - 120) / 120 * 100 = 25. An
            // app with no former figure, or one of 0, gets no percentage, because there is nothing
            // to divide by.
            if (stage && stage->before && *stage->before > 0)
                pct = roundedWhole((stage->value - *stage->before) / *stage->before * 100);
            candidates.append({ &entry, stage ? stage->value : 0.0, pct });
        }
    }
    // With no funnel apps there is nothing to compare: the card has at most home's answer as its
    // headline, and no bars.
    if (candidates.isEmpty()) {
        if (home.appRows)
            card.headline = home.appRows->answer;
        return card;
    }
    // One app with a known change switches the whole card to percentages, so that all bars share
    // one unit. Download counts are compared only when no app has a change.
    const bool percentMode = std::any_of(candidates.cbegin(), candidates.cend(), [](const Candidate &c) { return c.pct.has_value(); });
    const Candidate *best = &candidates.first();
    for (const Candidate &c : candidates) {
        // In percent mode an app without a change gives way to the first one that has one. The
        // strict comparisons keep the earlier app on a tie.
        if (percentMode ? (c.pct && (!best->pct || *c.pct > *best->pct)) : c.downloads > best->downloads)
            best = &c;
    }
    const QString bestName = allAppsDisplayName(shortNames, best->entry->app.id, best->entry->app.name);
    if (!percentMode) {
        card.headline = bestName + QStringLiteral(" brought the most downloads");
        card.detail = wholeNumberText(best->downloads) + QStringLiteral(" downloads");
    } else {
        // best has a percentage here: percentMode means at least one candidate has, and the loop
        // above prefers such a candidate to one without.
        const qint64 pct = *best->pct;
        // Below 1 the best app did not grow: with changes of -5 and -12 percent the first is named
        // as having held up best, and the detail says its downloads are down.
        card.headline = bestName + (pct < 1 ? QStringLiteral(" held up best") : QStringLiteral(" gained the most"));
        QString detail = QStringLiteral("Downloads ") + (pct < 0 ? QStringLiteral("down ") : QStringLiteral("up ")) + percentMagnitudeText(pct);
        if (const Funnel::Step *kept = firstStep(best->entry->funnel, QStringLiteral("downloads_kept")); kept && kept->rate && kept->before) {
            // A difference between rates in points, not a relative change: retention going from
            // 0.30 to 0.33 is 3 points up. Moves under half a point are not mentioned.
            const double points = (*kept->rate - *kept->before) * 100;
            if (std::isfinite(points) && std::abs(points) >= 0.5) {
                if (const auto whole = roundedWhole(std::abs(points)))
                    detail += QStringLiteral(", retention ") + (points > 0 ? QStringLiteral("up ") : QStringLiteral("down "))
                        + groupedIntegerText(*whole) + (*whole == 1 ? QStringLiteral(" point") : QStringLiteral(" points"));
            }
        }
        card.detail = detail + QLatin1Char('.');
    }

    // The figure a bar's scale is built from: the size of the change without its sign in percent
    // mode, otherwise the rounded downloads. A missing change counts as 0.
    const auto barValue = [percentMode](const Candidate &c) -> double {
        if (percentMode)
            return c.pct ? double(std::abs(*c.pct)) : 0.0;
        return double(roundedWhole(c.downloads).value_or(0));
    };
    double scale = 0;
    for (const Candidate &c : candidates)
        scale = std::max(scale, barValue(c));
    // Keeps the divisor at 1 or more, so a card where all values are 0 has empty bars instead of a
    // division by zero. Changes of +20 and -10 percent give a scale of 20 and shares of 1 and 0.5.
    if (scale < 1)
        scale = 1;
    for (const Candidate &c : candidates) {
        BestAppBar bar;
        bar.id = c.entry->app.id;
        bar.name = allAppsDisplayName(shortNames, bar.id, c.entry->app.name);
        // The tooltip gives the download count in percent mode too, where the bar itself shows
        // only the change.
        bar.help = bar.name + QStringLiteral(": ") + wholeNumberText(c.downloads) + QStringLiteral(" downloads");
        if (percentMode) {
            if (!c.pct) {
                bar.share = 0;
                bar.valueText = QStringLiteral("\u2013");
            } else {
                bar.share = std::abs(double(*c.pct)) / scale;
                // Only a fall is bad; a change of exactly 0 takes the good tone and a plus sign.
                bar.tone = *c.pct < 0 ? StepTone::bad : StepTone::good;
                bar.valueText = (*c.pct < 0 ? QStringLiteral("\u2212") : QStringLiteral("+")) + percentMagnitudeText(*c.pct);
            }
        } else {
            // A negative count draws an empty bar, while its text still shows the figure as it is.
            bar.share = std::max(0.0, c.downloads) / scale;
            bar.inkValue = true;
            bar.valueText = overview::formatCompactCount(c.downloads);
        }
        card.bars.append(std::move(bar));
    }
    return card;
}

// A section name that is not recognised leads to rankings. The button's title and its click both
// come through here, so they agree on the page.
AppSection actionPage(const overview::HomeData::Action &action)
{
    return appSectionFromRaw(action.target.section).value_or(AppSection::rankings);
}

QString actionOpenTitle(const overview::HomeData::Action &action)
{
    return QStringLiteral("Open ") + sectionTitle(actionPage(action));
}

QList<overview::HomeData::Action> furtherActions(const QList<overview::HomeData::Action> &actions)
{
    // mid() copes with short lists: of five actions it gives the second to the fourth, of one
    // action an empty list.
    return actions.mid(1, 3);
}

// ---- By app

std::optional<double> entryStageValue(const FunnelData::Entry &entry, const QString &key)
{
    const Funnel::Stage *stage = firstStage(entry.funnel, key);
    return stage ? std::optional<double>(stage->value) : std::nullopt;
}

std::optional<double> entryJudgedRate(const FunnelData::Entry &entry, const QString &key)
{
    for (const auto &step : entry.funnel.steps) {
        // Looks past a step of this key that is not judged, unlike firstStep. A judged step
        // without a rate ends the search with no value.
        if (step.key == key && step.judged)
            return step.rate;
    }
    return std::nullopt;
}

QList<AppMetric> appMetrics(const QHash<QString, double> &pageViews)
{
    using Entry = FunnelData::Entry;
    const auto percent = [](double v) { return percentText(v); };
    // Needs both figures and a divisor above zero: 40 downloads on 200 page views give 0.2, while
    // 0 page views give no value.
    const auto ratio = [](std::optional<double> num, std::optional<double> den) -> std::optional<double> {
        if (!num || !den || !(*den > 0))
            return std::nullopt;
        return finiteOrNone(*num / *den);
    };
    // Holds its own copy of the hash, because the returned metrics live on after this call and its
    // reference argument.
    const auto views = [pageViews](const Entry &e) -> std::optional<double> {
        const auto found = pageViews.constFind(e.app.id);
        return found == pageViews.cend() ? std::nullopt : std::optional<double>(*found);
    };
    // The metrics draw on two kinds of source. Tap-through, page conversion and paid conversion
    // are divided here from stage values and page views, so the first two stay empty until the
    // app's views are known. Retention and Conversion take the answer's own rate, and only from a
    // judged step.
    return {
        { QStringLiteral("Impressions"), std::nullopt, FunnelStep::impressions,
          [](const Entry &e) { return entryStageValue(e, QStringLiteral("seen")); },
          [](double v) { return overview::formatCompactCount(v); } },
        { QStringLiteral("Tap-through"), FunnelStep::impressions, FunnelStep::pageViews,
          [views, ratio](const Entry &e) { return ratio(views(e), entryStageValue(e, QStringLiteral("seen"))); }, percent },
        { QStringLiteral("Page conversion"), FunnelStep::pageViews, FunnelStep::downloads,
          [views, ratio](const Entry &e) { return ratio(entryStageValue(e, QStringLiteral("downloads")), views(e)); }, percent },
        { QStringLiteral("Retention"), FunnelStep::downloads, FunnelStep::retained,
          [](const Entry &e) { return entryJudgedRate(e, QStringLiteral("downloads_kept")); }, percent },
        { QStringLiteral("Paid conversion"), FunnelStep::retained, FunnelStep::paying,
          [ratio](const Entry &e) { return ratio(entryStageValue(e, QStringLiteral("paid")), entryStageValue(e, QStringLiteral("kept"))); },
          percent },
        { QStringLiteral("Conversion"), FunnelStep::impressions, FunnelStep::downloads,
          [](const Entry &e) { return entryJudgedRate(e, QStringLiteral("seen_downloads")); }, percent },
    };
}

QList<MetricCell> metricCells(const AppMetric &metric, const QList<FunnelData::Entry> &entries)
{
    QList<MetricCell> cells;
    double best = 0;
    bool any = false;
    qsizetype count = 0;
    for (const auto &entry : entries) {
        MetricCell cell;
        cell.value = metric.value(entry);
        if (cell.value) {
            // The first value sets best as it is and later ones can only raise it. The cells are
            // finished in a second pass, since each one depends on the final best.
            best = any ? std::max(best, *cell.value) : *cell.value;
            any = true;
            ++count;
        }
        cells.append(std::move(cell));
    }
    for (auto &cell : cells) {
        cell.text = cell.value ? metric.text(*cell.value) : QStringLiteral("\u2013");
        // A lone value is not highlighted, as there is nothing to compare it with; equal best
        // values all are. The exact comparison works because best is a copy of one of these
        // values.
        cell.highlighted = cell.value && count > 1 && *cell.value == best && best > 0;
        // Rates of 0.02 and 0.05 give shares of 0.4 and 1. A best of 0 or less gives no bars,
        // which also keeps the division valid.
        cell.barShare = cell.value && best > 0 ? std::clamp(*cell.value / best, 0.0, 1.0) : 0.0;
        cell.filled = cell.value && best > 0;
    }
    return cells;
}

std::optional<QString> appVersionText(const QList<overview::HomeData::AppRows::Row> &rows, const QString &id)
{
    const auto found = std::find_if(rows.cbegin(), rows.cend(), [&id](const auto &row) { return row.id == id; });
    // An app without a row and a row without a version both give no text.
    if (found == rows.cend() || !found->version)
        return std::nullopt;
    return found->version->text;
}

// ---- What moved

QString changeReleaseText(const overview::HomeData::ChangeItem &item)
{
    QString version = item.version.value_or(QString());
    // The text already says "Version", so a leading v of either case is dropped: "v2.1" becomes
    // "Version 2.1".
    if (version.toLower().startsWith(QLatin1Char('v')))
        version.remove(0, 1);
    return QStringLiteral("Version ") + version + QStringLiteral(" shipped ") + shortDayLabel(item.on.value_or(QString()));
}

bool changeShowsTop10Spark(const overview::HomeData::ChangeItem &item)
{
    // True for a term that has just come into the top 10: a move from 14 to 8 counts, as does
    // reaching 8 with no earlier rank, but a move from 9 to 3 does not.
    return item.term && item.to && *item.to <= 10 && (!item.from || *item.from >= 11);
}

// ---- Search ranks

QList<RankApp> rankApps(const QList<OverviewData::AppOverview> &overviews, const QList<TrackedApp> &ownApps,
                        const std::optional<overview::HomeData::Search> &search)
{
    QSet<QString> own;
    for (const auto &app : ownApps)
        own.insert(app.id);
    QList<RankApp> rows;
    for (const auto &overview : overviews) {
        // Competitors never get a row. An empty own-app list switches the second test off, so the
        // other apps all pass instead of none.
        if (overview.app.isCompetitor.value_or(false) || (!own.isEmpty() && !own.contains(overview.app.id)))
            continue;
        RankApp row;
        row.id = overview.app.id;
        row.tracked = overview.week.tracked;
        // The last trend point is preferred. The week's figures stand in for the top 3 and top 10
        // only, and top50 then keeps the value a new RankApp has.
        if (overview.trend && !overview.trend->isEmpty()) {
            const auto &last = overview.trend->last();
            row.top3 = last.top3;
            row.top10 = last.top10;
            row.top50 = last.top50;
        } else {
            row.top3 = overview.week.top3.now;
            row.top10 = overview.week.top10.now;
        }
        const overview::HomeData::Search::SearchApp *entry = nullptr;
        if (search) {
            const auto found = std::find_if(search->apps.cbegin(), search->apps.cend(), [&row](const auto &a) { return a.id == row.id; });
            if (found != search->apps.cend())
                entry = &*found;
        }
        // Has to follow the trend and week figures, because the search entry's count replaces the
        // top 10 taken from them.
        if (entry && entry->now)
            row.top10 = *entry->now;
        // The search entry's change is preferred here too; without one, the week's own two counts
        // are compared.
        row.change = entry && entry->change ? entry->change
                                            : overview::checkedDifference(overview.week.top10.now, overview.week.top10.before);
        // The top 3 change comes from the week's counts alone, even when the search entry supplied
        // the top 10.
        row.top3Change = overview::checkedDifference(overview.week.top3.now, overview.week.top3.before);
        rows.append(std::move(row));
    }
    return rows;
}

RankTotals rankTotals(const QList<RankApp> &apps)
{
    RankTotals totals;
    // Starts at 0 so the sum can build, and is given up as soon as one app has no change: 2 and -1
    // give 1, while 2 and an unknown give none. Once empty it stays empty, because the test below
    // then fails for each later app. No apps at all give 0.
    totals.top3Change = 0;
    for (const auto &app : apps) {
        totals.tracked = saturatedSum(totals.tracked, app.tracked);
        totals.top3 = saturatedSum(totals.top3, app.top3);
        totals.top10 = saturatedSum(totals.top10, app.top10);
        totals.top50 = saturatedSum(totals.top50, app.top50);
        if (totals.top3Change && app.top3Change)
            totals.top3Change = saturatedSum(*totals.top3Change, *app.top3Change);
        else
            totals.top3Change.reset();
    }
    return totals;
}

// ---- Footer

std::vector<DataSourceItem> allAppsSourceItems(const OverviewData &data, const overview::HomeData &home, OverviewPeriod period,
                                               const QDateTime &now)
{
    std::vector<DataSourceItem> items;
    const std::optional<QString> funnelTo = data.funnel ? std::optional<QString>(data.funnel->to) : std::nullopt;
    // The funnel's end date decides both the text and the flag: without a date the flag is false,
    // and with one it must lie within 4 days of now.
    items.push_back({ QStringLiteral("App Store Connect"), QStringLiteral("chart.bar"),
                      funnelTo ? QStringLiteral("Analytics and sales \u00B7 to ") + shortDayLabel(*funnelTo)
                               : QStringLiteral("Not synced yet"),
                      funnelTo && isWithinDays(funnelTo, 4, now) });
    // Rank checks are held to a tighter limit of 2 days, measured from home's anchor date.
    items.push_back({ QStringLiteral("Rank checks"), QStringLiteral("list.number"),
                      home.anchor ? QStringLiteral("Daily \u00B7 to ") + shortDayLabel(*home.anchor) : QStringLiteral("No checks yet"),
                      isWithinDays(home.anchor, 2, now) });
    // Posts appear only when home has them, and with no date to test their flag is simply true.
    if (home.posts)
        items.push_back({ QStringLiteral("Posts"), QStringLiteral("megaphone"),
                          QString::number(home.posts->count) + QStringLiteral(" logged ") + overviewPeriodTitle(period).toLower(),
                          true });
    return items;
}

QString rankRowName(const QList<overview::OverviewData::AppOverview> &overviews, const QHash<QString, QString> &shortNames,
                    const QString &id)
{
    const auto found = shortNames.constFind(id);
    // An empty short name is passed over here, unlike in allAppsDisplayName, in favour of the
    // shortened name from the overviews. An id found in neither place gives an empty string.
    if (found != shortNames.cend() && !found->isEmpty())
        return *found;
    const auto entry = std::find_if(overviews.cbegin(), overviews.cend(), [&id](const auto &overview) { return overview.app.id == id; });
    return entry == overviews.cend() ? QString() : shortAppName(entry->app.name);
}

} // namespace velmora::allappsoverview

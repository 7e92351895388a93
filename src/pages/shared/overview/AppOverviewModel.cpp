/*
 * Computes the texts, tones and numbers behind the app overview page from two sources: the app's
 * own payload and the dashboard that covers all apps. The lookups at the top find the app's part
 * of the dashboard, and the card builders take that part as a pointer that may be null and fall
 * back to the payload or to fixed wording. Results are returned by value as small structs or
 * strings, and an empty optional tells the caller that there is nothing to draw. The functions
 * change neither source and share no state, so they can be called in any order once the data is
 * there.
 */
#include "pages/shared/overview/AppOverviewModel.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/shared/RanksLegend.h"
#include "pages/shared/overview/AppOverviewTexts.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/shared/overview/OverviewTexts.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace velmora::overview {

using Step = overview::HomeFunnel::Step;

// Finds the app's funnel by a linear search on its id. The result points into the dashboard and is
// not a copy, so it must not be used after the dashboard is destroyed or its list of apps changes.
// Null covers a missing dashboard, a missing funnel block and an unknown id alike.
const overview::Funnel *appFunnel(const overview::OverviewData *dashboard, const QString &appId)
{
    if (!dashboard || !dashboard->funnel)
        return nullptr;
    for (const auto &entry : dashboard->funnel->apps) {
        if (entry.app.id == appId)
            return &entry.funnel;
    }
    return nullptr;
}

// Same search and same lifetime rule as appFunnel, but over the dashboard's overviews. The result
// may be passed on to releaseCardTexts, which accepts null.
const overview::OverviewData::AppOverview *appOverview(const overview::OverviewData *dashboard, const QString &appId)
{
    if (!dashboard)
        return nullptr;
    for (const auto &entry : dashboard->overviews) {
        if (entry.app.id == appId)
            return &entry;
    }
    return nullptr;
}

namespace {

// Only a loose flag of true rules a step out. The "vs best" card and the drop card both filter
// with this, so they judge the same steps.
bool isJudgedStep(const Step &step)
{
    return step.loose != true;
}

} // namespace

// Works in two passes: the first finds the judged step with the lowest meter, the second builds
// the rows, which need that result for the highlight. Steps without a meter get no row. With no
// measured step at all, headline and detail stay empty and rows is empty.
VsBestCard vsBestCard(const overview::HomeFunnel &funnel)
{
    const Step *lowest = nullptr;
    for (const Step &step : funnel.steps) {
        // The strict comparison keeps the earlier step when two meters are equal.
        if (step.meter && isJudgedStep(step) && (!lowest || *step.meter < *lowest->meter))
            lowest = &step;
    }
    VsBestCard card;
    // Leaves a small margin under the best: a lowest meter of 0.97 counts as below, while 0.98 or
    // 0.99 still reads "Every step at its best".
    const bool below = lowest && *lowest->meter < 0.98;
    if (lowest) {
        card.headline = below ? overview::funnelStepLabel(lowest->key) + QStringLiteral(" is below your best")
                              : QStringLiteral("Every step at its best");
        // Reads for example "2.1% now, 3.0% at best, 30 days to Mar 4." The closing part about the
        // 30 days appears only when their end is known.
        QString detail = lowest->rate.value_or(QStringLiteral("None yet")) + QStringLiteral(" now, ")
            + lowest->best.value_or(QStringLiteral("none")) + QStringLiteral(" at best");
        if (lowest->bestEnds)
            detail += QStringLiteral(", 30 days to ") + shortDayLabel(*lowest->bestEnds);
        card.detail = detail + QLatin1Char('.');
    }
    for (const Step &step : funnel.steps) {
        if (!step.meter || !isJudgedStep(step))
            continue;
        VsBestRow row;
        row.key = step.key;
        row.rateText = step.rate.value_or(QStringLiteral("None yet"));
        // The finite check comes first because clamping would let a NaN through. A meter of 1.4 is
        // drawn as 1.25, and one that is not finite as 0.
        row.meter = std::isfinite(*step.meter) ? std::clamp(*step.meter, 0.0, 1.25) : 0.0;
        // below is true only when lowest is set, so the short circuit also protects the
        // dereference.
        row.highlighted = below && step.key == lowest->key;
        if (step.best) {
            row.help = overview::funnelStepLabel(step.key) + QStringLiteral(": ") + step.rate.value_or(QStringLiteral("none"))
                + QStringLiteral(" now, best ") + *step.best;
            row.bestTip = QStringLiteral("Best ") + *step.best;
        }
        card.rows.append(std::move(row));
    }
    return card;
}

namespace {

// Builds one bar for each judged step, in the same order. Two passes are needed because each bar's
// length depends on the largest change among all of them. The changes come from the dashboard's
// funnel, matched by step key, while tone, note and rate come from the payload's step. Without a
// dashboard funnel no step has a delta, and the bars rely on the payload alone.
QList<StepChangeBar> stepChangeBars(const QList<const Step *> &judged, const overview::Funnel *dashboardFunnel)
{
    QList<std::optional<double>> deltas;
    // The floor keeps the division below away from zero and stops tiny changes from filling the
    // bar: if the largest change is 0.05 points, its share is 0.05 / 0.1 = 0.5.
    double scale = 0.1;
    for (const Step *step : judged) {
        std::optional<double> delta;
        if (dashboardFunnel) {
            const auto found = std::find_if(dashboardFunnel->steps.cbegin(), dashboardFunnel->steps.cend(),
                                            [step](const overview::Funnel::Step &other) { return other.key == step->key; });
            if (found != dashboardFunnel->steps.cend() && found->rate && found->before) {
                // Rates are fractions, so the difference is turned into percentage points: 0.031
                // before and 0.034 now gives 0.3.
                const double value = (*found->rate - *found->before) * 100;
                if (std::isfinite(value))
                    delta = value;
            }
        }
        if (delta)
            scale = std::max(scale, std::abs(*delta));
        deltas.append(delta);
    }
    QList<StepChangeBar> bars;
    for (qsizetype i = 0; i < judged.size(); ++i) {
        const Step &step = *judged.at(i);
        const std::optional<double> &delta = deltas.at(i);
        StepChangeBar bar;
        bar.key = step.key;
        // The largest change gets a full bar. Deltas of 2.0 and -0.5 give shares of 1 and 0.25. A
        // step without a delta gets a sliver of 0.04, so its bar does not vanish.
        bar.share = delta ? std::abs(*delta) / scale : 0.04;
        // The tone follows the direction sent with the step, not the sign of the delta.
        bar.tone = step.direction == QStringLiteral("down") ? StepTone::bad
            : step.direction == QStringLiteral("up")        ? StepTone::good
                                                            : StepTone::neutral;
        // Falls back from the delta to the step's note, then to its rate, and finally to a dash.
        bar.valueText = delta ? pointsDeltaText(*delta)
            : !step.note.isEmpty() ? step.note
                                   : step.rate.value_or(QStringLiteral("–"));
        bars.append(std::move(bar));
    }
    return bars;
}

// Takes the text by value and changes that copy. The empty check is needed because there is no
// first character to index in an empty string.
QString withCapitalFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace

// Picks one of three cards. A falling step gives the bad card; with none falling, periods other
// than year and all get the good card saying that every step held; year and all get a neutral
// "step to watch". Only that last case can return nothing, when no step is judged. The pointers
// collected in judged refer to funnel.steps and are used only during this call.
std::optional<BiggestDropCard> biggestDropCard(const overview::HomeFunnel &funnel, OverviewPeriod period,
                                               const overview::Funnel *dashboardFunnel)
{
    QList<const Step *> judged;
    const Step *drop = nullptr;
    for (const Step &step : funnel.steps) {
        if (!isJudgedStep(step))
            continue;
        judged.append(&step);
        // The first falling step is taken, and a later one replaces it only if it has focus and
        // the current one does not. Size plays no part: with A falling, then B falling with focus,
        // B is chosen.
        if (step.direction == QStringLiteral("down") && (!drop || (step.focus && !drop->focus)))
            drop = &step;
    }
    BiggestDropCard card;
    card.label = QStringLiteral("Biggest drop");
    if (drop) {
        card.kind = InsightKind::bad;
        card.headline = overview::stepFellToText(drop->key, drop->rate);
        if (!drop->note.isEmpty())
            card.detail = withCapitalFirst(drop->note) + QLatin1Char(' ') + overviewPeriodBeforePhrase(period).value_or(QStringLiteral("before")) + QLatin1Char('.');
        card.bars = stepChangeBars(judged, dashboardFunnel);
        return card;
    }
    if (period != OverviewPeriod::year && period != OverviewPeriod::all) {
        card.kind = InsightKind::good;
        card.headline = noStepFellHeadline();
        card.detail = everyStepHeldText(period);
        card.bars = stepChangeBars(judged, dashboardFunnel);
        return card;
    }
    if (judged.isEmpty())
        return std::nullopt;
    // The step with focus is preferred and the first judged step is the fallback. first() is valid
    // because the empty list has already returned.
    const auto focused = std::find_if(judged.cbegin(), judged.cend(), [](const Step *step) { return step->focus; });
    const Step &chosen = focused != judged.cend() ? **focused : *judged.first();
    card.kind = InsightKind::neutral;
    card.label = stepToWatchLabel();
    card.headline = funnel.answer;
    card.detail = stepToWatchDetail(chosen.key, chosen.rate, chosen.best);
    return card;
}

DynamicColor stepToneColour(StepTone tone)
{
    // There is no default case, so a compiler can warn when a tone is added without a colour.
    // Neutral leaves the switch and gets the muted colour.
    switch (tone) {
    case StepTone::good:
        return RDColor::good;
    case StepTone::bad:
        return RDColor::bad;
    case StepTone::neutral:
        break;
    }
    return RDColor::muted;
}

// Only the first number decides between singular and plural: 1 improved and 3 worsened reads "1
// search up, 3 down".
QString releaseCountsText(const overview::OverviewData::Verdict &verdict)
{
    return QString::number(verdict.improved) + (verdict.improved == 1 ? QStringLiteral(" search") : QStringLiteral(" searches"))
        + QStringLiteral(" up, ") + QString::number(verdict.worsened) + QStringLiteral(" down");
}

QString releaseTop10Text(const overview::OverviewData::Verdict &verdict, const QString &shippedOn)
{
    return QStringLiteral("Top 10: ") + QString::number(verdict.top10Before) + QStringLiteral(" before, ")
        + QString::number(verdict.top10After) + QStringLiteral(" after. Shipped ") + shortDayLabel(shippedOn) + QLatin1Char('.');
}

// Prefers the measured verdict, but only if the dashboard's release is the same version; otherwise
// the card would judge a different release. Without a match it uses the ship block's title and
// text, and without that just the version and its day, which leaves line2 empty.
ReleaseCardTexts releaseCardTexts(const AppOverviewData::Version &version, const std::optional<AppOverviewData::Ship> &ship,
                                  const overview::OverviewData::AppOverview *entry)
{
    ReleaseCardTexts texts;
    texts.label = QStringLiteral("Since v") + version.version;
    if (entry && entry->release && entry->release->version == version.version && entry->release->verdict) {
        const auto &verdict = *entry->release->verdict;
        // A tie counts as good: 3 up and 3 down is not bad, 2 up and 3 down is.
        texts.kind = verdict.improved < verdict.worsened ? InsightKind::bad : InsightKind::good;
        texts.line1 = releaseCountsText(verdict);
        texts.line2 = releaseTop10Text(verdict, version.on);
        return texts;
    }
    texts.kind = InsightKind::neutral;
    if (ship) {
        texts.line1 = ship->release.title;
        texts.line2 = ship->release.text;
    } else {
        texts.line1 = QStringLiteral("Version ") + version.version + QStringLiteral(", ") + shortDayLabel(version.on);
    }
    return texts;
}

// The payload's brief comes first, but only for the week and only with a next step in it.
// Otherwise the dashboard's list of actions is searched, and with no action for this app the
// result is empty.
std::optional<NextAction> nextAction(const AppOverviewData &data, OverviewPeriod period, const QString &appId,
                                     const overview::OverviewData *dashboard)
{
    if (period == OverviewPeriod::week && data.brief && !data.brief->next_step.isEmpty()) {
        return NextAction { termParts(data.brief->next_step, data.brief->next_searches, movesByTerm(data.moves)), std::nullopt,
                            QStringLiteral("Open ") + sectionTitle(AppSection::rankings), AppSection::rankings };
    }
    if (!dashboard || !dashboard->home || !dashboard->home->actions)
        return std::nullopt;
    const auto &actions = *dashboard->home->actions;
    auto found = std::find_if(actions.cbegin(), actions.cend(), [&appId](const auto &action) { return action.appId == appId; });
    // A second full pass, run only when the first finds nothing. An action that belongs to the app
    // thus wins over one that merely targets it, even if the latter stands earlier in the list.
    if (found == actions.cend())
        found = std::find_if(actions.cbegin(), actions.cend(), [&appId](const auto &action) { return action.target.appId == appId; });
    if (found == actions.cend())
        return std::nullopt;
    NextAction next;
    // A section value that cannot be mapped opens the rankings, so the button has a destination in
    // any case.
    next.section = appSectionFromRaw(found->target.section).value_or(AppSection::rankings);
    for (const auto &segment : found->action)
        next.parts.append({ segment.text, segment.term == true, std::nullopt, std::nullopt });
    if (!found->reason.isEmpty())
        next.reason = found->reason;
    next.button = QStringLiteral("Open ") + sectionTitle(next.section);
    return next;
}

// Limits the count to between 0 and the number of points, so callers can use it as a split index.
// For 10 points, 3 stays 3, 15 becomes 10, -2 becomes 0, and no value gives 0.
qsizetype dimmedCount(qsizetype points, std::optional<qint64> dimBefore)
{
    if (!dimBefore)
        return 0;
    return qsizetype(std::min<qint64>(points, std::max<qint64>(*dimBefore, 0)));
}

QStringList downloadsExtraLines(const AppOverviewData::Downloads &downloads, OverviewPeriod period)
{
    QStringList lines;
    if (downloads.before)
        lines << groupedIntegerText(*downloads.before) + QLatin1Char(' ') + overviewPeriodBeforePhrase(period).value_or(QStringLiteral("before"));
    if (downloads.paid) {
        const auto oneIn = downloads.paid->oneIn ? roundedWhole(*downloads.paid->oneIn) : std::nullopt;
        // "1 in …" needs both a payer count other than 0 and a ratio that could be rounded. If
        // either fails, the line says "none yet".
        lines << QStringLiteral("Downloads that pay: ")
                + (downloads.paid->payers != 0 && oneIn ? QStringLiteral("1 in ") + groupedIntegerText(*oneIn) : QStringLiteral("none yet"));
    }
    return lines;
}

// The shared builder makes the rows first; the loop then fills gaps in the impressions and
// downloads rows from the payload's other blocks. Daily values and parts that the builder already
// supplied are kept.
std::optional<overview::OverviewFunnelModel> appFunnelModel(const AppOverviewData &data, OverviewPeriod period,
                                                            const overview::Funnel *dashboardFunnel, std::optional<double> pageViews,
                                                            const std::optional<PageViewsTrend> &pageViewsTrend)
{
    if (!data.funnel)
        return std::nullopt;
    const overview::HomeFunnel &funnel = *data.funnel;
    // A monthly block without steps is passed on as absent.
    const std::optional<overview::Funnel::Months> byMonth =
        funnel.byMonth && !funnel.byMonth->steps.isEmpty() ? funnel.byMonth : std::nullopt;
    const std::optional<overview::Funnel> server = dashboardFunnel ? std::optional(*dashboardFunnel) : std::nullopt;
    overview::OverviewFunnelModel model = overview::buildFunnelModel(funnel, server, {}, pageViews, {}, byMonth, {});
    model.applyPageViewsTrend(pageViewsTrend);
    for (overview::OverviewFunnelModel::Row &row : model.rows) {
        if (row.step == FunnelStep::impressions && row.parts.isEmpty() && data.seen) {
            for (const auto &part : data.seen->parts) {
                // Parts of 0 or less are left out, so the row may still end up without parts.
                if (part.value > 0)
                    row.parts.append(part);
            }
        }
        if (row.step != FunnelStep::downloads || !data.downloads)
            continue;
        const AppOverviewData::Downloads &downloads = *data.downloads;
        if (row.daily.isEmpty()) {
            const qsizetype dim = dimmedCount(downloads.points.size(), downloads.dimBefore);
            // The daily values are about to be replaced, so older entries must go first or they
            // would end up in front of the new ones.
            row.dailyBefore.clear();
            for (qsizetype i = 0; i < downloads.points.size(); ++i)
                (i < dim ? row.dailyBefore : row.daily).append(downloads.points.at(i).value);
            // With 5 points and a dim of 2, two values go to dailyBefore, three to daily, and
            // dailyFrom is the date at index 2. If every point is dimmed there is no such index,
            // and dailyFrom stays empty.
            row.dailyFrom = dim < downloads.points.size() ? std::optional(downloads.points.at(dim).date) : std::nullopt;
            row.dailyTo = downloads.points.isEmpty() ? std::nullopt : std::optional(downloads.points.last().date);
        }
        // Appends to the lines already in the row, and does so even when its daily values came
        // from the builder.
        row.extra << downloadsExtraLines(downloads, period);
    }
    return model;
}

// Passes on whether the funnel has a "posts" and a "paid" stage, judged by stage key alone, so a
// stage counts even when its value is 0.
std::optional<overview::OverTimeMetrics> appOverTimeMetrics(const overview::Funnel *dashboardFunnel, OverviewPeriod period)
{
    if (!dashboardFunnel || !dashboardFunnel->series)
        return std::nullopt;
    const auto hasStage = [dashboardFunnel](QLatin1StringView key) {
        return std::any_of(dashboardFunnel->stages.cbegin(), dashboardFunnel->stages.cend(),
                           [key](const overview::Funnel::Stage &stage) { return stage.key == key; });
    };
    return overview::OverTimeModel::metrics(*dashboardFunnel->series, dashboardFunnel->from, period, hasStage(QLatin1StringView("posts")),
                                        hasStage(QLatin1StringView("paid")));
}

// A missing before or last30 counts as 0 and cannot make the row appear. Past income is enough by
// itself: before above 0 shows the row even when everything current is 0.
bool showsMoneyRow(const overview::OverviewMoney &money)
{
    return money.mrr > 0 || money.proceeds > 0 || money.before.value_or(0) > 0 || money.last30.value_or(0) > 0 || money.paying > 0
        || money.inTrial > 0;
}

bool showsMilestones(OverviewPeriod period, const std::optional<QList<overview::LifetimeEntry>> &lifetime)
{
    return period == OverviewPeriod::all && lifetime
        && std::any_of(lifetime->cbegin(), lifetime->cend(), [](const overview::LifetimeEntry &entry) { return entry.lifetime.has_value(); });
}

// Counts distinct rivals, not entries: A on two terms and B on one gives "2 rivals passed you".
// With A alone the headline uses its name.
QString rivalsHeadline(const AppOverviewData::Rivals &rivals)
{
    if (rivals.tracked == 0)
        return QStringLiteral("No rivals tracked");
    QStringList names;
    for (const auto &passed : rivals.passed) {
        if (!names.contains(passed.rival))
            names << passed.rival;
    }
    if (names.size() == 1)
        return names.first() + QStringLiteral(" passed you");
    if (names.size() > 1)
        return QString::number(names.size()) + QStringLiteral(" rivals passed you");
    return QStringLiteral("No rival passed you");
}

std::optional<QString> ranksChangeHelp(const AppOverviewData::Top10 &top10)
{
    if (top10.against)
        return top10.against;
    if (top10.since)
        return QStringLiteral("since ") + shortDayLabel(*top10.since);
    return std::nullopt;
}

// The store and rank entries are listed in any case, with fallback wording when their day is
// missing. The store may lag up to 4 days and the rank checks 2 before their flag changes. now is
// a parameter, so the outcome does not depend on a clock read in here.
QList<DataSourceItem> dataSources(const AppOverviewData &data, OverviewPeriod period, const QDateTime &now)
{
    QList<DataSourceItem> items;
    items.append({ QStringLiteral("App Store Connect"), QStringLiteral("chart.bar"),
                   data.storeTo ? QStringLiteral("Analytics and sales · to ") + shortDayLabel(*data.storeTo) : QStringLiteral("Not synced yet"),
                   isWithinDays(data.storeTo, 4, now) });
    items.append({ QStringLiteral("Rank checks"), QStringLiteral("list.number"),
                   data.ranksTo ? QStringLiteral("Daily · to ") + shortDayLabel(*data.ranksTo) : QStringLiteral("No checks yet"),
                   isWithinDays(data.ranksTo, 2, now) });
    // Without the ship block the number of posts is unknown, so the entry is dropped instead of
    // showing 0. Its flag is fixed at true because no last day is compared.
    if (data.ship) {
        items.append({ QStringLiteral("Posts"), QStringLiteral("megaphone"),
                       QString::number(data.ship->posts.count) + QStringLiteral(" logged ") + overviewPeriodTitle(period).toLower(),
                       true });
    }
    return items;
}

} // namespace velmora::overview

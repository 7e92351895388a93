/*
 * Turns the loaded data of a stage page into the words and numbers of its insight cards, without
 * touching any widget. Three entry points serve the page: what moved, the stage's own finding, and
 * the next step. Each picks its source by stage and by whether the page shows one app or several,
 * and returns nothing when the data is not there. What moved compares sources for impressions,
 * page views and downloads, and a funnel step's rate for the rest; both fall back to the best
 * month when no comparison is possible. The small text helpers at the end are also used by the
 * views.
 */
#include "pages/stages/StageInsights.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/shared/overview/OverviewMoney.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "pages/stages/StageFacts.h"
#include "pages/stages/StageTexts.h"
#include "platform/Saturating.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::stages {

using overview::AppOverviewData;
using overview::OverviewFunnelModel;

namespace {

const QString kMinus = QStringLiteral("\u2212");

// A count cut toward zero and grouped; "–" when it does not fit a whole number.
QString truncatedCount(double value)
{
    return std::isfinite(value) ? wholeNumberText(std::trunc(value)) : text::dash;
}

// Half away from zero, in plain digits; "–" when it does not fit.
QString roundedPlain(double value)
{
    const auto whole = roundedWhole(value);
    return whole ? plainIntegerText(*whole) : text::dash;
}

// For cards made of texts alone. Bar data stays at its defaults unless the caller adds it, as the
// rank moves do.
StageInsight plainInsight(InsightKind kind, const QString &label, const QString &headline, const std::optional<QString> &detail = std::nullopt)
{
    StageInsight card;
    card.kind = kind;
    card.label = label;
    card.headline = headline;
    card.detail = detail;
    return card;
}

// These stages have counts per source to compare; the others are judged by a conversion rate in
// stepMoved.
bool isTrafficStage(FunnelStep stage)
{
    return stage == FunnelStep::impressions || stage == FunnelStep::pageViews || stage == FunnelStep::downloads;
}

QString conversionStepKey(FunnelStep stage)
{
    switch (stage) {
    case FunnelStep::posts: return QStringLiteral("posts_seen");
    case FunnelStep::retained: return QStringLiteral("downloads_kept");
    case FunnelStep::paying: return QStringLiteral("downloads_paid");
    // The traffic stages do not get here, since whatMovedInsight sends them to sourcesMoved. An
    // empty key would find no step and lead to the best month.
    default: return QString();
    }
}

// Names the source with the largest change in either direction and lists the change of every
// comparable source as bars. Without a comparable source, or when none changed, the best month is
// shown instead.
std::optional<StageInsight> sourcesMoved(const StageInputs &in, const QList<SourceRow> &sources, const QList<MonthCount> &months)
{
    QList<const SourceRow *> kept;
    for (const SourceRow &row : sources) {
        // A source without an earlier count is left out, as treating it as zero would show its
        // whole count as growth.
        if (row.before)
            kept << &row;
    }
    if (kept.isEmpty())
        return bestMonthInsight(in.stage, months);
    const SourceRow *pick = kept.first();
    for (const SourceRow *row : kept) {
        // Strictly greater, so on a tie the source listed first is named. The size counts, not the
        // sign: a loss of 60 is picked over a gain of 30.
        if (std::abs(row->now - *row->before) > std::abs(pick->now - *pick->before))
            pick = row;
    }
    // The pick has the largest change, so if it did not move, no other source did.
    if (pick->now == *pick->before)
        return bestMonthInsight(in.stage, months);
    const bool up = pick->now > *pick->before;
    const QString subject = pick->label == QLatin1String("Unknown") ? QStringLiteral("Unknown sources") : pick->label;

    StageInsight card;
    card.kind = up ? InsightKind::good : InsightKind::bad;
    card.label = QStringLiteral("What moved");
    card.headline = stageChangeSentence(up, subject, *pick->before, pick->now);
    QString detail = truncatedCount(pick->now) + QStringLiteral(" from ") + truncatedCount(*pick->before) + QLatin1Char('.');
    // Search impressions get an extra sentence on top 10 searches, summed over the page's apps.
    // Apps without downloads data, without a window for this period or without search figures are
    // skipped.
    if (in.stage == FunnelStep::impressions && pick->id == QLatin1String("search")) {
        double now = 0;
        double before = 0;
        for (const TrackedApp &app : in.apps) {
            const auto found = in.downloads.constFind(app.id);
            if (found == in.downloads.cend())
                continue;
            const StageDownloads::Window *window = found->window(in.periodRaw());
            if (!window || !window->search)
                continue;
            // A missing figure adds nothing to its side. With 40 and a missing value now, and 25
            // and 10 before, the sentence compares 40 with 35.
            now += window->search->top10.value_or(0);
            before += window->search->prevTop10.value_or(0);
        }
        // Both sums must be above zero, so a side without data is never presented as a fall to or
        // a rise from nothing.
        if (now > 0 && before > 0)
            detail += QStringLiteral(" Top 10 searches a day: ") + wholeNumberText(now) + QStringLiteral(", was ") + wholeNumberText(before) + QLatin1Char('.');
    }
    card.detail = detail;
    for (const SourceRow *row : kept) {
        const double change = row->now - *row->before;
        card.changes << ChangeEntry { row->label, change };
        // The scale ends at no less than the largest change, so no bar is cut off: changes of 30
        // and -60 need at least 60.
        card.changeScale = std::max(card.changeScale, std::abs(change));
    }
    // Sorted by signed value, so gains come first and the largest loss last: 30, 0, -60. Equal
    // changes keep the order of the sources.
    std::stable_sort(card.changes.begin(), card.changes.end(), [](const ChangeEntry &a, const ChangeEntry &b) { return a.change > b.change; });
    return card;
}

// The funnel the conversion stages compare: the one app's entry of the period's server funnel, or the
// all-apps funnel.
const overview::Funnel *comparedFunnel(const StageInputs &in)
{
    // The result points into the dashboard's data and must not outlive it.
    if (!in.dashboard || !in.dashboard->funnel || in.apps.isEmpty())
        return nullptr;
    const overview::FunnelData &block = *in.dashboard->funnel;
    if (in.apps.size() >= 2)
        return block.all ? &*block.all : nullptr;
    // With one app its own entry is used, matched by id; the all-apps funnel does not stand in
    // when that entry is missing.
    for (const overview::FunnelData::Entry &entry : block.apps) {
        if (entry.app.id == in.apps.first().id)
            return &entry.funnel;
    }
    return nullptr;
}

// Compares the rate of the stage's funnel step with the period before. It needs both rates and a
// phrase for the earlier period; if one is missing, the best month is shown instead.
std::optional<StageInsight> stepMoved(const StageInputs &in, const QList<MonthCount> &months)
{
    const overview::Funnel *funnel = comparedFunnel(in);
    if (!funnel)
        return bestMonthInsight(in.stage, months);
    const QString key = conversionStepKey(in.stage);
    const auto step = std::find_if(funnel->steps.cbegin(), funnel->steps.cend(), [&](const overview::Funnel::Step &s) { return s.key == key; });
    const auto phrase = overviewPeriodBeforePhrase(in.period);
    if (step == funnel->steps.cend() || !step->rate || !step->before || !phrase)
        return bestMonthInsight(in.stage, months);
    const double rate = *step->rate;
    const double before = *step->before;
    const QString label = in.stage == FunnelStep::posts ? QStringLiteral("Link visits") : overview::funnelStepLabel(key);
    const QString suffix = in.stage == FunnelStep::posts ? QStringLiteral(" views") : QString();
    // A tolerance rather than equality, since these are doubles: 0.12 and 0.1200004 count as
    // unchanged. The headline and the kind both use this flag, so they cannot disagree.
    const bool unchanged = std::abs(rate - before) < 0.000001;

    StageInsight card;
    card.label = QStringLiteral("What moved");
    // Zero is handled apart from the other rates because it reads as "none" rather than as a
    // formatted number.
    if (rate != 0 && unchanged)
        card.headline = label + QStringLiteral(" held at ") + overview::formatStepRate(step->unit, rate) + suffix;
    else if (rate != 0)
        card.headline = label + (rate > before ? QStringLiteral(" rose to ") : QStringLiteral(" fell to ")) + overview::formatStepRate(step->unit, rate) + suffix;
    else if (unchanged)
        card.headline = label + QStringLiteral(" held at none") + suffix;
    else
        card.headline = label + QStringLiteral(" fell to none");
    QString detail = QStringLiteral("Was ") + overview::formatStepRate(step->unit, before) + QStringLiteral(" in ") + *phrase + QLatin1Char('.');
    // The best rate is optional, and so is its end date; the closing full stop is added either
    // way.
    if (step->best) {
        detail += QStringLiteral(" Best ") + overview::formatStepRate(step->unit, *step->best);
        if (step->bestEnds)
            detail += QStringLiteral(", to ") + shortDayLabel(*step->bestEnds);
        detail += QLatin1Char('.');
    }
    card.detail = detail;
    card.kind = unchanged ? InsightKind::neutral : rate > before ? InsightKind::good : InsightKind::bad;
    // The larger rate fills its bar: 0.03 now and 0.04 before draw 0.75 and 1. The tiny floor
    // keeps the scale above zero when both rates are zero.
    card.nowBefore = NowBefore { step->unit, rate, before, std::max({ rate, before, 0.000000001 }) };
    return card;
}

// Keeps the page's app order, which the hash does not have, and skips apps whose overview is not
// loaded. The pointers refer to entries of the inputs' hash and hold only while it is unchanged.
QList<const AppOverviewData *> overviewsInOrder(const StageInputs &in)
{
    QList<const AppOverviewData *> list;
    for (const TrackedApp &app : in.apps) {
        const auto found = in.overviews.constFind(app.id);
        if (found != in.overviews.cend())
            list << &found.value();
    }
    return list;
}

std::optional<StageInsight> bestPostInsight(const StageInputs &in)
{
    std::optional<std::pair<QString, AppOverviewData::Posts::Best>> chosen;
    for (const TrackedApp &app : in.apps) {
        const auto found = in.overviews.constFind(app.id);
        if (found == in.overviews.cend() || !found->ship || !found->ship->posts.best)
            continue;
        const AppOverviewData::Posts::Best &best = *found->ship->posts.best;
        // Strictly more views are needed to replace the choice, so on a tie the post of the
        // earlier app stays.
        if (!chosen || best.views > chosen->second.views)
            chosen = std::pair { app.id, best };
    }
    if (!chosen)
        return std::nullopt;
    QString detail = overview::formatCompactCount(chosen->second.views) + QStringLiteral(" views on ") + platformDisplayName(chosen->second.platform);
    // The app is named only when the page shows several, as otherwise there is no doubt whose post
    // it is.
    if (in.apps.size() >= 2)
        detail += QStringLiteral(", ") + in.shortNames().value(chosen->first);
    return plainInsight(InsightKind::good, QStringLiteral("Best post"), chosen->second.title, detail);
}

// Adds up the rank moves of the loaded apps and keeps a few of them as rows. It returns nothing
// without a loaded overview, but still makes a card when the loaded ones report no moves.
std::optional<StageInsight> rankMovesInsight(const StageInputs &in)
{
    const QList<const AppOverviewData *> overviews = overviewsInOrder(in);
    if (overviews.isEmpty())
        return std::nullopt;
    qint64 climbed = 0;
    qint64 slipped = 0;
    qint64 compared = 0;
    StageInsight card = plainInsight(InsightKind::neutral, QStringLiteral("Rank moves"), QString());
    for (const AppOverviewData *data : overviews) {
        // The reported total is preferred because the list may hold fewer moves; the list's length
        // is used only without a total. The sum stops at the limit instead of overflowing.
        climbed = saturatedSum(climbed, data->moves.climbed.value_or(data->moves.climbing.size()));
        slipped = saturatedSum(slipped, data->moves.slipped.value_or(data->moves.slipping.size()));
        compared = saturatedSum(compared, data->moves.compared);
        for (const AppOverviewData::Move &move : data->moves.climbing) {
            // The limit of two applies to the whole card and not to each app, so the first apps in
            // page order fill the rows.
            if (card.climbing.size() < 2)
                card.climbing << move;
        }
        for (const AppOverviewData::Move &move : data->moves.slipping) {
            if (card.slipping.size() < 2)
                card.slipping << move;
        }
    }
    card.headline = plainIntegerText(climbed) + QStringLiteral(" climbed, ") + plainIntegerText(slipped) + QStringLiteral(" slipped");
    card.detail = plainIntegerText(compared) + QStringLiteral(" searches compared");
    return card;
}

// Reuses the chip of the page's funnel model that leads to page views, so the card and the funnel
// show the same rate. The chip marked worst makes the card a bad one.
std::optional<StageInsight> tapThroughInsight(const std::optional<OverviewFunnelModel> &model)
{
    if (!model)
        return std::nullopt;
    const auto chip = std::find_if(model->chips.cbegin(), model->chips.cend(), [](const OverviewFunnelModel::Chip &c) { return c.to == FunnelStep::pageViews; });
    if (chip == model->chips.cend())
        return std::nullopt;
    QString detail = chip->counts;
    if (chip->months && chip->months->text.best)
        detail += QStringLiteral(". ") + *chip->months->text.best;
    return plainInsight(chip->worst ? InsightKind::bad : InsightKind::neutral, chip->label, chip->text + QStringLiteral(" of impressions tapped"), detail);
}

std::optional<overview::HomeFunnel::Step> seenDownloadsStep(const QList<overview::HomeFunnel::Step> &steps)
{
    const auto step = std::find_if(steps.cbegin(), steps.cend(), [](const overview::HomeFunnel::Step &s) { return s.key == QLatin1String("seen_downloads"); });
    return step == steps.cend() ? std::nullopt : std::optional(*step);
}

// Looks for the step in the home funnel first and then in the overview of the page's first app.
std::optional<StageInsight> conversionInsight(const StageInputs &in)
{
    std::optional<overview::HomeFunnel::Step> step;
    if (in.dashboard && in.dashboard->home && in.dashboard->home->funnel)
        step = seenDownloadsStep(in.dashboard->home->funnel->steps);
    // Only a missing step leads to the app's own funnel. A home step that is there but has no rate
    // ends in no card.
    if (!step && !in.apps.isEmpty()) {
        const auto found = in.overviews.constFind(in.apps.first().id);
        if (found != in.overviews.cend() && found->funnel)
            step = seenDownloadsStep(found->funnel->steps);
    }
    if (!step || !step->rate)
        return std::nullopt;
    QStringList parts;
    // The note becomes the start of a sentence, so its first letter is raised: "below usual" turns
    // into "Below usual".
    if (!step->note.isEmpty())
        parts << step->note.left(1).toUpper() + step->note.mid(1);
    if (step->best) {
        QString best = QStringLiteral("Best ") + *step->best;
        if (step->bestEnds)
            best += QStringLiteral(", 30 days to ") + shortDayLabel(*step->bestEnds);
        parts << best;
    }
    return plainInsight(step->focus ? InsightKind::bad : InsightKind::neutral, QStringLiteral("Vs your best"), QStringLiteral("Conversion ") + *step->rate,
                        parts.join(QStringLiteral(". ")));
}

// The figures come with the funnel row the caller passes in, so a null row or one without them
// gives no card.
std::optional<StageInsight> usingInsight(const OverviewFunnelModel::Row *row)
{
    if (!row || !row->using_)
        return std::nullopt;
    const overview::HomeFunnel::Using &using_ = *row->using_;
    // The opt-in rate is a fraction and is shown in whole percent: 0.254 reads as 25%.
    const QString detail = roundedPlain(using_.devices) + QStringLiteral(" opted-in devices ") + shortDayLabel(using_.from) + QStringLiteral(" to ")
        + shortDayLabel(using_.to) + QStringLiteral(", ") + roundedPlain(using_.optIn * 100) + QStringLiteral("% of installs opt in");
    return plainInsight(InsightKind::neutral, QStringLiteral("Using it now"), QStringLiteral("~") + overview::formatCompactCount(using_.people) + QStringLiteral(" people"),
                        detail);
}

std::optional<StageInsight> moneyInsight(const StageInputs &in)
{
    const overview::OverviewMoney *money = nullptr;
    // Several apps use the money of the store's overview, a single app that of its own. Neither
    // stands in for the other.
    if (in.apps.size() >= 2) {
        if (in.dashboard && in.dashboard->money)
            money = &*in.dashboard->money;
    } else if (!in.apps.isEmpty()) {
        const auto found = in.overviews.constFind(in.apps.first().id);
        if (found != in.overviews.cend() && found->money)
            money = &*found->money;
    }
    if (!money)
        return std::nullopt;
    // Stays neutral without an earlier figure, and also when the proceeds are exactly the same.
    InsightKind kind = InsightKind::neutral;
    if (money->before && money->proceeds > *money->before)
        kind = InsightKind::good;
    else if (money->before && *money->before > money->proceeds)
        kind = InsightKind::bad;
    QString detail;
    if (money->before)
        detail = QStringLiteral("Was ") + overview::formatDollars(*money->before) + QLatin1Char(' ')
            + overviewPeriodBeforePhrase(in.period).value_or(QStringLiteral("before")) + QLatin1Char('.');
    // Starts with a space to follow the sentence on the earlier figure. Without that sentence the
    // space would lead the text, hence the trim below.
    detail += QLatin1Char(' ') + plainIntegerText(money->paying) + QStringLiteral(" paying, MRR ") + overview::formatDollars(money->mrr) + QLatin1Char('.');
    return plainInsight(kind, QStringLiteral("Money"), overview::formatDollars(money->proceeds) + QStringLiteral(" in proceeds"), detail.trimmed());
}

// The pages an action may open to be offered on this stage, as raw values because an action's
// target is stored that way. Impressions also accept the wording page.
QSet<QString> nextStepPages(FunnelStep stage)
{
    QSet<QString> pages;
    for (AppSection section : stageChildPages(stage))
        pages.insert(rawValue(section));
    if (stage == FunnelStep::impressions)
        pages.insert(rawValue(AppSection::wording));
    return pages;
}

} // namespace

// Words a change by its size. From 100, a rise to 250 has "doubled", one to 300 has "more than
// doubled", and one to 150 "brought 50 more". A fall to 50 or less has "halved", while one to 60
// "lost 40". The caller passes the direction and is expected to leave out equal values.
QString stageChangeSentence(bool up, const QString &subject, double before, double now)
{
    // A rise from zero has no ratio, so it is told as a number instead.
    if (up && before > 0 && now >= 2 * before)
        return subject + (now >= 3 * before ? QStringLiteral(" more than doubled") : QStringLiteral(" doubled"));
    if (!up && now <= before / 2)
        return subject + QStringLiteral(" halved");
    const QString n = truncatedCount(std::abs(now - before));
    const QString sentence = subject + QLatin1Char(' ') + (up ? QStringLiteral("brought") : QStringLiteral("lost")) + QLatin1Char(' ') + n + QLatin1Char(' ')
        + (up ? QStringLiteral("more") : QString());
    // A loss has no closing word, which leaves a space at the end to remove.
    return sentence.trimmed();
}

QString platformDisplayName(const QString &key)
{
    // Lowering first makes the lookup ignore case and gives the fallback an even start: "SOME
    // site" comes out as "Some Site".
    const QString lower = key.toLower();
    static const QHash<QString, QString> known {
        { QStringLiteral("tiktok"), QStringLiteral("TikTok") },       { QStringLiteral("lemon8"), QStringLiteral("Lemon8") },
        { QStringLiteral("reddit"), QStringLiteral("Reddit") },       { QStringLiteral("instagram"), QStringLiteral("Instagram") },
        { QStringLiteral("youtube"), QStringLiteral("YouTube") },     { QStringLiteral("x"), QStringLiteral("X") },
        { QStringLiteral("twitter"), QStringLiteral("X") },
    };
    if (const auto found = known.constFind(lower); found != known.cend())
        return *found;
    QString out = lower;
    bool wordStart = true;
    for (QChar &c : out) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return out;
}

// The fallback of both comparisons. It returns nothing when there is no best month or its count is
// not above zero.
std::optional<StageInsight> bestMonthInsight(FunnelStep stage, const QList<MonthCount> &months)
{
    const std::optional<MonthCount> best = bestMonth(months);
    if (!best || !best->value || !(*best->value > 0))
        return std::nullopt;
    // Searching from the back expects the months oldest first; a partial month is passed over
    // because its count is still growing.
    const auto latest = std::find_if(months.crbegin(), months.crend(), [](const MonthCount &m) { return !m.partial; });
    // Counts of the retained stage are marked as estimates, here and in the detail below.
    const QString prefix = stage == FunnelStep::retained ? QStringLiteral("~") : QString();
    StageInsight card = plainInsight(InsightKind::neutral, QStringLiteral("Best month"), best->label + QStringLiteral(": ") + prefix + overview::formatCompactCount(*best->value));
    // If the latest full month is not the best and has no count, the card goes without a detail.
    if (latest->id == best->id)
        card.detail = QStringLiteral("Your latest full month is your best.");
    else if (latest->value)
        card.detail = latest->label + QStringLiteral(" had ") + prefix + overview::formatCompactCount(*latest->value) + QLatin1Char('.');
    return card;
}

std::optional<StageInsight> whatMovedInsight(const StageInputs &in, const QList<SourceRow> &sources, const QList<MonthCount> &months)
{
    return isTrafficStage(in.stage) ? sourcesMoved(in, sources, months) : stepMoved(in, months);
}

std::optional<StageInsight> stageInsight(const StageInputs &in, const std::optional<OverviewFunnelModel> &model, const OverviewFunnelModel::Row *row)
{
    // Only page views need the model and only retained needs the row; the other stages read the
    // inputs directly and ignore both.
    switch (in.stage) {
    case FunnelStep::posts: return bestPostInsight(in);
    case FunnelStep::impressions: return rankMovesInsight(in);
    case FunnelStep::pageViews: return tapThroughInsight(model);
    case FunnelStep::downloads: return conversionInsight(in);
    case FunnelStep::retained: return usingInsight(row);
    case FunnelStep::paying: return moneyInsight(in);
    }
    return std::nullopt;
}

// Takes the first of the service's actions that fits, so the order of that list decides. An action
// fits when it leads to one of the stage's pages and, on a page with one app, belongs to that app.
std::optional<NextStep> stageNextStep(const StageInputs &in)
{
    if (in.apps.isEmpty() || !in.dashboard || !in.dashboard->home || !in.dashboard->home->actions)
        return std::nullopt;
    const QSet<QString> pages = nextStepPages(in.stage);
    for (const overview::HomeData::Action &action : *in.dashboard->home->actions) {
        if (!pages.contains(action.target.section))
            continue;
        if (in.apps.size() < 2 && action.target.appId != in.apps.first().id)
            continue;
        // A section this program cannot turn into a page is skipped, and the search goes on with
        // the next action.
        const auto page = appSectionFromRaw(action.target.section);
        if (!page)
            continue;
        NextStep step;
        // The text arrives in segments, which are joined as they are; any spaces between them must
        // be part of the segments.
        for (const overview::HomeData::Segment &segment : action.action)
            step.headline += segment.text;
        if (!action.reason.isEmpty())
            step.detail = action.reason;
        step.button = action.button;
        step.page = *page;
        // The app is set only on a page of several, where the target would otherwise be open; with
        // one app it is already known.
        if (in.apps.size() >= 2)
            step.appId = action.target.appId;
        return step;
    }
    return std::nullopt;
}

QString changeBarText(double change)
{
    // The sign is added by hand to the size of the change, so a loss gets the typographic minus.
    // Zero reads "+0".
    return (change >= 0 ? QStringLiteral("+") : kMinus) + truncatedCount(std::abs(change));
}

QString rankPillText(const std::optional<qint64> &rank)
{
    if (!rank)
        return text::dash;
    return QStringLiteral("#") + plainIntegerText(*rank);
}

bool moveImproved(const AppOverviewData::Move &move)
{
    // A lower rank is better and a missing one counts as 999. Going from none to 40 is an
    // improvement, from 40 to none is not, and missing on both sides is not either.
    return move.after.value_or(999) < move.before.value_or(999);
}

QString moveChangeText(const AppOverviewData::Move &move)
{
    // Without an earlier rank there is no difference to show, so the text says whether the search
    // is ranked now.
    if (!move.before)
        return move.after ? QStringLiteral("New") : QStringLiteral("Out");
    if (!move.after)
        return QStringLiteral("Out");
    // From 12 to 7 reads as the up mark and 5, from 7 to 12 as the down mark and 5; the mark
    // carries the direction, so the number has no sign.
    const qint64 before = *move.before;
    const qint64 after = *move.after;
    // Ranks are small; the difference of two far-apart 64-bit values reads as the largest one.
    return (after < before ? text::up : text::down) + plainIntegerText(saturatedMagnitude(saturatedDifference(before, after)));
}

} // namespace velmora::stages

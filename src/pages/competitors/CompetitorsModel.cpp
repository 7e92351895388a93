/*
 * Turns the tracked apps and their weekly rival data into the rows, cards and sentences of the
 * competitors page. The functions keep no state between calls. rivalPairs joins each app with its
 * competitors and their weeks, and most of the others work on that list. A pair may have no week,
 * so whatever needs one skips such pairs. A week counts the shared searches and those where the
 * rival is ahead; your side is the difference, so ties count for you.
 */
#include "pages/competitors/CompetitorsModel.h"

#include "design/DayText.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "platform/Saturating.h"

#include <algorithm>

namespace velmora::competitors {

namespace {

// A missing list counts as 0, the same as an empty one.
qsizetype moverCount(const std::optional<QList<OverviewRivals::Mover>> &movers)
{
    return movers ? movers->size() : 0;
}

// Looks up the owning app first and the rival within it. A gap at either step gives no week, which
// callers treat differently from a week of zeros.
std::optional<OverviewRivals::Rival> weekOf(const RivalData &data, const QString &appId, const QString &rivalId)
{
    const auto app = data.weeks.constFind(appId);
    if (app == data.weeks.cend())
        return std::nullopt;
    const auto week = app->constFind(rivalId);
    if (week == app->cend())
        return std::nullopt;
    return *week;
}

// Flattens the movers of all pairs into one list, in pair order and then in each week's own order,
// so one pair can fill several entries.
QList<PassEntry> passList(const QList<RivalPair> &pairs, bool youPassed)
{
    QList<PassEntry> entries;
    for (const RivalPair &pair : pairs) {
        if (!pair.week)
            continue;
        const auto &movers = youPassed ? pair.week->youPassed : pair.week->passedYou;
        // value_or returns a list of its own, which the loop keeps alive; a missing list is walked
        // as an empty one.
        for (const OverviewRivals::Mover &mover : movers.value_or(QList<OverviewRivals::Mover> {}))
            entries.append({ pair, mover });
    }
    return entries;
}

// One pass leaves the label bare; three turn "Passed you" into "Passed you 3x".
QString countedLabel(const QString &label, qsizetype count)
{
    return count == 1 ? label : label + QLatin1Char(' ') + plainIntegerText(count) + QLatin1Char('x');
}

} // namespace

// These words are also what rivalRole is matched against in roleOf and roleSlots, so changing one
// here stops tracked apps that carry the old word from matching.
QString roleRaw(RivalRole role)
{
    switch (role) {
    case RivalRole::leader:
        return QStringLiteral("leader");
    case RivalRole::target:
        return QStringLiteral("target");
    case RivalRole::peer:
        return QStringLiteral("peer");
    }
    return {};
}

// Only the first letter is raised: "leader" becomes "Leader".
QString roleTag(RivalRole role)
{
    const QString raw = roleRaw(role);
    return raw.left(1).toUpper() + raw.mid(1);
}

QString roleTitle(RivalRole role)
{
    return roleRaw(role).toUpper();
}

// The match is exact and case-sensitive, so "Leader" or an unknown word gives no role, just as a
// missing value does.
std::optional<RivalRole> roleOf(const std::optional<QString> &rivalRole)
{
    if (!rivalRole)
        return std::nullopt;
    for (RivalRole role : kRivalRoles) {
        if (*rivalRole == roleRaw(role))
            return role;
    }
    return std::nullopt;
}

// A competitor without a week still gets its pair, so the list covers every competitor found for
// the given apps.
QList<RivalPair> rivalPairs(const QList<TrackedApp> &apps, const QList<TrackedApp> &tracked, const RivalData &data)
{
    QList<RivalPair> pairs;
    for (const TrackedApp &app : apps) {
        for (const TrackedApp &rival : competitorsOf(tracked, app.id))
            pairs.append({ app, rival, weekOf(data, app.id, rival.id) });
    }
    return pairs;
}

// Pairs without a week are dropped, so an index here need not match the same index in pairs;
// closestFight goes back by ids for that reason.
std::vector<RivalWeek> rivalWeeks(const QList<RivalPair> &pairs)
{
    std::vector<RivalWeek> weeks;
    for (const RivalPair &pair : pairs) {
        if (!pair.week)
            continue;
        weeks.push_back({ pair.app.id, pair.rival.id, pair.week->ahead, pair.week->shared, moverCount(pair.week->passedYou),
                          moverCount(pair.week->youPassed) });
    }
    return weeks;
}

CompetitorsHeadline competitorsHeadline(const RivalTotals &totals, qsizetype appCount)
{
    CompetitorsHeadline headline;
    headline.metric = QStringLiteral("Ahead on ") + plainIntegerText(totals.behind) + QStringLiteral(" of ") + plainIntegerText(totals.shared);
    headline.sentence = QStringLiteral("shared searches with ") + plainIntegerText(totals.rivals)
        + (totals.rivals == 1 ? QStringLiteral(" rival") : QStringLiteral(" rivals"));
    // One app needs no count; the ending appears from two apps up.
    if (appCount >= 2)
        headline.sentence += QStringLiteral(" across ") + plainIntegerText(appCount) + QStringLiteral(" apps");
    if (totals.passedYou == 0 && totals.youPassed == 0) {
        headline.delta = { QStringLiteral("No passes this week"), std::nullopt };
        return headline;
    }
    // Equal counts above zero get neither arrow nor verdict. With 3 passes by you and 1 by them
    // the text is "▲ You passed 3, 1 passed you this week".
    QString prefix;
    if (totals.youPassed > totals.passedYou) {
        prefix = QStringLiteral("▲ ");
        headline.delta.good = true;
    } else if (totals.youPassed < totals.passedYou) {
        prefix = QStringLiteral("▼ ");
        headline.delta.good = false;
    }
    headline.delta.text = prefix + QStringLiteral("You passed ") + plainIntegerText(totals.youPassed) + QStringLiteral(", ")
        + plainIntegerText(totals.passedYou) + QStringLiteral(" passed you this week");
    return headline;
}

// True from half of the shared searches up: 5 of 10 compares 5 with 5 and holds, while 4 of 9
// compares 4 with 5 and doesn't.
bool HeadToHeadRow::good() const
{
    // 2 × youAhead < shared, without doubling past 64 bits.
    return youAhead >= shared - youAhead;
}

QString HeadToHeadRow::figure() const
{
    return plainIntegerText(youAhead) + QStringLiteral(" of ") + plainIntegerText(shared);
}

QString HeadToHeadRow::help() const
{
    return QStringLiteral("You're ahead or tied on ") + plainIntegerText(youAhead) + QStringLiteral(" of ") + plainIntegerText(shared)
        + QStringLiteral(" searches you both rank for");
}

HeadToHead headToHead(const QList<RivalPair> &pairs)
{
    HeadToHead card;
    for (const RivalPair &pair : pairs) {
        if (!pair.week || pair.week->shared <= 0)
            continue;
        const qint64 shared = pair.week->shared;
        // A lead above the shared count would make your side negative: 10 shared with 12 ahead
        // gives -2, raised to 0. The rival's own count is stored as it came, and segmentWidths
        // limits it when drawing.
        card.rows.append({ pair, std::max<qint64>(saturatedDifference(shared, pair.week->ahead), 0), pair.week->ahead, shared });
    }
    // A stable sort keeps rows with equal shared counts in pair order. The largest count then
    // comes first, which is why the scale can be read from the first row.
    std::stable_sort(card.rows.begin(), card.rows.end(), [](const HeadToHeadRow &a, const HeadToHeadRow &b) { return a.shared > b.shared; });
    if (!card.rows.isEmpty())
        card.scale = card.rows.first().shared;
    return card;
}

// Scales a row against the longest one, so that bars can be compared between rows. With scale 40
// and width 200 one search is 5 wide; a row of 20 shared, 12 yours and 8 theirs gives 60 and 40,
// half the full width.
SegmentWidths segmentWidths(const HeadToHeadRow &row, qint64 scale, qreal width)
{
    if (scale <= 0 || width <= 0 || row.shared <= 0)
        return {};
    // Counts outside 0..shared (a negative lead, or one above the shared searches) are drawn within it.
    const qreal shared = qreal(std::min(row.shared, scale));
    const qreal you = std::clamp(qreal(row.youAhead), 0.0, shared);
    // Their part is limited to what yours leaves, so both together never pass the row's shared
    // length. As you is at most shared, the upper bound can't fall below 0, which std::clamp
    // requires.
    const qreal them = std::clamp(qreal(row.themAhead), 0.0, shared - you);
    const qreal unit = width / qreal(scale);
    return { you * unit, them * unit };
}

QString ClosestFight::detail() const
{
    return QStringLiteral("You ") + plainIntegerText(you) + QStringLiteral(", them ") + plainIntegerText(them) + QStringLiteral(" of ")
        + plainIntegerText(shared) + QStringLiteral(" shared");
}

std::optional<ClosestFight> closestFight(const QList<RivalPair> &pairs)
{
    const std::optional<RivalWeek> closest = closestRival(rivalWeeks(pairs));
    if (!closest)
        return std::nullopt;
    // Both ids must match, because the same rival id may be paired with more than one app.
    for (const RivalPair &pair : pairs) {
        if (pair.week && pair.app.id == closest->appId && pair.rival.id == closest->rivalId)
            return ClosestFight { pair, saturatedDifference(pair.week->shared, pair.week->ahead), pair.week->ahead, pair.week->shared };
    }
    return std::nullopt;
}

std::optional<RivalPair> latestUpdate(const QList<RivalPair> &pairs)
{
    std::optional<RivalPair> latest;
    for (const RivalPair &pair : pairs) {
        if (!pair.week || !pair.week->update)
            continue;
        // Only a strictly later update replaces the one held, so the earlier pair wins a tie.
        // latest is set only from pairs with a week and an update, so both can be read here
        // unchecked.
        if (!latest || pair.week->update->on > latest->week->update->on)
            latest = pair;
    }
    return latest;
}

QList<PassEntry> passedYouList(const QList<RivalPair> &pairs)
{
    return passList(pairs, false);
}

QList<PassEntry> youPassedList(const QList<RivalPair> &pairs)
{
    return passList(pairs, true);
}

// Being passed takes precedence: your own passes are gathered only when no rival passed you. The
// card names the first entry in pair order, while its label counts the whole list.
PassesCard passesCard(const QList<RivalPair> &pairs)
{
    PassesCard card;
    const QList<PassEntry> passedYou = passedYouList(pairs);
    const QList<PassEntry> youPassed = passedYou.isEmpty() ? youPassedList(pairs) : QList<PassEntry> {};
    const QList<PassEntry> &list = passedYou.isEmpty() ? youPassed : passedYou;
    if (list.isEmpty()) {
        card.label = QStringLiteral("Passes");
        card.headline = QStringLiteral("No one passed");
        card.detail = QStringLiteral("This week");
        return card;
    }
    const PassEntry &first = list.first();
    card.pair = first.pair;
    card.headline = first.pair.rival.name + QStringLiteral(" on ") + first.mover.term;
    // In both directions a mover's after is shown as their rank and its before as yours; passHelp
    // reads them the same way.
    const QString theirs = moverRankText(first.mover.after);
    const QString yours = moverRankText(first.mover.before);
    if (!passedYou.isEmpty()) {
        card.kind = InsightKind::bad;
        card.label = countedLabel(QStringLiteral("Passed you"), list.size());
        card.detail = QStringLiteral("Them ") + theirs + QStringLiteral(", you ") + yours;
    } else {
        card.kind = InsightKind::good;
        card.label = countedLabel(QStringLiteral("You passed"), list.size());
        card.detail = QStringLiteral("You ") + yours + QStringLiteral(", them ") + theirs;
    }
    return card;
}

// Fills the slots in the order of kRivalRoles. The first competitor holding a role takes its slot,
// and a role nobody holds keeps an empty one. The checked access would throw if there were more
// roles than the three slots.
std::array<RoleSlot, 3> roleSlots(const TrackedApp &app, const QList<TrackedApp> &tracked, const RivalData &data)
{
    const QList<TrackedApp> competitors = competitorsOf(tracked, app.id);
    std::array<RoleSlot, 3> filled;
    for (std::size_t i = 0; i < kRivalRoles.size(); ++i) {
        RoleSlot &slot = filled.at(i);
        slot.role = kRivalRoles.at(i);
        for (const TrackedApp &competitor : competitors) {
            if (competitor.rivalRole == roleRaw(slot.role)) {
                slot.competitor = competitor;
                slot.week = weekOf(data, app.id, competitor.id);
                break;
            }
        }
        if (!slot.competitor)
            slot.checked = data.autoChecked.value(app.id, true);
    }
    return filled;
}

// Takes in competitors whose role word roleOf doesn't know as well as those with none, with or
// without a week.
QList<RivalPair> otherRivals(const QList<RivalPair> &pairs)
{
    QList<RivalPair> others;
    for (const RivalPair &pair : pairs) {
        if (!roleOf(pair.rival.rivalRole))
            others.append(pair);
    }
    return others;
}

// One app explicitly marked as unchecked is enough for the first message. Apps without an entry
// don't trigger it, and an empty app list falls through to the second.
QString emptyPageMessage(const QList<TrackedApp> &apps, const RivalData &data, const QString &serviceHost)
{
    for (const TrackedApp &app : apps) {
        const auto checked = data.autoChecked.constFind(app.id);
        if (checked != data.autoChecked.cend() && !*checked)
            return QStringLiteral("Velmora picks a Leader, a Target and a Peer after your keywords' first daily check. Add a few keywords "
                                  "under Rankings to start.");
    }
    return QStringLiteral("Not enough apps rank on your searches yet. Track more keywords on ") + serviceHost
        + QStringLiteral(" to map your field.");
}

// Rank 7 reads "#7"; a missing rank reads as a dash.
QString moverRankText(const std::optional<qint64> &rank)
{
    return rank ? QLatin1Char('#') + plainIntegerText(*rank) : QStringLiteral("–");
}

QString shippedText(const OverviewRivals::Update &update)
{
    return QStringLiteral("Shipped v") + update.version + QStringLiteral(" on ") + shortDayLabelOrAsIs(update.on);
}

QString aheadBarHelp(const OverviewRivals::Rival &week)
{
    return QStringLiteral("They're ahead of you on ") + plainIntegerText(week.ahead) + QStringLiteral(" of ") + plainIntegerText(week.shared)
        + QStringLiteral(" searches you both rank for");
}

// A mover with before 4 and after 6 reads "You passed them: your #4 vs #6".
QString passHelp(const OverviewRivals::Mover &mover, bool youPassed)
{
    if (youPassed)
        return QStringLiteral("You passed them: your ") + moverRankText(mover.before) + QStringLiteral(" vs ") + moverRankText(mover.after);
    return QStringLiteral("They passed you: ") + moverRankText(mover.after) + QStringLiteral(" vs your ") + moverRankText(mover.before);
}

qreal aheadFraction(const OverviewRivals::Rival &week)
{
    if (week.shared <= 0)
        return 0;
    // Both counts are converted before dividing, as whole-number division would turn 3 of 4 into 0
    // instead of 0.75. The clamp holds a lead above the shared count at a full bar.
    return std::clamp(qreal(week.ahead) / qreal(week.shared), 0.0, 1.0);
}

} // namespace velmora::competitors

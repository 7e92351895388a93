/*
 * Turns event records into the texts, tones, counts and rectangles that the card and the detail
 * show. The functions keep no state between calls, so they can be called again on each refresh. An
 * event list is filtered first and the pick is then an index into that filtered list, not into the
 * full one. The status string steers much of the rest: which event is preferred, what the badge
 * says and which note appears. The takeaway and the summary lines count rises and falls through
 * the same two helpers, so their figures agree.
 */
#include "pages/posts/CampaignModel.h"

#include "design/DayText.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/posts/MarketingTexts.h"
#include "pages/posts/MarketingWords.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::posts {

namespace {

// A search that entered the results counts as climbed too: up 4 and entered 2 give 6.
std::int64_t campaignClimbed(const Summary &summary)
{
    return saturatedSum(summary.up, summary.entered);
}

// The mirror of campaignClimbed(): searches that dropped out count as fallen along with those that
// moved down.
std::int64_t campaignFell(const Summary &summary)
{
    return saturatedSum(summary.down, summary.dropped);
}

} // namespace

std::vector<Event> shownEvents(const std::vector<Event> &events, const QString &filter)
{
    if (filter == u"all")
        return events;
    std::vector<Event> out;
    for (const Event &event : events) {
        if (event.kind == filter)
            out.push_back(event);
    }
    return out;
}

// Decides both which events are preferred for the detail and whether the detail shows its takeaway
// and keyword panels. Any other status, an unknown one included, counts as not measured.
bool isMeasuredStatus(const QString &status)
{
    return status == u"ready" || status == u"partial";
}

std::optional<std::size_t> pickedEventIndex(const std::vector<Event> &shown, const std::optional<QString> &selectedId)
{
    if (shown.empty())
        return std::nullopt;
    if (selectedId) {
        // A clicked event wins even when it is unmeasured or overlapped. If two events share the
        // id, the first is taken.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].id == *selectedId)
                return i;
        }
    }
    // This needs a pass of its own, since a later event without a stronger overlap must beat an
    // earlier one that has it. For a pending event, an overlapped partial one and a clear ready
    // one, this pass gives 2. Without the ready one, the next pass gives 1; with the pending one
    // alone, the result is 0.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (isMeasuredStatus(shown[i].status) && !hasStrongerOverlap(shown[i]))
            return i;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (isMeasuredStatus(shown[i].status))
            return i;
    }
    return 0;
}

std::vector<KindSegment> kindSegments(const std::vector<Event> &events)
{
    // The first segment counts every event, also one whose kind is not among the three below, so
    // the other counts can add up to less.
    std::vector<KindSegment> out{{QStringLiteral("all"), QStringLiteral("All ") + plainIntegerText(std::int64_t(events.size()))}};
    // The order of this list is the order of the segments, whatever the order of the events.
    for (const QString &kind : {QStringLiteral("giveaway"), QStringLiteral("post"), QStringLiteral("release")}) {
        const auto count = std::count_if(events.cbegin(), events.cend(), [&](const Event &e) { return e.kind == kind; });
        if (count > 0)
            out.push_back({kind, mktLabel(mktKindTitles(), kind) + QLatin1Char(' ') + plainIntegerText(std::int64_t(count))});
    }
    return out;
}

QString eventSymbol(const QString &kind)
{
    if (kind == u"giveaway")
        return QStringLiteral("gift");
    if (kind == u"release")
        return QStringLiteral("shippingbox");
    // Posts and any unknown kind end up here.
    return QStringLiteral("megaphone");
}

QString eventListTitle(const Event &event)
{
    // A giveaway that has posts takes the first post's title too; only releases always keep the
    // event title.
    if (event.kind != u"release" && !event.posts.empty())
        return event.posts.front().title;
    return eventTitle(event);
}

double listDetailListWidth(const ListDetailMetrics &metrics, double width)
{
    // The list gets what the detail's minimum, both gaps and the divider leave over, held between
    // its bounds. With the default metrics a width of 700 leaves 700 - 420 - 32 - 1 = 247. A width
    // of 800 leaves 347, cut to 270, and 600 leaves 147, raised to 190.
    return std::min(std::max(metrics.listMin, width - metrics.detailMin - 2 * metrics.gap - 1), metrics.listMax);
}

double listDetailDetailWidth(const ListDetailMetrics &metrics, double width)
{
    // The detail takes the rest, so it is the one that shrinks when space is short: 700 gives it
    // 420, but 600 gives 600 - 190 - 33 = 377, below its minimum. Below a width of 223 the rest
    // would be negative and becomes 0.
    return std::max(width - listDetailListWidth(metrics, width) - 2 * metrics.gap - 1, 0.0);
}

ListDetailPlacement placeListDetail(const ListDetailMetrics &metrics, QPointF origin, double width,
                                    const std::function<double(double)> &detailHeightAt, std::optional<double> boundsHeight)
{
    const double list = listDetailListWidth(metrics, width);
    const double detail = listDetailDetailWidth(metrics, width);
    // The widths must be settled first, because the detail's height depends on its width and the
    // list's height depends on the detail's.
    const double detailHeight = detailHeightAt ? std::max(0.0, detailHeightAt(detail)) : 0.0;
    // With the default bounds a detail of 500 gives a list of 500, one of 100 gives 240, and one
    // of 900 gives 720 while the whole layout asks for 900. Without a detail the list takes its
    // minimum.
    const double listHeight = std::min(std::max(detailHeight, metrics.listMinHeight), metrics.listMaxHeight);
    ListDetailPlacement out;
    out.height = std::max(listHeight, detailHeight);
    out.list = QRectF(origin.x(), origin.y(), list, listHeight);
    // A container taller than the content can pass its own height here, so that the divider runs
    // all the way down.
    out.divider = QRectF(origin.x() + list + metrics.gap, origin.y(), 1, boundsHeight.value_or(out.height));
    if (detailHeightAt)
        out.detail = QRectF(origin.x() + list + 2 * metrics.gap + 1, origin.y(), detail, detailHeight);
    return out;
}

StatusBadgeText statusBadgeText(const Event &event)
{
    StatusBadgeText out;
    const QString &status = event.status;
    if (status == u"pending") {
        out.text = QStringLiteral("Waiting for the first reading");
    } else if (status == u"no-baseline") {
        out.text = QStringLiteral("No ranks from before");
    } else if (status == u"partial" && event.afterDays != 0) {
        // This test must come before the plain partial one. A partial event with 3 days after
        // reads "3 of 7 days after"; with 0 days after and 2 burst days it falls through to "2 of
        // 3 days".
        out.text = QStringLiteral("Early \u00B7 ") + plainIntegerText(event.afterDays) + QStringLiteral(" of 7 days after");
        out.tone = MktTone::orange;
    } else if (status == u"partial") {
        out.text = QStringLiteral("Burst only \u00B7 ") + plainIntegerText(event.duringDays) + QStringLiteral(" of 3 days");
        out.tone = MktTone::orange;
    } else {
        out.text = QStringLiteral("Complete");
        out.tone = MktTone::ube;
    }
    // The help names all three windows whatever the status, so a pending event shows them as well.
    const Windows &w = event.windows;
    const auto s = [](const QString &day) { return dayText(day); };
    out.help = QStringLiteral("Before: ") + s(w.before.start) + QStringLiteral(" to ") + s(w.before.end)
        + QStringLiteral(". Burst: ") + s(w.during.start) + QStringLiteral(" to ") + s(w.during.end)
        + QStringLiteral(". After: ") + s(w.after.start) + QStringLiteral(" to ") + s(w.after.end) + QLatin1Char('.');
    return out;
}

TakeawayText takeawayText(const Event &event)
{
    const Summary &n = event.niche.during;
    const Summary &c = event.crowded.during;
    const Summary &a = event.niche.after;
    TakeawayText out;
    // Returning here leaves the other two sentences unset, and it keeps keywordGroupClause() from
    // being called when neither group has a measured search.
    if (n.measured == 0 && c.measured == 0) {
        out.noneRanked = true;
        out.lead = QStringLiteral("None of your searches ranked around this.");
        return out;
    }
    out.lead = QStringLiteral("In the first 3 days, ") + keywordGroupClause(QStringLiteral("niche"), n) + QStringLiteral("; ")
        + keywordGroupClause(QStringLiteral("crowded"), c) + QLatin1Char('.');
    if (event.afterDays > 0 && a.measured >= 1) {
        // The lift faded only if there was one: 5 climbed in the burst and 3 afterwards is a fade,
        // while 5 and 5, or 0 and 0, is not.
        const bool faded = n.measured >= 1 && campaignClimbed(n) > 0 && campaignClimbed(a) < campaignClimbed(n);
        out.after = (event.afterDays < 7 ? QStringLiteral("So far after the burst") : QStringLiteral("A week on"))
            + QStringLiteral(", ") + plainIntegerText(campaignClimbed(a))
            + QStringLiteral(" niche searches were still higher than before")
            + (faded ? QStringLiteral(", so part of the lift faded") : QString()) + QLatin1Char('.');
    }
    // Both counts must be at least 1 because they are divisors below. A stronger overlapping event
    // also rules the sentence out, since the moves may be its doing.
    if (n.measured >= 1 && c.measured >= 1 && !hasStrongerOverlap(event)) {
        const double nicheShare = double(campaignClimbed(n)) / double(n.measured);
        const double crowdedShare = double(campaignClimbed(c)) / double(c.measured);
        // The shares are compared by difference, not by ratio. Niche 6 of 10 against crowded 2 of
        // 10 is 0.6 - 0.2 = 0.4 and passes; 3 of 10 against 2 of 10 is about 0.1 and does not.
        if (nicheShare - crowdedShare >= 0.15)
            out.pattern = QStringLiteral(
                "Niche terms responded far more than crowded ones, which is the usual pattern for a download burst.");
    }
    return out;
}

std::optional<QString> eventViewsText(const Event &event)
{
    // Only a missing count gives no text; a known count of 0 still gets one.
    if (!event.views)
        return std::nullopt;
    return mktCountText(*event.views) + QStringLiteral(" views");
}

std::optional<QString> changedFieldsText(const Event &event)
{
    if (!event.release || event.release->changed.isEmpty())
        return std::nullopt;
    return QStringLiteral("Changed: ") + event.release->changed.join(QStringLiteral(", "))
        + QStringLiteral(". The Releases view has the word-by-word view.");
}

std::optional<OverlapNote> overlapNote(const Event &event)
{
    if (event.overlaps.empty())
        return std::nullopt;
    OverlapNote out;
    // One flag picks the opening words here and the colours of the note in the detail, so the two
    // can't disagree.
    out.stronger = hasStrongerOverlap(event);
    QStringList parts;
    for (const Overlap &overlap : event.overlaps)
        parts << overlap.label + QStringLiteral(" (") + dayText(overlap.date) + QLatin1Char(')');
    out.text = (out.stronger ? QStringLiteral("A bigger event lands in this window, so most of these moves are likely its doing: ")
                             : QStringLiteral("Also in this window: "))
        + parts.join(QStringLiteral(", ")) + QStringLiteral(". Ranks can't tell these apart.");
    return out;
}

std::optional<QString> statusNote(const Event &event)
{
    if (event.status == u"no-baseline")
        return QStringLiteral("Rank tracking started after this, so there's nothing to compare against.");
    if (event.status == u"pending")
        return QStringLiteral("The first reading after this lands on ") + dayText(event.windows.during.start)
            + QLatin1Char('.');
    return std::nullopt;
}

// Each spec points at a group inside the given event and copies nothing. The event must outlive
// the result, so don't pass a temporary. Niche and crowded come back even when they hold no
// keywords.
std::vector<GroupPanelSpec> groupPanels(const Event &event)
{
    std::vector<GroupPanelSpec> out{
        {QStringLiteral("Niche searches"), QStringLiteral("Fewer than 3 of the top 5 rivals have the phrase in their name."), &event.niche},
        {QStringLiteral("Crowded searches"), QStringLiteral("3+ of the top 5 rivals have the phrase in their name."), &event.crowded},
    };
    if (!event.unclassified.keywords.empty())
        out.push_back({QStringLiteral("Not yet classified"), QStringLiteral("No search snapshot yet for these searches."),
                       &event.unclassified});
    return out;
}

std::size_t shownMoveCount(std::size_t total, bool expanded)
{
    // With the cap of 8, a folded panel of 11 moves shows 8 and "+ 3 more"; one of 8 shows all and
    // has no such text.
    return expanded ? total : std::min(total, kPanelRowCap);
}

std::optional<QString> moreMovesText(std::size_t total, bool expanded)
{
    const std::size_t shown = shownMoveCount(total, expanded);
    // Past this check total is greater than shown, so the unsigned subtraction below can't wrap
    // round.
    if (shown >= total)
        return std::nullopt;
    return QStringLiteral("+ ") + plainIntegerText(std::int64_t(total - shown)) + QStringLiteral(" more");
}

SummaryLineText summaryLineText(const QString &word, const Summary &summary)
{
    // The median stays unset when it is missing, not finite or too small to show: 0.04 times 10
    // rounds to 0 and is left out, while 0.06 rounds to 1 and is shown.
    SummaryLineText out;
    out.word = word + QLatin1Char(':');
    const std::int64_t climbed = campaignClimbed(summary);
    const std::int64_t fell = campaignFell(summary);
    out.up = text::up + QLatin1Char(' ') + plainIntegerText(climbed);
    out.upStrong = climbed >= 1;
    out.down = text::down + QLatin1Char(' ') + plainIntegerText(fell);
    out.downStrong = fell >= 1;
    out.steady = QStringLiteral("\u00B7 ") + plainIntegerText(summary.steady) + QStringLiteral(" steady");
    // A median that rounds to nothing at one digit would read "+0" or "−0": it is left out like a zero.
    if (summary.medianDelta && std::isfinite(*summary.medianDelta) && std::round(*summary.medianDelta * 10) != 0)
        out.median = QStringLiteral("\u00B7 median ") + formatSignedNumber(*summary.medianDelta, 1);
    return out;
}

RankCellText rankCellText(const std::optional<RankStat> &stat)
{
    // Two kinds of absence are kept apart: no reading at all gives "n/a", while a reading that
    // found no rank gives a dash and a help text.
    if (!stat)
        return {QStringLiteral("n/a"), true, std::nullopt};
    if (!stat->rank)
        return {text::dash, false, QStringLiteral("Not in the results")};
    return {QLatin1Char('#') + plainIntegerText(*stat->rank), false, std::nullopt};
}

MoveMarkerText moveMarkerText(const QString &move, std::optional<std::int64_t> delta)
{
    // The arrow gives the direction, so the delta is printed as a magnitude without its sign.
    // Without a delta the tone remains but the marker is empty.
    if (move == u"up")
        return {MktTone::green, delta ? text::up + plainIntegerText(saturatedMagnitude(*delta)) : QString()};
    if (move == u"entered")
        return {MktTone::green, QStringLiteral("new")};
    if (move == u"down") {
        if (!delta)
            return {MktTone::red, QString()};
        return {MktTone::red, text::down + plainIntegerText(saturatedMagnitude(*delta))};
    }
    if (move == u"dropped")
        return {MktTone::red, QStringLiteral("out")};
    // Any other move, an unknown one included, is neutral and has no marker.
    return {MktTone::secondary, QString()};
}

QString termHelp(const KeywordMove &move, const QMap<QString, Crowding> &crowding)
{
    const auto found = crowding.constFind(move.keywordId);
    // The end check has to come first, as found can't be dereferenced there. A keyword without an
    // entry and one without rivals both fall back to the term.
    if (found == crowding.constEnd() || found->exactRivals.isEmpty())
        return move.term;
    return QStringLiteral("Top-5 rivals with this phrase in their name: ") + found->exactRivals.join(QStringLiteral(", "));
}

} // namespace velmora::posts

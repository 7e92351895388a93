/*
 * Turns release payloads into the values the pages show: indexes, sorted lists, advice and
 * headline texts. The functions keep no state and build on one another: moveGain gives a keyword a
 * signed number, linkedMoves gathers the nonzero ones for the best and worst picks, and
 * latestReleaseIndex fills the per-app entries that the all-apps advice and headline then read.
 * Sums and differences of payload counts saturate, so extreme numbers stick at the limit instead
 * of overflowing. The rivaloverview types decode only what rivalMarksFromOverview needs.
 */
#include "pages/releases/ReleaseModel.h"

#include "design/DayText.h"
#include "design/DistinctKey.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/releases/ReleaseTexts.h"
#include "platform/Saturating.h"
#include "platform/WebLink.h"

#include <QUrl>

#include <algorithm>

namespace velmora::releases {

namespace {

QString searchWord(std::int64_t count)
{
    return count == 1 ? QStringLiteral("search") : QStringLiteral("searches");
}

} // namespace

// A lower rank number is better, so a positive gain is a climb: 12 to 8 gives 4. A movement word
// other than the four tested here gives no value, which linkedMoves and rankMovesOrder count as 0.
std::optional<std::int64_t> moveGain(const KeywordImpact &keyword)
{
    const auto before = keyword.rankBefore();
    const auto after = keyword.rankAfter();
    if (keyword.movement == QLatin1String("up") || keyword.movement == QLatin1String("down")) {
        // The payload's own delta goes first. The ranks are subtracted only without it, and then
        // one missing rank leaves the gain unknown.
        if (keyword.delta)
            return keyword.delta;
        if (before && after)
            return saturatedDifference(*before, *after);
        return std::nullopt;
    }
    if (keyword.movement == QLatin1String("entered")) {
        if (!after)
            return std::nullopt;
        // A search from outside the top 100 starts at 101, so entering at 8 counts 93 places.
        // Capping the new rank keeps a rank of 150 at 0 instead of -49.
        return saturatedDifference(101, std::min<std::int64_t>(*after, 101));
    }
    if (keyword.movement == QLatin1String("dropped")) {
        if (!before)
            return std::nullopt;
        // The mirror of entering: a drop from 8 gives 8 - 101 = -93. A rank already past 100 gives
        // 0, since 150 - 101 would turn the drop into a gain of 49.
        return *before <= 100 ? saturatedDifference(*before, 101) : 0;
    }
    return std::nullopt;
}

// The result follows payload order, events first and keywords within them, and that order settles
// ties for the best and worst picks. A move's event index is valid only for this same payload.
std::vector<ReleaseLinkedMove> linkedMoves(const ReleasesPayload &payload)
{
    std::vector<ReleaseLinkedMove> moves;
    for (std::size_t i = 0; i < payload.events.size(); ++i) {
        const Impact &impact = payload.events[i].impact;
        if (!impact.hasRead())
            continue;
        for (const KeywordImpact &keyword : impact.keywords) {
            if (keyword.linkedWords.empty())
                continue;
            // An unknown gain becomes 0 and is dropped along with the moves that stood still, so a
            // stored gain is either positive or negative.
            const std::int64_t gain = moveGain(keyword).value_or(0);
            if (gain != 0)
                moves.push_back({i, keyword, keyword.linkedWords.front(), gain});
        }
    }
    return moves;
}

// The strict comparison keeps the first of equal gains: of 5, 9 and 9 the first 9 stays. A payload
// with only falls gives none, not its smallest fall.
std::optional<ReleaseLinkedMove> bestLinkedMove(const ReleasesPayload &payload)
{
    std::optional<ReleaseLinkedMove> best;
    for (ReleaseLinkedMove &move : linkedMoves(payload)) {
        if (move.gain > 0 && (!best || move.gain > best->gain))
            best = std::move(move);
    }
    return best;
}

// The negative mirror of bestLinkedMove, so one move cannot be both best and worst.
std::optional<ReleaseLinkedMove> worstLinkedMove(const ReleasesPayload &payload)
{
    std::optional<ReleaseLinkedMove> worst;
    for (ReleaseLinkedMove &move : linkedMoves(payload)) {
        if (move.gain < 0 && (!worst || move.gain < worst->gain))
            worst = std::move(move);
    }
    return worst;
}

// As a sort comparator this must stay strict, with equal keywords comparing false both ways. Only
// the size of a gain counts, not its direction: an unlinked fall of 9 precedes an unlinked climb
// of 4, yet follows a linked search whose gain is unknown.
bool rankMovesOrder(const KeywordImpact &a, const KeywordImpact &b)
{
    const bool aLinked = !a.linkedWords.empty();
    const bool bLinked = !b.linkedWords.empty();
    if (aLinked != bLinked)
        return aLinked;
    return saturatedMagnitude(moveGain(a).value_or(0)) > saturatedMagnitude(moveGain(b).value_or(0));
}

std::vector<KeywordImpact> rankMovesList(const Impact &impact)
{
    // The watch list keeps its own order, by rank before the change, and does not go through
    // rankMovesOrder.
    if (!impact.hasRead())
        return keywordsToWatch(impact.keywords);
    std::vector<KeywordImpact> moved;
    std::copy_if(impact.keywords.begin(), impact.keywords.end(), std::back_inserter(moved),
                 [](const KeywordImpact &keyword) { return isRealMove(keyword.movement); });
    std::stable_sort(moved.begin(), moved.end(), rankMovesOrder);
    return moved;
}

// Sorts before narrowing, so either result comes best rank first. Linked searches are returned
// alone and uncut; only the fallback is held to eight. Of 12 ranked searches with 10 linked, 10
// come back; with none linked, 8.
std::vector<KeywordImpact> keywordsToWatch(const std::vector<KeywordImpact> &keywords)
{
    std::vector<KeywordImpact> ranked;
    std::copy_if(keywords.begin(), keywords.end(), std::back_inserter(ranked),
                 [](const KeywordImpact &keyword) { return keyword.rankBefore().has_value(); });
    // The dereferences in this comparator depend on the filter above, which left only keywords
    // that have a rank before.
    std::stable_sort(ranked.begin(), ranked.end(), [](const KeywordImpact &a, const KeywordImpact &b) {
        return *a.rankBefore() < *b.rankBefore();
    });
    std::vector<KeywordImpact> linked;
    std::copy_if(ranked.begin(), ranked.end(), std::back_inserter(linked),
                 [](const KeywordImpact &keyword) { return !keyword.linkedWords.empty(); });
    if (!linked.empty())
        return linked;
    if (ranked.size() > 8)
        ranked.resize(8);
    return ranked;
}

// Compares no dates, so it relies on the payload listing the newest event first. No value means
// there are no events; a list of unversioned listing changes still gives 0.
std::optional<std::size_t> latestReleaseIndex(const ReleasesPayload &payload)
{
    if (payload.events.empty())
        return std::nullopt;
    const auto it = std::find_if(payload.events.begin(), payload.events.end(),
                                 [](const ChangeEvent &event) { return event.version.has_value(); });
    return it == payload.events.end() ? 0 : static_cast<std::size_t>(it - payload.events.begin());
}

// Without a version the key ends at the separator, so two unversioned changes on one day get the
// same key here. eventKeys tells them apart.
QString eventKey(const ChangeEvent &event)
{
    return event.date + QLatin1Char('|') + event.version.value_or(QString());
}

// Takes one key per event, so a position in this list is also the event's index. Both
// pickedEventIndex and the page rely on that.
QStringList eventKeys(const ReleasesPayload &payload)
{
    DistinctKeys keys;
    for (const ChangeEvent &event : payload.events)
        keys.take(eventKey(event));
    return keys.list();
}

// Looks in the distinct keys because a plain eventKey shared by two changes could only ever find
// the first.
std::optional<std::size_t> pickedEventIndex(const ReleasesPayload &payload, const std::optional<QString> &pickedKey)
{
    if (pickedKey) {
        if (const qsizetype at = eventKeys(payload).indexOf(*pickedKey); at >= 0)
            return static_cast<std::size_t>(at);
    }
    return latestReleaseIndex(payload);
}

std::int64_t climbsOf(const ImpactSummary &summary)
{
    return saturatedSum(summary.up, summary.entered);
}

std::int64_t fallsOf(const ImpactSummary &summary)
{
    return saturatedSum(summary.down, summary.dropped);
}

std::int64_t top10ChangeOf(const ImpactSummary &summary)
{
    return saturatedDifference(summary.top10After, summary.top10Before);
}

// The order of the checks matters. A release with no baseline gets plan at once, a read that still
// runs gets settle whatever its numbers say so far, and only a finished read is judged by them.
ReleaseAdvice releaseAdvice(const ChangeEvent &event)
{
    const Impact &impact = event.impact;
    ReleaseAdvice advice;
    advice.version = eventLabel(event);
    advice.up = climbsOf(impact.summary);
    advice.down = fallsOf(impact.summary);
    if (impact.status == QLatin1String("no-baseline")) {
        advice.kind = ReleaseAdvice::Kind::plan;
    } else if (readStillRuns(impact)) {
        advice.kind = ReleaseAdvice::Kind::settle;
        advice.until = dayText(impact.completeOn);
    } else {
        // Either sign is enough for rework. A top 10 going from 5 to 6 with 3 up and 4 down is
        // rework; 5 to 5 with 4 up and 4 down is plan.
        const bool worse = impact.summary.top10After < impact.summary.top10Before || advice.up < advice.down;
        advice.kind = worse ? ReleaseAdvice::Kind::rework : ReleaseAdvice::Kind::plan;
    }
    return advice;
}

QString releaseAdviceHeadline(const std::optional<QString> &appName, const ReleaseAdvice &advice)
{
    const QString named = appName ? *appName + QLatin1Char(' ') + advice.version : advice.version;
    switch (advice.kind) {
    case ReleaseAdvice::Kind::plan:
        return appName ? QStringLiteral("Plan ") + *appName + QStringLiteral("'s next listing change")
                       : QStringLiteral("Plan the next listing change");
    case ReleaseAdvice::Kind::settle:
        return QStringLiteral("Let ") + named + QStringLiteral(" settle until ")
            + advice.until.value_or(QStringLiteral("its read is in"));
    case ReleaseAdvice::Kind::rework:
        return QStringLiteral("Rework what ") + named + QStringLiteral(" changed");
    }
    return {};
}

QString releaseAdviceDetail(const ReleaseAdvice &advice)
{
    switch (advice.kind) {
    case ReleaseAdvice::Kind::plan:
        return advice.version + QStringLiteral(" has a full read: ") + plainIntegerText(advice.up)
            + QStringLiteral(" up, ") + plainIntegerText(advice.down) + QStringLiteral(" down.");
    case ReleaseAdvice::Kind::settle:
        return QStringLiteral("A listing change before then cuts its read short.");
    case ReleaseAdvice::Kind::rework:
        return groupedIntegerText(advice.down) + QLatin1Char(' ') + searchWord(advice.down)
            + QStringLiteral(" fell after it, ") + plainIntegerText(advice.up) + QStringLiteral(" climbed.");
    }
    return {};
}

QString adviceButtonTitle(const ReleaseAdvice &advice)
{
    return advice.kind == ReleaseAdvice::Kind::settle ? QStringLiteral("Open Rankings")
                                                      : QStringLiteral("Open Listing");
}

// The status picks the sentence, while hasRead decides separately whether there is a delta.
// deltaGood stays empty when the top 10 count did not change, so it is neither good nor bad.
LatestHeadline latestReleaseHeadline(const ChangeEvent &event)
{
    const Impact &impact = event.impact;
    const ImpactSummary &summary = impact.summary;
    LatestHeadline headline;
    headline.caption = impactStatusLabel(impact);
    headline.metric = eventLabel(event);
    const QString live = QStringLiteral("Live ") + dayText(event.date);
    if (impact.status == QLatin1String("pending")) {
        headline.sentence = live + QStringLiteral(", results from ") + dayText(impact.afterRange.start);
    } else if (impact.status == QLatin1String("no-baseline")) {
        headline.sentence = live + QStringLiteral(", no rank data before it");
    } else {
        const std::int64_t up = climbsOf(summary);
        headline.sentence = groupedIntegerText(up) + QLatin1Char(' ') + searchWord(up) + QStringLiteral(" up, ")
            + plainIntegerText(fallsOf(summary)) + QStringLiteral(" down since ") + dayText(event.date);
    }
    if (impact.hasRead()) {
        const std::int64_t change = top10ChangeOf(summary);
        if (change != 0) {
            // Counts of 3 before and 5 after give the up mark with 2; 5 before and 3 after give
            // the down mark, also with 2, as the magnitude drops the sign.
            headline.delta = (change > 0 ? text::up : text::down) + QLatin1Char(' ')
                + plainIntegerText(saturatedMagnitude(change)) + QStringLiteral(" in the top 10, ")
                + plainIntegerText(summary.top10Before) + QStringLiteral(" \u2192 ")
                + plainIntegerText(summary.top10After);
            headline.deltaGood = change > 0;
        } else {
            headline.delta = plainIntegerText(summary.top10After) + QStringLiteral(" in the top 10, same as before");
        }
    }
    return headline;
}

// An app without a payload or without events still gets an entry, with an empty event, so the
// result has one entry for each app given.
std::vector<ReleasesEntry> latestReleaseEntries(const QList<TrackedApp> &apps,
                                                const QHash<QString, ReleasesPayload> &data)
{
    std::vector<ReleasesEntry> entries;
    entries.reserve(static_cast<std::size_t>(apps.size()));
    for (const TrackedApp &app : apps) {
        ReleasesEntry entry{app, std::nullopt};
        const auto it = data.constFind(app.id);
        if (it != data.constEnd()) {
            if (const auto index = latestReleaseIndex(*it))
                entry.event = it->events[*index];
        }
        entries.push_back(std::move(entry));
    }
    // Dates are compared as text, so newest first depends on a date form whose text order is its
    // day order. A missing event counts as an empty string, which sorts below any date and so
    // lands last.
    const auto dateOf = [](const ReleasesEntry &entry) { return entry.event ? entry.event->date : QString(); };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const ReleasesEntry &a, const ReleasesEntry &b) { return dateOf(a) > dateOf(b); });
    return entries;
}

// Compares kinds by their enum values, so the numbering in ReleaseAdvice::Kind is the order of
// urgency and must stay so. For entries from latestReleaseEntries, the newest release wins among
// equals.
std::optional<AppAdvice> allAppsReleaseAdvice(const std::vector<ReleasesEntry> &entries)
{
    std::optional<AppAdvice> picked;
    for (const ReleasesEntry &entry : entries) {
        if (!entry.event)
            continue;
        ReleaseAdvice advice = releaseAdvice(*entry.event);
        if (!picked || advice.kind > picked->advice.kind)
            picked = AppAdvice{entry.app, std::move(advice)};
    }
    return picked;
}

// Sums only the entries whose event has a read. Apps can cancel out: top 10 changes of +2 and -3
// give a net of -1.
AllAppsHeadline allAppsHeadline(const std::vector<ReleasesEntry> &entries)
{
    std::int64_t net = 0, climbs = 0, falls = 0, readable = 0;
    for (const ReleasesEntry &entry : entries) {
        if (!entry.event || !entry.event->impact.hasRead())
            continue;
        const ImpactSummary &summary = entry.event->impact.summary;
        net = saturatedSum(net, top10ChangeOf(summary));
        climbs = saturatedSum(climbs, climbsOf(summary));
        falls = saturatedSum(falls, fallsOf(summary));
        ++readable;
    }
    AllAppsHeadline headline;
    if (readable == 0) {
        headline.metric = text::dash;
        headline.sentence = QStringLiteral("No release has rank data yet");
        return headline;
    }
    headline.metric = signedCountText(net);
    headline.sentence = QStringLiteral("in the top 10 since each app's latest release");
    if (readable >= 2)
        headline.sentence += QStringLiteral(" across ") + plainIntegerText(readable) + QStringLiteral(" apps");
    headline.delta = groupedIntegerText(climbs) + QLatin1Char(' ') + searchWord(climbs) + QStringLiteral(" up, ")
        + plainIntegerText(falls) + QStringLiteral(" down");
    // Judges climbs against falls, not the net shown as the metric: a net of -1 with 7 up and 4
    // down still counts as good. A tie leaves it empty.
    if (climbs != falls)
        headline.deltaGood = climbs > falls;
    return headline;
}

namespace rivaloverview {

// The part of the stored overview that the rival marks read; every other key is ignored.
struct Update
{
    // The value of "on" becomes the mark's date, by which the marks are sorted.
    QString version, on;
    static Update fromJson(const JsonReader &in)
    {
        Update update;
        if (!in.expectObject())
            return update;
        update.version = in["version"].required<QString>();
        update.on = in["on"].required<QString>();
        return update;
    }
};

// The update is optional, so a rival without one still decodes and is left out only when the marks
// are made.
struct Rival
{
    QString name;
    std::optional<QString> iconUrl;
    std::optional<Update> update;
    static Rival fromJson(const JsonReader &in)
    {
        Rival rival;
        if (!in.expectObject())
            return rival;
        rival.name = in["name"].required<QString>();
        rival.iconUrl = in["iconUrl"].optional<QString>();
        rival.update = in["update"].optional<Update>();
        return rival;
    }
};

struct AppId
{
    QString id;
    static AppId fromJson(const JsonReader &in)
    {
        AppId app;
        if (!in.expectObject())
            return app;
        app.id = in["id"].required<QString>();
        return app;
    }
};

struct Entry
{
    AppId app;
    std::optional<std::vector<Rival>> rivals;
    static Entry fromJson(const JsonReader &in)
    {
        Entry entry;
        if (!in.expectObject())
            return entry;
        entry.app = in["app"].required<AppId>();
        entry.rivals = in["rivals"].optional<std::vector<Rival>>();
        return entry;
    }
};

struct Document
{
    std::optional<std::vector<Entry>> overviews;
    static Document fromJson(const JsonReader &in)
    {
        Document document;
        if (!in.expectObject())
            return document;
        document.overviews = in["overviews"].optional<std::vector<Entry>>();
        return document;
    }
};

} // namespace rivaloverview

// Each step that finds nothing ends in an empty list, including an entry without a rivals list. If
// two entries carry the same app id, the first is used.
std::vector<ReleaseRivalMark> rivalMarksFromOverview(const std::optional<QByteArray> &overview, const QString &appId)
{
    if (!overview)
        return {};
    const auto document = decodeJson<rivaloverview::Document>(*overview);
    if (!document || !document->overviews)
        return {};
    const auto &entries = *document->overviews;
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const rivaloverview::Entry &e) { return e.app.id == appId; });
    if (entry == entries.end() || !entry->rivals)
        return {};
    std::vector<ReleaseRivalMark> marks;
    for (const rivaloverview::Rival &rival : *entry->rivals) {
        if (!rival.update)
            continue;
        // The mark starts without an icon, and an address that fails the check leaves it that way;
        // the rival is still listed.
        ReleaseRivalMark mark{rival.name, rival.update->version, rival.update->on, std::nullopt};
        // Icons load only over http(s).
        if (rival.iconUrl && isWebLink(QUrl(*rival.iconUrl)))
            mark.iconUrl = rival.iconUrl;
        marks.push_back(std::move(mark));
    }
    std::stable_sort(marks.begin(), marks.end(),
                     [](const ReleaseRivalMark &a, const ReleaseRivalMark &b) { return a.date > b.date; });
    return marks;
}

} // namespace velmora::releases

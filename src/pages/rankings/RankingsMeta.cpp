/*
 * Turns a rank comparison payload into the texts and figures the rankings page shows, and maps the
 * page's mode to and from its stored text. makeCompareMeta joins the parts: it counts the compared
 * searches, has compareRankSummary build the figures and wording, and adds the title and the span
 * of days. The functions keep no state between calls, so a result follows from the arguments
 * alone. Much of the wording branches on the baseline's kind, where "best" and "release" get
 * phrases of their own.
 */
#include "pages/rankings/RankingsMeta.h"

#include "pages/rankings/RankDays.h"

namespace velmora::rankings {

using ranks::RankCompareData;

namespace {

const QString kindBest = QStringLiteral("best");
const QString kindRelease = QStringLiteral("release");

// Works on its own copy, because QString::remove edits in place. "Before 2.3" becomes "2.3"; a
// label without that exact, case-sensitive text comes back unchanged.
QString withoutBefore(QString label)
{
    return label.remove(QStringLiteral("Before "));
}

QString lowerFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toLower() + text.mid(1);
}

} // namespace

RankingsMode rankingsModeFromRaw(const QString &raw)
{
    return raw == QLatin1String("chart") ? RankingsMode::chart : RankingsMode::table;
}

QString rankingsModeRaw(RankingsMode mode)
{
    return mode == RankingsMode::chart ? QStringLiteral("chart") : QStringLiteral("table");
}

RankBandChanges rankBandChanges(const QMap<QString, RankCompareData::Pair> &ranks)
{
    RankBandChanges changes;
    // A smaller rank is better, and a missing rank lies in no band. A search that went from 12 to
    // 3 adds one to the top 3 and the top 10, while in the top 50 its plus and minus cancel out.
    const auto count = [](qint64 &band, qint64 limit, const std::optional<qint64> &before, const std::optional<qint64> &after) {
        if (after && *after <= limit)
            ++band;
        if (before && *before <= limit)
            --band;
    };
    for (const RankCompareData::Pair &pair : ranks) {
        // The baseline rank is optional on two levels. Both a missing entry and an entry without a
        // rank end up as unranked here.
        const std::optional<qint64> before = pair.before ? *pair.before : std::nullopt;
        count(changes.top3, 3, before, pair.after);
        count(changes.top10, 10, before, pair.after);
        count(changes.top50, 50, before, pair.after);
    }
    return changes;
}

QString compareOptionLabel(const RankCompareData::Option &option)
{
    // Both results must start with "Vs ", since compareRankSummary swaps that first letter to get
    // its lower-case form.
    if (option.kind == kindBest)
        return QStringLiteral("Vs best rank");
    return QStringLiteral("Vs ") + lowerFirst(option.label);
}

QString releaseOptionTitle(const RankCompareData::Option &option)
{
    QString title = withoutBefore(option.label);
    if (option.released)
        title += QStringLiteral(" \u00B7 shipped ") + rankDayLabel(*option.released);
    return title;
}

QString optionVsText(const RankCompareData::Option &option)
{
    if (option.kind == kindBest)
        return QStringLiteral("vs best");
    if (option.kind == kindRelease)
        return QStringLiteral("vs ") + withoutBefore(option.label);
    // Lowering comes first because the replacements are case-sensitive: "A week ago" turns into "a
    // week ago", then "week ago", and the result is "vs week ago".
    QString label = option.label.toLower();
    label.replace(QStringLiteral("a week"), QStringLiteral("week"));
    label.replace(QStringLiteral("a month"), QStringLiteral("month"));
    label.replace(QStringLiteral("a year"), QStringLiteral("year"));
    return QStringLiteral("vs ") + label;
}

QString rankGroupSinceText(RankGroup group)
{
    return QStringLiteral("since the ") + rankGroupRawValue(group) + QStringLiteral(" before");
}

QString compareSpanLabel(const RankCompareData::Span &span)
{
    if (span.from == span.to)
        return QStringLiteral("on ") + rankDayLabel(span.to);
    return QStringLiteral("by median rank ") + rankDayLabel(span.from) + QStringLiteral(" to ") + rankDayLabel(span.to);
}

std::optional<QString> compareRangeText(const RankCompareData &data)
{
    if (!data.now || !data.against || !data.against->date)
        return std::nullopt;
    const QString against = QStringLiteral(" against ");
    if (data.now->from == data.now->to)
        return rankDayLabel(data.now->to) + against + rankDayLabel(*data.against->date);
    // A baseline without a first day uses its date for both ends, so the text keeps the form
    // "median Mar 1 to Mar 7 against Feb 26 to Feb 26".
    return QStringLiteral("median ") + rankDayLabel(data.now->from) + QStringLiteral(" to ") + rankDayLabel(data.now->to)
        + against + rankDayLabel(data.against->from.value_or(*data.against->date)) + QStringLiteral(" to ")
        + rankDayLabel(*data.against->date);
}

std::optional<RankSummary> compareRankSummary(const RankCompareData &data, qint64 tracked)
{
    if (!data.counts || !data.against)
        return std::nullopt;
    RankSummary summary;
    summary.tracked = tracked;
    summary.top3 = data.counts->top3;
    // The top 10 figure comes from the field `now`; its two neighbours are read from fields named
    // after their band.
    summary.top10 = data.counts->now;
    summary.top50 = data.counts->top50;
    summary.climbing = data.moves.climbed;
    summary.slipping = data.moves.slipped;
    summary.when = data.now ? compareSpanLabel(*data.now) : QStringLiteral("now");
    const QString label = compareOptionLabel(*data.against);
    summary.movers = label + QStringLiteral(": ") + compareRangeText(data).value_or(QString())
        + QStringLiteral(" The table's Now, Change and Trend and the chart count the same searches. Moves of 3 or "
                         "more places, top 50 on one side.");
    summary.pastTense = true;
    // Band changes need the rank pairs. Without them the three change fields keep the values
    // RankSummary starts with.
    if (data.ranks) {
        const RankBandChanges changes = rankBandChanges(*data.ranks);
        summary.top3Change = changes.top3;
        summary.top10Change = changes.top10;
        summary.top50Change = changes.top50;
    }
    // Replaces the capital only: "Vs a week ago" gives "vs a week ago".
    summary.vs = QStringLiteral("v") + label.mid(1);
    // The last day of the compared span takes precedence over the payload's own latest day.
    summary.latest = data.now ? std::optional<QString>(data.now->to) : data.latest;
    return summary;
}

qint64 comparedSearchCount(const RankCompareData &data)
{
    return data.ranks ? qint64(data.ranks->size()) : data.moves.compared;
}

QString compareTitle(const RankCompareData &data)
{
    if (!data.against)
        return QStringLiteral("What moved");
    // Kind is tested before key, so a best or release baseline never reaches the day and month
    // wording. Whatever is left reads as a week.
    const RankCompareData::Option &against = *data.against;
    if (against.kind == kindBest)
        return QStringLiteral("Against each search's best");
    if (against.kind == kindRelease)
        return QStringLiteral("Since ") + withoutBefore(against.label) + QStringLiteral(" shipped");
    if (against.key == QLatin1String("day"))
        return QStringLiteral("Since yesterday");
    if (against.key == QLatin1String("month"))
        return QStringLiteral("Over the last month");
    return QStringLiteral("Over the last week");
}

QString compareSpanText(const RankCompareData &data)
{
    if (!data.latest)
        return {};
    const QString to = QStringLiteral(" to ");
    const QString vs = QStringLiteral(" vs ");
    // A span of several days is set against the baseline's own span, as in "Feb 22 to Feb 28 vs
    // Mar 1 to Mar 7". That needs both ends of a baseline that is not the best rank; otherwise the
    // left side reads "Best ever".
    if (data.now && data.now->from != data.now->to) {
        const QString current = rankDayLabel(data.now->from) + to + rankDayLabel(data.now->to);
        const auto &against = data.against;
        if (against && against->kind != kindBest && against->from && against->date)
            return rankDayLabel(*against->from) + to + rankDayLabel(*against->date) + vs + current;
        return QStringLiteral("Best ever") + vs + current;
    }
    // With a single current day the text runs from the baseline's date to the latest day, such as
    // "Feb 26 to Mar 5".
    if (data.against && data.against->date)
        return rankDayLabel(*data.against->date) + to + rankDayLabel(*data.latest);
    return QStringLiteral("Best ever to ") + rankDayLabel(*data.latest);
}

CompareMeta makeCompareMeta(const RankCompareData &data)
{
    CompareMeta meta;
    meta.options = data.options;
    meta.picked = data.against;
    meta.countries = data.countries;
    meta.full = compareRankSummary(data, comparedSearchCount(data));
    meta.title = compareTitle(data);
    meta.span = compareSpanText(data);
    meta.best = data.against && data.against->kind == kindBest;
    // Reads the full lists of climbing and slipping searches, so one entry in either is enough.
    meta.moved = !data.moves.allClimbing.isEmpty() || !data.moves.allSlipping.isEmpty();
    return meta;
}

} // namespace velmora::rankings

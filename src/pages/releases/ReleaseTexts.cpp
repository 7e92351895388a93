/*
 * Turns decoded change data into the wording, tones and figures of the Releases page.
 * `releaseMetrics` does the measuring: it compares before with after and gives each figure a tone,
 * a text and a score, and `leadMetric`, `overallTone` and `metricsSentence` each call it afresh
 * and pick from its list. The other functions word days, fields, reads, linked words and ranks.
 * Kinds and statuses arrive as strings, so the chains of comparisons end in a fallback that also
 * takes values they do not list. Nothing is kept between calls.
 */
#include "pages/releases/ReleaseTexts.h"

#include "design/DayText.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace velmora::releases {

namespace {

const QString releaseArrow = QStringLiteral(" \u2192 ");

// The digits are passed as both limits, so the number of decimals is fixed; a value that yields no
// text becomes a dash.
QString releaseDecimal(double value, int digits)
{
    return localeDecimalText(value, digits, digits).value_or(text::dash);
}

} // namespace

// An unlisted kind gets the bare day, the same as a change whose live day is known.
QString releaseDateLabel(const QString &day, const QString &dateKind)
{
    const QString longDay = dayText(day, DayYear::shown);
    if (dateKind == QLatin1String("prepared"))
        return QStringLiteral("Prepared ") + longDay;
    if (dateKind == QLatin1String("first-seen"))
        return longDay + QStringLiteral(" (first seen)");
    return longDay;
}

QString dateKindHelp(const QString &dateKind)
{
    if (dateKind == QLatin1String("prepared"))
        return QStringLiteral("Live date not recorded. Versions usually went live 1 to 3 days after being prepared in "
                              "App Store Connect.");
    if (dateKind == QLatin1String("first-seen"))
        return QStringLiteral("Live date not recorded. This is the first day the daily scrape saw the change.");
    return QStringLiteral("The day it went live on the App Store.");
}

// An unlisted field comes back under its raw name, here and in `fieldPhrase`, so a label is never
// lost.
QString fieldTitle(const QString &field)
{
    if (field == QLatin1String("title"))
        return QStringLiteral("Title");
    if (field == QLatin1String("subtitle"))
        return QStringLiteral("Subtitle");
    if (field == QLatin1String("keywords"))
        return QStringLiteral("Keywords field");
    return field;
}

QString fieldPhrase(const QString &field)
{
    if (field == QLatin1String("title"))
        return QStringLiteral("the title");
    if (field == QLatin1String("subtitle"))
        return QStringLiteral("the subtitle");
    if (field == QLatin1String("keywords"))
        return QStringLiteral("the keywords field");
    return field;
}

bool isRealMove(const QString &movement)
{
    return movement == QLatin1String("up") || movement == QLatin1String("down") || movement == QLatin1String("entered")
        || movement == QLatin1String("dropped");
}

// Small counts keep one decimal because a whole number would hide their change: 3.2 a day stays
// 3.2, while 12 shows no decimals.
QString dailyCountText(double value)
{
    if (value >= 10)
        return wholeNumberText(value);
    return releaseDecimal(value, 1);
}

QString conversionPercentText(double fraction)
{
    return releaseDecimal(fraction * 100, 1) + QLatin1Char('%');
}

// The scores share one scale, on which 1 is about the least change that counts: 10% for downloads,
// 0.3 points for conversion, one keyword for the top 10. That is what lets `leadMetric` compare
// unlike figures. The order of the list is fixed too, and both the sentence and the handling of
// ties follow it.
std::vector<RelMetric> releaseMetrics(const ChangeEvent &event)
{
    std::vector<RelMetric> metrics;
    const auto downloads = event.traffic ? event.traffic->downloads : std::nullopt;
    // The percentage divides by the earlier value, so a zero or missing start gives no downloads
    // metric at all.
    if (downloads && downloads->before > 0 && downloads->after) {
        const double b = downloads->before;
        const double a = *downloads->after;
        // Scaled before dividing, so that 100 → 100.5 reads exactly half a percent.
        const double p = (a - b) * 100 / b;
        // Extreme values can overflow to infinity in the product above; such a metric is left out.
        if (std::isfinite(p)) {
            RelMetric metric;
            metric.kind = RelMetric::Kind::downloads;
            const auto rounded = roundedWhole(std::abs(p));
            metric.change = rounded ? plainIntegerText(*rounded) + QLatin1Char('%') : text::dash;
            // The shown change is a whole percent, so anything under half a percent is flat: 100
            // to 100.4 is flat, 100 to 100.5 is up.
            metric.tone = std::abs(p) < 0.5 ? RelTone::flat : (p > 0 ? RelTone::up : RelTone::down);
            metric.span = dailyCountText(b) + releaseArrow + dailyCountText(a);
            // The floor of 5 a day keeps tiny counts from looking important: 1 to 2 is +100% but
            // not meaningful, while 4 to 5 is +25% and is.
            metric.meaningful = std::abs(p) >= 10 && std::max(a, b) >= 5;
            metric.score = std::abs(p) / 10;
            metrics.push_back(metric);
        }
    }
    const auto conversion = event.traffic ? event.traffic->conversion : std::nullopt;
    // No check for a zero start is needed here, as the change is a difference and not a ratio.
    if (conversion && conversion->after) {
        const double b = conversion->before;
        const double a = *conversion->after;
        // Fractions become percentage points: 0.031 to 0.035 is 0.4 points, which is meaningful
        // and scores about 1.33.
        const double q = (a - b) * 100;
        if (std::isfinite(q)) {
            RelMetric metric;
            metric.kind = RelMetric::Kind::conversion;
            metric.change = releaseDecimal(std::abs(q), 1) + QStringLiteral(" pt");
            metric.tone = std::abs(q) < 0.05 ? RelTone::flat : (q > 0 ? RelTone::up : RelTone::down);
            metric.span = conversionPercentText(b) + releaseArrow + conversionPercentText(a);
            metric.meaningful = std::abs(q) >= 0.3;
            metric.score = std::abs(q) / 0.3;
            metrics.push_back(metric);
        }
    }
    if (event.impact.hasRead()) {
        const ImpactSummary &s = event.impact.summary;
        // Saturating arithmetic keeps extreme counts from overflowing, both in the difference and
        // in the magnitude, since the lowest 64-bit value has no positive counterpart.
        const std::int64_t d = saturatedDifference(s.top10After, s.top10Before);
        const std::int64_t size = saturatedMagnitude(d);
        RelMetric metric;
        metric.kind = RelMetric::Kind::top10;
        metric.change = plainIntegerText(size);
        metric.tone = d == 0 ? RelTone::flat : (d < 0 ? RelTone::down : RelTone::up);
        metric.span = plainIntegerText(s.top10Before) + releaseArrow + plainIntegerText(s.top10After);
        metric.meaningful = d != 0;
        metric.score = static_cast<double>(size);
        metrics.push_back(metric);
    }
    return metrics;
}

// The comparison is strict, so on equal scores the earlier metric wins: downloads before
// conversion before top 10. Without a meaningful metric there is no lead.
std::optional<RelMetric> leadMetric(const ChangeEvent &event)
{
    std::optional<RelMetric> lead;
    for (const RelMetric &metric : releaseMetrics(event)) {
        if (metric.meaningful && (!lead || metric.score > lead->score))
            lead = metric;
    }
    return lead;
}

// The limits for being meaningful lie above those for being flat, so a meaningful metric is up or
// down. A flat result therefore means that the metrics disagree, not that nothing moved.
std::optional<RelTone> overallTone(const ChangeEvent &event)
{
    bool up = false, down = false;
    for (const RelMetric &metric : releaseMetrics(event)) {
        if (!metric.meaningful)
            continue;
        up = up || metric.tone == RelTone::up;
        down = down || metric.tone == RelTone::down;
    }
    if (up && down)
        return RelTone::flat;
    if (up)
        return RelTone::up;
    if (down)
        return RelTone::down;
    return std::nullopt;
}

// Takes the metrics that are not meaningful as well; with none the text is empty.
QString metricsSentence(const ChangeEvent &event)
{
    QStringList sentences;
    for (const RelMetric &metric : releaseMetrics(event)) {
        switch (metric.kind) {
        case RelMetric::Kind::downloads:
            sentences << QStringLiteral("Downloads ") + metric.span + QStringLiteral(" a day.");
            break;
        case RelMetric::Kind::conversion:
            sentences << QStringLiteral("Conversion ") + metric.span + QLatin1Char('.');
            break;
        case RelMetric::Kind::top10:
            sentences << QStringLiteral("Top 10: ") + metric.span + QLatin1Char('.');
            break;
        }
    }
    return sentences.join(QLatin1Char(' '));
}

// A version wins over the list of changed fields. The keywords field gets a shorter name here than
// in `fieldTitle`.
QString eventLabel(const ChangeEvent &event)
{
    if (event.version)
        return QLatin1Char('v') + *event.version;
    if (event.changes.empty())
        return QStringLiteral("Metadata change");
    QStringList labels;
    for (const FieldChange &change : event.changes)
        labels << (change.field == QLatin1String("keywords") ? QStringLiteral("Keywords") : fieldTitle(change.field));
    return labels.join(QStringLiteral(", "));
}

namespace {

QString earlyReadLabel(const Impact &impact)
{
    return QStringLiteral("Day ") + plainIntegerText(impact.afterDays) + QStringLiteral(" of 14 \u00B7 full read ")
        + dayText(impact.completeOn);
}

} // namespace

// The order of the checks matters. A window that ends before `completeOn` reads as early whatever
// its status says, so the wording for a read cut by the next change is reached only once the
// window has got to that day.
QString impactStatusLabel(const Impact &impact)
{
    if (impact.status == QLatin1String("pending"))
        return QStringLiteral("Results from ") + dayText(impact.afterRange.start);
    if (impact.status == QLatin1String("no-baseline"))
        return QStringLiteral("No rank data before this");
    if (impact.status == QLatin1String("early") || impact.afterRange.end < impact.completeOn)
        return earlyReadLabel(impact);
    if (impact.cutByNextChange)
        return plainIntegerText(impact.afterDays) + QStringLiteral("-day read \u00B7 next change came sooner");
    return QStringLiteral("14-day read \u00B7 complete ") + dayText(impact.completeOn);
}

// Pending, early and unlisted statuses count as running; a ready read has ended once its window
// reaches `completeOn`.
bool readStillRuns(const Impact &impact)
{
    if (impact.status == QLatin1String("no-baseline"))
        return false;
    return impact.status != QLatin1String("ready") || impact.afterRange.end < impact.completeOn;
}

// Looks in three places: the event at `index` and older ones, then the baseline, then newer
// events. With title changes in events 0 and 3, index 1 gives the `after` of event 3. An index out
// of range is clamped, so the count itself skips the first search.
std::optional<QString> listingFieldValue(const QString &field, std::int64_t index, const ReleasesPayload &payload)
{
    const auto count = static_cast<std::int64_t>(payload.events.size());
    const std::int64_t from = std::clamp<std::int64_t>(index, 0, count);
    for (std::int64_t i = from; i < count; ++i) {
        for (const FieldChange &change : payload.events[static_cast<std::size_t>(i)].changes) {
            if (change.field == field)
                return change.after;
        }
    }
    // The baseline is asked only for the title and subtitle; another field, or one it lacks, goes
    // on to the newer events.
    if (payload.baseline) {
        if (field == QLatin1String("title") && payload.baseline->title)
            return payload.baseline->title;
        if (field == QLatin1String("subtitle") && payload.baseline->subtitle)
            return payload.baseline->subtitle;
    }
    // Walks from the nearest newer event towards the newest. The field had not changed in between,
    // so the first change found holds the wanted value in its `before`.
    for (std::int64_t i = from - 1; i >= 0; --i) {
        for (const FieldChange &change : payload.events[static_cast<std::size_t>(i)].changes) {
            if (change.field == field)
                return change.before;
        }
    }
    return std::nullopt;
}

// A word with links of different kinds in two fields was moved. Both links give the same phrase:
// with “daily” removed from the title and added to the subtitle, the removed side is the source
// whichever link is asked about. A pair within one field is no move and keeps its own wording.
QString linkedWordPhrase(const KeywordImpact &keyword, const LinkedWord &link)
{
    const bool added = link.kind == QLatin1String("added");
    for (const LinkedWord &other : keyword.linkedWords) {
        if (other.word == link.word && other.field != link.field && other.kind != link.kind) {
            const QString source = link.kind == QLatin1String("removed") ? link.field : other.field;
            const QString target = added ? link.field : other.field;
            return QStringLiteral("moving \u201C") + link.word + QStringLiteral("\u201D from ") + fieldPhrase(source)
                + QStringLiteral(" to ") + fieldPhrase(target);
        }
    }
    if (added)
        return QStringLiteral("adding \u201C") + link.word + QStringLiteral("\u201D to ") + fieldPhrase(link.field);
    return QStringLiteral("removing \u201C") + link.word + QStringLiteral("\u201D from ") + fieldPhrase(link.field);
}

QString linkedWordNote(const LinkedWord &word)
{
    const QString sign = word.kind == QLatin1String("added") ? QStringLiteral("+") : QStringLiteral("\u2212");
    return sign + QLatin1Char(' ') + word.word + QStringLiteral(" (") + fieldTitle(word.field).toLower()
        + QLatin1Char(')');
}

// An entered or dropped keyword names just the one rank that matters; other movements name both,
// with a missing rank in words where `rankChipText` shows a dash.
QString moveRankText(const KeywordImpact &keyword)
{
    const auto rankText = [](std::optional<std::int64_t> rank) {
        return rank ? QLatin1Char('#') + plainIntegerText(*rank) : QStringLiteral("unranked");
    };
    if (keyword.movement == QLatin1String("entered"))
        return QStringLiteral("in at ") + rankText(keyword.rankAfter());
    if (keyword.movement == QLatin1String("dropped"))
        return QStringLiteral("out, was ") + rankText(keyword.rankBefore());
    return rankText(keyword.rankBefore()) + QStringLiteral(" to ") + rankText(keyword.rankAfter());
}

QString rankChipText(std::optional<std::int64_t> rank)
{
    return rank ? QLatin1Char('#') + plainIntegerText(*rank) : text::dash;
}

} // namespace velmora::releases

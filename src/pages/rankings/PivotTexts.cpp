/*
 * Turns dates, ranks and event keys into the wording and header state that the rankings grid
 * shows. pivotDateHeader() gathers a date's label, flags and help text through the label and
 * period functions, and dateLabelStyle() then turns that result into the text, colour and weight
 * to draw. The functions keep no state between calls apart from two constant lookup tables, and
 * text they can't interpret mostly comes back unchanged.
 */
#include "pages/rankings/PivotTexts.h"

#include "pages/rankings/RankDays.h"

#include <QHash>

namespace velmora::rankings {

// A text that doesn't parse as a day is its own label. By day, month 3 and day 9 give "3/9",
// without padding.
QString pivotColumnLabel(const QString &date, RankGroup group)
{
    const std::optional<RankDayParts> parts = rankDayParts(date);
    if (!parts)
        return date;
    switch (group) {
    case RankGroup::Day:
        return QString::number(parts->month) + QLatin1Char('/') + QString::number(parts->day);
    case RankGroup::Week:
        return rankDayLabel(date);
    case RankGroup::Month:
        return monthAbbreviation(parts->month);
    }
    return date;
}

// Before tracking outranks missed, and both outrank the grouping, so a period without checks is
// never described as a median.
QString pivotPeriodText(const QString &date, RankGroup group, bool missed, bool beforeTracking)
{
    if (beforeTracking)
        return QStringLiteral("Before tracking started");
    if (missed)
        return group == RankGroup::Day ? QStringLiteral("The rank check didn't run this day")
                                       : QStringLiteral("No rank checks in this period");
    switch (group) {
    case RankGroup::Day:
        return dayLabelWithYear(date);
    case RankGroup::Month:
        return QStringLiteral("Median rank this month");
    case RankGroup::Week:
        return QStringLiteral("Week of ") + rankDayLabel(date) + QStringLiteral(": median rank");
    }
    return date;
}

// Shares the visible width among the dates but keeps a minimum, beyond which the columns overflow
// it. For 900 px grouped by day without a rival, 10 dates get 90 px each, while 30 dates would get
// 30 px and are held at 54. The early return also prevents a division by zero.
int pivotColumnWidth(qsizetype dateCount, int scrollWidth, RankGroup group, bool withRival)
{
    const int minimum = withRival ? 66 : (group == RankGroup::Month ? 50 : 54);
    if (dateCount <= 0 || scrollWidth <= 0)
        return minimum;
    return std::max<int>(minimum, int(scrollWidth / dateCount));
}

// An empty rank is worded as a check that found nothing in the top 200, so a date without a check
// has to be sorted out beforehand.
QString pivotRankTooltip(std::optional<qint64> rank, const QString &periodText)
{
    if (!rank)
        return QStringLiteral("Not in the top 200 on ") + periodText;
    return QLatin1Char('#') + QString::number(*rank) + QStringLiteral(" on ") + periodText;
}

DateHeaderInfo pivotDateHeader(const QString &date, bool isLast, RankGroup group, const QSet<QString> &missed,
                               const QSet<QString> &beforeTracking, const CompareMarks &marks, const QDateTime &now,
                               const QTimeZone &zone)
{
    DateHeaderInfo info;
    info.label = pivotColumnLabel(date, group);
    info.missed = missed.contains(date);
    info.beforeTracking = beforeTracking.contains(date);
    // Only the last column can be named relative to now, and only if it was actually checked.
    if (isLast && !info.missed && !info.beforeTracking)
        info.recent = relativePeriodLabel(date, group, now, zone);
    info.then = marks.then == date;
    // Both ends of a comparison are tinted, but only the earlier flag, then, is kept apart for the
    // header's outline and help.
    info.tinted = marks.now == date || info.then;
    info.spanned = group == RankGroup::Day && marks.spansContain(date);
    // The help is built in order: the relative name and a colon, the period text, then the
    // comparison's note after a full stop. The outer two are optional.
    if (info.recent)
        info.help = *info.recent + QStringLiteral(": ");
    info.help += pivotPeriodText(date, group, info.missed, info.beforeTracking);
    if (info.then && marks.thenHelp)
        info.help += QStringLiteral(". ") + *marks.thenHelp;
    return info;
}

// The first match wins: recent, then the comparison mark, then the plain label. Only a plain label
// is dimmed, and only a missed one among those is struck through.
DateLabelStyle dateLabelStyle(const DateHeaderInfo &header)
{
    if (header.recent)
        return { *header.recent, RDColor::accent, 1.0, true, false };
    if (header.then)
        return { header.label, RDColor::accent, 1.0, false, false };
    return { header.label, RDColor::muted, header.missed || header.beforeTracking ? 0.6 : 1.0, false, header.missed };
}

// The table holds labels the general rule would word differently, such as "icon_url", which would
// become "Icon Url" instead of "Icon". Other keys are split at underscores and capitalised word by
// word, so "in_app_EVENTS" gives "In App Events".
QString eventFieldLabel(const QString &key)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("title"), QStringLiteral("Title") },
        { QStringLiteral("subtitle"), QStringLiteral("Subtitle") },
        { QStringLiteral("version"), QStringLiteral("Version") },
        { QStringLiteral("description"), QStringLiteral("Description") },
        { QStringLiteral("icon_url"), QStringLiteral("Icon") },
        { QStringLiteral("release_notes"), QStringLiteral("Release notes") },
        { QStringLiteral("screenshots"), QStringLiteral("Screenshots") },
        { QStringLiteral("keywords"), QStringLiteral("Keywords") },
        { QStringLiteral("promotional_text"), QStringLiteral("Promotional text") },
    };
    if (const auto found = labels.constFind(key); found != labels.constEnd())
        return *found;
    QStringList words = QString(key).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '));
    for (QString &word : words) {
        // Doubled underscores leave empty words, which are kept, so the extra space stays in the
        // label.
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

// The lookup is case-sensitive, and an unknown platform is shown under the name it came with.
QString postPlatformName(const QString &platform)
{
    static const QHash<QString, QString> names {
        { QStringLiteral("x"), QStringLiteral("X") },           { QStringLiteral("other"), QStringLiteral("Post") },
        { QStringLiteral("tiktok"), QStringLiteral("TikTok") }, { QStringLiteral("reddit"), QStringLiteral("Reddit") },
        { QStringLiteral("instagram"), QStringLiteral("Instagram") }, { QStringLiteral("lemon8"), QStringLiteral("Lemon8") },
        { QStringLiteral("youtube"), QStringLiteral("YouTube") },
    };
    return names.value(platform, platform);
}

} // namespace velmora::rankings

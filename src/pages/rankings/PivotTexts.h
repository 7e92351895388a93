#pragma once

#include "design/Palette.h"
#include "pages/rankings/RankingsTable.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

// The date columns' texts and widths.
namespace velmora::rankings {

// "3/14" for a day, "Mar 14" for a week, "Mar" for a month; the text itself when it is no day.
QString pivotColumnLabel(const QString &date, RankGroup group);
// What a column stands for, in tooltips: "Mar 14, 2025", "Week of Mar 3: median rank", ...
QString pivotPeriodText(const QString &date, RankGroup group, bool missed, bool beforeTracking);
// Every date column's width: the visible width shared out, never under the minimum.
int pivotColumnWidth(qsizetype dateCount, int scrollWidth, RankGroup group, bool withRival);
// The day cell's tooltip: "#4 on Week of Mar 3: median rank", "Not in the top 200 on Mar 14, 2025".
QString pivotRankTooltip(std::optional<qint64> rank, const QString &periodText);

// One column's header as the grid draws it.
struct DateHeaderInfo
{
    QString label;
    std::optional<QString> recent;
    bool missed = false;
    bool beforeTracking = false;
    bool then = false;
    bool tinted = false;
    bool spanned = false;
    QString help;
};
DateHeaderInfo pivotDateHeader(const QString &date, bool isLast, RankGroup group, const QSet<QString> &missed,
                               const QSet<QString> &beforeTracking, const CompareMarks &marks, const QDateTime &now,
                               const QTimeZone &zone);

// How a column header's label reads: the latest column's relative name in bold accent, the compared
// column's date in the accent colour, any other date muted, struck through on a missed check and faded
// when missed or before tracking.
struct DateLabelStyle
{
    QString text;
    DynamicColor colour;
    double opacity = 1.0;
    bool bold = false; // else semibold
    bool struck = false;
    friend bool operator==(const DateLabelStyle &, const DateLabelStyle &) = default;
};
DateLabelStyle dateLabelStyle(const DateHeaderInfo &header);

// Field labels of a listing update ("release_notes" is "Release notes"; unknown keys in title case)
// and the names of post platforms.
QString eventFieldLabel(const QString &key);
QString postPlatformName(const QString &platform);

} // namespace velmora::rankings

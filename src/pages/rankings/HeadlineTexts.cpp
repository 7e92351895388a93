/*
 * Puts the rankings headline into words: when the ranks were checked, how many searches are
 * tracked and how far they moved. The functions keep no state and work from their arguments, apart
 * from the default locale that groups the digits of the search counts.
 */
#include "pages/rankings/HeadlineTexts.h"

#include "pages/rankings/RankDays.h"
#include "pages/shared/RanksLegend.h"

#include <QLocale>

namespace velmora::rankings {

namespace {

QString headlineMagnitude(qint64 value)
{
    // Negating the lowest qint64 would overflow, while unsigned subtraction wraps to the right
    // magnitude: -3 gives 3, and the lowest value gives 9223372036854775808.
    return QString::number(value < 0 ? quint64(0) - quint64(value) : quint64(value));
}

} // namespace

QString checkedLabel(const QString &latest, const QDateTime &now, const QTimeZone &zone)
{
    const QString label = rankDayLabel(latest);
    if (latest.size() < 10)
        return label;
    const QString day = latest.left(10);
    // The zone decides the day: at 23:30 UTC on March 5 it is already March 6 one hour east, so a
    // stamp of March 5 reads "yesterday" there.
    const QDateTime local = now.toTimeZone(zone);
    if (!local.isValid())
        return label;
    const QString today = local.date().toString(QStringLiteral("yyyy-MM-dd"));
    // Year, month and day at fixed widths sort as text in date order, so no parsing is needed.
    if (day >= today)
        return QStringLiteral("today");
    const QDate yesterday = local.date().addDays(-1);
    if (yesterday.isValid() && day == yesterday.toString(QStringLiteral("yyyy-MM-dd")))
        return QStringLiteral("yesterday");
    return label;
}

QString headlineSentence(const RankSummary &summary, qsizetype appCount)
{
    const QLocale locale;
    QString text = QStringLiteral("of ") + locale.toString(summary.tracked)
        + (summary.tracked == 1 ? QStringLiteral(" search") : QStringLiteral(" searches"));
    if (appCount >= 2)
        text += QStringLiteral(" across ") + QString::number(appCount) + QStringLiteral(" apps");
    text += QStringLiteral(", ");
    text += summary.top3 == 0 ? QStringLiteral("none in the top 3")
                              : locale.toString(summary.top3) + QStringLiteral(" of them in the top 3");
    return text;
}

QString headlineChangeText(qint64 change, const std::optional<QString> &vs)
{
    const QString suffix = vs.value_or(QStringLiteral("vs before"));
    if (change == 0)
        return QStringLiteral("No change ") + suffix;
    // The triangle carries the sign, so the number has none: -3 without a `vs` gives "▼ 3 vs
    // before".
    return (change > 0 ? QStringLiteral("\u25B2 ") : QStringLiteral("\u25BC ")) + headlineMagnitude(change) + QLatin1Char(' ') + suffix;
}

QString headlineMovesTooltip(const RankSummary &summary)
{
    if (summary.movers)
        return *summary.movers;
    return QStringLiteral("Of ") + QString::number(summary.tracked) + QStringLiteral(" searches ") + summary.when;
}

} // namespace velmora::rankings

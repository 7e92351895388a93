/*
 * Turns optional usage figures into the short texts shown for them. Absent figures become a dash,
 * or no result at all for a change, so callers need no check of their own. Durations and changes
 * are rounded to a whole number first, and the wording is chosen from that rounded number.
 */
#include "pages/usage/UsageTexts.h"

#include "pages/shared/DownloadsDays.h"

#include <QHash>

#include <cmath>

namespace velmora::usage {

QString usageCountText(std::optional<double> value)
{
    return countText(value);
}

QString usageDecimalText(std::optional<double> value)
{
    if (!value)
        return text::dash;
    const int digits = *value < 10 ? 1 : 0;
    return localeDecimalText(*value, digits, digits).value_or(text::dash);
}

QString usageDurationText(std::optional<double> seconds)
{
    if (!seconds)
        return text::dash;
    // Rounding comes before the split into minutes, so 59.6 becomes 60 and reads "1m" rather than
    // "60s".
    const std::optional<std::int64_t> whole = roundedWhole(*seconds);
    if (!whole)
        return text::dash;
    const std::int64_t n = *whole;
    if (n <= 59)
        return QString::number(n) + QLatin1Char('s');
    const std::int64_t minutes = n / 60;
    const std::int64_t rest = n % 60;
    if (rest == 0)
        return QString::number(minutes) + QLatin1Char('m');
    return QString::number(minutes) + QStringLiteral("m ") + QString::number(rest) + QLatin1Char('s');
}

std::optional<ChangeResult> usageChangeText(std::optional<double> fraction)
{
    if (!fraction)
        return std::nullopt;
    // Sign and wording come from the rounded percentage: 0.124 gives 12 and the upward text, 0.004
    // gives 0 and "Same".
    const std::optional<std::int64_t> percent = roundedWhole(*fraction * 100);
    if (!percent)
        return std::nullopt;
    if (*percent == 0)
        return ChangeResult{QStringLiteral("Same"), std::nullopt};
    if (*percent > 0)
        return ChangeResult{text::up + QLatin1Char(' ') + QString::number(*percent) + QLatin1Char('%'), true};
    // The magnitude of the most negative 64-bit value does not fit; it is written from its digits.
    const QString digits = QString::number(*percent).mid(1);
    // For -8 the digits are "-8" without the first character, so the minus sign gives way to the
    // downward mark.
    return ChangeResult{text::down + QLatin1Char(' ') + digits + QLatin1Char('%'), false};
}

QString usagePlatformName(const QString &key)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("tiktok"), QStringLiteral("TikTok")},
        {QStringLiteral("reddit"), QStringLiteral("Reddit")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("lemon8"), QStringLiteral("Lemon8")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("x"), QStringLiteral("X")},
        {QStringLiteral("other"), QStringLiteral("Other")},
    };
    // Keys match by exact case, so "TikTok" finds no entry and is returned itself.
    return names.value(key, key);
}

} // namespace velmora::usage

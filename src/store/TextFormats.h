#pragma once

#include "service/CountryFlag.h" // countryFlag, for the views that use these texts

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

// Short texts for numbers, service days and countries. A missing number or day reads "–" (U+2013).
// Service days are the first ten characters of the text ("yyyy-MM-dd"), read and written in UTC.
namespace velmora {

// How the rankings pivot groups its columns.
enum class RankGroup { Day, Week, Month };

QString rankGroupRawValue(RankGroup group);
std::optional<RankGroup> rankGroupFromRawValue(QStringView raw);

// 00:00 UTC of a strict "yyyy-MM-dd" text (exactly ten characters, a real calendar day).
std::optional<QDateTime> parseUtcDayString(QStringView text);

// "yyyy-MM-dd" of the instant in the zone; none for an invalid instant or zone.
std::optional<QString> dayStringInZone(const QDateTime &date, const QTimeZone &zone);
QString utcDayString(const QDateTime &date);

// "Today"/"Yesterday", "This week"/"Last week", "This month"/"Last month" for the column that holds
// the day, seen from now in the zone; none for any other period or a text that is not a day.
std::optional<QString> relativePeriodLabel(const QString &day, RankGroup group, const QDateTime &now,
                                           const QTimeZone &zone);

// Rounded half away from zero, grouped: 12,346 for 12345.6 (en_US).
QString formatWholeNumber(std::optional<double> value, const QLocale &locale = QLocale());
// A fraction as a percentage with 0 to maxDigits fraction digits: 12.3% for 0.1234 and 1 digit.
QString formatPercent(std::optional<double> value, int maxDigits, const QLocale &locale = QLocale());
// Grouped, 0 to maxDigits fraction digits: 1,234.5; 3.
QString formatDecimal(std::optional<double> value, int maxDigits, const QLocale &locale = QLocale());
// The magnitude as formatDecimal, with "+" above zero and "−" (U+2212) below; none for zero.
QString formatSignedNumber(double value, int maxDigits, const QLocale &locale = QLocale());

inline const QString kMissingText = QStringLiteral("\u2013");

} // namespace velmora

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Every rate, change, count and short date that the dashboard prints goes through these functions,
// so numbers read the same on every page. Grouping and separators follow QLocale() (the default
// locale), fraction digits round half to even, "rounded whole" rounds half away from zero.
namespace velmora {

namespace text {
inline const QString dash = QStringLiteral("\u2013");
inline const QString up = QStringLiteral("\u25B2");
inline const QString down = QStringLiteral("\u25BC");
} // namespace text

// A printed change and the tone to colour it by (absent: no change, drawn muted).
struct ChangeResult
{
    QString text;
    std::optional<bool> good;
    friend bool operator==(const ChangeResult &, const ChangeResult &) = default;
};

// Rendering helpers shared with the charts and pages.
QString plainIntegerText(std::int64_t value);
QString groupedIntegerText(std::int64_t value);
// The locale's decimal with minDigits..maxDigits fraction digits; nullopt for a non-finite value.
std::optional<QString> localeDecimalText(double value, int minDigits, int maxDigits);
// Half away from zero; nullopt when the result would not fit 64 bits or the value is not finite.
std::optional<std::int64_t> roundedWhole(double value);
// Whole numbers grouped by the locale ("12,345"); "–" for a non-finite or out-of-range value.
QString wholeNumberText(double value);

QString percentText(std::optional<double> fraction);
std::optional<ChangeResult> pointChangeText(std::optional<double> compared, std::optional<double> reference);
QString percentMagnitudeText(std::int64_t percent);
std::optional<QString> percentChangeText(std::optional<std::int64_t> percent);
std::optional<ChangeResult> changeText(std::optional<double> fraction, const QString &suffix, bool upIsGood);
ChangeResult countChangeText(std::int64_t difference, const QString &suffix, bool upIsGood);
QString signedCountText(std::int64_t value);
std::optional<QString> rankMoveText(std::int64_t places);

// Local midnight of the day readDayOrMonthLenient reads ("yyyy-MM-dd" or "yyyy-MM").
std::optional<QDateTime> parseDayString(QStringView day);
// Fresh when less than (days + 1) × 24 h have passed since the day's UTC midnight.
bool isWithinDays(const std::optional<QString> &day, int days, const QDateTime &now);
bool isWithinDays(const std::optional<QString> &day, int days);

std::optional<double> sumPresent(const std::vector<std::optional<double>> &values);
std::optional<double> sumIfComplete(const std::vector<std::optional<double>> &values);
std::vector<std::optional<double>> sumAligned(const std::vector<std::vector<std::optional<double>>> &series);
std::optional<double> weightedMean(const std::vector<std::pair<std::optional<double>, double>> &pairs);

} // namespace velmora

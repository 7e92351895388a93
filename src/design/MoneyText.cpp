#include "design/MoneyText.h"

#include "design/TextFormat.h"

#include <QLocale>

#include <cmath>

namespace velmora {

namespace {

// Stands for the digits in a pattern written by the locale.
const QString kDigitsMarker = QStringLiteral("7");

QString replaceDigits(QString pattern, const QString &digits)
{
    const qsizetype at = pattern.indexOf(kDigitsMarker);
    if (at < 0)
        return {};
    return pattern.replace(at, kDigitsMarker.size(), digits);
}

// The locale's currency pattern for a positive or negative amount. Qt writes some locales' refunds in
// accounting brackets, "($12.50)"; the standard pattern of those puts the minus in front.
QString dollarPattern(const QLocale &locale, bool negative, const QString &digits)
{
    const QString symbol = QStringLiteral("$");
    const QString positive = replaceDigits(locale.toCurrencyString(qlonglong(7), symbol), digits);
    const QString shownPositive = positive.isEmpty() ? symbol + digits : positive;
    if (!negative)
        return shownPositive;
    const QString written = locale.toCurrencyString(qlonglong(-7), symbol);
    if (written.contains(QLatin1Char('(')) || !written.contains(locale.negativeSign()))
        return locale.negativeSign() + shownPositive;
    const QString withSign = replaceDigits(written, digits);
    return withSign.isEmpty() ? locale.negativeSign() + shownPositive : withSign;
}

// Where the percent sign goes, by language: CLDR's standard percent patterns for the languages that do
// not write it straight after the number.
struct PercentPattern
{
    bool before = false;
    QString space; // between the number and the sign
};

PercentPattern percentPattern(const QLocale &locale)
{
    const QString nbsp = QStringLiteral("\u00A0");
    switch (locale.language()) {
    case QLocale::German:
        if (locale.territory() == QLocale::Switzerland || locale.territory() == QLocale::Liechtenstein)
            return {};
        return { false, nbsp };
    case QLocale::French:
        if (locale.territory() == QLocale::Switzerland)
            return {};
        return { false, QStringLiteral("\u202F") };
    case QLocale::Spanish:
    case QLocale::Swedish:
    case QLocale::NorwegianBokmal:
    case QLocale::Danish:
    case QLocale::Finnish:
    case QLocale::Russian:
    case QLocale::Czech:
    case QLocale::Slovak:
        return { false, nbsp };
    case QLocale::Turkish:
        return { true, QString() };
    case QLocale::Basque:
        return { true, nbsp };
    default:
        return {};
    }
}

} // namespace

QString dollarText(double amount, int digits)
{
    const std::optional<QString> magnitude = localeDecimalText(std::fabs(amount), digits, digits);
    if (!magnitude)
        return text::dash;
    return dollarPattern(QLocale(), std::signbit(amount) && amount != 0, *magnitude);
}

QString dollarAmountText(double amount)
{
    return dollarText(amount, std::fabs(amount) < 100 ? 2 : 0);
}

QString percentAround(const QString &number)
{
    const QLocale locale;
    const PercentPattern pattern = percentPattern(locale);
    if (!pattern.before)
        return number + pattern.space + locale.percent();
    // A sign goes in front of the whole pattern: "-%12".
    const QString minus = locale.negativeSign();
    if (number.startsWith(minus))
        return minus + locale.percent() + pattern.space + number.mid(minus.size());
    return locale.percent() + pattern.space + number;
}

} // namespace velmora

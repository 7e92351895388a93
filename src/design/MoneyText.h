#pragma once

#include <QString>

// Amounts in the current locale's own patterns: the currency symbol, the minus and the percent sign sit
// where the locale puts them.
namespace velmora {

// US dollars with exactly `digits` fraction digits, rounded half to even: "$1,234.50", "1.234,50 $". A
// refund carries the locale's minus where its pattern puts it ("-$12.50", "-12,50 $", "$ -12,50"), never
// accounting brackets. "–" for an amount that is not finite.
QString dollarText(double amount, int digits);

// US dollars as the dashboards print a figure: cents below $100 ("$99.99"), whole dollars from $100 up
// ("$1,234"); the digits are chosen from the amount before it is rounded, so $99.996 reads "$100.00".
QString dollarAmountText(double amount);

// A number already written in the locale's digits with the locale's percent sign around it: "12%" in
// English, "12 %" in German and French, "%12" in Turkish.
QString percentAround(const QString &number);

} // namespace velmora

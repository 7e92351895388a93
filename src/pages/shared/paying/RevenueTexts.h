#pragma once

#include "pages/shared/paying/RevenueRecords.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

// Words and texts of the revenue cards, shared with the churn and subscriber pages.
namespace velmora::paying {

// Dollars with cents under 100 (chosen on the amount before rounding), whole dollars from 100 up; the
// sign kept; fraction digits round half to even. "–" for a value that is not finite.
QString moneyText(double amount);
// Dollars with exactly `digits` fraction digits, rounded half to even.
QString fixedMoneyText(int digits, double amount);
// A fraction as a whole percent (0.434 reads 43%), rounded half to even.
QString wholePercentText(double fraction);

const QHash<QString, QString> &sourceLabels();
const QHash<QString, QString> &referrerAppNames();
const QHash<QString, QString> &customerStatusLabels();

// The referring app or site when known, else the channel's words, else "Unknown".
QString foundThroughText(const RevCustomer &customer);
QString foundThroughText(const std::optional<QString> &referrer, const std::optional<QString> &source);
// The status's words, or the status as sent.
QString customerStatusLabel(const QString &status);

// "May 2024" (or "May"); "–" when the month cannot be read.
QString monthText(const QString &month, bool withYear);

} // namespace velmora::paying

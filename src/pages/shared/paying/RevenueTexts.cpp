/*
 * Turns amounts, fractions, months and the codes of sources, referrers and statuses into the words
 * shown to the user. Number formatting is left to the design helpers, and a dash stands in where a
 * percent or month cannot be given. The label tables are built on first use and live until the
 * program ends, so the references handed out stay valid. Codes are matched exactly, upper and
 * lower case included.
 */
#include "pages/shared/paying/RevenueTexts.h"

#include "design/MoneyText.h"
#include "design/TextFormat.h"
#include "service/DayStrings.h"

#include <QLocale>

#include <cmath>

namespace velmora::paying {

QString moneyText(double amount)
{
    return dollarAmountText(amount);
}

QString fixedMoneyText(int digits, double amount)
{
    // A negative digit count is taken as 0.
    return dollarText(amount, std::max(digits, 0));
}

QString wholePercentText(double fraction)
{
    const std::optional<QString> number = localeDecimalText(fraction * 100.0, 0, 0);
    return number ? percentAround(*number) : text::dash;
}

const QHash<QString, QString> &sourceLabels()
{
    // Two codes read "Unknown", the same word foundThroughText uses for a code not listed here, so
    // a new code shows as unknown until it is added.
    static const QHash<QString, QString> labels {
        { QStringLiteral("search"), QStringLiteral("App Store search") },
        { QStringLiteral("browse"), QStringLiteral("Browse and charts") },
        { QStringLiteral("app_referrer"), QStringLiteral("Another app") },
        { QStringLiteral("web_referrer"), QStringLiteral("A website") },
        { QStringLiteral("unavailable"), QStringLiteral("Unknown") },
        { QStringLiteral("other"), QStringLiteral("Unknown") },
    };
    return labels;
}

const QHash<QString, QString> &referrerAppNames()
{
    static const QHash<QString, QString> names {
        { QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT") },
        { QStringLiteral("com.reddit.Reddit"), QStringLiteral("Reddit") },
        { QStringLiteral("com.zhiliaoapp.musically"), QStringLiteral("TikTok") },
        { QStringLiteral("com.burbn.instagram"), QStringLiteral("Instagram") },
        { QStringLiteral("com.facebook.Facebook"), QStringLiteral("Facebook") },
        { QStringLiteral("com.google.GoogleMobile"), QStringLiteral("Google") },
        { QStringLiteral("com.google.chrome.ios"), QStringLiteral("Chrome") },
        { QStringLiteral("com.atebits.Tweetie2"), QStringLiteral("X") },
    };
    return names;
}

const QHash<QString, QString> &customerStatusLabels()
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("paying"), QStringLiteral("Subscribed") },
        { QStringLiteral("trial"), QStringLiteral("In trial") },
        { QStringLiteral("billing_retry"), QStringLiteral("Billing retry") },
        { QStringLiteral("ended"), QStringLiteral("Ended") },
        { QStringLiteral("one_time"), QStringLiteral("One-time") },
    };
    return labels;
}

QString foundThroughText(const std::optional<QString> &referrer, const std::optional<QString> &source)
{
    // The referrer wins over the source: "com.reddit.Reddit" with the source "search" reads
    // "Reddit". A referrer not in the table is shown as it came, while an unlisted source becomes
    // "Unknown".
    if (referrer)
        return referrerAppNames().value(*referrer, *referrer);
    if (source)
        return sourceLabels().value(*source, QStringLiteral("Unknown"));
    return QStringLiteral("Unknown");
}

QString foundThroughText(const RevCustomer &customer)
{
    return foundThroughText(customer.referrer, customer.source);
}

QString customerStatusLabel(const QString &status)
{
    return customerStatusLabels().value(status, status);
}

QString monthText(const QString &month, bool withYear)
{
    const std::optional<QDate> date = readDayOrMonthLenient(month);
    if (!date)
        return text::dash;
    // Month names follow the application's default locale, though the labels above are fixed
    // English.
    return QLocale().toString(*date, withYear ? QStringLiteral("MMM yyyy") : QStringLiteral("MMM"));
}

} // namespace velmora::paying

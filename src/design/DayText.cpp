/*
 * Turns days, given as dates or as text, into short labels with a month name. dayText and
 * localDayText read the text into a QDate and hand it to dateText, which formats in US English or
 * the user's locale. The two short labels skip QDate and build the text from the day's numbers, so
 * a day no calendar has can still print.
 */
#include "design/DayText.h"

#include "service/DayStrings.h"

#include <QLocale>

#include <array>

namespace velmora {

namespace {

const QString kNoDay = QStringLiteral("\u2013");

// Qt has no skeleton formats: put the day where the locale's short date puts it.
QString localDayPattern(const QLocale &locale, DayYear year)
{
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    // Only the order of day and month and a dot after the day are taken from the locale:
    // "dd.MM.yy" gives "d. MMM", "dd/MM/yyyy" gives "d MMM", and "M/d/yy" falls through to "MMM
    // d".
    const qsizetype d = shortFormat.indexOf(QLatin1Char('d'));
    const qsizetype m = shortFormat.indexOf(QLatin1Char('M'));
    if (d >= 0 && m >= 0 && d < m) {
        const qsizetype afterDay = shortFormat.lastIndexOf(QLatin1Char('d'), m) + 1;
        const bool dotted = afterDay < shortFormat.size() && shortFormat.at(afterDay) == QLatin1Char('.');
        const QString pattern = dotted ? QStringLiteral("d. MMM") : QStringLiteral("d MMM");
        return year == DayYear::shown ? pattern + QStringLiteral(" yyyy") : pattern;
    }
    return year == DayYear::shown ? QStringLiteral("MMM d, yyyy") : QStringLiteral("MMM d");
}

QString partsLabel(const DayNumbers &parts)
{
    static const std::array<const char16_t *, 12> months { u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                           u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec" };
    // The month has to be 1 to 12, as month - 1 is the array index: 3 reads slot 2, "Mar".
    return QString::fromUtf16(months[std::size_t(parts.month - 1)]) + QLatin1Char(' ') + QString::number(parts.day);
}

} // namespace

QString dateText(QDate date, DayYear year, DayLocale locale)
{
    if (!date.isValid())
        return kNoDay;
    if (locale == DayLocale::user)
        return QLocale().toString(date, localDayPattern(QLocale(), year));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(date, year == DayYear::shown ? QStringLiteral("MMM d, yyyy") : QStringLiteral("MMM d"));
}

QString dayText(const std::optional<QString> &day, DayYear year)
{
    const std::optional<QDate> date = day ? readDayStrict(*day) : std::nullopt;
    return date ? dateText(*date, year, DayLocale::english) : kNoDay;
}

QString localDayText(const std::optional<QString> &day, DayYear year)
{
    const std::optional<QDate> date = day ? readDayOrMonthLenient(*day) : std::nullopt;
    return date ? dateText(*date, year, DayLocale::user) : kNoDay;
}

QString shortDayLabel(const std::optional<QString> &day)
{
    // The length is tested before reading, so "2025-3-5", at 8 characters, prints the dash.
    const std::optional<DayNumbers> parts = day && day->size() >= 10 ? readDayParts(*day) : std::nullopt;
    return parts ? partsLabel(*parts) : kNoDay;
}

QString shortDayLabelOrAsIs(const QString &day)
{
    const std::optional<DayNumbers> parts = readDayParts(day);
    return parts ? partsLabel(*parts) : day;
}

} // namespace velmora

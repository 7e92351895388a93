#include "pages/rankings/RankDays.h"

#include <QDate>
#include <QStringList>

#include <array>

namespace velmora::rankings {

namespace {

std::optional<int> rankDayNumber(const QString &piece)
{
    qsizetype start = piece.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (start >= piece.size())
        return std::nullopt;
    for (qsizetype i = start; i < piece.size(); ++i) {
        if (!piece.at(i).isDigit() || piece.at(i).unicode() > '9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = piece.mid(start).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The first of the month moved on by the day number, so that Feb 30 lands on a day in March.
std::optional<QDate> rankDayDate(const RankDayParts &parts)
{
    const QDate first(parts.year, parts.month, 1);
    if (!first.isValid())
        return std::nullopt;
    const QDate date = first.addDays(qint64(parts.day) - 1);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

std::optional<RankDayParts> rankDayParts(const QString &text)
{
    const QStringList pieces = text.left(10).split(QLatin1Char('-'), Qt::SkipEmptyParts);
    QList<int> numbers;
    for (const QString &piece : pieces) {
        if (const std::optional<int> number = rankDayNumber(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 3 || numbers[1] < 1 || numbers[1] > 12)
        return std::nullopt;
    return RankDayParts { numbers[0], numbers[1], numbers[2] };
}

QString monthAbbreviation(int month)
{
    static const std::array<const char *, 12> names { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[size_t(month - 1)]);
}

QString rankDayLabel(const QString &day)
{
    const std::optional<RankDayParts> parts = rankDayParts(day);
    if (!parts)
        return day;
    return monthAbbreviation(parts->month) + QLatin1Char(' ') + QString::number(parts->day);
}

QString dayLabelWithYear(const QString &day)
{
    const std::optional<RankDayParts> parts = rankDayParts(day);
    if (!parts)
        return day;
    return rankDayLabel(day) + QStringLiteral(", ") + QString::number(parts->year);
}

QString midpointDay(const QString &first, const QString &second)
{
    const std::optional<RankDayParts> a = rankDayParts(first);
    const std::optional<RankDayParts> b = rankDayParts(second);
    if (!a || !b)
        return second;
    const std::optional<QDate> from = rankDayDate(*a);
    const std::optional<QDate> to = rankDayDate(*b);
    if (!from || !to)
        return second;
    const QDate middle = from->addDays(from->daysTo(*to) / 2);
    if (!middle.isValid())
        return second;
    return QString::asprintf("%04d-%02d-%02d", middle.year(), middle.month(), middle.day());
}

} // namespace velmora::rankings

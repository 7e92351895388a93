#pragma once

#include <QString>

#include <optional>

// Day texts of the rankings views. A day is the lenient reading of service/DayStrings (three numbers
// between "-" in the first ten characters) with a month from 1 to 12 ("2025-3-9" reads; the day number
// is not checked against its month). Months are written with fixed English abbreviations in every locale.
namespace velmora::rankings {

struct RankDayParts
{
    int year = 0;
    int month = 0;
    int day = 0;
};

std::optional<RankDayParts> rankDayParts(const QString &text);
// "Jan" to "Dec" for 1 to 12.
QString monthAbbreviation(int month);

// Every day the rankings views print goes through these two: "Mar 5" and "Mar 5, 2025". They consult
// no calendar, so "2025-02-30" reads "Feb 30"; a text that is no day comes back as it is.
QString rankDayLabel(const QString &day);
QString dayLabelWithYear(const QString &day);

// The day halfway from `first` to `second` (rounded toward `first`) as "yyyy-MM-dd"; `second` unchanged
// when either is no day. A day past the end of its month runs on into the next month.
QString midpointDay(const QString &first, const QString &second);

} // namespace velmora::rankings

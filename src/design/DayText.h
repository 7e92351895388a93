#pragma once

#include <QDate>
#include <QString>

#include <optional>

// "Mar 5" texts for the days the service sends ("yyyy-MM-dd", often followed by a time). Each function
// names the rule it reads with (service/DayStrings): strict, lenient with a calendar, or the parts of
// the text without a calendar. A day that does not read prints "–" unless the function says otherwise.
namespace velmora {

enum class DayYear { hidden, shown };
// English month names whatever the locale ("Mar 5", "Mar 5, 2025"), or the order and month names of
// the user's locale ("5 Mar" in en_GB, "5. März 2025" in de_DE).
enum class DayLocale { english, user };

QString dateText(QDate date, DayYear year = DayYear::hidden, DayLocale locale = DayLocale::english);
// The day read strictly, in English: "Mar 5", with the year "Mar 5, 2025".
QString dayText(const std::optional<QString> &day, DayYear year = DayYear::hidden);
// The day read leniently, a month as its first day ("2025-3-5", "2025-03"), in the user's locale.
QString localDayText(const std::optional<QString> &day, DayYear year = DayYear::hidden);

// The day's parts without a calendar, in English: "Mar 7", the day number as sent ("2025-02-30" is
// "Feb 30", "2025--03-07" "Mar 0"). A text shorter than ten characters, or whose month is not 1 to 12,
// prints "–".
QString shortDayLabel(const std::optional<QString> &day);
// The same label of a day text of any length, else the text unchanged ("2025-13-01" stays as it is).
QString shortDayLabelOrAsIs(const QString &day);

} // namespace velmora

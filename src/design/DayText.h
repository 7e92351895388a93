#pragma once

#include <QDate>
#include <QString>

#include <optional>

// "Mar 5" texts for the days the service sends ("yyyy-MM-dd", often followed by a time). The readers
// are service/DayStrings' readDayStrict and readDayLenient; a day that does not read prints "–".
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
// For keys that are days or something else (a week key, a free text): the day read leniently in
// English, else the text as it is.
QString dayTextOrAsIs(const QString &text, DayYear year = DayYear::hidden);

} // namespace velmora

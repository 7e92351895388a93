/*
 * Reads the keyword view's answer from JSON and works out what its daily ranks say. A reader that
 * finds no object hands back its default values. The calculations rest on checkedDays: facts and
 * biggestMove walk its list and look ranks up by the same date text, where a null rank means
 * checked but unranked. ranksFor picks a series for an app, and the free functions handle day
 * distances and labels.
 */
#include "pages/keywords/DeepDive.h"

#include "design/DayText.h"
#include "design/RankSummaries.h"
#include "platform/Saturating.h"
#include "service/DayStrings.h"

#include <limits>

namespace velmora::keywords {

namespace {

// The wire path of an event's version: "diff" → "after" → "version".
struct DeepDiveAfter
{
    std::optional<QString> version;
    static DeepDiveAfter fromJson(const JsonReader &in)
    {
        DeepDiveAfter after;
        if (!in.expectObject())
            return after;
        after.version = in["version"].optional<QString>();
        return after;
    }
};

struct DeepDiveDiff
{
    std::optional<DeepDiveAfter> after;
    static DeepDiveDiff fromJson(const JsonReader &in)
    {
        DeepDiveDiff diff;
        if (!in.expectObject())
            return diff;
        diff.after = in["after"].optional<DeepDiveAfter>();
        return diff;
    }
};

} // namespace

DeepDive::Keyword DeepDive::Keyword::fromJson(const JsonReader &in)
{
    Keyword keyword;
    if (!in.expectObject())
        return keyword;
    keyword.term = in["term"].required<QString>();
    keyword.country = in["country"].required<QString>();
    return keyword;
}

DeepDive::App DeepDive::App::fromJson(const JsonReader &in)
{
    App app;
    if (!in.expectObject())
        return app;
    app.appStoreId = in["appStoreId"].required<qint64>();
    app.name = in["name"].required<QString>();
    app.iconUrl = in["iconUrl"].optional<QString>();
    return app;
}

DeepDive::Competitor DeepDive::Competitor::fromJson(const JsonReader &in)
{
    Competitor competitor;
    if (!in.expectObject())
        return competitor;
    competitor.appStoreId = in["appStoreId"].required<qint64>();
    competitor.name = in["name"].required<QString>();
    competitor.iconUrl = in["iconUrl"].optional<QString>();
    competitor.ranksByDate = in["ranksByDate"].required<DayRanks>();
    return competitor;
}

DeepDive::Day DeepDive::Day::fromJson(const JsonReader &in)
{
    Day day;
    if (!in.expectObject())
        return day;
    day.date = in["date"].required<QString>();
    day.topAppIds = in["topAppIds"].required<QList<std::optional<qint64>>>();
    day.missed = in["missed"].required<bool>();
    return day;
}

DeepDive::Event DeepDive::Event::fromJson(const JsonReader &in)
{
    Event event;
    if (!in.expectObject())
        return event;
    event.changeTypes = in["changeTypes"].required<QStringList>();
    if (const std::optional<DeepDiveDiff> diff = in["diff"].lenient<DeepDiveDiff>(); diff && diff->after)
        event.version = diff->after->version;
    return event;
}

DeepDive DeepDive::fromJson(const JsonReader &in)
{
    DeepDive dive;
    if (!in.expectObject())
        return dive;
    dive.keyword = in["keyword"].required<Keyword>();
    dive.app = in["app"].required<App>();
    dive.competitor = in["competitor"].optional<Competitor>();
    dive.dates = in["dates"].required<QStringList>();
    dive.ranksByDate = in["ranksByDate"].required<DayRanks>();
    dive.eventsByDate = in["eventsByDate"].required<QMap<QString, Event>>();
    dive.days = in["days"].required<QList<Day>>();
    dive.catalog = in["catalog"].required<QMap<QString, App>>();
    dive.topRanks = in["topRanks"].optional<QMap<QString, DayRanks>>();
    dive.rankFloor = in["rankFloor"].required<qint64>();
    return dive;
}

// Walks dates and not the map's keys, so ranks outside the window are dropped and the order is
// that of dates as received; nothing is sorted here. A null rank still counts as checked.
QStringList DeepDive::checkedDays() const
{
    QStringList days;
    for (const QString &date : dates) {
        if (ranksByDate.contains(date))
            days.append(date);
    }
    return days;
}

std::optional<DeepDive::Facts> DeepDive::facts() const
{
    const QStringList checked = checkedDays();
    if (checked.isEmpty())
        return std::nullopt;
    Facts facts;
    facts.latest = checked.last();
    facts.rank = ranksByDate.value(facts.latest);
    if (readDayStrict(facts.latest)) {
        // Finds the nearest checked day at least seven days before the latest. With a latest day
        // of Mar 10, Mar 4 is passed over and Mar 3 sets weekAgo; if Mar 3 was not checked, Mar 2
        // is taken and weekAgo stays false.
        for (qsizetype i = checked.size() - 1; i >= 0; --i) {
            const std::optional<qint64> back = daysBetween(checked.at(i), facts.latest);
            if (back && *back > 6) {
                facts.then = checked.at(i);
                facts.weekAgo = *back == 7;
                break;
            }
        }
    }
    // With no day that far back, or an unreadable latest day, the oldest checked day serves. A
    // single day would be compared with itself.
    if (!facts.then && checked.size() >= 2)
        facts.then = checked.first();
    if (facts.then)
        facts.thenRank = ranksByDate.value(*facts.then);
    for (const QString &day : checked) {
        const std::optional<qint64> rank = ranksByDate.value(day);
        if (!rank)
            continue;
        if (*rank <= 10)
            ++facts.daysInTop10;
        // An equal rank moves the date on: ranks 4, 2, 2 give best 2 on the third day.
        if (!facts.best || *facts.best >= *rank) {
            facts.best = rank;
            facts.bestOn = day;
        }
    }
    facts.checked = checked.size();
    // Follows the run back until an unranked day or a rank past 10: ranks 12, 9, 7 start it on the
    // second day. Unchecked days are not in the list and do not break it.
    if (facts.rank && *facts.rank <= 10) {
        for (qsizetype i = checked.size() - 1; i >= 0; --i) {
            const std::optional<qint64> rank = ranksByDate.value(checked.at(i));
            if (!rank || *rank > 10)
                break;
            facts.top10Since = checked.at(i);
        }
    }
    return facts;
}

std::optional<DeepDive::Move> DeepDive::biggestMove() const
{
    const QStringList checked = checkedDays();
    std::optional<Move> best;
    for (qsizetype i = 1; i < checked.size(); ++i) {
        const std::optional<qint64> from = ranksByDate.value(checked.at(i - 1));
        const std::optional<qint64> to = ranksByDate.value(checked.at(i));
        // The 201 is used only for the arithmetic; the Move keeps the null. Unranked to 30 gains
        // 171 places, and two unranked days give 0 and are skipped.
        const qint64 p = from.value_or(201);
        const qint64 c = to.value_or(201);
        // Previous minus current makes a climb positive: 60 to 40 is 20 and counts, as 40 is
        // within the top 50. The equal climb from 80 to 60 is left out.
        const qint64 delta = saturatedDifference(p, c);
        if (saturatedMagnitude(delta) < 3 || std::min(p, c) > 50)
            continue;
        if (!best || saturatedMagnitude(delta) > saturatedMagnitude(best->delta))
            best = Move { checked.at(i), from, to, delta };
    }
    return best;
}

// The first matching source wins, even with an empty series. The dive's own ranksByDate is not
// consulted; callers read it directly.
DayRanks DeepDive::ranksFor(qint64 appStoreId) const
{
    const QString key = QString::number(appStoreId);
    if (topRanks && topRanks->contains(key))
        return topRanks->value(key);
    if (competitor && competitor->appStoreId == appStoreId)
        return competitor->ranksByDate;
    DayRanks ranks;
    for (const Day &day : days) {
        if (day.missed || day.topAppIds.isEmpty())
            continue;
        for (qsizetype i = 0; i < day.topAppIds.size(); ++i) {
            // The rank is the place counted from 1, and null entries hold their place: app 9 in
            // null, 7, 9 gets 3. A day without the app adds no key, so it reads as unchecked.
            if (day.topAppIds.at(i) == appStoreId) {
                ranks.insert(day.date, qint64(i + 1));
                break;
            }
        }
    }
    return ranks;
}

std::optional<qint64> daysBetween(const QString &a, const QString &b)
{
    const std::optional<QDate> from = readDayStrict(a);
    const std::optional<QDate> to = readDayStrict(b);
    if (!from || !to)
        return std::nullopt;
    return from->daysTo(*to);
}

QString versionLabel(const QString &version)
{
    QString text = version;
    if (text.toLower().startsWith(QLatin1Char('v')))
        text.remove(0, 1);
    // The dot is part of the match, so 1.10 keeps its zero, while the loop takes 2.0.0 down to 2.
    while (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return QStringLiteral("v") + text;
}

QString relativeDayLabel(const QString &day, const QDate &today)
{
    const QString shortLabel = QStringLiteral("on ") + dayText(day);
    if (day.size() < 10 || !today.isValid())
        return shortLabel;
    const QString head = day.left(10);
    // Text order equals date order only while both sides are yyyy-MM-dd, hence the cut to ten
    // characters above.
    if (head >= today.toString(QStringLiteral("yyyy-MM-dd")))
        return QStringLiteral("today");
    if (head == today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")))
        return QStringLiteral("yesterday");
    return shortLabel;
}

} // namespace velmora::keywords

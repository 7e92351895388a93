/*
 * Builds a deep-dive record of one search, day by day, and the extras that go with it. Ranks come
 * from arithmetic on the day's index, so the same arguments give the same data. Both functions
 * count their dates back from `last`; pass them the same date so that posts, events and ranks line
 * up.
 */
#pragma once

#include "pages/keywords/DeepDive.h"
#include "pages/keywords/DeepDiveExtras.h"

#include <QDate>

namespace velmora::test {

// A month of one search up to `last`: the app (100) climbs from the 30s into the top ten after a
// release, behind a rival (55, also the competitor) and eight other apps; one day went unchecked and
// one place of each day's top is unknown now and then.
inline keywords::DeepDive deepDiveFixture(const QDate &last, int dayCount = 30)
{
    using namespace Qt::StringLiterals;
    keywords::DeepDive dive;
    dive.keyword = { u"field notes"_s, u"us"_s };
    dive.app = { 100, u"Fieldnotes: Trail Journal"_s, std::nullopt };
    dive.competitor = keywords::DeepDive::Competitor { 55, u"Rival Notes"_s, std::nullopt, {} };
    dive.rankFloor = 200;
    const QStringList names { u"Trailhead"_s, u"Notebook Pro"_s, u"Hike Log"_s, u"Summit"_s, u"Paths"_s, u"Jotter"_s, u"Ranger"_s, u"Waypoint"_s };
    for (int i = 0; i < names.size(); ++i)
        dive.catalog.insert(QString::number(i + 1), { i + 1, names.at(i), std::nullopt });
    dive.catalog.insert(u"55"_s, { 55, u"Rival Notes"_s, std::nullopt });
    for (int d = 0; d < dayCount; ++d) {
        // The last index falls on `last` itself: with 30 days, index 0 is 29 days earlier.
        const QDate date = last.addDays(d - dayCount + 1);
        const QString day = date.toString(Qt::ISODate);
        dive.dates.append(day);
        // With 30 days this is index 21, eight days before `last`. The day stays in dates and
        // days, but gets no entry in either rank map. Fewer than nine days leave no day missed.
        const bool missed = d == dayCount - 9;
        // With 30 days: ranks 30 to 34 up to index 17, 12 to 14 up to index 23, then 4 on even
        // days and 5 on odd ones. The rival is at 3 or 5 on even days and 4 or 6 on odd ones, so
        // the two never claim the same place.
        const qint64 own = d < dayCount - 12 ? 30 + (d % 5) : (d < dayCount - 6 ? 14 - (d % 3) : 4 + (d % 2));
        const qint64 rival = 3 + (d % 4);
        if (!missed) {
            dive.ranksByDate.insert(day, own > 60 ? std::nullopt : std::optional<qint64>(own));
            dive.competitor->ranksByDate.insert(day, rival);
        }
        QList<std::optional<qint64>> top;
        // `next` starts at the day's index and moves only when one of the eight other apps is
        // placed, so their order shifts daily. The result, 1 to 8, matches their catalog keys.
        for (qint64 place = 1, next = d; place <= 10; ++place) {
            if (place == own)
                top.append(100);
            else if (place == rival)
                top.append(55);
            else if (place == 9 && d % 4 == 0)
                top.append(std::nullopt);
            else
                top.append(1 + (next++ % 8));
        }
        dive.days.append({ day, top, missed });
    }
    // Two days before the app's ranks first leave the 30s, so the climb follows the release. A
    // dayCount below 14 puts this date outside the listed days.
    dive.eventsByDate.insert(last.addDays(-13).toString(Qt::ISODate), { { u"version"_s }, u"2.4.0"_s });
    dive.eventsByDate.insert(last.addDays(-24).toString(Qt::ISODate), { { u"screenshots"_s }, std::nullopt });
    return dive;
}

inline keywords::DeepDiveExtras deepDiveExtrasFixture(const QDate &last)
{
    using namespace Qt::StringLiterals;
    keywords::DeepDiveExtras extras;
    extras.listingWords = QSet<QString> { u"notes"_s, u"trail"_s, u"journal"_s };
    extras.autocomplete = { { u"fiel"_s, u"us"_s, 3 }, { u"field"_s, u"us"_s, 1 } };
    extras.posts.insert(last.addDays(-7).toString(Qt::ISODate), { { u"tiktok"_s, u"Trail journaling in a minute"_s, 4200 } });
    // A date that has an entry but no posts in it, unlike a date that is missing.
    extras.posts.insert(last.addDays(-20).toString(Qt::ISODate), {});
    return extras;
}

} // namespace velmora::test

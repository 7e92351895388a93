/*
 * Short builders for the posts page's data types, each filling the members a test usually cares
 * about and leaving the others at their defaults. Single values combine into longer ones: a date
 * becomes text, text becomes a day, and days or posts feed a payload from which a model is made.
 */
#pragma once

#include "pages/posts/PostsModel.h"

#include <QDate>

namespace velmora::test::postsfx {

using namespace velmora::posts;
using namespace Qt::Literals::StringLiterals;

// Leaving out views gives a post with no view count, which is distinct from a count of 0.
inline Post post(const QString &id, const QString &platform, const QString &postedOn, std::optional<std::int64_t> views = std::nullopt)
{
    Post p;
    p.id = id;
    p.platform = platform;
    p.title = QStringLiteral("Post ") + id;
    p.postedOn = postedOn;
    p.views = views;
    return p;
}

inline Day day(const QString &date, std::int64_t downloads)
{
    Day d;
    d.date = date;
    d.downloads = downloads;
    return d;
}

inline Event event(const QString &id, const QString &date, const QString &kind = QStringLiteral("post"))
{
    Event e;
    e.id = id;
    e.date = date;
    e.kind = kind;
    e.status = QStringLiteral("ready");
    return e;
}

inline Lift downloadsLift(double before, double during)
{
    Lift lift;
    lift.key = QStringLiteral("downloads");
    // Only the two amounts vary; the second members stay 7 and 3.
    lift.before = posts::LiftValue{before, 7};
    lift.during = posts::LiftValue{during, 3};
    return lift;
}

// The kind is not derived from the delta, so a negative delta still says "up" unless the caller
// passes another kind. The id follows the term: "habit" gives "kw-habit".
inline KeywordMove kwMove(const QString &term, std::optional<std::int64_t> delta, const QString &kind = QStringLiteral("up"))
{
    KeywordMove m;
    m.keywordId = QStringLiteral("kw-") + term;
    m.term = term;
    m.duringMove = kind;
    m.afterMove = QStringLiteral("steady");
    m.duringDelta = delta;
    return m;
}

inline QString dayText(const QDate &date)
{
    // ISO text such as "2024-03-31" is the form the other builders take for dates.
    return date.toString(Qt::ISODate);
}

// Days from `first` on, one a day, each with the given downloads.
inline std::vector<Day> days(const QDate &first, int count, std::int64_t downloads = 10)
{
    // addDays carries over month ends: three days from 2024-02-28 are 02-28, 02-29 and 03-01. A
    // count of 0 gives an empty list.
    std::vector<Day> list;
    for (int i = 0; i < count; ++i)
        list.push_back(day(dayText(first.addDays(i)), downloads));
    return list;
}

// A model of the whole history of the given posts, anchored on `last`.
inline PostsModel modelOf(const std::vector<Post> &posts, const QString &last = QStringLiteral("2024-03-31"))
{
    Payload payload;
    payload.growth.posts = posts;
    // The history has a single day, `last`, with 5 downloads; posts may be dated elsewhere.
    payload.growth.days = {day(last, 5)};
    // The date passed is fixed, one day after the default `last`, instead of being read from the
    // machine's clock.
    return PostsModel::make(payload, 0, true, QDate(2024, 4, 1));
}

} // namespace velmora::test::postsfx

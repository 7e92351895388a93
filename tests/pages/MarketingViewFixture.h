/*
 * Builds marketing records, from single summaries, moves, events, posts and days up to a whole
 * payload. The small builders fill the fields a view test usually needs and leave the rest at
 * their defaults for the test to set. mktGallerySample() combines them and derives its values from
 * loop indexes and `last`, so it gives the same data on each run. Keyword ids tie its parts
 * together: mktMove() forms them from the term, and the crowding map uses the same form.
 */
#pragma once

#include "pages/posts/MarketingRecords.h"

#include <QDate>
#include <QStringList>

#include <cmath>
#include <optional>

// Small builders of marketing records for the view tests, and one rich sample for the gallery.
namespace velmora::test {

// The counts are taken as given and not checked against `measured`. There is no argument for the
// median, so a caller that wants one sets medianDelta afterwards.
inline posts::Summary mktSummary(std::int64_t measured, std::int64_t up, std::int64_t down, std::int64_t entered = 0,
                                     std::int64_t dropped = 0, std::int64_t steady = 0)
{
    posts::Summary s;
    s.measured = measured;
    s.up = up;
    s.down = down;
    s.entered = entered;
    s.dropped = dropped;
    s.steady = steady;
    return s;
}

// The move names and the deltas are independent arguments; nothing here makes them agree.
inline posts::KeywordMove mktMove(const QString &term, const QString &during, std::optional<std::int64_t> duringDelta,
                                      const QString &after = QStringLiteral("steady"), std::optional<std::int64_t> afterDelta = {})
{
    posts::KeywordMove m;
    m.keywordId = QStringLiteral("kw-") + term;
    m.term = term;
    // Every move starts from rank 40 and the later ranks are worked out from it. A positive delta
    // is a climb, so 28 gives rank 12 and -4 gives rank 44; without a delta the rank stays
    // unknown.
    m.before = posts::RankStat{40};
    m.during = posts::RankStat{duringDelta ? std::optional<std::int64_t>(40 - *duringDelta) : std::nullopt};
    m.after = posts::RankStat{afterDelta ? std::optional<std::int64_t>(40 - *afterDelta) : std::nullopt};
    m.duringMove = during;
    m.afterMove = after;
    m.duringDelta = duringDelta;
    m.afterDelta = afterDelta;
    return m;
}

// Each overlap kind yields one overlap on a fixed date, with the kind doubling as its label and as
// part of its id.
inline posts::Event mktEvent(const QString &id, const QString &kind, const QString &status,
                                 const QStringList &overlapKinds = {}, const QString &date = QStringLiteral("2026-03-02"))
{
    posts::Event e;
    e.id = id;
    e.kind = kind;
    e.status = status;
    e.date = date;
    for (const QString &other : overlapKinds)
        e.overlaps.push_back({QStringLiteral("o-") + other, QStringLiteral("2026-03-03"), other, other});
    const QDate on = QDate::fromString(date, Qt::ISODate);
    const auto day = [](const QDate &d) { return d.toString(Qt::ISODate); };
    // For 2026-03-02 the windows are Feb 23 to Mar 1, Mar 2 to 4 and Mar 5 to 11, both ends
    // included. That makes 7, 3 and 7 days, which the day counts below match. A date that does not
    // parse leaves the windows at their defaults.
    if (on.isValid())
        e.windows = {{day(on.addDays(-7)), day(on.addDays(-1))}, {day(on), day(on.addDays(2))}, {day(on.addDays(3)), day(on.addDays(9))}};
    e.duringDays = 3;
    e.afterDays = 7;
    return e;
}

inline posts::Post mktPost(const QString &id, const QString &platform, const QString &postedOn,
                               std::optional<std::int64_t> views = std::nullopt)
{
    posts::Post p;
    p.id = id;
    p.platform = platform;
    p.title = QStringLiteral("Post ") + id;
    p.postedOn = postedOn;
    p.views = views;
    return p;
}

// Sources left out mean that no breakdown exists for the day, which is not the same as an empty
// map.
inline posts::Day mktDay(const QString &date, std::int64_t downloads,
                             std::optional<QMap<QString, std::optional<double>>> sources = std::nullopt)
{
    posts::Day d;
    d.date = date;
    d.downloads = downloads;
    d.sources = std::move(sources);
    return d;
}

// Eight weeks of days with sources (the last few without), a dozen posts on three networks, two
// releases and events of every kind and status with their keyword moves.
inline posts::Payload mktGallerySample(const QDate &last = QDate(2026, 3, 20))
{
    using namespace velmora::posts;
    Payload p;
    // Both ends count, so going back 55 days gives 56 days, or eight weeks.
    const QDate first = last.addDays(-55);
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const int i = int(first.daysTo(d));
        // A slow wave between 35 and 85 with 40 added every seventh day, so the value stays
        // positive and the chart gets regular peaks.
        const double wave = 60 + 25 * std::sin(i / 5.0) + (i % 7 == 3 ? 40 : 0);
        Day day = mktDay(d.toString(Qt::ISODate), std::int64_t(wave));
        // Leaves `last` and the two days before it without a breakdown. The shares add up to 1, so
        // a wave of 60 splits into 33, 9, 12 and 6; on other days rounding can put their sum
        // slightly off the downloads.
        if (d.daysTo(last) >= 3)
            day.sources = QMap<QString, std::optional<double>>{{QStringLiteral("search"), std::round(wave * 0.55)},
                                                               {QStringLiteral("web_referrer"), std::round(wave * 0.15)},
                                                               {QStringLiteral("browse"), std::round(wave * 0.2)},
                                                               {QStringLiteral("unavailable"), std::round(wave * 0.1)}};
        day.paidPurchases = i % 4 == 0 ? 2 : 0;
        day.promoRedemptions = i % 9 == 0 ? 3 : 0;
        // Money follows from the purchases, so a day with 2 of them has 9.98 in sales and 8.48 in
        // proceeds, and a day with none has zero.
        day.salesUsd = day.paidPurchases * 4.99;
        day.proceedsUsd = day.paidPurchases * 4.24;
        p.growth.days.push_back(day);
    }
    const QStringList platforms{QStringLiteral("tiktok"), QStringLiteral("reddit"), QStringLiteral("instagram")};
    for (int i = 0; i < 12; ++i) {
        // Posts lie four days apart, going back from two days after `last`. Post 0 is thus still
        // to come and gets neither views nor impact; post 1 is two days before `last` and post 11
        // is 42 days before.
        const QDate on = last.addDays(-4 * i + 2);
        // Stepping by 7 modulo 11 scatters the views between 800 and 10300 instead of letting them
        // rise with age: post 1 gets 7450, post 3 gets 10300 and post 11 gets 800.
        Post post = mktPost(QStringLiteral("p%1").arg(i), platforms.at(i % 3), on.toString(Qt::ISODate),
                            on <= last ? std::optional<std::int64_t>(800 + 950 * ((i * 7) % 11)) : std::nullopt);
        post.title = QStringList{QStringLiteral("Three habits that stuck for a month"), QStringLiteral("How I plan my week in five minutes"),
                                 QStringLiteral("My quiet morning routine, with the app I built for it")}
                         .at(i % 3);
        post.url = QStringLiteral("https://example.com/p%1").arg(i);
        post.account = QStringLiteral("@tidesapp");
        if (i % 4 == 1)
            post.kind = QStringLiteral("giveaway");
        // The same remainder picks the platform, so the posts with a token are the tiktok ones.
        if (i % 3 == 0)
            post.campaignToken = QStringLiteral("cmp-%1").arg(i);
        p.growth.posts.push_back(post);
        if (on <= last) {
            PostImpact impact;
            // Together with the token this covers each mix: posts 3 and 6 have an estimate and
            // tracked totals, post 9 has totals only, post 4 has neither, and the others that are
            // out have just an estimate.
            impact.estimated = (i % 5 == 4) ? std::nullopt : std::optional<double>(3.0 + (i * 13) % 40);
            if (post.campaignToken)
                impact.tracked = CampaignTotals{double(2 + i), double(40 + 10 * i)};
            p.growth.impact.insert(post.id, impact);
        }
    }
    p.growth.releases = {{last.addDays(-30).toString(Qt::ISODate), QStringLiteral("2.3"), QStringLiteral("Widgets")},
                         {last.addDays(-9).toString(Qt::ISODate), QStringLiteral("2.4"), std::nullopt}};

    const QStringList niche{QStringLiteral("habit journal"), QStringLiteral("quiet planner"), QStringLiteral("streak keeper"),
                            QStringLiteral("daily log app"), QStringLiteral("mood notes"), QStringLiteral("tiny habits"),
                            QStringLiteral("focus diary"), QStringLiteral("weekly review"), QStringLiteral("routine builder")};
    const QStringList crowded{QStringLiteral("planner"), QStringLiteral("habit tracker"), QStringLiteral("notes")};
    const QStringList kinds{QStringLiteral("post"), QStringLiteral("giveaway"), QStringLiteral("release"), QStringLiteral("post"),
                            QStringLiteral("giveaway"), QStringLiteral("release")};
    // Read by the same index as `kinds`, so both lists must keep the same length.
    const QStringList statuses{QStringLiteral("pending"), QStringLiteral("partial"), QStringLiteral("ready"), QStringLiteral("ready"),
                               QStringLiteral("no-baseline"), QStringLiteral("partial")};
    for (int i = 0; i < kinds.size(); ++i) {
        // Events lie eight days apart, from one day before `last` back to 41 days before it.
        Event e = mktEvent(QStringLiteral("e%1").arg(i), kinds.at(i), statuses.at(i), {},
                           last.addDays(-1 - 8 * i).toString(Qt::ISODate));
        e.views = 1200 + 3400 * i;
        // Event 1 stands for an event whose after window has no measured days yet. Only the counts
        // change; the windows stay as mktEvent() made them.
        e.afterDays = i == 1 ? 0 : 7;
        e.duringDays = i == 1 ? 2 : 3;
        if (e.kind == u"release")
            e.release = CampaignRelease{QStringLiteral("2.%1").arg(4 - i / 3), {QStringLiteral("subtitle"), QStringLiteral("screenshots")}};
        else
            e.posts = {{QStringLiteral("cp%1").arg(i), QStringLiteral("tiktok"), QStringLiteral("A week of tiny habits, day one"),
                        QStringLiteral("https://example.com/cp%1").arg(i), QStringLiteral("@tidesapp"), 5400}};
        // Points at event 2 of this sample, whose date is 1 + 8 * 2 = 17 days before `last`; a
        // change to the spacing above must be carried over here.
        if (i == 3)
            e.overlaps.push_back({QStringLiteral("e2"), last.addDays(-17).toString(Qt::ISODate), QStringLiteral("release"),
                                  QStringLiteral("v2.3")});
        for (int k = 0; k < niche.size(); ++k) {
            // Gives -4 to 8, spread differently for each event. In event 0 the first term gets -4
            // (down, rank 44), the second 1 (up, then steady) and the third 6, which is labelled
            // "entered" whatever its delta. The halved after delta rounds toward zero.
            const std::int64_t delta = ((k * 5 + i) % 13) - 4;
            e.niche.keywords.push_back(mktMove(niche.at(k), k == 2 ? QStringLiteral("entered") : delta >= 0 ? QStringLiteral("up") : QStringLiteral("down"),
                                               delta, delta > 2 ? QStringLiteral("up") : QStringLiteral("steady"), delta / 2));
        }
        // Written by hand, the same for each event, not counted from the moves above. The parts
        // add up to the 9 niche terms, as those of the crowded summaries do to 3, so adding a term
        // means changing these as well.
        e.niche.during = mktSummary(9, 5, 2, 1, 0, 1);
        e.niche.after = mktSummary(9, 3, 2, 0, 0, 4);
        e.niche.during.medianDelta = 2.5;
        for (int k = 0; k < crowded.size(); ++k)
            e.crowded.keywords.push_back(mktMove(crowded.at(k), k == 0 ? QStringLiteral("dropped") : QStringLiteral("up"), 1));
        e.crowded.during = mktSummary(3, 1, 0, 0, 1, 1);
        e.crowded.after = mktSummary(3, 0, 1, 0, 0, 2);
        p.campaigns.events.push_back(e);
    }
    // The key must equal the keywordId that mktMove() forms, or the lookup by keyword finds
    // nothing. Niche terms get no entry at all.
    for (const QString &term : crowded)
        p.campaigns.crowding.insert(QStringLiteral("kw-") + term, Crowding{true, {QStringLiteral("Rival Planner"), QStringLiteral("Habit Pro")}});
    return p;
}

} // namespace velmora::test

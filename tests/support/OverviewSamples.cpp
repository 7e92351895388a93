/*
 * Builds the JSON answers that stand in for a service's overview, lifetime and app-list replies,
 * out of fixed dates and figures, so equal options give equal data. Small helpers each make one
 * block, and overviewSample joins them as the options ask. With the rich option, enrich then reads
 * the finished funnel, overviews and home blocks back out of the body, extends them and puts them
 * back, so it has to run after they are inserted. The helpers share no state; blocks fit together
 * because app ids, names and the last day, 12 March 2026, are repeated in each. The functions that
 * return bytes serialise the result in compact form.
 */
#include "support/OverviewSamples.h"

#include "support/HomeSamples.h"

#include <QDate>
#include <cmath>
#include <optional>
#include <QJsonArray>
#include <QJsonDocument>

namespace velmora::test {

namespace {

// Ids count from one: index 0 gives "a1". Each block takes its ids from here, so one index means
// the same app in the overviews, funnel, home and glance blocks.
QString appId(int i)
{
    return QStringLiteral("a%1").arg(i + 1);
}

// The index must not be negative. Names start again after five apps, so index 5 has the name of
// index 0 but its own id "a6"; tell apps apart by id.
QString appName(int i)
{
    static const char *const names[] = { "Brightly: Habit Tracker", "Calm Tides", "Pocket Ledger", "Night Owl", "Tempo" };
    return QString::fromLatin1(names[i % 5]);
}

QJsonObject appRecord(int i)
{
    return { { QStringLiteral("id"), appId(i) }, { QStringLiteral("name"), appName(i) }, { QStringLiteral("app_store_id"), 1000 + i } };
}

// Writes both figures in every case. An entry that lacks one of them, such as a pending or absent
// metric, has to be built by hand, as metrics does.
QJsonObject metric(double value, double before, const char *state = "final")
{
    return { { QStringLiteral("value"), value }, { QStringLiteral("before"), before }, { QStringLiteral("state"), QString::fromLatin1(state) } };
}

// The smaller `back` is, the less settled the states are. At 0 impressions and downloads are
// "early" and earnings "pending"; at 1 only downloads are still "early"; from 2 on these are all
// "final". The scale multiplies both value and before, so the relative change is the same for each
// app and for the total.
QJsonObject metrics(double scale, int back, bool postViewsNone)
{
    QJsonObject m;
    m.insert(QStringLiteral("postViews"), postViewsNone ? QJsonObject { { QStringLiteral("state"), QStringLiteral("none") } }
                                                        : metric(820 * scale, 640 * scale));
    m.insert(QStringLiteral("impressions"), metric(14200 * scale, 13100 * scale, back == 0 ? "early" : "final"));
    m.insert(QStringLiteral("pageViews"), metric(2310 * scale, 2480 * scale));
    QJsonObject downloads = metric(412 * scale, 371 * scale, back <= 1 ? "early" : "final");
    m.insert(QStringLiteral("downloads"), downloads);
    // A pending entry has no "value" member at all, only the earlier figure, so a reader meets a
    // missing number here and not a zero.
    m.insert(QStringLiteral("earned"), back == 0 ? QJsonObject { { QStringLiteral("before"), 96.5 * scale }, { QStringLiteral("state"), QStringLiteral("pending") } }
                                                 : metric(118.4 * scale, 96.5 * scale));
    return m;
}

// One day, `back` days before 12 March 2026, compared with the same weekday a week earlier: back 1
// gives 2026-03-11 against 2026-03-04. The app scales are 1/1.5, 1/2.5, 1/3.5 and so on, which for
// three apps add up to about 1.35, so the totals are not the sum of the apps. At back 2 post views
// are missing from the total only; the apps keep theirs.
QJsonObject glance(int back, int apps)
{
    const QDate day = QDate(2026, 3, 12).addDays(-back);
    QJsonArray perApp;
    for (int i = 0; i < apps; ++i)
        perApp.append(QJsonObject { { QStringLiteral("appId"), appId(i) }, { QStringLiteral("metrics"), metrics(1.0 / (i + 1.5), back, false) } });
    return { { QStringLiteral("back"), back },
             { QStringLiteral("date"), day.toString(Qt::ISODate) },
             { QStringLiteral("against"), day.addDays(-7).toString(Qt::ISODate) },
             { QStringLiteral("metrics"), metrics(1, back, back == 2) },
             { QStringLiteral("apps"), perApp } };
}

// The factor (i * 7) % 11 runs through 0, 7, 3, 10, 6, 2, 9, 5, 1, 8, 4 and then repeats, which
// gives an uneven line between base and base + wave without random numbers. Base 70 and wave 60
// start 70, 112, 88, 130. Values are rounded to two decimals by way of an int, so a value times
// 100 has to fit in one. Zero days give an empty list.
QJsonArray series(int days, double base, double wave)
{
    QJsonArray values;
    for (int i = 0; i < days; ++i)
        values.append(qRound((base + wave * ((i * 7) % 11) / 10.0) * 100) / 100.0);
    return values;
}

// Only the stage with the key "posts" is marked as an estimate. The change is passed in as a
// signed whole percentage and is not worked out from the value; 0 is written like any other
// change.
QJsonObject homeStage(const char *key, const char *label, double value, int pct)
{
    return { { QStringLiteral("key"), QString::fromLatin1(key) },
             { QStringLiteral("label"), QString::fromLatin1(label) },
             { QStringLiteral("detail"), QStringLiteral("%1 across your apps this period.").arg(QString::fromLatin1(label)) },
             { QStringLiteral("value"), value },
             { QStringLiteral("estimate"), QString::fromLatin1(key) == QLatin1String("posts") },
             { QStringLiteral("change"), QJsonObject { { QStringLiteral("kind"), QStringLiteral("pct") }, { QStringLiteral("pct"), pct } } } };
}

// The app texts fall by three points per app: 12%, 9%, 6%, reaching 0% at the fifth app and going
// negative after it. Only the first app is judged, and only the third has a different section, so
// a test that needs that case has to ask for at least three apps.
QJsonObject homeStep(const char *key, const char *from, const char *to, const char *rate, const char *note, const char *direction, int apps)
{
    QJsonArray perApp;
    for (int i = 0; i < apps; ++i)
        perApp.append(QJsonObject { { QStringLiteral("appId"), appId(i) },
                                    { QStringLiteral("text"), QStringLiteral("%1%").arg(12 - 3 * i) },
                                    { QStringLiteral("judged"), i == 0 },
                                    { QStringLiteral("recent"), false },
                                    { QStringLiteral("section"), i == 2 ? QStringLiteral("nowhere") : QStringLiteral("downloads") } });
    return { { QStringLiteral("key"), QString::fromLatin1(key) },
             { QStringLiteral("from"), QString::fromLatin1(from) },
             { QStringLiteral("to"), QString::fromLatin1(to) },
             { QStringLiteral("focus"), false },
             { QStringLiteral("rate"), QString::fromLatin1(rate) },
             { QStringLiteral("note"), QString::fromLatin1(note) },
             { QStringLiteral("direction"), QString::fromLatin1(direction) },
             { QStringLiteral("best"), QStringLiteral("4.1%") },
             { QStringLiteral("bestEnds"), QStringLiteral("2026-01-31") },
             { QStringLiteral("perApp"), perApp } };
}

// The scale moves the stage values and the "people" count, while the changes, the devices, the
// opt-in share and all texts stay fixed.
QJsonObject homeFunnel(double s, int apps)
{
    QJsonArray stages { homeStage("posts", "Post views", 5400 * s, 12), homeStage("seen", "Impressions", 98000 * s, 4),
                        homeStage("downloads", "Downloads", 2900 * s, -6), homeStage("kept", "Retained", 1400 * s, 0),
                        homeStage("paid", "Paying", 61 * s, 15) };
    // toObject returns a copy, so the block is added to the copy and the copy replaces the old
    // element. Index 1 has to remain the "seen" stage; reordering the list above would attach
    // "using" to another one.
    QJsonObject seen = stages.at(1).toObject();
    seen.insert(QStringLiteral("using"), QJsonObject { { QStringLiteral("people"), 3100 * s }, { QStringLiteral("devices"), 412.5 },
                                                       { QStringLiteral("optIn"), 0.125 }, { QStringLiteral("from"), QStringLiteral("2026-03-02") },
                                                       { QStringLiteral("to"), QStringLiteral("2026-03-08") } });
    stages.replace(1, seen);
    QJsonArray appList;
    for (int i = 0; i < apps; ++i)
        appList.append(QJsonObject { { QStringLiteral("id"), appId(i) }, { QStringLiteral("name"), appName(i) } });
    // The rate texts are literals that agree with the stage values: 2900 of 98000 is 3.0%, 1400 of
    // 2900 is 48% and 61 of 2900 is 2.1%. They hold at any scale because it cancels out, but
    // changing a stage figure means changing the text too. The last step has an empty note.
    return { { QStringLiteral("answer"), QStringLiteral("Most people who see your apps don't open them.") },
             { QStringLiteral("stages"), stages },
             { QStringLiteral("apps"), appList },
             { QStringLiteral("steps"), QJsonArray { homeStep("seen_downloads", "Impressions", "Downloads", "3.0%", "Down from 3.4%", "down", apps),
                                                     homeStep("downloads_kept", "Downloads", "Retained", "48%", "Steady", "flat", apps),
                                                     homeStep("downloads_paid", "Downloads", "Paying", "2.1%", "", "up", apps) } },
             { QStringLiteral("footnote"), QStringLiteral("Counts are App Store Connect's.") } };
}

// Only "downloads" is split into parts, 70 to 30, so 2900 gives 2030 and 870; other stages get an
// empty list. The daily values start from the average day and rise by up to 60%: 2900 over 30 days
// runs between 96.67 and 154.67. Their sum therefore lies above the stage value. With zero days
// the division result is never used, as the series is empty.
QJsonObject funnelStage(const char *key, const char *label, double value, int days)
{
    return { { QStringLiteral("key"), QString::fromLatin1(key) }, { QStringLiteral("label"), QString::fromLatin1(label) },
             { QStringLiteral("detail"), QString() }, { QStringLiteral("value"), value }, { QStringLiteral("estimate"), false },
             { QStringLiteral("parts"), QString::fromLatin1(key) == QLatin1String("downloads")
                                            ? QJsonArray { QJsonObject { { QStringLiteral("key"), QStringLiteral("search") }, { QStringLiteral("label"), QStringLiteral("App Store search") }, { QStringLiteral("value"), value * 0.7 } },
                                                           QJsonObject { { QStringLiteral("key"), QStringLiteral("web") }, { QStringLiteral("label"), QStringLiteral("Web referrers") }, { QStringLiteral("value"), value * 0.3 } } }
                                            : QJsonArray() },
             { QStringLiteral("daily"), series(days, value / days, value / days * 0.6) } };
}

// The dates span 30 days, both ends counted, whatever `days` says; that argument sets only the
// "days" member and the length of the daily lists. The one step's rate, 0.0296, is 2900 / 98000,
// so it fits at every scale.
QJsonObject funnel(double s, int days, const QString &period)
{
    return { { QStringLiteral("from"), QStringLiteral("2026-02-11") }, { QStringLiteral("to"), QStringLiteral("2026-03-12") }, { QStringLiteral("days"), days },
             { QStringLiteral("stages"), QJsonArray { funnelStage("posts", "Post views", 5400 * s, days), funnelStage("seen", "Impressions", 98000 * s, days),
                                                      funnelStage("downloads", "Downloads", 2900 * s, days), funnelStage("kept", "Retained", 1400 * s, days),
                                                      funnelStage("paid", "Paying", 61 * s, days) } },
             { QStringLiteral("steps"), QJsonArray { QJsonObject { { QStringLiteral("key"), QStringLiteral("seen_downloads") }, { QStringLiteral("from"), QStringLiteral("seen") },
                                                                   { QStringLiteral("to"), QStringLiteral("downloads") }, { QStringLiteral("label"), QStringLiteral("Conversion") },
                                                                   { QStringLiteral("unit"), QStringLiteral("pct") }, { QStringLiteral("rate"), 0.0296 }, { QStringLiteral("judged"), true } } } },
             { QStringLiteral("giveawayDays"), 0 },
             { QStringLiteral("period"), period } };
}

// The last entry falls on `to` and the first on `to` minus days - 1. The values follow a sine with
// a period of about 19 days, rounded to whole numbers; `phase` shifts it so that lines drawn
// together differ. With base 24, wave 3 and phase 0 the first day is 24 and the sixth 27.
QJsonArray daySeries(const QDate &to, int days, double base, double wave, int phase)
{
    QJsonArray list;
    for (int d = 0; d < days; ++d)
        list.append(QJsonObject { { QStringLiteral("date"), to.addDays(d - days + 1).toString(Qt::ISODate) },
                                  { QStringLiteral("value"), std::round(base + wave * std::sin((d + phase) / 3.0)) } });
    return list;
}

// The "term" member is written only when true, so plain text has no such member.
QJsonObject segment(const QString &text, bool term = false)
{
    QJsonObject json { { QStringLiteral("text"), text } };
    if (term)
        json.insert(QStringLiteral("term"), true);
    return json;
}

// An empty app id and an unset from or to are left out of the object, while an empty term or note
// is still written as an empty string. The optionals keep a missing position apart from 0, which
// would be written.
QJsonObject changeItem(const char *kind, const QString &appId, const QString &term, std::optional<int> from, std::optional<int> to,
                       const QString &note)
{
    QJsonObject json { { QStringLiteral("kind"), QString::fromLatin1(kind) }, { QStringLiteral("term"), term }, { QStringLiteral("note"), note } };
    if (!appId.isEmpty())
        json.insert(QStringLiteral("appId"), appId);
    if (from)
        json.insert(QStringLiteral("from"), *from);
    if (to)
        json.insert(QStringLiteral("to"), *to);
    return json;
}

// Earlier rates and figures for the insight cards, the funnel's series, and the home blocks of the
// sections below the funnel.
void enrich(QJsonObject &body, const OverviewSampleOptions &o)
{
    // This must stay the same last day that glance, funnel and the money block use, or the added
    // series would no longer line up with them. The length comes from the period, "week" giving 7
    // and anything else 30, and not from dailyDays.
    const QDate to(2026, 3, 12);
    const int days = o.period == QLatin1String("week") ? 7 : 30;
    // Objects and arrays read from QJson are copies. Each edit below has to be put back at every
    // level, stages into f, f into entry, entry into apps, apps into the funnel block and that
    // into the body; leave out one step and the change is lost without an error.
    QJsonObject funnelBlock = body.value(QStringLiteral("funnel")).toObject();
    QJsonArray apps = funnelBlock.value(QStringLiteral("apps")).toArray();
    for (qsizetype i = 0; i < apps.size(); ++i) {
        QJsonObject entry = apps.at(i).toObject();
        QJsonObject f = entry.value(QStringLiteral("funnel")).toObject();
        // The tilt is 0.9, 1.02 and 1.14 for the first three apps, so the first has fallen since
        // the earlier period and the others have grown. At scale 1 the first app's 2071.43
        // downloads get an earlier value of 2302.
        const double tilt = 1.0 + 0.12 * double(i) - 0.1;
        QJsonArray stages = f.value(QStringLiteral("stages")).toArray();
        for (qsizetype k = 0; k < stages.size(); ++k) {
            QJsonObject st = stages.at(k).toObject();
            st.insert(QStringLiteral("before"), std::round(st.value(QStringLiteral("value")).toDouble() / tilt));
            stages[k] = st;
        }
        f.insert(QStringLiteral("stages"), stages);
        const auto rateStep = [](const char *key, const char *from, const char *toKey, const char *label, const char *unit, double rate, double before) {
            return QJsonObject { { QStringLiteral("key"), QString::fromLatin1(key) }, { QStringLiteral("from"), QString::fromLatin1(from) },
                                 { QStringLiteral("to"), QString::fromLatin1(toKey) }, { QStringLiteral("label"), QString::fromLatin1(label) },
                                 { QStringLiteral("unit"), QString::fromLatin1(unit) }, { QStringLiteral("rate"), rate },
                                 { QStringLiteral("before"), before }, { QStringLiteral("judged"), true } };
        };
        // Replaces the single step from funnel with three. The offsets make the apps move
        // differently: conversion is below its earlier rate for the first app (0.0296 against
        // 0.031) and above it for the second (0.0316), and paid goes from up through about level
        // to down over three apps. Rates stay fractions even where the unit is "oneIn".
        f.insert(QStringLiteral("steps"), QJsonArray { rateStep("seen_downloads", "seen", "downloads", "Conversion", "pct", 0.0296 + 0.002 * double(i), 0.031),
                                                       rateStep("downloads_kept", "downloads", "kept", "Retention", "pct", 0.48 - 0.05 * double(i), 0.47),
                                                       rateStep("downloads_paid", "downloads", "paid", "Paid", "oneIn", 0.021, 0.019 + 0.002 * double(i)) });
        entry.insert(QStringLiteral("funnel"), f);
        apps[i] = entry;
    }
    funnelBlock.insert(QStringLiteral("apps"), apps);
    QJsonObject all = funnelBlock.value(QStringLiteral("all")).toObject();
    // Only the combined funnel gets this series, and it has 30 days from 11 February even when the
    // period is a week.
    all.insert(QStringLiteral("series"), funnelSeriesSample(QDate(2026, 2, 11), 30));
    funnelBlock.insert(QStringLiteral("all"), all);
    body.insert(QStringLiteral("funnel"), funnelBlock);

    QJsonArray overviews = body.value(QStringLiteral("overviews")).toArray();
    for (qsizetype i = 0; i < overviews.size(); ++i) {
        QJsonObject overview = overviews.at(i).toObject();
        QJsonArray trend;
        // Only top10 moves from day to day, stepping through 8, 9, 10 for the first app. The last
        // day thus ends on 8 for a week (6 % 3 is 0) and on 10 for 30 days (29 % 3 is 2).
        for (int d = 0; d < days; ++d)
            trend.append(QJsonObject { { QStringLiteral("end"), to.addDays(d - days + 1).toString(Qt::ISODate) }, { QStringLiteral("checked"), 40 },
                                       { QStringLiteral("top3"), 2 + int(i) }, { QStringLiteral("top10"), 8 + int(i) + d % 3 }, { QStringLiteral("top50"), 22 + 2 * int(i) } });
        overview.insert(QStringLiteral("trend"), trend);
        overviews[i] = overview;
    }
    body.insert(QStringLiteral("overviews"), overviews);

    // When the home option is off there is no such member, and toObject gives an empty object. The
    // block is then created here, holding just the members added below, without the period,
    // subtitle, apps and funnel.
    QJsonObject home = body.value(QStringLiteral("home")).toObject();
    QJsonArray searchApps;
    QJsonArray rows;
    QJsonArray actions;
    for (int i = 0; i < o.apps; ++i) {
        // The changes run 3, -2, 1, 0, so the second app is the one that loses ground among the
        // first four.
        searchApps.append(QJsonObject { { QStringLiteral("id"), appId(i) }, { QStringLiteral("name"), appName(i) },
                                        { QStringLiteral("now"), 10 + i }, { QStringLiteral("change"), i == 1 ? -2 : 3 - i } });
        // The version and moreMoves count down with the index: v2.4, v2.3, v2.2 and 2, 1, 0. From
        // the fourth app on moreMoves is negative, so these rows suit up to three apps.
        rows.append(QJsonObject { { QStringLiteral("id"), appId(i) }, { QStringLiteral("name"), appName(i) },
                                  { QStringLiteral("version"), QJsonObject { { QStringLiteral("text"), QStringLiteral("v2.%1").arg(4 - i) }, { QStringLiteral("shipped"), true } } },
                                  { QStringLiteral("top10"), QJsonObject { { QStringLiteral("now"), 10 + i }, { QStringLiteral("change"), 1 },
                                                                            { QStringLiteral("series"), QJsonObject { { QStringLiteral("before"), QJsonArray() },
                                                                                                                      { QStringLiteral("now"), daySeries(to, days, 9 + i, 2, i) } } } } },
                                  { QStringLiteral("move"), QJsonObject { { QStringLiteral("term"), i == 0 ? QStringLiteral("habit tracker") : QStringLiteral("budget app") },
                                                                          { QStringLiteral("before"), 14 }, { QStringLiteral("after"), 6 + i } } },
                                  { QStringLiteral("moreMoves"), 2 - i },
                                  { QStringLiteral("releases"), QJsonArray() } });
        // The action is a sentence cut into segments so that the search term can be marked. The
        // spaces belong to the plain segments; joined without separators they read "Put habit
        // tracker in the subtitle of Calm Tides" for the second app.
        actions.append(QJsonObject { { QStringLiteral("appId"), appId(i) },
                                     { QStringLiteral("action"), QJsonArray { segment(QStringLiteral("Put ")), segment(QStringLiteral("habit tracker"), true),
                                                                              segment(QStringLiteral(" in the subtitle of ") + appName(i)) } },
                                     { QStringLiteral("reason"), QStringLiteral("You climbed for it, and it is searched more than any word in your subtitle.") },
                                     { QStringLiteral("target"), QJsonObject { { QStringLiteral("appId"), appId(i) }, { QStringLiteral("section"), QStringLiteral("metadata") } } },
                                     { QStringLiteral("button"), QStringLiteral("Open metadata") } });
    }
    // Added after the loop, so it comes last and there is one action more than there are apps. It
    // has no "appId" of its own, only one inside its target, which lets a test cover an action
    // that isn't tied to an app.
    actions.append(QJsonObject { { QStringLiteral("action"), QJsonArray { segment(QStringLiteral("Log this week's posts")) } },
                                 { QStringLiteral("reason"), QString() },
                                 { QStringLiteral("target"), QJsonObject { { QStringLiteral("appId"), appId(0) }, { QStringLiteral("section"), QStringLiteral("marketing") } } },
                                 { QStringLiteral("button"), QStringLiteral("Open posts") } });
    // The earlier run ends the day before the current one begins, so they neither overlap nor
    // leave a gap: for 30 days it ends on 10 February and the current run starts on 11 February.
    const QJsonObject series { { QStringLiteral("before"), daySeries(to.addDays(-days), days, 24, 3, 0) }, { QStringLiteral("now"), daySeries(to, days, 28, 4, 2) } };
    home.insert(QStringLiteral("anchor"), to.toString(Qt::ISODate));
    // The total is a literal that matches three apps, 10 + 11 + 12 = 33, and it does not follow
    // the app count.
    home.insert(QStringLiteral("search"), QJsonObject { { QStringLiteral("title"), QStringLiteral("Searches in the top 10") }, { QStringLiteral("total"), 33 },
                                                        { QStringLiteral("change"), 4 }, { QStringLiteral("apps"), searchApps }, { QStringLiteral("series"), series },
                                                        { QStringLiteral("releases"), QJsonArray { QJsonObject { { QStringLiteral("version"), QStringLiteral("2.4") },
                                                                                                                  { QStringLiteral("on"), to.addDays(-3).toString(Qt::ISODate) } } } } });
    home.insert(QStringLiteral("appRows"), QJsonObject { { QStringLiteral("answer"), QStringLiteral("Brightly leads on every step but paid conversion.") },
                                                         { QStringLiteral("words"), QJsonObject { { QStringLiteral("now"), QStringLiteral("in this period") },
                                                                                                  { QStringLiteral("click"), QStringLiteral("Click a row to open the app.") } } },
                                                         { QStringLiteral("rows"), rows } });
    home.insert(QStringLiteral("actions"), actions);
    // These items name the first three apps by id whatever the app count is; with fewer apps, some
    // ids have no entry in the other lists. The items cover each mix of positions: both, only
    // "to", and none, and the last has no app either.
    home.insert(QStringLiteral("changes"),
                QJsonObject { { QStringLiteral("headline"), QStringLiteral("Two searches climbed into the top 10") },
                              { QStringLiteral("wins"), QJsonArray { changeItem("climb", appId(0), QStringLiteral("habit tracker"), 12, 9, QStringLiteral("best in 30 days")),
                                                                     changeItem("release", appId(1), QString(), std::nullopt, std::nullopt, QStringLiteral("5 searches up since")),
                                                                     changeItem("entered", appId(2), QStringLiteral("budget app"), std::nullopt, 10, QString()) } },
                              { QStringLiteral("watch"), QJsonArray { changeItem("slip", appId(1), QStringLiteral("tide times"), 4, 9, QStringLiteral("a rival passed you")),
                                                                      changeItem("no_rival", QString(), QString(), std::nullopt, std::nullopt, QStringLiteral("No rival shipped this period")) } } });
    // changeItem has no arguments for a version or a date, so the release item is taken out again
    // and given both. It is found by position, so it has to stay second among the wins.
    QJsonArray changesWins = home.value(QStringLiteral("changes")).toObject().value(QStringLiteral("wins")).toArray();
    QJsonObject release = changesWins.at(1).toObject();
    release.insert(QStringLiteral("version"), QStringLiteral("V2.4"));
    release.insert(QStringLiteral("on"), to.addDays(-3).toString(Qt::ISODate));
    changesWins[1] = release;
    QJsonObject changes = home.value(QStringLiteral("changes")).toObject();
    changes.insert(QStringLiteral("wins"), changesWins);
    home.insert(QStringLiteral("changes"), changes);
    // Fixed figures: 5400 views equal the "posts" stage at scale 1 only, and the best post has
    // 2300 of them.
    home.insert(QStringLiteral("posts"), QJsonObject { { QStringLiteral("count"), 6 }, { QStringLiteral("views"), 5400 },
                                                       { QStringLiteral("shares"), QJsonArray() },
                                                       { QStringLiteral("best"), QJsonObject { { QStringLiteral("title"), QStringLiteral("How I stopped skipping workouts") },
                                                                                               { QStringLiteral("views"), 2300 }, { QStringLiteral("platform"), QStringLiteral("Reddit") } } } });
    body.insert(QStringLiteral("home"), home);
}

} // namespace

// Overviews, funnel and yesterday are in every answer; home, money, the rich extras and the three
// days depend on their options. The scale reaches the funnels and the money block, while the
// weekly counts and the glances stay the same at any scale.
QJsonObject overviewSample(const OverviewSampleOptions &o)
{
    const double s = o.scale;
    QJsonArray overviews;
    for (int i = 0; i < o.apps; ++i) {
        overviews.append(QJsonObject { { QStringLiteral("app"), appRecord(i) },
                                       { QStringLiteral("week"), QJsonObject { { QStringLiteral("tracked"), 40 }, { QStringLiteral("compared"), 38 },
                                                                               { QStringLiteral("top10"), QJsonObject { { QStringLiteral("now"), 9 }, { QStringLiteral("before"), 7 } } },
                                                                               { QStringLiteral("top3"), QJsonObject { { QStringLiteral("now"), 2 }, { QStringLiteral("before"), 2 } } },
                                                                               { QStringLiteral("gains"), QJsonArray() }, { QStringLiteral("drops"), QJsonArray() },
                                                                               { QStringLiteral("entered"), QJsonArray() }, { QStringLiteral("left"), QJsonArray() } } } });
    }
    QJsonObject body { { QStringLiteral("overviews"), overviews } };
    QJsonArray funnelApps;
    // Each app gets its own share of the scale, 1/1.4, 1/2.4, 1/3.4 and so on. These are not parts
    // of a whole: the combined funnel uses the full scale and is not their sum.
    for (int i = 0; i < o.apps; ++i)
        funnelApps.append(QJsonObject { { QStringLiteral("app"), appRecord(i) }, { QStringLiteral("funnel"), funnel(s / (i + 1.4), o.dailyDays, o.period) } });
    body.insert(QStringLiteral("funnel"), QJsonObject { { QStringLiteral("period"), o.period }, { QStringLiteral("to"), QStringLiteral("2026-03-12") },
                                                        { QStringLiteral("all"), funnel(s, o.dailyDays, o.period) }, { QStringLiteral("apps"), funnelApps } });
    if (o.home) {
        QJsonArray homeApps;
        for (int i = 0; i < o.apps; ++i)
            homeApps.append(QJsonObject { { QStringLiteral("id"), appId(i) }, { QStringLiteral("name"), appName(i) }, { QStringLiteral("shortName"), appName(i) } });
        body.insert(QStringLiteral("home"), QJsonObject { { QStringLiteral("period"), o.period }, { QStringLiteral("subtitle"), QStringLiteral("Your apps this period") },
                                                          { QStringLiteral("apps"), homeApps }, { QStringLiteral("funnel"), homeFunnel(s, o.apps) } });
    }
    if (o.money) {
        const QDate to(2026, 3, 12);
        // The sums cover 30 days, 11 February to 12 March, which is why proceeds and last30 are
        // equal. The daily list has its own start, chosen so that its last value falls on `to`: 7
        // days start on 6 March.
        body.insert(QStringLiteral("money"), QJsonObject { { QStringLiteral("from"), to.addDays(-29).toString(Qt::ISODate) }, { QStringLiteral("to"), to.toString(Qt::ISODate) },
                                                           { QStringLiteral("proceeds"), 3120.4 * s }, { QStringLiteral("before"), 2760.0 * s }, { QStringLiteral("last30"), 3120.4 * s },
                                                           { QStringLiteral("mrr"), 1840.5 * s }, { QStringLiteral("paying"), 1204 * o.scale }, { QStringLiteral("inTrial"), 37 },
                                                           { QStringLiteral("daily"), QJsonObject { { QStringLiteral("from"), to.addDays(1 - o.dailyDays).toString(Qt::ISODate) },
                                                                                                    { QStringLiteral("values"), series(o.dailyDays, 70 * s, 60 * s) } } } });
    }
    // Has to come after the inserts above, since it extends what they stored and a later insert
    // under the same key would replace its work.
    if (o.rich)
        enrich(body, o);
    // Equal to the middle entry of "days", which lists the newest day first.
    body.insert(QStringLiteral("yesterday"), glance(1, o.apps));
    if (o.days)
        body.insert(QStringLiteral("days"), QJsonArray { glance(0, o.apps), glance(1, o.apps), glance(2, o.apps) });
    return body;
}

QByteArray overviewSampleBody(const OverviewSampleOptions &options)
{
    return QJsonDocument(overviewSample(options)).toJson(QJsonDocument::Compact);
}

// Takes no options: three apps without any history of their own, and the home funnel at the top
// level instead of under "home". Scale 40 gives figures of a lifetime's size, such as 116000
// downloads from 2900.
QByteArray lifetimeSampleBody()
{
    QJsonArray lifetime;
    for (int i = 0; i < 3; ++i)
        lifetime.append(QJsonObject { { QStringLiteral("app"), QJsonObject { { QStringLiteral("id"), appId(i) }, { QStringLiteral("name"), appName(i) } } } });
    QJsonObject funnelBlock = homeFunnel(40, 3);
    return QJsonDocument(QJsonObject { { QStringLiteral("lifetime"), lifetime }, { QStringLiteral("funnel"), funnelBlock } }).toJson(QJsonDocument::Compact);
}

// Adds a top-level "apps" list to the overview answer, a key overviewSample does not set, so one
// body serves a reader of either. The records have the same ids as the overviews and are all
// marked as the user's own apps, not competitors.
QByteArray appsAndWeekBody(const OverviewSampleOptions &options)
{
    QJsonObject body = overviewSample(options);
    QJsonArray apps;
    for (int i = 0; i < options.apps; ++i) {
        QJsonObject app = appRecord(i);
        app.insert(QStringLiteral("country"), QStringLiteral("us"));
        app.insert(QStringLiteral("is_competitor"), false);
        apps.append(app);
    }
    body.insert(QStringLiteral("apps"), apps);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

} // namespace velmora::test

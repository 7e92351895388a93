/*
 * Checks the functions that turn overview and home data into what a page about all apps shows:
 * names, icons, cards, step bars, metric cells, ranking rows and footers. The builders in the
 * unnamed namespace make the smallest input a case needs, and the slots pass it to the functions
 * under test and compare the finished texts and numbers. Several slots come in pairs: the one
 * ending in _data fills a table, and its namesake runs once per row, fetching columns by name, so
 * each column title must equal the variable in QFETCH. The class has no fields, so no slot depends
 * on another having run first.
 */
#include "pages/allappsoverview/AllAppsOverviewModel.h"
#include "support/TestMain.h"

#include <QTest>

#include <limits>

using namespace velmora;
using namespace velmora::allappsoverview;
using namespace velmora::overview;
using overview::Funnel;
using overview::FunnelData;
using overview::OverviewData;

namespace {

// Rates are fractions: 0.2 is shown as 20%. An unset before means there is no earlier period to
// compare with, and judged = false marks a step whose figures must not be used for comparisons.
Funnel::Step step(const QString &key, std::optional<double> rate, std::optional<double> before, bool judged = true)
{
    Funnel::Step s;
    s.key = key;
    s.rate = rate;
    s.before = before;
    s.judged = judged;
    return s;
}

// Leaving before out means no earlier figure is known, which is different from an earlier figure
// of 0.
Funnel::Stage stage(const QString &key, double value, std::optional<double> before = std::nullopt)
{
    Funnel::Stage s;
    s.key = key;
    s.value = value;
    s.before = before;
    return s;
}

// The name is built so that its shortened form is the id in capitals: "a1" becomes "Studio: A1"
// and is shown as "A1". The expected headlines rely on this, so changing the prefix or the casing
// changes them too.
FunnelData::Entry entry(const QString &id, QList<Funnel::Step> steps, QList<Funnel::Stage> stages = {})
{
    FunnelData::Entry e;
    e.app.id = id;
    e.app.name = QStringLiteral("Studio: ") + id.toUpper();
    e.funnel.steps = std::move(steps);
    e.funnel.stages = std::move(stages);
    return e;
}

// The funnel is set even when the list is empty, so dataOf({}) has an end date but no apps, while
// OverviewData() has no funnel at all. The footers tell these two apart. The fixed end date comes
// back there as "to Mar 7".
OverviewData dataOf(QList<FunnelData::Entry> entries)
{
    OverviewData data;
    FunnelData funnel;
    funnel.apps = std::move(entries);
    funnel.to = QStringLiteral("2026-03-07");
    data.funnel = funnel;
    return data;
}

TrackedApp ownApp(const QString &id, const std::optional<QString> &icon = std::nullopt)
{
    TrackedApp app;
    app.id = id;
    app.name = id;
    app.iconUrl = icon;
    return app;
}

// The counts in week are pairs of now and before. tracked and top3 are the same for every app, so
// each one adds 40 tracked terms and a top 3 change of 2 - 3 = -1 to the totals. Without last the
// trend is left as it was, and top50 then reads 0.
OverviewData::AppOverview appOverview(const QString &id, bool competitor, qint64 top10Now, qint64 top10Before,
                                      std::optional<OverviewData::TrendDay> last = std::nullopt)
{
    OverviewData::AppOverview o;
    o.app.id = id;
    o.app.isCompetitor = competitor;
    o.week.tracked = 40;
    o.week.top10 = { top10Now, top10Before };
    o.week.top3 = { 2, 3 };
    if (last)
        o.trend = QList<OverviewData::TrendDay> { *last };
    return o;
}

// Leaving from unset stands for a term that had no rank before; version and on matter to the
// release texts only.
overview::HomeData::ChangeItem change(const QString &kind, std::optional<qint64> from, std::optional<qint64> to,
                                  std::optional<QString> version = {}, std::optional<QString> on = {})
{
    overview::HomeData::ChangeItem item;
    item.kind = kind;
    item.term = QStringLiteral("notes app");
    item.from = from;
    item.to = to;
    item.version = std::move(version);
    item.on = std::move(on);
    return item;
}

} // namespace

// QtTest finds the cases through the private slots, so a new case needs no registration beyond
// being declared here.
class TestAllAppsOverviewModel : public QObject
{
    Q_OBJECT

private slots:
    // Names come from the home block (first entry of an id), else the shortened overview name; icons
    // from the home block first, the own apps filling the gaps, unparsable addresses skipped.
    void namesAndIcons()
    {
        overview::HomeData home;
        // The id a1 is listed twice with different names and icons to show that the two lookups
        // settle duplicates differently: the name comes from the first entry, the icon from the
        // last. The unclosed bracket in a2's address makes it an invalid URL.
        home.apps = { { QStringLiteral("a1"), QStringLiteral("Alpha"), QStringLiteral("Alpha"), QStringLiteral("https://i/a1") },
                      { QStringLiteral("a1"), QStringLiteral("Again"), QStringLiteral("Again"), QStringLiteral("https://i/a1b") },
                      { QStringLiteral("a2"), QStringLiteral("Beta"), QStringLiteral("Beta"), QStringLiteral("http://[bad") } };
        const auto names = allAppsShortNames(home);
        QCOMPARE(names.value(QStringLiteral("a1")), QStringLiteral("Alpha"));
        // a9 is not in the map, so the name passed in is shortened to the part after the colon.
        QCOMPARE(allAppsDisplayName(names, QStringLiteral("a9"), QStringLiteral("Tidewatch: Tides & Moon")), QStringLiteral("Tides & Moon"));
        QCOMPARE(allAppsDisplayName(names, QStringLiteral("a9"), QString()), QString());

        // Both own apps carry an icon, but only a2's is used, because a1 already has a valid one
        // from the home block.
        const auto icons = allAppsIconUrls(home, { ownApp(QStringLiteral("a1"), QStringLiteral("https://own/a1")),
                                                   ownApp(QStringLiteral("a2"), QStringLiteral("https://own/a2")) });
        QCOMPARE(icons.value(QStringLiteral("a1")), QUrl(QStringLiteral("https://i/a1b")));
        QCOMPARE(icons.value(QStringLiteral("a2")), QUrl(QStringLiteral("https://own/a2")));
    }

    // The total needs every app of the funnel: one missing figure makes it unknown.
    void pageViewsTotal()
    {
        const auto data = dataOf({ entry(QStringLiteral("a1"), {}), entry(QStringLiteral("a2"), {}) });
        // a2 has no figure yet, so the result must be unset and not a partial total of 100.
        QHash<QString, double> views { { QStringLiteral("a1"), 100 } };
        QCOMPARE(allAppsPageViewsTotal(data, views), std::optional<double>());
        views.insert(QStringLiteral("a2"), 50.5);
        QCOMPARE(allAppsPageViewsTotal(data, views), std::optional<double>(150.5));
        // Having no funnel also gives an unset total, not 0, even though figures for both apps are
        // at hand.
        QCOMPARE(allAppsPageViewsTotal(OverviewData(), views), std::optional<double>());
        QVERIFY(!allAppsFunnel(dataOf({})));
        // This compares addresses: the result points into data itself, so it is valid only as long
        // as data lives and is not changed. data is const, which selects the const first() and
        // keeps the list from detaching.
        QCOMPARE(allAppsFunnel(data), &data.funnel->apps.first().funnel);
    }

    void dropCard_data()
    {
        QTest::addColumn<OverviewData>("data");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");

        // The enums travel through the table as int and are cast back in dropCard().
        const auto week = int(OverviewPeriod::week);
        const auto year = int(OverviewPeriod::year);
        // Both apps fall by half: the first in the list is named.
        QTest::newRow("tie keeps the first app")
            << dataOf({ entry(QStringLiteral("a1"), { step(QStringLiteral("downloads_kept"), 0.2, 0.4) }),
                        entry(QStringLiteral("a2"), { step(QStringLiteral("seen_downloads"), 0.05, 0.1) }) })
            << week << int(InsightKind::bad) << "Biggest drop" << "A1 retention fell to 20%" << "40% the 7 days before.";
        // Falls are weighed relative to the earlier rate: retention loses a quarter (0.4 to 0.3),
        // paid conversion all of its 0.02, so the latter wins although it lost fewer points.
        // posts_seen also fell to zero and stands earlier in the list, so it would win the tie if
        // it were not left out; the unjudged step is passed over as well. The earlier 0.02 is
        // worded as 1 in 50.
        QTest::newRow("larger fall of a later step wins")
            << dataOf({ entry(QStringLiteral("a1"), { step(QStringLiteral("downloads_kept"), 0.3, 0.4),
                                                     step(QStringLiteral("posts_seen"), 0.0, 0.9),
                                                     step(QStringLiteral("seen_downloads"), 0.01, 0.1, false),
                                                     step(QStringLiteral("downloads_paid"), 0.0, 0.02) }) })
            << int(OverviewPeriod::month) << int(InsightKind::bad) << "Biggest drop" << "A1 paid conversion fell to none"
            << "1 in 50 the 30 days before.";
        // Retention is worded as a percentage even at zero, where paid conversion says "none".
        QTest::newRow("a zero rate of a percentage step")
            << dataOf({ entry(QStringLiteral("a1"), { step(QStringLiteral("downloads_kept"), 0.0, 0.4) }) }) << week
            << int(InsightKind::bad) << "Biggest drop" << "A1 retention fell to 0%" << "40% the 7 days before.";
        // Retention rose from 0.4 to 0.5, so there is no fall to name; the label stays and the
        // kind turns to good.
        QTest::newRow("no drop in a short period")
            << dataOf({ entry(QStringLiteral("a1"), { step(QStringLiteral("downloads_kept"), 0.5, 0.4) }) })
            << int(OverviewPeriod::quarter) << int(InsightKind::good) << "Biggest drop" << "No step fell"
            << "Every step held or rose vs the 3 months before.";
        // For a year the card changes to its quiet form, which takes its text from the home
        // funnel. With none there, only the label is left.
        QTest::newRow("no drop in a year without a home funnel")
            << dataOf({}) << year << int(InsightKind::neutral) << "Step to watch" << QString() << QString();
    }
    void dropCard()
    {
        QFETCH(OverviewData, data);
        QFETCH(int, period);
        QFETCH(int, kind);
        QFETCH(QString, label);
        QFETCH(QString, headline);
        QFETCH(QString, detail);
        const auto card = allAppsDropCard(data, overview::HomeData(), OverviewPeriod(period), {});
        QCOMPARE(int(card.kind), kind);
        QCOMPARE(card.label, label);
        // value_or makes an unset text equal to an empty one, so the rows cannot tell the two
        // apart.
        QCOMPARE(card.headline.value_or(QString()), headline);
        QCOMPARE(card.detail.value_or(QString()), detail);
    }

    // The quiet form of the year reads the home funnel's answer and its focused step.
    void dropCardOfTheYear()
    {
        overview::HomeData home;
        home.funnel = overview::HomeFunnel();
        home.funnel->answer = QStringLiteral("Retention carries you");
        // The step without focus comes first, so picking a step by position would fail the test.
        overview::HomeFunnel::Step plain;
        plain.key = QStringLiteral("seen_downloads");
        overview::HomeFunnel::Step focus;
        focus.key = QStringLiteral("downloads_kept");
        focus.focus = true;
        focus.rate = QStringLiteral("31%");
        home.funnel->steps = { plain, focus };
        const auto card = allAppsDropCard(dataOf({}), home, OverviewPeriod::all, {});
        QCOMPARE(card.headline, std::optional<QString>(QStringLiteral("Retention carries you")));
        // No best figure is set on the focused step, and the sentence then says "none" in its
        // place.
        QCOMPARE(card.detail, std::optional<QString>(QStringLiteral("Retention: 31% now, best none.")));
        QVERIFY(!card.bars);
    }

    // Bars leave posts out; unjudged or incomplete steps have no change; the scale is the largest change.
    void stepBars()
    {
        // The changes are 40 points for posts, +2 for downloads, -1 for retention, 10 for the
        // unjudged paid step and 0.03 for the judged one. Posts and the unjudged step must stay
        // out of the scale, or the 2 points of downloads would no longer fill the bar.
        Funnel funnel;
        funnel.steps = { step(QStringLiteral("posts_seen"), 0.5, 0.1), step(QStringLiteral("seen_downloads"), 0.12, 0.10),
                         step(QStringLiteral("downloads_kept"), 0.30, 0.31), step(QStringLiteral("downloads_paid"), 0.1, 0.0, false),
                         step(QStringLiteral("downloads_paid"), 0.1003, 0.1) };
        const auto bars = funnelStepBars(funnel);
        QCOMPARE(bars.size(), 4);
        QCOMPARE(bars.at(0).key, QStringLiteral("seen_downloads"));
        QCOMPARE(bars.at(0).share, 1.0);
        QCOMPARE(bars.at(0).tone, StepTone::good);
        QCOMPARE(bars.at(0).valueText, QStringLiteral("+2.0 pts"));
        QCOMPARE(bars.at(1).tone, StepTone::bad);
        // One point against the scale of two gives 0.5. The share has no sign; the direction of
        // the fall is carried by the tone.
        QVERIFY(qFuzzyCompare(bars.at(1).share, 0.5));
        QCOMPARE(bars.at(2).valueText, QStringLiteral("\u2013"));
        // A bar without a change still gets a sliver of 0.04 and a dash for its value.
        QCOMPARE(bars.at(2).share, 0.04);
        QCOMPARE(bars.at(3).tone, StepTone::neutral); // 0.03 points
        QCOMPARE(bars.at(3).valueText, QStringLiteral("0"));
    }

    void bestApp_data()
    {
        QTest::addColumn<OverviewData>("data");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("values");

        const auto dl = [](double value, std::optional<double> before) { return stage(QStringLiteral("downloads"), value, before); };
        // With no earlier figure for any app, the card ranks by the counts themselves. a2 and a3
        // tie at 12,400 and the first in the list is named. The headline text spells the number
        // out, while the bars shorten it to 12.4k.
        QTest::newRow("counts without any earlier figure")
            << dataOf({ entry(QStringLiteral("a1"), {}, { dl(900, {}) }), entry(QStringLiteral("a2"), {}, { dl(12400, {}) }),
                        entry(QStringLiteral("a3"), {}, { dl(12400, {}) }) })
            << "A2 brought the most downloads" << "12,400 downloads" << QStringList { QStringLiteral("900"), QStringLiteral("12.4k"), QStringLiteral("12.4k") };
        // Once some app has an earlier figure, the bars show changes. a3 has none, so it gets a
        // dash and cannot be named. Of -50% and -10% the smaller fall wins, and the headline
        // changes to "held up best".
        QTest::newRow("all falling: the one that fell least")
            << dataOf({ entry(QStringLiteral("a1"), {}, { dl(50, 100) }), entry(QStringLiteral("a2"), {}, { dl(90, 100) }),
                        entry(QStringLiteral("a3"), {}, { dl(10, {}) }) })
            << "A2 held up best" << "Downloads down 10%." << QStringList { QStringLiteral("\u221250%"), QStringLiteral("\u221210%"), QStringLiteral("\u2013") };
        // 0.304 against 0.30 is 0.4 points, which rounds to 0, so the sentence ends after the
        // downloads.
        QTest::newRow("retention of 0.4 points is left out")
            << dataOf({ entry(QStringLiteral("a1"), { step(QStringLiteral("downloads_kept"), 0.304, 0.30) }, { dl(150, 100) }) })
            << "A1 gained the most" << "Downloads up 50%." << QStringList { QStringLiteral("+50%") };
        // 1.2 points round to 1, which also calls for the singular "point".
        QTest::newRow("retention of 1.2 points is one point")
            << dataOf({ entry(QStringLiteral("a1"), { step(QStringLiteral("downloads_kept"), 0.312, 0.30) }, { dl(150, 100) }) })
            << "A1 gained the most" << "Downloads up 50%, retention up 1 point." << QStringList { QStringLiteral("+50%") };
    }
    void bestApp()
    {
        QFETCH(OverviewData, data);
        QFETCH(QString, headline);
        QFETCH(QString, detail);
        QFETCH(QStringList, values);
        const auto card = bestAppCard(data, overview::HomeData(), {});
        QCOMPARE(card.headline.value_or(QString()), headline);
        QCOMPARE(card.detail.value_or(QString()), detail);
        // The bars are compared in order: they follow the apps as listed and are not sorted by
        // their values.
        QStringList shown;
        for (const auto &bar : card.bars)
            shown.append(bar.valueText);
        QCOMPARE(shown, values);
    }

    // Five actions give three further rows; an unknown page opens the rankings.
    void actions()
    {
        // The reasons "0" to "4" serve as position marks. The first action is skipped and the rest
        // is capped at three, so "1" leads the result and "4" is dropped.
        QList<overview::HomeData::Action> list(5);
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i].reason = QString::number(i);
        QCOMPARE(furtherActions(list).size(), 3);
        QCOMPARE(furtherActions(list).first().reason, QStringLiteral("1"));
        QVERIFY(furtherActions(list.mid(0, 1)).isEmpty());
        overview::HomeData::Action action;
        // The button title follows the same fallback as the page, so the two cannot disagree for
        // an unknown section.
        action.target.section = QStringLiteral("no-such-page");
        QCOMPARE(actionPage(action), AppSection::rankings);
        QCOMPARE(actionOpenTitle(action), QStringLiteral("Open Rankings"));
        action.target.section = QStringLiteral("revenue");
        QCOMPARE(actionPage(action), AppSection::revenue);
    }

    void byAppHighlight_data()
    {
        // metric is a position in the list returned by appMetrics(). Reordering that list makes
        // these rows test another metric.
        QTest::addColumn<QList<FunnelData::Entry>>("entries");
        QTest::addColumn<int>("metric");
        QTest::addColumn<QString>("texts"); // per app: text, "*" when highlighted, "|" when a bar is filled

        const auto seen = [](double v) { return stage(QStringLiteral("seen"), v); };
        QTest::newRow("one value: no highlight, full bar")
            << QList<FunnelData::Entry> { entry(QStringLiteral("a1"), {}, { seen(500) }), entry(QStringLiteral("a2"), {}) } << 0
            << "500|,\u2013";
        // A count of 0 is a known value and is written as 0; the dash is kept for apps with no
        // figure.
        QTest::newRow("best 0: no highlight, no bars")
            << QList<FunnelData::Entry> { entry(QStringLiteral("a1"), {}, { seen(0) }), entry(QStringLiteral("a2"), {}, { seen(0) }) } << 0
            << "0,0";
        QTest::newRow("ties are all highlighted")
            << QList<FunnelData::Entry> { entry(QStringLiteral("a1"), {}, { seen(500) }), entry(QStringLiteral("a2"), {}, { seen(200) }),
                                          entry(QStringLiteral("a3"), {}, { seen(500) }) }
            << 0 << "500*|,200|,500*|";
        // The search must go on past a1's unjudged 0.9 to the judged 0.25. a2 has only an unjudged
        // step, so it shows a dash, and its 0.5 does not count as the best value.
        QTest::newRow("a judged step after an unjudged one")
            << QList<FunnelData::Entry> { entry(QStringLiteral("a1"), { step(QStringLiteral("downloads_kept"), 0.9, {}, false),
                                                                        step(QStringLiteral("downloads_kept"), 0.25, {}) }),
                                          entry(QStringLiteral("a2"), { step(QStringLiteral("downloads_kept"), 0.5, {}, false) }) }
            << 3 << "25%|,\u2013";
        // a1 has 120 page views for 1,000 seen, which gives 12%. a2 has no entry among the views,
        // and a3 has 40 views but nothing seen, so there is nothing to divide by.
        QTest::newRow("tap-through needs the app's page views")
            << QList<FunnelData::Entry> { entry(QStringLiteral("a1"), {}, { seen(1000) }), entry(QStringLiteral("a2"), {}, { seen(1000) }),
                                          entry(QStringLiteral("a3"), {}, { seen(0) }) }
            << 1 << "12%|,\u2013,\u2013";
        // 5 of 50 is 10%; a kept count of 0 gives a dash and not a division by zero.
        QTest::newRow("paid conversion needs kept above 0")
            << QList<FunnelData::Entry> { entry(QStringLiteral("a1"), {}, { stage(QStringLiteral("paid"), 5), stage(QStringLiteral("kept"), 50) }),
                                          entry(QStringLiteral("a2"), {}, { stage(QStringLiteral("paid"), 5), stage(QStringLiteral("kept"), 0) }) }
            << 4 << "10%|,\u2013";
    }
    void byAppHighlight()
    {
        QFETCH(QList<FunnelData::Entry>, entries);
        QFETCH(int, metric);
        QFETCH(QString, texts);
        // a2 is absent on purpose: the tap-through row needs an app without page views.
        const QHash<QString, double> views { { QStringLiteral("a1"), 120 }, { QStringLiteral("a3"), 40 } };
        const auto metrics = appMetrics(views);
        // Checked before the list is indexed, since at() with a position beyond the end is not
        // allowed.
        QCOMPARE(metrics.size(), 6);
        QStringList shown;
        for (const auto &cell : metricCells(metrics.at(metric), entries))
            shown.append(cell.text + (cell.highlighted ? QStringLiteral("*") : QString()) + (cell.filled ? QStringLiteral("|") : QString()));
        QCOMPARE(shown.join(QLatin1Char(',')), texts);
    }

    void rankRows()
    {
        overview::HomeData::Search search;
        // Two entries for a2: the first, with 9 and no change, must win over the second, with 1
        // and a change of 1.
        search.apps = { { QStringLiteral("a2"), QStringLiteral("B"), 9, std::nullopt }, { QStringLiteral("a2"), QStringLiteral("B"), 1, 1 } };
        const QList<OverviewData::AppOverview> overviews {
            appOverview(QStringLiteral("a1"), false, 5, 3, OverviewData::TrendDay { QString(), 0, 4, 6, 20 }),
            appOverview(QStringLiteral("c1"), true, 5, 3),
            appOverview(QStringLiteral("a2"), false, 7, 8),
            appOverview(QStringLiteral("x9"), false, 1, 1),
        };

        // Own apps known: only they, in the overviews' order; the search's "now" overrides the top 10 only.
        auto rows = rankApps(overviews, { ownApp(QStringLiteral("a2")), ownApp(QStringLiteral("a1")) }, search);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).id, QStringLiteral("a1"));
        // a1 has a trend day, and its figures are the ones shown: 20 in the top 50 and 6 in the
        // top 10, where the week says 5. The change still comes from the week: 5 - 3 = 2.
        QCOMPARE(rows.at(0).top50, 20);
        QCOMPARE(rows.at(0).top10, 6);
        QCOMPARE(rows.at(0).change, std::optional<qint64>(2));
        // The week has 7 for a2, but the search's 9 takes its place.
        QCOMPARE(rows.at(1).top10, 9);
        QCOMPARE(rows.at(1).top3, 2);
        QCOMPARE(rows.at(1).top50, 0);
        QCOMPARE(rows.at(1).change, std::optional<qint64>(-1)); // the first search entry has no change
        QCOMPARE(rows.at(1).top3Change, std::optional<qint64>(-1));

        // No own apps known: every non-competitor.
        rows = rankApps(overviews, {}, std::nullopt);
        // a1, a2 and x9 remain; c1 is a competitor.
        QCOMPARE(rows.size(), 3);
        // Without a search block the top 10 goes back to the week's own figure.
        QCOMPARE(rows.at(1).top10, 7);

        const auto totals = rankTotals(rows);
        // Three rows of 40 tracked terms each, and a top 3 change of -1 each for the next check.
        QCOMPARE(totals.tracked, 120);
        QCOMPARE(totals.top3Change, std::optional<qint64>(-3));

        // A difference that does not fit is absent, and so is any sum over it.
        auto huge = appOverview(QStringLiteral("a1"), false, std::numeric_limits<qint64>::max(), -5);
        // The largest qint64 minus -5 would overflow, so the subtraction has to be checked before
        // it is done.
        rows = rankApps({ huge }, {}, std::nullopt);
        QCOMPARE(rows.at(0).change, std::optional<qint64>());
        // The same at the other end: the smallest qint64 minus 1. One absent change leaves the
        // total unset instead of counting as 0.
        huge.week.top3 = { std::numeric_limits<qint64>::min(), 1 };
        QCOMPARE(rankTotals(rankApps({ huge }, {}, std::nullopt)).top3Change, std::optional<qint64>());
    }

    // A row's name is the app's short name, else its overview entry's name: never empty while the
    // app has any name (no "Open 's Rankings").
    void rankRowNames_data()
    {
        // The dash keeps two cases apart that both need the fallback: an id missing from the map,
        // and one listed with an empty name.
        QTest::addColumn<QString>("shortName"); // "-" for an app the home block does not list
        QTest::addColumn<QString>("overviewName");
        QTest::addColumn<QString>("shown");
        // Shortening the overview name would give "Sleep", so this row shows that the short name
        // goes first.
        QTest::newRow("short name") << QStringLiteral("Tides") << QStringLiteral("Calm Tides: Sleep") << QStringLiteral("Tides");
        QTest::newRow("empty short name") << QString() << QStringLiteral("Calm Tides: Sleep") << QStringLiteral("Sleep");
        QTest::newRow("not in the home block") << QStringLiteral("-") << QStringLiteral("Pocket Ledger") << QStringLiteral("Pocket Ledger");
    }
    void rankRowNames()
    {
        QFETCH(QString, shortName);
        QFETCH(QString, overviewName);
        QFETCH(QString, shown);
        auto overview = appOverview(QStringLiteral("a1"), false, 1, 1);
        overview.app.name = overviewName;
        QHash<QString, QString> shortNames;
        if (shortName != QLatin1String("-"))
            shortNames.insert(QStringLiteral("a1"), shortName);
        QCOMPARE(rankRowName({ overview }, shortNames, QStringLiteral("a1")), shown);
    }

    void whatMoved_data()
    {
        // The rows sit around the edge of the top 10: the spark is shown when a term enters it
        // from outside. A term with no earlier rank counts as outside, rank 10 as inside and rank
        // 11 as outside.
        QTest::addColumn<overview::HomeData::ChangeItem>("item");
        QTest::addColumn<bool>("spark");
        QTest::newRow("12 to 9") << change(QStringLiteral("climb"), 12, 9) << true;
        QTest::newRow("9 to 4") << change(QStringLiteral("climb"), 9, 4) << false;
        QTest::newRow("none to 10") << change(QStringLiteral("entered"), std::nullopt, 10) << true;
        QTest::newRow("to 11") << change(QStringLiteral("climb"), 30, 11) << false;
    }
    void whatMoved()
    {
        QFETCH(overview::HomeData::ChangeItem, item);
        QFETCH(bool, spark);
        QCOMPARE(changeShowsTop10Spark(item), spark);
    }

    void releaseText()
    {
        // The leading V is dropped so that it does not follow the word "Version", and the ISO date
        // becomes a short month and day.
        QCOMPARE(changeReleaseText(change(QStringLiteral("release"), {}, {}, QStringLiteral("V2.1"), QStringLiteral("2026-03-07"))),
                 QStringLiteral("Version 2.1 shipped Mar 7"));
        // A missing date is shown as a dash.
        QCOMPARE(changeReleaseText(change(QStringLiteral("release"), {}, {}, QStringLiteral("2.1"), std::nullopt)),
                 QStringLiteral("Version 2.1 shipped \u2013"));
        QCOMPARE(changeReleaseText(change(QStringLiteral("release"), {}, {})), QStringLiteral("Version  shipped \u2013"));
    }

    // Without funnel data, anchor or posts the footer still stands, with its fallbacks.
    void footers()
    {
        // A fixed clock keeps the fresh flags from depending on the day the test runs.
        const QDateTime now(QDate(2026, 3, 9), QTime(12, 0), Qt::UTC);
        auto items = allAppsSourceItems(OverviewData(), overview::HomeData(), OverviewPeriod::week, now);
        QCOMPARE(items.size(), size_t(2));
        QCOMPARE(items.at(0).line, QStringLiteral("Not synced yet"));
        QVERIFY(!items.at(0).fresh);
        QCOMPARE(items.at(1).line, QStringLiteral("No checks yet"));
        QVERIFY(!items.at(1).fresh);

        overview::HomeData home;
        home.anchor = QStringLiteral("2026-03-02");
        home.posts = overview::HomeData::Posts();
        home.posts->count = 1234;
        // Seen from March 9, funnel data up to March 7 is two days old and fresh, while the anchor
        // of March 2 is seven days old and is not. The third item appears because posts is set,
        // and its count is written without a thousands separator.
        items = allAppsSourceItems(dataOf({}), home, OverviewPeriod::all, now);
        QCOMPARE(items.size(), size_t(3));
        QCOMPARE(items.at(0).line, QStringLiteral("Analytics and sales \u00B7 to Mar 7"));
        QVERIFY(items.at(0).fresh);
        QCOMPARE(items.at(1).line, QStringLiteral("Daily \u00B7 to Mar 2"));
        QVERIFY(!items.at(1).fresh);
        QCOMPARE(items.at(2).line, QStringLiteral("1234 logged since launch"));
    }
};

// The .moc include below must stay: the class has Q_OBJECT and is defined in a source file, so its
// meta-object code has to be compiled in here.
VELMORA_TEST_MAIN(TestAllAppsOverviewModel)
#include "tst_AllAppsOverviewModel.moc"

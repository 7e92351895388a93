/*
 * Checks how a downloads payload turns from JSON into DownloadsData and how the data of several
 * apps merge into one. The helpers at the top take the shared fixture and swap out one member, so
 * a test differs from good data only where it means to. The decode tests compare values or the
 * path that the decoder reports on failure. The merge tests build small inputs whose sums, orders
 * and gaps can be worked out by hand. The class has no fields, so the tests share no state and can
 * run in any order.
 */
#include "pages/downloads/DownloadsData.h"

#include "DownloadsFixture.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::downloads;
using namespace velmora::test;

namespace {

// Rows below pass QJsonValue::Undefined as the value to get a period without the key at all, since
// QJsonObject drops a key that is set to Undefined. Null keeps the key, so the two cases can be
// told apart.
QJsonObject periodWith(const QString &key, const QJsonValue &value)
{
    return with(downloadsPeriod(), key, value);
}

// Swaps the month two levels down: the periods object is copied out, changed and put back, because
// QJsonObject hands out values and not references. Week and year stay as in the fixture, so a
// failure path has to name the month.
QJsonObject payloadWithMonth(const QJsonObject &month)
{
    QJsonObject periods = downloadsPayload().value(QStringLiteral("periods")).toObject();
    periods.insert(QStringLiteral("month"), month);
    return with(downloadsPayload(), QStringLiteral("periods"), periods);
}

QJsonObject countriesWith(const QString &key, const QJsonValue &value)
{
    return with(downloadsPeriod().value(QStringLiteral("countries")).toObject(), key, value);
}

// A failed decode gives a default view instead of stopping the test, so a broken fixture shows up
// in the comparisons that follow.
DLPeriodView period(const QJsonObject &json)
{
    auto decoded = decodeJson<DLPeriodView>(QJsonValue(json));
    return decoded ? *decoded : DLPeriodView {};
}

// No value means a day whose figure was not reported, which the merge must keep apart from a
// reported 0.
DLDayPoint point(const QString &date, std::optional<double> downloads)
{
    DLDayPoint p;
    p.date = date;
    p.downloads = downloads;
    return p;
}

// The source kind is the same for all referrers built here, so within a test they differ by id.
// Without a name the id stands in for it.
SourceWindow::Referrer referrer(const QString &id, double downloads, double newPaying, const QString &name = QString())
{
    SourceWindow::Referrer r;
    r.source = QStringLiteral("app_referrer");
    r.id = id;
    r.name = name.isEmpty() ? id : name;
    r.downloads = downloads;
    r.newPaying = newPaying;
    return r;
}

SourceWindow::Source source(const QString &kind, double downloads)
{
    SourceWindow::Source s;
    s.source = kind;
    s.downloads = downloads;
    return s;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data only fills the table for the
// slot of the same name without that ending.
class tst_DownloadsData : public QObject
{
    Q_OBJECT

private slots:
    void decodesFullPayload()
    {
        const auto decoded = decodeJson<DownloadsData>(QJsonValue(downloadsPayload()));
        // The ternary reads error() only when decoding failed, because a successful result holds
        // no error to ask for.
        QVERIFY2(decoded, decoded ? "" : qPrintable(decoded.error().text()));
        const DownloadsData &data = *decoded;
        QCOMPARE(data.latest, QStringLiteral("2026-03-15"));
        QVERIFY(data.periods);
        const DLPeriodView &month = data.periods->at(DLPeriod::month);
        QCOMPARE(month.window.days, 30);
        QCOMPARE(month.points.size(), 3u);
        // Missing figures must arrive as nullopt and not as 0, or charts and comparisons would
        // treat an unreported day as an empty one.
        QCOMPARE(month.points[1].search, std::nullopt);
        QCOMPARE(month.points[2].top10, std::nullopt);
        QCOMPARE(month.totals.prevRedownloads, std::nullopt);
        QVERIFY(month.countries);
        // The gap keeps its place in the middle of the list, so the values after it still belong
        // to the right days.
        QCOMPARE(month.countries->rows[0].daily, (std::vector<std::optional<double>> { 3.0, std::nullopt, 5.0 }));
        QCOMPARE(month.countries->rows[1].prevDownloads, std::nullopt);
        QVERIFY(data.sourceWindows && data.sourceWindows->contains(QStringLiteral("month")));
        QCOMPARE(data.tracked, QStringList({ QStringLiteral("us"), QStringLiteral("de") }));
    }

    // Rows that decode leave failingPath empty, and decodeEdges does not look at it for them. Rows
    // that fail name the exact member, which also proves that the decoder stopped at the intended
    // place and not at an earlier one.
    void decodeEdges_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("failingPath");

        // The periods object may be absent as a whole, as the second row shows, but once it is
        // there it needs its year too.
        QJsonObject periodsNoYear = downloadsPayload().value(QStringLiteral("periods")).toObject();
        periodsNoYear.remove(QStringLiteral("year"));

        QTest::newRow("empty object") << QJsonObject {} << true << QString();
        QTest::newRow("latest without periods") << QJsonObject { { QStringLiteral("latest"), QStringLiteral("2026-03-15") } } << true
                                                << QString();
        QTest::newRow("periods without year") << with(downloadsPayload(), QStringLiteral("periods"), periodsNoYear) << false
                                              << QStringLiteral("$.periods.year");
        // Null and a missing key both mean a period without a country table, so this row and the
        // next must both decode.
        QTest::newRow("countries null") << payloadWithMonth(periodWith(QStringLiteral("countries"), QJsonValue::Null)) << true << QString();
        QTest::newRow("countries missing") << payloadWithMonth(periodWith(QStringLiteral("countries"), QJsonValue::Undefined)) << true
                                           << QString();
        // The table is optional, its members are not: a table that is present but lacks others
        // fails the whole payload instead of being read as no table.
        QTest::newRow("countries without others")
            << payloadWithMonth(periodWith(QStringLiteral("countries"), countriesWith(QStringLiteral("others"), QJsonValue::Undefined))) << false
            << QStringLiteral("$.periods.month.countries.others");
        // Even an optional number must be a JSON number when it is given; the text "12" is neither
        // converted nor read as missing.
        QTest::newRow("prevDownloads as text")
            << payloadWithMonth(periodWith(QStringLiteral("totals"), downloadsJson(R"({"downloads":1,"redownloads":2,"prevDownloads":"12"})")))
            << false << QStringLiteral("$.periods.month.totals.prevDownloads");
        // The length of a window is a whole number, so 30.5 is refused and not cut down to 30.
        QTest::newRow("days with a fraction")
            << payloadWithMonth(periodWith(QStringLiteral("window"), downloadsJson(R"({"from":"a","to":"b","days":30.5})"))) << false
            << QStringLiteral("$.periods.month.window.days");
        // A day may lack its figures but not its date. The path carries the index of the list
        // entry.
        QTest::newRow("a day without its date")
            << payloadWithMonth(periodWith(QStringLiteral("points"), QJsonArray { downloadsJson(R"({"downloads":3})") })) << false
            << QStringLiteral("$.periods.month.points[0].date");
        // The referrer has its other counts and lacks only trials, which shows that the path goes
        // through both the window key and the list index.
        QTest::newRow("referrer without trials")
            << with(downloadsPayload(), QStringLiteral("sourceWindows"),
                    downloadsJson(R"({"week":{"from":"a","to":"b","sources":[],
                        "referrers":[{"source":"web_referrer","id":"x","name":"x","downloads":1,"pageViews":1,"newPaying":0}]}})"))
            << false << QStringLiteral("$.sourceWindows.week.referrers[0].trials");
        // Window keys are plain strings in a map, unlike the named members of periods, so an
        // unknown key is kept without an error.
        QTest::newRow("unknown window key") << with(downloadsPayload(), QStringLiteral("sourceWindows"),
                                                    downloadsJson(R"({"fortnight":{"from":"a","to":"b","sources":[],"referrers":[]}})"))
                                            << true << QString();
    }

    void decodeEdges()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(bool, decodes);
        QFETCH(QString, failingPath);

        const auto decoded = decodeJson<DownloadsData>(QJsonValue(payload));
        QCOMPARE(bool(decoded), decodes);
        if (!decodes)
            QCOMPARE(decoded.error().path, failingPath);
    }

    // Covers two decode rules: counts come out as doubles, and a country row has to bring its
    // daily list.
    void countsWrittenAsIntegersAndMissingDaily()
    {
        const DLPeriodView view = period(downloadsPeriod());
        QCOMPARE(view.totals.downloads, 130.0);
        // One row without daily is enough to fail the whole table; the rest of the table comes
        // from the fixture unchanged.
        const QJsonObject noDaily = countriesWith(QStringLiteral("rows"), QJsonArray { downloadsJson(
                                                                             R"({"country":"us","downloads":1,"redownloads":0,"share":1})") });
        QVERIFY(!decodeJson<DLCountryTable>(QJsonValue(noDaily)));
    }

    void periodNames()
    {
        // Names are matched exactly, so "Week" with a capital is as unknown as "quarter", which is
        // not a period of this payload.
        QCOMPARE(dlPeriodFromRaw(u"week"), DLPeriod::week);
        QCOMPARE(dlPeriodFromRaw(u"quarter"), std::nullopt);
        QCOMPARE(dlPeriodFromRaw(u"Week"), std::nullopt);
        // The overview offers periods that the payload lacks. Quarter and all fall to the year,
        // and no choice at all gives the month.
        QCOMPARE(dlPeriodFor(OverviewPeriod::quarter), DLPeriod::year);
        QCOMPARE(dlPeriodFor(OverviewPeriod::all), DLPeriod::year);
        QCOMPARE(dlPeriodFor(std::nullopt), DLPeriod::month);
    }

    void mergesPayloadMembers()
    {
        DownloadsData a, b, c;
        a.latest = QStringLiteral("2024-05-02");
        b.latest = QStringLiteral("2024-05-09");
        // The two lists overlap in "de" and are not in order, so the expected de, fr, us shows
        // both the removal of duplicates and the sorting.
        a.tracked = QStringList { QStringLiteral("us"), QStringLiteral("de") };
        b.tracked = QStringList { QStringLiteral("de"), QStringLiteral("fr") };
        c.tracked = QStringList {};
        const DownloadsData ab = DownloadsData::merged({ a, b });
        QCOMPARE(ab.latest, QStringLiteral("2024-05-09"));
        QCOMPARE(ab.tracked, QStringList({ QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("us") }));
        // An app without a latest day must not clear the day of the other app.
        QCOMPARE(DownloadsData::merged({ a, DownloadsData {} }).latest, QStringLiteral("2024-05-02"));
        // An empty tracked list counts as none: the merge gives nullopt and not an empty list.
        QCOMPARE(DownloadsData::merged({ c, DownloadsData {} }).tracked, std::nullopt);
        QCOMPARE(DownloadsData::merged({ DownloadsData {}, DownloadsData {} }).periods, std::nullopt);

        // One app without periods: the merge is the other's, sorted and combined.
        DownloadsData withPeriods;
        DLPeriodView view = period(downloadsPeriod());
        // The points are reversed first, so that finding 2026-03-13 at the front proves that the
        // merge sorts even when only one app has anything to give.
        std::reverse(view.points.begin(), view.points.end());
        withPeriods.periods = DownloadsData::Periods { view, view, view };
        const DownloadsData merged = DownloadsData::merged({ DownloadsData {}, withPeriods });
        QVERIFY(merged.periods);
        QCOMPARE(merged.periods->month.points.front().date, QStringLiteral("2026-03-13"));

        // Only one app has windows: its window still comes out in the merged order.
        SourceWindow window;
        // The order is wrong on purpose: a lone window must still go through the same ordering as
        // a real merge, which puts search before other.
        window.sources = { source(QStringLiteral("other"), 1), source(QStringLiteral("search"), 2) };
        DownloadsData windows;
        windows.sourceWindows = QMap<QString, SourceWindow> { { QStringLiteral("month"), window } };
        const DownloadsData one = DownloadsData::merged({ windows, DownloadsData {} });
        QVERIFY(one.sourceWindows);
        QCOMPARE(one.sourceWindows->keys(), QStringList { QStringLiteral("month") });
        QCOMPARE(one.sourceWindows->value(QStringLiteral("month")).sources.front().source, QStringLiteral("search"));
    }

    void mergesPeriods()
    {
        DLPeriodView a = period(downloadsPeriod());
        // Copied before the changes below, so a figure left alone is the same in both apps and its
        // merged value is double: 130 downloads become 260.
        DLPeriodView b = a;
        // The windows are one day apart. The merged one runs from the earlier start to the later
        // end, yet its length stays 30 and is not counted again from the dates.
        a.window = { QStringLiteral("2024-04-10"), QStringLiteral("2024-05-09"), 30 };
        b.window = { QStringLiteral("2024-04-11"), QStringLiteral("2024-05-10"), 30 };
        b.totals.prevDownloads = std::nullopt;
        b.search.perDay = std::nullopt;
        b.search.prevPerDay = std::nullopt;
        // Newest first, to show the sorting. On May 2 one app reports 3 and the other nothing,
        // giving 3; on May 1 neither reports, so the sum stays missing and does not become 0.
        a.points = { point(QStringLiteral("2024-05-02"), 3), point(QStringLiteral("2024-05-01"), std::nullopt) };
        b.points = { point(QStringLiteral("2024-05-02"), std::nullopt), point(QStringLiteral("2024-05-01"), std::nullopt) };
        // Version 1.2 of May 1 is in both lists and must come out once, while 1.3 of the same day
        // stays its own entry. The merged list runs by date and then by version.
        a.releases = { { QStringLiteral("2024-05-01"), QStringLiteral("1.2") }, { QStringLiteral("2024-04-20"), QStringLiteral("1.1") } };
        b.releases = { { QStringLiteral("2024-05-01"), QStringLiteral("1.2") }, { QStringLiteral("2024-05-01"), QStringLiteral("1.3") } };

        const DLPeriodView merged = DLPeriodView::merged({ a, b });
        QCOMPARE(merged.window, (DLPeriodView::Window { QStringLiteral("2024-04-10"), QStringLiteral("2024-05-10"), 30 }));
        QCOMPARE(merged.points.size(), 2u);
        QCOMPARE(merged.points[0].date, QStringLiteral("2024-05-01"));
        QCOMPARE(merged.points[0].downloads, std::nullopt);
        QCOMPARE(merged.points[1].downloads, 3.0);
        QCOMPARE(merged.totals.downloads, 260.0);
        // One app without a previous figure clears the merged one; otherwise the downloads of two
        // apps would be compared with the past of one.
        QCOMPARE(merged.totals.prevDownloads, std::nullopt);
        // perDay sums what is there; its comparison needs both values from every app.
        QCOMPARE(merged.search.perDay, 4.0);
        QCOMPARE(merged.search.prevPerDay, std::nullopt);
        // Twice the 12.4 of the fixture, as both apps have this figure.
        QCOMPARE(merged.search.top10, 24.8);
        QCOMPARE(merged.search.prevTop10, 20.0);
        QStringList releases;
        for (const DLRelease &release : merged.releases)
            releases << release.date + QLatin1Char(' ') + release.version;
        QCOMPARE(releases, QStringList({ QStringLiteral("2024-04-20 1.1"), QStringLiteral("2024-05-01 1.2"), QStringLiteral("2024-05-01 1.3") }));
    }

    void mergesFunnelLikeByLike()
    {
        // After key and label come impressions, page views, downloads, view rate and conversion.
        // The second app has no page views, which is what makes the view rate the hard case.
        DLFunnelRow a { QStringLiteral("search"), QStringLiteral("Search"), 100, 10, 5, 0.1, 0.05 };
        DLFunnelRow b { QStringLiteral("search"), QStringLiteral("Other label"), 300, std::nullopt, 7, std::nullopt, 0.02 };
        DLFunnelRow only { QStringLiteral("web"), QStringLiteral("Web"), 50, 5, 1, 0.5, 0.9 };
        DLPeriodView p1 = period(downloadsPeriod());
        DLPeriodView p2 = p1;
        p1.funnel = { a };
        p2.funnel = { b, only };
        const DLPeriodView merged = DLPeriodView::merged({ p1, p2 });
        QCOMPARE(merged.funnel.size(), 2u);
        const DLFunnelRow &row = merged.funnel[0];
        // For a channel that both apps have, the label of the first app wins.
        QCOMPARE(row.label, QStringLiteral("Search"));
        QCOMPARE(row.impressions, 400.0);
        QCOMPARE(row.pageViews, 10.0);
        QCOMPARE(row.downloads, 12.0);
        // Page views come from the first app only: the rate divides them by that app's impressions.
        QCOMPARE(row.viewRate, 0.1);
        // Rates are worked out again from the sums and not averaged: 12 downloads over 400
        // impressions give 0.03.
        QCOMPARE(row.conversion, 0.03);
        // A channel that only one app has passes through untouched. Its rates do not fit its
        // counts (5 of 50 would be 0.1, not 0.5), so a fresh calculation would show here.
        QCOMPARE(merged.funnel[1], only);
    }

    void mergesCountries()
    {
        DLCountryTable a, b;
        a.total = 60;
        b.total = 40;
        a.others = { 3, 10 };
        b.others = { 5, 2.5 };
        // The daily lists differ in length, three days against two, and the countries come in a
        // different order in each table.
        a.rows = { { QStringLiteral("de"), 10, 0, 12, 0.1, { 1, 2, 3 } }, { QStringLiteral("us"), 30, 1, std::nullopt, 0.5, {} } };
        b.rows = { { QStringLiteral("us"), 20, 2, std::nullopt, 0.5, {} }, { QStringLiteral("de"), 5, 0, std::nullopt, 0.1, { 10, 20 } } };
        const DLCountryTable merged = DLCountryTable::merged({ a, b });
        QCOMPARE(merged.total, 100.0);
        // The larger of 3 and 5, not their sum, since the leftover countries of two apps can be
        // the same ones. Their downloads do add up, to 12.5.
        QCOMPARE(merged.others.countries, 5);
        QCOMPARE(merged.others.downloads, 12.5);
        // Rows are ordered by merged downloads: 50 for us against 15 for de. The share is taken
        // from the merged total, 50 of 100.
        QCOMPARE(merged.rows[0].country, QStringLiteral("us"));
        QCOMPARE(merged.rows[0].downloads, 50.0);
        QCOMPARE(merged.rows[0].share, 0.5);
        // Unlike the totals of a period, a country keeps the previous figure of one app when the
        // other has none.
        QCOMPARE(merged.rows[1].prevDownloads, 12.0);
        // Daily lists are lined up at their ends, so the shorter one adds to the last days: 1, 2 +
        // 10, 3 + 20.
        QCOMPARE(merged.rows[1].daily, (std::vector<std::optional<double>> { 1, 12, 23 }));

        // With a total of zero the share must be 0 and not the result of a division by zero.
        a.total = 0;
        b.total = 0;
        for (const DLCountryRow &row : DLCountryTable::merged({ a, b }).rows)
            QCOMPARE(row.share, 0.0);
    }

    void mergesSourceWindows()
    {
        // Nothing to merge gives no window, which callers can tell from a window with empty lists.
        QCOMPARE(SourceWindow::merged({}), std::nullopt);
        SourceWindow a, b;
        a.from = QStringLiteral("2024-04-10");
        a.to = QStringLiteral("2024-05-09");
        b.from = QStringLiteral("2024-04-11");
        b.to = QStringLiteral("2024-05-10");
        // Known kinds come out in a fixed order. A kind the code does not know, here "future", is
        // kept and goes last, even behind "other".
        a.sources = { source(QStringLiteral("other"), 1), source(QStringLiteral("future"), 1), source(QStringLiteral("search"), 1) };
        b.sources = { source(QStringLiteral("browse"), 1), source(QStringLiteral("search"), 4) };
        // After r with 10 + 5, p and q tie at 8 downloads. The one with more new paying users goes
        // first, so q with 3 beats p with 1 against both the alphabet and the input order.
        a.referrers = { referrer(QStringLiteral("r"), 10, 0, QStringLiteral("First name")), referrer(QStringLiteral("p"), 8, 1) };
        b.referrers = { referrer(QStringLiteral("r"), 5, 0, QStringLiteral("Second name")), referrer(QStringLiteral("q"), 8, 3) };
        const std::optional<SourceWindow> merged = SourceWindow::merged({ a, b });
        QVERIFY(merged);
        QCOMPARE(merged->from, QStringLiteral("2024-04-10"));
        QCOMPARE(merged->to, QStringLiteral("2024-05-10"));
        QStringList kinds;
        for (const SourceWindow::Source &s : merged->sources)
            kinds << s.source;
        QCOMPARE(kinds, QStringList({ QStringLiteral("search"), QStringLiteral("browse"), QStringLiteral("other"), QStringLiteral("future") }));
        QCOMPARE(merged->sources[0].downloads, 5.0);
        QStringList ids;
        for (const SourceWindow::Referrer &r : merged->referrers)
            ids << r.id;
        QCOMPARE(ids, QStringList({ QStringLiteral("r"), QStringLiteral("q"), QStringLiteral("p") }));
        QCOMPARE(merged->referrers[0].downloads, 15.0);
        QCOMPARE(merged->referrers[0].name, QStringLiteral("First name"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
VELMORA_TEST_MAIN(tst_DownloadsData)
#include "tst_DownloadsData.moc"

/*
 * Checks how countries payloads become what the page shows: which rows come first, what the
 * headline, tiles and cards say, how the grid sorts and marks its cells, and how the table lays
 * out its lines. Payloads come from one shared JSON fixture, often with a key changed, and are
 * decoded before the functions under test see them. The cases that need several apps share a pair
 * whose second app has no scan. Sorted results are compared as lists of row ids, so a wrong order
 * and a missing row fail alike. The table cases build real widgets and measure them once the
 * layout has settled.
 */
#include "CountriesFixture.h"
#include "design/AppViews.h"
#include "design/TextLabel.h"
#include "pages/keywords/CountriesModel.h"
#include "pages/keywords/CountryGrid.h"
#include "pages/keywords/RankText.h"
#include "pages/keywords/ScanPanel.h"
#include "pages/keywords/StatTable.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"
#include "support/WidgetSettle.h"

#include <QTest>

#include <limits>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::keywords;
using test::countriesApp;
using test::countriesJson;
using test::countriesPayload;
using test::with;

namespace {

// Changes one key of the first tracked country and leaves the rest of the fixture as it is, so a
// refused payload can only be blamed on that key.
QJsonObject withFirstTracked(const QString &key, const QJsonValue &value)
{
    QJsonObject json = countriesJson();
    QJsonArray tracked = json.value(u"tracked"_s).toArray();
    tracked.replace(0, with(tracked.at(0).toObject(), key, value));
    // toArray() handed out a copy, so the changed array has to be put back or the payload would
    // keep its old list.
    json.insert(u"tracked"_s, tracked);
    return json;
}

// An id joins the app and the country code with a bar, as in "a|us", and the code keeps the letter
// case of the answer.
QStringList rowIds(const QList<StatRow> &rows)
{
    QStringList ids;
    for (const StatRow &row : rows)
        ids.append(row.id());
    return ids;
}

// Here the part after the bar is the keyword id, so the same search in two apps gives "a|k1" and
// "b|k1".
QStringList gridIds(const QList<GridRow> &rows)
{
    QStringList ids;
    for (const GridRow &row : rows)
        ids.append(row.id());
    return ids;
}

// Two apps: "a" with the full fixture, "b" tracking only its home country with no scan.
struct TwoApps
{
    // The order of this list matters: rows that tie are expected to follow it, "a" before "b".
    QList<TrackedApp> apps { countriesApp(u"a"_s), countriesApp(u"b"_s) };
    CountriesByApp all;
    TwoApps()
    {
        all.insert(u"a"_s, countriesPayload());
        QJsonObject b = countriesJson();
        // Of the figures, 1 is the top 10 count that the "Most US 1" note shows later, and 30 is
        // the median, weaker than the 12 of the first app's home country.
        b.insert(u"tracked"_s, QJsonArray { test::countryStatJson(u"us"_s, u"home"_s, 5, 2, 1, 0, 30) });
        b.insert(u"grid"_s, QJsonArray { QJsonObject { { u"keywordId"_s, u"k1"_s }, { u"term"_s, u"field notes"_s }, { u"ranks"_s, QJsonObject { { u"us"_s, 4 } } } } });
        // Both scan keys go, since the button's title and tooltip for a never scanned app are
        // checked with both absent.
        b.remove(u"scan"_s);
        b.remove(u"nextScanAt"_s);
        // With the 2 pending checks of "a" this makes the sum of 5 that sumsAndMenus() expects.
        b.insert(u"pendingChecks"_s, 3);
        all.insert(u"b"_s, countriesPayload(b));
    }
};

} // namespace

// Qt Test runs each private slot as a case of its own. A slot ending in _data only fills a table,
// and the slot of the same name without the ending then runs once for each row of it.
class tst_CountriesModel : public QObject
{
    Q_OBJECT

private slots:
    void decodesThePayload()
    {
        const CountriesPayload payload = countriesPayload();
        QCOMPARE(payload.tracked.size(), 3);
        // The date stays the text of the answer, offset included. Nothing is converted to the
        // local time zone, so the result does not depend on the machine.
        QCOMPARE(payload.tracked.at(1).checkedOn, std::optional<QString>(u"2024-03-07T09:00:00-08:00"_s));
        QVERIFY(!payload.tracked.at(2).medianRank);
        QVERIFY(!payload.tracked.at(2).checkedOn);
        // A country present with null keeps its key; one left out has none.
        const auto &ranks = payload.grid.at(0).ranks;
        // value() gives an empty optional both for a null rank and for a missing key, so only
        // contains() can tell "checked but not ranked" from "not checked".
        QVERIFY(ranks.contains(u"gb"_s) && !ranks.value(u"gb"_s));
        QVERIFY(!ranks.contains(u"de"_s));
        // The home country is held beside this list and not in it, which is why scanRows() gives
        // four rows for three countries.
        QCOMPARE(payload.scan->countries.size(), 3);
        QCOMPARE(payload.scan->home.country, QStringLiteral("us"));

        // The scan may be null, and the headline and pending checks may be left out. The lists are
        // present but empty, because a null grid is refused.
        const QJsonObject bare { { u"homeCountry"_s, u"us"_s }, { u"tracked"_s, QJsonArray {} }, { u"grid"_s, QJsonArray {} }, { u"scan"_s, QJsonValue::Null } };
        const CountriesPayload empty = countriesPayload(bare);
        QVERIFY(!empty.scan && !empty.pendingChecks && !empty.headline);
        QVERIFY(trackedRows({ countriesApp(u"a"_s) }, { { u"a"_s, empty } }).isEmpty());
    }

    // Every row breaks a single value of a payload that decodes otherwise. Optional parts are
    // strict too: once present, they need the right type and their own required keys.
    void refusesBrokenPayloads_data()
    {
        QTest::addColumn<QJsonObject>("json");
        // A median must be a whole number; 3.5 is refused and not rounded.
        QTest::newRow("fractional median") << withFirstTracked(u"medianRank"_s, 3.5);
        QTest::newRow("missing country") << withFirstTracked(u"country"_s, QJsonValue());
        QTest::newRow("null checked") << withFirstTracked(u"checked"_s, QJsonValue::Null);
        QTest::newRow("best not a list") << withFirstTracked(u"best"_s, QJsonObject {});
        QTest::newRow("no home country") << with(countriesJson(), u"homeCountry"_s, QJsonValue());
        QTest::newRow("null grid") << with(countriesJson(), u"grid"_s, QJsonValue::Null);
        QTest::newRow("headline of wrong type") << with(countriesJson(), u"headline"_s, 5);
        // The scan as a whole may be absent, but one without its home entry makes the whole
        // payload fail instead of being dropped quietly.
        QTest::newRow("scan without home") << with(countriesJson(), u"scan"_s, QJsonObject { { u"createdAt"_s, u"2024-02-28"_s }, { u"keywordCount"_s, 1 }, { u"countries"_s, QJsonArray {} } });
        // The text "4" is not read as the number 4.
        QTest::newRow("rank as text") << with(countriesJson(), u"grid"_s, QJsonArray { QJsonObject { { u"keywordId"_s, u"k"_s }, { u"term"_s, u"t"_s }, { u"ranks"_s, QJsonObject { { u"us"_s, u"4"_s } } } } });
    }

    void refusesBrokenPayloads()
    {
        QFETCH(QJsonObject, json);
        QVERIFY(!decodeJson<CountriesPayload>(QJsonValue(json)));
    }

    // Covers the merged order over both apps, then the pairwise comparison behind "stronger", then
    // the choice of one strongest row.
    void ordersTrackedRows()
    {
        const TwoApps two;
        // Homes first (both apps', stronger first), then by top 10; de has no median and no top 10.
        QCOMPARE(rowIds(trackedRows(two.apps, two.all)), (QStringList { u"a|us"_s, u"b|us"_s, u"a|gb"_s, u"a|de"_s }));

        // Both start as copies of the same country, so each comparison below turns on the median
        // alone.
        CountryStat a = countriesPayload().tracked.at(0);
        CountryStat b = a;
        // A country without a median loses to one that has a median, whatever that median is.
        b.medianRank.reset();
        QVERIFY(strongerCountry(a, b) && !strongerCountry(b, a));
        // A lower median is the better one, so 5 now wins.
        b.medianRank = 5;
        QVERIFY(strongerCountry(b, a));
        b = a;
        // Equal entries must compare false both ways, as a standard sort demands of its
        // comparison.
        QVERIFY(!strongerCountry(a, b) && !strongerCountry(b, a));
        // Equals: the earlier row wins.
        QCOMPARE(strongestRow({ StatRow { countriesApp(u"x"_s), a }, StatRow { countriesApp(u"y"_s), b } })->app.id, QStringLiteral("x"));
    }

    // The texts are worked out over all apps given, while the rows passed as the third argument of
    // countryTiles() decide the "Most" notes.
    void headlineAndTiles()
    {
        const TwoApps two;
        const CountriesHeadlineTexts headline = countriesHeadline(two.apps, two.all);
        // The greatest checkedOn as text, read as its day.
        QCOMPARE(headline.caption, QStringLiteral("Median of 7 days · checked Mar 7"));
        // The two apps have four tracked rows but three different countries, because us is counted
        // once.
        QCOMPARE(headline.metric, QStringLiteral("3 countries"));
        // The two are us and gb; de has nothing in the top 10.
        QCOMPARE(headline.sentence, QStringLiteral("Top 10 somewhere in 2 of them across 2 apps"));

        // The filter narrows the "Most" notes, never the figures; two home entries drop the home note.
        const QList<StatRow> onlyB = trackedRows({ two.apps.at(1) }, two.all);
        // Only the rows are narrowed to "b"; the apps and payloads are still both there, so the
        // first tile keeps its 3.
        const std::vector<CountryTileSpec> tiles = countryTiles(two.apps, two.all, onlyB);
        QCOMPARE(tiles.at(0).value, QStringLiteral("3"));
        QCOMPARE(tiles.at(0).note->text, QStringLiteral("of 3"));
        // The rows of "b" hold us alone, with 1 in the top 10. The rows of "a" give "Most US 6"
        // for the same note below.
        QCOMPARE(tiles.at(1).note->text, QStringLiteral("Most US 1"));
        QVERIFY(!tiles.at(3).note);

        const QList<TrackedApp> one { two.apps.at(0) };
        const std::vector<CountryTileSpec> single = countryTiles(one, two.all, trackedRows(one, two.all));
        QCOMPARE(single.at(1).note->text, QStringLiteral("Most US 6"));
        QCOMPARE(single.at(3).note->text, QStringLiteral("Home #12"));
        QCOMPARE(single.at(3).value, QStringLiteral("#15"));
        // The flag is an optional, so false is a verdict of its own and differs from a note that
        // carries none.
        QCOMPARE(single.at(3).note->good, std::optional<bool>(false));
        // An app whose payload has not arrived gives tiles without a "Most" note.
        QVERIFY(!countryTiles(one, {}, {}).at(1).note);
        // One home country with no median and no date: the caption drops its "checked" part, the
        // noun turns singular and the sentence has its own wording for no top 10.
        QCOMPARE(countriesHeadline(one, { { u"a"_s, countriesPayload(with(countriesJson(), u"tracked"_s, QJsonArray { test::countryStatJson(u"us"_s, u"home"_s, 1, 0, 0, 0, QJsonValue::Null, QJsonValue::Null) })) } }),
                 (CountriesHeadlineTexts { u"Median of 7 days"_s, u"1 country"_s, u"No top 10 in any of them yet"_s }));
    }

    // The cards come in a fixed order: the best country, then the scan's suggestion, then home. A
    // card with nothing to say is left out, so the positions of the later ones shift.
    void insightCards()
    {
        const TwoApps two;
        const QList<TrackedApp> one { two.apps.at(0) };
        const std::vector<CountryInsight> cards = countryInsights(one, two.all, trackedRows(one, two.all));
        QCOMPARE(cards.size(), 3u);
        // The home country is the strongest checked row; GB is tracked (case aside), so Canada is next.
        QCOMPARE(cards.at(0).headline, QStringLiteral("US US land"));
        QCOMPARE(cards.at(0).detail, QStringLiteral("6 in the top 10, median #12"));
        QCOMPARE(cards.at(1).headline, QStringLiteral("CA CA land"));
        // Both halves come from the scan: Canada's count out of the 10 searches scanned, and the
        // date from which a new scan is allowed.
        QCOMPARE(cards.at(1).detail, QStringLiteral("4 in the top 10 of 10 scanned. Next scan Mar 6"));
        QCOMPARE(cards.at(2).label, QStringLiteral("Home"));
        QCOMPARE(cards.at(2).detail, QStringLiteral("6 in the top 10 of 20"));

        // One app never scanned, one checked row: no best country, the "No scan yet" card.
        const QList<TrackedApp> onlyB { two.apps.at(1) };
        // The strongest card is gone here, so the scan card moves up to position 0.
        const std::vector<CountryInsight> b = countryInsights(onlyB, two.all, trackedRows(onlyB, two.all));
        QCOMPARE(b.size(), 2u);
        QCOMPARE(b.at(0).headline, QStringLiteral("No scan yet"));
        QCOMPARE(b.at(0).detail, QStringLiteral("Scan your best searches in 12 countries"));
        // This card belongs to no app, so code that reads it must expect an empty app.
        QVERIFY(!b.at(0).app);
    }

    void sumsAndMenus()
    {
        const TwoApps two;
        QCOMPARE(pendingChecksSum(two.apps, two.all), 5);
        CountriesByApp huge = two.all;
        // Adding the 3 of "b" to the greatest 64-bit value would overflow, which is undefined for
        // signed integers. The sum has to stop at the maximum.
        huge[u"a"_s].pendingChecks = std::numeric_limits<std::int64_t>::max();
        QCOMPARE(pendingChecksSum(two.apps, huge), std::numeric_limits<std::int64_t>::max());

        // Tracked us, gb and de leave the menu; "GB" of a scan does not matter there.
        const QStringList codes = addMenuCodes(two.all.value(u"a"_s));
        // The exact difference of 3 shows that each tracked country takes away one entry and that
        // nothing else does.
        QCOMPARE(codes.size(), addableCountryCodes().size() - 3);
        QVERIFY(!codes.contains(u"gb"_s) && codes.first() == QStringLiteral("ca"));
        CountriesPayload upper = two.all.value(u"a"_s);
        // The first tracked country is gb. In capitals it must still keep gb out of the menu, so
        // codes are compared without regard to case.
        upper.tracked[0].country = QStringLiteral("GB");
        QVERIFY(!addMenuCodes(upper).contains(u"gb"_s));
    }

    void scanTexts()
    {
        const CountriesPayload payload = countriesPayload();
        QCOMPARE(scanHeaderText(*payload.scan), QStringLiteral("Scanned Feb 28, 10 searches"));
        QCOMPARE(scanButtonTitle(payload), QStringLiteral("Scan again"));
        QCOMPARE(scanButtonToolTip(payload), QStringLiteral("Next scan available Mar 6, 2024"));
        // The home country leads, then the scanned countries in the scan's order. "GB" keeps its
        // capitals in the id.
        QCOMPARE(rowIds(scanRows(countriesApp(u"a"_s), *payload.scan)), (QStringList { u"a|us"_s, u"a|ca"_s, u"a|GB"_s, u"a|au"_s }));
        // Never scanned means neither a scan nor a next date, so both are cleared before the texts
        // are asked for.
        CountriesPayload never = payload;
        never.scan.reset();
        never.nextScanAt.reset();
        QCOMPARE(scanButtonTitle(never), QStringLiteral("Scan countries"));
        QCOMPARE(scanButtonToolTip(never), QStringLiteral("Checks your best searches in other countries"));
        QCOMPARE(checkedOnText(std::nullopt), QStringLiteral("not checked yet"));
        // An absent date and an unreadable one differ: month 13 cannot be parsed and gives a dash,
        // not "not checked yet".
        QCOMPARE(checkedOnText(QStringLiteral("2024-13-01")), QStringLiteral("\u2013"));
    }

    // The track is 54 wide and the fill is top10 / checked of it. One of 200 would be 0.27 and is
    // raised to 3, 5 of 10 is 27, and 30 of 10 would be 162 and is held at 54. Counts of zero or
    // less give 0, so the minimum of 3 applies to positive counts only.
    void top10Fill_data()
    {
        QTest::addColumn<qint64>("top10");
        QTest::addColumn<qint64>("checked");
        QTest::addColumn<qreal>("width");
        QTest::newRow("none") << qint64(0) << qint64(0) << 0.0;
        QTest::newRow("one of 200 still shows") << qint64(1) << qint64(200) << 3.0;
        QTest::newRow("half") << qint64(5) << qint64(10) << 27.0;
        QTest::newRow("none checked divides by one") << qint64(1) << qint64(0) << 54.0;
        QTest::newRow("more than checked stays on the track") << qint64(30) << qint64(10) << 54.0;
        QTest::newRow("negative") << qint64(-4) << qint64(10) << 0.0;
    }

    void top10Fill()
    {
        QFETCH(qint64, top10);
        QFETCH(qint64, checked);
        QFETCH(qreal, width);
        QCOMPARE(top10FillWidth(top10, checked, 54), width);
    }

    // The rows sit on both sides of the colour limits: 10 is still accent and 11 is ink, 50 is
    // still ink and 51 is secondary. Bold is expected for 0 and 3 but no longer for 10.
    void rankBands_data()
    {
        QTest::addColumn<std::optional<std::int64_t>>("rank");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << std::optional<std::int64_t>() << RDColor::muted.color() << false << QStringLiteral("\u2013");
        QTest::newRow("zero") << std::optional<std::int64_t>(0) << RDColor::accent.color() << true << QStringLiteral("#0");
        QTest::newRow("3") << std::optional<std::int64_t>(3) << RDColor::accent.color() << true << QStringLiteral("#3");
        QTest::newRow("10") << std::optional<std::int64_t>(10) << RDColor::accent.color() << false << QStringLiteral("#10");
        QTest::newRow("11") << std::optional<std::int64_t>(11) << RDColor::ink.color() << false << QStringLiteral("#11");
        QTest::newRow("50") << std::optional<std::int64_t>(50) << RDColor::ink.color() << false << QStringLiteral("#50");
        QTest::newRow("51") << std::optional<std::int64_t>(51) << RDColor::secondary.color() << false << QStringLiteral("#51");
        // No thousands separator is put in, whatever the locale would do.
        QTest::newRow("never grouped") << std::optional<std::int64_t>(1234) << RDColor::secondary.color() << false << QStringLiteral("#1234");
    }

    void rankBands()
    {
        QFETCH(std::optional<std::int64_t>, rank);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);
        QFETCH(QString, text);
        const RankStyle style = rankStyle(rank);
        QCOMPARE(style.colour.color(), colour);
        QCOMPARE(style.weight == QFont::DemiBold, bold);
        // The last argument is the text used when there is no rank, here a dash.
        QCOMPARE(rankTextString(rank, true, QStringLiteral("\u2013")), text);
    }

    void gridOrder()
    {
        const TwoApps two;
        const QStringList countries = gridCountries(two.apps, two.all);
        // Tracked order of the first app, "us" of the second kept once.
        QCOMPARE(countries, (QStringList { u"gb"_s, u"us"_s, u"de"_s }));
        // With no column picked the grid sorts by the home country, although gb is the first
        // column.
        QCOMPARE(gridSortColumn(std::nullopt, two.apps, two.all, countries), QStringLiteral("us"));
        QCOMPARE(gridSortColumn(QStringLiteral("de"), two.apps, two.all, countries), QStringLiteral("de"));
        QCOMPARE(gridSortColumn(std::nullopt, {}, {}, {}), QStringLiteral("us"));
        // No payload exists for "z", so no home country is known and the first column is taken.
        QCOMPARE(gridSortColumn(std::nullopt, { countriesApp(u"z"_s) }, two.all, countries), QStringLiteral("gb"));

        // Ties on rank 2 in natural order ("Notes 2" before "notes 10"); the same search of two apps
        // keeps the apps' order on a tie.
        QCOMPARE(gridIds(sortedGridRows(two.apps, two.all, u"us"_s)), (QStringList { u"a|k3"_s, u"a|k2"_s, u"a|k1"_s, u"b|k1"_s }));
        // Not ranked (null) and not checked (missing) both go last, by text.
        QCOMPARE(gridIds(sortedGridRows(two.apps, two.all, u"de"_s)), (QStringList { u"a|k2"_s, u"a|k1"_s, u"b|k1"_s, u"a|k3"_s }));
        // No search has a rank for this code, so the text alone decides: "field notes" twice,
        // "Notes 2", "notes 10".
        QCOMPARE(gridIds(sortedGridRows(two.apps, two.all, u"xx"_s)), (QStringList { u"a|k1"_s, u"b|k1"_s, u"a|k3"_s, u"a|k2"_s }));
        // Digits compare as numbers and letters without case. Compared as plain text, "X 10" would
        // come first.
        QVERIFY(naturalTermLess(u"x 2"_s, u"X 10"_s) && !naturalTermLess(u"X 10"_s, u"x 2"_s));
    }

    // A country the answer lists again keeps a row each time, in the answer's order, even when another
    // country's code reads like the key of a repeat.
    void statTableKeepsEveryRepeat_data()
    {
        QTest::addColumn<QStringList>("countries");
        // A key made by adding "#1" to the second us would equal the real code "us#1", and one of
        // the two rows would be lost.
        QTest::newRow("a code like a repeat's key") << QStringList { u"us"_s, u"us"_s, u"us#1"_s, u"us#2"_s, u"us"_s };
        QStringList many(2000, u"us"_s);
        many.append(u"gb"_s);
        // The single gb at the end shows that a long run of repeats does not swallow or move what
        // follows it.
        QTest::newRow("one country 2,000 times") << many;
    }
    void statTableKeepsEveryRepeat()
    {
        QFETCH(QStringList, countries);
        StatTable::Input input;
        for (const QString &country : countries) {
            CountryStat stat;
            stat.country = country;
            input.rows.append({ StatRow { countriesApp(u"a"_s), stat }, QString(), false });
        }
        StatTable table(u"Country"_s);
        table.setInput(input);
        QStringList shown;
        // Children are found in the order they were added, so the names also show the order of the
        // rows. Each row is named "a|" and its code, even for a repeat; mid(2) cuts the first two
        // characters.
        for (const QWidget *widget : table.findChildren<QWidget *>()) {
            if (widget->objectName().startsWith(u"a|"_s))
                shown.append(widget->objectName().mid(2));
        }
        QCOMPARE(shown, countries);
    }

    // A table's lines arrange their cells by the table's width: all on one line, the counts and best
    // searches on a line below the country, or each on a line of its own; the app's icon before the
    // country takes room from the counts. The header's columns stay over the rows' cells in each.
    void statTableLinesByWidth_data()
    {
        // Without icons, 738 is the narrowest width that holds one line, as 737 already needs two.
        // An icon uses up more than the 12 spare pixels of 750, so that width falls to two lines.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("icons");
        QTest::addColumn<int>("lines");
        QTest::newRow("wide") << 900 << false << 1;
        QTest::newRow("just wide enough") << 738 << false << 1;
        QTest::newRow("the icon's room sends the counts below") << 750 << true << 2;
        QTest::newRow("counts below the country") << 737 << false << 2;
        QTest::newRow("best searches below the counts") << 539 << false << 3;
        QTest::newRow("narrow, with icons") << 463 << true << 3;
    }
    void statTableLinesByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, icons);
        QFETCH(int, lines);
        CountryStat stat;
        stat.country = u"us"_s;
        stat.name = u"United States"_s;
        stat.flag = u"\U0001F1FA\U0001F1F8"_s;
        stat.best = { { u"field notes"_s, 3 }, { u"trail journal"_s, 12 } };
        StatTable::Input input;
        input.rows.append({ StatRow { countriesApp(u"a"_s), stat }, u"Home"_s, false });
        // Only the code changes. The name and flag stay those of the first row, which lets the
        // search by accessible name below find the country cell in both rows.
        stat.country = u"gb"_s;
        input.rows.append({ StatRow { countriesApp(u"a"_s), stat }, QString(), true });
        QWidget host;
        host.resize(1000, 1000);
        auto *table = new StatTable(u"Country"_s, &host);
        table->setInput(input);
        // The rows have to exist and be shown before the second setInput(), which then adds the
        // icons to them.
        host.show();
        // The icons come to rows made without them, as when a second app is added.
        input.showIcons = icons;
        table->setInput(input);
        // The table is in no layout, so the test gives it its width and the height it asks for at
        // that width.
        table->setGeometry(0, 0, width, table->heightForWidth(width));
        QVERIFY(test::settleWidgets(&host));

        // Everything is measured in the table's own coordinates; only then can a cell in a row be
        // compared with a title in the header.
        auto placed = [&](const QWidget *widget) { return QRect(widget->mapTo(table, QPoint(0, 0)), widget->size()); };
        auto header = [&](const QString &text) -> const QWidget * {
            for (const TextLabel *label : table->findChildren<TextLabel *>()) {
                if (label->text() == text)
                    return label;
            }
            return nullptr;
        };
        for (const QString &id : { u"a|us"_s, u"a|gb"_s }) {
            const auto *row = table->findChild<QWidget *>(id);
            QVERIFY(row);
            const QList<QWidget *> cells = row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            const auto country = std::find_if(cells.cbegin(), cells.cend(), [&](const QWidget *cell) { return cell->accessibleName().startsWith(stat.flag + u' ' + stat.name); });
            QVERIFY(country != cells.cend());
            const QRect name = placed(*country);
            // The first label in a row is taken to be its "Top 3" count, so this depends on the
            // order in which a row creates its cells.
            const QRect top3 = placed(row->findChildren<TextLabel *>().constFirst());
            const QRect best = placed(row->findChild<BestList *>());
            // Counts beside the country, then the best searches beside the counts, clear of the last cell.
            QCOMPARE(top3.top() < name.bottom(), lines == 1);
            // When the counts go below, they also start further left and no longer clear the
            // name's right edge.
            QCOMPARE(top3.left() > name.right(), lines == 1);
            QCOMPARE(best.top() < top3.bottom(), lines <= 2);
            QCOMPARE(best.left() > top3.right(), lines <= 2);
            // The last 64 pixels of a row stay free for its last cell on every arrangement.
            QVERIFY(best.right() < placed(row).right() - 64);
            QVERIFY(placed(row).contains(name) && placed(row).contains(top3) && placed(row).contains(best));
            const RowAppIcon *icon = row->findChild<RowAppIcon *>();
            QCOMPARE(icon != nullptr, icons);
            if (icon)
                QVERIFY(placed(icon).right() < name.left());
            QCOMPARE(placed(header(u"Top 3"_s)).left(), top3.left());
            QCOMPARE(placed(header(u"Country"_s)).left(), name.left());
            QCOMPARE(placed(header(u"Best"_s)).left(), best.left());
        }
    }

    void gridCells()
    {
        const KeywordCountryRow k2 = countriesPayload().grid.at(1);
        const QStringList countries { u"gb"_s, u"us"_s, u"de"_s };
        QCOMPARE(gridBestRank(k2, countries), std::optional<std::int64_t>(2));
        // Every cell tying for the best is marked.
        QVERIFY(gridCell(k2, u"gb"_s, 2).best && gridCell(k2, u"us"_s, 2).best && !gridCell(k2, u"de"_s, 2).best);
        // With a single column there is nothing to compare, so no best is given even though the
        // search ranks 2 there.
        QVERIFY(!gridBestRank(k2, { u"us"_s }));
        const KeywordCountryRow k1 = countriesPayload().grid.at(0);
        QCOMPARE(gridCell(k1, u"gb"_s, gridBestRank(k1, countries)), (GridCell { std::nullopt, QStringLiteral("\u2013"), false }));
        // A country never checked leaves its cell blank, while a null rank shows a dash.
        QCOMPARE(gridCell(k1, u"de"_s, gridBestRank(k1, countries)), (GridCell { std::nullopt, QString(), false }));
        // The text is a dash although the rank is 4, so whoever draws the cell must look at the
        // rank first. One ranked cell is enough for a best mark as long as there are several
        // columns.
        QCOMPARE(gridCell(k1, u"us"_s, gridBestRank(k1, countries)), (GridCell { 4, QStringLiteral("\u2013"), true }));
    }

    // The header takes 32 and each row 27, so 15 rows give 32 + 405 = 437. Sixteen would be 464
    // and are held at 460. The largest count must reach that limit without overflowing. In width,
    // the search column takes 220, icons add 26 and each country 70, so three countries give 430.
    void gridSize()
    {
        QCOMPARE(gridHeight(0), 32);
        QCOMPARE(gridHeight(15), 437);
        QCOMPARE(gridHeight(16), 460);
        QCOMPARE(gridHeight(std::numeric_limits<qsizetype>::max()), 460);
        QCOMPARE(gridNaturalWidth(0, false), 220);
        QCOMPARE(gridNaturalWidth(0, true), 246);
        QCOMPARE(gridNaturalWidth(3, false), 430);
    }
};

VELMORA_TEST_MAIN(tst_CountriesModel)
#include "tst_CountriesModel.moc"

/*
 * Checks how the JSON of an app overview decodes into AppOverviewData, and which kind of damage
 * costs one block and which costs the whole answer. A complete fixture is changed at one dotted
 * path by edited(), turned back into JSON text by decode(), and reduced by presentBlocks() to a
 * list of block names that can be compared. A table of damaged members drives damage(); the
 * remaining tests cover the smallest valid answer, single values and the reader of two-text
 * records.
 */
#include "pages/shared/overview/AppOverviewData.h"
#include "pages/shared/overview/PayloadRecords.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QTest>

using namespace velmora;
using overview::AppOverviewData;

namespace {

// The text is wrapped in brackets so that a bare number, string or null parses too, then the
// single element is taken out. Text that does not parse gives an empty array, whose element 0 is
// undefined, and edited() would take that as a removal.
QJsonValue json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// Every block present and whole.
QJsonObject fullOverview()
{
    // Other tests lean on details here: the keys next_step and next_searches are in snake case,
    // the rival row has a null iconUrl, and downloads.paid.oneIn is 40 without a decimal part.
    return json(R"({
        "app":{"id":"a1","name":"Photo Lab","shortName":"Lab","iconUrl":"icons/a1.png"},
        "period":"week","window":{"from":"2026-03-01","to":"2026-03-07"},"ranksTo":"2026-03-07","storeTo":"2026-03-06",
        "version":{"version":"2.4","on":"2026-03-02","inWindow":true},
        "top10":{"now":4,"change":1,"tracked":12,"top3":1,"top50":9,"points":[{"date":"2026-03-01","value":3}],
                 "dimBefore":0,"releases":[{"date":"2026-03-02","version":"2.4"}]},
        "downloads":{"total":120,"before":100,"points":[{"date":"2026-03-01","value":20}],"releases":[],
                     "paid":{"downloads":120,"unlocks":4,"payers":3,"oneIn":40}},
        "seen":{"seen":1000,"got":120,"parts":[{"key":"search","label":"Search","value":800}]},
        "moves":{"compared":12,"climbing":[{"keywordId":"k1","term":"photo","before":12,"after":9}],"slipping":[],
                 "headline":"One search climbed."},
        "ship":{"headline":"h","release":{"title":"t","text":"x","inWindow":true},"posts":{"count":2,"views":1200},
                "rivals":{"tracked":2,"passed":[{"rival":"R","term":"photo"}],"rows":[{"appId":"r1","name":"R","iconUrl":null,"ahead":1,"shared":3}]}},
        "brief":{"causes":[],"next_step":"Try photo","next_searches":["photo"]},
        "why":{"up":[],"down":[],"other":[]},
        "money":{"from":"2026-03-01","to":"2026-03-07","proceeds":120.5,"mrr":40,"paying":3,"inTrial":1},
        "yesterday":{"date":"2026-03-07","against":"2026-02-28","metrics":{
            "postViews":{"state":"none"},"impressions":{"value":900,"before":800,"state":"settled"},
            "pageViews":{"value":90,"state":"settled"},"downloads":{"value":12,"before":10,"state":"settled"},
            "earned":{"state":"pending"}}},"days":[],
        "lifetime":[{"app":{"id":"a1","name":"Photo Lab"},"lifetime":{"downloads":5}}]
    })").toObject();
}

// The fixture with the member at a dotted path replaced, or removed when the value is undefined.
QJsonObject edited(QJsonObject object, QStringView path, const QJsonValue &value)
{
    // Only the first dot splits, and the recursion takes the rest: "ship.rivals.passed" becomes
    // key "ship" with path "rivals.passed". Steps go through objects only, so a path cannot reach
    // inside a list; a row that damages a list entry replaces the whole list.
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    const QString key = (dot < 0 ? path : path.left(dot)).toString();
    // toObject() returns a copy, so the edited child must be inserted again under its key or the
    // change would be lost.
    if (dot >= 0)
        object.insert(key, edited(object.value(key).toObject(), path.mid(dot + 1), value));
    else if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

// Passes through compact text so that the reader starts from bytes. The reason for a failed decode
// is dropped, as the tests ask only whether there is a value.
std::optional<AppOverviewData> decode(const QJsonObject &body)
{
    auto decoded = decodeJson<AppOverviewData>(QJsonDocument(body).toJson(QJsonDocument::Compact));
    return decoded ? std::optional<AppOverviewData>(std::move(*decoded)) : std::nullopt;
}

// The names come out in a fixed order, so two results can be compared as lists. An optional block
// that is not marked here can go missing without damage() noticing.
QStringList presentBlocks(const AppOverviewData &data)
{
    QStringList blocks;
    const auto mark = [&blocks](bool present, const char *name) {
        if (present)
            blocks << QLatin1String(name);
    };
    mark(data.window.has_value(), "window");
    mark(data.version.has_value(), "version");
    mark(data.top10.has_value(), "top10");
    mark(data.downloads.has_value(), "downloads");
    mark(data.seen.has_value(), "seen");
    mark(data.funnel.has_value(), "funnel");
    mark(data.ship.has_value(), "ship");
    mark(data.brief.has_value(), "brief");
    mark(data.why.has_value(), "why");
    mark(data.money.has_value(), "money");
    mark(data.yesterday.has_value(), "yesterday");
    mark(data.days.has_value(), "days");
    mark(data.lifetime.has_value(), "lifetime");
    return blocks;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the suffix _data first to fill
// its table. Column names and types there must match the QFETCH lines of the test.
class tst_AppOverviewData : public QObject
{
    Q_OBJECT

private slots:
    // One damaged member: either the whole answer fails, or exactly the named block goes missing.
    void damage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("lostBlock");
        // Undefined tells edited() to remove the key. A JSON null is a different case, in which
        // the key stays, and has its own row below.
        const QJsonValue removed(QJsonValue::Undefined);
        QTest::newRow("moves missing") << QStringLiteral("moves") << removed << false << QString();
        QTest::newRow("app without shortName") << QStringLiteral("app.shortName") << removed << false << QString();
        QTest::newRow("period a number") << QStringLiteral("period") << QJsonValue(7) << false << QString();
        // The window may be left out, but one that is present must be whole: without "to" the
        // entire answer fails, while a broken top10 costs just its own block.
        QTest::newRow("window without to") << QStringLiteral("window.to") << removed << false << QString();
        QTest::newRow("window left out") << QStringLiteral("window") << removed << true << QStringLiteral("window");
        QTest::newRow("ranksTo a number") << QStringLiteral("ranksTo") << QJsonValue(1) << false << QString();
        QTest::newRow("moves without headline") << QStringLiteral("moves.headline") << removed << false << QString();
        // From this row on the answer still decodes. A null, a wrong type and a missing inner
        // member all have the same effect: the block is absent.
        QTest::newRow("top10 null") << QStringLiteral("top10") << QJsonValue(QJsonValue::Null) << true << QStringLiteral("top10");
        QTest::newRow("top10 text") << QStringLiteral("top10") << QJsonValue(QStringLiteral("x")) << true << QStringLiteral("top10");
        QTest::newRow("top10 without tracked") << QStringLiteral("top10.tracked") << removed << true << QStringLiteral("top10");
        // A fault deep inside a block takes the whole block along: one marker with a numeric
        // version loses top10, not just that marker.
        QTest::newRow("marker version a number") << QStringLiteral("top10.releases") << json(R"([{"date":"2026-03-02","version":2}])") << true
                                                 << QStringLiteral("top10");
        QTest::newRow("paid without payers") << QStringLiteral("downloads.paid") << json(R"({"downloads":1,"unlocks":0})") << true << QStringLiteral("downloads");
        // All three keys are there and only the spelling of one differs, so this row shows that
        // the snake case key is required.
        QTest::newRow("brief nextStep spelled camel") << QStringLiteral("brief") << json(R"({"causes":[],"nextStep":"x","next_searches":[]})")
                                                      << true << QStringLiteral("brief");
        QTest::newRow("rival passed without term") << QStringLiteral("ship.rivals.passed") << json(R"([{"rival":"R"}])") << true << QStringLiteral("ship");
        QTest::newRow("lifetime entry without app") << QStringLiteral("lifetime") << json(R"([{"lifetime":{}}])") << true << QStringLiteral("lifetime");
        QTest::newRow("money a list") << QStringLiteral("money") << json("[1]") << true << QStringLiteral("money");
        QTest::newRow("money without paying") << QStringLiteral("money.paying") << removed << true << QStringLiteral("money");
        QTest::newRow("day without its numbers") << QStringLiteral("yesterday.metrics") << removed << true << QStringLiteral("yesterday");
        QTest::newRow("days not a list") << QStringLiteral("days") << json(R"({"date":"2026-03-07"})") << true << QStringLiteral("days");
    }
    void damage()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(bool, decodes);
        QFETCH(QString, lostBlock);
        // The untouched fixture must decode first. Otherwise a mistake in it would let the rows
        // that expect a failure pass for the wrong reason.
        const auto whole = decode(fullOverview());
        QVERIFY(whole);
        const auto data = decode(edited(fullOverview(), path, value));
        QCOMPARE(data.has_value(), decodes);
        if (!data)
            return;
        // The expectation starts from the blocks of the intact fixture and takes out one name, so
        // a second block lost by the same damage fails the test as well.
        QStringList expected = presentBlocks(*whole);
        expected.removeOne(lostBlock);
        QCOMPARE(presentBlocks(*data), expected);
    }

    void bareAnswerDecodes()
    {
        // Just app, period and moves are given, which shows that these are enough and that each
        // block listed by presentBlocks() may be absent.
        const auto data = decode(json(R"({"app":{"id":"a1","name":"N","shortName":"S"},"period":"all",
            "moves":{"compared":0,"climbing":[],"slipping":[],"headline":"h"}})")
                                     .toObject());
        QVERIFY(data);
        QVERIFY(presentBlocks(*data).isEmpty());
        QVERIFY(!data->app.iconUrl);
        QVERIFY(!data->moves.allClimbing); // absent, not an empty list
    }

    void fieldsKeepTheirValues()
    {
        // A move with neither before nor after is still valid; the two ranks then read as absent
        // instead of 0.
        QJsonObject body = edited(fullOverview(), QStringLiteral("moves.slipping"), json(R"([{"keywordId":"k2","term":"edit"}])"));
        const auto data = decode(body);
        QVERIFY(data);
        QCOMPARE(data->moves.climbing.first().after, std::optional<qint64>(9));
        QVERIFY(!data->moves.slipping.first().before && !data->moves.slipping.first().after);
        QCOMPARE(data->top10->releases.first().version, QStringLiteral("2.4"));
        QCOMPARE(data->window->to, QStringLiteral("2026-03-07"));
        QCOMPARE(data->ship->rivals.passed.first().term, QStringLiteral("photo"));
        QVERIFY(!data->ship->rivals.rows.first().iconUrl);
        QCOMPARE(data->downloads->paid->oneIn, std::optional<double>(40));
        QCOMPARE(data->brief->next_searches, QStringList { QStringLiteral("photo") });
    }

    // The shared two-text reader: the first failure passes up, nothing is filled in.
    void stringPair_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("decodes");
        // The extra key shows that unknown members are ignored.
        QTest::newRow("both") << json(R"({"version":"1.0","on":"2026-01-02","extra":1})") << true;
        QTest::newRow("second missing") << json(R"({"version":"1.0"})") << false;
        QTest::newRow("first null") << json(R"({"version":null,"on":"d"})") << false;
        QTest::newRow("second a number") << json(R"({"version":"1.0","on":3})") << false;
        QTest::newRow("not an object") << json(R"(["1.0","d"])") << false;
    }
    void stringPair()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, decodes);
        // Here decodeJson takes a QJsonValue directly, without the trip through text that decode()
        // makes.
        const auto decoded = decodeJson<overview::VersionDay>(value);
        QCOMPARE(bool(decoded), decodes);
        if (decoded)
            QCOMPARE(*decoded, (overview::VersionDay { QStringLiteral("1.0"), QStringLiteral("2026-01-02") }));
    }
};

VELMORA_TEST_MAIN(tst_AppOverviewData)
#include "tst_AppOverviewData.moc"

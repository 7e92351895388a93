/*
 * Feeds complete, partial and malformed JSON to the overview decoders and checks which faults fail
 * the whole answer, which drop one block and which leave only a member empty. The fixtures are
 * minimal valid pieces; a table row swaps one key, overviewWith wraps the result in an answer, and
 * the paired slot compares what survived. Further slots check the choice between home and lifetime
 * payloads by period, the spelling of icon keys, the period names, and the codec's path from bytes
 * to payload to brief.
 */
#include "pages/shared/overview/DashboardPayload.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QTest>

using namespace velmora;

namespace {

// Takes an object at the top level only. Malformed text or an array gives an empty object, so a
// broken fixture shows up as missing keys and not as a parse error.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Smallest entry the tests treat as whole. The store id uses the snake-case key on purpose:
// overviewFields swaps in the camel-case one and expects the id to be absent.
QJsonObject entry()
{
    return object(R"({"app":{"id":"a1","name":"One","app_store_id":11},
        "week":{"tracked":3,"compared":2,"top10":{"now":1,"before":0},"top3":{"now":0,"before":0},
                "gains":[],"drops":[],"entered":[],"left":[]}})");
}

// A funnel as it sits in the overview's funnel block, with a daily list on its stage. The home
// block has its own funnel shape, built by homeFunnel, and the two are not interchangeable.
QJsonObject funnel()
{
    return object(R"({"from":"2026-02-01","to":"2026-02-28","days":28,
        "stages":[{"key":"seen","label":"Seen","detail":"d","value":10,"estimate":false,"parts":[],"daily":[1,2]}],
        "steps":[{"key":"seen_downloads","from":"seen","to":"downloads","label":"l","unit":"pct","judged":true}],
        "giveawayDays":0})");
}

QJsonObject homeFunnel()
{
    return object(R"({"answer":"a","stages":[{"key":"seen","label":"Seen","detail":"d","value":1,"estimate":false}],
        "apps":[],"steps":[{"key":"seen_downloads","from":"s","to":"d","focus":true,"note":"n","perApp":[]}],"footnote":"f"})");
}

// Holds just what a home block needs, shortName included. homeBlock adds or replaces one key on
// top of it, so a lost block can be blamed on that key.
QJsonObject homeJson()
{
    return object(R"({"period":"week","subtitle":"s","apps":[{"id":"a1","name":"One","shortName":"O"}]})");
}

using test::with;

// Wrapping in brackets lets any JSON value through, bare ones included. Text that does not parse
// yields Undefined, the same value the tables use for an absent key.
QJsonValue json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// The overviews key is written last and replaces one already in extra, so the answer holds exactly
// one entry, and a row can spoil that entry through the second argument.
QByteArray overviewWith(const QJsonObject &extra, const QJsonObject &firstEntry = entry())
{
    QJsonObject body = extra;
    body.insert(QStringLiteral("overviews"), QJsonArray { firstEntry });
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Reduces the decoder's result to a plain optional, since the tests ask only whether the answer
// decoded and what it holds. The value is moved out of the local result, not copied.
std::optional<overview::OverviewData> decode(const QByteArray &body)
{
    auto decoded = decodeJson<overview::OverviewData>(body);
    return decoded ? std::optional<overview::OverviewData>(std::move(*decoded)) : std::nullopt;
}

} // namespace

// Slots ending in _data fill the table for the slot of the same name, which Qt Test then runs once
// per row. The other slots run once and look at single fields or rules.
class tst_OverviewDecoding : public QObject
{
    Q_OBJECT

private slots:
    void overviewAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("no entries, no blocks") << QByteArray(R"({"overviews":[]})") << true;
        QTest::newRow("overviews missing") << QByteArray(R"({"home":{}})") << false;
        QTest::newRow("not an object") << QByteArray("[]") << false;
        // plan is optional but strict: null counts as absent, while an empty object fails the
        // whole answer. The funnel row below differs, since a funnel of the wrong kind is dropped
        // and the answer still decodes.
        QTest::newRow("plan null") << overviewWith(object(R"({"plan":null})")) << true;
        QTest::newRow("plan without its parts") << overviewWith(object(R"({"plan":{}})")) << false;
        QTest::newRow("plan whole") << overviewWith(object(R"({"plan":{"window":{"from":"a","to":"b"},"trend":{}}})")) << true;
        QTest::newRow("funnel of the wrong kind") << overviewWith(object(R"({"funnel":"x"})")) << true;
        // Entries are strict too. A fault deep inside one of them, such as a missing app id or a
        // count of 12.5, fails the answer and does not just skip the entry.
        QTest::newRow("app without id") << overviewWith({}, with(entry(), QStringLiteral("app"), json(R"({"name":"x"})"))) << false;
        QTest::newRow("tracked 12.5") << overviewWith({}, with(entry(), QStringLiteral("week"),
            json(R"({"tracked":12.5,"compared":2,"top10":{"now":1,"before":0},"top3":{"now":0,"before":0},"gains":[],"drops":[],"entered":[],"left":[]})")))
                                      << false;
        // An optional member may be left out, but one that is present must be well formed; this
        // rival has a name and nothing else.
        QTest::newRow("malformed optional rivals") << overviewWith({}, with(entry(), QStringLiteral("rivals"), json(R"([{"name":"r"}])")))
                                                   << false;
        QTest::newRow("unknown keys") << overviewWith(object(R"({"extra":[1,2]})")) << true;
    }
    void overviewAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QCOMPARE(decode(body).has_value(), decodes);
    }

    void overviewFields()
    {
        QJsonObject first = entry();
        // first collects the odd but acceptable spellings and second the null, so both can be
        // checked after a single decode.
        first.insert(QStringLiteral("app"), json(R"({"id":"a1","name":"One","appStoreId":11})"));
        first.insert(QStringLiteral("rivals"), json(R"([{"appId":"r1","name":"R","icon_url":"x","ahead":1,"shared":2}])"));
        first.insert(QStringLiteral("marketing"), json(R"({"paid":{"downloads":1,"unlocks":0,"payers":0,"oneIn":12}})"));
        first.insert(QStringLiteral("daily"), json(R"({"k1":[{"date":"2026-03-01"},{"date":"2026-03-02","rank":4}]})"));
        auto week = first.value(QStringLiteral("week")).toObject();
        // JSON has one number type, so 12.0 is a whole count and must read as 12, while the table
        // above refuses 12.5.
        week.insert(QStringLiteral("tracked"), 12.0);
        first.insert(QStringLiteral("week"), week);
        QJsonObject second = entry();
        second.insert(QStringLiteral("rivals"), QJsonValue::Null);

        QJsonObject body;
        body.insert(QStringLiteral("overviews"), QJsonArray { first, second });
        // This block has no all key, only a list of apps; it must decode with all left empty and
        // the app's funnel intact.
        body.insert(QStringLiteral("funnel"), with(object(R"({"period":"week","to":"2026-02-28"})"), QStringLiteral("apps"),
                                                    QJsonArray { QJsonObject { { QStringLiteral("app"), json(R"({"id":"a1","name":"One"})") },
                                                                               { QStringLiteral("funnel"), funnel() } } }));
        const auto data = decode(QJsonDocument(body).toJson());
        QVERIFY(data);
        const auto &one = data->overviews.at(0);
        QVERIFY(!one.app.appStoreId); // camel case is not the app record's key
        QCOMPARE(one.week.tracked, 12);
        QVERIFY(!one.rivals->first().iconUrl); // the rival's key is "iconUrl"
        QCOMPARE(one.marketing->paid->oneIn, std::optional<double>(12.0));
        // The first day has no rank and the second has rank 4: a gap stays an empty optional and
        // does not turn into 0 or remove the day.
        QVERIFY(!one.daily->value(QStringLiteral("k1")).first().rank);
        QCOMPARE(one.daily->value(QStringLiteral("k1")).last().rank, std::optional<qint64>(4));
        QVERIFY(!data->overviews.at(1).rivals); // absent, not empty
        QVERIFY(data->funnel);
        QVERIFY(!data->funnel->all);
        // The stage's daily numbers pass through the block, the app and its funnel, so this one
        // comparison covers the whole nesting.
        QCOMPARE(data->funnel->apps.first().funnel.stages.first().daily, (QList<double> { 1, 2 }));
    }

    void funnelBlock_data()
    {
        // Each row puts one value into a whole funnel. funnelKept tells whether the funnel block
        // survives, memberKept whether the changed member does; the latter has no effect once the
        // funnel is gone.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("funnelKept");
        QTest::addColumn<bool>("memberKept");
        // byMonth and series are lenient: a wrong kind or a null leaves just that member empty.
        QTest::newRow("byMonth of the wrong kind") << QStringLiteral("byMonth") << QJsonValue(QStringLiteral("x")) << true << false;
        QTest::newRow("series null") << QStringLiteral("series") << QJsonValue(QJsonValue::Null) << true << false;
        // Nulls inside num are real gaps. They keep their place, so [1, null, 3] must still line
        // up with the three values in den.
        QTest::newRow("daily conversion with gaps") << QStringLiteral("conversionDaily")
                                                  << json(R"({"from":"a","to":"b","num":[1,null,3],"den":[2,2,2]})") << true << true;
        // giveawayDays is required and focus is strict, so either fault drops the funnel block,
        // though the answer around it still decodes.
        QTest::newRow("no giveaway days") << QStringLiteral("giveawayDays") << QJsonValue(QJsonValue::Undefined) << false << false;
        QTest::newRow("focus malformed") << QStringLiteral("focus") << json(R"({"step":"x"})") << false << false;
    }
    void funnelBlock()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, funnelKept);
        QFETCH(bool, memberKept);
        // The changed funnel sits under all, the overall one. When it fails to decode, the whole
        // block goes missing instead of staying with an empty all.
        const QJsonObject block { { QStringLiteral("period"), QStringLiteral("week") }, { QStringLiteral("to"), QStringLiteral("d") },
                                  { QStringLiteral("all"), with(funnel(), key, value) }, { QStringLiteral("apps"), QJsonArray {} } };
        const auto data = decode(overviewWith(QJsonObject { { QStringLiteral("funnel"), block } }));
        QVERIFY(data);
        QCOMPARE(data->funnel.has_value(), funnelKept);
        // Nothing is left to inspect for a dropped block, and the dereference below would have no
        // value to read.
        if (!funnelKept)
            return;
        const overview::Funnel &all = *data->funnel->all;
        // Each surviving member is read through its own field, so a row with a new key needs a
        // branch here; the last one looks at series.
        if (key == QStringLiteral("conversionDaily")) {
            QCOMPARE(all.conversionDaily.has_value(), memberKept);
            QCOMPARE(all.conversionDaily->num, (QList<std::optional<double>> { 1.0, std::nullopt, 3.0 }));
        } else if (key == QStringLiteral("byMonth")) {
            QVERIFY(!all.byMonth);
        } else {
            QVERIFY(!all.series);
        }
    }

    void homeBlock_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("homeKept");
        QTest::addColumn<bool>("cardKept");
        // Undefined leaves the key out, so this row decodes homeJson as it stands and shows that
        // the home block needs no cards.
        QTest::newRow("only the required keys") << QStringLiteral("search") << QJsonValue(QJsonValue::Undefined) << true << false;
        QTest::newRow("search without title") << QStringLiteral("search") << json("{}") << true << false;
        // The target names an app but no section. One action that cannot be read drops the whole
        // actions card, while the home block stays.
        QTest::newRow("action without a section") << QStringLiteral("actions")
            << json(R"([{"action":[],"reason":"r","target":{"appId":"a1"},"button":"b"}])") << true << false;
        QTest::newRow("actions whole") << QStringLiteral("actions")
            << json(R"([{"appId":"a1","source":"brief","action":[{"text":"t","term":true}],"reason":"r","target":{"appId":"a1","section":"rankings"},"button":"b"}])")
            << true << true;
        // anchor is not lenient like the cards: null means absent, but a number drops the entire
        // home block.
        QTest::newRow("anchor null") << QStringLiteral("anchor") << QJsonValue(QJsonValue::Null) << true << false;
        QTest::newRow("anchor a number") << QStringLiteral("anchor") << QJsonValue(5) << false << false;
        QTest::newRow("downloads total 12.5") << QStringLiteral("downloads")
            << json(R"({"title":"t","total":12.5,"apps":[],"series":{"before":[],"now":[]},"releases":[]})") << true << false;
        // best may be null when there is none to show, but a best with only a title is malformed
        // and takes the posts card with it.
        QTest::newRow("posts with best null") << QStringLiteral("posts") << json(R"({"count":1,"views":2,"shares":[],"best":null})") << true << true;
        QTest::newRow("posts with a partial best") << QStringLiteral("posts")
            << json(R"({"count":1,"views":2,"shares":[],"best":{"title":"x"}})") << true << false;
        // apps belongs to the required part, so one app lacking shortName costs the home block and
        // not only the list.
        QTest::newRow("app without short name") << QStringLiteral("apps") << json(R"([{"id":"a1","name":"One"}])") << false << false;
        QTest::newRow("funnel whole") << QStringLiteral("funnel") << QJsonValue(homeFunnel()) << true << true;
        // Inside the home funnel, a change without its kind or a loose that is text drops the
        // funnel card. byMonth of the wrong kind, in the last row, is forgiven and the card stays.
        QTest::newRow("funnel change without kind") << QStringLiteral("funnel")
            << QJsonValue(with(homeFunnel(), QStringLiteral("stages"),
                   json(R"([{"key":"seen","label":"S","detail":"d","value":1,"estimate":false,"change":{"pct":5}}])"))) << true << false;
        QTest::newRow("funnel loose not a flag") << QStringLiteral("funnel")
            << QJsonValue(with(homeFunnel(), QStringLiteral("steps"),
                   json(R"([{"key":"k","from":"s","to":"d","focus":true,"note":"n","perApp":[],"loose":"yes"}])"))) << true << false;
        QTest::newRow("funnel months of the wrong kind") << QStringLiteral("funnel")
            << QJsonValue(with(homeFunnel(), QStringLiteral("byMonth"), json("[]"))) << true << true;
    }
    void homeBlock()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, homeKept);
        QFETCH(bool, cardKept);
        const auto data = decode(overviewWith(QJsonObject { { QStringLiteral("home"), with(homeJson(), key, value) } }));
        QVERIFY(data); // a broken home block never fails the answer
        QCOMPARE(data->home.has_value(), homeKept);
        if (!homeKept)
            return;
        const overview::HomeData &block = *data->home;
        // Gathers the presence of each card under its JSON key, so one comparison serves all rows.
        // value() gives false for an unknown key, so a new card must be listed here before a row
        // can expect it.
        const QHash<QString, bool> present { { QStringLiteral("search"), block.search.has_value() },
                                             { QStringLiteral("actions"), block.actions.has_value() },
                                             { QStringLiteral("anchor"), block.anchor.has_value() },
                                             { QStringLiteral("downloads"), block.downloads.has_value() },
                                             { QStringLiteral("posts"), block.posts.has_value() },
                                             { QStringLiteral("funnel"), block.funnel.has_value() } };
        QCOMPARE(present.value(key), cardKept);
    }

    // A sample lacking its other fields is left empty while its stage and the using record beside
    // it survive. The member is spelled using_ because using is a C++ keyword.
    void homeFunnelStagesKeepTheirOwnFailures()
    {
        QJsonObject body = homeFunnel();
        body.insert(QStringLiteral("stages"), json(R"([{"key":"seen","label":"S","detail":"d","value":1,"estimate":true,
            "sample":{"devices":10},"using":{"people":5,"devices":3,"optIn":1,"from":"a","to":"b"}}])"));
        const auto funnel = decodeJson<overview::HomeFunnel>(QJsonValue(body));
        QVERIFY(funnel);
        QVERIFY(!funnel->stages.first().sample);
        QCOMPARE(funnel->stages.first().using_->optIn, 1.0);
    }

    // The same bytes can decode differently by period, so each row carries both, with the period
    // as an int that the slot casts back to DashboardPeriod.
    void dashboards_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("result"); // none, home, home-without-block, lifetime, lifetime-without-funnel
        const QByteArray lifetime = R"("lifetime":[{"app":{"id":"a1","name":"One","icon_url":"x"}}])";
        // For All, a home block decides the outcome even though a lifetime list is present as
        // well.
        QTest::newRow("all with a home block") << overviewWith(QJsonObject { { QStringLiteral("home"), homeJson() },
                                                                            { QStringLiteral("lifetime"), json("[]") } })
                                               << int(DashboardPeriod::All) << QStringLiteral("home");
        // The overviews key alone does not make a home payload for All: without a home block the
        // lifetime list is used.
        QTest::newRow("all without home, lifetime list") << QByteArray(R"({"overviews":[],)" + lifetime + "}")
                                                         << int(DashboardPeriod::All) << QStringLiteral("lifetime-without-funnel");
        QTest::newRow("all lifetime with funnel") << QByteArray("{" + lifetime + R"(,"funnel":)"
                                                                + QJsonDocument(homeFunnel()).toJson(QJsonDocument::Compact) + "}")
                                                  << int(DashboardPeriod::All) << QStringLiteral("lifetime");
        // An unreadable funnel falls away on its own here, and the lifetime list is still
        // delivered.
        QTest::newRow("all lifetime with a bad funnel") << QByteArray("{" + lifetime + R"(,"funnel":{"answer":1}})")
                                                        << int(DashboardPeriod::All) << QStringLiteral("lifetime-without-funnel");
        // Compare with the next row: the same body gives nothing for All, but for Week it is a
        // valid answer whose home block is absent.
        QTest::newRow("all fitting neither") << QByteArray(R"({"overviews":[]})") << int(DashboardPeriod::All) << QStringLiteral("none");
        QTest::newRow("week without a home block") << QByteArray(R"({"overviews":[]})") << int(DashboardPeriod::Week)
                                                   << QStringLiteral("home-without-block");
        QTest::newRow("week lifetime only") << QByteArray("{" + lifetime + "}") << int(DashboardPeriod::Week) << QStringLiteral("none");
        QTest::newRow("empty body") << QByteArray() << int(DashboardPeriod::Month) << QStringLiteral("none");
        QTest::newRow("array") << QByteArray("[]") << int(DashboardPeriod::All) << QStringLiteral("none");
    }
    void dashboards()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, period);
        QFETCH(QString, result);
        const auto payload = overview::decodeOverview(body, DashboardPeriod(period));
        // Folds the payload's kind and its optional part into one word, so a failing row prints
        // which of the five outcomes it got.
        QString got = QStringLiteral("none");
        if (payload && payload->home())
            got = payload->home()->home ? QStringLiteral("home") : QStringLiteral("home-without-block");
        else if (payload && payload->lifetime())
            got = payload->lifetime()->funnel ? QStringLiteral("lifetime") : QStringLiteral("lifetime-without-funnel");
        QCOMPARE(got, result);
    }

    // One app record serves the funnel, lifetime and home blocks; only the icon's key differs.
    void appRecordIconKeys_data()
    {
        QTest::addColumn<QString>("record"); // funnel, lifetime, home funnel
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("hasIcon");
        QTest::newRow("funnel app, snake key") << QStringLiteral("funnel") << QByteArray(R"({"id":"a","name":"A","icon_url":"x"})") << true << true;
        // A key in the other spelling counts as unknown, so the record decodes and merely has no
        // icon.
        QTest::newRow("funnel app, camel key ignored") << QStringLiteral("funnel") << QByteArray(R"({"id":"a","name":"A","iconUrl":"x"})") << true << false;
        QTest::newRow("lifetime app, snake key") << QStringLiteral("lifetime") << QByteArray(R"({"id":"a","name":"A","icon_url":"x"})") << true << true;
        QTest::newRow("home funnel app, camel key") << QStringLiteral("home funnel") << QByteArray(R"({"id":"a","name":"A","iconUrl":"x"})") << true << true;
        QTest::newRow("home funnel app, snake key ignored") << QStringLiteral("home funnel") << QByteArray(R"({"id":"a","name":"A","icon_url":"x"})") << true << false;
        // The right key with a number in it is malformed, and that fails the record instead of
        // leaving the icon empty.
        QTest::newRow("home funnel app, icon not text") << QStringLiteral("home funnel") << QByteArray(R"({"id":"a","name":"A","iconUrl":3})") << false << false;
        QTest::newRow("funnel app without a name") << QStringLiteral("funnel") << QByteArray(R"({"id":"a","icon_url":"x"})") << false << false;
    }
    void appRecordIconKeys()
    {
        QFETCH(QString, record);
        // The fetched variable takes its name from the column and hides the json() helper for the
        // rest of this slot.
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(bool, hasIcon);
        std::optional<QString> icon;
        bool decoded = false;
        if (record == QLatin1String("funnel")) {
            const auto app = decodeJson<overview::FunnelData::FunnelApp>(json);
            decoded = bool(app);
            icon = app ? app->iconUrl : std::nullopt;
        } else if (record == QLatin1String("lifetime")) {
            const auto app = decodeJson<overview::LifetimeEntry::App>(json);
            decoded = bool(app);
            icon = app ? app->iconUrl : std::nullopt;
        } else {
            // This branch catches any record text other than funnel and lifetime, so a further
            // kind in the table needs its own branch above.
            const auto app = decodeJson<overview::HomeFunnel::FunnelApp>(json);
            decoded = bool(app);
            icon = app ? app->iconUrl : std::nullopt;
        }
        QCOMPARE(decoded, decodes);
        QCOMPARE(icon.has_value(), hasIcon);
    }

    // A release needs both version and on, and each must be text: a missing on fails, and the
    // number 2 is not converted to a string.
    void releasesNeedBothTexts()
    {
        QCOMPARE(decodeJson<overview::HomeData::Release>(QByteArray(R"({"version":"2.1","on":"2026-01-02"})"))->on, QStringLiteral("2026-01-02"));
        QVERIFY(!decodeJson<overview::OverviewData::Update>(QByteArray(R"({"version":"2.1"})")));
        QVERIFY(!decodeJson<overview::HomeData::Release>(QByteArray(R"({"version":2,"on":"2026-01-02"})")));
    }

    // Period names match exactly: a capital letter or a leading space gives no period, as nothing
    // is trimmed or folded.
    void periods()
    {
        QCOMPARE(dashboardPeriodFromRawValue(u"day"), std::optional<DashboardPeriod>(DashboardPeriod::Day));
        QCOMPARE(dashboardPeriodFromRawValue(u"all"), std::optional<DashboardPeriod>(DashboardPeriod::All));
        QVERIFY(!dashboardPeriodFromRawValue(u"Month"));
        QVERIFY(!dashboardPeriodFromRawValue(u" month"));
    }

    void briefHomeReadsAnchorAndActions()
    {
        QJsonObject block = homeJson();
        block.insert(QStringLiteral("anchor"), QStringLiteral("2026-03-04"));
        block.insert(QStringLiteral("actions"), json(R"([{"appId":"a1","source":"brief","action":[],"reason":"r",
            "target":{"appId":"a1","section":"top10"},"button":"b"}])"));
        // Goes through the codec's own functions, not the decoder directly. briefHome takes the
        // payload that decode returned, so the calls must run in this order.
        const DashboardCodec codec = overview::overviewDashboardCodec();
        const auto payload = codec.decode(overviewWith(QJsonObject { { QStringLiteral("home"), block } }), DashboardPeriod::Day);
        QVERIFY(payload);
        const auto brief = codec.briefHome(*payload);
        QVERIFY(brief);
        QCOMPARE(brief->anchor, std::optional<QString>(QStringLiteral("2026-03-04")));
        // The action's text list is empty, yet the action is kept: the list must be present but
        // need not hold anything.
        QCOMPARE(brief->actions.size(), 1);
        QCOMPARE(brief->actions.first().source, std::optional<QString>(QStringLiteral("brief")));
        QVERIFY(!codec.decode("[]", DashboardPeriod::Day));
    }
};

// The .moc include has to follow the class, because Q_OBJECT is used in a .cpp and the slots are
// found through the generated meta-object.
VELMORA_TEST_GUILESS_MAIN(tst_OverviewDecoding)
#include "tst_OverviewDecoding.moc"

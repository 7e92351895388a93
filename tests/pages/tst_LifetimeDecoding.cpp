/*
 * Checks how JSON turns into lifetime records and which defects are forgiven at which level. A
 * complete JSON record is the starting point, and the data rows change one member of it before
 * decodeJson reads the result. The same record is then nested into entries, a payload and the
 * overview answer, so a defect can be followed outwards: a missing optional member leaves its
 * record standing, a missing required one fails the record, and a failed record fails the whole
 * payload but costs the overview answer just its list. Each data function feeds the test of the
 * same name through QTest columns.
 */
#include "pages/shared/overview/LifetimeData.h"
#include "pages/shared/overview/OverviewData.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace velmora;
using namespace velmora::overview;
using test::with;

namespace {

// The added brackets let a bare value such as 3 or null parse too, because it becomes the first
// element of an array. Malformed text gives an empty array, whose at(0) is Undefined rather than
// an error.
QJsonValue parsed(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// Optional members are filled in as well, so removing one tests that member alone. The count 3,
// home "us" and search "s" are compared in the tests below and must change together with them.
QJsonObject lifetimeJson()
{
    return parsed(R"({"appId":"a1","launched":"2024-01-01","latest":"2024-01-31",
        "totals":{"downloads":10,"redownloads":2,"proceeds":5.5,"sales":7},
        "running":[{"date":"2024-01-01","downloads":10,"proceeds":5.5,"day":10}],
        "ratings":{"count":3,"average":4.5,"series":[{"date":"2024-01-02","count":3}],"countries":2,"home":"us"},
        "top10":[{"date":"2024-01-05","count":1}],
        "releases":[{"date":"2024-01-01","version":"1.0"}],
        "milestones":[{"key":"launch","label":"Launched","date":"2024-01-01","detail":"d","search":"s"}]})")
        .toObject();
}

// Passing a null value gives an entry that has an app but no lifetime record.
QJsonObject entryJson(const QJsonValue &lifetime = lifetimeJson())
{
    return with(parsed(R"({"app":{"id":"a1","name":"One","icon_url":"https:\/\/x/i.png"}})").toObject(),
                QStringLiteral("lifetime"), lifetime);
}

QJsonObject homeFunnelJson()
{
    return parsed(R"({"answer":"a","stages":[],"apps":[],"steps":[],"footnote":"f"})").toObject();
}

// The lifetime record with one member (of a nested object, for "a.b") replaced or removed.
QJsonObject lifetimeWith(const QString &path, const QJsonValue &value)
{
    const QStringList keys = path.split(QLatin1Char('.'));
    QJsonObject top = lifetimeJson();
    if (keys.size() == 1)
        return with(top, keys.first(), value);
    // These two members are arrays, so "running.day" means the day of the first element. A dotted
    // path into top10 or releases would first have to be added here: the object branch calls
    // toObject() on the member, which gives an empty object for an array.
    if (keys.first() == QLatin1String("running") || keys.first() == QLatin1String("milestones")) {
        QJsonArray list = top.value(keys.first()).toArray();
        // The list is a copy, so the change reaches the record only through the with call that
        // follows.
        list[0] = with(list.at(0).toObject(), keys.at(1), value);
        return with(top, keys.first(), list);
    }
    return with(top, keys.first(), with(top.value(keys.first()).toObject(), keys.at(1), value));
}

} // namespace

class tst_LifetimeDecoding : public QObject
{
    Q_OBJECT

private slots:
    void appLifetime_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("decodes");
        // Undefined removes the member, while Null keeps the key with a null value; the rows need
        // both.
        const QJsonValue gone(QJsonValue::Undefined);
        // An unknown extra member must not stop the record from decoding.
        QTest::newRow("whole") << QStringLiteral("extra") << parsed("[1,2]") << true;
        QTest::newRow("no ratings") << QStringLiteral("ratings") << gone << true;
        QTest::newRow("ratings null") << QStringLiteral("ratings") << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("ratings without average") << QStringLiteral("ratings.average") << gone << true;
        QTest::newRow("ratings without home") << QStringLiteral("ratings.home") << gone << true;
        QTest::newRow("ratings without series") << QStringLiteral("ratings.series") << gone << false;
        QTest::newRow("ratings without countries") << QStringLiteral("ratings.countries") << gone << false;
        // A whole number is accepted where a floating-point value is expected, but the next rows
        // show that 12.5 is refused for an integer instead of being rounded.
        QTest::newRow("proceeds an integer") << QStringLiteral("totals.proceeds") << QJsonValue(12) << true;
        QTest::newRow("downloads a fraction") << QStringLiteral("totals.downloads") << QJsonValue(12.5) << false;
        QTest::newRow("running downloads a fraction") << QStringLiteral("running.downloads") << QJsonValue(12.5) << false;
        QTest::newRow("running day missing") << QStringLiteral("running.day") << gone << false;
        QTest::newRow("no top 10 days") << QStringLiteral("top10") << gone << false;
        QTest::newRow("milestone without date") << QStringLiteral("milestones.date") << gone << false;
        QTest::newRow("milestone detail null") << QStringLiteral("milestones.detail") << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("milestone search a number") << QStringLiteral("milestones.search") << QJsonValue(3) << false;
        QTest::newRow("launched a number") << QStringLiteral("launched") << QJsonValue(20240101) << false;
    }
    void appLifetime()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(bool, decodes);
        const auto decoded = decodeJson<AppLifetime>(QJsonValue(lifetimeWith(path, value)));
        QCOMPARE(bool(decoded), decodes);
        if (!decoded)
            return;
        if (path == QLatin1String("totals.proceeds"))
            QCOMPARE(decoded->totals.proceeds, 12.0);
        // Picks the rows that remove one member inside ratings. Those for series and countries
        // have already returned, so this runs for average and home, where the count of 3 shows
        // that the rest of ratings survived.
        if (path.startsWith(QLatin1String("ratings")) && value.isUndefined() && path.contains(QLatin1Char('.')))
            QVERIFY(decoded->ratings && decoded->ratings->count == 3);
        if (path == QLatin1String("ratings.average"))
            QVERIFY(!decoded->ratings->average);
        if (path == QLatin1String("ratings.home"))
            QVERIFY(!decoded->ratings->home);
        // Reached both by the removed member and by the null one, which must give the same result.
        if (path == QLatin1String("ratings"))
            QVERIFY(!decoded->ratings);
    }

    // The id joins key, date and label with hyphens. Detail and search stay out of it, so a
    // milestone keeps its id when those texts change.
    void milestoneIdentity()
    {
        const auto milestone = decodeJson<AppLifetime::Milestone>(parsed(R"({"key":"k","label":"L","date":"2024-03-05","detail":"x"})"));
        QVERIFY(milestone);
        QCOMPARE(milestone->id(), QStringLiteral("k-2024-03-05-L"));
        auto other = *milestone;
        other.detail.reset();
        other.search = QStringLiteral("term");
        QCOMPARE(other.id(), milestone->id());
    }

    void payload_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("funnel");
        QTest::newRow("empty list, no funnel") << parsed(R"({"lifetime":[]})").toObject() << true << 0 << false;
        QTest::newRow("funnel but no list") << QJsonObject{{QStringLiteral("funnel"), homeFunnelJson()}} << false << 0 << false;
        QTest::newRow("entries and a funnel") << QJsonObject{{QStringLiteral("lifetime"), QJsonArray{entryJson()}},
                                                             {QStringLiteral("funnel"), homeFunnelJson()}}
                                              << true << 1 << true;
        // The funnel loses its footnote and is dropped alone. The second entry has a null lifetime
        // and still counts, hence 2.
        QTest::newRow("a bad funnel beside good entries")
            << QJsonObject{{QStringLiteral("lifetime"), QJsonArray{entryJson(), entryJson(QJsonValue::Null)}},
                           {QStringLiteral("funnel"), with(homeFunnelJson(), QStringLiteral("footnote"), QJsonValue::Undefined)}}
            << true << 2 << false;
        // The payload is strict about its list: the first entry is good, yet one missing total in
        // the second leaves nothing decoded.
        QTest::newRow("one app's bad record fails all")
            << QJsonObject{{QStringLiteral("lifetime"),
                            QJsonArray{entryJson(), entryJson(lifetimeWith(QStringLiteral("totals.sales"), QJsonValue::Undefined))}}}
            << false << 0 << false;
        QTest::newRow("entry without its app") << QJsonObject{{QStringLiteral("lifetime"), QJsonArray{QJsonObject{}}}} << false << 0
                                               << false;
    }
    void payload()
    {
        QFETCH(QJsonObject, body);
        QFETCH(bool, decodes);
        QFETCH(int, entries);
        QFETCH(bool, funnel);
        const auto decoded = decodeJson<LifetimePayload>(QJsonValue(body));
        QCOMPARE(bool(decoded), decodes);
        if (!decoded)
            return;
        QCOMPARE(decoded->lifetime.size(), entries);
        QCOMPARE(bool(decoded->funnel), funnel);
    }

    void entryFields()
    {
        auto entry = decodeJson<LifetimeEntry>(QJsonValue(entryJson()));
        QVERIFY(entry && entry->lifetime);
        QCOMPARE(entry->id(), QStringLiteral("a1"));
        QCOMPARE(entry->app.iconUrl, std::optional(QStringLiteral("https://x/i.png")));
        QCOMPARE(entry->lifetime->ratings->home, std::optional(QStringLiteral("us")));
        QCOMPARE(entry->lifetime->milestones.first().search, std::optional(QStringLiteral("s")));
        // The home blocks' key is not this record's.
        entry = decodeJson<LifetimeEntry>(parsed(R"({"app":{"id":"a","name":"A","iconUrl":"https:\/\/x"}})"));
        // The camel-case spelling is ignored, so the icon stays empty, and an absent lifetime does
        // not fail the entry.
        QVERIFY(entry && !entry->app.iconUrl && !entry->lifetime);
    }

    // The overview answer holds its list leniently: one bad entry drops the list, never the answer.
    void overviewList_data()
    {
        QTest::addColumn<QJsonValue>("list");
        QTest::addColumn<int>("entries"); // -1: no list
        QTest::newRow("good list") << QJsonValue(QJsonArray{entryJson(), entryJson(QJsonValue::Null)}) << 2;
        // A number in place of the running list spoils the second record, and the good first entry
        // goes with it.
        QTest::newRow("one bad entry") << QJsonValue(QJsonArray{entryJson(), entryJson(lifetimeWith(QStringLiteral("running"), QJsonValue(3)))})
                                       << -1;
        QTest::newRow("not a list") << QJsonValue(QStringLiteral("x")) << -1;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << -1;
    }
    void overviewList()
    {
        QFETCH(QJsonValue, list);
        QFETCH(int, entries);
        const QJsonObject body = with(QJsonObject{{QStringLiteral("overviews"), QJsonArray{}}}, QStringLiteral("lifetime"), list);
        const auto decoded = decodeJson<overview::OverviewData>(QJsonValue(body));
        QVERIFY(decoded);
        // Folding a missing list to -1 keeps it apart from an empty list, which would give 0.
        QCOMPARE(decoded->lifetime ? int(decoded->lifetime->size()) : -1, entries);
    }
};

VELMORA_TEST_MAIN(tst_LifetimeDecoding)
#include "tst_LifetimeDecoding.moc"

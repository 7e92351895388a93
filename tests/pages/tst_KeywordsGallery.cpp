/*
 * Renders the keyword and top-ten views from fixture data and saves them as gallery pictures. Each
 * test runs once per appearance row: it switches the appearance, builds its widget, waits for the
 * layout to settle and saves the result under a name that ends in the appearance's suffix. The
 * country, deep-dive and top-ten widgets get their data directly, while the sheet loads its data
 * through a fake server and a store, for which the fixture is first turned back into JSON. The
 * checks mainly make sure that a view is ready to be saved; they do not compare pictures.
 */
#include "CountriesFixture.h"
#include "DeepDiveFixture.h"
#include "Top10Fixture.h"
#include "pages/keywords/CountriesBody.h"
#include "pages/keywords/DeepDiveContent.h"
#include "pages/keywords/KeywordDetailView.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "pages/top10/ColumnHeader.h"
#include "pages/top10/Top10Content.h"
#include "pages/top10/Top10Page.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/FakeServer.h"
#include "support/Gallery.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QJsonDocument>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::test;

namespace {

// App "a" keeps the fixture's payload. App "b" gets a variant of it: its own two tracked
// countries, no "scan" entry and one pending check, so the picture with two apps shows two
// different states.
keywords::CountriesByApp twoCountryPayloads()
{
    QJsonObject second = countriesJson();
    second.insert(u"tracked"_s, QJsonArray { countryStatJson(u"de"_s, u"home"_s, 12, 9, 3, 1, 14), countryStatJson(u"at"_s, u"tracked"_s, 12, 4, 1, 0, 33) });
    second.remove(u"scan"_s);
    second.insert(u"pendingChecks"_s, 1);
    return { { u"a"_s, countriesPayload() }, { u"b"_s, countriesPayload(second) } };
}

// The fixture's month as the "keyword" view sends it.
QByteArray deepDiveGalleryJson()
{
    // Built for the machine's current date because deepDiveSheet runs on the system clock; a fixed
    // date would drift away from "today" in the picture.
    const keywords::DeepDive dive = deepDiveFixture(QDate::currentDate());
    QJsonObject ranks, events, catalog;
    for (auto it = dive.ranksByDate.cbegin(); it != dive.ranksByDate.cend(); ++it)
        ranks.insert(it.key(), it.value() ? QJsonValue(*it.value()) : QJsonValue(QJsonValue::Null));
    for (auto it = dive.eventsByDate.cbegin(); it != dive.eventsByDate.cend(); ++it)
        events.insert(it.key(), QJsonObject { { u"changeTypes"_s, QJsonArray::fromStringList(it->changeTypes) } });
    for (auto it = dive.catalog.cbegin(); it != dive.catalog.cend(); ++it)
        catalog.insert(it.key(), QJsonObject { { u"appStoreId"_s, it->appStoreId }, { u"name"_s, it->name } });
    QJsonArray days;
    for (const keywords::DeepDive::Day &day : dive.days) {
        QJsonArray top;
        // The position in this array is the rank, so an unknown app must stay as null. Leaving it
        // out of 9, null, 100 would lift app 100 from third place to second.
        for (const std::optional<qint64> &id : day.topAppIds)
            top.append(id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null));
        days.append(QJsonObject { { u"date"_s, day.date }, { u"topAppIds"_s, top }, { u"missed"_s, day.missed } });
    }
    return QJsonDocument(QJsonObject {
                             { u"keyword"_s, QJsonObject { { u"term"_s, dive.keyword.term }, { u"country"_s, dive.keyword.country } } },
                             { u"app"_s, QJsonObject { { u"appStoreId"_s, dive.app.appStoreId }, { u"name"_s, dive.app.name } } },
                             { u"dates"_s, QJsonArray::fromStringList(dive.dates) },
                             { u"ranksByDate"_s, ranks },
                             { u"eventsByDate"_s, events },
                             { u"days"_s, days },
                             { u"catalog"_s, catalog },
                             { u"rankFloor"_s, dive.rankFloor },
                         })
        .toJson();
}

// Shows the widget at a fixed width first and asks for its height afterwards, since wrapped
// content can say how tall it is once it has been laid out at that width. The picture then holds
// the full height without scrolling. A failed QVERIFY leaves this helper alone: the calling test
// goes on, without this picture.
void settleAndSave(QWidget &widget, const QString &name)
{
    widget.resize(1180, 600);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(20);
    widget.resize(1180, widget.sizeHint().height());
    QTest::qWait(20);
    saveToGallery(widget, name);
}

} // namespace

class tst_KeywordsGallery : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void countries_data() { addAppearanceRows(); }

    void countries()
    {
        QFETCH(bool, dark);
        // Comes before the widget is made, so the widget is built in the appearance it is saved
        // in.
        const QString suffix = useAppearance(dark);
        for (int count : { 1, 2 }) {
            keywords::CountriesBody body(nullptr);
            const QList<TrackedApp> apps { countriesApp(u"a"_s), countriesApp(u"b"_s) };
            body.setApps(apps.mid(0, count));
            // Both payloads are given even when one app is shown; with a count of 1 the entry for
            // "b" has no app to go with it.
            body.setPayloads(twoCountryPayloads());
            QTest::qWait(10);
            settleAndSave(body, QStringLiteral("countries-%1-app%2").arg(count).arg(suffix));
        }
    }

    void deepDive_data() { addAppearanceRows(); }

    void deepDive()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        const QDate today = QDate::currentDate();
        keywords::DeepDiveContent content(deepDiveFixture(today), deepDiveExtrasFixture(today), today);
        // Two other apps are put on the chart, so the picture shows a comparison and not the
        // user's line alone.
        content.toggleCompared(55);
        content.toggleCompared(3);
        content.resize(1052, 600);
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        QTest::qWait(20);
        // The same two-step sizing as in settleAndSave, done here because that helper is fixed to
        // a width of 1180.
        content.resize(1052, content.sizeHint().height());
        QTest::qWait(20);
        saveToGallery(content, QStringLiteral("deepdive") + suffix);
    }

    // The sheet as it opens over a window: header, headline, tiles and the top of the chart.
    void deepDiveSheet_data() { addAppearanceRows(); }

    void deepDiveSheet()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        FakeServer service;
        service.on("GET", "/api/v1/mac/overview", FakeReply::json(R"({"apps":[]})"));
        service.on("GET", "/api/v1/mac/apps/a/keyword", FakeReply::json(deepDiveGalleryJson()));
        service.on("GET", "/api/v1/mac/apps/a/metadata", FakeReply::json(R"({"sources":[{"words":[{"word":"notes"}]}]})"));
        QTemporaryDir data;
        // The server and its routes come first, because the store is given the server's address.
        // The parent is declared after the store and the clock and so is destroyed before them,
        // along with a sheet that is still its child.
        const std::unique_ptr<MainStore> heldStore = makeTestStore(service.url(), data.path());
        MainStore &store = *heldStore;
        const SystemClock clock;
        QWidget parent;
        parent.resize(1180, 780);
        parent.show();
        auto *sheet = new keywords::KeywordDetailView(store, clock, u"a"_s, u"k1"_s, u"field notes"_s, &parent);
        sheet->show();
        QTRY_COMPARE(sheet->loader()->state(), RemoteLoader::State::Content);
        // The listing words arrive after the main content, in an answer of their own; saving
        // earlier could give a picture without them.
        QTRY_VERIFY(sheet->extras().listingWords.has_value());
        QTest::qWait(30);
        // Saves the sheet alone; the parent is there to give it a window to open over.
        saveToGallery(*sheet, QStringLiteral("deepdive-sheet") + suffix);
        sheet->close();
    }

    void top10_data() { addAppearanceRows(); }

    void top10()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        top10::Top10Page page;
        top10::Top10PageInput input;
        input.apps = { top10App(u"a"_s) };
        input.releases = { { u"a"_s, top10Payload() } };
        input.compare = { { u"a"_s, compareData() } };
        input.hasData = true;
        page.setInput(input);
        QTest::qWait(10);
        // One app gives one grid. This is checked before first() is used, which needs a list that
        // is not empty.
        QCOMPARE(page.grids().size(), 1);
        // Picks a keyword before saving, so the picture shows the grid with "k1" followed.
        page.grids().first()->togglePick(QStringLiteral("k1"));
        settleAndSave(page, QStringLiteral("top10-followed") + suffix);

        // The release details open from a column header, here the last one found in the grid. They
        // are a widget of their own, saved as a second picture and closed before the page goes out
        // of scope.
        auto *header = page.grids().first()->findChildren<top10::ColumnHeader *>().last();
        header->click();
        QTRY_VERIFY(header->details());
        QTest::qWait(20);
        saveToGallery(*header->details(), QStringLiteral("top10-release-info") + suffix);
        header->details()->close();
    }
};

VELMORA_TEST_MAIN(tst_KeywordsGallery)
#include "tst_KeywordsGallery.moc"

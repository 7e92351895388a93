/*
 * Drives the sheet for adding an app, its model and its country picker against scripted servers,
 * with no real App Store or Velmora service behind them. A test loads a CompetitorsFixture first,
 * because the parent apps and the "already tracked" state come from its store, and scripts the
 * answers it needs before typing. Text then goes in through the model or the sheet's field,
 * fireTimers() releases the delayed request, and qWaitFor() waits for the answer to reach the
 * model. The checks look at both ends: what the model or widgets show, and which requests, actions
 * and settings the fixture recorded. Tests of typing and adding work without waiting out the
 * typing delay, but the answers still arrive asynchronously.
 */
#include "CompetitorsFixtures.h"
#include "design/Palette.h"
#include "design/TextLabel.h"
#include "pages/competitors/AddAppSheet.h"
#include "pages/competitors/AddAppViews.h"
#include "pages/competitors/AppSettingsSheet.h"
#include "pages/competitors/CountryPicker.h"
#include "support/TestMain.h"

#include <algorithm>

#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace velmora;
using namespace velmora::competitors;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

// Builds the JSON body of an App Store answer from id and name pairs. The count is taken from the
// list, so it agrees with the results: two apps give "resultCount":2 and two objects, an empty
// list gives 0 and an empty array.
QByteArray lookupAnswer(const QList<std::pair<qint64, QString>> &apps)
{
    QByteArray results;
    // The comma goes in front of an entry and only once something is there, so one app yields no
    // comma and the array never ends in one.
    for (const auto &[id, name] : apps)
        results += (results.isEmpty() ? "" : ",") + FakeAppStore::appResult(id, name);
    return R"({"resultCount":)" + QByteArray::number(apps.size()) + R"(,"results":[)" + results + "]}";
}

// Answers lookups and searches with one app named after the term or id; a term "slow" answers late.
void scriptAppStore(FakeAppStore &store)
{
    // The id asked for is echoed back, so whichever link or bare number a test types, the answer
    // matches it. The fixed name "Linked" tells a lookup's result from a search's, which carries
    // the term.
    store.onLookup([](const RecordedRequest &request) {
        const qint64 id = FakeAppStore::queryValue(request, QStringLiteral("id")).toLongLong();
        return FakeReply::json(lookupAnswer({ { id, QStringLiteral("Linked") } }));
    });
    // Two hits come back for any term: 100, which the fixture's store already tracks, and 555,
    // which it doesn't. Their order matters, since tests expect the pick to skip the first and
    // land on the second.
    store.server().on("GET", "/search", [](const RecordedRequest &request) {
        const QString term = FakeAppStore::queryValue(request, QStringLiteral("term"));
        FakeReply reply = FakeReply::json(lookupAnswer({ { 100, QStringLiteral("Tracked") }, { 555, term } }));
        // The delay is what lets a test clear the field while the request is still open. A test
        // relying on it has to wait longer than 400 ms before it may conclude that the answer was
        // ignored.
        if (term == QStringLiteral("slow"))
            reply.delay = 400ms;
        return reply;
    });
}

// Reads the storefront a recorded request was sent to, from its query. In returnKey() a fetched
// column of the same name hides this helper.
QString country(const RecordedRequest &request)
{
    return FakeAppStore::queryValue(request, QStringLiteral("country"));
}

} // namespace

// QTest runs the private slots as tests; one ending in _data fills the table for the slot of the
// same name, which then runs once per row and reads the columns with QFETCH by name and exact
// type.
class TestAddAppSheet final : public QObject
{
    Q_OBJECT

private slots:
    // Both texts are set before the timers fire, so the second has to replace the first one's
    // pending search. If each text kept its own timer, two requests would be recorded and the size
    // check would fail.
    void fastTypingSendsOneSearchForTheLastText()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        scriptAppStore(f.appStore);
        AddAppModel model(f.context(), AddAppKind::ownApp());
        model.start();
        model.setQuery(QStringLiteral("fi"));
        model.setQuery(QStringLiteral("fit"));
        f.fireTimers();
        // Firing the timers only sends the request; the answer still travels through the fake
        // server, so the hits need the event loop to run before they can be read.
        QVERIFY(QTest::qWaitFor([&] { return !model.hits().isEmpty(); }, 5000));
        const auto searches = f.appStore.server().requests("GET", "/search");
        QCOMPARE(searches.size(), 1);
        QCOMPARE(FakeAppStore::queryValue(searches.first(), QStringLiteral("term")), QStringLiteral("fit"));
        QCOMPARE(FakeAppStore::queryValue(searches.first(), QStringLiteral("limit")), QStringLiteral("8"));
        // The tracked own app stays listed but the first untracked hit is picked.
        QCOMPARE(model.picked(), std::optional<qint64>(555));
        // The name proves that the pick comes from the answer to "fit", because the scripted store
        // names hit 555 after the term it received.
        QCOMPARE(model.chosenHit()->name, QStringLiteral("fit"));
        QVERIFY(!model.searching());
    }

    // The two country columns are separate because they can differ: lookedUpIn is the store the
    // request names, sheetCountry the one the model reports afterwards.
    void linkLookups_data()
    {
        QTest::addColumn<bool>("competitor");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("lookedUpIn");
        QTest::addColumn<QString>("sheetCountry");
        // A link's own store wins over the sheet's: "gb" in the path is used for the lookup and
        // also becomes the sheet's country.
        QTest::newRow("gb link in a us sheet") << false << QStringLiteral("https://apps.apple.com/gb/app/fit/id123456") << QStringLiteral("gb")
                                               << QStringLiteral("gb");
        // "zz" is no known storefront, so the lookup stays in the sheet's "us" instead of asking a
        // store that doesn't exist.
        QTest::newRow("unknown store") << false << QStringLiteral("https://apps.apple.com/zz/app/fit/id123456") << QStringLiteral("us")
                                       << QStringLiteral("us");
        QTest::newRow("bare id") << false << QStringLiteral("1234567") << QStringLiteral("us") << QStringLiteral("us");
        // For a competitor the link's "fr" is ignored: the lookup goes to "de", the store of
        // parent app "b", and the model's own country stays at "us".
        QTest::newRow("competitor uses the parent's store") << true << QStringLiteral("https://apps.apple.com/fr/app/x/id123456")
                                                            << QStringLiteral("de") << QStringLiteral("us");
    }
    void linkLookups()
    {
        QFETCH(bool, competitor);
        QFETCH(QString, query);
        QFETCH(QString, lookedUpIn);
        QFETCH(QString, sheetCountry);
        CompetitorsFixture f;
        QVERIFY(f.load());
        scriptAppStore(f.appStore);
        AddAppModel model(f.context(), competitor ? AddAppKind::competitorOf(*f.store->app(QStringLiteral("b"))) : AddAppKind::ownApp());
        model.setQuery(query);
        // Firing repeatedly releases timers that an earlier round may have started. It also makes
        // the count below stricter, as three rounds must still end in a single lookup.
        for (int i = 0; i < 3; ++i)
            f.fireTimers();
        QVERIFY(QTest::qWaitFor([&] { return model.preview().has_value(); }, 5000));
        const auto lookups = f.appStore.lookups();
        QCOMPARE(lookups.size(), 1);
        QCOMPARE(country(lookups.first()), lookedUpIn);
        QCOMPARE(model.country(), sheetCountry);
        // A bare number counts as a link too, so this holds for the "1234567" row as well as for
        // the full addresses.
        QVERIFY(model.isLink());
        QCOMPARE(model.chosenHit()->name, QStringLiteral("Linked"));
    }

    // Walks one model through three states in order: a good preview, a failed lookup for another
    // id, and an emptied field. Each step relies on what the one before left behind, so they can't
    // be reordered.
    void clearingSendsNothingAndAStalePreviewChoosesNothing()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        scriptAppStore(f.appStore);
        AddAppModel model(f.context(), AddAppKind::ownApp());
        model.setQuery(QStringLiteral("1234567"));
        f.fireTimers();
        QVERIFY(QTest::qWaitFor([&] { return model.preview().has_value(); }, 5000));
        // Another id: the old preview no longer belongs to the field, so Add adds nothing.
        f.appStore.server().clearRoutes();
        // The routes were cleared first so that the scripted lookup can't answer any more; from
        // here a lookup gets a 503, which must surface as the sentence checked below.
        f.appStore.onLookup(FakeReply::json("{}", 503));
        model.setQuery(QStringLiteral("7654321"));
        // Checked before the timers fire: the preview has to go the moment the text changes, not
        // when the next answer comes. Otherwise Add could still send 1234567 while the field shows
        // 7654321.
        QVERIFY(!model.preview() && !model.chosenHit());
        f.fireTimers();
        QVERIFY(QTest::qWaitFor([&] { return model.error().has_value(); }, 5000));
        QCOMPARE(*model.error(), QStringLiteral("Couldn't reach the App Store. Try again."));
        QVERIFY(!model.chosenHit());

        // Forgets the requests made so far, so the last check counts only what emptying the field
        // causes.
        f.appStore.server().clearRequests();
        model.setQuery(QString());
        QVERIFY(!model.error() && model.hits().isEmpty());
        // An empty text must not even leave a delayed search pending. The short wait after this
        // covers the other way it could go wrong, a request sent at once.
        QVERIFY(f.timers.isEmpty());
        QTest::qWait(50);
        QVERIFY(f.appStore.server().requests().isEmpty());
    }

    // Clearing the field has to disown a search already on its way: its answer still arrives, but
    // must fill no hits, pick nothing and raise no error.
    void aLateSupersededAnswerChangesNothing()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        scriptAppStore(f.appStore);
        AddAppModel model(f.context(), AddAppKind::ownApp());
        model.setQuery(QStringLiteral("slow"));
        f.fireTimers();
        // Waits until the server has the request. Clearing earlier would merely cancel the pending
        // timer and never exercise a late answer.
        QVERIFY(QTest::qWaitFor([&] { return f.appStore.server().requests("GET", "/search").size() == 1; }, 5000));
        QVERIFY(model.searching());
        model.setQuery(QString()); // cleared while the slow search runs
        QVERIFY(!model.searching());
        // 700 ms is past the 400 ms the scripted answer takes, so it has arrived by now and the
        // checks below see whether it was dropped.
        QTest::qWait(700);
        QVERIFY(model.hits().isEmpty());
        QVERIFY(!model.picked() && !model.chosenHit() && !model.error());
    }

    // Follows a competitor sheet from its suggestions to a typed search. Both come from the
    // service's actions rather than the App Store, so scriptAppStore() isn't needed here.
    void competitorSuggestionsAndSearch()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        f.answerActions({
            { QStringLiteral("suggestedCompetitors"),
              FakeReply::json(R"({"data":[{"appStoreId":100,"name":"Parent"},{"appStoreId":101,"name":"Tracked"},
                                 {"appStoreId":7,"name":"Seven","sharedKeywords":7,"avgRank":12.5},{"appStoreId":8,"name":"Eight"}]})") },
            { QStringLiteral("searchCompetitors"), FakeReply::json(R"({"data":[{"appStoreId":101,"name":"Tracked"},{"appStoreId":9,"name":"Nine"}]})") },
        });
        AddAppModel model(f.context(), AddAppKind::competitorOf(*f.store->app(QStringLiteral("a"))));
        // Taken before start(), so that the comparison at the end covers the suggestions as well
        // as the search.
        const qint64 generation = f.store->generation();
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.suggested().isEmpty(); }, 5000));
        // Neither the parent nor its tracked competitor is suggested.
        QCOMPARE(model.suggested().size(), 2);
        // The average is shown as a whole number, with the half rounded up: 12.5 reads as #13.
        // "Eight" came without shared keywords or a rank and so has no note at all.
        QCOMPARE(model.note(7), std::optional<QString>(QStringLiteral("Ranks on 7 of your searches, #13 on average")));
        QVERIFY(!model.note(8));

        // The blanks around the word are there on purpose: the query sent must be the trimmed
        // "nine".
        model.setQuery(QStringLiteral(" nine "));
        f.fireTimers();
        QVERIFY(QTest::qWaitFor([&] { return !model.hits().isEmpty(); }, 5000));
        QCOMPARE(model.hits().size(), 2); // a tracked competitor may be found, shown as added
        // 101 comes first in the answer but is tracked already, so the pick passes over it to 9.
        QCOMPARE(model.picked(), std::optional<qint64>(9));
        const QJsonObject search = f.actionsSent(QStringLiteral("searchCompetitors")).first();
        QCOMPARE(search.value(QStringLiteral("args")).toObject().value(QStringLiteral("query")).toString(), QStringLiteral("nine"));
        // The search names no parent app, unlike addCompetitor, which carries the parent in appId.
        QVERIFY(!search.contains(QStringLiteral("appId")));
        QCOMPARE(f.store->generation(), generation); // reading candidates refreshes nothing
    }

    // The answer is well-formed JSON with an object where a list belongs. Suggestions are an extra
    // the user didn't ask for, so the model must end up with none and show no error.
    void failingSuggestionsStaySilent()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        f.answerActions({ { QStringLiteral("suggestedCompetitors"), FakeReply::json(R"({"data":{"not":"a list"}})") } });
        AddAppModel model(f.context(), AddAppKind::competitorOf(*f.store->app(QStringLiteral("a"))));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return f.actionsSent().size() == 1; }, 5000));
        // A silent failure leaves no change to wait for. Once the request is known to be sent, a
        // fixed pause gives the answer time to be handled.
        QTest::qWait(100);
        QVERIFY(model.suggested().isEmpty() && !model.error());
    }

    // The sheet is a window of its own over the window that asked for it: Tab and Backtab go round the
    // sheet's controls and never reach the window behind.
    void tabStaysInsideTheSheet_data()
    {
        QTest::addColumn<bool>("settings");
        QTest::newRow("add an app") << false;
        QTest::newRow("an app's settings") << true;
    }
    void tabStaysInsideTheSheet()
    {
        QFETCH(bool, settings);
        CompetitorsFixture f;
        QVERIFY(f.load());
        QWidget window;
        // Gives the window behind something that can take focus. Without it Tab would have nowhere
        // to escape to and the test would prove nothing.
        auto *behind = new QLineEdit(&window);
        behind->setObjectName(QStringLiteral("behind"));
        window.resize(900, 600);
        window.show();
        QDialog *sheet = nullptr;
        if (settings)
            sheet = showAppSettingsSheet(f.context(), *f.store->app(QStringLiteral("a")), [] {}, &window);
        else
            sheet = showAddAppSheet(f.context(), AddAppKind::ownApp(), &window);
        QApplication::setActiveWindow(sheet);
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        // The loop sends its keys to whichever widget has the focus, so there has to be one. A
        // sheet that opens with none gets it from a first Tab.
        if (!sheet->focusWidget())
            QTest::keyClick(sheet, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == sheet);
        for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
            // Starts afresh for each direction, so Backtab has to move through the controls on its
            // own account.
            QSet<QWidget *> seen;
            for (int i = 0; i < 20; ++i) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QWidget *focused = QApplication::focusWidget();
                QVERIFY2(focused && focused->window() == sheet, qPrintable(focused ? focused->objectName() : QStringLiteral("(none)")));
                seen.insert(focused);
            }
            // Focus stuck on a single control would pass the window check all 20 times; at least
            // two different widgets show that the key really moves it.
            QVERIFY(seen.size() >= 2);
        }
        QVERIFY(!behind->hasFocus());
        sheet->close();
    }

    // Follows one add from the remembered country to the closed sheet, with a second press in the
    // middle that must not post again.
    void addingPostsOnceAndRemembersTheCountry()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        scriptAppStore(f.appStore);
        // Stored before the sheet is built, because the model takes its starting country from the
        // most recent one.
        f.settings.setValue(SettingKey::addAppRecentCountries, QStringList { QStringLiteral("de") });
        f.answerActions({ { QStringLiteral("addApp"), FakeReply::json(R"({"data":{"ok":true}})") } });
        AddAppSheet sheet(f.context(), AddAppKind::ownApp());
        AddAppModel *model = sheet.model();
        QCOMPARE(model->country(), QStringLiteral("de"));
        model->pickCountry(QStringLiteral("fr"));
        sheet.field()->setText(QStringLiteral("fit"));
        f.fireTimers();
        QVERIFY(QTest::qWaitFor([&] { return sheet.addButton()->isEnabled(); }, 5000));
        // The spy has to listen before the click, since the sheet closes by itself as soon as the
        // add succeeds.
        QSignalSpy closed(&sheet, &QDialog::accepted);
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
        // Goes past the disabled button straight to the model, so it is the model's own check for
        // a running add that keeps the count at one.
        model->add(); // a second press while the add runs
        QVERIFY(!sheet.addButton()->isEnabled());
        QVERIFY(closed.wait(5000));
        const QList<QJsonObject> adds = f.actionsSent(QStringLiteral("addApp"));
        QCOMPARE(adds.size(), 1);
        // An own app is sent as text under "input", here the picked hit's id, together with the
        // country picked by hand rather than the remembered "de".
        QCOMPARE(adds.first().value(QStringLiteral("args")).toObject(),
                 (QJsonObject { { QStringLiteral("input"), QStringLiteral("555") }, { QStringLiteral("country"), QStringLiteral("fr") } }));
        // The country just used moves to the front and the older one stays behind it: "de" becomes
        // "fr", "de".
        QCOMPARE(f.settings.stringList(SettingKey::addAppRecentCountries), (QStringList { QStringLiteral("fr"), QStringLiteral("de") }));
        // The store had reloaded the tracked apps before the sheet closed.
        QCOMPARE(f.service.count("GET", "/api/v1/mac/overview"), 2);
    }

    // Return in the country picker picks a country and nothing else; Return in the search field adds.
    void returnKey_data()
    {
        QTest::addColumn<bool>("inPicker");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("pickerOpen");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<int>("adds");
        // Picking a country is enough to remember it: "de" is in the recent list although the
        // number of adds is 0.
        QTest::newRow("picker: a match is picked, nothing is added")
            << true << QStringLiteral("germ") << int(Qt::Key_Return) << QStringLiteral("de") << false << QStringList { QStringLiteral("de") } << 0;
        QTest::newRow("picker: keypad Enter behaves the same")
            << true << QStringLiteral("germ") << int(Qt::Key_Enter) << QStringLiteral("de") << false << QStringList { QStringLiteral("de") } << 0;
        // With nothing to pick, the picker stays open for another try, the country stays "us" and
        // nothing is remembered.
        QTest::newRow("picker: no match changes nothing")
            << true << QStringLiteral("zzzz") << int(Qt::Key_Return) << QStringLiteral("us") << true << QStringList() << 0;
        // Here the country was never picked by hand, yet the successful add puts the sheet's "us"
        // in the recent list.
        QTest::newRow("search field: the picked hit is added once")
            << false << QString() << int(Qt::Key_Return) << QStringLiteral("us") << false << QStringList { QStringLiteral("us") } << 1;
    }
    void returnKey()
    {
        QFETCH(bool, inPicker);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, country);
        QFETCH(bool, pickerOpen);
        QFETCH(QStringList, recent);
        QFETCH(int, adds);
        CompetitorsFixture f;
        QVERIFY(f.load());
        scriptAppStore(f.appStore);
        f.answerActions({ { QStringLiteral("addApp"), FakeReply::json(R"({"data":{"ok":true}})") } });
        AddAppSheet sheet(f.context(), AddAppKind::ownApp());
        sheet.show();
        sheet.field()->setText(QStringLiteral("fit"));
        f.fireTimers();
        // Waited for in the picker rows too: with Add ready, a Return that leaked from the picker
        // to the sheet would really add the app and show up in the count.
        QVERIFY(QTest::qWaitFor([&] { return sheet.addButton()->isEnabled(); }, 5000));
        if (inPicker) {
            QTest::mouseClick(sheet.countryButton(), Qt::LeftButton);
            QVERIFY(sheet.countryPicker()->isVisible());
            QTest::keyClicks(sheet.countryPicker()->search(), typed);
            QTest::keyClick(sheet.countryPicker()->search(), Qt::Key(key));
        } else {
            QTest::keyClick(sheet.field(), Qt::Key(key));
        }
        QCOMPARE(sheet.model()->country(), country);
        QCOMPARE(sheet.countryPicker()->isVisible(), pickerOpen);
        QCOMPARE(sheet.countryButton()->isPickerOpen(), pickerOpen);
        // A successful add can be waited for through the setting it writes. When no add is
        // expected there is nothing to wait for, so a pause gives a wrong one the time to show
        // itself.
        if (adds > 0)
            QVERIFY(QTest::qWaitFor([&] { return f.settings.stringList(SettingKey::addAppRecentCountries) == recent; }, 5000));
        else
            QTest::qWait(100);
        QCOMPARE(sheet.model()->adding(), false);
        const QList<QJsonObject> sent = f.actionsSent(QStringLiteral("addApp"));
        QCOMPARE(sent.size(), adds);
        if (adds > 0)
            QCOMPARE(sent.first().value(QStringLiteral("args")).toObject().value(QStringLiteral("country")).toString(), country);
        QCOMPARE(f.settings.stringList(SettingKey::addAppRecentCountries), recent);
    }

    // The list's height follows its rows between two bounds: the full set of countries is cut off
    // at kListMaxHeight and scrolls, while a filtered list shrinks to what is left.
    void countryListGrowsWithItsRowsUpToTheCap()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        AddAppSheet sheet(f.context(), AddAppKind::ownApp());
        sheet.show();
        sheet.setCountryMenuOpen(true);
        CountryPicker *picker = sheet.countryPicker();
        QCOMPARE(picker->list()->height(), CountryPicker::kListMaxHeight); // every country is more than fits
        const int fullHeight = picker->height();
        QTest::keyClicks(picker->search(), QStringLiteral("germ"));
        QCOMPARE(picker->choices().others.size(), 1);
        // One row must leave the list low but not collapsed to nothing, and the next check makes
        // sure the panel around it shrinks as well.
        QVERIFY(picker->list()->height() > 0 && picker->list()->height() < 80);
        QVERIFY(picker->height() < fullHeight);
        picker->search()->clear();
        // Emptying the search brings all the countries back, so the height must grow again and not
        // stay at its filtered size.
        QCOMPARE(picker->list()->height(), CountryPicker::kListMaxHeight);
    }

    // The closed country button is a page-coloured box with a border, the storefront's name and a
    // chevron; open, its border takes the accent. Its name is what a screen reader hears.
    void countryButtonLooksAsAField()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        AddAppSheet sheet(f.context(), AddAppKind::ownApp());
        sheet.show();
        CountryButton *button = sheet.countryButton();
        // With no recent country stored the sheet starts at "us", and the button shows that
        // storefront's name, not its code.
        QCOMPARE(button->text(), QStringLiteral("United States"));
        QCOMPARE(button->height(), 36);
        const auto shot = [button] { return button->grab().toImage(); };
        // Compares colours by the sum of their channel differences, which leaves room for
        // smoothing at the edges: 10 off in red, green and blue makes 30 and passes, 20 off in two
        // channels makes 40 and doesn't.
        const auto near = [](const QColor &a, const QColor &b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
        };
        QImage closed = shot();
        const int middle = closed.height() / 2;
        QVERIFY(near(closed.pixelColor(12, 4), RDColor::page.color())); // inside the box, clear of the text
        QVERIFY(near(closed.pixelColor(closed.width() / 2, 0), RDColor::border.color()));
        // The chevron is drawn near the trailing edge.
        bool chevron = false;
        // Looks through a small field around the middle for one pixel that isn't the page colour.
        // The last 8 columns are left out so that the border on that side can't pass for the
        // chevron.
        for (int x = closed.width() - 20; x < closed.width() - 8 && !chevron; ++x) {
            for (int y = middle - 5; y <= middle + 5 && !chevron; ++y)
                chevron = !near(closed.pixelColor(x, y), RDColor::page.color());
        }
        QVERIFY(chevron);
        sheet.setCountryMenuOpen(true);
        // The picture is taken again, because the first one still shows the closed button; only
        // its width is reused to find the same point on the top border.
        QVERIFY(near(shot().pixelColor(closed.width() / 2, 0), RDColor::accent.color()));
        sheet.setCountryMenuOpen(false);
        QVERIFY(near(shot().pixelColor(closed.width() / 2, 0), RDColor::border.color()));
    }

    // The panel (its shadow aside) opens 106 below the sheet's top and 20 in from its trailing edge; a
    // click on a storefront's row picks it and closes the panel, and the row then shows as picked.
    void aCountryRowPicksItsStorefront()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        AddAppSheet sheet(f.context(), AddAppKind::ownApp());
        sheet.show();
        sheet.setCountryMenuOpen(true);
        CountryPicker *picker = sheet.countryPicker();
        // panelRect() is given in the picker's own coordinates, so it is moved by the picker's
        // position before it can be compared with the sheet's edges.
        const QRect panel = picker->panelRect().toRect().translated(picker->pos());
        QCOMPARE(panel.top(), 106);
        // Left plus width is used because QRect::right() is one less for whole numbers: a panel at
        // 100 that is 200 wide has right() 299, though its edge is at 300.
        QCOMPARE(panel.left() + panel.width(), sheet.width() - 20);
        QCOMPARE(panel.width(), CountryPicker::kPanelWidth);

        QTest::keyClicks(picker->search(), QStringLiteral("germ"));
        // Searches the list anew at each call, so no pointer is held to a row that typing may have
        // replaced.
        const auto germany = [picker] {
            for (QAbstractButton *row : picker->list()->widget()->findChildren<QAbstractButton *>()) {
                if (row->text() == QStringLiteral("Germany"))
                    return row;
            }
            // The cast gives both returns the same type, which a lambda without a declared return
            // type needs; a plain nullptr wouldn't compile.
            return static_cast<QAbstractButton *>(nullptr);
        };
        QVERIFY(germany());
        QTest::mouseClick(germany(), Qt::LeftButton);
        QCOMPARE(sheet.model()->country(), QStringLiteral("de"));
        QVERIFY(!picker->isVisible());
        QVERIFY(!sheet.countryButton()->isPickerOpen());
        QCOMPARE(f.settings.stringList(SettingKey::addAppRecentCountries).value(0), QStringLiteral("de"));
    }

    // A new answer feeds the rows it shares with the last one; Return adds from the field and presses the
    // focused button elsewhere.
    void rowsStayThroughANewAnswerAndReturnFollowsTheFocus()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        scriptAppStore(f.appStore);
        f.answerActions({ { QStringLiteral("addApp"), FakeReply::json(R"({"data":{"ok":true}})") } });
        AddAppSheet sheet(f.context(), AddAppKind::ownApp());
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.field()->setText(QStringLiteral("fit"));
        f.fireTimers();
        QVERIFY(QTest::qWaitFor([&] { return sheet.addButton()->isEnabled(); }, 5000));
        // The two rows stand for ids 100 and 555. The next search returns the same ids and changes
        // only the second one's name, which is why both rows can be kept.
        const QList<ResultRow *> rows = sheet.results()->findChildren<ResultRow *>();
        QCOMPARE(rows.size(), 2);
        // Equal addresses alone don't prove a row survived, as a new one could be allocated in the
        // same place. A QPointer turns null when its row is destroyed and settles that.
        const QList<QPointer<ResultRow>> kept(rows.begin(), rows.end());

        sheet.field()->setText(QStringLiteral("fitness"));
        f.fireTimers();
        const auto named = [&](const QString &name) {
            return std::ranges::any_of(sheet.results()->findChildren<TextLabel *>(),
                                       [&](const TextLabel *label) { return label->text() == name && label->isVisibleTo(&sheet); });
        };
        // Waits for the new name to appear in a label; checking the rows sooner would only look at
        // the old answer.
        QVERIFY(QTest::qWaitFor([&] { return named(QStringLiteral("fitness")); }, 5000));
        QCOMPARE(sheet.results()->findChildren<ResultRow *>(), rows);
        QVERIFY(std::ranges::all_of(kept, [](const QPointer<ResultRow> &row) { return !row.isNull(); }));

        // Return in the field adds the picked app, once.
        QSignalSpy accepted(&sheet, &QDialog::accepted);
        sheet.field()->setFocus();
        QTest::keyClick(sheet.field(), Qt::Key_Return);
        QVERIFY(accepted.wait(5000));
        QCOMPARE(f.actionsSent(QStringLiteral("addApp")).size(), 1);

        // Return on a focused Cancel closes another sheet and adds nothing.
        AddAppSheet other(f.context(), AddAppKind::ownApp());
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.field()->setText(QStringLiteral("fit"));
        f.fireTimers();
        QVERIFY(QTest::qWaitFor([&] { return other.addButton()->isEnabled(); }, 5000));
        QSignalSpy rejected(&other, &QDialog::rejected);
        QPushButton *cancel = nullptr;
        for (QPushButton *button : other.findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Cancel"))
                cancel = button;
        }
        QVERIFY(cancel);
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        // No wait is needed: the key is handled inside keyClick(), so the sheet has already been
        // rejected when it returns.
        QCOMPARE(rejected.size(), 1);
        // The one action is the first sheet's add; the cancelled sheet has sent none of its own.
        QCOMPARE(f.actionsSent(QStringLiteral("addApp")).size(), 1);
    }

    // A hit that was free when it was found can become tracked while the sheet is open. The row
    // must then turn to added, lose its selection and leave Add with nothing to send.
    void aRowTrackedMeanwhileReadsAdded()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        scriptAppStore(f.appStore);
        AddAppSheet sheet(f.context(), AddAppKind::ownApp());
        sheet.show();
        sheet.field()->setText(QStringLiteral("fit"));
        f.fireTimers();
        QVERIFY(QTest::qWaitFor([&] { return sheet.addButton()->isEnabled(); }, 5000));
        // Finds a row by its App Store id at each call, so the checks hold whether the reload
        // keeps the row or makes it again. Null means there is none, hence the test for it before
        // a row is used.
        const auto rowOf = [&sheet](qint64 id) -> ResultRow * {
            for (ResultRow *row : sheet.results()->findChildren<ResultRow *>()) {
                if (row->id() == id)
                    return row;
            }
            return nullptr;
        };
        QVERIFY(rowOf(555) && rowOf(555)->isSelected() && !rowOf(555)->isAdded());

        // The app the user picked becomes tracked elsewhere while the sheet stays open.
        QByteArray overview = kCompetitorsOverview;
        // Puts the new app at the front of the list in the fixture's overview; the comma after it
        // keeps the JSON valid with the apps that follow. The id 555 is what links it to the hit
        // on screen.
        overview.replace(R"("apps": [)", R"("apps": [{"id": "n", "name": "Fit", "app_store_id": 555, "country": "us", "is_competitor": false},)");
        f.service.clearRoutes();
        f.service.on("GET", "/api/v1/mac/overview", FakeReply::json(overview));
        QVERIFY(f.load());
        QVERIFY(QTest::qWaitFor([&] { return rowOf(555) && rowOf(555)->isAdded(); }, 5000));
        QVERIFY(!rowOf(555)->isSelected());
        QVERIFY(!sheet.addButton()->isEnabled());
        // A double click on a row that isn't tracked picks and adds it in one go, as
        // aFailedAddShowsTheStoresSentence() shows; on an added row it must send nothing.
        QTest::mouseDClick(rowOf(555), Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
        QVERIFY(f.actionsSent(QStringLiteral("addApp")).isEmpty());
    }

    // Closing the sheet must not abandon an add the service has already received. Remembering the
    // country is the step that comes after the answer, so it serves as proof that the add was
    // followed to its end.
    void anAddOutlivesItsClosedSheet()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        scriptAppStore(f.appStore);
        FakeReply slow = FakeReply::json(R"({"data":{"ok":true}})");
        slow.delay = std::chrono::milliseconds(300);
        f.answerActions({ { QStringLiteral("addApp"), slow } });
        // Held by a unique_ptr so that the test can destroy the sheet, and not merely hide it, at
        // a moment of its choosing.
        auto sheet = std::make_unique<AddAppSheet>(f.context(), AddAppKind::ownApp());
        sheet->model()->pickCountry(QStringLiteral("jp"));
        sheet->field()->setText(QStringLiteral("fit"));
        f.fireTimers();
        QVERIFY(QTest::qWaitFor([&] { return sheet->addButton()->isEnabled(); }, 5000));
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        // The sheet may go only after the request has reached the service; the 300 ms delay then
        // ensures that its answer comes when the sheet no longer exists.
        QVERIFY(QTest::qWaitFor([&] { return f.actionsSent(QStringLiteral("addApp")).size() == 1; }, 5000));
        sheet.reset();
        // The add runs to its end and its country is still remembered.
        QVERIFY(QTest::qWaitFor([&] { return !f.settings.stringList(SettingKey::addAppRecentCountries).isEmpty(); }, 5000));
        QCOMPARE(f.settings.stringList(SettingKey::addAppRecentCountries), QStringList { QStringLiteral("jp") });
    }

    void aFailedAddShowsTheStoresSentence()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        // The service fails with an empty error text, so there is no sentence of its own to show
        // and the general one checked below has to take its place.
        f.answerActions({ { QStringLiteral("suggestedCompetitors"), FakeReply::json(R"({"data":[{"appStoreId":7,"name":"Seven"}]})") },
                          { QStringLiteral("addCompetitor"), FakeReply::json(R"({"error":""})", 500) } });
        AddAppSheet sheet(f.context(), AddAppKind::competitorOf(*f.store->app(QStringLiteral("a"))));
        sheet.show();
        QVERIFY(QTest::qWaitFor([&] { return !sheet.model()->suggested().isEmpty(); }, 5000));
        // Suggestions are offered without one being picked, so Add stays disabled until the user
        // chooses; the double click below does both at once.
        QVERIFY(!sheet.addButton()->isEnabled());
        ResultRow *row = sheet.results()->findChild<ResultRow *>();
        QVERIFY(row);
        QTest::mouseDClick(row, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return sheet.model()->error().has_value(); }, 5000));
        QCOMPARE(*sheet.model()->error(), QStringLiteral("Velmora couldn't load this."));
        // After a failure the sheet stays open with Add enabled again, so the same app can be
        // tried once more.
        QVERIFY(sheet.isVisible() && sheet.addButton()->isEnabled());
        const QJsonObject sent = f.actionsSent(QStringLiteral("addCompetitor")).first();
        QCOMPARE(sent.value(QStringLiteral("appId")).toString(), QStringLiteral("a"));
        // A competitor goes out as a number under appStoreId, with the parent named beside args;
        // an own app is sent as text under "input".
        QCOMPARE(sent.value(QStringLiteral("args")).toObject(), (QJsonObject { { QStringLiteral("appStoreId"), 7 } }));
    }
    // The app's name stands in the sheets' window titles as it is: one "&", no doubled one.
    void sheetTitlesShowTheAppsName()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        // Works on a copy, so renaming the app leaves the one in the store as it was.
        TrackedApp app = *f.store->app(QStringLiteral("a"));
        app.name = QStringLiteral("Budget & Bills");
        AddAppSheet add(f.context(), AddAppKind::competitorOf(app));
        AppSettingsSheet settings(f.context(), app, [] { }, nullptr);
        const QList<std::pair<QWidget *, QString>> sheets { { &add, QStringLiteral("Add a competitor for Budget & Bills") },
                                                            { &settings, QStringLiteral("Budget & Bills") } };
        for (const auto &[sheet, title] : sheets) {
            // Neither sheet is shown here. Asking for winId() creates the native window, without
            // which windowHandle() would be null two lines further down.
            sheet->winId();
            QCOMPARE(sheet->windowTitle(), title);
            QCOMPARE(sheet->windowHandle()->title(), title);
        }
    }
};

VELMORA_TEST_MAIN(TestAddAppSheet)
#include "tst_AddAppSheet.moc"

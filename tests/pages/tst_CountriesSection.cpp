/*
 * Runs the whole countries page against a fake HTTP server. The fixture registers the answers,
 * builds a store on the server's address and lets make() create the page; the page's loader then
 * fetches each app's countries and the body draws them. Actions travel the other way: a click or a
 * menu pick posts JSON that the server records and the tests read back. Answers arrive through the
 * event loop, so a test waits for loaded() before it touches a widget. Several cases hold guarded
 * pointers over a new answer to prove that widgets are kept and not rebuilt.
 */
#include "CountriesFixture.h"
#include "design/AppViews.h"
#include "design/TextLabel.h"
#include "pages/PageRegistry.h"
#include "pages/keywords/CountriesBody.h"
#include "pages/keywords/CountriesSection.h"
#include "pages/keywords/CountryGridCard.h"
#include "pages/keywords/StatTable.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/FakeServer.h"
#include "support/JsonEdit.h"
#include "support/PaintedGridChecks.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "support/WidgetCensus.h"
#include "support/WidgetSettle.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <atomic>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::keywords;
using namespace velmora::test;

namespace {

// Every action is posted to this one path; the kind of action, the app and its arguments are in
// the body.
const QByteArray kCountriesActions = "/api/v1/mac/actions";

// The id goes into the path without escaping, so ids used in tests must be plain letters or
// digits.
QByteArray countriesPath(const QString &appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId.toUtf8() + QByteArray("/countries");
}

// An app that tracks its home country alone, was never scanned and has 3 checks pending. Without a
// scan or a second country, it shows the page's reduced state.
QJsonObject homeOnly()
{
    QJsonObject json = countriesJson();
    json.insert(u"tracked"_s, QJsonArray { countryStatJson(u"us"_s, u"home"_s, 5, 2, 1, 0, 30) });
    json.remove(u"scan"_s);
    json.remove(u"nextScanAt"_s);
    json.insert(u"pendingChecks"_s, 3);
    json.remove(u"headline"_s);
    return json;
}

// The members are destroyed from last to first: the page goes before the store it uses, and the
// store before its folder and server. Keep this order when adding members. The page holds a
// callback to this object, so the fixture must stay where it was created.
struct CountriesFixture
{
    FakeServer service;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;
    std::unique_ptr<CountriesSection> page;
    QStringList confirmed;
    // Read when a question is asked, so a test may change it between two clicks.
    bool confirmAnswer = true;

    CountriesFixture()
    {
        // Routes are set before the store exists, so no request can come too early. Only "a" and
        // "b" have countries answers here; a test with another app id registers its own before
        // make().
        service.on("GET", "/api/v1/mac/overview", FakeReply::json(R"({"apps":[]})"));
        service.on("GET", countriesPath(u"a"_s), FakeReply::json(QJsonDocument(countriesJson()).toJson()));
        service.on("GET", countriesPath(u"b"_s), FakeReply::json(QJsonDocument(homeOnly()).toJson()));
        store = makeTestStore(service.url(), data.path());
    }

    // Creates the page the way the program does, through makePage(), and shows it. The fetch is
    // still under way on return.
    CountriesSection &make(const QList<TrackedApp> &apps)
    {
        PageContext context;
        context.store = store.get();
        PageTarget target;
        target.section = AppSection::countries;
        target.apps = apps;
        // More than one app means the view over all apps, which brings the filter chips and hides
        // the add button until one app is picked.
        target.allApps = apps.size() > 1;
        PageFeed feed;
        feed.ownApps = apps;
        // The cast is unchecked and holds only because the target names the countries section. The
        // fixture owns the page from here on.
        page.reset(static_cast<CountriesSection *>(makePage(context, target, feed)));
        // Stands in for the dialog, which would wait for a user. It notes the question and runs
        // the action at once if the answer is yes.
        page->body()->confirm = [this](QWidget &, const Confirmation &question, std::function<void()> yes) {
            confirmed.append(question.text);
            if (confirmAnswer)
                yes();
        };
        page->resize(1200, 1600);
        page->show();
        return *page;
    }

    // The content state alone is not enough, because the body must also have built its first
    // table.
    bool loaded() const { return page->loader()->state() == RemoteLoader::State::Content && page->findChild<StatTable *>(); }

    QStringList texts() const
    {
        QStringList out;
        for (const TextLabel *label : page->findChildren<TextLabel *>()) {
            // Visibility is judged relative to the page, so a label inside a hidden card is left
            // out as well.
            if (label->isVisibleTo(page.get()))
                out.append(label->text());
        }
        return out;
    }

    QList<QJsonObject> actionsSent() const
    {
        QList<QJsonObject> bodies;
        // A body that is not valid JSON becomes an empty object, so it still counts as a request
        // and fails on its missing keys.
        for (const RecordedRequest &request : service.requests("POST", kCountriesActions))
            bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

    // Hidden buttons of the same name are passed over. A null result is how the tests tell that a
    // button is not on show.
    QPushButton *button(const QString &name) const
    {
        for (QPushButton *b : page->findChildren<QPushButton *>(name)) {
            if (b->isVisibleTo(page.get()))
                return b;
        }
        return nullptr;
    }
};

// Thirty searches, more than the grid shows without scrolling; `shift` moves the ranks of one of them.
QJsonObject longGrid(int shift)
{
    QJsonObject json = countriesJson();
    QJsonArray grid;
    for (int i = 0; i < 30; ++i) {
        // The gb ranks run from 2 upwards, except search 7: it has 1 at shift 0 and 31 at shift
        // 30.
        const int rank = i == 7 ? 1 + shift : 2 + i;
        // The us rank falls as i grows, from 40 for k0 to 11 for k29, so sorting by us turns the
        // list round. In de every search has 9, so that column is one long tie.
        grid.append(QJsonObject { { u"keywordId"_s, u"k%1"_s.arg(i) },
                                  { u"term"_s, u"search %1"_s.arg(i) },
                                  { u"ranks"_s, QJsonObject { { u"us"_s, 40 - i }, { u"gb"_s, rank }, { u"de"_s, 9 } } } });
    }
    json.insert(u"grid"_s, grid);
    return json;
}

// The visible texts of one table row, in the order of its cells.
QStringList rowTexts(const QWidget *row)
{
    QStringList out;
    for (const TextLabel *label : row->findChildren<TextLabel *>()) {
        if (label->isVisibleTo(row))
            out.append(label->text());
    }
    return out;
}

// What happens to the page between scrolling the grid and checking it. The first two are new
// answers from the server, the last two are actions that pass through the busy state.
enum class CountriesEvent { samePayload, rankChanged, actionSucceeds, actionFails };

} // namespace

class tst_CountriesSection : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each case and each data row. The fixed locale keeps dates such as
    // "Feb 28" the same on every machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void oneAppShowsEverything()
    {
        CountriesFixture f;
        f.make({ countriesApp(u"a"_s) });
        QTRY_VERIFY(f.loaded());
        const QStringList texts = f.texts();
        QVERIFY(texts.contains(u"3 countries"_s));
        QVERIFY(texts.contains(u"Strongest at home."_s));
        QVERIFY(texts.contains(u"2 checks running"_s));
        QVERIFY(texts.contains(u"Scanned Feb 28, 10 searches"_s));
        QVERIFY(texts.contains(u"Baseline"_s) && texts.contains(u"Checking…"_s) && texts.contains(u"Home"_s));
        // With one app there is nothing to filter, so no chips are created at all.
        QVERIFY(!f.page->findChild<AppFilterChips *>());
        QVERIFY(f.button(u"addCountry"_s)->isEnabled());
        QCOMPARE(f.button(u"scanButton"_s)->text(), QStringLiteral("Scan again"));
        QVERIFY(f.page->findChild<CountryGridCard *>());
        // The tracked table in tracked-row order, home first.
        QCOMPARE(f.page->findChild<StatTable *>()->input().rows.first().row.id(), QStringLiteral("a|us"));
    }

    void twoAppsAndTheFilter()
    {
        CountriesFixture f;
        f.make({ countriesApp(u"a"_s), countriesApp(u"b"_s) });
        QTRY_VERIFY(f.loaded());
        QVERIFY(f.texts().contains(u"Top 10 somewhere in 2 of them across 2 apps"_s));
        // The 2 checks of "a" and the 3 of "b".
        QVERIFY(f.texts().contains(u"5 checks running"_s));
        // A new country belongs to one app, so there is no add button until the filter leaves a
        // single app.
        QVERIFY(!f.button(u"addCountry"_s));
        auto *chips = f.page->findChild<AppFilterChips *>();
        QVERIFY(chips);
        chips->setPicked(QStringLiteral("b"));
        // The test sends the signal itself, in the place of a user's click on the chip.
        emit chips->pickedChanged(QStringLiteral("b"));
        QTRY_COMPARE(f.page->body()->filter(), std::optional<QString>(u"b"_s));
        QTRY_VERIFY(f.button(u"addCountry"_s));
        const QStringList texts = f.texts();
        // The figures still count both apps; the grid needs more than a home country.
        QVERIFY(texts.contains(u"3 countries"_s));
        QVERIFY(texts.contains(u"No scan yet"_s));
        // The pending count follows the filter, unlike the headline figures.
        QVERIFY(texts.contains(u"3 checks running"_s));
        // The grid card is kept for the way back to all apps, out of sight.
        QVERIFY(!f.page->findChild<CountryGridCard *>()->isVisibleTo(f.page.get()));
        QCOMPARE(f.button(u"scanButton"_s)->text(), QStringLiteral("Scan countries"));
    }

    // From a wide window down to the narrowest a small, scaled screen leaves, the tables, the app chips and
    // the scan's header fit the page: a table's counts and best searches go below the country, the chips
    // wrap, the scan's button goes below its date, and no two texts of a line cover each other.
    void theTablesFitEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rowsOnOneLine");
        QTest::newRow("a wide window") << 1200 << true;
        QTest::newRow("a 1440 screen at twice the scale") << 463 << false;
    }
    void theTablesFitEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, rowsOnOneLine);
        CountriesFixture f;
        f.make({ countriesApp(u"a"_s), countriesApp(u"b"_s) });
        QTRY_VERIFY(f.loaded());
        // Asked before the resize, because a page with a greater minimum could not become this
        // narrow and the checks below would measure another width.
        QVERIFY(f.page->minimumSizeHint().width() <= width);
        // Tall enough for every card at its height for the width, as the page's scroll area lets them be.
        f.page->resize(width, 4000);
        QVERIFY(test::settleWidgets(f.page.get()));

        auto placed = [](const QWidget *widget, const QWidget *in) { return QRect(widget->mapTo(in, QPoint(0, 0)), widget->size()); };
        // Every shown text of `line` whole, inside it and clear of the others.
        auto checkLine = [&](const QWidget *line) {
            // Each label is compared with those before it, which covers every pair. A failed check
            // leaves only this lambda, so the test records the failure and goes on with the next
            // line.
            QList<QRect> seen;
            for (const TextLabel *label : line->findChildren<TextLabel *>()) {
                if (!label->isVisibleTo(line))
                    continue;
                const QString where = test::widgetPath(f.page.get(), label) + u" \""_s + label->text() + u'"';
                const QRect at = placed(label, line);
                QVERIFY2(line->rect().contains(at), qPrintable(where));
                // A label whose height depends on its width may wrap, so only the others are
                // checked for text cut short to fit.
                if (!label->hasHeightForWidth())
                    QVERIFY2(label->shownText(label->width()) == label->text(), qPrintable(where));
                for (const QRect &other : seen)
                    QVERIFY2(!at.intersects(other), qPrintable(where));
                seen.append(at);
            }
        };
        const QList<StatTable *> tables = f.page->findChildren<StatTable *>();
        // One table for the tracked countries and one for the scan.
        QCOMPARE(tables.size(), 2);
        for (const StatTable *table : tables) {
            for (const QWidget *row : table->findChildren<QWidget *>()) {
                // Rows are known by the bar in their name. The remove buttons have it too, behind
                // "remove:", and are skipped along with hidden rows.
                if (!row->objectName().contains(u'|') || row->objectName().startsWith(u"remove:"_s) || !row->isVisibleTo(table))
                    continue;
                checkLine(row);
                const auto *top3 = row->findChildren<TextLabel *>().constFirst();
                // Compares the first count with the best searches: if the count ends above the
                // point where they begin, they are on a lower line. That is expected at 463 and
                // not at 1200.
                QCOMPARE(placed(top3, row).bottom() >= placed(row->findChild<BestList *>(), row).top(), rowsOnOneLine);
            }
        }
        // Beside each other, a control and a text of one header line never cover each other either.
        auto clearOfTexts = [&](const QWidget *control, const QWidget *line) {
            QVERIFY(placed(control, f.page.get()).right() < width);
            for (const TextLabel *label : line->findChildren<TextLabel *>()) {
                if (label->isVisibleTo(line))
                    QVERIFY2(!placed(control, line).intersects(placed(label, line)), qPrintable(label->text()));
            }
        };
        auto *chips = f.page->findChild<AppFilterChips *>();
        QVERIFY(chips);
        // The chips share a parent with the texts beside them, so that parent is the line to
        // check.
        checkLine(chips->parentWidget());
        clearOfTexts(chips, chips->parentWidget());
        const QPushButton *scan = f.button(u"scanButton"_s);
        QVERIFY(scan);
        // The scan button sits in a holder inside the header, so the header is two levels up.
        // Another level of nesting would make this look at the wrong widget.
        checkLine(scan->parentWidget()->parentWidget());
        clearOfTexts(scan, scan->parentWidget()->parentWidget());
    }

    // For a competitor both buttons stay in place but are disabled; button() finds only visible
    // ones, so hiding them would fail here.
    void competitorCannotAddOrScan()
    {
        CountriesFixture f;
        f.make({ countriesApp(u"a"_s, true) });
        QTRY_VERIFY(f.loaded());
        QVERIFY(!f.button(u"addCountry"_s)->isEnabled());
        QVERIFY(!f.button(u"scanButton"_s)->isEnabled());
    }

    void removeAsksFirst()
    {
        CountriesFixture f;
        // An answer with null data still counts as success, as the missing error at the end shows.
        f.service.on("POST", kCountriesActions, FakeReply::json(R"({"data":null})"));
        f.make({ countriesApp(u"a"_s) });
        QTRY_VERIFY(f.loaded());
        auto *remove = f.page->findChild<QToolButton *>(u"remove:a|gb"_s);
        QVERIFY(remove);
        f.confirmAnswer = false;
        remove->click();
        QTRY_COMPARE(f.confirmed, QStringList { u"Stop tracking GB land?"_s });
        // That nothing is sent cannot be waited for, so the test leaves a wrongly sent request
        // some time to arrive before it looks.
        QTest::qWait(50);
        QVERIFY(f.actionsSent().isEmpty());

        f.confirmAnswer = true;
        // The button is looked up again, since a render in between may have replaced it.
        f.page->findChild<QToolButton *>(u"remove:a|gb"_s)->click();
        QTRY_COMPARE(f.actionsSent().size(), 1);
        const QJsonObject sent = f.actionsSent().first();
        QCOMPARE(sent.value(u"action"_s).toString(), QStringLiteral("removeCountry"));
        QCOMPARE(sent.value(u"appId"_s).toString(), QStringLiteral("a"));
        QCOMPARE(sent.value(u"args"_s).toObject().value(u"country"_s).toString(), QStringLiteral("gb"));
        // The busy state ends only once the server has answered, so the error is read after that.
        QTRY_VERIFY(!f.page->body()->busy());
        QVERIFY(!f.page->body()->error());
    }

    void addFromTheMenuAndAFailure()
    {
        CountriesFixture f;
        // The server's refusal carries its own sentence, and the page is expected to show exactly
        // that one.
        f.service.on("POST", kCountriesActions, FakeReply::json(R"({"error":"You track enough countries."})", 409));
        f.make({ countriesApp(u"a"_s) });
        QTRY_VERIFY(f.loaded());
        f.button(u"addCountry"_s)->click();
        // The menu is a direct child of the window and not of the button. The last one is the
        // newest, should an older menu still be there.
        const QList<QMenu *> menus = f.button(u"addCountry"_s)->window()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
        QVERIFY(!menus.isEmpty());
        QMenu *menu = menus.last();
        QAction *canada = nullptr;
        for (QAction *item : menu->actions()) {
            // Great Britain is tracked already, so the menu must not offer it.
            QVERIFY(item->data().toString() != QStringLiteral("gb"));
            if (item->data().toString() == QStringLiteral("ca"))
                canada = item;
        }
        QVERIFY(canada);
        canada->trigger();
        // The pick posts at once but the refusal comes later, so the wait is for the error and not
        // for the request.
        QTRY_VERIFY(f.page->body()->error().has_value());
        QCOMPARE(f.actionsSent().first().value(u"args"_s).toObject().value(u"country"_s).toString(), QStringLiteral("ca"));
        QTRY_VERIFY(f.texts().contains(u"You track enough countries."_s));
        QVERIFY(!f.page->body()->busy());
        // After a refusal the user must be able to try again.
        QVERIFY(f.button(u"addCountry"_s)->isEnabled());
    }

    // The add menu lives on the window: a render that retires the button while the menu is open frees
    // nothing the menu needs, and a pick still asks for the country.
    void theAddMenuOutlivesItsButton()
    {
        CountriesFixture f;
        f.service.on("POST", kCountriesActions, FakeReply::json(R"({"data":{}})"));
        f.make({ countriesApp(u"a"_s) });
        QTRY_VERIFY(f.loaded());
        // A guarded pointer turns null when its widget is deleted, which makes the deletion below
        // visible.
        QPointer<QPushButton> add = f.button(u"addCountry"_s);
        add->click();
        // The open popup is asked for directly, so this does not depend on who its parent is.
        const QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Stands for a render that drops the button. The deletion happens in the event loop, so
        // the next line waits for it.
        add->deleteLater();
        QTRY_VERIFY(!add);
        QVERIFY(menu && menu->isVisible());
        QAction *canada = nullptr;
        for (QAction *item : menu->actions()) {
            if (item->data().toString() == QStringLiteral("ca"))
                canada = item;
        }
        QVERIFY(canada);
        canada->trigger();
        // Triggering an action from code does not close the menu as a click would, so it is closed
        // here. After that it has to delete itself, or the window would gather one menu for each
        // click.
        menu->close();
        QTRY_VERIFY(!menu);
        QTRY_COMPARE(f.actionsSent().size(), 1);
        QCOMPARE(f.actionsSent().first().value(u"args"_s).toObject().value(u"country"_s).toString(), QStringLiteral("ca"));
    }

    // A new answer in which Great Britain's figures moved and Germany left: the user's row of Great
    // Britain is the same widget, showing the new count, and its remove button keeps the focus; only
    // Germany's row goes.
    void keptCountriesUpdateTheirRows()
    {
        CountriesFixture f;
        // Atomic, so the server's handler may read it from another thread while the test sets it.
        std::atomic<bool> changed { false };
        f.service.on("GET", countriesPath(u"c"_s), [&changed](const RecordedRequest &) {
            QJsonObject json = countriesJson();
            if (changed) {
                // Germany is left out and Great Britain now has 7 in the top 10 instead of 4. The
                // order of the list plays no part, as the table sorts its rows.
                json.insert(u"tracked"_s, QJsonArray { countryStatJson(u"gb"_s, u"tracked"_s, 20, 13, 7, 1, 18),
                                                       countryStatJson(u"us"_s, u"home"_s, 20, 15, 6, 2, 12) });
            }
            return FakeReply::json(QJsonDocument(json).toJson(QJsonDocument::Compact));
        });
        f.make({ countriesApp(u"c"_s) });
        // A widget can take the keyboard focus only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
        QTRY_VERIFY(f.loaded());
        // Guarded pointers to the old widgets: null later means deleted, and a different result
        // from findChild() means replaced.
        const QPointer<QWidget> details = f.page->findChild<QWidget *>(u"countriesDetails"_s);
        const QPointer<QWidget> britain = f.page->findChild<QWidget *>(u"c|gb"_s);
        const QPointer<QWidget> germany = f.page->findChild<QWidget *>(u"c|de"_s);
        const QPointer<QToolButton> remove = f.page->findChild<QToolButton *>(u"remove:c|gb"_s);
        QVERIFY(details && britain && germany && remove);
        QCOMPARE(rowTexts(britain), (QStringList { u"1"_s, u"4"_s, u"1"_s }));
        remove->setFocus();
        QTRY_VERIFY(remove->hasFocus());

        changed = true;
        // The stored answer is marked stale first, so that the reload has a reason to ask the
        // server again.
        f.store->invalidate(u"c"_s, u"countries"_s);
        f.page->loader()->reload();
        QTRY_COMPARE(rowTexts(britain), (QStringList { u"1"_s, u"7"_s, u"1"_s }));
        QCoreApplication::sendPostedEvents();
        // Deferred deletions are not delivered by a plain sendPostedEvents(), so they are asked
        // for by type. Without this Germany's row might still be alive and a replaced row might
        // look kept.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!germany);
        QCOMPARE(f.page->findChild<QWidget *>(u"countriesDetails"_s), details.data());
        QCOMPARE(f.page->findChild<QWidget *>(u"c|gb"_s), britain.data());
        QVERIFY(britain->isVisibleTo(f.page.get()));
        QCOMPARE(f.page->findChild<QToolButton *>(u"remove:c|gb"_s), remove.data());
        // A row rebuilt with the same texts would pass the text check but lose the focus, and the
        // user's place with it.
        QVERIFY(remove->hasFocus());
    }

    // The user sorts the grid by a country and scrolls it; answers, actions and their busy changes keep
    // the same grid with that column and that scroll.
    // The grid is one Tab stop: the arrows walk its titles and cells, Return on a country's title sorts
    // by it as a click does, the ring marks the cursor's cell alone, and a reader hears a table.
    void gridByKeyboardAndReader()
    {
        QWidget window;
        // The card is built directly from a payload, with no server or store, since only its own
        // input handling matters here. The window owns it.
        auto *card = new CountryGridCard({ { countriesApp(u"a"_s) }, { { u"a"_s, countriesPayload() } }, false }, &window);
        window.resize(700, 300);
        card->resize(700, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        CountryGridView *grid = card->grid();
        QCOMPARE(accessibleHeaders(grid), (QStringList { u"Search"_s, u"GB"_s, u"US"_s, u"DE"_s }));
        // With no pick the order is by us. "Notes 2" and "notes 10" tie on 2 and natural order
        // puts the first one on top. Cells without a rank read as empty text.
        QCOMPARE(accessibleRow(grid, 0), (QStringList { u"Notes 2"_s, u""_s, u"2"_s, u""_s }));
        QCOMPARE(accessibleRow(grid, 1), (QStringList { u"notes 10"_s, u"2"_s, u"2"_s, u"9"_s }));

        grid->setFocus(Qt::TabFocusReason);
        // On entering by Tab the cursor stands on the first title.
        QCOMPARE(accessibleFocus(grid), (QStringList { u"Search"_s }));
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(accessibleFocus(grid), (QStringList { u"GB"_s }));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->sortColumn(), u"gb"_s);
        // In gb only "notes 10" has a rank, so it moves above "Notes 2".
        QCOMPARE(grid->rows().first().id(), u"a|k2"_s);
        // End goes to the last title, and Space sorts as Return does.
        QTest::keyClick(grid, Qt::Key_End);
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(grid->sortColumn(), u"de"_s);
        QTest::keyClick(grid, Qt::Key_Down);
        // Down leaves the titles for the first row and stays in the column. Sorted by de, that row
        // is "notes 10" with 9, and the reader hears the value before its title.
        QCOMPARE(accessibleFocus(grid), (QStringList { u"9"_s, u"DE"_s }));
        QTest::keyClick(grid, Qt::Key_Home);
        QCOMPARE(accessibleFocus(grid), (QStringList { u"notes 10"_s, u"Search"_s }));
        // The helper describes what is wrong, so an empty string means that nothing is.
        QCOMPARE(ringOnlyOnCursor(grid, grid->targets()), QString());

        // The mouse sorts the same way.
        const PaintedTarget *us = grid->targets().find(u"title/us"_s);
        QVERIFY(us);
        // The titles are painted and are not widgets, so the click is aimed at the rectangle
        // recorded for this title.
        QTest::mouseClick(grid, Qt::LeftButton, {}, us->rect.center());
        QCOMPARE(grid->sortColumn(), u"us"_s);
    }

    void gridKeepsItsSortAndScroll_data()
    {
        QTest::addColumn<CountriesEvent>("event");
        QTest::newRow("the same payload again") << CountriesEvent::samePayload;
        QTest::newRow("a rank changed") << CountriesEvent::rankChanged;
        QTest::newRow("an action that succeeds") << CountriesEvent::actionSucceeds;
        QTest::newRow("an action that fails") << CountriesEvent::actionFails;
    }

    void gridKeepsItsSortAndScroll()
    {
        QFETCH(CountriesEvent, event);
        CountriesFixture f;
        std::atomic<int> shift { 0 };
        // The answer is built anew for each request, so changing the shift alters the next fetch
        // and not the one already shown.
        f.service.on("GET", countriesPath(u"c"_s), [&shift](const RecordedRequest &) {
            return FakeReply::json(QJsonDocument(longGrid(shift)).toJson(QJsonDocument::Compact));
        });
        // The reply to the action is set before the page exists. Only the failing case gets an
        // error text to show.
        if (event == CountriesEvent::actionFails)
            f.service.on("POST", kCountriesActions, FakeReply::json(R"({"error":"A scan runs already."})", 409));
        else
            f.service.on("POST", kCountriesActions, FakeReply::json(R"({"ok":true})"));
        f.make({ countriesApp(u"c"_s) });
        QTRY_VERIFY(f.loaded());
        QTRY_VERIFY(f.page->body()->gridCard());
        // Guarded, because the question at the end is whether this card is still the same object.
        const QPointer<CountryGridCard> card = f.page->body()->gridCard();
        CountryGridView *grid = card->grid();
        grid->setSortBy(u"us"_s);
        // A scroll bar limits a value to its range, so the range must have passed 100 before 100
        // is set.
        QTRY_VERIFY(grid->scrollBar()->maximum() > 100);
        grid->scrollBar()->setValue(100);
        const QStringList sortedByUs = [grid] {
            QStringList ids;
            for (const GridRow &row : grid->rows())
                ids.append(row.id());
            return ids;
        }();
        // k29 has the best us rank, 40 - 29 = 11.
        QCOMPARE(sortedByUs.first(), u"c|k29"_s);

        // Taken before the reload, so that the wait below can tell a new request from the first
        // one.
        const int asked = f.service.count("GET", countriesPath(u"c"_s));
        switch (event) {
        case CountriesEvent::samePayload:
        case CountriesEvent::rankChanged:
            shift = event == CountriesEvent::rankChanged ? 30 : 0;
            f.store->invalidate(u"c"_s, u"countries"_s);
            f.page->loader()->reload();
            // The page already shows content, so the later wait for that state could pass at once
            // on the old answer. Waiting for the request rules that out.
            QTRY_VERIFY(f.service.count("GET", countriesPath(u"c"_s)) > asked);
            break;
        case CountriesEvent::actionSucceeds:
        case CountriesEvent::actionFails:
            // Started on the body itself, without the scan button. The busy state is set before
            // the call returns, as the next line shows.
            f.page->body()->runCountryAction(u"scanCountries"_s, countriesApp(u"c"_s), {});
            QVERIFY(f.page->body()->busy());
            // Delivers the render that the busy change has posted, so the card is compared while
            // the action is still running.
            QCoreApplication::sendPostedEvents();
            QCOMPARE(f.page->body()->gridCard(), card.data());
            QTRY_VERIFY(!f.page->body()->busy());
            break;
        }
        QTRY_COMPARE(f.page->loader()->state(), RemoteLoader::State::Content);
        // Sorted by us the list runs backwards, so k7 is at 29 - 7 = 22. Its gb rank goes from 1
        // to 31, which shows that the new data reached the grid without moving the row.
        if (event == CountriesEvent::rankChanged)
            QTRY_COMPARE(grid->rows().at(22).row.ranks.value(u"gb"_s), std::optional<qint64>(31));
        if (event == CountriesEvent::actionFails)
            QTRY_VERIFY(f.texts().contains(u"A scan runs already."_s));
        QCoreApplication::sendPostedEvents();
        // A card replaced along the way is really deleted here, so the guarded pointer below can
        // show it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(card);
        QCOMPARE(f.page->body()->gridCard(), card.data());
        QCOMPARE(card->grid(), grid);
        QCOMPARE(grid->sortColumn(), u"us"_s);
        QCOMPARE(grid->rows().first().id(), u"c|k29"_s);
        // Any rebuild or reset of the rows on the way would have sent the scroll back to the top.
        QCOMPARE(grid->scrollBar()->value(), 100);
    }
};

// The class is declared in a source file, so the moc output for its Q_OBJECT has to be included
// after it.
VELMORA_TEST_MAIN(tst_CountriesSection)
#include "tst_CountriesSection.moc"

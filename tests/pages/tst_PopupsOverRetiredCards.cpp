#include "CompetitorsFixtures.h"
#include "design/Popups.h"
#include "pages/competitors/AlsoTrackedGrid.h"
#include "pages/competitors/RivalMenu.h"
#include "pages/posts/PostCard.h"
#include "pages/rankings/AgainstMenu.h"
#include "pages/rankings/PivotGrid.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velmora;
using namespace velmora::competitors;
using namespace velmora::test;
using namespace Qt::StringLiterals;

namespace {

QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QMenu *openPopup()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// What a render does to a card it no longer shows.
void retire(QPointer<QWidget> card)
{
    card->deleteLater();
    QTRY_VERIFY(!card);
}

} // namespace

// A refresh may retire the card a menu or a confirmation came from while it is open. Nothing then
// frees the menu from under the user, and what is picked afterwards runs or does nothing.
class tst_PopupsOverRetiredCards : public QObject
{
    Q_OBJECT

private slots:
    void rivalMenusOutliveTheirCard_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("outlivesTheCard"); // the button's own menu goes with it
        QTest::newRow("context menu") << u"context"_s << true;
        QTest::newRow("more button") << u"more"_s << false;
    }
    void rivalMenusOutliveTheirCard()
    {
        QFETCH(QString, opener);
        QFETCH(bool, outlivesTheCard);
        CompetitorsFixture f;
        QVERIFY(f.load());
        QWidget window;
        window.resize(400, 300);
        QPointer<QWidget> card = new QWidget(&window);
        card->resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (opener == u"context") {
            attachRivalMenu(card, *f.store->app(u"r1"_s), f.context());
            emit card->customContextMenuRequested(QPoint(5, 5));
        } else {
            auto *more = new RivalMoreButton(*f.store->app(u"r1"_s), f.context(), card);
            more->show();
            more->click();
        }
        const QPointer<QMenu> menu = openPopup();
        QVERIFY(menu);

        retire(card);
        QCOMPARE(bool(menu), outlivesTheCard);
        if (menu) {
            QVERIFY(menu->isVisible());
            // The action's connection went with the card: picking it sends nothing.
            actionNamed(menu, u"Not a rival"_s)->trigger();
            menu->close();
        }
        QTest::qWait(50);
        QVERIFY(f.actionsSent().isEmpty());
    }

    // A confirmed removal is the window's: it goes out though the card that asked is gone.
    void aConfirmedRemovalOutlivesItsCard()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        f.answerActions({ { u"removeCompetitor"_s, FakeReply::json(R"({"data":null})") } });
        QWidget window;
        window.resize(400, 300);
        QPointer<QWidget> card = new QWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        attachRivalMenu(card, *f.store->app(u"r1"_s), f.context());
        emit card->customContextMenuRequested(QPoint(5, 5));
        QMenu *menu = openPopup();
        QVERIFY(menu);
        actionNamed(menu, u"Remove competitor…"_s)->trigger();
        menu->close();
        QPointer<QMessageBox> box;
        QTRY_VERIFY((box = window.findChild<QMessageBox *>()));
        QCOMPARE(box->text(), u"Stop tracking "_s + f.store->app(u"r1"_s)->name + u'?');
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));

        retire(card);
        QVERIFY(box);
        QPushButton *remove = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == u"Remove")
                remove = qobject_cast<QPushButton *>(button);
        }
        QVERIFY(remove);
        remove->click();
        QTRY_COMPARE(f.actionsSent(u"removeCompetitor"_s).size(), 1);
        QTRY_VERIFY(!box);
    }

    // A confirmation whose asker is gone before the answer runs nothing.
    void aConfirmationWithoutItsContextRunsNothing()
    {
        QWidget window;
        window.show();
        auto *context = new QObject;
        bool ran = false;
        askToConfirm(&window, { u"Remove it?"_s }, context, [&ran] { ran = true; });
        QPointer<QMessageBox> box = window.findChild<QMessageBox *>();
        QVERIFY(box);
        delete context;
        box->buttons().first()->click();
        QTRY_VERIFY(!box);
        QVERIFY(!ran);
    }

    void gridMenuOutlivesTheGrid()
    {
        CompetitorsFixture f;
        QVERIFY(f.load());
        QWidget window;
        window.show();
        QList<RivalPair> pairs;
        for (const TrackedApp &app : f.store->apps()) {
            if (app.isCompetitor)
                pairs.append({ *f.store->app(u"a"_s), app, std::nullopt });
        }
        QPointer<QWidget> grid = new AlsoTrackedGrid(pairs, false, [](const TrackedApp &) { }, f.context(), &window);
        grid->resize(600, 300);
        grid->show();
        QVERIFY(static_cast<AlsoTrackedGrid *>(grid.data())->count() > 0);
        const QPointer<QMenu> menu = static_cast<AlsoTrackedGrid *>(grid.data())->openMenu(0, QPoint());
        QVERIFY(menu);
        retire(grid);
        if (menu)
            menu->close();
        QTest::qWait(20);
        QVERIFY(f.actionsSent().isEmpty());
    }

    void rankingsRowMenuOutlivesTheGrid()
    {
        QWidget window;
        window.show();
        rankings::PivotInput input;
        rankings::RankingsData::Row row;
        row.keywordId = u"k1"_s;
        row.term = u"habit tracker"_s;
        input.dates << u"2026-01-01"_s;
        row.ranksByDate.insert(input.dates.last(), 5);
        input.rows = { row };
        QStringList opened;
        rankings::RowActions actions;
        actions.open = [&opened](const rankings::RankingsData::Row &picked) { opened << picked.term; };
        QPointer<rankings::PivotGrid> grid = new rankings::PivotGrid(input, actions, &window);
        grid->show();
        grid->showRowMenu(row, grid->mapToGlobal(QPoint(4, 4)));
        const QPointer<QMenu> menu = openPopup();
        QVERIFY(menu);
        retire(grid.data());
        QVERIFY(menu);
        actionNamed(menu, u"Open details"_s)->trigger();
        menu->close();
        QTRY_VERIFY(!menu);
        QVERIFY(opened.isEmpty()); // its connection went with the grid
    }

    // The toolbar's compare-against menu is popped up over the window, not run as the button's own menu:
    // a render that retires the button from a timer while the menu is open leaves the menu to the user,
    // and a pick then does nothing; a pick while the button lives chooses.
    void againstMenuOutlivesItsButton_data()
    {
        QTest::addColumn<bool>("retired");
        QTest::newRow("button kept") << false;
        QTest::newRow("button retired") << true;
    }
    void againstMenuOutlivesItsButton()
    {
        QFETCH(bool, retired);
        QWidget window;
        window.resize(400, 300);
        QStringList chosen;
        QPointer<rankings::AgainstMenu> button = new rankings::AgainstMenu([&chosen](const QString &key) { chosen << key; }, &window);
        const rankings::RankCompareData::Option week { u"week"_s, u"A week ago"_s, std::nullopt, std::nullopt, u"time"_s, std::nullopt };
        const rankings::RankCompareData::Option month { u"month"_s, u"A month ago"_s, std::nullopt, std::nullopt, u"time"_s, std::nullopt };
        button->setOptions({ week, month }, u"week"_s, u"Vs a week ago"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        button->click();
        const QPointer<QMenu> menu = openPopup();
        QVERIFY(menu);
        QCOMPARE(menu->parentWidget(), &window);
        QAction *pick = actionNamed(menu, u"A month ago"_s);
        QVERIFY(pick);
        QVERIFY(!pick->isChecked());

        if (retired) {
            QTimer::singleShot(0, button.data(), [button] { button->deleteLater(); });
            QTRY_VERIFY(!button);
            QVERIFY(menu && menu->isVisible());
        }
        pick->trigger();
        menu->close();
        QTRY_VERIFY(!menu);
        QCOMPARE(chosen, retired ? QStringList() : QStringList { u"month"_s });
    }

    void postMenuOutlivesItsCard()
    {
        QWidget window;
        window.show();
        posts::PostCardData data;
        data.post.id = u"p"_s;
        data.post.url = u"https://t.example/p"_s;
        QList<QUrl> opened;
        QPointer<QWidget> card = new posts::PostCard(data, [&opened](const QUrl &url) { opened.append(url); }, [](const QString &) { }, &window);
        card->show();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), card->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(card, &event);
        const QPointer<QMenu> menu = openPopup();
        QVERIFY(menu);
        retire(card);
        QVERIFY(menu);
        actionNamed(menu, u"Open post"_s)->trigger();
        menu->close();
        QTRY_VERIFY(!menu);
        QCOMPARE(opened, QList<QUrl> { QUrl(u"https://t.example/p"_s) });
    }
};

VELMORA_TEST_MAIN(tst_PopupsOverRetiredCards)
#include "tst_PopupsOverRetiredCards.moc"

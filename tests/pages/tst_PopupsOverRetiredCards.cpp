#include "CompetitorsFixtures.h"
#include "design/Popups.h"
#include "pages/competitors/AlsoTrackedGrid.h"
#include "pages/competitors/RivalMenu.h"
#include "pages/posts/PostCard.h"
#include "pages/rankings/AgainstMenu.h"
#include "pages/rankings/PivotGrid.h"
#include "store/ActionRunner.h"
#include "support/TestMain.h"
#include "support/pages/DemoPageRig.h"
#include "support/pages/PageDrivers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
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

Q_DECLARE_METATYPE(velmora::test::PageDriver)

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

// Where a page's widget is asked for a popup: a right-click at three points (so that painted rows and
// cards are hit, not only the gaps between them), then a click for a button.
constexpr int kOpenWays = 4;

bool openFrom(QWidget *widget, int way)
{
    if (way < 3) {
        // Qt's fields, scroll bars and spin boxes keep their standard menus, some of them run in a loop
        // of their own.
        const bool standard = widget->inherits("QAbstractScrollArea") || widget->inherits("QAbstractSlider")
            || widget->inherits("QAbstractSpinBox") || widget->inherits("QLineEdit") || widget->inherits("QLabel")
            || widget->inherits("QComboBox");
        if (standard && widget->contextMenuPolicy() != Qt::CustomContextMenu)
            return false;
        const QRect r = widget->rect();
        const QPoint at = way == 0 ? r.center() : way == 1 ? QPoint(r.width() / 4, r.height() / 4)
                                                           : QPoint(std::min(20, r.width() - 1), std::min(60, r.height() - 1));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        return true;
    }
    auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

// What is up over the window: an open menu, else a question box (opened window-modal). A sheet that a
// button opened is no question: it is put away.
QWidget *shownPopup()
{
    if (auto *menu = openPopup())
        return menu;
    for (int i = 0; i < 8; ++i) {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || qobject_cast<QMessageBox *>(dialog))
            return dialog;
        dialog->reject();
    }
    return nullptr;
}

void closePopups()
{
    while (QMenu *menu = openPopup())
        menu->close();
    for (int i = 0; i < 8; ++i) {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A popup by what it offers and whose it is (the window's, or a widget's own), so that a page's hundred
// cards, and each part of a card, count as one menu.
QString popupKind(const QWidget &window, const QWidget *popup)
{
    QStringList texts { popup->parentWidget() == &window ? u"window"_s : u"own"_s };
    if (const auto *menu = qobject_cast<const QMenu *>(popup)) {
        for (const QAction *action : menu->actions())
            texts.append(action->text());
    } else if (const auto *box = qobject_cast<const QMessageBox *>(popup)) {
        texts.append(box->text());
        for (const QAbstractButton *button : box->buttons())
            texts.append(button->text());
    }
    return texts.join(u'|');
}

// The enabled entries of a menu, in order.
QList<QPointer<QAction>> menuEntries(const QMenu *menu)
{
    QList<QPointer<QAction>> entries;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            entries.append(action);
    }
    return entries;
}

// Picks the confirming answer of a question, whatever it is called.
void confirm(QMessageBox *box)
{
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) != QMessageBox::RejectRole) {
            button->click();
            return;
        }
    }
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

    // The question and its detail read as the plain text they are; a confirmation whose asker is gone
    // before the answer runs nothing, and one whose asker lives runs.
    void aConfirmationRunsOnlyWhileItsOwnerLives_data()
    {
        QTest::addColumn<bool>("ownerRetired");
        QTest::newRow("owner lives") << false;
        QTest::newRow("owner retired") << true;
    }
    void aConfirmationRunsOnlyWhileItsOwnerLives()
    {
        QFETCH(bool, ownerRetired);
        QWidget window;
        window.show();
        QPointer<QWidget> owner = new QWidget(&window);
        bool ran = false;
        askToConfirm(*owner, { u"Remove <b>Focus</b>?"_s, u"Its <i>ranks</i> go."_s }, [&ran] { ran = true; });
        QPointer<QMessageBox> box = window.findChild<QMessageBox *>();
        QVERIFY(box);
        QCOMPARE(box->parentWidget(), &window);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        const QList<QLabel *> labels = box->findChildren<QLabel *>();
        const auto detail = std::find_if(labels.cbegin(), labels.cend(), [](const QLabel *label) { return label->text() == u"Its <i>ranks</i> go."; });
        QVERIFY(detail != labels.cend());
        QCOMPARE((*detail)->textFormat(), Qt::PlainText);
        if (ownerRetired)
            retire(owner);
        confirm(box);
        QTRY_VERIFY(!box);
        QCOMPARE(ran, !ownerRetired);
    }

    // A confirmation's detail is as wide as a line of reading: one that fits in it stays on one line,
    // however short the question above it, and a longer one wraps over lines of even length, with no
    // word or two left on a line of their own.
    void aConfirmationDetailWrapsOnlyPastALine_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("short question") << u"Stop tracking \u201Chabit tracker\u201D?"_s << u"Its rank history is deleted with it."_s << true;
        QTest::newRow("one-word question") << u"Remove?"_s << u"Its history goes with it."_s << true;
        QTest::newRow("long detail") << u"Stop tracking Focus?"_s
                                     << u"Its ranks, its reviews and every note you kept on it are deleted with it, and its place in "
                                        "the competitors card goes to the next app you track."_s
                                     << false;
    }
    void aConfirmationDetailWrapsOnlyPastALine()
    {
        QFETCH(QString, question);
        QFETCH(QString, detail);
        QFETCH(bool, oneLine);
        QWidget window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        askToConfirm(window, { question, detail }, [] {});
        QPointer<QMessageBox> box = window.findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCoreApplication::sendPostedEvents();
        const QList<QLabel *> labels = box->findChildren<QLabel *>();
        const auto found = std::find_if(labels.cbegin(), labels.cend(), [&detail](const QLabel *label) { return label->text() == detail; });
        QVERIFY(found != labels.cend());
        const QLabel *label = *found;
        const int lineHeight = label->heightForWidth(QWIDGETSIZE_MAX);
        const int lines = qRound(double(label->height()) / lineHeight);
        QVERIFY2(label->height() >= label->heightForWidth(label->width()), "the detail is cut");
        if (oneLine) {
            QCOMPARE(lines, 1);
        } else {
            QVERIFY(lines >= 2);
            // Even lines: the text fills most of every line it takes.
            const int textWidth = label->fontMetrics().horizontalAdvance(detail);
            QVERIFY2(textWidth >= 0.8 * lines * label->width(),
                     qPrintable(u"%1 px of text over %2 lines %3 px wide"_s.arg(textWidth).arg(lines).arg(label->width())));
        }
        box->close();
        QTRY_VERIFY(!box);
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

    // The post's entries read the card's link and hooks: a pick after the card is gone does nothing.
    void postMenuOutlivesItsCard_data()
    {
        QTest::addColumn<bool>("retired");
        QTest::newRow("card kept") << false;
        QTest::newRow("card retired") << true;
    }
    void postMenuOutlivesItsCard()
    {
        QFETCH(bool, retired);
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
        QCOMPARE(menu->parentWidget(), &window);
        if (retired)
            retire(card);
        QVERIFY(menu);
        actionNamed(menu, u"Open post"_s)->trigger();
        menu->close();
        QTRY_VERIFY(!menu);
        QCOMPARE(opened, retired ? QList<QUrl>() : QList<QUrl> { QUrl(u"https://t.example/p"_s) });
    }

    // Every page the registry makes, in a window: each kind of menu and question the page opens (from a
    // right-click or a button, and the questions its menus lead to) is left open while the page itself
    // is retired, as a sync that drops the shown app or a change of the page's key does. Picking every
    // entry and confirming then reads nothing of the page.
    void everyPageRetiredUnderItsPopups_data()
    {
        QTest::addColumn<PageDriver>("driver");
        for (qsizetype i = 0; i < pageDrivers().size(); ++i) {
            if (pageShardTakes(i))
                QTest::newRow(qPrintable(pageDrivers().at(i).name)) << pageDrivers().at(i);
        }
    }
    void everyPageRetiredUnderItsPopups()
    {
        QFETCH(PageDriver, driver);
        QWidget window; // outlives the rig's page
        window.resize(1180, 900);
        window.show();
        // A rig of its own for each page made: what a click in one round kept (a mode, a sort) would
        // change the page of the next.
        std::optional<DemoPageRig> rig;
        const auto makePage = [&]() -> QList<QPointer<QWidget>> {
            rig.reset();
            rig.emplace();
            if (!rig->open())
                return {};
            Page &page = rig->make(driver.section, driver.allApps);
            page.setParent(&window);
            page.move(0, 0);
            page.show();
            if (!rig->settle(driver.ready))
                return {};
            QList<QPointer<QWidget>> widgets;
            for (QWidget *widget : page.findChildren<QWidget *>()) {
                if (widget->isVisible() && !widget->isWindow())
                    widgets.append(widget);
            }
            return widgets;
        };
        const auto retirePage = [&] {
            rig->retirePage();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // Entries that ask before they act, met on a menu of the page: (opener, way, entry).
        struct Asking { qsizetype widget; int way; qsizetype entry; QString text; };
        QList<Asking> asking;
        QSet<QString> seen;
        qsizetype at = 0;
        int way = 0;
        while (true) {
            const QList<QPointer<QWidget>> widgets = makePage();
            QVERIFY(!widgets.isEmpty());
            QPointer<QWidget> popup;
            for (; at < widgets.size() && !popup; way = (way + 1) % kOpenWays, at += way == 0 ? 1 : 0) {
                QWidget *opener = widgets.at(at);
                if (!opener || !openFrom(opener, way))
                    continue;
                QWidget *shown = shownPopup();
                if (!shown)
                    continue;
                const QString kind = popupKind(window, shown);
                if (seen.contains(kind)) {
                    closePopups();
                    continue;
                }
                seen.insert(kind);
                popup = shown;
                if (auto *menu = qobject_cast<QMenu *>(shown)) {
                    const QList<QPointer<QAction>> entries = menuEntries(menu);
                    for (qsizetype i = 0; i < entries.size(); ++i) {
                        if (entries.at(i)->text().endsWith(u'\u2026'))
                            asking.append({ at, way, i, entries.at(i)->text() });
                    }
                }
            }
            if (!popup)
                break;
            retirePage();
            if (auto *menu = qobject_cast<QMenu *>(popup.data())) {
                for (const QPointer<QAction> &entry : menuEntries(menu)) {
                    if (entry)
                        entry->trigger();
                }
            } else if (auto *box = qobject_cast<QMessageBox *>(popup.data())) {
                confirm(box);
            }
            QTest::qWait(20);
            closePopups();
        }
        // The questions the menus lead to, asked while the page lived and answered after it went.
        for (const Asking &ask : asking) {
            const QList<QPointer<QWidget>> widgets = makePage();
            QVERIFY(!widgets.isEmpty());
            if (ask.widget >= widgets.size() || !widgets.at(ask.widget) || !openFrom(widgets.at(ask.widget), ask.way))
                continue;
            QMenu *menu = openPopup();
            const QList<QPointer<QAction>> entries = menu ? menuEntries(menu) : QList<QPointer<QAction>>();
            if (ask.entry >= entries.size() || entries.at(ask.entry)->text() != ask.text) {
                closePopups();
                continue; // an earlier answer changed the page
            }
            entries.at(ask.entry)->trigger();
            menu->close();
            QPointer<QWidget> box;
            QTRY_VERIFY((box = shownPopup()));
            retirePage();
            if (auto *question = qobject_cast<QMessageBox *>(box.data()))
                confirm(question);
            // What a confirmed question sent out is the window's; it answers before the rig's store goes.
            QTRY_VERIFY(window.findChildren<ActionRunner *>().isEmpty());
            closePopups();
        }
    }
};

VELMORA_TEST_MAIN(tst_PopupsOverRetiredCards)
#include "tst_PopupsOverRetiredCards.moc"

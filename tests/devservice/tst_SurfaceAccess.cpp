#include "AccessCensus.h"
#include "DemoWindow.h"
#include "design/Popups.h"
#include "pages/ABTestFixture.h"
#include "pages/abtests/ABZoomView.h"
#include "pages/competitors/AddAppSheet.h"
#include "pages/competitors/AppSettingsSheet.h"
#include "pages/competitors/CountryPicker.h"
#include "pages/keywords/KeywordDetailView.h"
#include "pages/rankings/PivotGrid.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/OverviewPopover.h"
#include "setup/SettingsPanel.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <functional>

using namespace velmora;
using namespace velmora::test;
using velmora::overview::OverviewPopover;

namespace {

// A surface the window opens over itself: how the user brings it up (returning what it shows), and
// how it goes away again. Tab is held to the screen order within what `ordered` picks of it (all of it
// when none).
struct Surface
{
    QString name;
    std::function<QWidget *(DemoWindow &)> open;
    std::function<void(QWidget *)> close;
    std::function<QWidget *(QWidget *)> ordered = {};
};

// A sheet, dialog or popover goes as Escape or its close button takes it away.
void closeWindow(QWidget *surface)
{
    surface->close();
}

// The page of a section, settled.
Page *settledPage(DemoWindow &demo, AppSection section, const std::optional<QString> &appId)
{
    demo.view->openPage(section, appId);
    return demo.settlePage() ? demo.view->page() : nullptr;
}

// A detail of the All apps funnel, opened as a press on one of its bars or chips opens it.
Surface funnelDetail(const QString &name, std::function<OverviewPopover *(overview::OverviewFunnelView &)> open)
{
    return {
        name,
        [open](DemoWindow &demo) -> QWidget * {
            Page *page = settledPage(demo, AppSection::overview, std::nullopt);
            auto *funnel = page ? page->findChild<overview::OverviewFunnelView *>() : nullptr;
            return funnel ? open(*funnel) : nullptr;
        },
        closeWindow,
    };
}

// What an entry of a Rankings grid's context menu opens: on the first app's Rankings page, the first
// target whose menu `entryOf` finds an entry in (empty: none) has it picked, and `shown` finds what came up.
Surface pickedInRankings(const QString &name, std::function<QString(const PaintedTarget &)> entryOf,
                         std::function<QWidget *(Page *)> shown)
{
    return {
        name,
        [entryOf, shown](DemoWindow &demo) -> QWidget * {
            Page *page = settledPage(demo, AppSection::rankings, demo.store->ownApps().constFirst().id);
            auto *grid = page ? page->findChild<rankings::PivotGrid *>() : nullptr;
            if (!grid)
                return nullptr;
            for (const PaintedTarget &target : grid->targets().targets()) {
                if (const QString entry = entryOf(target); !entry.isEmpty()) {
                    grid->targets().pick(target.key, entry);
                    break;
                }
            }
            return shown(page);
        },
        closeWindow,
    };
}

// Settings over the window, on one pane, as the application lays it over the window's content.
Surface settingsOn(SettingsPane pane)
{
    return {
        QStringLiteral("Settings > ") + settingsPaneRawValue(pane),
        [pane](DemoWindow &demo) -> QWidget * {
            demo.state->setShowDeveloper(true);
            demo.store->setSettingsPane(pane);
            demo.store->setSettingsOpen(true);
            auto *layer = new SettingsLayer(*demo.state, *demo.store, nullptr, 12, SettingsLayer::Actions {}, demo.view.get());
            layer->setGeometry(demo.view->rect());
            layer->show();
            layer->raise();
            layer->view()->setPane(pane);
            layer->setFocus();
            return layer;
        },
        [](QWidget *layer) {
            // As the application takes it down once the store says Settings closed.
            qobject_cast<SettingsLayer *>(layer)->view()->findChild<QAbstractButton *>(QStringLiteral("closeSettings"))->click();
            delete layer;
        },
    };
}

QList<Surface> surfaces()
{
    QList<Surface> all;
    for (const SettingsPane pane : { SettingsPane::Account, SettingsPane::Apps, SettingsPane::AppStoreConnect, SettingsPane::Sync,
                                     SettingsPane::Appearance, SettingsPane::Assistants, SettingsPane::Developer })
        all.append(settingsOn(pane));
    all.append({
        QStringLiteral("quick open"),
        [](DemoWindow &demo) -> QWidget * {
            QTest::keyClick(demo.view.get(), Qt::Key_K, Qt::ControlModifier);
            return demo.view->palette();
        },
        [](QWidget *palette) { qobject_cast<MainWindowView *>(palette->window())->setQuickOpen(false); },
    });
    all.append({
        QStringLiteral("add an app"),
        [](DemoWindow &demo) -> QWidget * {
            return competitors::showAddAppSheet(demo.view->pageContext(), competitors::AddAppKind::ownApp(), demo.view.get());
        },
        closeWindow,
    });
    all.append({
        QStringLiteral("add an app, its country picker open"),
        [](DemoWindow &demo) -> QWidget * {
            auto *sheet = competitors::showAddAppSheet(demo.view->pageContext(), competitors::AddAppKind::ownApp(), demo.view.get());
            auto *country = sheet->findChild<competitors::CountryButton *>();
            if (!country || !QTest::qWaitForWindowExposed(sheet))
                return nullptr;
            country->setFocus(Qt::TabFocusReason);
            QTest::keyClick(country, Qt::Key_Space);
            return sheet;
        },
        closeWindow,
        // Only the picker is held to the screen here (the sheet is in the row above): its list scrolls,
        // so its last rows lie far below the sheet's buttons.
        [](QWidget *sheet) -> QWidget * { return sheet->findChild<competitors::CountryPicker *>(); },
    });
    all.append({
        QStringLiteral("add a competitor"),
        [](DemoWindow &demo) -> QWidget * {
            const competitors::AddAppKind kind = competitors::AddAppKind::competitorOf(demo.store->ownApps().constFirst());
            return competitors::showAddAppSheet(demo.view->pageContext(), kind, demo.view.get());
        },
        closeWindow,
    });
    all.append({
        QStringLiteral("an app's settings"),
        [](DemoWindow &demo) -> QWidget * {
            return competitors::showAppSettingsSheet(demo.view->pageContext(), demo.store->ownApps().constFirst(), [] {}, demo.view.get());
        },
        closeWindow,
    });
    all.append({
        QStringLiteral("a confirmation"),
        [](DemoWindow &demo) -> QWidget * {
            askToConfirm(*demo.view, Confirmation { QStringLiteral("Remove this search?"), QStringLiteral("Its history goes with it.") }, [] {});
            return demo.view->findChild<QMessageBox *>();
        },
        closeWindow,
    });
    all.append(funnelDetail(QStringLiteral("a funnel step's detail"), [](overview::OverviewFunnelView &funnel) {
        funnel.openRowDetail(FunnelStep::impressions);
        return funnel.rowPopover();
    }));
    all.append(funnelDetail(QStringLiteral("a funnel chip's detail"), [](overview::OverviewFunnelView &funnel) {
        funnel.openChipDetail(FunnelStep::pageViews);
        return funnel.chipPopover();
    }));
    // A day header's menu holds the day's markers (an App Store update, posts), each opening its popover.
    all.append(pickedInRankings(
        QStringLiteral("a day's marker in Rankings"),
        [](const PaintedTarget &target) {
            return target.cell && target.cell->row < 0 && !target.menu.isEmpty() ? target.menu.constFirst() : QString();
        },
        [](Page *) -> QWidget * { return QApplication::activePopupWidget(); }));
    all.append(pickedInRankings(
        QStringLiteral("removing a search"),
        [](const PaintedTarget &target) {
            const QString remove = QStringLiteral("Remove search\u2026");
            return target.menu.contains(remove) ? remove : QString();
        },
        [](Page *page) -> QWidget * { return page->findChild<QMessageBox *>(QStringLiteral("removeSearchDialog")); }));
    // The demo account runs no A/B test, so the screenshots viewer shows one of the fixture's over the window.
    all.append({
        QStringLiteral("an A/B test's screenshots"),
        [](DemoWindow &demo) -> QWidget * {
            const abtests::CardInput card = runningTestCard(QDateTime::currentDateTimeUtc());
            auto *viewer = new abtests::ABZoomView(card.test, 0, std::nullopt, nullptr, demo.view.get());
            viewer->setAttribute(Qt::WA_DeleteOnClose);
            viewer->resize(std::min(1100, demo.view->width()), std::min(860, demo.view->height()));
            viewer->open();
            return viewer;
        },
        closeWindow,
    });
    all.append({
        QStringLiteral("a search's deep dive"),
        [](DemoWindow &demo) -> QWidget * {
            const QString appId = demo.store->ownApps().constFirst().id;
            const dev::DemoKeyword keyword = demo.service.account().keywordsOf(appId).constFirst();
            demo.view->pageContext().openKeyword(appId, keyword.id, keyword.term);
            auto *sheet = demo.view->findChild<keywords::KeywordDetailView *>();
            if (sheet && !QTest::qWaitFor([sheet] { return sheet->loader()->state() == RemoteLoader::State::Content && !sheet->loader()->isLoading(); }, 60000))
                return nullptr;
            return sheet;
        },
        closeWindow,
    });
    return all;
}

} // namespace

class TestSurfaceAccess : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoWindow> m_demo;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_demo = std::make_unique<DemoWindow>();
        QVERIFY(m_demo->showAndLoad());
        QApplication::setActiveWindow(m_demo->view.get());
        QVERIFY(QTest::qWaitForWindowActive(m_demo->view.get()));
        QVERIFY(m_demo->settlePage());
    }

    void cleanupTestCase() { m_demo.reset(); }

    // Settings on each pane, each sheet and dialog the window opens, and the deep dive of a search, over
    // the real window on the demo account: every control the mouse can use there is reached by the
    // keyboard, shows it has the focus, has a name for a reader, and Tab follows the screen.
    void everySurfaceByKeyboardAndReader_data()
    {
        QTest::addColumn<int>("surface");
        const QList<Surface> all = surfaces();
        for (qsizetype i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all.at(i).name)) << int(i);
    }
    void everySurfaceByKeyboardAndReader()
    {
        QFETCH(int, surface);
        const Surface shown = surfaces().at(surface);
        QPointer<QWidget> opened = shown.open(*m_demo);
        QVERIFY2(opened, "the surface did not open");
        if (opened->isWindow()) {
            QVERIFY(QTest::qWaitForWindowExposed(opened));
            QApplication::setActiveWindow(opened);
            QVERIFY(QTest::qWaitForWindowActive(opened));
        }
        // What the surface lays out on its first turns (a pane's blocks, a sheet's rows) is in.
        QVERIFY2(settleWidgets(opened->window()), "the surface never stood still");

        const QStringList problems = accessProblems(*opened, shown.ordered ? shown.ordered(opened) : opened.data());
        shown.close(opened);
        QTRY_VERIFY(!opened || !opened->isVisible());
        QApplication::setActiveWindow(m_demo->view.get());
        for (const QString &problem : problems)
            qWarning().noquote() << problem;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(problems.size())));
    }
};

VELMORA_TEST_MAIN(TestSurfaceAccess)
#include "tst_SurfaceAccess.moc"

#include "design/AppIdentity.h"
#include "store/ErrorState.h"
#include "store/LoadingState.h"
#include "store/RemoteLoader.h"
#include "store/UpdateFailedRow.h"
#include "support/TestMain.h"
#include "support/TestShard.h"
#include "support/WidgetCensus.h"
#include "support/pages/DemoPageRig.h"
#include "support/pages/PageDrivers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <algorithm>

using namespace velmora;
using namespace velmora::test;

Q_DECLARE_METATYPE(velmora::test::PageDriver)
Q_DECLARE_METATYPE(velmora::AppSection)

namespace {

// The census paths of the blocks and of every widget they hold.
QStringList everyPagePathsUnder(const WidgetCensus &census, const QList<QWidget *> &blocks)
{
    QStringList paths;
    for (QWidget *block : blocks) {
        paths.append(census.pathOf(block));
        for (const QWidget *held : block->findChildren<QWidget *>())
            paths.append(census.pathOf(held));
    }
    return paths;
}

// The census paths outside every block the fragments name (a fragment names the block its path ends
// with, and so everything inside it too).
QStringList everyPageOutside(const QStringList &paths, const QStringList &fragments)
{
    QStringList outside;
    for (const QString &path : paths) {
        if (std::none_of(fragments.cbegin(), fragments.cend(),
                         [&](const QString &part) { return path.endsWith(part) || path.contains(part + QLatin1Char('/')); }))
            outside.append(path);
    }
    return outside;
}

// A census list for a failure's message: how many widgets, and the outermost of them (those whose
// parent is not listed too).
QString everyPageListed(const QStringList &paths)
{
    QStringList outermost;
    for (const QString &path : paths) {
        const bool held = std::any_of(paths.cbegin(), paths.cend(), [&](const QString &other) {
            return path.startsWith(other + QLatin1Char('/'));
        });
        if (!held && !outermost.contains(path))
            outermost.append(path);
    }
    return QString::number(paths.size()) + QStringLiteral(" widgets, in:\n  ") + outermost.mid(0, 24).join(QStringLiteral("\n  "));
}

// A spinner of the page's that is on screen.
bool everyPageShowsSpinner(const Page &page)
{
    const QList<LoadingState *> spinners = page.findChildren<LoadingState *>();
    return std::any_of(spinners.cbegin(), spinners.cend(), [](const LoadingState *spinner) { return spinner->isVisible(); });
}

// Whether the page shows the name anywhere the user sees it (a label, a button, a painted row's
// accessible name).
bool everyPageShowsName(const Page &page, const QString &name)
{
    for (const QWidget *widget : page.findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        QString text = widget->accessibleName();
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            text += u' ' + label->text();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            text += u' ' + button->text();
        if (text.contains(name))
            return true;
    }
    return false;
}

} // namespace

namespace {

// The pages run split over processes, so that the waits of one page's loads overlap with another's
// work and no process nears the test timeout.
TestShard pageShard()
{
    return testShard("VELMORA_PAGE_SHARD");
}

} // namespace

class tst_EveryPageUpdates final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Every page the registry makes, over the service's demo account: the user acts on it; the same
    // answers again make and take no widget; a changed answer takes only the blocks whose keys left and
    // leaves what the user did as it was; another period keeps the page on screen with the same body;
    // a failed reload keeps what is shown and says so.
    void everyPageUpdatesInPlace_data()
    {
        QTest::addColumn<PageDriver>("driver");
        const TestShard shard = pageShard();
        for (qsizetype i = 0; i < pageDrivers().size(); ++i) {
            if (shard.takes(i))
                QTest::newRow(qPrintable(pageDrivers().at(i).name)) << pageDrivers().at(i);
        }
    }

    void everyPageUpdatesInPlace()
    {
        QFETCH(PageDriver, driver);
        DemoPageRig rig;
        QVERIFY(rig.open());
        Page &page = rig.make(driver.section, driver.allApps);
        QVERIFY(rig.settle(driver.ready));
        const QPointer<QWidget> body = driver.body(page);
        QVERIFY(body);
        QVERIFY(body->isVisible());
        PageDriver::Probe probe = [] { };
        if (driver.act)
            driver.act(page, probe);
        if (QTest::currentTestFailed())
            return;
        // A pick may cross-fade the block it changed; the fade's layer goes on its own.
        QTRY_VERIFY(page.findChildren<QWidget *>(QStringLiteral("crossFadeLayer")).isEmpty());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The same answers again.
        {
            WidgetCensus census(&page);
            QVERIFY(rig.refresh(driver.ready));
            QString problem;
            if (!census.gone().isEmpty())
                problem += QStringLiteral("gone: ") + everyPageListed(census.gone()) + u'\n';
            if (!census.born().isEmpty())
                problem += QStringLiteral("made: ") + everyPageListed(census.born());
            if (const QString fault = driver.knownFaults.value(PageDriver::sameAnswers); !fault.isEmpty() && !problem.isEmpty())
                QEXPECT_FAIL("", qPrintable(fault), Continue);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            probe();
            if (QTest::currentTestFailed())
                return;
        }

        // A changed answer: one block's figures moved, one keyed block left.
        if (driver.change) {
            const QString appId = rig.ownApps().constFirst().id;
            QJsonObject changed = rig.answer(appId, driver.view);
            QVERIFY(!changed.isEmpty());
            driver.change(changed);
            rig.serve(appId, driver.view, changed);
            WidgetCensus census(&page);
            const QList<QWidget *> leavingBlocks = driver.leaving ? driver.leaving(page) : QList<QWidget *>();
            QVERIFY(!leavingBlocks.contains(nullptr));
            QList<QPointer<QWidget>> leaving(leavingBlocks.cbegin(), leavingBlocks.cend());
            const QStringList leavingPaths = everyPagePathsUnder(census, leavingBlocks);
            QVERIFY(rig.refresh(driver.ready));
            QString problem;
            for (const QPointer<QWidget> &block : leaving) {
                if (block && page.isAncestorOf(block))
                    problem += QStringLiteral("stayed: ") + census.pathOf(block) + u'\n';
            }
            // Each leaving widget accounts for one gone path; what is left over went without its key leaving.
            QStringList gone = census.gone();
            for (const QString &path : leavingPaths)
                gone.removeOne(path);
            if (const QStringList wentElse = everyPageOutside(gone, driver.remadeOnNewFigures); !wentElse.isEmpty())
                problem += QStringLiteral("gone: ") + everyPageListed(wentElse) + u'\n';
            if (const QStringList madeElse = everyPageOutside(census.born(), driver.remadeOnNewFigures); !madeElse.isEmpty())
                problem += QStringLiteral("made: ") + everyPageListed(madeElse);
            if (const QString fault = driver.knownFaults.value(PageDriver::changedAnswer); !fault.isEmpty() && !problem.isEmpty())
                QEXPECT_FAIL("", qPrintable(fault), Continue);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QCOMPARE(driver.body(page), body.data());
            probe();
            if (QTest::currentTestFailed())
                return;
        }

        // Another period: what is shown stays while it loads, under a thin progress line.
        page.setPeriod(OverviewPeriod::week);
        QVERIFY(!everyPageShowsSpinner(page));
        for (const RemoteLoader *loader : page.findChildren<RemoteLoader *>()) {
            if (!loader->isVisible())
                continue;
            const RemoteLoader::State state = loader->state();
            QVERIFY(state == RemoteLoader::State::Content || state == RemoteLoader::State::Refreshing);
            if (state == RemoteLoader::State::Refreshing) {
                const QWidget *line = loader->findChild<QWidget *>(QStringLiteral("updateProgress"));
                QVERIFY(line && line->isVisible());
            }
        }
        QCOMPARE(driver.body(page), body.data());
        QVERIFY(body->isVisible());
        QVERIFY(rig.settle(driver.ready));
        QVERIFY(!everyPageShowsSpinner(page));
        QCOMPARE(driver.body(page), body.data());
        QVERIFY(body->isVisible());
        probe();
        if (QTest::currentTestFailed())
            return;

        // A reload that fails keeps the page; each of its loaders says so in one line.
        QList<RemoteLoader *> loaders = page.findChildren<RemoteLoader *>();
        loaders.removeIf([](const RemoteLoader *loader) { return !loader->isVisible() || !loader->shownKey(); });
        if (loaders.isEmpty())
            return;
        rig.failAskedViews();
        (void)rig.store().refresh();
        page.setGeneration(rig.store().generation());
        for (RemoteLoader *loader : loaders) {
            QTRY_VERIFY_WITH_TIMEOUT(loader->errorText().has_value(), 15000);
            QVERIFY(!loader->findChild<ErrorState *>()->isVisible());
            const auto *row = loader->findChild<UpdateFailedRow *>();
            QVERIFY(row && row->isVisible());
        }
        QCoreApplication::sendPostedEvents();
        QVERIFY(!everyPageShowsSpinner(page));
        QCOMPARE(driver.body(page), body.data());
        QVERIFY(body->isVisible());
        probe();
    }

    // Every page All apps shows, open while the own apps change: an app added is asked for at once and
    // shown, an app removed is asked for no more, not even by the next refresh, and is no longer shown.
    // A page that asks nothing per app (it reads the store) or names no app is held to the rest.
    void everyAllAppsPageFollowsTheOwnApps_data()
    {
        QTest::addColumn<AppSection>("section");
        QList<AppSection> sections;
        for (const PageDriver &driver : pageDrivers()) {
            // The overview of all apps reads the account's views, not the apps' own.
            if (driver.allApps || !hasAllAppsView(driver.section) || driver.section == AppSection::overview
                || sections.contains(driver.section))
                continue;
            sections.append(driver.section);
            if (pageShard().takes(sections.size() - 1))
                QTest::newRow(qPrintable(rawValue(driver.section))) << driver.section;
        }
    }

    void everyAllAppsPageFollowsTheOwnApps()
    {
        QFETCH(AppSection, section);
        DemoPageRig rig;
        QVERIFY(rig.open());
        const QList<TrackedApp> own = rig.ownApps();
        QVERIFY(own.size() >= 3);
        const TrackedApp &first = own.at(0);
        const TrackedApp &second = own.at(1);
        const TrackedApp &third = own.at(2);

        Page &page = rig.make(section, true, { first, second });
        QVERIFY(rig.settle());
        QVERIFY(rig.askedFor(third, 0).isEmpty());
        QVERIFY(!everyPageShowsName(page, shortAppName(third.name)));
        const bool asksPerApp = !rig.askedFor(first, 0).isEmpty();
        const bool namesApps = everyPageShowsName(page, shortAppName(second.name));

        // An app added (in Settings, or by a sync) while the page is open.
        qsizetype mark = rig.requestMark();
        page.setOwnApps({ first, second, third });
        QVERIFY(rig.settle());
        if (asksPerApp)
            QTRY_VERIFY2_WITH_TIMEOUT(!rig.askedFor(third, mark).isEmpty(), "the added app was not asked for", 15000);
        if (namesApps)
            QTRY_VERIFY2(everyPageShowsName(page, shortAppName(third.name)), "the added app is not shown");
        QVERIFY(!everyPageShowsSpinner(page));

        // An app removed: neither the change nor the next refresh asks for it.
        mark = rig.requestMark();
        page.setOwnApps({ first, third });
        QVERIFY(rig.settle());
        QVERIFY(rig.refresh());
        if (asksPerApp)
            QTRY_VERIFY_WITH_TIMEOUT(!rig.askedFor(first, mark).isEmpty() && !rig.askedFor(third, mark).isEmpty(), 15000);
        QVERIFY(rig.settle());
        const QByteArrayList removed = rig.askedFor(second, mark);
        QVERIFY2(removed.isEmpty(), removed.join('\n').constData());
        if (namesApps) {
            QVERIFY2(!everyPageShowsName(page, shortAppName(second.name)), "the removed app is still shown");
            QVERIFY(everyPageShowsName(page, shortAppName(third.name)));
        }
        QVERIFY(!everyPageShowsSpinner(page));
    }
};

VELMORA_TEST_MAIN(tst_EveryPageUpdates)
#include "tst_EveryPageUpdates.moc"

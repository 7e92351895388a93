#include "design/Appearance.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/IconImageCache.h"
#include "pages/shared/SharedAppFilter.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "support/EventLoopWait.h"
#include "support/Gallery.h"
#include "support/TestMain.h"
#include "window/LoopbackWindow.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h"
#include "window/Sidebar.h"
#include "window/WindowToolbar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace velmora::test;

namespace {

// Two own apps and one competitor of a1. Tests count on both own apps, on their order, and on the
// colon in "Alpha: Notes", which the sidebar header shortens to "Notes".
const QByteArray kOverview = R"({"apps":[
    {"id":"a1","name":"Alpha: Notes","app_store_id":11,"country":"us","is_competitor":false},
    {"id":"a2","name":"Beta","app_store_id":12,"country":"us","is_competitor":false},
    {"id":"c1","name":"Rival","app_store_id":13,"country":"us","is_competitor":true,"competes_with_app_id":"a1"}],
    "account":{"firstName":"Ann","email":"ann@example.com"}})";

// A window on a store that talks to a loopback service.
// A page with a control of its own for the toolbar.
class AccessoryPage final : public Page
{
public:
    AccessoryPage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
        : Page(context, target, feed)
    {
        // Made without a parent. Once the page is shown the toolbar is the parent, and the button
        // is destroyed after the page has gone.
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("pageAccessory"));
        setToolbarAccessory(button);
    }
};

// The window opens inside the constructor, so whatever must be there from the start, the page
// maker or a stored period, comes in as an argument. Routes can still be added between
// construction and showAndLoad.
struct WindowFixture : LoopbackWindow
{
    // Without a stored period the setting is not written at all, which differs from storing some
    // value the window does not know.
    explicit WindowFixture(PageMaker makePage = {}, const std::optional<QString> &storedPeriod = std::nullopt)
    {
        // Written before open(), so the window finds the period when it is built.
        if (storedPeriod)
            settings.setValue(SettingKey::overviewPeriod, *storedPeriod);
        fake.on("GET", "/api/v1/mac/overview", FakeReply::json(kOverview));
        // Requests for an app's data get a 404 at once, unless a test registers a path of its own
        // below this prefix, as the quick open test does for a1's rankings.
        fake.onPrefix("GET", "/api/v1/mac/apps/", [](const RecordedRequest &) { return FakeReply::json("{}", 404); });
        open(std::move(makePage));
    }

    // Reads the tooltips, which carry the full app names, in the order findChildren meets the
    // tiles. Comparing the whole list therefore checks names, order and that no extra tile is
    // there.
    QStringList tileHelps() const
    {
        QStringList helps;
        for (const auto *tile : view->sidebar()->findChildren<SidebarTile *>())
            helps.append(tile->toolTip());
        return helps;
    }
};

// Three own apps, two of them with icons the service serves, and a competitor with one.
struct IconWindow : LoopbackWindow
{
    // The icon addresses must point at the fake service, whose address is known only at run time,
    // so the overview is put together here and not kept as a constant.
    IconWindow()
    {
        const QString base = fake.url().toString();
        // One arg() call fills each %1 with the same base. The base loses a trailing slash first,
        // since the template adds its own before "icons".
        const QByteArray overview = QStringLiteral(R"({"apps":[
            {"id":"a1","name":"Alpha","app_store_id":11,"country":"us","is_competitor":false,"icon_url":"%1/icons/a1.png"},
            {"id":"a2","name":"Beta","app_store_id":12,"country":"us","is_competitor":false,"icon_url":"%1/icons/a2.png"},
            {"id":"a3","name":"Gamma","app_store_id":14,"country":"us","is_competitor":false},
            {"id":"c1","name":"Rival","app_store_id":13,"country":"us","is_competitor":true,"competes_with_app_id":"a1",
             "icon_url":"%1/icons/c1.png"}],
            "account":{"firstName":"Ann","email":"ann@example.com"}})").arg(base.endsWith(u'/') ? base.chopped(1) : base).toUtf8();
        fake.on("GET", "/api/v1/mac/overview", FakeReply::json(overview));
        fake.onPrefix("GET", "/api/v1/mac/apps/", [](const RecordedRequest &) { return FakeReply::json("{}", 404); });
        // Each served icon has a colour of its own, so they can be told apart in the gallery's
        // pictures. There is no entry for a3, which has no icon_url in the overview.
        const std::pair<const char *, QColor> icons[] { { "a1", QColor(0x2f, 0x80, 0xed) }, { "a2", QColor(0xf2, 0x99, 0x4a) },
                                                        { "c1", QColor(0x27, 0xae, 0x60) } };
        for (const auto &[id, colour] : icons) {
            QImage image(60, 60, QImage::Format_RGB32);
            image.fill(colour);
            QByteArray png;
            // The image is encoded into memory: the buffer writes straight into png, and has to be
            // open for writing before save() is called.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            fake.on("GET", QByteArray("/icons/") + id + ".png", FakeReply::text(png, 200, "image/png"));
        }
        open();
    }
};

// A page that keeps what the user typed and counts what the window fed it.
class DemoPage final : public Page
{
public:
    DemoPage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
        : Page(context, target, feed)
        , field(new QLineEdit(this))
    {
    }

    // The text typed here lives in this widget alone. If the window replaced the page instead of
    // feeding it, the text would be lost, and that is what the test looks for.
    QLineEdit *field;
    // The counters go up only in the hooks below, so 0 means that nothing was fed after
    // construction and 1 means exactly one feed of that kind.
    int periods = 0;
    int ownAppLists = 0;
    int numbers = 0;
    int generations = 0;
    // Lets a test publish a country after the page is already open; the toolbar's country menu
    // appears as a result.
    void publishCountry(const QString &code) { setToolbarCountry(ToolbarCountry { code, { QStringLiteral("us"), QStringLiteral("gb") }, {} }); }

protected:
    void periodChanged() override { ++periods; }
    void ownAppsChanged() override { ++ownAppLists; }
    void stageNumbersChanged() override { ++numbers; }
    void generationChanged() override { ++generations; }
};

// Makes a DemoPage for revenue and ratings and notes its target, so built.size() is the number of
// pages made so far. Other sections get null and are not counted. The maker keeps the bare
// pointer, so the list must outlive the window.
PageMaker demoPages(QList<PageTarget> *built)
{
    return [built](const PageContext &context, const PageTarget &target, const PageFeed &feed) -> Page * {
        if (target.section != AppSection::revenue && target.section != AppSection::ratings)
            return nullptr;
        built->append(target);
        return new DemoPage(context, target, feed);
    };
}

// A Keywords tab standing in for the real ones: it records the app filter the window hands it and
// keeps the window's callback for the user's picks.
class FilterPage final : public Page, public SharedAppFilter
{
public:
    FilterPage(const PageContext &context, const PageTarget &target, const PageFeed &feed,
               QList<std::optional<QString>> *given, Picked *picked)
        : Page(context, target, feed)
        , m_given(given)
        , m_picked(picked)
    {
    }

    // Adds one entry for each binding, nullopt meaning no narrowing, and overwrites the stored
    // callback. *m_picked is thus the newest page's callback; a test that needs an older one has
    // to copy it first.
    void bindAppFilter(const std::optional<QString> &filter, Picked picked) override
    {
        m_given->append(filter);
        *m_picked = std::move(picked);
    }

private:
    // Both pointers lead to the test's own variables. They outlast this page, so the results can
    // still be read after the window has replaced it.
    QList<std::optional<QString>> *m_given;
    Picked *m_picked;
};

// Keywords tabs that record the filters the window hands them; no other page.
PageMaker filterPages(QList<std::optional<QString>> *given, SharedAppFilter::Picked *picked)
{
    // Metadata and wording are the two Keywords tabs, and both write to the same list. Its order
    // is therefore the order in which the window bound filters across tabs and apps.
    return [given, picked](const PageContext &context, const PageTarget &target, const PageFeed &feed) -> Page * {
        if (target.section != AppSection::metadata && target.section != AppSection::wording)
            return nullptr;
        return new FilterPage(context, target, feed, given, picked);
    };
}

// An app's overview standing in for the real one: tall, with its funnel far down, and saying when its
// content came in as the real page does.
class FunnelPage final : public Page
{
public:
    FunnelPage(const PageContext &context, const PageTarget &target, const PageFeed &feed)
        : Page(context, target, feed)
        , funnel(new QWidget(this))
    {
        // The fixed height makes the page taller than the window, so there is something to scroll,
        // and the funnel starts 1200 pixels down, below the top of the page.
        setMinimumHeight(3000);
        funnel->setObjectName(QStringLiteral("funnel"));
        funnel->setGeometry(0, 1200, 100, 100);
    }
    // Called by the test, not by the constructor, so the moment the content arrives is under its
    // control. The callback may be empty and is tested first; the page passes itself as the one
    // whose content came in.
    void contentIn()
    {
        if (context().contentShown)
            context().contentShown(this);
    }

    QWidget *funnel;
};

} // namespace

// Qt Test runs the private slots as test functions. initTestCase comes once before the others, and
// a slot whose name ends in _data fills the table for the test of the same name.
class TestMainWindowView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fonts are installed before the first window is built, so texts are measured and drawn
    // with them from the start.
    void initTestCase() { installDesignFonts(); }

    void listsTheOwnAppsAndMovesWithTheArrowKeys()
    {
        WindowFixture f;
        QVERIFY(f.showAndLoad());
        // The competitor c1 is in the payload but has no tile: the sidebar lists own apps only,
        // between the all-apps tile and the one that adds an app.
        QTRY_COMPARE(f.tileHelps(), (QStringList { QStringLiteral("All apps"), QStringLiteral("Alpha: Notes"),
                                                   QStringLiteral("Beta"), QStringLiteral("Add an app") }));
        const auto *header = f.view->sidebar()->findChild<QLabel *>(QStringLiteral("sidebarHeader"));
        QVERIFY(header);
        QCOMPARE(header->text(), QStringLiteral("All apps"));
        // While all apps are shown, navigation still names an app: the first own one, a1.
        QCOMPARE(f.view->navigation().appId, std::optional<QString>(QStringLiteral("a1")));

        Sidebar *sidebar = f.view->sidebar();
        sidebar->setFocus();
        // The window starts on the overview row, so one step down lands on releases.
        QTest::keyClick(sidebar, Qt::Key_Down);
        QCOMPARE(f.view->navigation().selection, std::optional<AppSection>(AppSection::releases));
        QTest::keyClick(sidebar, Qt::Key_Up);
        QTest::keyClick(sidebar, Qt::Key_Up); // already first: nothing changes
        QCOMPARE(f.view->navigation().selection, std::optional<AppSection>(AppSection::overview));

        // Picking one app shows its short name; the page stays.
        f.view->openPage(AppSection::ratings, QStringLiteral("a1"));
        QCOMPARE(header->text().isEmpty(), false);
        const auto *shownHeader = f.view->sidebar()->findChild<QLabel *>(QStringLiteral("sidebarHeader"));
        // The header shows only the part after the colon, and the tooltip keeps the full name.
        QCOMPARE(shownHeader->text(), QStringLiteral("Notes"));
        QCOMPARE(shownHeader->toolTip(), QStringLiteral("Alpha: Notes"));
    }

    void quickOpenGoesToTheTypedPage()
    {
        WindowFixture f;
        QVERIFY(f.showAndLoad());
        f.store->toggleQuickOpen();
        QVERIFY(f.view->quickOpenShown());
        QuickOpenPalette *palette = f.view->palette();
        // These letters make A/B tests the highlighted result, so Return opens it without any
        // arrow key.
        QTest::keyClicks(palette->field(), QStringLiteral("ppo"));
        QTest::keyClick(palette->field(), Qt::Key_Return);
        QVERIFY(!f.view->quickOpenShown());
        QCOMPARE(f.view->navigation().selection, std::optional<AppSection>(AppSection::abTests));
        // The fixture was given no page maker, yet a Page for the section stands in the content
        // area.
        const Page *page = f.view->pageContent()->findChild<Page *>();
        QVERIFY(page);
        QCOMPARE(page->target().section, AppSection::abTests);

        // Each opening starts empty, and a toggle while the settings are shown opens nothing.
        f.store->toggleQuickOpen();
        QCOMPARE(f.view->palette()->field()->text(), QString());
        // The second toggle closes the palette again, so the check after the settings open starts
        // from a hidden palette.
        f.store->toggleQuickOpen();
        QVERIFY(!f.view->quickOpenShown());
        f.store->setSettingsOpen(true);
        // One entry in all: showing the settings was announced once, and the palette's toggles
        // before it announced nothing.
        QCOMPARE(f.presented, QList<bool> { true });
        f.store->toggleQuickOpen();
        QVERIFY(!f.view->quickOpenShown());
    }

    // A reader hears the rows as items of a list, the highlighted one selected, and pressing one goes
    // where a click goes.
    void aReaderPicksAQuickOpenRow()
    {
        WindowFixture f;
        QVERIFY(f.showAndLoad());
        f.store->toggleQuickOpen();
        QuickOpenPalette *palette = f.view->palette();
        QVERIFY(palette);
        QTest::keyClicks(palette->field(), QStringLiteral("ppo"));
        // Delivers the events the typing has queued, so the rows match the typed text before they
        // are read.
        QCoreApplication::sendPostedEvents();
        QList<QWidget *> rows = palette->findChildren<QWidget *>(QStringLiteral("quickOpenRow"));
        // findChildren also returns rows that are hidden at the moment. Only those on screen count
        // as results.
        rows.removeIf([](const QWidget *row) { return !row->isVisible(); });
        QVERIFY(!rows.isEmpty());
        // Collects the name of each row that reports itself selected. Comparing the whole list
        // with a single title fails both when no row is selected and when more than one is.
        QStringList selected;
        QAccessibleInterface *abTests = nullptr;
        for (QWidget *row : std::as_const(rows)) {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(row);
            QCOMPARE(node->role(), QAccessible::ListItem);
            QVERIFY(!node->text(QAccessible::Name).isEmpty());
            if (node->state().selected)
                selected << node->text(QAccessible::Name);
            if (node->text(QAccessible::Name) == sectionTitle(AppSection::abTests))
                abTests = node;
        }
        QCOMPARE(selected, QStringList { palette->results().at(palette->highlighted()).title });
        QVERIFY(abTests && abTests->actionInterface());
        // Presses the row through its accessibility interface, with no mouse or key event, so this
        // covers the path a screen reader takes.
        abTests->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!f.view->quickOpenShown());
        QCOMPARE(f.view->navigation().selection, std::optional<AppSection>(AppSection::abTests));
    }

    void storeRequestsOpenPages()
    {
        WindowFixture f;
        QVERIFY(f.showAndLoad());
        // The wording section has no sidebar row of its own. Asking for it selects metadata and
        // switches that page to its pairs tab.
        f.store->setOpenSectionRequested(QStringLiteral("wording"));
        // The window has taken the request and cleared it by the time the setter returns, so no
        // waiting is needed here.
        QCOMPARE(f.store->openSectionRequested(), std::optional<QString>());
        QCOMPARE(f.view->navigation().selection, std::optional<AppSection>(AppSection::metadata));
        QCOMPARE(f.view->navigation().keywordsTab, KeywordsTab::pairs);
        QVERIFY(f.view->pageContent()->findChild<QWidget *>(QStringLiteral("wordingSection")));
    }

    // The toolbar shows an unknown stored period as 30D without writing it; only a click stores one.
    void periodSegmentsStoreWhatTheUserPicks()
    {
        // "weekly" is not the name of a segment. The window has to fall back to month for display,
        // while the stored text stays as it was until the first click.
        WindowFixture f({}, QStringLiteral("weekly"));
        QVERIFY(f.showAndLoad());
        f.view->openPage(AppSection::downloads, QStringLiteral("a1"));
        // Looks the button up by its raw period name, for example "period-month" for "month", and
        // returns null if there is no such button.
        const auto segment = [&f](const char *raw) {
            return f.view->findChild<QAbstractButton *>(QStringLiteral("period-") + QLatin1String(raw));
        };
        QVERIFY(segment("month"));
        QVERIFY(segment("month")->isChecked());
        QCOMPARE(f.settings.string(SettingKey::overviewPeriod), std::optional<QString>(QStringLiteral("weekly")));
        segment("all")->click();
        QCOMPARE(f.settings.string(SettingKey::overviewPeriod), std::optional<QString>(QStringLiteral("all")));
        QVERIFY(segment("all")->isChecked());
        segment("quarter")->click();
        QCOMPARE(f.settings.string(SettingKey::overviewPeriod), std::optional<QString>(QStringLiteral("quarter")));
        // Choosing quarter also releases all: the segments are exclusive.
        QVERIFY(!segment("all")->isChecked());
    }

    // The all-apps Overview carries the period segments and the apps' stacked icon; a click switches
    // the live page's period without building it again. An app's overview without a period has neither.
    void allAppsOverviewHasSegmentsThatSwitchItsPeriod()
    {
        WindowFixture f;
        QVERIFY(f.showAndLoad());
        auto *segments = f.view->findChild<QWidget *>(QStringLiteral("periodSegments"));
        auto *icon = f.view->findChild<QWidget *>(QStringLiteral("titleIcon"));
        QVERIFY(segments && icon);
        QTRY_VERIFY(f.view->page());
        // Kept to compare addresses later: the same pointer after a click shows that the period
        // was fed to the existing page and no new one was made.
        Page *page = f.view->page();
        QCOMPARE(page->target().section, AppSection::overview);
        QVERIFY(page->target().allApps);
        QVERIFY(segments->isVisible());
        QVERIFY(icon->isVisible());

        f.view->findChild<QAbstractButton *>(QStringLiteral("period-week"))->click();
        QCOMPARE(f.view->page(), page);
        QCOMPARE(page->period(), OverviewPeriod::week);
        f.view->findChild<QAbstractButton *>(QStringLiteral("period-year"))->click();
        QCOMPARE(page->period(), OverviewPeriod::year);

        // An app's page shows the app's own icon in place of the stacked one.
        f.view->openPage(AppSection::countries, QStringLiteral("a1"));
        // The segments and the stacked icon are hidden, not destroyed, when an app's page opens,
        // so the pointers taken at the start still serve.
        QVERIFY(!segments->isVisible());
        QVERIFY(!icon->isVisible());
        auto *appIcon = f.view->findChild<QWidget *>(QStringLiteral("titleAppIcon"));
        QVERIFY(appIcon && appIcon->isVisible());
    }

    // The toolbar's icon before the title: the first two own apps' icons on every page of all apps,
    // the shown app's own on an app's or a competitor's page (its empty look without an address).
    void toolbarShowsTheIconsOfWhatThePageIsAbout_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("app"); // empty: all apps
        QTest::addColumn<QString>("competitor");
        QTest::addColumn<QStringList>("stacked"); // icon file of each stacked icon; none: no stacked icon
        QTest::addColumn<QString>("own"); // icon file of the app's icon; "-": no app icon; empty: no address
        // IconWindow has three own apps, and Gamma, the third, is left out here. A stack that took
        // every own app would yield a third entry and fail the comparison.
        const QStringList firstTwo { QStringLiteral("a1.png"), QStringLiteral("a2.png") };
        QTest::newRow("all apps overview") << QStringLiteral("overview") << QString() << QString() << firstTwo << QStringLiteral("-");
        QTest::newRow("all apps downloads") << QStringLiteral("downloads") << QString() << QString() << firstTwo << QStringLiteral("-");
        QTest::newRow("all apps stage page") << QStringLiteral("stage-downloads") << QString() << QString() << firstTwo
                                             << QStringLiteral("-");
        QTest::newRow("all apps keywords") << QStringLiteral("metadata") << QString() << QString() << firstTwo << QStringLiteral("-");
        QTest::newRow("an app's overview") << QStringLiteral("overview") << QStringLiteral("a2") << QString() << QStringList()
                                           << QStringLiteral("a2.png");
        QTest::newRow("an app's page") << QStringLiteral("countries") << QStringLiteral("a1") << QString() << QStringList()
                                       << QStringLiteral("a1.png");
        // The app's icon is expected to be visible with no address and no image. An empty value in
        // the last column means exactly that, while "-" would mean that the icon is hidden.
        QTest::newRow("an app without an icon") << QStringLiteral("downloads") << QStringLiteral("a3") << QString() << QStringList()
                                                << QString();
        // The page is first opened for a1 and the competitor is then opened on top of it, so the
        // icon has to change from a1.png to c1.png.
        QTest::newRow("a competitor") << QStringLiteral("competitors") << QStringLiteral("a1") << QStringLiteral("c1") << QStringList()
                                      << QStringLiteral("c1.png");
    }

    void toolbarShowsTheIconsOfWhatThePageIsAbout()
    {
        QFETCH(QString, page);
        QFETCH(QString, app);
        QFETCH(QString, competitor);
        QFETCH(QStringList, stacked);
        QFETCH(QString, own);
        // Set as the shared cache before the window is built, and declared before it so that the
        // window is destroyed first. Each row gets a new cache, so no icon is left over from the
        // row before.
        IconImageCache icons(std::make_shared<CurlTransport>());
        IconImageCache::setShared(&icons);
        IconWindow f;
        QVERIFY(f.showAndLoad(4));
        // With neither an app nor another section to open, the window stays on the all-apps
        // overview it started with.
        if (!app.isEmpty())
            f.view->openPage(*appSectionFromRaw(page), app);
        else if (page != QStringLiteral("overview"))
            f.view->openPage(*appSectionFromRaw(page));
        // Uses the callback the window gives to its pages, so the competitor opens the way a page
        // would open it.
        if (!competitor.isEmpty())
            f.view->pageContext().openCompetitor(competitor);
        auto *toolbar = f.view->findChild<WindowToolbar *>();
        QVERIFY(toolbar);
        QCOMPARE(toolbar->titleIcon()->isVisible(), !stacked.isEmpty());
        if (!stacked.isEmpty()) {
            QStringList shown;
            // Compares file names in child order, so both the choice of apps and their order in
            // the stack are checked. An icon without an address adds an empty string.
            for (const AppStoreIcon *icon : toolbar->titleIcon()->findChildren<AppStoreIcon *>())
                shown.append(icon->url() ? icon->url()->fileName() : QString());
            QCOMPARE(shown, stacked);
        }
        QCOMPARE(toolbar->titleAppIcon()->isVisible(), own != QStringLiteral("-"));
        if (own != QStringLiteral("-")) {
            const std::optional<QUrl> url = toolbar->titleAppIcon()->url();
            // A missing address becomes an empty string, which is how the table writes it: for a3
            // both sides are empty.
            QCOMPARE(url ? url->fileName() : QString(), own);
            // The icon is fetched over HTTP, so its image comes later than its address and has to
            // be waited for. For a3 the expected value is false and the check passes at once.
            QTRY_COMPARE(toolbar->titleAppIcon()->hasImage(), !own.isEmpty());
        }
        IconImageCache::setShared(nullptr);
    }

    // A page's toolbar control shows beside the period segments while the page does and goes with it.
    void aPagesToolbarControlComesAndGoesWithThePage()
    {
        // Only rankings gets a page with a control; countries gets none from this maker, so moving
        // there has to empty the toolbar's place.
        WindowFixture f([](const PageContext &context, const PageTarget &target, const PageFeed &feed) -> Page * {
            if (target.section == AppSection::rankings)
                return new AccessoryPage(context, target, feed);
            return nullptr;
        });
        QVERIFY(f.showAndLoad());
        auto *toolbar = f.view->findChild<WindowToolbar *>();
        QVERIFY(toolbar);
        f.view->openPage(AppSection::rankings, QStringLiteral("a1"));
        // A QPointer turns null when its object is destroyed, which makes the end of the button
        // visible to the test.
        QPointer<QWidget> control = toolbar->pageAccessory();
        QVERIFY(control);
        QCOMPARE(control->objectName(), QStringLiteral("pageAccessory"));
        QCOMPARE(control->parentWidget(), toolbar);
        QVERIFY(control->isVisible());

        f.view->openPage(AppSection::countries, QStringLiteral("a1"));
        // The toolbar lets go of the control at once, but the button itself is deleted later, so
        // its end is waited for separately.
        QVERIFY(!toolbar->pageAccessory());
        QTRY_VERIFY(!control);
    }

    void keywordsTabsSwitchTheTab()
    {
        WindowFixture f;
        QVERIFY(f.showAndLoad());
        f.view->openPage(AppSection::metadata, QStringLiteral("a1"));
        auto *pairs = f.view->pageContent()->findChild<QAbstractButton *>(QStringLiteral("keywordsTab-pairs"));
        QVERIFY(pairs);
        QVERIFY(!pairs->isChecked());
        pairs->click();
        QCOMPARE(f.view->navigation().keywordsTab, KeywordsTab::pairs);
        // The click replaces the content, so the tab's button is looked up again below and not
        // reached through the earlier pointer.
        QTRY_VERIFY(f.view->pageContent()->findChild<QWidget *>(QStringLiteral("wordingSection")));
        QVERIFY(f.view->pageContent()->findChild<QAbstractButton *>(QStringLiteral("keywordsTab-pairs"))->isChecked());
    }

    // The one app the Keywords tabs narrow to is kept by the window for the page's apps: the other tab
    // opens narrowed the same, the pick comes back when the page is opened again, one app's page
    // starts from its own, and the callback of a page that went writes nowhere.
    void keywordsFilterIsKeptForThePagesApps()
    {
        // Over the whole test this list becomes none, a2, a2, none, a2: first opening, other tab,
        // opened again, a1's own page, back to all apps.
        QList<std::optional<QString>> given;
        SharedAppFilter::Picked picked;
        WindowFixture f(filterPages(&given, &picked));
        QVERIFY(f.showAndLoad(2));
        const std::optional<QString> second(QStringLiteral("a2"));
        f.view->openPage(AppSection::metadata);
        QCOMPARE(given, (QList<std::optional<QString>> { std::nullopt }));
        // Stands for the user picking Beta in the tab's filter.
        picked(second);

        f.view->pageContent()->findChild<QAbstractButton *>(QStringLiteral("keywordsTab-pairs"))->click();
        QTRY_COMPARE(given.size(), 2);
        QCOMPARE(given.last(), second);
        // Copied now, because the next page that is bound overwrites picked. The copy belongs to a
        // tab that is about to go.
        const SharedAppFilter::Picked fromAGonePage = picked;

        // The maker has no page for revenue, so nothing is bound and the list stays at two entries
        // until metadata opens again.
        f.view->openPage(AppSection::revenue);
        f.view->openPage(AppSection::metadata);
        QTRY_COMPARE(given.size(), 3);
        QCOMPARE(given.last(), second);

        f.view->openPage(AppSection::metadata, QStringLiteral("a1"));
        QTRY_COMPARE(given.size(), 4);
        QCOMPARE(given.last(), std::nullopt);
        // Deletes the pages that wait for it, so that the call below really comes from a page that
        // no longer exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // If this call still reached the window, a1 would become a kept pick. The last check finds
        // a2 for all apps, so it changed nothing there.
        fromAGonePage(QStringLiteral("a1"));

        f.view->sidebar()->findChild<QAbstractButton *>(QStringLiteral("tile-all"))->click();
        QTRY_COMPARE(given.size(), 5);
        QCOMPARE(given.last(), second);
    }

    // Search answers that arrive while the palette is open go into its kept list: the list under the
    // scroll area is the same, and the row the user highlighted far down stays highlighted and in view.
    void quickOpenKeepsItsPlaceWhileSearchesArrive()
    {
        WindowFixture f;
        // The answer is held back for 400 ms, so the palette can be opened, scrolled and measured
        // while it has no search rows. Both terms contain the "e" typed below and so match.
        f.fake.on("GET", "/api/v1/mac/apps/a1/rankings",
                  [](const RecordedRequest &) {
                      FakeReply reply = FakeReply::json(R"({"rows":[{"keywordId":"k1","term":"e notes","currentRank":3},
                          {"keywordId":"k2","term":"e journal","currentRank":null}]})");
                      reply.delay = std::chrono::milliseconds(400);
                      return reply;
                  });
        QVERIFY(f.showAndLoad(2));
        f.view->setQuickOpen(true);
        QuickOpenPalette *palette = f.view->palette();
        QVERIFY(palette);
        palette->field()->setText(QStringLiteral("e"));
        auto *scroll = palette->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // If the window rebuilt the list, this pointer would turn null or differ from the scroll
        // area's widget at the end.
        const QPointer<QWidget> list = scroll->widget();
        QVERIFY(list);

        // The last page row, past the bottom of the list's first screen.
        QList<QuickOpenItem> items = palette->results();
        // The test means something only if the searches are not there yet, so this is checked
        // before anything is measured.
        QVERIFY(std::none_of(items.cbegin(), items.cend(), [](const QuickOpenItem &item) { return item.kind == QuickOpenItem::Kind::searches; }));
        qsizetype lastPage = -1;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i).kind == QuickOpenItem::Kind::pages)
                lastPage = i;
        }
        // The row above is used for comparison below, so the last page row must not be the first
        // row.
        QVERIFY(lastPage > 0);
        // The rows as they stand in the list, top to bottom.
        const auto rows = [&] {
            // Queued updates are delivered first. Visibility is asked relative to the list, so
            // rows scrolled out of sight still count, and sorting by y gives screen order, which
            // child order need not be.
            QCoreApplication::sendPostedEvents();
            QList<QWidget *> shown = list->findChildren<QWidget *>(QStringLiteral("quickOpenRow"));
            shown.removeIf([&](const QWidget *row) { return !row->isVisibleTo(list); });
            std::ranges::sort(shown, {}, [](const QWidget *row) { return row->y(); });
            return shown;
        };
        QCOMPARE(rows().size(), items.size());
        // Without a scroll range the checks on position below would pass for any behaviour.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        // Called with the list already at its end. The position recorded after it is the one that
        // must still hold once the search rows are in.
        palette->setHighlighted(int(lastPage));
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        const int scrolled = scroll->verticalScrollBar()->value();
        const QPointer<QWidget> highlighted = rows().at(lastPage);
        // Maps the row into the viewport's coordinates and asks for the whole rectangle, so a row
        // cut off at an edge does not count as in view.
        const auto inView = [&](const QWidget *row) {
            return scroll->viewport()->rect().contains(QRect(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size()));
        };
        QVERIFY(inView(highlighted));
        const QPointer<QWidget> above = rows().at(lastPage - 1);
        QVERIFY(highlighted && above);
        // The highlight is drawn behind the row's text; the row above has none.
        const auto tint = [](QWidget *row) { return row->grab().toImage().pixelColor(36, 3); };
        const QColor lit = tint(highlighted);
        // Shows that this pixel does tell a highlighted row from a plain one; the comparisons
        // after the update rest on it.
        QVERIFY(lit != tint(above));

        // Waits up to ten seconds for rows that are delayed by 400 ms.
        QTRY_VERIFY_WITH_TIMEOUT(std::ranges::any_of(palette->results(),
                                                     [](const QuickOpenItem &item) { return item.kind == QuickOpenItem::Kind::searches; }),
                                 10000);
        QCoreApplication::sendPostedEvents();
        // Carries out pending deletions too, so widgets that were replaced are really gone and
        // their QPointers are null before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(scroll->widget(), list.data());
        QVERIFY(highlighted && above);
        QCOMPARE(palette->highlighted(), int(lastPage));
        QCOMPARE(rows().size(), palette->results().size());
        // The same widget at the same index: the row was kept, not made again with equal text.
        QCOMPARE(rows().at(lastPage), highlighted.data());
        QCOMPARE(tint(highlighted), lit);
        QVERIFY(tint(above) != lit);
        QCOMPARE(scroll->verticalScrollBar()->value(), scrolled);
        QVERIFY(inView(highlighted));
        // The search rows came in after the pages.
        QCOMPARE(rows().at(lastPage + 1)->accessibleName(), QStringLiteral("e notes"));
    }

    // All apps' Keywords page follows the own apps: another list of apps (another order too) clears the
    // narrowing and makes the tab again for the new apps under the same page; an equal list does nothing.
    void keywordsPageFollowsTheOwnApps()
    {
        QList<std::optional<QString>> given;
        SharedAppFilter::Picked picked;
        WindowFixture f(filterPages(&given, &picked));
        QVERIFY(f.showAndLoad(2));
        f.view->openPage(AppSection::metadata);
        // The outer Keywords widget. It must survive each reload while only the tab inside it is
        // made again.
        const QPointer<QWidget> keywords = f.view->pageContent()->findChild<QWidget *>(QStringLiteral("keywordsSection"));
        QVERIFY(keywords);
        QCOMPARE(given, (QList<std::optional<QString>> { std::nullopt }));
        // Narrows to a2, which is also in the next list of apps. The narrowing is cleared all the
        // same, because the list as a whole has changed.
        picked(QStringLiteral("a2"));

        auto &fake = f.fake;
        // Replaces the service's replies by an overview with just these apps, in this order.
        // clearRoutes() drops the 404 route for app data as well, so it is registered again.
        const auto serveApps = [&](const QStringList &ids) {
            QStringList apps;
            for (const QString &id : ids)
                apps.append(QStringLiteral(R"({"id":"%1","name":"App %1","app_store_id":1,"country":"us","is_competitor":false})").arg(id));
            fake.clearRoutes();
            fake.on("GET", "/api/v1/mac/overview",
                    FakeReply::json(QStringLiteral(R"({"apps":[%1],"account":{"email":"ann@example.com"}})").arg(apps.join(u',')).toUtf8()));
            fake.onPrefix("GET", "/api/v1/mac/apps/", [](const RecordedRequest &) { return FakeReply::json("{}", 404); });
        };
        // Reloads the apps and waits for the result, then confirms that the store holds them in
        // the served order, since order counts in this test.
        const auto reload = [&](const QStringList &ids) {
            serveApps(ids);
            QVERIFY(waitFor(f.store->loadApps(true), 10000));
            QCOMPARE(appIdsOf(f.store->ownApps()), ids);
        };

        // The window started with a1 and a2, so this adds one app.
        reload({ QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3") });
        QTRY_COMPARE(given.size(), 2);
        QCOMPARE(given.last(), std::nullopt);
        QCOMPARE(f.view->pageContent()->findChild<QWidget *>(QStringLiteral("keywordsSection")), keywords.data());
        QVERIFY(f.view->page());
        QCOMPARE(f.view->page()->target().appIds(), (QStringList { QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3") }));

        // A pick is in place when the equal list arrives, so a needless rebuild would show up as a
        // third entry in the list.
        picked(QStringLiteral("a3"));
        reload({ QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3") });
        // Gives a rebuild that might be queued the chance to run before the count is checked.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(given.size(), 2);

        // The same three apps in another order count as another list: the narrowing is cleared and
        // the tab is made for the third time.
        reload({ QStringLiteral("a3"), QStringLiteral("a1"), QStringLiteral("a2") });
        QTRY_COMPARE(given.size(), 3);
        QCOMPARE(given.last(), std::nullopt);
        QCOMPARE(f.view->page()->target().appIds(), (QStringList { QStringLiteral("a3"), QStringLiteral("a1"), QStringLiteral("a2") }));
        QCOMPARE(f.view->pageContent()->findChild<QWidget *>(QStringLiteral("keywordsSection")), keywords.data());
    }

    // The palette's key hints name the keys the window really binds, in this platform's words.
    void aLivePageKeepsItsStateAcrossFeeds()
    {
        QList<PageTarget> built;
        WindowFixture f(demoPages(&built));
        QVERIFY(f.showAndLoad());
        f.view->openPage(AppSection::revenue, QStringLiteral("a1"));
        auto *page = dynamic_cast<DemoPage *>(f.view->page());
        QVERIFY(page);
        QCOMPARE(built.size(), 1);
        QCOMPARE(page->target().appIds(), QStringList { QStringLiteral("a1") });
        QVERIFY(!page->target().allApps);
        QCOMPARE(page->ownApps().size(), 2);
        QCOMPARE(page->periods + page->generations + page->numbers + page->ownAppLists, 0); // built with its first feed
        // A mark that only this page object carries; it is read again after the feeds.
        page->field->setText(QStringLiteral("picked by the user"));

        // A period switch, a refresh and new stage numbers reach the same page.
        f.view->setPeriodRaw(QStringLiteral("week"));
        QCOMPARE(f.view->page(), page);
        QCOMPARE(page->period(), OverviewPeriod::week);
        QCOMPARE(page->periods, 1);

        // Noted before the refresh, because the page must end up with a later generation and not
        // merely with the store's current one.
        const qint64 before = f.store->generation();
        f.store->refresh();
        QTRY_VERIFY(!f.store->refreshing());
        QCOMPARE(f.view->page(), page);
        QCOMPARE(page->generation(), f.store->generation());
        QVERIFY(page->generation() > before);
        QCOMPARE(page->generations, 1);

        auto numbers = std::make_shared<const StageNumbers>();
        // The key names a1 and week, the app and the period the page shows after the switch above.
        // Numbers under this key are the ones the page must receive.
        f.store->setStageFunnel(stageKey(QStringLiteral("a1"), OverviewPeriod::week), numbers);
        QCOMPARE(f.view->page(), page);
        // Compares the shared pointers, so the page must hold this very object and not an equal
        // copy.
        QCOMPARE(page->stageNumbers(), numbers);
        QCOMPARE(page->numbers, 1);
        QCOMPARE(page->field->text(), QStringLiteral("picked by the user"));
        QCOMPARE(built.size(), 1);

        // The page's country menu reaches the toolbar, and leaves with the page.
        page->publishCountry(QStringLiteral("gb"));
        auto *country = f.view->findChild<QToolButton *>(QStringLiteral("countryMenu"));
        QVERIFY(country);
        QVERIFY(country->isVisible());

        // Another section, then another app: a new page each time.
        QPointer<DemoPage> old = page;
        f.view->openPage(AppSection::ratings, QStringLiteral("a1"));
        QVERIFY(f.view->page());
        QVERIFY(f.view->page() != page);
        QCOMPARE(built.size(), 2);
        QVERIFY(!country->isVisible());
        QTRY_VERIFY(!old);
        f.view->openPage(AppSection::ratings, QStringLiteral("a2"));
        // The section stays the same and only the app changes, and still a new page is made.
        QCOMPARE(built.size(), 3);
        QCOMPARE(built.last().appIds(), QStringList { QStringLiteral("a2") });

        // All apps: every own app, and a section without a page shows its placeholder.
        SidebarTile *allApps = nullptr;
        for (auto *tile : f.view->sidebar()->findChildren<SidebarTile *>()) {
            if (tile->toolTip() == QStringLiteral("All apps"))
                allApps = tile;
        }
        QVERIFY(allApps);
        QTest::mouseClick(allApps, Qt::LeftButton);
        // The section is still ratings, so the all-apps tile yields the fourth page.
        QCOMPARE(built.size(), 4);
        QVERIFY(built.last().allApps);
        QCOMPARE(built.last().appIds(), (QStringList { QStringLiteral("a1"), QStringLiteral("a2") }));
        // The maker returns null for usage, so the view has no page and shows its placeholder
        // instead.
        f.view->openPage(AppSection::usage, QStringLiteral("a1"));
        QVERIFY(!f.view->page());
        QVERIFY(f.view->pageContent()->findChild<QWidget *>(QStringLiteral("placeholder-usage")));
    }

    // An overview opened at its funnel scrolls there once its content is in, and only that once.
    void openFunnelScrollsTheOverviewOnce()
    {
        // Serves only the overview of a single app. The overview of all apps, which the window
        // starts with, gets null.
        WindowFixture f([](const PageContext &context, const PageTarget &target, const PageFeed &feed) -> Page * {
            if (target.section != AppSection::overview || target.allApps)
                return nullptr;
            return new FunnelPage(context, target, feed);
        });
        QVERIFY(f.showAndLoad());
        // Opened first so that a page exists whose context can be used. The funnel is then asked
        // for on the other app, which also has to switch the page.
        f.view->openPage(AppSection::overview, QStringLiteral("a2"));
        QVERIFY(f.view->page());
        auto *area = f.view->findChild<QScrollArea *>(QStringLiteral("pageArea"));
        QVERIFY(area);
        f.view->page()->context().openFunnel(QStringLiteral("a1"));
        auto *page = dynamic_cast<FunnelPage *>(f.view->page());
        QVERIFY(page);
        QCOMPARE(page->target().appIds(), QStringList { QStringLiteral("a1") });
        QCOMPARE(area->verticalScrollBar()->value(), 0); // nothing on screen yet
        page->contentIn();
        // Measured in the coordinates of the scrolled widget, which the scroll bar's value is in.
        // The page need not begin at the top of that widget, so 1200 is not assumed.
        const int funnelTop = page->funnel->mapTo(area->widget(), QPoint(0, 0)).y();
        QVERIFY(funnelTop > 0);
        QTRY_COMPARE(area->verticalScrollBar()->value(), funnelTop);
        // The scroll target is dropped once it has been used, so the second contentIn() finds
        // nothing to scroll to.
        QVERIFY(!f.view->navigation().scrollTarget);

        area->verticalScrollBar()->setValue(0);
        page->contentIn();
        // Leaves time for a scroll that might have been scheduled, so that the 0 below is not
        // simply read too early.
        QTest::qWait(50);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
    }

    void pagesOpenOnlyTrackedApps()
    {
        QList<PageTarget> built;
        WindowFixture f(demoPages(&built));
        QVERIFY(f.showAndLoad());
        f.view->openPage(AppSection::revenue, QStringLiteral("a1"));
        // A copy, because the page it comes from is replaced as soon as openApp() succeeds, and
        // the callbacks are used after that.
        const PageContext context = f.view->page()->context();
        // An id that is not among the apps is ignored: the selection stays on revenue.
        context.openApp(QStringLiteral("unknown"), AppSection::ratings);
        QCOMPARE(f.view->navigation().selection, std::optional<AppSection>(AppSection::revenue));
        context.openApp(QStringLiteral("a2"), AppSection::ratings);
        QCOMPARE(f.view->navigation().selection, std::optional<AppSection>(AppSection::ratings));
        QCOMPARE(f.view->navigation().appId, std::optional<QString>(QStringLiteral("a2")));
        context.openCompetitor(QStringLiteral("a1")); // an own app is no competitor
        QVERIFY(!f.view->navigation().drillDown);
        context.openCompetitor(QStringLiteral("c1"));
        QCOMPARE(f.view->navigation().drillDown->id, QStringLiteral("c1"));
        QCOMPARE(context.settings, &f.settings);
    }

    void refreshHintNamesTheSyncButtonsKey()
    {
        // showAndLoad is not called: the actions and the sync button's shortcut are there before
        // any data is loaded.
        WindowFixture f;
        // Stays empty if no action is titled "Refresh", and the comparison below then fails.
        std::optional<QString> hint;
        for (const QuickOpenAction &action : f.view->windowActions()) {
            if (action.title == QStringLiteral("Refresh"))
                hint = action.shortcut;
        }
        QCOMPARE(hint, std::optional<QString>(QStringLiteral("Ctrl+R")));
        const auto *sync = f.view->findChild<QToolButton *>(QStringLiteral("syncButton"));
        QVERIFY(sync);
        QCOMPARE(sync->shortcut().toString(QKeySequence::NativeText), *hint);
    }

    // A keyring found locked while the window is open: the sync button says so and asks the keyring
    // once more instead of refreshing the views.
    void aLockedKeyringOnTheSyncButton()
    {
        WindowFixture f;
        // The lock is set on the fake keyring after the window is open, and reload() makes the
        // state find it.
        f.secrets.locked = true;
        f.state->reload();
        QVERIFY(f.state->keyringLocked());
        auto *sync = f.view->findChild<QToolButton *>(QStringLiteral("syncButton"));
        QVERIFY(sync);
        QCOMPARE(sync->accessibleName(), AppState::keyringLockedText());
        // Only a rise in this count is checked, not by how much, so the number of secrets read for
        // one attempt is free to change.
        const int reads = f.secrets.reads.load();
        sync->click();
        QVERIFY(f.secrets.reads.load() > reads);
        QVERIFY(f.state->keyringLocked());
        QVERIFY(!f.store->refreshing());

        f.secrets.locked = false;
        // The same button is clicked after unlocking. It reads the keyring again and returns to
        // its usual name, which says "Not synced yet" because nothing was loaded in this test.
        sync->click();
        QVERIFY(!f.state->keyringLocked());
        QCOMPARE(sync->accessibleName(), QStringLiteral("Not synced yet"));
    }

    // Saves pictures of the window in light and dark for people to look at, and compares them with
    // nothing. It is skipped unless the environment variable names a folder.
    void gallery()
    {
        const QString folder = qEnvironmentVariable("VELMORA_GALLERY_DIR");
        if (folder.isEmpty())
            QSKIP("VELMORA_GALLERY_DIR is not set");
        QDir().mkpath(folder);
        {
            // The toolbar over a page of all apps and over one app's page, with the apps' icons.
            IconImageCache icons(std::make_shared<CurlTransport>());
            IconImageCache::setShared(&icons);
            for (bool dark : { false, true }) {
                // Switches the appearance before the window is built and returns the ending that
                // keeps the two sets of files apart.
                const QString suffix = useAppearance(dark);
                IconWindow f;
                QVERIFY(f.showAndLoad(4));
                auto *toolbar = f.view->findChild<WindowToolbar *>();
                f.view->openPage(AppSection::downloads);
                // Waits until the icons have arrived, since a picture taken earlier would show
                // their empty look.
                QTRY_VERIFY(std::ranges::all_of(toolbar->titleIcon()->findChildren<AppStoreIcon *>(),
                                                [](const AppStoreIcon *icon) { return icon->hasImage(); }));
                QVERIFY(toolbar->grab().save(folder + QStringLiteral("/toolbar-all-apps") + suffix + QStringLiteral(".png")));
                f.view->openPage(AppSection::downloads, QStringLiteral("a2"));
                QTRY_VERIFY(toolbar->titleAppIcon()->hasImage());
                QVERIFY(toolbar->grab().save(folder + QStringLiteral("/toolbar-app") + suffix + QStringLiteral(".png")));
            }
            IconImageCache::setShared(nullptr);
        }
        for (bool dark : { false, true }) {
            const QString suffix = useAppearance(dark);
            WindowFixture f;
            QVERIFY(f.showAndLoad());
            f.view->openPage(AppSection::downloads, QStringLiteral("a1"));
            QTest::qWait(50);
            QVERIFY(f.view->grab().save(folder + QStringLiteral("/main-window") + suffix + QStringLiteral(".png")));
            // The room a 1440 by 900 screen at twice the scale leaves under a title bar and a panel.
            f.view->resize(716, 390);
            // Runs the event loop for a moment so the new size is laid out before the picture is
            // taken.
            QTest::qWait(50);
            QVERIFY(f.view->grab().save(folder + QStringLiteral("/main-window-small") + suffix + QStringLiteral(".png")));
            f.view->resize(1180, 760);
            QTest::qWait(50);
            f.store->toggleQuickOpen();
            QTest::qWait(50);
            QVERIFY(f.view->grab().save(folder + QStringLiteral("/quick-open") + suffix + QStringLiteral(".png")));
        }
        // The appearance manager is one object for the whole program and the loop ends with dark,
        // so the choice is set to light before leaving.
        AppearanceManager::instance().setChoice(AppAppearance::light);
    }
};

// The test class is declared in a source file, so the code moc generates for it has to be included
// below; Qt Test finds the slots through it.
VELMORA_TEST_MAIN(TestMainWindowView)
#include "tst_MainWindowView.moc"

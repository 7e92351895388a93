/*
 * Lays out the main window and redraws it from two sources: the navigation state kept here and the
 * data held by the store and the application state. User actions and store signals mostly hand a
 * small step to change(), which edits the navigation, asks for sheets and then calls render().
 * Rendering refreshes the sidebar, the account bar and the page area, and last requests stage
 * numbers. renderPage() compares a key of what should be shown with what is shown, and either
 * builds a new page or feeds the live one. The quick-open palette sits on a separate layer outside
 * this cycle.
 */
#include "window/MainWindowView.h"

#include "app/AppState.h"
#include "app/StatusLine.h"
#include "checks/AppStoreLookup.h"
#include "checks/AppStoreSearch.h"
#include "checks/AppStoreSuggest.h"
#include "design/Clipboard.h"
#include "design/FocusRing.h"
#include "design/PictureCache.h"
#include "design/WebAddress.h"
#include "pages/PageRegistry.h"
#include "pages/allappsoverview/OverviewState.h"
#include "pages/keywords/KeywordDetailView.h"
#include "pages/shared/SharedAppFilter.h"
#include "pages/shared/SmallViews.h"
#include "platform/Settings.h"
#include "store/ErrorState.h"
#include "store/LoadingState.h"
#include "store/MainStore.h"
#include "window/AccountBar.h"
#include "window/KeywordsSection.h"
#include "window/QuickOpenPalette.h"
#include "window/Sidebar.h"
#include "window/StageViews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The dimming under the palette; a click on it closes the palette.
class DimLayer final : public QWidget
{
public:
    DimLayer(std::function<void()> clicked, QWidget *parent)
        : QWidget(parent)
        , m_clicked(std::move(clicked))
    {
        setObjectName(QStringLiteral("quickOpenLayer"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The alpha is 0.18 * 255 = 45.9, rounded to 46 of 255, so the window stays readable
        // beneath.
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(0.18 * 255)));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press ends its journey here; an ignored one would go on to the parent
        // window.
        event->accept();
        m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

const QString kNotYetDetail = QStringLiteral("This page is not available in this version yet.");

// Stands in when the page maker returns null. The section's raw value goes into the object name,
// so one placeholder can be told from another.
QWidget *placeholderPage(AppSection page, QWidget *parent)
{
    auto *empty = new EmptyState(sectionTitle(page), kNotYetDetail, sectionSymbol(page), std::nullopt, parent);
    empty->setObjectName(QStringLiteral("placeholder-") + rawValue(page));
    return empty;
}

} // namespace

// The order matters: the widgets come first, then the connections, and the closing change() draws
// for the first time, which needs every bar and the page area to exist. Without a stored period
// the window starts with "month", and an empty makePage falls back to the registry's function.
MainWindowView::MainWindowView(AppState &appState, MainStore &store, Settings &settings,
                               std::function<void(bool)> presentSettings, QWidget *parent, PageMaker makePage)
    : QWidget(parent)
    , m_appState(appState)
    , m_store(store)
    , m_settings(settings)
    , m_presentSettings(std::move(presentSettings))
    , m_periodRaw(settings.string(SettingKey::overviewPeriod).value_or(QStringLiteral("month")))
    , m_makePage(makePage ? std::move(makePage) : PageMaker(velmora::makePage))
    , m_stages(new StageNumbersLoader(store, this))
{
    setObjectName(QStringLiteral("mainWindowView"));
    // No minimum of its own: the window holds the minimum and lowers it on a screen too small for it,
    // where a larger one here would push the sidebar's foot and the page's edge out of the window.

    SidebarActions actions;
    // The inner steps may capture by reference because change() runs them before it returns, while
    // page, id and delta are still alive.
    actions.select = [this](AppSection page) { change([&](WindowNavigation &nav) { selectPage(nav, page, ownCount()); }); };
    actions.chooseAllApps = [this] { change([&](WindowNavigation &nav) { chooseAllAppsTile(nav, ownCount()); }); };
    actions.chooseApp = [this](const QString &id) { change([&](WindowNavigation &nav) { chooseAppTile(nav, id); }); };
    actions.addApp = [this] { change([](WindowNavigation &nav) { nav.addingApp = true; }); };
    // When movedSelection() has no next entry for this delta, nothing is changed and nothing is
    // drawn.
    actions.move = [this](int delta) {
        if (const auto next = movedSelection(m_nav.selection, delta))
            change([&](WindowNavigation &nav) { selectPage(nav, *next, ownCount()); });
    };
    m_sidebar = new Sidebar(std::move(actions), this);
    m_sidebar->setFixedWidth(240);

    AccountBar::Actions accountActions;
    accountActions.openInBrowser = [this] { openInBrowser(); };
    accountActions.openSettings = [this] { m_store.setSettingsOpen(true); };
    accountActions.refresh = [this] {
        if (!m_store.refreshing())
            m_store.refresh();
    };
    accountActions.retryKeyring = [this] { m_appState.retryKeyring(); };
    m_account = new AccountBar(std::move(accountActions), m_sidebar);
    m_sidebar->setAccountBar(m_account);

    m_toolbar = new WindowToolbar([this](const QString &raw) { setPeriodRaw(raw); }, [this] { m_store.toggleQuickOpen(); },
                                  this);
    m_pageArea = new QScrollArea(this);
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    FocusRingOverlay::whileFocused(m_pageArea, 0);
    m_pageArea->setWidgetResizable(true);
    m_pageArea->setFrameShape(QFrame::NoFrame);
    // With the viewport unfilled, the page colour painted by paintEvent() shows through behind the
    // content.
    m_pageArea->viewport()->setAutoFillBackground(false);

    auto *detail = new QVBoxLayout;
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    detail->addWidget(m_toolbar);
    detail->addWidget(m_pageArea, 1);
    auto *split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    split->addWidget(m_sidebar);
    auto *divider = new QWidget(this);
    divider->setFixedWidth(1);
    divider->setObjectName(QStringLiteral("divider"));
    split->addWidget(divider);
    split->addLayout(detail, 1);

    // The layer belongs to no layout, so setQuickOpen() and resizeEvent() give it its geometry. It
    // is hidden explicitly because a child created before its parent is shown would otherwise
    // appear together with it.
    m_layer = new DimLayer([this] { setQuickOpen(false); }, this);
    m_layer->hide();

    // The key doesn't open the palette itself. It toggles through the store, as the toolbar does,
    // and quickOpenTogglesChanged then leads to setQuickOpen(), so both ways share one path.
    auto *search = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    search->setContext(Qt::WindowShortcut);
    connect(search, &QShortcut::activated, this, [this] { m_store.toggleQuickOpen(); });
    // The tray menu's keys work in the window too.
    auto *settingsKey = new QShortcut(QKeySequence(settingsShortcut()), this);
    settingsKey->setContext(Qt::WindowShortcut);
    connect(settingsKey, &QShortcut::activated, this, [this] { m_store.setSettingsOpen(true); });
    auto *quitKey = new QShortcut(QKeySequence(quitShortcut()), this);
    quitKey->setContext(Qt::WindowShortcut);
    connect(quitKey, &QShortcut::activated, this, &MainWindowView::quitRequested);

    // A new app list passes through change() rather than straight to render(), so that
    // keepAppChosen() can fit the navigation to the list before anything is drawn from it.
    connect(&m_store, &MainStore::appsChanged, this, [this] {
        change([&](WindowNavigation &nav) { keepAppChosen(nav, m_store.apps()); });
    });
    // The braced list must deduce to a single pointer type, so only signals with the same
    // signature can join it.
    for (auto signal : { &MainStore::overviewChanged, &MainStore::appsErrorChanged, &MainStore::stageFunnelsChanged,
                         &MainStore::accountChanged, &MainStore::refreshingChanged }) {
        connect(&m_store, signal, this, [this] { render(); });
    }
    connect(&m_store, &MainStore::generationChanged, this, [this] { render(); });
    connect(&m_store, &MainStore::settingsOpenChanged, this, [this] {
        if (m_presentSettings)
            m_presentSettings(m_store.settingsOpen());
    });
    connect(&m_store, &MainStore::openSectionRequestedChanged, this, [this] {
        const std::optional<QString> raw = m_store.openSectionRequested();
        if (!raw)
            return;
        // The request is cleared before it is acted on, so the same section can be asked for again
        // later. A notification caused by the clearing itself finds no value and stops at the
        // check above. The local copy keeps the text for the lookup below, and a name that matches
        // no section is used up without effect.
        m_store.setOpenSectionRequested(std::nullopt);
        if (const auto page = appSectionFromRaw(*raw))
            change([&](WindowNavigation &nav) { handleOpenSectionRequest(nav, *page, ownCount()); });
    });
    connect(&m_store, &MainStore::addAppRequestedChanged, this, [this] {
        if (!m_store.addAppRequested())
            return;
        m_store.setAddAppRequested(false);
        // The window is the timer's context object, so the delayed step is dropped if the window
        // is destroyed within the 250 ms.
        QTimer::singleShot(250, this, [this] { change([](WindowNavigation &nav) { nav.addingApp = true; }); });
    });
    // Each notification flips what is on screen now: with a palette open it closes, otherwise it
    // opens, unless the settings are open.
    connect(&m_store, &MainStore::quickOpenTogglesChanged, this, [this] { setQuickOpen(!quickOpenShown()); });

    connect(&m_appState, &AppState::sentDataAtChanged, this, [this] { m_store.invalidateAll(); });
    // These changes redraw the account bar alone; the sidebar and the page are left as they are.
    for (auto signal : { &AppState::syncingChanged, &AppState::statusChanged, &AppState::alertChanged,
                         &AppState::lastSyncAtChanged, &AppState::emailChanged, &AppState::keyringLockedChanged }) {
        connect(&m_appState, signal, this, [this] { renderAccount(); });
    }

    // Covers apps the store already holds, for which no appsChanged may follow, and makes the
    // first render.
    change([&](WindowNavigation &nav) { keepAppChosen(nav, m_store.apps()); });
}

MainWindowView::~MainWindowView() = default;

// Asked of the store on each call instead of being kept, so a navigation step that runs after the
// app list changed works with the new count.
qsizetype MainWindowView::ownCount() const
{
    return m_store.ownApps().size();
}

// The qualified name is needed: inside the class, the member hides the free function of the same
// name.
std::optional<TrackedApp> MainWindowView::currentApp() const
{
    return velmora::currentApp(m_nav, m_store.apps());
}

// Runs one navigation step, turns the requests it left in the state into signals, and draws. The
// copy taken beforehand lets addingApp act on its change from false to true: a step that sets it
// while it is already true emits nothing. The signals go out before render(), so a directly
// connected receiver runs while the old page is still shown.
void MainWindowView::change(const std::function<void(WindowNavigation &)> &step)
{
    const WindowNavigation before = m_nav;
    step(m_nav);
    if (m_nav.addingApp && !before.addingApp)
        emit addAppSheetRequested();
    if (m_nav.settingsFor) {
        // Copied out first because the reset below destroys the stored app. The reset comes before
        // the signal so that a receiver which leads back into change() doesn't find the same
        // request and emit it twice.
        const TrackedApp app = *m_nav.settingsFor;
        m_nav.settingsFor.reset(); // the sheet is the application's; the window only asks for it
        emit appSettingsRequested(app);
    }
    render();
}

// Until this is called, addingApp stays true and change() treats further requests for the sheet as
// already answered. Whoever shows the sheet must therefore call it however the sheet ends.
void MainWindowView::addAppSheetClosed()
{
    m_nav.addingApp = false;
}

// An unchanged value neither writes the setting nor draws. The text is kept as given;
// overviewPeriodOrMonth() turns it into a period wherever numbers are looked up.
void MainWindowView::setPeriodRaw(const QString &raw)
{
    if (raw == m_periodRaw)
        return;
    m_periodRaw = raw;
    m_settings.setValue(SettingKey::overviewPeriod, raw);
    render();
}

void MainWindowView::openPage(AppSection page, const std::optional<QString> &appId)
{
    change([&](WindowNavigation &nav) { velmora::openPage(nav, page, appId, ownCount()); });
}

void MainWindowView::setToolbarCountry(const std::optional<ToolbarCountry> &country)
{
    m_toolbarCountry = country;
    m_toolbar->setCountry(country);
}

QUrl MainWindowView::browserURL() const
{
    return velmora::browserURL(m_appState.baseURL(), m_nav, m_store.apps());
}

void MainWindowView::openInBrowser()
{
    openWebAddress(browserURL());
}

QList<QuickOpenAction> MainWindowView::windowActions()
{
    return {
        { QStringLiteral("Add an app\u2026"), QStringLiteral("plus"), std::nullopt,
          [this] { change([](WindowNavigation &nav) { nav.addingApp = true; }); } },
        { QStringLiteral("Refresh"), QStringLiteral("arrow.clockwise"), AccountBar::refreshKey().toString(QKeySequence::NativeText),
          [this] {
              if (!m_store.refreshing()) // a second refresh joins the running one
                  m_store.refresh();
          } },
        { QStringLiteral("Check ranks now"), QStringLiteral("arrow.triangle.2.circlepath"), std::nullopt,
          [this] { m_appState.startSync(); } },
        { QStringLiteral("Open in browser"), QStringLiteral("safari"), std::nullopt, [this] { openInBrowser(); } },
        { QStringLiteral("Settings\u2026"), QStringLiteral("gearshape"), std::nullopt,
          [this] { m_store.setSettingsOpen(true); } },
    };
}

// Both directions may be called repeatedly. Opening does nothing while the settings are open or a
// palette exists, and closing without a palette merely hides the layer again.
void MainWindowView::setQuickOpen(bool open)
{
    if (open) {
        if (m_store.settingsOpen() || m_palette)
            return;
        QuickOpenSource source;
        source.ownApps = m_store.ownApps();
        source.pickedAppId = m_nav.appId;
        source.actions = windowActions();
        // A choice without an app id leads to all apps, whatever page came with it.
        source.goTo = [this](std::optional<QString> appId, AppSection page) {
            if (appId)
                openPage(page, appId);
            else
                change([&](WindowNavigation &nav) { goToAllApps(nav, ownCount()); });
        };
        source.openSearch = [this](const QString &appId, const QString &keywordId) {
            // Stored before openPage(), which renders before it returns, so the search is already
            // in the store when the rankings page is built or fed.
            m_store.setPendingSearch(PendingSearch { appId, keywordId });
            openPage(AppSection::rankings, appId);
        };
        m_palette = new QuickOpenPalette(m_store, std::move(source), QString(), [this] { setQuickOpen(false); }, m_layer);
        // The layer may have been hidden since the last opening, so it is fitted to the window
        // now, then raised above the sidebar and the page area. The palette is its child and
        // appears on top of it.
        m_layer->setGeometry(rect());
        m_layer->show();
        m_layer->raise();
        // Centred across the window, 90 pixels from the top: a palette 600 wide in a window 1200
        // wide starts at (1200 - 600) / 2 = 300. resizeEvent() repeats this formula, so the two
        // must change together.
        m_palette->move((width() - m_palette->width()) / 2, 90);
        m_palette->show();
        m_palette->field()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_palette) {
        m_palette->hide();
        m_palette->deleteLater(); // a key handler of the palette may still be on the stack
        // The guarded pointer would clear itself only at the real deletion. Cleared by hand, it
        // makes quickOpenShown() answer false at once and lets the palette be opened again before
        // the old one is gone.
        m_palette = nullptr;
    }
    m_layer->hide();
}

// The visible parts are drawn from what is cached, and loading comes last. When numbers arrive and
// stageFunnelsChanged leads back here, the key kept by loadStageNumbers() stops the same load from
// starting again.
void MainWindowView::render()
{
    renderSidebar();
    renderAccount();
    renderPage();
    loadStageNumbers();
}

void MainWindowView::renderSidebar()
{
    const OverviewPeriod period = overviewPeriodOrMonth(m_periodRaw);
    SidebarModel model;
    model.ownApps = m_store.ownApps();
    model.currentApp = currentApp();
    model.allAppsMode = isAllAppsMode(m_nav, model.ownApps.size());
    model.appId = m_nav.appId;
    model.selection = m_nav.selection;
    // Takes cached numbers and starts no load; the same app and period are requested by
    // loadStageNumbers() at the end of render().
    model.numbers = cachedStageNumbers(m_store, stageAppId(m_nav, model.ownApps.size()), period);
    m_sidebar->setModel(model);
}

void MainWindowView::renderAccount()
{
    AccountBarModel model;
    const std::optional<MacAccount> &account = m_store.account();
    model.displayName = accountDisplayName(account ? account->firstName : std::nullopt,
                                           account ? account->email : std::nullopt, m_appState.email());
    // The store's account has precedence, and the application's address fills in both when there
    // is no account and when the account has no address.
    model.email = account && account->email ? account->email : m_appState.email();
    model.sync = SyncFacts { m_appState.syncing(), m_appState.status(), m_store.refreshing(), m_appState.alert(),
                             m_appState.lastSyncAt(), m_appState.keyringStatus() };
    model.now = QDateTime::currentDateTimeUtc();
    m_account->setModel(model);
}

// Starts one load per combination of app, period and store generation. With generation 7 the key
// ends in "|7"; once the store moves to 8, the key differs and the same app and period are loaded
// anew.
void MainWindowView::loadStageNumbers()
{
    const std::optional<QString> appId = stageAppId(m_nav, ownCount());
    const OverviewPeriod period = overviewPeriodOrMonth(m_periodRaw);
    const QString key = stageKey(appId, period) + QLatin1Char('|') + QString::number(m_store.generation());
    // With no own apps this returns before the key is stored, so the load still starts at the
    // first render after apps arrive.
    if (key == m_stageTaskKey || m_store.ownApps().isEmpty())
        return;
    m_stageTaskKey = key;
    m_stages->load(appId, period, m_store.generation());
}

// Gathers the callbacks and services a page is given when it is built. Navigation callbacks end in
// change(), so a page that calls one may be replaced before the call returns; renderPage() deletes
// the old page later for that reason.
PageContext MainWindowView::pageContext()
{
    PageContext context;
    context.store = &m_store;
    context.openPage = [this](AppSection page, const std::optional<QString> &appId) { openPage(page, appId); };
    // An id the store doesn't know is ignored, and the current page stays.
    context.openApp = [this](const QString &appId, AppSection page) {
        if (m_store.app(appId))
            openPage(page, appId);
    };
    context.openKeyword = [this](const QString &appId, const QString &keywordId, const QString &term) {
        // The sheet's parent is the top-level window, not the page, so it survives when the page
        // beneath is built again.
        auto *sheet = new keywords::KeywordDetailView(m_store, m_appState.clock(), appId, keywordId, term, window());
        sheet->show();
        sheet->activateWindow();
    };
    context.openFunnel = [this](const QString &appId) {
        if (m_store.app(appId))
            change([&](WindowNavigation &nav) { openFunnel(nav, appId, ownCount()); });
    };
    context.contentShown = [this](QWidget *content) { scrollToTarget(content); };
    context.openCompetitor = [this](const QString &competitorId) {
        const std::optional<TrackedApp> competitor = m_store.app(competitorId);
        // Only a known app marked as a competitor is drilled into; other ids leave the navigation
        // alone.
        if (competitor && competitor->isCompetitor)
            change([&](WindowNavigation &nav) { nav.drillDown = competitor; });
    };
    context.openWebAddress = [](const QUrl &url) { openWebAddress(url); };
    context.copyToClipboard = [](const QString &text) { copyToClipboard(text); };
    context.startSync = [this] { m_appState.startSync(); };
    context.singleShot = [](std::chrono::milliseconds delay, QObject *receiver, std::function<void()> fn) {
        // The receiver is the timer's context, so the function is not run once that object has
        // been destroyed.
        QTimer::singleShot(delay, receiver, std::move(fn));
    };
    context.settings = &m_settings;
    context.clock = &m_appState.clock();
    context.transport = &m_appState.transport();
    // When an App Store base is set, all four addresses point to it; otherwise each one takes its
    // default.
    const std::optional<QUrl> &fake = m_appState.appStoreBase();
    const AppStoreLookup::Bases lookup;
    context.appStore = fake ? AppStoreAddresses { *fake, *fake, *fake, *fake }
                            : AppStoreAddresses { AppStoreSearch::defaultBase(), AppStoreSuggest::defaultBase(), lookup.lookup,
                                                  lookup.pages };
    // The maker holds the application state rather than the window, so it depends on that object's
    // lifetime alone.
    AppState *state = &m_appState;
    context.makeAppleClient = [state] { return state->makeAppleClient(); };
    return context;
}

void MainWindowView::scrollToTarget(QWidget *content)
{
    const std::optional<QString> target = takeScrollTarget(m_nav);
    if (!target || !content)
        return;
    // On the next turn, once the new content is laid out: the target's top at the top of the area.
    QTimer::singleShot(0, content, [this, content, id = *target] {
        QWidget *page = m_pageArea->widget();
        auto *anchor = content->findChild<QWidget *>(id);
        if (!page || !anchor || !page->isAncestorOf(anchor))
            return;
        // Activating the layout applies pending changes first; otherwise the target's position
        // could still be the one from before the new content.
        if (page->layout())
            page->layout()->activate();
        // The scroll bar limits the value to its range: a target at 900 with a maximum of 700
        // scrolls to 700 and appears lower than the top edge.
        m_pageArea->verticalScrollBar()->setValue(anchor->mapTo(page, QPoint(0, 0)).y());
    });
}

// Collects what a live page follows without being rebuilt. The same feed is handed over at
// building time, so a new page starts with current values.
PageFeed MainWindowView::pageFeed() const
{
    PageFeed feed;
    feed.period = overviewPeriodOrMonth(m_periodRaw);
    feed.ownApps = m_store.ownApps();
    feed.stageNumbers = cachedStageNumbers(m_store, stageAppId(m_nav, feed.ownApps.size()), feed.period);
    feed.generation = m_store.generation();
    return feed;
}

// Chooses what the page area shows, updates the toolbar, and then either replaces the content or
// feeds it. The toolbar comes before the key check, so its period and title follow even when the
// page stays.
void MainWindowView::renderPage()
{
    PageAreaFacts facts;
    facts.appsError = m_store.appsError().has_value();
    facts.apps = m_store.apps();
    facts.overviewLoaded = m_store.overview().has_value();
    const PageAreaChoice choice = choosePageArea(m_nav, facts);

    m_toolbar->setPeriod(m_periodRaw, showsToolbarPeriods(m_nav, choice));
    setPageTitle(choice);

    // A page is built again only when what it shows changes: its section, its app or competitor. The
    // period, the own apps, the stage numbers and the store's generation are fed to the live page, so
    // that it keeps its own state across a refresh and a period switch.
    using Kind = PageAreaChoice::Kind;
    // The app is read just for this kind. The conditions in the key below rely on that, so that
    // other kinds never reach into an app that isn't set.
    const bool perApp = choice.kind == Kind::appPage;
    // If the kind's number is 5 and the page's is 2, a competitor with the id "c7" gives
    // "5|2|c7|1|". The error text is part of the key so that a different error replaces the view
    // of the earlier one.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(int(choice.kind))
                            .arg(int(choice.page))
                            .arg(perApp ? choice.app->id : QString())
                            .arg(perApp && choice.app->isCompetitor)
                            .arg(choice.kind == Kind::appsError ? m_store.appsError().value_or(QString()) : QString());
    if (key != m_shownKey || !m_pageContent) {
        m_shownKey = key;
        // The old page lives on until its deferred deletion, so these guarded pointers would still
        // lead to it. buildPage() sets only those the new content has; one left uncleared would
        // send later feeds to the old page.
        m_page = nullptr;
        m_strip = nullptr;
        m_keywords = nullptr;
        setToolbarCountry(std::nullopt);
        m_toolbar->setPageAccessory(nullptr);
        m_pageContent = buildPage(choice);
        // The old page goes later: the click that asked for this page may still be on its stack. The
        // pictures it drew leave the cache with it, and the heap it freed goes back to the system once
        // the pages stop changing.
        if (QWidget *old = m_pageArea->takeWidget()) {
            dropPicturesWith(old);
            old->deleteLater();
            m_heapTrim.request();
        }
        // The area was emptied above on purpose: setWidget() deletes a widget it still holds
        // immediately, which the deferred deletion is there to avoid.
        m_pageArea->setWidget(m_pageContent);
        // Readers name the area the focus enters after the sidebar and the toolbar by the page it shows.
        m_pageArea->setAccessibleName(sectionTitle(choice.page));
        // The page's change signals are connected only after it is made, so whatever it settled
        // during construction is fetched here. Nothing is fed on this path, since the page got its
        // feed when it was built.
        if (m_page) {
            setToolbarCountry(m_page->toolbarCountry());
            m_toolbar->setPageAccessory(m_page->toolbarAccessory());
        }
        return;
    }

    const PageFeed feed = pageFeed();
    // All apps' Keywords page follows the own apps by making its tab again, before the feed reaches
    // the tab's page.
    if (m_keywords && choice.kind == Kind::allAppsPage)
        m_keywords->setApps(feed.ownApps);
    if (m_page)
        m_page->feed(feed);
    if (m_strip)
        m_strip->setInput(feed.stageNumbers, feed.period);
    // Comes after the feed without losing anything: a view made for the new tab calls pageFeed()
    // itself.
    if (m_keywords)
        m_keywords->setTab(m_nav.keywordsTab);
}

// Runs at each render, not just for a new page, so a changed app name or icon reaches the toolbar
// while the page stays. An app's overview carries no subtitle.
void MainWindowView::setPageTitle(const PageAreaChoice &choice)
{
    using Kind = PageAreaChoice::Kind;
    using Icon = ToolbarIcon::Kind;
    switch (choice.kind) {
    case Kind::appsError:
    case Kind::loading:
    case Kind::noApps:
        m_toolbar->setTitleIcon({});
        m_toolbar->setTitle(QStringLiteral("Velmora"), std::nullopt);
        return;
    case Kind::allAppsOverview:
        m_toolbar->setTitleIcon({ Icon::allApps, allappsoverview::topBarIconUrls(m_store.ownApps()) });
        m_toolbar->setTitle(QStringLiteral("All apps"), allappsoverview::allAppsSubtitle(m_store.ownApps().size()));
        return;
    case Kind::allAppsPage:
        m_toolbar->setTitleIcon({ Icon::allApps, allappsoverview::topBarIconUrls(m_store.ownApps()) });
        m_toolbar->setTitle(QStringLiteral("All apps"), subtitleText(choice.page));
        return;
    case Kind::appPage:
        // The app's own icon, a competitor's too; the address rule is the stacked icon's.
        m_toolbar->setTitleIcon({ Icon::app, allappsoverview::topBarIconUrls({ *choice.app }) });
        m_toolbar->setTitle(choice.app->name, choice.page == AppSection::overview
                                                  ? std::nullopt
                                                  : std::optional<QString>(subtitleText(choice.page)));
        return;
    }
}

// Returns a widget without a parent, which the scroll area then takes over. On the way it also
// sets the pointers to the live page, the strip and the keywords section, so the caller has to
// clear them first.
QWidget *MainWindowView::buildPage(const PageAreaChoice &choice)
{
    using Kind = PageAreaChoice::Kind;
    const PageFeed feed = pageFeed();
    switch (choice.kind) {
    case Kind::appsError: {
        // The error can be read without a check because renderPage() derived this choice from the
        // same store error just before.
        auto *error = new ErrorState(*m_store.appsError());
        connect(error, &ErrorState::retryRequested, this, [this] { m_store.loadApps(true); });
        return error;
    }
    case Kind::loading:
        return new LoadingState();
    case Kind::noApps: {
        auto *empty = new EmptyState(QStringLiteral("No apps yet"),
                                     QStringLiteral("Add your app to see its searches, downloads and ratings here."),
                                     QStringLiteral("chart.xyaxis.line"),
                                     EmptyState::Action { QStringLiteral("Add an app"), [this] {
                                                             change([](WindowNavigation &nav) { nav.addingApp = true; });
                                                         } });
        empty->setObjectName(QStringLiteral("noApps"));
        return empty;
    }
    case Kind::allAppsOverview: {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(28, 28, 28, 28);
        PageTarget target;
        target.section = AppSection::overview;
        target.apps = feed.ownApps;
        target.allApps = true;
        column->addWidget(pageBody(target));
        return page;
    }
    // Both kinds leave the switch and share the frame below; they differ in their apps, and only
    // an app page can have the competitor's row.
    case Kind::allAppsPage:
    case Kind::appPage:
        break;
    }

    const bool allApps = choice.kind == Kind::allAppsPage;
    const AppSection page = choice.page;
    const bool competitor = choice.app && choice.app->isCompetitor;

    auto *outer = new QWidget;
    auto *centre = new QHBoxLayout(outer);
    centre->setContentsMargins(24, 24, 24, 24);
    auto *column = new QVBoxLayout;
    column->setSpacing(16);
    auto *framed = new QWidget(outer);
    framed->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    // In an area 1600 wide, the margins of 24 on each side leave 1552: the content stops at 1100,
    // while rankings uses the full width for itself.
    if (page != AppSection::rankings)
        framed->setMaximumWidth(1100);
    centre->addWidget(framed, 1);

    if (showsStageStrip(page, competitor)) {
        // The group is read unchecked, so showsStageStrip() may answer true only for sections that
        // have a sidebar group.
        const FunnelStep step = *sidebarGroup(page);
        m_strip = new StageStrip(step, feed.stageNumbers, feed.period, true, framed);
        m_strip->setObjectName(QStringLiteral("stageStrip"));
        connect(m_strip, &QAbstractButton::clicked, this,
                [this, step] { change([&](WindowNavigation &nav) { openStage(nav, step, ownCount()); }); });
        column->addWidget(m_strip);
    }
    if (competitor) {
        auto *header = new QWidget(framed);
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto *back = new QPushButton(QStringLiteral("Back"), header);
        back->setObjectName(QStringLiteral("competitorBack"));
        back->setFlat(true);
        connect(back, &QPushButton::clicked, this, [this] { change([](WindowNavigation &nav) { nav.drillDown.reset(); }); });
        auto *settings = new QPushButton(QStringLiteral("Competitor settings"), header);
        settings->setFlat(true);
        settings->setToolTip(QStringLiteral("App Store link, remove"));
        // The app is captured by value because the choice it comes from no longer exists when the
        // button is pressed.
        connect(settings, &QPushButton::clicked, this,
                [this, app = *choice.app] { change([&](WindowNavigation &nav) { nav.settingsFor = app; }); });
        row->addWidget(back);
        row->addSpacing(16);
        row->addWidget(settings);
        row->addStretch(1);
        column->addWidget(header);
    }
    PageTarget target;
    target.section = page;
    target.apps = allApps ? feed.ownApps : QList<TrackedApp> { *choice.app };
    target.allApps = allApps;
    target.competitor = competitor;
    column->addWidget(pageBody(target), 1);
    column->addStretch(0);
    return outer;
}

// Makes the content inside the frame. The two keyword sections share one KeywordsSection, which
// calls back for the view of each tab; other sections get one page directly, or the placeholder
// when there is none.
QWidget *MainWindowView::pageBody(const PageTarget &target)
{
    if (target.section == AppSection::metadata || target.section == AppSection::wording) {
        // The target is captured by value, as the section keeps this function and calls it again
        // on a tab switch, long after pageBody() has returned.
        auto view = [this, target](KeywordsTab tab, const QList<TrackedApp> &apps, const std::optional<QString> &filter,
                                   KeywordsSection::FilterPicked picked, QWidget *parent) -> QWidget * {
            // Starts from the original target so that the all-apps and competitor marks carry
            // over; the section and the apps are replaced by those of the requested tab.
            PageTarget tabTarget = target;
            tabTarget.section = tab == KeywordsTab::words ? AppSection::metadata : AppSection::wording;
            tabTarget.apps = apps;
            Page *page = m_makePage(pageContext(), tabTarget, pageFeed());
            if (!page)
                return placeholderPage(tabTarget.section, parent);
            page->setParent(parent);
            // A page that doesn't implement the shared filter is simply shown without the
            // narrowing.
            if (auto *shared = dynamic_cast<SharedAppFilter *>(page))
                shared->bindAppFilter(filter, std::move(picked));
            // Points to the view made last, so that renderPage() feeds the tab on screen.
            m_page = page;
            return page;
        };
        // The narrowing the user left on these apps' Keywords page comes back with it.
        const auto appsKey = [](const QList<TrackedApp> &apps) { return appIdsOf(apps).join(QLatin1Char(',')); };
        // The saved narrowing is looked up by the joined ids, where "a,b" and "b,a" are different
        // keys, so another order of the same apps has a state of its own. A list not seen before
        // yields the default state, which shows all apps.
        auto *keywords = new KeywordsSection(
            target.apps, m_nav.keywordsTab,
            [this](KeywordsTab tab) { change([&](WindowNavigation &nav) { nav.keywordsTab = tab; }); }, view,
            m_keywordsStates.value(appsKey(target.apps)));
        // The apps are asked for when the signal arrives, since setApps() may have changed them
        // after this was connected; the state is then filed under the list it belongs to.
        connect(keywords, &KeywordsSection::stateChanged, this, [this, keywords, appsKey](const KeywordsViewState &state) {
            m_keywordsStates.insert(appsKey(keywords->apps()), state);
        });
        m_keywords = keywords;
        return keywords;
    }
    if (Page *page = m_makePage(pageContext(), target, pageFeed())) {
        m_page = page;
        // A replaced page exists until its deferred deletion and may still signal. Comparing it
        // with the live page keeps it from overwriting the toolbar of its successor.
        connect(page, &Page::toolbarCountryChanged, this, [this, page] {
            if (page == m_page)
                setToolbarCountry(page->toolbarCountry());
        });
        connect(page, &Page::toolbarAccessoryChanged, this, [this, page] {
            if (page == m_page)
                m_toolbar->setPageAccessory(page->toolbarAccessory());
        });
        return page;
    }
    // No parent is needed because the caller's layout adopts the widget. m_page stays null here,
    // so later renders have nothing to feed.
    return placeholderPage(target.section, nullptr);
}

void MainWindowView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_store.loadApps(false);
    render();
}

void MainWindowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the layer, so it has to follow the window's size by hand, and an open
    // palette is centred again.
    m_layer->setGeometry(rect());
    if (m_palette)
        m_palette->move((width() - m_palette->width()) / 2, 90);
}

void MainWindowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::page.color());
    // The line starts where the sidebar ends: with a width of 240 the sidebar covers columns 0 to
    // 239, and the border fills column 240.
    painter.fillRect(QRect(m_sidebar->width(), 0, 1, height()), RDColor::border.color());
}

} // namespace velmora

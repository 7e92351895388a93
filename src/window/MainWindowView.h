#pragma once

#include "pages/shared/Page.h"
#include "platform/HeapTuning.h"
#include "window/KeywordsSection.h"
#include "window/QuickOpenItem.h"
#include "window/StageNumbersLoader.h"
#include "window/WindowNavigation.h"
#include "window/WindowToolbar.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace velmora {

class AccountBar;
class AppState;
class MainStore;
class QuickOpenPalette;
class Settings;
class Sidebar;
class StageStrip;

// Builds the page of a target (none: the section's placeholder). The window's own is the pages'
// registry; tests hand in pages of their own.
using PageMaker = std::function<Page *(const PageContext &, const PageTarget &, const PageFeed &)>;

// The root of the main window: the sidebar, the toolbar and the page area, with the quick-open layer
// over them. It owns the navigation state for as long as the application runs; only the page period
// outlives the process, in the "overviewPeriod" setting.
class MainWindowView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindowView)

public:
    // presentSettings(true) shows the settings overlay, (false) removes it.
    MainWindowView(AppState &appState, MainStore &store, Settings &settings,
                   std::function<void(bool)> presentSettings, QWidget *parent = nullptr, PageMaker makePage = {});
    ~MainWindowView() override;

    const WindowNavigation &navigation() const { return m_nav; }
    QString periodRaw() const { return m_periodRaw; }
    void setPeriodRaw(const QString &raw);
    std::optional<TrackedApp> currentApp() const;

    void openPage(AppSection page, const std::optional<QString> &appId = std::nullopt);
    void setQuickOpen(bool open);
    bool quickOpenShown() const { return m_palette != nullptr; }
    QuickOpenPalette *palette() const { return m_palette; }
    void setToolbarCountry(const std::optional<ToolbarCountry> &country);
    QUrl browserURL() const;
    QList<QuickOpenAction> windowActions();
    Sidebar *sidebar() const { return m_sidebar; }
    QWidget *pageContent() const { return m_pageContent; }
    // The live page, when the shown section has one.
    Page *page() const { return m_page; }
    // What pages reach outside themselves through.
    PageContext pageContext();

signals:
    // The add-app sheet is asked for (the application shows it; reset with addAppSheetClosed()).
    void addAppSheetRequested();
    // The settings sheet of one tracked app is asked for.
    void appSettingsRequested(const velmora::TrackedApp &app);
    // The user pressed the quit key in the window (the application decides what quitting means).
    void quitRequested();

public slots:
    void addAppSheetClosed();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void change(const std::function<void(WindowNavigation &)> &step);
    // Scrolls the page area, once, to the place the navigation names in a page's new content.
    void scrollToTarget(QWidget *content);
    void render();
    void renderSidebar();
    void renderAccount();
    void renderPage();
    void setPageTitle(const PageAreaChoice &choice);
    PageFeed pageFeed() const;
    QWidget *buildPage(const PageAreaChoice &choice);
    QWidget *pageBody(const PageTarget &target);
    void loadStageNumbers();
    qsizetype ownCount() const;
    void openInBrowser();

    AppState &m_appState;
    MainStore &m_store;
    Settings &m_settings;
    std::function<void(bool)> m_presentSettings;
    WindowNavigation m_nav;
    QString m_periodRaw;
    std::optional<ToolbarCountry> m_toolbarCountry;
    QString m_stageTaskKey;
    QString m_shownKey;
    PageMaker m_makePage;

    StageNumbersLoader *m_stages;
    Sidebar *m_sidebar;
    AccountBar *m_account;
    WindowToolbar *m_toolbar;
    QScrollArea *m_pageArea;
    QWidget *m_pageContent = nullptr;
    QPointer<Page> m_page;
    QPointer<StageStrip> m_strip;
    QPointer<KeywordsSection> m_keywords;
    QHash<QString, KeywordsViewState> m_keywordsStates; // by the Keywords page's app ids
    QWidget *m_layer;
    QPointer<QuickOpenPalette> m_palette;
    HeapTrimWhenQuiet m_heapTrim;
};

} // namespace velmora

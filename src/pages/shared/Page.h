#pragma once

#include "pages/shared/AppSection.h"
#include "pages/shared/PageContext.h"
#include "pages/shared/StageNumbers.h"
#include "pages/shared/ToolbarCountry.h"
#include "design/OncePerTurn.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace velmora {

// What a page shows: one section of one app, or of every own app together. The window builds a new
// page when the section, the app or the competitor changes and never otherwise; the apps of an all-apps
// target follow the own apps the page is fed.
struct PageTarget
{
    AppSection section = AppSection::overview;
    QList<TrackedApp> apps; // the app, or every own app for All apps (kept in step with the feed)
    bool allApps = false;
    bool competitor = false; // a competitor's page, reached by drilling down

    QStringList appIds() const;
    friend bool operator==(const PageTarget &, const PageTarget &) = default;
};

// What the window feeds a live page, again on every change.
struct PageFeed
{
    OverviewPeriod period = OverviewPeriod::month;
    QList<TrackedApp> ownApps;
    std::shared_ptr<const StageNumbers> stageNumbers;
    qint64 generation = 0;
};

// One dashboard page behind the interface the window drives. The window builds a page once for its
// target and then feeds it again: the period, the own apps, the stage numbers and the store's
// generation arrive through the setters, each of which calls its hook only on a real change. A page
// reloads what it must in those hooks and keeps its own state (filters, sort, picked rows, country)
// where it survives.
//
// An all-apps page follows the own apps without a hook of its own: before ownAppsChanged() runs, the
// target's apps are the new own apps, and after it every loader of the page still asking for the old
// set asks for the new one. A page therefore reads its apps from target() when it draws, never from a
// copy taken when it was built; ownAppsChanged() is for what else the page keeps per app.
class Page : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Page)

public:
    ~Page() override;

    const PageTarget &target() const { return m_target; }
    const PageContext &context() const { return m_context; }

    OverviewPeriod period() const { return m_period; }
    const QList<TrackedApp> &ownApps() const { return m_ownApps; }
    const std::shared_ptr<const StageNumbers> &stageNumbers() const { return m_stageNumbers; }
    qint64 generation() const { return m_generation; }
    const std::optional<ToolbarCountry> &toolbarCountry() const { return m_toolbarCountry; }
    // A control of the page's own that the window shows in its toolbar beside the period segments;
    // none for most pages. The page keeps it (and deletes it with itself) wherever it is shown.
    QWidget *toolbarAccessory() const { return m_toolbarAccessory; }
    // A render is queued and has not run yet.
    bool renderRequested() const { return m_render.pending(); }

    // All four setters in turn.
    void feed(const PageFeed &feed);
    void setPeriod(OverviewPeriod period);
    void setOwnApps(const QList<TrackedApp> &apps);
    void setStageNumbers(std::shared_ptr<const StageNumbers> numbers);
    void setGeneration(qint64 generation);

signals:
    // The page's country menu for the toolbar changed (none: the page has none).
    void toolbarCountryChanged();
    // The page's toolbar control was set or replaced.
    void toolbarAccessoryChanged();

protected:
    // The first feed arrives here, so that building a page calls none of the hooks.
    Page(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    virtual void periodChanged() { }
    virtual void ownAppsChanged() { }
    virtual void stageNumbersChanged() { }
    virtual void generationChanged() { }

    // Asks for one call of render() on a later turn of the event loop, however often it is asked before
    // that turn: feeds, loader answers, action answers and the user's clicks all take this path, so a
    // burst of them draws once and no widget is deleted inside the signal it sent.
    void requestRender();
    // Draws the page's present data and view state into its kept widgets; nothing by default.
    virtual void render() { }

    // The column the page stacks its content in, made on the first call. It has no margins and the
    // default spacing: the window's page area scrolls and pads the page.
    QVBoxLayout *contentColumn();
    void setToolbarCountry(const std::optional<ToolbarCountry> &country);
    // Takes a parentless widget for the toolbar; the page deletes it with itself.
    void setToolbarAccessory(QWidget *widget);

private:
    PageContext m_context;
    PageTarget m_target;
    OverviewPeriod m_period;
    QList<TrackedApp> m_ownApps;
    std::shared_ptr<const StageNumbers> m_stageNumbers;
    qint64 m_generation = 0;
    std::optional<ToolbarCountry> m_toolbarCountry;
    QPointer<QWidget> m_toolbarAccessory;
    QVBoxLayout *m_contentColumn = nullptr;
    OncePerTurn m_render { this, [this] { render(); } };
};

} // namespace velmora

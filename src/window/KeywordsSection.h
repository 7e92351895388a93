#pragma once

#include "store/TrackedApp.h"
#include "pages/shared/AppSection.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace velmora {

class SegmentedControl;

// What the window keeps of the Keywords page for each set of apps, while the page comes and goes:
// the one app both tabs narrow to (nullopt: all).
struct KeywordsViewState
{
    std::optional<QString> appFilter;
    friend bool operator==(const KeywordsViewState &, const KeywordsViewState &) = default;
};

// The Keywords page: "Words" and "Pairs" under one segmented control. The tab belongs to the window;
// the narrowing to one app is shared by both tabs and cleared when the page's apps change.
class KeywordsSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordsSection)

public:
    using FilterPicked = std::function<void(const std::optional<QString> &)>;
    // Builds the view of a tab, narrowed to `filter` (the id of the one app both tabs narrow to); the
    // view tells `picked` of each pick its user makes.
    using TabView = std::function<QWidget *(KeywordsTab tab, const QList<TrackedApp> &apps,
                                            const std::optional<QString> &filter, FilterPicked picked, QWidget *parent)>;

    KeywordsSection(QList<TrackedApp> apps, KeywordsTab tab, std::function<void(KeywordsTab)> setTab, TabView view,
                    KeywordsViewState state = {}, QWidget *parent = nullptr);
    void setTab(KeywordsTab tab);
    // Other apps (another order counts) clear the narrowing and make the tab's view for them.
    void setApps(const QList<TrackedApp> &apps);
    const QList<TrackedApp> &apps() const { return m_apps; }
    const std::optional<QString> &filter() const { return m_filter; }
    void setFilter(std::optional<QString> filter) { m_filter = std::move(filter); }

signals:
    // The user narrowed a tab to an app, or back to all.
    void stateChanged(const velmora::KeywordsViewState &state);

private:
    void showTab();

    QList<TrackedApp> m_apps;
    KeywordsTab m_tab;
    std::function<void(KeywordsTab)> m_setTab;
    TabView m_view;
    std::optional<QString> m_filter;
    SegmentedControl *m_segments;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
};

} // namespace velmora

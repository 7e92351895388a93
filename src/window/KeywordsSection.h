#pragma once

#include "store/TrackedApp.h"
#include "pages/shared/AppSection.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace velmora {

class SegmentedControl;

// The Keywords page: "Words" and "Pairs" under one segmented control. The tab belongs to the window;
// the narrowing to one app is shared by both tabs and cleared when the page's apps change.
class KeywordsSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordsSection)

public:
    // Builds the view of a tab; the filter is the id of the one app both tabs narrow to.
    using TabView = std::function<QWidget *(KeywordsTab tab, const QList<TrackedApp> &apps,
                                            std::optional<QString> *filter, QWidget *parent)>;

    KeywordsSection(QList<TrackedApp> apps, KeywordsTab tab, std::function<void(KeywordsTab)> setTab, TabView view,
                    QWidget *parent = nullptr);
    void setTab(KeywordsTab tab);
    void setApps(const QList<TrackedApp> &apps);
    const std::optional<QString> &filter() const { return m_filter; }
    void setFilter(std::optional<QString> filter) { m_filter = std::move(filter); }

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

#pragma once

#include "pages/competitors/CompetitorsModel.h"
#include "pages/shared/Page.h"

class QVBoxLayout;

namespace velmora::competitors {

// The competitors page of one app or of all own apps: the week's headline, head to head, the insight
// row, each app's leader, target and peer, and the other tracked competitors. It fetches nothing: it
// reads the store's tracked apps and overview and is rebuilt whenever either changes. The app filter
// survives those rebuilds and is cleared when the page's apps change.
class CompetitorsSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompetitorsSection)

public:
    CompetitorsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    const QList<TrackedApp> &apps() const { return m_apps; }
    const std::optional<QString> &filter() const { return m_filter; }
    void setFilter(const std::optional<QString> &filter);
    // Opens the add-competitor sheet for one of the page's apps.
    void addCompetitor(const TrackedApp &app);

protected:
    void ownAppsChanged() override;

private:
    void refreshApps();
    void rebuild();
    CompetitorsInput input() const;
    QWidget *addControl(const QList<TrackedApp> &visible);
    QWidget *content();

    QList<TrackedApp> m_apps;
    std::optional<QString> m_filter;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
};

} // namespace velmora::competitors

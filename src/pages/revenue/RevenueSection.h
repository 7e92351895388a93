#pragma once

#include "pages/revenue/RevenueContentModel.h"
#include "pages/shared/Page.h"

#include <QWidget>

#include <functional>

namespace velmora {
class RemoteLoader;
}

namespace velmora::revenue {

class RevenueContent;

// Asks the store for the "revenue" view of every app of a page with the page period, and hands its
// content one payload: one app's, tagged with its id, or the merge of several with one part per app.
// Loading, errors and cached copies are the remote view's; the loader adds no state.
class RevenueLoader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RevenueLoader)

public:
    using Content = std::function<void(const RevenuePage &page)>;

    RevenueLoader(MainStore &store, const QList<TrackedApp> &apps, overview::OverviewPeriod period, QWidget *content, Content apply,
                  QWidget *parent = nullptr);

    void setPeriod(overview::OverviewPeriod period);
    RemoteLoader *remote() const { return m_remote; }

private:
    QList<TrackedApp> m_apps;
    RemoteLoader *m_remote = nullptr;
};

// The revenue page of one app or of all apps.
class RevenueSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RevenueSection)

public:
    RevenueSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    RevenueContent *content() const { return m_content; }
    RevenueLoader *loader() const { return m_loader; }

protected:
    void periodChanged() override;

private:
    RevenueContent *m_content;
    RevenueLoader *m_loader = nullptr;
};

} // namespace velmora::revenue

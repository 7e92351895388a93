#pragma once

#include "pages/shared/paying/RevenueContentModel.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace velmora {
class MainStore;
class RemoteLoader;
}

namespace velmora::paying {

// Asks the store for the "revenue" view of every app of a page with the page period, and hands its
// content one payload: one app's, tagged with its id, or the merge of several with one part per app,
// with the period it was loaded for. Loading, errors and cached copies are the remote view's: a new
// period keeps the last payload on screen until its own arrives.
class RevenueLoader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RevenueLoader)

public:
    using Content = std::function<void(const RevenuePage &page, OverviewPeriod period)>;

    RevenueLoader(MainStore &store, const QList<TrackedApp> &apps, OverviewPeriod period, QWidget *content, Content apply,
                  QWidget *parent = nullptr);

    void setPeriod(OverviewPeriod period);
    // Another set of apps (two or more: a page of one app is never handed another).
    void setApps(const QList<TrackedApp> &apps);
    RemoteLoader *remote() const { return m_remote; }

private:
    struct SharedApps;

    QList<TrackedApp> m_apps;
    // What the merge on the pool names its parts after.
    std::shared_ptr<SharedApps> m_shared;
    OverviewPeriod m_period; // the period asked for: the remote view presents only the current one
    RemoteLoader *m_remote = nullptr;
};

} // namespace velmora::paying

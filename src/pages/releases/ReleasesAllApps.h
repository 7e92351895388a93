#pragma once

#include "pages/releases/ReleaseModel.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/Page.h"

#include <QHash>
#include <QWidget>

#include <functional>

namespace velmora {
class RemoteLoader;
}

namespace velmora::releases {

// Each app's latest release with its moves, top-10 change and read, and the most urgent next step.
class ReleasesAllAppsCards final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleasesAllAppsCards)

public:
    using Open = std::function<void(const QString &appId, AppSection section)>;
    ReleasesAllAppsCards(const QList<TrackedApp> &apps, const QHash<QString, ReleasesPayload> &data, Open open,
                         QWidget *parent = nullptr);
};

// The Releases page for several apps: loads every app's "releases" view.
class ReleasesAllApps final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleasesAllApps)

public:
    ReleasesAllApps(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);
    RemoteLoader *remote() const { return m_remote; }
    QWidget *cards() const { return m_cards; }

private:
    QWidget *m_holder = nullptr;
    QWidget *m_cards = nullptr;
    RemoteLoader *m_remote = nullptr;
};

} // namespace velmora::releases

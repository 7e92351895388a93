#pragma once

#include "design/DrawnBlock.h"
#include "design/DrawnCardButton.h"
#include "design/KeyedColumn.h"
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
// Fed again, each app keeps its row (and its focus and hover); a row draws its inside again only
// when the app's latest release differs.
class ReleasesAllAppsCards final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleasesAllAppsCards)

public:
    using Open = std::function<void(const QString &appId, AppSection section)>;
    explicit ReleasesAllAppsCards(Open open, QWidget *parent = nullptr);
    ReleasesAllAppsCards(const QList<TrackedApp> &apps, const QHash<QString, ReleasesPayload> &data, Open open,
                         QWidget *parent = nullptr);

    void setData(const QList<TrackedApp> &apps, const QHash<QString, ReleasesPayload> &data);

private:
    // Every row's status column takes the widest status, so the Moves and Top 10 columns line up.
    void alignStatuses();

    Open m_open;
    DrawnBlock<AllAppsHeadline> *m_headline;
    QWidget *m_rowsHolder;
    KeyedColumn<DrawnCardButton<ReleasesEntry>> m_rows;
    DrawnBlock<std::optional<AppAdvice>> *m_advice;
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
    ReleasesAllAppsCards *m_cards = nullptr;
    RemoteLoader *m_remote = nullptr;
};

} // namespace velmora::releases

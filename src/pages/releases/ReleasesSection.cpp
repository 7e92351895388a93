/*
 * Builds the page around the first app of the target and feeds it from two sources. The remote
 * view passes each decoded payload to the content, while the stored overview supplies the rivals'
 * marks. Without a store or an app the page holds only a stretch, and both pointers stay null.
 */
#include "pages/releases/ReleasesSection.h"

#include "pages/releases/ReleasePage.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::releases {

ReleasesSection::ReleasesSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    QVBoxLayout *column = contentColumn();
    // The parameters hide the methods of the same names and have been moved from, so this-> is
    // needed to reach the page's own copies.
    MainStore *store = this->context().store;
    const QList<TrackedApp> apps = this->target().apps;
    if (store && !apps.isEmpty()) {
        const TrackedApp app = apps.first();
        const auto open = [this, id = app.id](AppSection section) {
            if (this->context().openPage)
                this->context().openPage(section, id);
        };
        m_content = new ReleasesContent(app, open, releasesServiceName, this);
        // overviewChanged reports later changes only, so the marks already in the store are read
        // once here.
        refreshRivals();
        m_remote = new RemoteView<ReleasesPayload>(*store, app.id, QStringLiteral("releases"), ViewQuery{}, m_content,
                                                   [this](const ReleasesPayload &data) { m_content->setData(data); },
                                                   this);
        column->addWidget(m_remote);
        connect(store, &MainStore::overviewChanged, this, [this] { refreshRivals(); });
    }
    column->addStretch();
}

void ReleasesSection::refreshRivals()
{
    const QList<TrackedApp> apps = target().apps;
    MainStore *store = context().store;
    if (!m_content || !store || apps.isEmpty())
        return;
    const TrackedApp &app = apps.first();
    // A competitor's page shows no rival marks.
    m_content->setRivals(app.isCompetitor ? std::vector<ReleaseRivalMark>{}
                                          : rivalMarksFromOverview(store->overview(), app.id));
}

} // namespace velmora::releases

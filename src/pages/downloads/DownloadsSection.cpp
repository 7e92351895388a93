/*
 * Builds the downloads page in its constructor and chooses how the payload arrives by the number
 * of target apps. One app's payload goes straight to the content widget; the payloads of several
 * are merged, and each app's own is passed along beside the result. Once built, a change of period
 * only hands the content a new raw value.
 */
#include "pages/downloads/DownloadsSection.h"

#include "design/AppIdentity.h"
#include "pages/downloads/DownloadsContent.h"
#include "platform/Clock.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::downloads {

DownloadsSection::DownloadsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    QVBoxLayout *column = contentColumn();
    m_content = new DownloadsContent(this);
    m_content->setPeriodRaw(overviewPeriodRawValue(period()));
    if (const Clock *clock = this->context().clock)
        m_content->setNow([clock] { return clock->now(); });

    const QList<TrackedApp> apps = this->target().apps;
    const QString view = QStringLiteral("downloads");
    MainStore *store = this->context().store;
    if (apps.isEmpty() || !store) {
        // No app: nothing at all, not even a loading state.
        m_content->hide();
    } else if (apps.size() == 1) {
        const TrackedApp app = apps.first();
        m_remote = new RemoteView<DownloadsData>(*store, app.id, view, ViewQuery {}, m_content,
                                                 [this, name = shortAppName(app.name)](const DownloadsData &data) {
                                                     // The parts stay empty for one app and its short
                                                     // name is passed instead; with several apps it is
                                                     // the other way round.
                                                     m_content->setPayload(data, {}, name);
                                                 },
                                                 this);
    } else {
        const QStringList ids = this->target().appIds();
        m_remote = new MultiRemoteView<DownloadsData>(*store, ids, view, ViewQuery {}, m_content,
                                                      [this](const QHash<QString, DownloadsData> &payloads) {
                                                          // The merged payload is built from the same parts
                                                          // that go along with it, so the totals and the
                                                          // per-app figures cover the same apps.
                                                          const DownloadsParts parts = appParts(this->target().apps, payloads);
                                                          std::vector<DownloadsData> datas;
                                                          for (const DownloadsPart &part : parts)
                                                              datas.push_back(part.data);
                                                          m_content->setPayload(DownloadsData::merged(datas), parts, std::nullopt);
                                                      },
                                                      this);
    }
    // With no app or no store there is no remote view, so loader() returns null and callers have
    // to check it.
    if (m_remote)
        column->addWidget(m_remote);
}

void DownloadsSection::periodChanged()
{
    // Every payload carries all periods: the page only picks another one.
    m_content->setPeriodRaw(overviewPeriodRawValue(period()));
}

} // namespace velmora::downloads

#include "pages/ratings/RatingsSection.h"

#include "pages/ratings/RatingsContent.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::ratings {

ViewQuery RatingsSection::query(OverviewPeriod period, const std::optional<QString> &country)
{
    ViewQuery q{{QStringLiteral("period"), overviewPeriodRawValue(period)}};
    if (country)
        q.insert(QStringLiteral("country"), *country);
    return q;
}

RatingsSection::RatingsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    QVBoxLayout *column = contentColumn();
    m_content = new RatingsContent(this);
    connect(m_content, &RatingsContent::countryPicked, this, [this](const std::optional<QString> &country) {
        QMetaObject::invokeMethod(this, [this, country] { setCountry(country); }, Qt::QueuedConnection);
    });
    const QList<TrackedApp> apps = this->target().apps;
    MainStore *store = this->context().store;
    if (store && !apps.isEmpty()) {
        const auto apply = [this, apps](const QHash<QString, Payload> &models) {
            if (apps.size() == 1) {
                const auto it = models.constFind(apps.first().id);
                if (it != models.constEnd())
                    m_content->setPage(*it, {}, this->period());
                return;
            }
            RatingsParts parts = appParts(apps, models);
            std::vector<std::pair<QString, Payload>> pairs;
            for (const RatingsPart &part : parts)
                pairs.emplace_back(part.app.id, part.data);
            if (const std::optional<Payload> merged = Payload::merged(pairs))
                m_content->setPage(*merged, parts, this->period());
        };
        const QString view = QStringLiteral("ratings");
        if (apps.size() == 1) {
            const QString id = apps.first().id;
            m_remote = new RemoteView<Payload>(*store, id, view, query(period(), m_country), m_content,
                                               [apply, id](const Payload &data) { apply({{id, data}}); }, this);
        } else {
            const QStringList ids = this->target().appIds();
            m_remote = new MultiRemoteView<Payload>(*store, ids, view, query(period(), m_country), m_content, apply, this);
        }
        column->addWidget(m_remote);
    } else {
        m_content->hide();
    }
    column->addStretch();
}

void RatingsSection::setCountry(const std::optional<QString> &country)
{
    if (m_country == country)
        return;
    m_country = country;
    m_content->setPickedCountry(m_country);
    if (m_remote)
        m_remote->setQuery(query(period(), m_country));
}

void RatingsSection::periodChanged()
{
    if (m_remote)
        m_remote->setQuery(query(period(), m_country));
}

} // namespace velmora::ratings

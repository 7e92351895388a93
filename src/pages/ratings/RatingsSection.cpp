/*
 * Loads the ratings for the page's period and picked country and hands them to the content widget
 * together with the view state. An answer from the loader goes through present into m_shown, and
 * render joins it with m_state. Picking a metric or an app only changes m_state and asks for a
 * render, while a new country or period also gives the loader a new query.
 */
#include "pages/ratings/RatingsSection.h"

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
    connect(m_content, &RatingsContent::countryPicked, this, &RatingsSection::setCountry);
    connect(m_content, &RatingsContent::metricPicked, this, [this](const QString &metric) {
        m_state.metric = metric;
        requestRender();
    });
    connect(m_content, &RatingsContent::appFilterPicked, this, [this](const std::optional<QString> &appId) {
        m_state.appFilter = appId;
        requestRender();
    });
    const QList<TrackedApp> apps = this->target().apps;
    MainStore *store = this->context().store;
    if (store && !apps.isEmpty()) {
        const QString view = QStringLiteral("ratings");
        // Both loaders end in the same present: the single app's answer is wrapped in a hash with
        // one entry under its id.
        const auto present = [this](const QHash<QString, Payload> &models) { this->present(models); };
        if (apps.size() == 1) {
            const QString id = apps.first().id;
            m_remote = new RemoteView<Payload>(*store, id, view, query(period(), m_state.country), m_content,
                                               [present, id](const Payload &data) { present({{id, data}}); }, this);
        } else {
            m_remote = new MultiRemoteView<Payload>(*store, this->target().appIds(), view, query(period(), m_state.country), m_content,
                                                    present, this);
        }
        column->addWidget(m_remote);
    } else {
        // Without a store or apps m_remote stays null, which is why later calls test it first.
        m_content->hide();
    }
    column->addStretch();
}

void RatingsSection::present(const QHash<QString, Payload> &models)
{
    // The loader presents only the current key's answer, so the page's period is the one it is for.
    const QList<TrackedApp> &apps = target().apps;
    RatingsContentInput shown;
    shown.period = period();
    if (apps.size() == 1) {
        const auto it = models.constFind(apps.first().id);
        if (it == models.constEnd())
            return;
        shown.data = *it;
    } else {
        // The parts keep each app's payload beside the merged one, so an app filter can be applied
        // without loading again.
        shown.parts = appParts(apps, models);
        std::vector<std::pair<QString, Payload>> pairs;
        for (const RatingsPart &part : shown.parts)
            pairs.emplace_back(part.app.id, part.data);
        const std::optional<Payload> merged = Payload::merged(pairs);
        if (!merged)
            return;
        shown.data = *merged;
    }
    // Stored only after the checks above have passed, so an answer that lacks the app or cannot be
    // merged leaves the last page in place.
    m_shown = std::move(shown);
    requestRender();
}

void RatingsSection::render()
{
    // A pick made before the first answer draws nothing yet, but it stays in m_state and is
    // applied once data arrives.
    if (!m_shown)
        return;
    // Works on a copy, so m_shown holds what was loaded and the state is taken fresh at each
    // render.
    RatingsContentInput input = *m_shown;
    input.state = m_state;
    m_content->setInput(input);
}

void RatingsSection::setCountry(const std::optional<QString> &country)
{
    if (m_state.country == country)
        return;
    m_state.country = country;
    // The render is asked for before the query changes, so the picked country can show while the
    // earlier data is still on screen.
    requestRender();
    if (m_remote)
        m_remote->setQuery(query(period(), m_state.country));
}

// m_shown is left alone here: its period and data are replaced together when the new answer is
// presented.
void RatingsSection::periodChanged()
{
    if (m_remote)
        m_remote->setQuery(query(period(), m_state.country));
}

} // namespace velmora::ratings

#pragma once

#include "pages/ratings/RatingsContent.h"
#include "pages/shared/Page.h"
#include "store/ViewKeys.h"

namespace velmora {
class RemoteLoader;
}

namespace velmora::ratings {

// The ratings page of one app or of all apps, for the page period and the picked country. One loader
// serves every period and country, so the last page stays on screen while another loads.
class RatingsSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RatingsSection)

public:
    RatingsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    RatingsContent *content() const { return m_content; }
    RemoteLoader *remote() const { return m_remote; }
    const RatingsViewState &viewState() const { return m_state; }
    const std::optional<QString> &country() const { return m_state.country; }
    void setCountry(const std::optional<QString> &country);
    // "period" always, "country" only when one is picked.
    static ViewQuery query(OverviewPeriod period, const std::optional<QString> &country);

protected:
    void periodChanged() override;
    void render() override;

private:
    void present(const QHash<QString, Payload> &models);

    RatingsContent *m_content;
    RemoteLoader *m_remote = nullptr;
    RatingsViewState m_state;
    // What the loader last presented, and the period it was asked for.
    std::optional<RatingsContentInput> m_shown;
};

} // namespace velmora::ratings

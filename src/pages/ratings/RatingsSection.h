#pragma once

#include "pages/ratings/RatingsModel.h"
#include "pages/shared/Page.h"
#include "store/ViewKeys.h"

namespace velmora {
class RemoteLoader;
}

namespace velmora::ratings {

class RatingsContent;

// The ratings page of one app or of all apps, for the page period and the picked country.
class RatingsSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RatingsSection)

public:
    RatingsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    RatingsContent *content() const { return m_content; }
    RemoteLoader *remote() const { return m_remote; }
    const std::optional<QString> &country() const { return m_country; }
    void setCountry(const std::optional<QString> &country);
    // "period" always, "country" only when one is picked.
    static ViewQuery query(OverviewPeriod period, const std::optional<QString> &country);

protected:
    void periodChanged() override;

private:
    RatingsContent *m_content;
    RemoteLoader *m_remote = nullptr;
    std::optional<QString> m_country;
};

} // namespace velmora::ratings

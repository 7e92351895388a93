#pragma once

#include "pages/shared/Page.h"
#include "pages/top10/Top10Page.h"

#include <optional>

namespace velmora {
class RemoteLoader;
}

namespace velmora::top10 {

// "against" of the compare view: "week" for the week period, "month" for every other.
QString compareAgainst(OverviewPeriod period);

// The Top 10 page of one app or of every own app: loads "releases" for every app and, once they are
// in, "compare" against the page period's baseline; then hands both to the page body. A period change
// touches only "compare", and only when it moves to or from the week; the page stays on screen while
// it reloads. A newer "releases" answer is shown with the comparison already in.
class Top10Section final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Top10Section)

public:
    Top10Section(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    Top10Page *page() const { return m_page; }
    RemoteLoader *releasesLoader() const { return m_releases; }
    RemoteLoader *compareLoader() const { return m_compare; }
    const Top10ViewState &viewState() const { return m_state; }

protected:
    void periodChanged() override;
    void ownAppsChanged() override;
    void render() override;

private:
    QList<TrackedApp> pageApps() const;

    Top10Page *m_page;
    QWidget *m_compareHolder;
    RemoteLoader *m_releases = nullptr;
    RemoteLoader *m_compare = nullptr;
    QList<TrackedApp> m_apps;
    QHash<QString, Top10Payload> m_payloads;
    std::optional<QHash<QString, ranks::RankCompareData>> m_comparisons;
    Top10ViewState m_state;
};

} // namespace velmora::top10

#pragma once

#include "pages/shared/Page.h"
#include "pages/shared/overview/AppOverviewData.h"
#include "pages/stages/PayingSlots.h"
#include "pages/stages/StageOverviewBody.h"

namespace velmora {
template<class Model>
class MultiRemoteView;
}

namespace velmora::stages {

// The page of one funnel stage: every app's "overview" view for the period, drawn by one body kept for
// the page's life. A new period is a new query to the same loader, so the page on screen stays while
// the period loads; a new store generation reruns the body's load.
class StageOverviewPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageOverviewPage)

public:
    StageOverviewPage(const PageContext &context, const PageTarget &target, const PageFeed &feed, PayingSlots paying = payingSlots(),
                      QWidget *parent = nullptr);
    ~StageOverviewPage() override;

    FunnelStep stage() const { return m_stage; }
    MultiRemoteView<overview::AppOverviewData> *loader() const { return m_loader; }
    StageOverviewBody *body() const { return m_body; }

protected:
    void periodChanged() override;
    void ownAppsChanged() override;
    void generationChanged() override;
    void render() override;

private:
    void present(const QHash<QString, overview::AppOverviewData> &overviews);

    FunnelStep m_stage;
    OverviewPeriod m_queryPeriod; // the period the loader asks for
    bool m_presented = false;
    StageOverviewBody *m_body;
    MultiRemoteView<overview::AppOverviewData> *m_loader;
};

} // namespace velmora::stages

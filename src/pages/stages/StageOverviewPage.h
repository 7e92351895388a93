#pragma once

#include "pages/shared/Page.h"
#include "pages/shared/overview/AppOverviewData.h"
#include "pages/stages/PayingSlots.h"
#include "pages/stages/StageOverviewBody.h"

#include <QPointer>

class QVBoxLayout;

namespace velmora {
template<class Model>
class MultiRemoteView;
}

namespace velmora::stages {

// The page of one funnel stage: every app's "overview" view for the period, drawn by a body made
// afresh for each period or app set (and each answer), while a new store generation reruns its load.
class StageOverviewPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageOverviewPage)

public:
    StageOverviewPage(const PageContext &context, const PageTarget &target, const PageFeed &feed, PayingSlots paying = payingSlots(),
                      QWidget *parent = nullptr);
    ~StageOverviewPage() override;

    FunnelStep stage() const { return m_stage; }
    MultiRemoteView<allapps::AppOverviewData> *loader() const { return m_loader; }
    StageOverviewBody *body() const { return m_body; }

protected:
    void periodChanged() override;
    void generationChanged() override;

private:
    void makeLoader();
    void present(const QHash<QString, allapps::AppOverviewData> &overviews);

    FunnelStep m_stage;
    PayingSlots m_slots;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    MultiRemoteView<allapps::AppOverviewData> *m_loader = nullptr;
    QPointer<StageOverviewBody> m_body;
};

} // namespace velmora::stages

#pragma once

#include "pages/shared/PageContext.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/stages/PayingSlots.h"
#include "pages/stages/SideBySideCard.h"
#include "pages/stages/StageInputs.h"

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora::stages {

class StageLoad;

// One funnel stage for the page's apps and period: the headline with the small funnel beside it,
// the paying stage's subscriber sections, the side-by-side scorecard (page views, two apps or more),
// the day or month chart, the detail panels (by app, by source or day 7, by month), the insight row,
// the "Improve it" cards and the data sources. Its load
// (downloads, page views, child facts, revenue) runs once per app set, period, stage and store
// generation; the page redraws as each part arrives.
class StageOverviewBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageOverviewBody)

public:
    StageOverviewBody(PageContext context, FunnelStep stage, QList<TrackedApp> apps, OverviewPeriod period,
                      QHash<QString, allapps::AppOverviewData> overviews, PayingSlots paying, QWidget *parent = nullptr);
    ~StageOverviewBody() override;

    // "a1,b2|month|3|7": the app ids, the period, the stage's position and the store generation.
    QString taskIdentity(qint64 generation) const;
    // Starts the load unless a run of the same identity was started already.
    void runTask(qint64 generation);

    // The inputs as they stand (the store's overview of the period included).
    StageInputs inputs() const;
    std::optional<overview::OverviewFunnelModel> funnelModel() const;
    StageLoad *load() const { return m_load; }
    SideBySideCard *sideBySide() const { return m_sideBySide; }
    // The object names of the sections shown, in order ("topRow", "growth", "improve", ...).
    QStringList sectionNames() const;

private:
    void rebuild();
    void open(AppSection section) const;
    QWidget *topRow(const StageInputs &in, const std::optional<overview::OverviewFunnelModel> &model);
    QWidget *growthCard(const StageInputs &in, const overview::OverviewFunnelModel::Row *row);
    QWidget *detailRow(const StageInputs &in, const overview::OverviewFunnelModel::Row *row);
    QWidget *insightRow(const StageInputs &in, const std::optional<overview::OverviewFunnelModel> &model,
                        const overview::OverviewFunnelModel::Row *row);
    QWidget *improveSection(const StageInputs &in);
    QHash<QString, QUrl> iconUrls() const;
    QWidget *footer(const StageInputs &in);

    PageContext m_context;
    FunnelStep m_stage;
    QList<TrackedApp> m_apps;
    OverviewPeriod m_period;
    QHash<QString, allapps::AppOverviewData> m_overviews;
    PayingSlots m_slots;
    StageLoad *m_load = nullptr;
    QPointer<SideBySideCard> m_sideBySide;
    QString m_taskIdentity;
    qint64 m_generation = 0;
    QVBoxLayout *m_layout;
};

} // namespace velmora::stages

#pragma once

#include "design/KeyedColumn.h"
#include "pages/allappsoverview/AllAppsBlockInputs.h"
#include "pages/allappsoverview/AllAppsSections.h"
#include "pages/shared/PageContext.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/overview/FunnelCard.h"
#include "pages/shared/overview/FunnelCardHeader.h"
#include "pages/shared/overview/MoneyRow.h"
#include "pages/shared/overview/OverTimeTile.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/YesterdayRow.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace velmora::allappsoverview {

// The Overview of all apps together for one period: yesterday's numbers, the funnel (as a snapshot or
// over time), the money row, three insight cards, the milestones for all time, "By app", "What moved",
// the search ranks and the data sources. It loads the page views of every own app in the background,
// one app at a time, the cached figures first; a run belongs to (period, generation, serial) and a
// superseded run stops at its next step and writes nothing.
class AllAppsOverviewBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AllAppsOverviewBody)

public:
    AllAppsOverviewBody(const PageContext &context, std::shared_ptr<const overview::DashboardPayload> payload,
                        OverviewPeriod period, QList<TrackedApp> ownApps, qint64 generation, QWidget *parent = nullptr);

    // A newer answer of the same period: the blocks are fed again, keeping their hover and open details;
    // an answer equal to the shown one changes nothing.
    void setPayload(std::shared_ptr<const overview::DashboardPayload> payload);
    // Another period's answer: the blocks stay and are fed it, and the page views load for that period.
    void setPeriod(OverviewPeriod period, std::shared_ptr<const overview::DashboardPayload> payload);
    void setOwnApps(QList<TrackedApp> apps);
    // A refresh: the page views load again, starting from the refreshed cache.
    void setGeneration(qint64 generation);

    OverviewPeriod period() const { return m_period; }
    const QHash<QString, double> &pageViews() const { return m_pageViews; }
    // Whether the page views of the present period and generation are still loading.
    bool pageViewsLoading() const { return m_settledRun != m_run; }
    QString funnelMode() const;
    overview::YesterdayRow *yesterdayRow() const { return m_yesterday; }
    overview::OverviewFunnelView *funnelView() const { return m_funnel ? m_funnel->view() : nullptr; }
    overview::FunnelOverTimeGrid *overTimeGrid() const { return m_funnel ? m_funnel->grid() : nullptr; }
    overview::FunnelCardHeader *funnelHeader() const { return m_funnel ? m_funnel->header() : nullptr; }
    overview::MoneyRow *moneyRow() const { return m_money; }
    // The block of a key ("yesterday", "funnel", "money", "insights", "milestones", "byApp", "whatMoved",
    // "searchRanks", "footer"); none while it is not shown.
    QWidget *block(const QString &key) const { return m_blocks.find(key); }

signals:
    // Every page-views run that ran to its end (tests wait for it).
    void pageViewsSettled();

private:
    const overview::OverviewData &data() const { return *m_payload->home(); }
    AllAppsInputs inputs() const;
    // Draws the present answer and figures into the kept blocks, in their order.
    void redraw();
    void drawYesterday(const AllAppsInputs &in, QStringList &keys);
    void drawFunnelCard(const AllAppsInputs &in, QStringList &keys);
    void drawMoney(QStringList &keys);
    void drawRest(const AllAppsInputs &in, QStringList &keys);
    void writeFunnelMode(const QString &mode);
    void startPageViews();
    void loadPageViews(quint64 run, QStringList ids, qsizetype index);

    PageContext m_context;
    std::shared_ptr<const overview::DashboardPayload> m_payload;
    OverviewPeriod m_period;
    QList<TrackedApp> m_ownApps;
    qint64 m_generation;
    quint64 m_run = 0;
    quint64 m_settledRun = 0; // the last page-views run that ran to its end
    QHash<QString, double> m_pageViews;
    std::optional<PageViewsTrend> m_trend;

    QVBoxLayout *m_column;
    KeyedWidgets m_blocks;
    QPointer<overview::YesterdayRow> m_yesterday;
    QPointer<overview::FunnelCard> m_funnel;
    QPointer<overview::MoneyRow> m_money;

};

} // namespace velmora::allappsoverview

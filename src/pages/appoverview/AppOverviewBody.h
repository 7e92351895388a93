#pragma once

#include "design/KeyedColumn.h"
#include "design/OncePerTurn.h"
#include "pages/shared/PageContext.h"
#include "pages/shared/overview/AppOverviewData.h"
#include "store/OverviewPeriod.h"
#include "store/PageViews.h"
#include "store/TrackedApp.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora::overview {
class FunnelCardHeader;
}
namespace velmora::overview {
class MoneyRow;
class OverviewFunnelView;
class YesterdayRow;
} // namespace velmora::overview

namespace velmora::ranks {
class RankMovesChart;
}
namespace velmora::appoverview {

using overview::AppOverviewData;
using ranks::RankMovesChart;

struct ShipInput;

// One app's overview: the blocks drawn from the decoded answer, the store's dashboard of the same
// period and the app's page views. Every block is made once for its name and fed again on each draw,
// so what the user opened in it (the day and funnel details, the funnel mode, the shown rank moves)
// stays through reloads, dashboard arrivals and period changes; a block whose data left goes. The page
// task (cached page views, the refreshed ones, then the dashboard) runs once per app, period and store
// generation; an answer of a superseded run writes nothing.
class AppOverviewBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppOverviewBody)

public:
    AppOverviewBody(PageContext context, TrackedApp app, AppOverviewData data, OverviewPeriod period,
                    QWidget *parent = nullptr);

    const AppOverviewData &data() const { return m_data; }
    // Draws another answer of the app, for the given period, into the blocks there are.
    void setInput(AppOverviewData data, OverviewPeriod period);
    // Draws a reloaded answer of the same period.
    void setData(AppOverviewData data);
    OverviewPeriod period() const { return m_period; }
    // What identifies a run of the task: the app, the period and the store's generation.
    struct TaskIdentity
    {
        QString appId;
        OverviewPeriod period = OverviewPeriod::month;
        qint64 generation = 0;
        friend bool operator==(const TaskIdentity &, const TaskIdentity &) = default;
    };
    TaskIdentity taskIdentity(qint64 generation) const;
    // Starts the page task unless a run of the same identity was started already.
    void runTask(qint64 generation);
    // Whether the latest run still waits for the page views or the dashboard (whose cards it draws once
    // they are in).
    bool taskRunning() const { return m_taskRunning; }
    std::optional<double> pageViews() const { return m_pageViews; }
    const std::optional<PageViewsTrend> &pageViewsTrend() const { return m_pageViewsTrend; }
    // The object names of the blocks shown, in order ("nextAction", "funnelCards", "release", ...).
    QStringList blockNames() const;
    QWidget *block(const QString &name) const { return m_blocks.find(name); }
    overview::YesterdayRow *dayRow() const;
    overview::OverviewFunnelView *funnelView() const;
    overview::FunnelCardHeader *funnelHeader() const;
    overview::MoneyRow *moneyRow() const;
    RankMovesChart *rankMoves() const;

private:
    // Draws now; renderLater() asks for one draw on a later turn of the event loop, however often
    // it is asked before that turn (a dashboard arrival, a page-views answer, a funnel mode pick).
    void render();
    void renderLater();
    const overview::OverviewData *dashboard() const;
    quint64 dashboardTicket() const;
    void open(AppSection section) const;
    // Each puts its block's key in `keys` when the block shows, made or fed.
    void dayBlock(QStringList &keys);
    void funnelBlock(QStringList &keys, const overview::OverviewData *board);
    void moneyBlock(QStringList &keys);
    void nextActionBlock(QStringList &keys, const overview::OverviewData *board);
    void funnelCardsBlock(QStringList &keys, const overview::OverviewData *board);
    void milestonesBlock(QStringList &keys);
    void releaseBlock(QStringList &keys, const overview::OverviewData *board);
    void whatMovedBlock(QStringList &keys);
    void shipBlock(QStringList &keys);
    void searchRanksBlock(QStringList &keys);
    void footerBlock(QStringList &keys);
    QWidget *openLink(const QString &page, AppSection section);
    QWidget *postsCard(const AppOverviewData::Posts &posts);
    QWidget *rivalsCard(const ShipInput &input);
    QWidget *searchRanksCard(const AppOverviewData::Top10 &top10);

    PageContext m_context;
    TrackedApp m_app;
    AppOverviewData m_data;
    OverviewPeriod m_period;
    std::optional<double> m_pageViews;
    std::optional<PageViewsTrend> m_pageViewsTrend;
    std::optional<TaskIdentity> m_taskIdentity;
    quint64 m_taskSerial = 0;
    bool m_taskRunning = false;
    OncePerTurn m_render { this, [this] { render(); } };

    QVBoxLayout *m_layout;
    KeyedWidgets m_blocks;
};

} // namespace velmora::appoverview

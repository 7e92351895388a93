#pragma once

#include "pages/shared/PageContext.h"
#include "pages/shared/overview/AppOverviewData.h"
#include "store/OverviewPeriod.h"
#include "store/PageViews.h"
#include "store/TrackedApp.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora::home {
class FunnelCardHeader;
}
namespace velmora::overview {
class MoneyRow;
class OverviewFunnelView;
class YesterdayRow;
} // namespace velmora::overview

namespace velmora::allapps {

class RankMovesChart;

// One app's overview for one period: the cards built from the decoded answer, the store's dashboard of
// the same period and the app's page views. The page task (cached page views, the refreshed ones,
// then the dashboard) runs once per app, period and store generation; an answer of a superseded run
// writes nothing. A reloaded answer of the same app and period is fed in with setData(): the page
// views, the open day and funnel details and the shown rank moves stay.
class AppOverviewBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppOverviewBody)

public:
    AppOverviewBody(PageContext context, TrackedApp app, AppOverviewData data, OverviewPeriod period,
                    QWidget *parent = nullptr);

    const AppOverviewData &data() const { return m_data; }
    // Draws a reloaded answer of the same app and period.
    void setData(AppOverviewData data);
    OverviewPeriod period() const { return m_period; }
    // The app's id, "|", the period's name, "|", the generation: what identifies a run of the task.
    QString taskIdentity(qint64 generation) const;
    // Starts the page task unless a run of the same identity was started already.
    void runTask(qint64 generation);
    std::optional<double> pageViews() const { return m_pageViews; }
    const std::optional<PageViewsTrend> &pageViewsTrend() const { return m_pageViewsTrend; }
    // The object names of the blocks shown, in order ("nextAction", "funnelCards", "release", ...).
    QStringList blockNames() const;
    overview::YesterdayRow *dayRow() const;
    overview::OverviewFunnelView *funnelView() const;
    home::FunnelCardHeader *funnelHeader() const;
    overview::MoneyRow *moneyRow() const;
    RankMovesChart *rankMoves() const;

private:
    void rebuild();
    const overview::OverviewData *dashboard() const;
    void open(AppSection section) const;
    QWidget *dayBlock();
    QWidget *funnelBlock(const overview::OverviewData *dashboard);
    QWidget *moneyBlock();
    QWidget *milestonesBlock();
    QWidget *nextActionBlock(const overview::OverviewData *dashboard);
    QWidget *funnelCardsBlock(const overview::OverviewData *dashboard);
    QWidget *releaseBlock(const overview::OverviewData *dashboard);
    QWidget *whatMovedBlock();
    QWidget *shipBlock();
    QWidget *searchRanksBlock();
    QWidget *footerBlock();
    QWidget *openLink(const QString &page, AppSection section);

    PageContext m_context;
    TrackedApp m_app;
    AppOverviewData m_data;
    OverviewPeriod m_period;
    std::optional<double> m_pageViews;
    std::optional<PageViewsTrend> m_pageViewsTrend;
    QString m_taskIdentity;
    quint64 m_taskSerial = 0;
    QVBoxLayout *m_layout;
    // Blocks fed again rather than rebuilt, so what the user opened in them stays.
    enum class FunnelForm { plain, snapshotCard, overTimeCard };
    QPointer<overview::YesterdayRow> m_dayRow;
    QPointer<QWidget> m_funnel;
    QPointer<overview::OverviewFunnelView> m_funnelView;
    QPointer<home::FunnelCardHeader> m_funnelHeader;
    FunnelForm m_funnelForm = FunnelForm::plain;
    QPointer<overview::MoneyRow> m_money;
    QPointer<RankMovesChart> m_rankMoves;
    bool m_showAllMoves = false;
};

} // namespace velmora::allapps

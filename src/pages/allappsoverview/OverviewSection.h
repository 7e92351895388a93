#pragma once

#include "pages/allappsoverview/OverviewState.h"
#include "pages/shared/Page.h"

#include <QHash>
#include <QPointer>

#include <stop_token>

namespace velmora {
class ProgressLine;
}

namespace velmora::allappsoverview {
class AllAppsOverviewBody;
}

namespace velmora::overview {
class MoneyRow;
class OverviewFunnelView;
class YesterdayRow;
}
namespace velmora::allappsoverview {

using overview::DashboardPayload;
using overview::MoneyRow;
using overview::OverviewFunnelView;
using overview::YesterdayRow;

class LifetimeOverview;

// The Overview of every own app for the page period. It never touches the network itself: it asks
// the store to load its period, then prefetches the others, and draws one state from what the store
// holds. Loads carry a token (period, generation, serial): an answer that is no longer the latest
// for its period, or that comes after a refresh, writes nothing. What is on screen stays while another
// period loads (with a thin progress line) and is fed the new answer in place; store changes and
// answers draw once per turn of the event loop.
class OverviewSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverviewSection)

public:
    // showsPeriods false: the setup guide's preview, which asks only for the week and has its own header.
    OverviewSection(const PageContext &context, const PageTarget &target, const PageFeed &feed, bool showsPeriods = true,
                    QWidget *parent = nullptr);
    ~OverviewSection() override;

    DashboardPeriod requestPeriod() const;
    OverviewState state() const { return m_state; }
    std::optional<QString> error(DashboardPeriod period) const;
    QString subtitle() const;
    QWidget *mainArea() const { return m_main; }
    YesterdayRow *yesterdayRow() const;
    OverviewFunnelView *funnelView() const;
    MoneyRow *moneyRow() const;
    allappsoverview::AllAppsOverviewBody *body() const;
    LifetimeOverview *lifetimeOverview() const;
    // Shown while another period loads behind content that is still on screen.
    ProgressLine *progressLine() const { return m_progress; }
    void retry();

protected:
    void periodChanged() override;
    void ownAppsChanged() override;
    void generationChanged() override;
    void render() override;

private:
    struct LoadToken
    {
        DashboardPeriod period = DashboardPeriod::Week;
        qint64 generation = 0;
        quint64 serial = 0;
    };

    void startTask();
    void load(DashboardPeriod period, std::function<void()> then);
    void showState(OverviewState state, const std::shared_ptr<const DashboardPayload> &payload);
    void makeMain(OverviewState state, const std::shared_ptr<const DashboardPayload> &payload);
    QList<TrackedApp> bodyApps() const;
    OverviewPeriod shownPeriod() const;
    void clearMain();

    bool m_showsPeriods;
    QHash<DashboardPeriod, QString> m_errors;
    QHash<DashboardPeriod, quint64> m_latestLoad;
    quint64 m_serial = 0;
    quint64 m_task = 0;
    std::stop_source m_prefetchStop;
    QWidget *m_column;
    ProgressLine *m_progress;
    QWidget *m_main = nullptr;
    OverviewState m_state = OverviewState::loading;
    QPointer<allappsoverview::AllAppsOverviewBody> m_body;
    QPointer<LifetimeOverview> m_lifetime;
};

// The setup guide's preview of the Overview: the week only, with its own header, fed by the store.
QWidget *makeOverviewPreview(MainStore &store, Settings *settings, QWidget *parent);

} // namespace velmora::allappsoverview

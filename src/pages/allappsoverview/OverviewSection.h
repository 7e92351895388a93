#pragma once

#include "pages/allappsoverview/OverviewState.h"
#include "pages/shared/Page.h"

#include <QHash>
#include <QPointer>

#include <stop_token>

namespace velmora::allapps {
class AllAppsOverviewBody;
}

namespace velmora::overview {

class MoneyRow;
class OverviewFunnelView;
class YesterdayRow;

// The Overview of every own app for the page period. It never touches the network itself: it asks
// the store to load its period, then prefetches the others, and draws one state from what the store
// holds. Loads carry a token (period, generation, serial): an answer that is no longer the latest
// for its period, or that comes after a refresh, writes nothing.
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
    allapps::AllAppsOverviewBody *body() const;
    void retry();

protected:
    void periodChanged() override;
    void ownAppsChanged() override;
    void generationChanged() override;

private:
    struct LoadToken
    {
        DashboardPeriod period = DashboardPeriod::Week;
        qint64 generation = 0;
        quint64 serial = 0;
    };

    void startTask();
    void load(DashboardPeriod period, std::function<void()> then);
    void refresh();
    void showState(OverviewState state, const std::shared_ptr<const DashboardPayload> &payload);
    void fillReady(const std::shared_ptr<const DashboardPayload> &payload);
    QList<TrackedApp> bodyApps() const;
    void clearMain();

    bool m_showsPeriods;
    QHash<DashboardPeriod, QString> m_errors;
    QHash<DashboardPeriod, quint64> m_latestLoad;
    quint64 m_serial = 0;
    quint64 m_task = 0;
    std::stop_source m_prefetchStop;
    QWidget *m_column;
    QWidget *m_main = nullptr;
    OverviewState m_state = OverviewState::loading;
    std::optional<OverviewPeriod> m_bodyPeriod;
    std::shared_ptr<const DashboardPayload> m_shownPayload;
    QPointer<allapps::AllAppsOverviewBody> m_body;
};

// The setup guide's preview of the Overview: the week only, with its own header, fed by the store.
QWidget *makeOverviewPreview(MainStore &store, Settings *settings, QWidget *parent);

} // namespace velmora::overview

#pragma once

#include "design/FunnelStep.h"
#include "pages/shared/paying/RevenueData.h"
#include "pages/stages/StagePayloads.h"
#include "store/MainStore.h"
#include "store/OverviewPeriod.h"
#include "store/PageViews.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velmora::stages {

// What a stage page's load writes.
struct StageLoadState
{
    QHash<QString, StageDownloads> downloads;
    StageChildFacts facts;
    QHash<QString, double> pageViews;
    std::optional<PageViewsTrend> pageViewsTrend;
    QHash<QString, RevenueData> revenue; // tagged with their app
};

// A stage page's load, one run per start: cached page views and trend at once, the period's
// dashboard, then app by app the "downloads" view and its page views, then the stage's child facts
// (cached copies first, however old) and, on the paying stage, each app's revenue of the period.
// Decoding runs on the store's pool. A new run supersedes the running one, whose answers then write
// nothing; a new run starts from the state the last one left.
class StageLoad final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageLoad)

public:
    StageLoad(MainStore &store, FunnelStep stage, QStringList appIds, OverviewPeriod period, QObject *parent = nullptr);

    void run();
    const StageLoadState &state() const { return m_state; }
    bool running() const { return m_running; }

signals:
    // Something in the state changed.
    void changed();
    // The run ended (the last write done).
    void finished();

private:
    using FactsWrite = std::function<void(StageChildFacts &)>;
    struct LiteJob
    {
        QString appId;
        QString view;
    };

    bool current(quint64 serial) const { return serial == m_serial && m_store; }
    void loadDownloads(quint64 serial, qsizetype index);
    void loadPageViews(quint64 serial, qsizetype index);
    void loadChildFacts(quint64 serial);
    void nextLite(quint64 serial, QList<LiteJob> jobs, StageChildFacts working);
    void loadLite(quint64 serial, const LiteJob &job, std::function<void(std::optional<QByteArray>)> done);
    void loadRevenue(quint64 serial, const QString &appId, std::function<void()> done);
    void decodeRevenue(quint64 serial, const QString &appId, const QByteArray &bytes, std::function<void()> done);
    void end(quint64 serial);

    QPointer<MainStore> m_store;
    FunnelStep m_stage;
    QStringList m_appIds;
    OverviewPeriod m_period;
    StageLoadState m_state;
    quint64 m_serial = 0;
    bool m_running = false;
};

// The child views a stage reads per app, in order.
QStringList stageChildViews(FunnelStep stage);

} // namespace velmora::stages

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

// Counts of the real changes to each part of the state, so a page redraws only what a write changed:
// an answer with the bytes already decoded, or the same numbers again, counts nothing.
struct StageLoadVersions
{
    quint64 downloads = 0;
    quint64 facts = 0;
    quint64 pageViews = 0; // the numbers and the trend
    quint64 revenue = 0;
    friend bool operator==(const StageLoadVersions &, const StageLoadVersions &) = default;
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
    // Another period: the running run writes nothing more, and what depends on the period (page views,
    // trend, revenue) is dropped; downloads and child facts stay until the next run replaces them.
    void setPeriod(OverviewPeriod period);
    // Other apps: the running run writes nothing more; what the next run finds of the apps that stay
    // is kept until it replaces it.
    void setAppIds(const QStringList &appIds);
    OverviewPeriod period() const { return m_period; }
    const StageLoadState &state() const { return m_state; }
    const StageLoadVersions &versions() const { return m_versions; }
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
    using FactBytes = QHash<QString, std::optional<QByteArray>>;
    void nextLite(quint64 serial, QList<LiteJob> jobs, StageChildFacts working, FactBytes seen);
    void loadLite(quint64 serial, const LiteJob &job, std::function<void(std::optional<QByteArray>)> done);
    void loadRevenue(quint64 serial, const QString &appId, std::function<void()> done);
    void decodeRevenue(quint64 serial, const QString &appId, const QByteArray &bytes, std::function<void()> done);
    void end(quint64 serial);
    void setPageViews(const QHash<QString, double> &views, const std::optional<PageViewsTrend> &trend);

    QPointer<MainStore> m_store;
    FunnelStep m_stage;
    QStringList m_appIds;
    OverviewPeriod m_period;
    StageLoadState m_state;
    StageLoadVersions m_versions;
    // The bytes each app's entry was decoded from.
    QHash<QString, QByteArray> m_downloadBytes;
    QHash<QString, QByteArray> m_revenueBytes;
    // The bytes of every child view the facts were last written from ("app|view"; none: not found).
    QHash<QString, std::optional<QByteArray>> m_factBytes;
    quint64 m_serial = 0;
    bool m_running = false;
};

// The child views a stage reads per app, in order.
QStringList stageChildViews(FunnelStep stage);

} // namespace velmora::stages

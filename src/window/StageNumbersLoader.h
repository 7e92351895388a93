#pragma once

#include "pages/shared/StageNumbers.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QObject>

#include <memory>
#include <optional>

namespace velmora {

class MainStore;

// Loads the stage numbers into the store. Each key carries a sequence number: a load writes only while
// it is the newest load of its key, so a slow earlier answer never overwrites a later one. Asking
// again for a key whose load is still running joins that load instead of starting another.
class StageNumbersLoader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageNumbersLoader)

public:
    explicit StageNumbersLoader(MainStore &store, QObject *parent = nullptr);

    // Returns true when a new load was started, false when it joined the running load of the same key
    // and generation. A load for a newer generation supersedes the running one.
    bool load(const std::optional<QString> &appId, OverviewPeriod period, qint64 generation = 0);
    bool isLoading(const QString &key) const { return m_running.contains(key); }

signals:
    void finished(const QString &key);

private:
    struct Run;
    QFuture<std::optional<overview::HomeFunnel>> decodeOffThread(QByteArray payload);
    void loadOne(std::shared_ptr<Run> run);
    void loadAll(std::shared_ptr<Run> run);
    void nextPageViews(std::shared_ptr<Run> run);
    bool current(const Run &run) const;
    void store(const Run &run, overview::OverviewFunnelModel model);
    void finish(const Run &run);

    MainStore &m_store;
    QHash<QString, quint64> m_sequence;
    QHash<QString, std::pair<quint64, qint64>> m_running; // key -> sequence, generation
    quint64 m_next = 0;
};

} // namespace velmora

#pragma once

#include "pages/top10/Top10Summary.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace velmora::top10 {

class Top10Content;

// The Top 10 page's body for every app's release columns and comparison: the empty state, or the
// headline, tiles, changes, insights, the counts by release and one release grid per shown app.
// The filter and "show all" survive new data; each grid keeps its followed search while it stays.
class Top10Page final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Top10Page)

public:
    explicit Top10Page(QWidget *parent = nullptr);

    void setApps(const QList<TrackedApp> &apps);
    void setData(const QHash<QString, Top10Payload> &releases, const QHash<QString, rankings::RankCompareData> &compare);
    void setFilter(const std::optional<QString> &filter);
    void setShowAll(bool showAll);

    const std::optional<QString> &filter() const { return m_inputs.filter; }
    bool showAll() const { return m_showAll; }
    Top10Summary summary() const { return Top10Summary(m_inputs); }
    bool hasData() const { return m_hasData; }
    QList<Top10Content *> grids() const;

private:
    void rebuild();
    void scheduleRebuild();
    QWidget *changesCard(const Top10Summary &summary);
    QWidget *insightRow(const Top10Summary &summary);
    QWidget *barsCard(const Top10Summary &summary);

    Top10Inputs m_inputs;
    bool m_hasData = false;
    bool m_showAll = false;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    bool m_rebuildQueued = false;
    // The grids live across rebuilds of the rest, so a followed search stays followed.
    QHash<QString, Top10Content *> m_grids;
    QHash<QString, QList<ReleaseColumn>> m_gridColumns;
};

} // namespace velmora::top10

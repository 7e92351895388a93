#pragma once

#include "pages/opportunities/OppGroups.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velmora::opportunities {

// The Opportunities page once every covered app's payload is in: the headline and tiles over every
// covered app, then the searches card, the insight cards and the rival moves of the visible apps (the
// one the app filter picks, or all). The picked group and the expanded flags outlive new payloads and
// filter changes; a picked group without visible rows is passed over until it has rows again.
class OpportunitiesBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpportunitiesBody)

public:
    using OpenKeyword = std::function<void(const QString &appId, const QString &keywordId, const QString &term)>;
    using FilterChanged = std::function<void(const std::optional<QString> &)>;

    explicit OpportunitiesBody(QWidget *parent = nullptr);

    void setInput(const QList<TrackedApp> &apps, const QHash<QString, OpportunitiesPayload> &all,
                  const std::optional<QString> &filter);
    void setFilter(const std::optional<QString> &filter);
    const std::optional<QString> &filter() const { return m_filter; }
    void setOpenKeyword(OpenKeyword open) { m_open = std::move(open); }
    void setFilterChanged(FilterChanged changed) { m_filterChanged = std::move(changed); }

    // Makes a verdict's group current and collapses the table.
    void pick(const QString &verdict);
    void setShowAll(bool showAll);
    const std::optional<QString> &picked() const { return m_picked; }
    bool showAll() const { return m_showAll; }
    // Forgets the picks, as content that left the screen does.
    void resetState();

    QList<TrackedApp> visibleApps() const;
    // The card of the current group's table.
    QWidget *searchesCard() const;

private:
    void rebuild();
    QWidget *makeSearchesCard(const OppGroupedItems &visible, const QList<OpportunitiesPayload> &visiblePayloads);
    QWidget *makeInsights(const OppGroupedItems &visible, const QList<RivalMove> &visibleMoves);

    QList<TrackedApp> m_apps;
    QHash<QString, OpportunitiesPayload> m_all;
    std::optional<QString> m_filter;
    std::optional<QString> m_picked;
    bool m_showAll = false;
    bool m_movesShowAll = false;
    OpenKeyword m_open;
    FilterChanged m_filterChanged;
    QVBoxLayout *m_column;
};

} // namespace velmora::opportunities

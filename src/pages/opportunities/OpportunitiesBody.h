#pragma once

#include "pages/opportunities/OppGroups.h"
#include "pages/opportunities/OppViewState.h"
#include "pages/opportunities/OpportunitiesTexts.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velmora {
class AppFilterChips;
class Card;
class OverviewHeadline;
class TileRow;
} // namespace velmora

namespace velmora::opportunities {

class GroupPicker;
class OppInsights;
class RivalMoves;
class SearchesTable;

// What the body's controls ask of the page; the body never applies them itself.
struct OppIntents
{
    std::function<void(const QString &appId, const QString &keywordId, const QString &term)> open;
    std::function<void(const std::optional<QString> &filter)> filter;
    std::function<void(const QString &verdict)> pick;
    std::function<void(bool)> showAll;
    std::function<void(bool)> movesShowAll;
};

// The Opportunities page once every covered app's payload is in: the headline and tiles over every
// covered app, then the searches card, the insight cards and the rival moves of the visible apps (the
// one the app filter picks, or all). Every block is made once and fed again; an equal input does
// nothing.
class OpportunitiesBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpportunitiesBody)

public:
    struct Input
    {
        QList<TrackedApp> apps;
        QHash<QString, OpportunitiesPayload> all;
        OppViewState state;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit OpportunitiesBody(OppIntents intents, QWidget *parent = nullptr);

    void setInput(const Input &input);
    const OppViewState &state() const { return m_input.state; }
    const std::optional<QString> &picked() const { return m_input.state.picked; }
    bool showAll() const { return m_input.state.showAll; }

    // Asks the page for a verdict's group, as a click on its pill does.
    void pick(const QString &verdict);

    QList<TrackedApp> visibleApps() const;
    // The card of the current group's table.
    QWidget *searchesCard() const;

private:
    void render();
    void renderSearchesCard(const OppGroupedItems &visible, const QList<OpportunitiesPayload> &visiblePayloads);

    OppIntents m_intents;
    Input m_input;
    bool m_drawn = false;
    QVBoxLayout *m_column;
    OverviewHeadline *m_headline;
    TileRow *m_tiles;
    Card *m_searches;
    QWidget *m_searchesHeader;
    AppFilterChips *m_chips = nullptr;
    GroupPicker *m_picker;
    SearchesTable *m_table;
    OppInsights *m_insights;
    RivalMoves *m_moves;
};

} // namespace velmora::opportunities

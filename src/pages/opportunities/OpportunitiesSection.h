#pragma once

#include "pages/opportunities/OppViewState.h"
#include "pages/opportunities/OpportunitiesPayload.h"
#include "pages/shared/Page.h"

#include <QHash>

#include <functional>
#include <optional>

namespace velmora {
class EmptyState;
class RemoteLoader;
} // namespace velmora

namespace velmora::search {
class SearchSuggestionsCard;
}

namespace velmora::opportunities {

class OpportunitiesBody;

// The Opportunities page of one app or of all apps: loads "opportunities" of every covered app and
// shows the body once all are in (the empty state when none has a scored search), then the watched
// prefixes of each visible app under it, whatever the loader shows. The body and the prefix cards are
// made once; answers and the user's choices come back through one render.
class OpportunitiesSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpportunitiesSection)

public:
    OpportunitiesSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    RemoteLoader *remote() const { return m_remote; }
    OpportunitiesBody *body() const { return m_body; }
    const OppViewState &viewState() const { return m_state; }
    const std::optional<QString> &filter() const { return m_state.filter; }
    QList<search::SearchSuggestionsCard *> prefixCards() const;

protected:
    void ownAppsChanged() override;
    void render() override;

private:
    void present(const QHash<QString, OpportunitiesPayload> &all);
    void update(const std::function<void(OppViewState &)> &change);
    // The filter as drawn: one naming no app of the page reads as all apps.
    std::optional<QString> shownFilter() const;

    OppViewState m_state;
    std::optional<QHash<QString, OpportunitiesPayload>> m_all;
    RemoteLoader *m_remote = nullptr;
    OpportunitiesBody *m_body;
    EmptyState *m_empty;
    QHash<QString, search::SearchSuggestionsCard *> m_prefixCards;
};

} // namespace velmora::opportunities

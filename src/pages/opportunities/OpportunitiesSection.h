#pragma once

#include "pages/opportunities/OpportunitiesPayload.h"
#include "pages/shared/Page.h"

#include <QHash>

#include <optional>

namespace velmora {
class EmptyState;
class RemoteLoader;
} // namespace velmora

namespace velmora::listing {
class SearchSuggestionsCard;
}

namespace velmora::opportunities {

class OpportunitiesBody;

// The Opportunities page of one app or of all apps: loads "opportunities" of every covered app and
// shows the body once all are in (the empty state when none has a scored search), then the watched
// prefixes of each visible app under it, whatever the loader shows.
class OpportunitiesSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpportunitiesSection)

public:
    OpportunitiesSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    RemoteLoader *remote() const { return m_remote; }
    OpportunitiesBody *body() const { return m_body; }
    const std::optional<QString> &filter() const { return m_filter; }
    QList<listing::SearchSuggestionsCard *> prefixCards() const;

private:
    void present(const QHash<QString, OpportunitiesPayload> &all);
    void showPrefixCards();

    std::optional<QString> m_filter;
    RemoteLoader *m_remote = nullptr;
    OpportunitiesBody *m_body;
    EmptyState *m_empty;
    QHash<QString, listing::SearchSuggestionsCard *> m_prefixCards;
};

} // namespace velmora::opportunities

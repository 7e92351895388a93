/*
 * Owns the state of the Opportunities page and decides what is on screen. The loader delivers the
 * payloads to present, the body's controls change the view state through update, and both only
 * store the change and request a render. render then shows either the body or the empty state and
 * sets which prefix cards are visible. The stored filter is kept as the user chose it and is
 * resolved against the page's apps at each drawing.
 */
#include "pages/opportunities/OpportunitiesSection.h"

#include "design/BareBoxes.h"
#include "pages/opportunities/OpportunitiesBody.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/search/SearchSuggestionsCard.h"
#include "store/AppFilter.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

#include <algorithm>

namespace velmora::opportunities {

OpportunitiesSection::OpportunitiesSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    setObjectName(QStringLiteral("opportunitiesSection"));
    QVBoxLayout *column = contentColumn();
    column->setSpacing(16);

    auto *content = new QWidget(this);
    auto *bodyColumn = bareColumn(content, 0);
    OppIntents intents;
    intents.open = [this](const QString &appId, const QString &keywordId, const QString &term) {
        if (this->context().openKeyword)
            this->context().openKeyword(appId, keywordId, term);
    };
    // Capturing by reference is fine here because update runs the change before it returns.
    intents.filter = [this](const std::optional<QString> &picked) { update([&](OppViewState &s) { s.filter = picked; }); };
    intents.pick = [this](const QString &verdict) {
        // Both fields change in one update, so the body gets a single input in which the new group
        // is already collapsed, and it plays the pick animation alone.
        update([&](OppViewState &s) {
            s.picked = verdict;
            s.showAll = false;
        });
    };
    intents.showAll = [this](bool on) { update([on](OppViewState &s) { s.showAll = on; }); };
    intents.movesShowAll = [this](bool on) { update([on](OppViewState &s) { s.movesShowAll = on; }); };
    m_body = new OpportunitiesBody(std::move(intents), content);
    // The body and the empty state both start hidden, and render shows one of them once payloads
    // are in.
    m_body->hide();
    bodyColumn->addWidget(m_body);
    m_empty = new EmptyState(QStringLiteral("No searches scored yet"),
                             QStringLiteral("Add searches on Rankings. Each one is scored after its first daily check."),
                             QStringLiteral("scope"), std::nullopt, content);
    m_empty->setObjectName(QStringLiteral("oppEmpty"));
    m_empty->hide();
    bodyColumn->addWidget(m_empty);

    const QList<TrackedApp> apps = this->target().apps;
    MainStore *store = this->context().store;
    if (store && !apps.isEmpty()) {
        m_remote = new MultiRemoteView<OpportunitiesPayload>(
            *store, this->target().appIds(), QStringLiteral("opportunities"), ViewQuery{}, content,
            [this](const QHash<QString, OpportunitiesPayload> &all) { present(all); }, this);
        column->addWidget(m_remote);
        for (const TrackedApp &app : apps) {
            auto *card = new search::SearchSuggestionsCard(app, apps.size() >= 2, store, this);
            m_prefixCards.insert(app.id, card);
            column->addWidget(card);
        }
    } else {
        // Without a store or apps the content never enters the column, so it is hidden rather than
        // left lying unplaced on the page. m_remote stays null, which makes ownAppsChanged return
        // early.
        content->hide();
    }
    column->addStretch(1);
}

void OpportunitiesSection::ownAppsChanged()
{
    MainStore *store = context().store;
    if (!m_remote || !store)
        return;
    const QList<TrackedApp> &apps = target().apps;
    const QStringList ids = appIdsOf(apps);
    // erase returns the next iterator, so this loop steps forward only when a card stays.
    // deleteLater puts the deletion off until the event loop runs again, in case the card is still
    // handling an event.
    for (auto it = m_prefixCards.begin(); it != m_prefixCards.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->deleteLater();
        it = m_prefixCards.erase(it);
    }
    // The cards of the apps that stay are kept, in the apps' order under the list.
    QVBoxLayout *column = contentColumn();
    // The cards go right after the loader, in app order. A card not yet placed sits at this index
    // or later, so taking it out does not move those already placed. With A, B on screen and the
    // new order B, A, B is put back at the first slot and A at the second.
    int at = column->indexOf(m_remote) + 1;
    for (const TrackedApp &app : apps) {
        search::SearchSuggestionsCard *card = m_prefixCards.value(app.id);
        if (card) {
            column->removeWidget(card);
        } else {
            card = new search::SearchSuggestionsCard(app, apps.size() >= 2, store, this);
            m_prefixCards.insert(app.id, card);
        }
        column->insertWidget(at++, card);
    }
    // A new card has not had the filter applied yet; render does that.
    requestRender();
}

void OpportunitiesSection::present(const QHash<QString, OpportunitiesPayload> &all)
{
    // Until the first answer m_all is empty, which render reads as "still loading". An answer with
    // no rows is a different case and leads to the empty state.
    m_all = all;
    requestRender();
}

// Works on a copy and compares, so choosing what is already chosen asks for no render.
void OpportunitiesSection::update(const std::function<void(OppViewState &)> &change)
{
    OppViewState next = m_state;
    change(next);
    if (next == m_state)
        return;
    m_state = next;
    requestRender();
}

std::optional<QString> OpportunitiesSection::shownFilter() const
{
    return shownAppFilter(target().apps, m_state.filter);
}

void OpportunitiesSection::render()
{
    const std::optional<QString> filter = shownFilter();
    // Done before the payload test so that the prefix cards follow the filter while the loader is
    // still waiting.
    for (auto it = m_prefixCards.cbegin(); it != m_prefixCards.cend(); ++it)
        it.value()->setVisible(!filter || *filter == it.key());
    if (!m_all)
        return;
    const QList<TrackedApp> &apps = target().apps;
    // Looks at all the page's apps, not the filtered one. If the filter names an app without rows
    // while another has some, the body stays and with it the chips for changing the filter.
    const bool anyRows = std::any_of(apps.cbegin(), apps.cend(), [this](const TrackedApp &app) {
        const auto found = m_all->constFind(app.id);
        return found != m_all->constEnd() && !found->rows.isEmpty();
    });
    if (!anyRows) {
        // Content that left the screen forgets its picks; the app filter is the page's and stays.
        m_state.picked.reset();
        m_state.showAll = false;
        m_state.movesShowAll = false;
        m_body->hide();
        m_empty->show();
        return;
    }
    m_empty->hide();
    // The body gets a copy with the resolved filter. m_state keeps the original, so a filter
    // naming an app that has left applies again if the app comes back.
    OppViewState shown = m_state;
    shown.filter = filter;
    m_body->setInput({ apps, *m_all, shown });
    m_body->show();
}

// Goes through the apps because the hash that holds the cards has no order of its own.
QList<search::SearchSuggestionsCard *> OpportunitiesSection::prefixCards() const
{
    QList<search::SearchSuggestionsCard *> cards;
    for (const TrackedApp &app : target().apps) {
        if (auto *card = m_prefixCards.value(app.id))
            cards.append(card);
    }
    return cards;
}

} // namespace velmora::opportunities

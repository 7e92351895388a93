#pragma once

#include "design/AppChipsSlot.h"
#include "design/KeyedColumn.h"
#include "design/OncePerTurn.h"
#include "pages/posts/PostCard.h"
#include "pages/posts/PostsPageModel.h"
#include "pages/posts/PostsSections.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace velmora {
class AppFilterChips;
class LeadBlockLayout;
class RDFilterChip;
class RDLink;
class TextLabel;
} // namespace velmora

namespace velmora::posts {

class ThreeAcross;

// What the posts list draws: the page's model (made again whenever `generation` changes) and the list's
// state. The model, findings and page are the page's own and outlive the list's use of them in setInput.
struct PostsListInput
{
    quint64 generation = 0;
    PostsListState state;
    const PostsModel *model = nullptr;
    const PostsFindings *findings = nullptr;
    const PostsPageData *page = nullptr;

    friend bool operator==(const PostsListInput &a, const PostsListInput &b)
    {
        return a.generation == b.generation && a.state == b.state;
    }
};

// "Posts" with its sort and platform chips, the app chips of several apps, the post cards three across
// and "All N posts" / "Show the top 6". Every chip and card is made once per key and kept while its key
// stays: a card is keyed by its post and takes what it shows in place. Clicks only call
// the actions; the page answers with a new input.
class PostsList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostsList)

public:
    PostsList(PostsListActions actions, QWidget *parent = nullptr);

    void setInput(const PostsListInput &input);
    // The cards in the list's order, made so far.
    QList<PostCard *> cards() const { return m_cards.widgets(); }
    ThreeAcross *grid() const { return m_grid; }
    RDLink *showAllLink() const { return m_showAll; }
    // The chip of one platform, none while no post of it is listed.
    RDFilterChip *platformChip(const QString &platform) const;

private:
    void renderChips(const std::vector<PlatformCount> &counts, std::int64_t appMatched);
    void renderAppChips();
    // Makes a batch of the missing cards and places every card made; asks for another turn while some
    // are missing, so a long history fills in without holding up the window.
    void fillCards();

    PostsListActions m_actions;
    PostsListInput m_input;
    bool m_hasInput = false;
    LeadBlockLayout *m_header;
    QWidget *m_chips;
    std::vector<std::pair<PostsSort, RDFilterChip *>> m_sortChips;
    KeyedColumn<RDFilterChip> m_platformChips;
    QVBoxLayout *m_column;
    AppChipsSlot m_appChips;
    TextLabel *m_none;
    ThreeAcross *m_grid;
    RDLink *m_showAll;
    KeyedColumn<PostCard> m_cards;
    // The cards to show, in order: their posts' ids and what each shows.
    QStringList m_cardKeys;
    QHash<QString, PostCardData> m_cardData;
    OncePerTurn m_fill { this, [this] { fillCards(); } };
};

} // namespace velmora::posts

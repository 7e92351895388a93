#pragma once

#include "design/Card.h"
#include "design/KeyedColumn.h"
#include "pages/posts/PostsPatterns.h"

#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace velmora {
class TextLabel;
} // namespace velmora

namespace velmora::posts {

class MoveShareRow;
class VerdictChip;

// "Ranks after posts": how many searches climbed and slipped after post days, the big and quiet days'
// shares, and the searches that climbed most, each a button that opens the search. Made once; the counts,
// shares and rows (each kept for its search) take new figures in place.
class PostsRanksCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostsRanksCard)

public:
    using Input = PostsFindingsInput;
    // Opens a search: its move and the app of its event (may be none).
    using OpenClimb = std::function<void(const KeywordMove &, const std::optional<QString> &)>;

    PostsRanksCard(const Input &input, OpenClimb openClimb, QWidget *parent = nullptr);

    // Whether the model has a moved search after an event: without one the card has nothing to show.
    static bool applies(const PostsModel &model);
    // An equal input does nothing.
    void setInput(const Input &input);
    // The climbing searches' rows, in order.
    QList<QWidget *> climbRows() const { return m_climbs.widgets(); }

private:
    void showInput();

    Input m_input;
    OpenClimb m_openClimb;
    VerdictChip *m_verdict;
    TextLabel *m_climbed;
    TextLabel *m_slipped;
    TextLabel *m_searches;
    QWidget *m_groups;
    MoveShareRow *m_big;
    MoveShareRow *m_quiet;
    KeyedWidgets m_climbs;
};

} // namespace velmora::posts

#pragma once

#include "design/KeyedColumn.h"
#include "pages/posts/PostsInsightCards.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace velmora {
class DoThisButton;
class InsightCard;
} // namespace velmora

namespace velmora::posts {

// The summary cards side by side. A card is kept for its label while it stays, and takes its texts,
// app tag, bars (each kept for what it names) and button in place, so the button keeps focus and hover.
class PostsInsightRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostsInsightRow)

public:
    using Input = std::vector<PostsInsight>;
    // Runs a card's button with the card as it is shown when clicked.
    using Act = std::function<void(const PostsInsight &)>;

    PostsInsightRow(const Input &input, Act act, QWidget *parent = nullptr);
    ~PostsInsightRow() override;

    // An equal input does nothing.
    void setInput(const Input &input);
    const Input &input() const { return m_input; }
    QList<InsightCard *> cards() const;

private:
    struct Shown;
    Shown &ensureCard(const PostsInsight &insight);
    void showExtras(Shown &shown, const PostsInsight &insight);

    Input m_input;
    bool m_fed = false;
    Act m_act;
    KeyedWidgets m_cards;
    QHash<QString, std::shared_ptr<Shown>> m_shown;
};

} // namespace velmora::posts

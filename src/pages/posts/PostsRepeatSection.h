#pragma once

#include "design/KeyedColumn.h"
#include "pages/posts/PostsPatterns.h"

#include <QWidget>

namespace velmora::posts {

class ThreeAcross;

// "What to repeat": one card per pattern the period shows (platform, hits, weekday, time of day, views
// to downloads, kind of event, TikTok searches), three across. Each card is made once for its pattern
// and takes new figures in place: its texts, bars (each kept for what it names), columns and rows.
class PostsRepeatSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostsRepeatSection)

public:
    using Input = PostsFindingsInput;

    explicit PostsRepeatSection(const Input &input, QWidget *parent = nullptr);

    // Whether any card applies: without one the section has nothing to show.
    static bool applies(const PostsModel &model, const PostsFindings &findings);
    // An equal input does nothing.
    void setInput(const Input &input);
    // The cards in order.
    QList<QWidget *> cards() const { return m_cards.widgets(); }

private:
    void showInput();

    Input m_input;
    ThreeAcross *m_grid;
    KeyedWidgets m_cards;
};

} // namespace velmora::posts

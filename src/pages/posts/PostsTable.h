#pragma once

#include "design/KeyedColumn.h"
#include "pages/posts/MarketingRecords.h"
#include "pages/posts/MarketingStyle.h"
#include "pages/posts/PostsTableModel.h"

#include <QMap>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace velmora {
class Card;
class SegmentedControl;
class TextLabel;
}

namespace velmora::overview {
class HorizontalRule;
}

namespace velmora::posts {

// What one line of the posts table shows.
struct PostsRowInput
{
    Post post;
    bool upcoming = false;
    // A rule above every line but the first.
    bool ruleAbove = false;
    bool channelColumn = false;
    PostFigureText estimate;
    // Only while the table has its tracked-link column.
    std::optional<PostFigureText> tracked;

    PostsRowInput withoutRule() const
    {
        PostsRowInput same = *this;
        same.ruleAbove = false;
        return same;
    }
    friend bool operator==(const PostsRowInput &, const PostsRowInput &) = default;
};

// One line of the posts table, kept for its post while the post stays listed.
class PostsTableRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostsTableRow)

public:
    explicit PostsTableRow(QWidget *parent = nullptr);
    void setInput(const PostsRowInput &input, const LinkOpener &opener);
    void setOpener(const LinkOpener &opener);

private:
    std::optional<PostsRowInput> m_input;
    overview::HorizontalRule *m_rule;
    QWidget *m_content = nullptr;
};

// "Which posts brought downloads?": the posts after the range (upcoming) over the range's posts ranked
// by downloads or date, the top five until the user shows all. Sort, show-all and the measured width
// are the table's own and survive new input.
class PostsTable final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostsTable)

public:
    PostsTable(std::vector<Post> posts, QString first, QString last, QMap<QString, PostImpact> impact,
               QWidget *parent = nullptr);

    void setInput(std::vector<Post> posts, QString first, QString last, QMap<QString, PostImpact> impact);
    void setLinkOpener(LinkOpener opener);

    PostsTableSort sort() const { return m_sort; }
    void setSort(PostsTableSort sort);
    bool showAll() const { return m_showAll; }
    void setShowAll(bool showAll);

    const PostsTableRows &rows() const { return m_rows; }
    QString summary() const;
    bool channelColumnShown() const { return m_width >= kPostsChannelColumnWidth; }
    SegmentedControl *sortPicker() const { return m_sortPicker; }
    QAbstractButton *toggle() const { return m_toggle; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void makeBody();
    void fillBody();

    std::vector<Post> m_posts;
    QString m_first, m_last;
    QMap<QString, PostImpact> m_impact;
    LinkOpener m_opener;
    PostsTableSort m_sort = PostsTableSort::impact;
    bool m_showAll = false;
    double m_width = 1000;
    PostsTableRows m_rows;

    TextLabel *m_summary;
    SegmentedControl *m_sortPicker;
    Card *m_card;
    QWidget *m_body = nullptr;
    QWidget *m_none = nullptr;
    QWidget *m_header = nullptr;
    TextLabel *m_channelHeading = nullptr;
    TextLabel *m_trackedHeading = nullptr;
    QWidget *m_headerRule = nullptr;
    QWidget *m_rowsBox = nullptr;
    KeyedColumn<PostsTableRow> m_postRows;
    QAbstractButton *m_toggle = nullptr;
};

} // namespace velmora::posts

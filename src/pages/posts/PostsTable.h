#pragma once

#include "pages/posts/MarketingRecords.h"
#include "pages/posts/MarketingStyle.h"
#include "pages/posts/PostsTableModel.h"

#include <QMap>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace velmora {
class Card;
class SegmentedControl;
class TextLabel;
}

namespace velmora::posts {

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
    void fillBody();
    QWidget *makeRow(const Post &post, bool upcoming, QWidget *parent) const;
    QWidget *makeHeader(QWidget *parent) const;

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
    QAbstractButton *m_toggle = nullptr;
};

} // namespace velmora::posts

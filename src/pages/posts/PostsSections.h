#pragma once

#include "pages/posts/PostCard.h"
#include "pages/posts/PostsInsightCards.h"
#include "pages/posts/PostsPageModel.h"

#include <QWidget>

#include <functional>

// The Posts page's sections, each built from the period's model; the page owns the state they read and
// receives what the user does through the callbacks.
namespace velmora::posts {

QWidget *makePostsChartCard(const PostsModel &model, const PostsPageData &page, const QString &metric, QWidget *parent);

// The summary row; `act` runs a card's button.
QWidget *makePostsInsightRow(const std::vector<PostsInsight> &cards, std::function<void(const PostsInsight &)> act, QWidget *parent);

struct PostsListState
{
    PostsSort sort = PostsSort::best;
    std::optional<QString> platformFilter;
    std::optional<QString> appFilter;
    bool showAll = false;
    friend bool operator==(const PostsListState &, const PostsListState &) = default;
};

struct PostsListActions
{
    std::function<void(PostsSort)> sort;
    std::function<void(const std::optional<QString> &)> platform;
    std::function<void(const std::optional<QString> &)> app;
    std::function<void()> toggleShowAll;
    PostCard::Open open;
    PostCard::Copy copy;
};

// The posts of the period that pass both filters, in the sort's order.
// They point into the model's posts.
std::vector<const Post *> filteredPosts(const PostsModel &model, const PostsPageData &page, const PostsListState &state);

// "What to repeat", or none when no card applies.
QWidget *makeRepeatSection(const PostsModel &model, const PostsFindings &findings, QWidget *parent);
// The cards of the section, in order (empty when none applies).
std::vector<QWidget *> makeRepeatCards(const PostsModel &model, const PostsFindings &findings, QWidget *parent);

// "Ranks after posts", or none without a moved search.
// openClimb gets the move and the app id of its event (may be none).
QWidget *makeRanksCard(const PostsModel &model, const PostsFindings &findings, std::function<void(const KeywordMove &, const std::optional<QString> &)> openClimb,
                       QWidget *parent);

} // namespace velmora::posts

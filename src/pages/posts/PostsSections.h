#pragma once

#include "pages/posts/PostCard.h"
#include "pages/posts/PostsInsightCards.h"
#include "pages/posts/PostsPageModel.h"

#include <QWidget>

#include <functional>

// What the Posts page's list reads and does: the page owns the state the list reads and receives what
// the user does through the callbacks.
namespace velmora::posts {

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

} // namespace velmora::posts

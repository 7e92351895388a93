#pragma once

#include "pages/posts/PostsTexts.h"
#include "store/TrackedApp.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace velmora {
class AppIconStack;
class PopupMenu;
class RDCardButton;
class TextLabel;
} // namespace velmora

namespace velmora::posts {

class FlowChips;
class PostCardRanks;
class PostCardStat;
class PostsBadge;
class PostsLiftBars;
class PostsNoteBox;

// What one post's card shows, filled by the posts list from the post, the model and the page.
struct PostCardData
{
    Post post;
    QString platform; // display name
    std::int64_t sameDay = 1;
    double estimated = 0;
    std::optional<double> tracked;
    std::optional<EventMoves> moves;
    std::optional<Lift> lift;
    std::optional<QString> afterEnd;
    bool tooSoon = false;
    std::vector<Trait> traits;
    QList<TrackedApp> apps;
    friend bool operator==(const PostCardData &, const PostCardData &) = default;
};

PostCardData postCardData(const Post &post, const PostsModel &model, const QMap<QString, PlatformMedian> &medians,
                          const QList<TrackedApp> &apps);

// Texts of the card, free of widgets.
QString postDayLine(const PostCardData &card); // "Mon, Mar 4 · the only post that day"
QString postDownloadsValue(const PostCardData &card); // "~12", "–", or the tracked count
QString postRanksHelp(const PostCardData &card);
QString postLiftHelp(const PostCardData &card);
QString postBadgeText(const QString &key, const QString &platform);

// One post as a clickable card; the click and the context menu open only an http(s) address with a host.
// The card is made once for its post and takes what it shows in place, so focus and hover stay on it.
class PostCard final : public QWidget
{
    Q_OBJECT

public:
    using Open = std::function<void(const QUrl &)>;
    using Copy = std::function<void(const QString &)>;
    PostCard(const PostCardData &data, Open open, Copy copy, QWidget *parent = nullptr);

    const PostCardData &data() const { return m_data; }
    // An equal input does nothing; another one changes the texts, figures, bars and chips in place.
    void setInput(const PostCardData &data);
    RDCardButton *button() const { return m_button; }
    // The context menu's items, none without an address.
    void fillContextMenu(PopupMenu &menu) const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showData(const PostCardData &data);

    PostCardData m_data;
    std::optional<QUrl> m_link;
    Open m_open;
    Copy m_copy;
    RDCardButton *m_button;
    QHBoxLayout *m_header;
    QWidget *m_badgeBox;
    PostsBadge *m_badge;
    AppIconStack *m_apps = nullptr;
    TextLabel *m_title;
    TextLabel *m_day;
    PostCardStat *m_views;
    PostCardStat *m_downloads;
    PostCardRanks *m_ranks;
    PostsLiftBars *m_lift = nullptr;
    PostsNoteBox *m_note = nullptr;
    FlowChips *m_traits = nullptr;
};

} // namespace velmora::posts

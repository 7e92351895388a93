/*
 * Turns the page's posts, filters and sort into a header of chips, a grid of post cards and a fold
 * link. New data comes in through setInput, which drops a repeated input, recounts the chips,
 * picks and orders the matching posts, feeds the cards that already exist and leaves the missing
 * ones to fillCards. That makes them in batches and asks m_fill for another turn while some are
 * missing. Between batches the wanted cards wait in m_cardKeys and m_cardData, and the platform
 * chips' handlers read m_input when clicked, so both have to hold the latest input.
 */
#include "pages/posts/PostsList.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Buttons.h"
#include "design/DistinctKey.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/HeightEase.h"
#include "design/LeadBlockLayout.h"
#include "design/MotionCurve.h"
#include "design/TextLabel.h"
#include "pages/posts/PostsBlocks.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::posts {

namespace {

// The fold link's text spells this number out ("Show the top 6"), so the two change together.
constexpr std::size_t kPostsListTop = 6;
// Cards made in one turn of the event loop.
constexpr int kCardsAtOnce = 48;
// Used by the flow and again in HeaderChips::sizeHint; the hint is one line's true width only
// while both use the same gap.
constexpr int kChipSpacing = 6;

// With no app picked every post passes before the index is looked at, which is why filteredPosts
// may hand in an empty one then.
bool postsListPassesApp(const Post &post, const PostsPageData &page, const PostAppIndex &index, const PostsListState &state)
{
    if (!state.appFilter)
        return true;
    const QList<TrackedApp> apps = postApps(post, page.parts, index);
    return std::any_of(apps.begin(), apps.end(), [&state](const TrackedApp &app) { return app.id == *state.appFilter; });
}

// A chip is kept for its platform ("All" has none) while its count changes.
QString platformChipKey(const std::optional<QString> &platform)
{
    // The prefix keeps a platform that happened to be called "all" from sharing the key of the
    // "All" chip.
    return platform ? QStringLiteral("platform:") + *platform : QStringLiteral("all");
}

// The header's chips: on one line at the right of the title while they fit there, else wrapped under
// it. Its hint is that one line, so a row that has the room gives it no more and it stays at the right.
class HeaderChips final : public QWidget
{
public:
    explicit HeaderChips(QWidget *parent = nullptr) : QWidget(parent), m_flow(new FlowLayout(kChipSpacing, this)) { }

    FlowLayout *flow() const { return m_flow; }

    QSize sizeHint() const override
    {
        // Adds up the items as if on one line, with a gap before each but the first: widths 40, 10
        // and 50 give 40 + 6 + 10 + 6 + 50 = 112. Empty items, such as hidden chips, take neither
        // width nor gap.
        int width = 0;
        for (int i = 0; i < m_flow->count(); ++i) {
            const QLayoutItem *item = m_flow->itemAt(i);
            if (!item->isEmpty())
                width += (width > 0 ? kChipSpacing : 0) + item->sizeHint().width();
        }
        return { width, m_flow->heightForWidth(width) };
    }

private:
    FlowLayout *m_flow;
};

} // namespace

// The pointers lead into model.posts, so they hold only while that model stays in place and
// unchanged. Filtering comes first, so that only the matching posts are sorted.
std::vector<const Post *> filteredPosts(const PostsModel &model, const PostsPageData &page, const PostsListState &state)
{
    std::vector<const Post *> matching;
    const PostAppIndex index = state.appFilter ? postAppIndex(page.parts) : PostAppIndex();
    for (const Post &post : model.posts) {
        if (state.platformFilter && post.platform != *state.platformFilter)
            continue;
        if (postsListPassesApp(post, page, index, state))
            matching.push_back(&post);
    }
    return model.sortedPostRefs(state.sort, matching);
}

PostsList::PostsList(PostsListActions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_header(new LeadBlockLayout(12, 0))
    , m_column(new QVBoxLayout(this))
    , m_appChips([this](AppFilterChips *chips) { m_column->insertWidget(1, chips); },
                 [this](const std::optional<QString> &picked) {
                     if (m_actions.app)
                         m_actions.app(picked);
                 })
    , m_none(new TextLabel(QString(), uiFont(13), RDColor::muted, this))
    , m_grid(new ThreeAcross({}, 12, this))
    , m_showAll(new RDLink(QString(), this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    // The title, centred on the chips' line beside it, and the chips.
    auto *title = new QWidget(this);
    bareColumn(title, 0)->addWidget(new RDSectionTitle(QStringLiteral("Posts"), std::nullopt, title), 0, Qt::AlignVCenter);
    auto *chips = new HeaderChips(this);
    m_chips = chips;
    m_header->addWidget(title);
    m_header->addWidget(chips);
    m_header->setAlignment(chips, Qt::AlignRight);
    const std::vector<std::pair<PostsSort, QString>> sorts{
        {PostsSort::best, QStringLiteral("Best")}, {PostsSort::newest, QStringLiteral("Newest")}, {PostsSort::views, QStringLiteral("Most views")}};
    for (const auto &[sort, title] : sorts) {
        auto *chip = new RDFilterChip(title, std::nullopt, sort == PostsSort::best, this);
        // The sort is copied into the handler by name, because the loop's own `sort` refers into
        // the local list, which is gone when a click comes.
        connect(chip, &QAbstractButton::clicked, this, [this, sort = sort] {
            if (m_actions.sort)
                m_actions.sort(sort);
        });
        chips->flow()->addWidget(chip);
        m_sortChips.emplace_back(sort, chip);
    }
    // Read after the loop, since it needs a finished sort chip: at least as tall as a chip, the
    // title's text centres on the first line of chips.
    title->setMinimumHeight(m_sortChips.front().second->sizeHint().height());
    // A clear gap between the sorts and the platforms.
    auto *gap = new QWidget(chips);
    gap->setFixedSize(10, 1);
    chips->flow()->addWidget(gap);
    m_platformChips.setPlacer(appendPlacer(chips->flow()));
    // The header goes in first and so has index 0; the app chips are inserted at index 1, which
    // puts them right under it and above the rest.
    m_column->addLayout(m_header);

    m_none->setContentsMargins(0, 12, 0, 12);
    m_none->hide();
    m_column->addWidget(m_none);
    m_grid->setObjectName(QStringLiteral("postsGrid"));
    m_column->addWidget(m_grid);
    m_cards.setPlacer([this](const QList<QWidget *> &ordered) { m_grid->place(ordered); });
    m_showAll->hide();
    connect(m_showAll, &QAbstractButton::clicked, this, [this] {
        if (m_actions.toggleShowAll)
            m_actions.toggleShowAll();
    });
    m_column->addWidget(m_showAll, 0, Qt::AlignLeft);
}

// Inputs are equal by generation and state alone, so a model changed in place without a new
// generation is not drawn. m_hasInput lets the first input through even when it equals the default
// one.
void PostsList::setInput(const PostsListInput &input)
{
    if (m_hasInput && m_input == input)
        return;
    // Worked out before m_input is replaced. The first input never counts as a change, so the list
    // appears at its height without easing.
    const bool showAllChanged = m_hasInput && m_input.state.showAll != input.state.showAll;
    m_input = input;
    m_hasInput = true;
    if (!input.model || !input.findings || !input.page)
        return;
    const PostsModel &model = *input.model;
    const PostsPageData &page = *input.page;
    const PostsListState &state = input.state;

    // The chips count the posts of the picked app, whatever the platform filter.
    std::int64_t appMatched = 0;
    QMap<QString, std::int64_t> perPlatform;
    const PostAppIndex appIndex = postAppIndex(page.parts);
    for (const Post &post : model.posts) {
        if (postsListPassesApp(post, page, appIndex, state)) {
            ++appMatched;
            ++perPlatform[post.platform];
        }
    }
    for (const auto &[sort, chip] : m_sortChips)
        chip->setOn(state.sort == sort);
    // Both render methods read m_input rather than take the state, so they run after it is stored;
    // renderAppChips also follows the page pointer, which has been checked above.
    renderChips(platformCounts(perPlatform), appMatched);
    renderAppChips();

    const bool unfiltered = !state.platformFilter && !state.appFilter;
    // With no filter and the best order, the findings' own list is taken as it stands, which
    // spares another sort.
    const std::vector<const Post *> matching = unfiltered && state.sort == PostsSort::best ? input.findings->best : filteredPosts(model, page, state);
    m_none->setText(model.posts.empty() ? QStringLiteral("No posts in these days.") : QStringLiteral("No posts match."));
    m_none->setVisible(matching.empty());

    // Seven matches show six cards until showAll is set; six matches show all six and need no
    // link.
    const std::size_t shown = state.showAll || matching.size() <= kPostsListTop ? matching.size() : kPostsListTop;
    // Emptied on each input, so it ends up holding just the shown posts. It has to be full again
    // before fillCards, which builds new cards from it.
    m_cardData.clear();
    // Two posts that share an id are two cards.
    DistinctKeys keys;
    for (std::size_t i = 0; i < shown; ++i) {
        const Post &post = *matching[i];
        const QList<TrackedApp> apps = page.parts.empty() ? QList<TrackedApp>{} : postApps(post, page.parts, appIndex);
        PostCardData data = postCardData(post, model, input.findings->platformMedians, apps);
        const QString key = keys.take(post.id);
        // A kept card takes its post's figures in place; a missing one is made by fillCards.
        if (PostCard *card = m_cards.find(key))
            card->setInput(data);
        m_cardData.insert(key, std::move(data));
    }
    m_cardKeys = keys.list();
    // Taken before the cards change, as the height the fold starts from. Only a change of showAll
    // eases; a new filter or sort goes straight to its height.
    const int before = m_grid->height();
    fillCards();
    m_grid->setVisible(!m_cardKeys.isEmpty());
    if (showAllChanged)
        easeHeight(m_grid, before, m_grid->hasHeightForWidth() ? m_grid->heightForWidth(m_grid->width()) : m_grid->sizeHint().height(),
                   easeInOutMotion(kPostsFoldMs));

    // Tests the matches, not the cards shown, so the link stays while everything is open and can
    // fold the list again.
    m_showAll->setVisible(matching.size() > kPostsListTop);
    m_showAll->setText(state.showAll ? QStringLiteral("Show the top 6")
                                     : QStringLiteral("All ") + plainIntegerText(std::int64_t(matching.size())) + QStringLiteral(" posts \u203A"));
    m_showAll->updateGeometry();
}

RDFilterChip *PostsList::platformChip(const QString &platform) const
{
    return m_platformChips.find(platformChipKey(platform));
}

// Makes or refreshes the chip of each key, then reconciles with the keys in the order they were
// gathered: "All" first, then the platforms as counted. A platform without posts gets no key this
// time.
void PostsList::renderChips(const std::vector<PlatformCount> &counts, std::int64_t appMatched)
{
    const PostsListState &state = m_input.state;
    QStringList keys;
    const auto chip = [this, &keys](const std::optional<QString> &platform, const QString &title, bool on) {
        const QString key = platformChipKey(platform);
        // Runs only for a key that has no chip yet. A kept chip gets its new count from setLook
        // below, so the title captured here matters just for the first showing.
        RDFilterChip *view = m_platformChips.ensure(key, [this, platform, title] {
            auto *made = new RDFilterChip(title, std::nullopt, false, this);
            connect(made, &QAbstractButton::clicked, this, [this, platform] {
                if (!m_actions.platform)
                    return;
                // A picked platform's chip lets every platform through again.
                const bool on = platform && m_input.state.platformFilter == platform;
                // The filter is read at the click, since a chip outlives many inputs. The "All"
                // chip has no platform, so it sends none either way.
                m_actions.platform(on ? std::nullopt : platform);
            });
            return made;
        });
        view->setLook(title, std::nullopt);
        view->setOn(on);
        keys.append(key);
    };
    chip(std::nullopt, QStringLiteral("All ") + plainIntegerText(appMatched), !state.platformFilter);
    for (const PlatformCount &count : counts)
        chip(count.platform, platformLabel(count.platform) + QStringLiteral(" ") + plainIntegerText(count.count), state.platformFilter == count.platform);
    m_platformChips.reconcile(keys);
    // The chips stay beside the title while their one line fits there.
    m_header->setBesideFrom(m_chips->sizeHint().width());
}

void PostsList::renderAppChips()
{
    std::vector<AppIdentity> apps;
    for (const PostsPart &part : m_input.page->parts)
        apps.push_back(appIdentity(part.app));
    m_appChips.setInput(apps, m_input.state.appFilter, this);
}

// Called by setInput and again by m_fill, each time starting from the first key and skipping the
// cards already made. With 100 cards missing, three turns make 48, 48 and 4.
void PostsList::fillCards()
{
    int made = 0;
    bool missing = false;
    for (const QString &key : std::as_const(m_cardKeys)) {
        if (m_cards.find(key))
            continue;
        // Checked only when one more card is needed, so exactly 48 missing cards finish in one
        // turn without asking for another.
        if (made == kCardsAtOnce) {
            missing = true;
            break;
        }
        // A later batch reads the data of the newest input, not of the one that asked for the
        // batch.
        m_cards.ensure(key, [this, &key] { return new PostCard(m_cardData.value(key), m_actions.open, m_actions.copy, m_grid); });
        ++made;
    }
    m_cards.reconcile(m_cardKeys);
    if (missing)
        m_fill.request();
}

} // namespace velmora::posts

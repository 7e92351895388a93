/*
 * Drives the Posts page: it holds the payload, the view state and the model made from them, and
 * turns changes to these into one queued render. The setters skip values that are already set,
 * store new ones and call requestRender; they don't touch the blocks themselves. renderInputs then
 * drops an outdated app filter, brings the model up to date and hands each block its input, with
 * the folds near the end. m_generation counts the models made and m_revision the payloads taken,
 * and both let blocks that hold pointers into the page notice that the data behind them moved.
 */
#include "pages/posts/PostsPage.h"

#include "design/DataSourcesFooter.h"
#include "design/Headers.h"
#include "design/TabOrder.h"
#include "design/Tiles.h"
#include "pages/posts/CampaignImpact.h"
#include "pages/posts/Growth.h"
#include "pages/posts/MarketingTexts.h"
#include "pages/posts/MarketingWords.h"
#include "pages/posts/PostsBlocks.h"
#include "pages/posts/PostsFolds.h"
#include "pages/posts/PostsList.h"
#include "platform/Settings.h"

#include <QVBoxLayout>

#include <algorithm>

namespace velmora::posts {

namespace {

// A block padded from the block above it.
QWidget *postsPadded(QWidget *block, int top)
{
    // The block must have its layout by now, since the margins are set on that layout and not on
    // the widget.
    block->layout()->setContentsMargins(0, top, 0, 0);
    return block;
}

} // namespace

// The blocks start hidden and are filled by the first render. m_list begins as null because its
// actions have to be put together first; everything else the column needs exists before the body
// runs.
PostsPage::PostsPage(PostsPageHooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_hooks(std::move(hooks))
    , m_column(new QVBoxLayout(this))
    , m_headline(DrawnBlock<OverviewHeadline::Input>::hiddenIn(this))
    , m_tiles(DrawnBlock<GrowthTileRow::Input>::hiddenIn(this))
    , m_chart(DrawnBlock<PostsChartCard::Input>::hiddenIn(this))
    , m_insights(DrawnBlock<PostsInsightRow::Input>::hiddenIn(this))
    , m_list(nullptr)
    , m_repeat(DrawnBlock<PostsRepeatSection::Input>::hiddenIn(this))
    , m_ranks(DrawnBlock<PostsRanksCard::Input>::hiddenIn(this))
    , m_folds(new QWidget(this))
    , m_footer(DrawnBlock<DataSourcesFooter::Input>::hiddenIn(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);

    // The list's clicks go through the page's own setters, so they get the same check for an
    // unchanged value and the same queued render as calls from outside. The list doesn't change
    // m_state itself.
    PostsListActions actions;
    actions.sort = [this](PostsSort sort) { setSort(sort); };
    actions.platform = [this](const std::optional<QString> &key) { setPlatformFilter(key); };
    actions.app = [this](const std::optional<QString> &id) { setAppFilter(id); };
    actions.toggleShowAll = [this] { setShowAllPosts(!m_state.list.showAll); };
    // Hooks may be left empty, and calling an empty std::function throws, so each is tested at the
    // moment of the click.
    actions.open = [this](const QUrl &url) {
        if (m_hooks.openWebAddress)
            m_hooks.openWebAddress(url);
    };
    actions.copy = [this](const QString &text) {
        if (m_hooks.copyToClipboard)
            m_hooks.copyToClipboard(text);
    };
    m_list = new PostsList(std::move(actions), this);
    m_list->setObjectName(QStringLiteral("postsList"));
    m_list->setContentsMargins(0, 14, 0, 0);
    m_list->hide();

    // makeFold adds each fold to the layout of m_folds, so this layout has to exist before the two
    // calls below.
    auto *folds = new QVBoxLayout(m_folds);
    folds->setContentsMargins(0, 14, 0, 0);
    folds->setSpacing(8);
    m_eventsFold = makeFold(QStringLiteral("Every event"), SettingKey::postsFoldEvents);
    m_downloadsFold = makeFold(QStringLiteral("Where downloads come from"), SettingKey::postsFoldDownloads);
    m_folds->hide();

    m_chart->setObjectName(QStringLiteral("postsChart"));
    m_insights->setObjectName(QStringLiteral("postsInsights"));
    m_repeat->setObjectName(QStringLiteral("postsRepeat"));
    m_ranks->setObjectName(QStringLiteral("postsRanks"));
    m_footer->setObjectName(QStringLiteral("postsFooter"));
    m_column->addWidget(m_headline);
    m_column->addWidget(m_tiles);
    m_column->addWidget(m_chart);
    m_column->addWidget(m_insights);
    m_column->addWidget(m_list);
    m_column->addWidget(postsPadded(m_repeat, 14));
    m_column->addWidget(m_ranks);
    m_column->addWidget(m_folds);
    m_column->addWidget(postsPadded(m_footer, 12));
    // Room to spare stays below the page, not inside its cards.
    m_column->addStretch(1);
}

// The settings key is also the fold's object name, and the toggle handler captures it, so one key
// ties the widget, its signal and its stored flag together. Needs the layout of m_folds.
PostsFold *PostsPage::makeFold(const QString &title, const QString &key)
{
    auto *fold = new PostsFold(title, QString(), std::nullopt, false, {}, m_folds);
    fold->setObjectName(key);
    connect(fold, &PostsFold::toggled, this, [this, key](bool open) { setFoldOpen(key, open); });
    m_folds->layout()->addWidget(fold);
    return fold;
}

// Takes a payload and remakes the model only when data, parts or app differ from what is held. The
// first call counts as different even if its payload equals the empty default, because m_loaded is
// still false. Stage numbers are taken either way, as the model isn't built from them.
void PostsPage::setPage(PostsPageData page)
{
    const bool same = m_loaded && page.data == m_page.data && page.parts == m_page.parts && page.app == m_page.app;
    if (!same) {
        // The moves come after the comparison above, which still reads the incoming page.
        m_page.data = std::move(page.data);
        m_page.parts = std::move(page.parts);
        m_page.app = std::move(page.app);
        ++m_revision;
        m_modelStale = true;
    }
    m_page.stage = std::move(page.stage);
    m_loaded = true;
    requestRender();
}

// Marks the model as stale but leaves m_revision alone, since the payload is the same. The folds
// notice a new period through the first and last day of the new window.
void PostsPage::setPeriod(OverviewPeriod period)
{
    if (m_period == period)
        return;
    m_period = period;
    m_state.list.showAll = false;
    m_modelStale = true;
    requestRender();
}

// The model stays valid here: the stage enters only at render time, through the views text, the
// change and the headline sentence.
void PostsPage::setStageNumbers(std::shared_ptr<const StageNumbers> numbers)
{
    // The render compares what the numbers draw, so a sync that brings equal figures changes nothing.
    m_page.stage = std::move(numbers);
    requestRender();
}

void PostsPage::setMetric(const QString &metric)
{
    if (m_state.metric == metric)
        return;
    m_state.metric = metric;
    requestRender();
}

void PostsPage::setSort(PostsSort sort)
{
    if (m_state.list.sort == sort)
        return;
    m_state.list.sort = sort;
    requestRender();
}

void PostsPage::setPlatformFilter(const std::optional<QString> &platform)
{
    if (m_state.list.platformFilter == platform)
        return;
    m_state.list.platformFilter = platform;
    requestRender();
}

void PostsPage::setAppFilter(const std::optional<QString> &appId)
{
    if (m_state.list.appFilter == appId)
        return;
    m_state.list.appFilter = appId;
    requestRender();
}

void PostsPage::setShowAllPosts(bool showAll)
{
    if (m_state.list.showAll == showAll)
        return;
    m_state.list.showAll = showAll;
    requestRender();
}

bool PostsPage::foldOpen(const QString &key) const
{
    return m_hooks.settings && m_hooks.settings->boolean(key);
}

// A toggle that reports the flag already stored ends at the check, so it asks for no further
// render. Without settings nothing is stored and foldOpen keeps answering false.
void PostsPage::setFoldOpen(const QString &key, bool open)
{
    if (!m_hooks.settings || foldOpen(key) == open)
        return;
    m_hooks.settings->setValue(key, open);
    requestRender();
}

void PostsPage::runInsight(const PostsInsight &insight)
{
    if (insight.buttonPost) {
        if (const std::optional<QUrl> link = posts::postLink(insight.buttonPost->url); link && m_hooks.openWebAddress)
            m_hooks.openWebAddress(*link);
        // An insight with a post stops here even when its link can't be opened; it must not fall
        // through to the dashboard.
        return;
    }
    if (!m_hooks.openWebAddress || !m_hooks.baseURL)
        return;
    // The page's one app wins, then the first part. With neither, the id stays empty and
    // dashboardURL gives the address that names no app.
    std::optional<QString> appId;
    if (m_page.app)
        appId = m_page.app->id;
    else if (!m_page.parts.empty())
        appId = m_page.parts.front().app.id;
    m_hooks.openWebAddress(dashboardURL(m_hooks.baseURL(), appId));
}

// Unlike runInsight, this doesn't fall back on the first part: a search belongs to a certain app,
// so without an id from the event or the page nothing opens.
void PostsPage::openClimb(const KeywordMove &move, const std::optional<QString> &eventAppId)
{
    std::optional<QString> appId = eventAppId;
    if (!appId && m_page.app)
        appId = m_page.app->id;
    if (appId && m_hooks.openKeyword)
        m_hooks.openKeyword(*appId, move.keywordId, move.term);
}

// Queues the render instead of running it, so the model and the blocks still show the old state
// when a setter returns.
void PostsPage::requestRender()
{
    m_render.request();
}

// Runs at the start of each render and returns early while payload, period, UTC day and time zone
// are unchanged. The zone goes into the findings alone, but model and findings are remade as a
// pair so that they always match.
void PostsPage::refreshModel(const QDate &today)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!m_modelStale && today == m_modelDay && zone == m_modelZone)
        return;
    const PostsPeriod period = postsPeriod(m_period);
    // The old findings are emptied before the model they were worked out from is replaced, so they
    // never stand beside a newer one.
    m_findings = {};
    m_model = PostsModel::make(m_page.data, period.days, period.all, today);
    m_findings = postsFindings(m_model, zone);
    m_modelStale = false;
    m_modelDay = today;
    m_modelZone = zone;
    // The blocks are fed &m_model, whose address stays the same when its content is replaced. This
    // number is what makes their new input differ from the old one.
    ++m_generation;
}

// The order matters: the filter is checked against the parts first, then the model is refreshed,
// then the blocks are fed from it. Feeding before the refresh would draw the old window.
void PostsPage::renderInputs()
{
    // Setters called before the first payload only store their values. The blocks stay hidden
    // until setPage has run, and the first render picks those values up.
    if (!m_loaded)
        return;
    // A filtered app that is no longer shown lets every post through again.
    if (m_state.list.appFilter && std::none_of(m_page.parts.begin(), m_page.parts.end(),
                                               [this](const PostsPart &part) { return part.app.id == *m_state.list.appFilter; }))
        m_state.list.appFilter.reset();
    // The clock is read once, so the model's day and the footer's source lines go by the same
    // moment.
    const QDateTime now = m_hooks.now ? m_hooks.now() : QDateTime::currentDateTimeUtc();
    refreshModel(now.toUTC().date());
    const PostsPeriod period = postsPeriod(m_period);
    const StageNumbers *stage = m_page.stage.get();

    // The headline and the tiles are made once and fed in place: the tile the user is on stays.
    m_headline->feed<OverviewHeadline>({QStringLiteral("Posts"), headlineCaption(m_model, period), viewsText(m_model, stage),
                     headlineSentence(m_model, stage, m_page.parts.size()), viewsChange(m_model, period, stage, true)},
                    [](const OverviewHeadline::Input &in, QWidget *parent) { return new OverviewHeadline(in, nullptr, parent); });
    // The generation stands for the whole model here, so postsTiles, which walks all posts and
    // days, runs only when the model or one of the two stage-dependent values moved. With
    // generation 3 and equal texts, a click on another tile skips it.
    const TilesInput tilesInput{m_generation, viewsText(m_model, stage), viewsChange(m_model, period, stage, false)};
    if (tilesInput != m_tilesFed) {
        m_tilesFed = tilesInput;
        m_tiles->feed<GrowthTileRow>({postsTiles(m_model, period, stage), m_state.metric, true}, [this](const GrowthTileRow::Input &in, QWidget *parent) {
            auto *tiles = new GrowthTileRow(in, parent);
            connect(tiles, &GrowthTileRow::selectedChanged, this, [this](const QString &id) { setMetric(id); });
            return tiles;
        });
    }
    // Done on every render because the metric isn't part of TilesInput. The row exists by now: on
    // the first render m_tilesFed is empty, which differs from any input, so the feed above has
    // run.
    m_tiles->insideAs<GrowthTileRow>()->setSelected(m_state.metric);

    m_chart->feed<PostsChartCard>({m_generation, m_state.metric, &m_model, &m_page},
                                  [](const PostsChartCard::Input &in, QWidget *parent) { return new PostsChartCard(in, parent); });
    // The summary cards, what to repeat and the ranks follow the model alone: a render for a click
    // leaves them be.
    const bool modelMoved = m_findingsFed != m_generation;
    // Updated after the comparison above. On the first render the optional is empty and counts as
    // moved; when generation 1 meets 1 on the next render, the three blocks are skipped.
    m_findingsFed = m_generation;
    if (modelMoved) {
        m_insights->feed<PostsInsightRow>(m_model.posts.empty() ? noPostsCards(m_model, m_findings, m_page.parts) : summaryCards(m_model, m_findings, m_page.parts),
                                          [this](const PostsInsightRow::Input &in, QWidget *parent) {
                                              return new PostsInsightRow(in, [this](const PostsInsight &insight) { runInsight(insight); }, parent);
                                          });
    }

    // Handed over on every render, since sort, filters and "show all" change without a new
    // generation. The input points at members of the page, which must outlive the list's use of
    // them.
    m_list->setInput(PostsListInput{m_generation, m_state.list, &m_model, &m_findings, &m_page});
    m_list->show();

    if (modelMoved) {
        const PostsFindingsInput findings{m_generation, &m_model, &m_findings};
        if (PostsRepeatSection::applies(m_model, m_findings))
            m_repeat->feed<PostsRepeatSection>(findings, [](const PostsRepeatSection::Input &in, QWidget *parent) { return new PostsRepeatSection(in, parent); });
        else
            m_repeat->hide();
        if (PostsRanksCard::applies(m_model)) {
            m_ranks->feed<PostsRanksCard>(findings, [this](const PostsRanksCard::Input &in, QWidget *parent) {
                return new PostsRanksCard(in, [this](const KeywordMove &move, const std::optional<QString> &appId) { openClimb(move, appId); },
                                          parent);
            });
        } else {
            m_ranks->hide();
        }
    }
    renderFolds();
    // The footer takes new sources in place: a source's card stays and shows its new line.
    m_footer->feed<DataSourcesFooter>({dataSourceItems(m_page.data, now), std::nullopt}, [this](const DataSourcesFooter::Input &in, QWidget *parent) {
        auto *footer = new DataSourcesFooter(in.items, in.updated, nullptr, parent);
        if (m_hooks.now)
            footer->setNow(m_hooks.now);
        return footer;
    });
    // Blocks are made as their data comes, each at the end of the Tab chain: Tab follows the column.
    m_tabOrder.order(m_column);
    // Set last, so renderFolds has seen false during the first render and sees true in all later
    // ones.
    m_rendered = true;
}

// Gives both folds their answer, help, content maker and open flag on every render. An update for
// an already open view is passed only when the payload, the app filter or the window moved.
void PostsPage::renderFolds()
{
    m_folds->show();
    const FoldSource source{m_revision, m_state.list.appFilter, m_model.first, m_model.last};
    // On the first render there is no earlier source, so this is false. A click on a tile gives an
    // equal source and also false; choosing another app in the filter gives true.
    const bool changed = m_foldSource && !(*m_foldSource == source);
    m_foldSource = source;
    // The folds' views read the payload when they open: copying it into every fold up front would cost
    // more than the rest of the page's sections together. An open fold's view takes what changed in
    // place, keeping what the user picked in it.
    const Payload &shown = foldPayload(m_page, m_state.list.appFilter);
    const QString first = m_model.first;
    const QString last = m_model.last;
    // The window's days are captured by value, but the payload is looked up when the function
    // runs, so a fold opened later reads the payload held at that time.
    const auto campaigns = [this, first, last] {
        const Payload &payload = foldPayload(m_page, m_state.list.appFilter);
        posts::Campaigns windowed = payload.campaigns;
        // The campaigns are copied first, because the events are then cut to the window and the
        // payload itself must keep all of them.
        windowed.events = windowEvents(payload, first, last);
        return windowed;
    };
    m_eventsFold->setAnswer(eventsFoldAnswer(shown, first, last));
    m_eventsFold->setHelp(posts::keywordImpactInfoText(shown.campaigns.crowding));
    // The update casts the view back without a check, so maker and update must name the same type.
    // An empty update means that the content has nothing new to take.
    m_eventsFold->setContentMaker(
        [this, campaigns](QWidget *parent) -> QWidget * {
            auto *view = new posts::CampaignImpact(campaigns(), parent);
            if (m_hooks.openWebAddress)
                view->setLinkOpener(m_hooks.openWebAddress);
            return view;
        },
        changed ? PostsFold::ContentUpdate([campaigns](QWidget *view) { static_cast<posts::CampaignImpact *>(view)->setData(campaigns()); })
                : PostsFold::ContentUpdate());
    m_downloadsFold->setAnswer(downloadsFoldAnswer(windowDays(shown, first, last)));
    m_downloadsFold->setHelp(downloadsFoldHelp);
    // Works as for the events fold, with the growth data of the filtered payload and the window's
    // ends. The clock and the link opener are set once, when the view is made.
    m_downloadsFold->setContentMaker(
        [this, first, last](QWidget *parent) -> QWidget * {
            auto *view = new posts::Growth(foldPayload(m_page, m_state.list.appFilter).growth, first, last, parent);
            if (m_hooks.now)
                view->setToday(m_hooks.now().toUTC().date());
            if (m_hooks.openWebAddress)
                view->setLinkOpener(m_hooks.openWebAddress);
            return view;
        },
        changed ? PostsFold::ContentUpdate([this, first, last](QWidget *view) {
            static_cast<posts::Growth *>(view)->setInput(foldPayload(m_page, m_state.list.appFilter).growth, first, last);
        })
                : PostsFold::ContentUpdate());
    // Opening comes after the makers are set, so a fold that opens here builds its view for this
    // render's window. The second argument is false in the first render, when the stored flags are
    // restored.
    m_eventsFold->setOpen(foldOpen(SettingKey::postsFoldEvents), m_rendered);
    m_downloadsFold->setOpen(foldOpen(SettingKey::postsFoldDownloads), m_rendered);
}

} // namespace velmora::posts

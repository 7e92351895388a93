#include "pages/posts/PostsPage.h"

#include "design/BareBoxes.h"
#include "design/DataSourcesFooter.h"
#include "design/Headers.h"
#include "design/Tiles.h"
#include "pages/posts/CampaignImpact.h"
#include "pages/posts/Growth.h"
#include "pages/posts/MarketingTexts.h"
#include "pages/posts/MarketingWords.h"
#include "pages/posts/PostsBlocks.h"
#include "platform/Settings.h"

#include <QVBoxLayout>

#include <algorithm>

namespace velmora::posts {

PostsPage::PostsPage(PostsPageHooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_hooks(std::move(hooks))
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
}

void PostsPage::setPage(PostsPageData page)
{
    m_page = std::move(page);
    m_loaded = true;
    m_modelStale = true;
    // A filtered app that is no longer shown lets every post through again.
    if (m_list.appFilter && std::none_of(m_page.parts.begin(), m_page.parts.end(),
                                         [this](const PostsPart &part) { return part.app.id == *m_list.appFilter; }))
        m_list.appFilter.reset();
    rebuild();
}

void PostsPage::setPeriod(OverviewPeriod period)
{
    if (m_period == period)
        return;
    m_period = period;
    m_list.showAll = false;
    m_modelStale = true;
    rebuild();
}

void PostsPage::setStageNumbers(std::shared_ptr<const StageNumbers> numbers)
{
    m_page.stage = std::move(numbers);
    rebuild();
}

void PostsPage::setMetric(const QString &metric)
{
    if (m_metric == metric)
        return;
    m_metric = metric;
    rebuild();
}

void PostsPage::setSort(PostsSort sort)
{
    if (m_list.sort == sort)
        return;
    m_list.sort = sort;
    rebuildList();
}

void PostsPage::setPlatformFilter(const std::optional<QString> &platform)
{
    if (m_list.platformFilter == platform)
        return;
    m_list.platformFilter = platform;
    rebuildList();
}

void PostsPage::setAppFilter(const std::optional<QString> &appId)
{
    if (m_list.appFilter == appId)
        return;
    m_list.appFilter = appId;
    rebuild();
}

void PostsPage::setShowAllPosts(bool showAll)
{
    if (m_list.showAll == showAll)
        return;
    m_list.showAll = showAll;
    rebuildList();
}

bool PostsPage::foldOpen(const QString &key) const
{
    return m_hooks.settings && m_hooks.settings->boolean(key);
}

void PostsPage::setFoldOpen(const QString &key, bool open)
{
    if (!m_hooks.settings || foldOpen(key) == open)
        return;
    m_hooks.settings->setValue(key, open);
    rebuild();
}

void PostsPage::runInsight(const PostsInsight &insight)
{
    if (insight.buttonPost) {
        if (const std::optional<QUrl> link = marketing::postLink(insight.buttonPost->url); link && m_hooks.openWebAddress)
            m_hooks.openWebAddress(*link);
        return;
    }
    if (!m_hooks.openWebAddress || !m_hooks.baseURL)
        return;
    std::optional<QString> appId;
    if (m_page.app)
        appId = m_page.app->id;
    else if (!m_page.parts.empty())
        appId = m_page.parts.front().app.id;
    m_hooks.openWebAddress(dashboardURL(m_hooks.baseURL(), appId));
}

void PostsPage::openClimb(const KeywordMove &move, const std::optional<QString> &eventAppId)
{
    std::optional<QString> appId = eventAppId;
    if (!appId && m_page.app)
        appId = m_page.app->id;
    if (appId && m_hooks.openKeyword)
        m_hooks.openKeyword(*appId, move.keywordId, move.term);
}

void PostsPage::later(std::function<void()> change)
{
    // The section that asked is rebuilt with the page; let its click finish first.
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

QWidget *PostsPage::makeFolds()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The folds' views read the payload when they open: whatever they show (payload, period, app filter)
    // changes only by rebuilding the page, folds and all, so it is the payload they were made for. Copying
    // it into every fold up front would cost more than the rest of the page's sections together.
    const Payload &source = foldPayload(m_page, m_list.appFilter);
    const QString first = m_model.first;
    const QString last = m_model.last;
    const auto eventsMaker = [this, first, last](QWidget *parent) -> QWidget * {
        const Payload &shown = foldPayload(m_page, m_list.appFilter);
        marketing::Campaigns campaigns = shown.campaigns;
        campaigns.events = windowEvents(shown, first, last);
        auto *view = new marketing::CampaignImpact(campaigns, parent);
        if (m_hooks.openWebAddress)
            view->setLinkOpener(m_hooks.openWebAddress);
        return view;
    };
    auto *events = new PostsFold(QStringLiteral("Every event"), eventsFoldAnswer(source, first, last),
                                 marketing::keywordImpactInfoText(source.campaigns.crowding), foldOpen(SettingKey::postsFoldEvents), eventsMaker, box);
    connect(events, &PostsFold::toggled, this, [this](bool open) { later([this, open] { setFoldOpen(SettingKey::postsFoldEvents, open); }); });
    column->addWidget(events);

    const auto downloadsMaker = [this, first, last](QWidget *parent) -> QWidget * {
        auto *view = new marketing::Growth(foldPayload(m_page, m_list.appFilter).growth, first, last, parent);
        if (m_hooks.now)
            view->setToday(m_hooks.now().toUTC().date());
        if (m_hooks.openWebAddress)
            view->setLinkOpener(m_hooks.openWebAddress);
        return view;
    };
    auto *downloads = new PostsFold(QStringLiteral("Where downloads come from"), downloadsFoldAnswer(windowDays(source, first, last)),
                                    downloadsFoldHelp, foldOpen(SettingKey::postsFoldDownloads), downloadsMaker, box);
    connect(downloads, &PostsFold::toggled, this,
            [this](bool open) { later([this, open] { setFoldOpen(SettingKey::postsFoldDownloads, open); }); });
    column->addWidget(downloads);
    return box;
}

void PostsPage::rebuild()
{
    m_listBox = nullptr;
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_loaded)
        return;
    const PostsPeriod period = postsPeriod(m_period);
    const QDateTime now = m_hooks.now ? m_hooks.now() : QDateTime::currentDateTimeUtc();
    const QDate today = now.toUTC().date();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!modelCurrent(today, zone)) {
        m_findings = {};
        m_model = PostsModel::make(m_page.data, period.days, period.all, today);
        m_findings = postsFindings(m_model, zone);
        m_modelStale = false;
        m_modelDay = today;
        m_modelZone = zone;
    }
    const StageNumbers *stage = m_page.stage.get();
    const PostsFindings &findings = m_findings;

    m_column->addWidget(new OverviewHeadline(QStringLiteral("Posts"), headlineCaption(m_model, period), viewsText(m_model, stage),
                                             headlineSentence(m_model, stage, m_page.parts.size()), viewsChange(m_model, period, stage, true),
                                             nullptr, this));

    auto *tiles = new GrowthTileRow(postsTiles(m_model, period, stage), m_metric, true, this);
    connect(tiles, &GrowthTileRow::selectedChanged, this, [this](const QString &id) { later([this, id] { setMetric(id); }); });
    m_column->addWidget(tiles);

    m_column->addWidget(makePostsChartCard(m_model, m_page, m_metric, this));
    const auto act = [this](const PostsInsight &insight) { later([this, insight] { runInsight(insight); }); };
    m_column->addWidget(makePostsInsightRow(m_model.posts.empty() ? noPostsCards(m_model, findings, m_page.parts) : summaryCards(m_model, findings, m_page.parts),
                                            act, this));

    m_listBox = makeList();
    m_column->addWidget(m_listBox);

    if (QWidget *repeat = makeRepeatSection(m_model, findings, this))
        m_column->addWidget(topPadded(repeat, 14, this));
    if (QWidget *ranks = makeRanksCard(m_model, findings, [this](const KeywordMove &move, const std::optional<QString> &appId) {
            later([this, move, appId] { openClimb(move, appId); });
        }, this))
        m_column->addWidget(ranks);
    m_column->addWidget(topPadded(makeFolds(), 14, this));
    m_column->addWidget(topPadded(new DataSourcesFooter(dataSourceItems(m_page.data, now), std::nullopt, nullptr), 12, this));
    // Room to spare stays below the page, not inside its cards.
    m_column->addStretch(1);
}

QWidget *PostsPage::makeList()
{
    PostsListActions actions;
    actions.sort = [this](PostsSort sort) { later([this, sort] { setSort(sort); }); };
    actions.platform = [this](const std::optional<QString> &key) { later([this, key] { setPlatformFilter(key); }); };
    actions.app = [this](const std::optional<QString> &id) { later([this, id] { setAppFilter(id); }); };
    actions.toggleShowAll = [this] { later([this] { setShowAllPosts(!m_list.showAll); }); };
    actions.open = [this](const QUrl &url) {
        if (m_hooks.openWebAddress)
            m_hooks.openWebAddress(url);
    };
    actions.copy = [this](const QString &text) {
        if (m_hooks.copyToClipboard)
            m_hooks.copyToClipboard(text);
    };
    return topPadded(makePostsList(m_model, m_findings, m_page, m_list, actions, this), 14, this);
}

bool PostsPage::modelCurrent(const QDate &today, const QTimeZone &zone) const
{
    return !m_modelStale && today == m_modelDay && zone == m_modelZone;
}

void PostsPage::rebuildList()
{
    const int index = m_listBox ? m_column->indexOf(m_listBox) : -1;
    const QDateTime now = m_hooks.now ? m_hooks.now() : QDateTime::currentDateTimeUtc();
    if (index < 0 || !modelCurrent(now.toUTC().date(), QTimeZone::systemTimeZone())) {
        rebuild();
        return;
    }
    delete m_column->takeAt(index);
    delete m_listBox;
    m_listBox = makeList();
    m_column->insertWidget(index, m_listBox);
}

} // namespace velmora::posts

#include "pages/posts/PostsSections.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/Card.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "design/chart/GrowthLegend.h"
#include "design/chart/GrowthTimeChart.h"
#include "pages/posts/PostsBlocks.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::posts {

namespace {

TextLabel *postsSectionsLabel(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent)
{
    return new TextLabel(text, uiFont(size, weight), colour, parent);
}

QWidget *postsSectionsBarLeading(const PostsBar &bar, QWidget *parent)
{
    if (bar.app)
        return new AppTag(appIdentity(*bar.app), 16, parent);
    auto *label = postsSectionsLabel(bar.leading, 11, QFont::Normal, RDColor::secondary, parent);
    if (bar.leadingLines > 1)
        label->setLines(TextLabel::Lines::wrap);
    return label;
}

} // namespace

QWidget *makePostsChartCard(const PostsModel &model, const PostsPageData &page, const QString &metric, QWidget *parent)
{
    auto *card = new Card(16, 16, parent);
    card->contentLayout()->setSpacing(10);
    QList<GrowthSeries> series = chartSeries(model, metric, page.parts);
    QList<GrowthLegend::Item> legend;
    for (const GrowthSeries &one : series)
        legend.append({one.id, one.label, one.color, one.icon, false});
    legend.append({QStringLiteral("downloads"), QStringLiteral("Downloads"), funnelStepColor(FunnelStep::downloads), std::nullopt, false});
    legend.append({QStringLiteral("release"), QStringLiteral("Release"), RDColor::muted, std::nullopt, true});
    card->contentLayout()->addWidget(new RDCardHeader(std::nullopt, chartTitle(metric), std::nullopt, new GrowthLegend(legend), card));

    if (series.isEmpty())
        series.append(GrowthSeries{QStringLiteral("none"), QString(), std::nullopt, funnelStepColor(FunnelStep::posts), chartPoints(model, {})});
    const chart::TimeUnit unit = chartByMonth(model) ? chart::TimeUnit::month : chart::TimeUnit::day;
    const QList<GrowthMarker> markers = releaseMarkers(page.data);
    const std::optional<QDateTime> firstDay = parseDayString(model.first);
    const bool markerInWindow = std::any_of(markers.begin(), markers.end(),
                                            [&firstDay](const GrowthMarker &m) { return !firstDay || m.date >= *firstDay; });

    GrowthChartInput main;
    main.series = series;
    main.style = GrowthChartStyle::bars;
    main.unit = unit;
    main.markers = markers;
    main.height = 220;
    main.format = [metric](double value) { return chartValueText(metric, value); };
    main.markerLabels = true;
    main.showsXAxis = false;
    main.yLabelWidth = 34;
    if (markerInWindow)
        card->contentLayout()->addSpacing(14);
    card->contentLayout()->addWidget(new GrowthTimeChart(main, card));

    auto *caption = postsSectionsLabel(unit == chart::TimeUnit::month ? QStringLiteral("Downloads a month") : QStringLiteral("Downloads a day"), 11,
                                  QFont::Normal, RDColor::muted, card);
    caption->setContentsMargins(40, 0, 0, 0);
    card->contentLayout()->addWidget(caption);

    GrowthChartInput strip;
    strip.series = {downloadsSeries(model)};
    strip.style = GrowthChartStyle::bars;
    strip.unit = unit;
    strip.markers = markers;
    strip.height = 64;
    strip.markerLabels = false;
    strip.showsXAxis = true;
    strip.yLabelWidth = 34;
    strip.seriesLabel = [](const GrowthSeries &one) { return one.label; };
    card->contentLayout()->addWidget(new GrowthTimeChart(strip, card));
    return card;
}

QWidget *makePostsInsightRow(const std::vector<PostsInsight> &cards, std::function<void(const PostsInsight &)> act, QWidget *parent)
{
    auto *row = new QWidget(parent);
    QHBoxLayout *layout = makeInsightRow();
    row->setLayout(layout);
    for (const PostsInsight &insight : cards) {
        auto *card = new InsightCard(insight.kind, insight.label, insight.headline, insight.detail, row);
        if (insight.tagApp) {
            card->contentLayout()->addSpacing(2);
            card->contentLayout()->addWidget(new AppNameTag(appIdentity(*insight.tagApp), 16, card), 0, Qt::AlignLeft);
        }
        if (!insight.bars.empty()) {
            card->contentLayout()->addSpacing(6);
            for (const PostsBar &bar : insight.bars) {
                const DynamicColor fill = bar.good ? RDColor::good : funnelStepColor(FunnelStep::posts).withAlpha(bar.opacity);
                card->contentLayout()->addWidget(new MiniBarRow(bar.share, fill, bar.value, RDColor::ink, bar.leadingWidth,
                                                                postsSectionsBarLeading(bar, card), card));
                card->contentLayout()->addSpacing(8);
            }
        }
        if (insight.button) {
            card->contentLayout()->addStretch(1);
            card->contentLayout()->addSpacing(12);
            auto *button = new DoThisButton(*insight.button, card);
            QObject::connect(button, &DoThisButton::clicked, card, [act, insight] {
                if (act)
                    act(insight);
            });
            card->contentLayout()->addWidget(button, 0, Qt::AlignLeft);
        }
        layout->addWidget(card, 1);
    }
    return row;
}

namespace {

bool postsListPassesApp(const Post &post, const PostsPageData &page, const PostsListState &state)
{
    if (!state.appFilter)
        return true;
    const QList<TrackedApp> apps = postApps(post, page.parts);
    return std::any_of(apps.begin(), apps.end(), [&state](const TrackedApp &app) { return app.id == *state.appFilter; });
}

} // namespace

std::vector<const Post *> filteredPosts(const PostsModel &model, const PostsPageData &page, const PostsListState &state)
{
    std::vector<const Post *> matching;
    for (const Post &post : model.posts) {
        if (state.platformFilter && post.platform != *state.platformFilter)
            continue;
        if (postsListPassesApp(post, page, state))
            matching.push_back(&post);
    }
    return model.sortedPostRefs(state.sort, matching);
}

QWidget *makePostsList(const PostsModel &model, const PostsFindings &findings, const PostsPageData &page, const PostsListState &state,
                       const PostsListActions &actions, QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The chips count the posts of the picked app, whatever the platform filter.
    std::int64_t appMatched = 0;
    QMap<QString, std::int64_t> perPlatform;
    for (const Post &post : model.posts) {
        if (postsListPassesApp(post, page, state)) {
            ++appMatched;
            ++perPlatform[post.platform];
        }
    }
    const std::vector<PlatformCount> counts = platformCounts(perPlatform);
    const bool unfiltered = !state.platformFilter && !state.appFilter;
    const std::vector<const Post *> matching = unfiltered && state.sort == PostsSort::best ? findings.best : filteredPosts(model, page, state);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new RDSectionTitle(QStringLiteral("Posts"), std::nullopt, section));
    header->addStretch(1);
    header->addSpacing(12);
    const std::vector<std::pair<PostsSort, QString>> sorts{
        {PostsSort::best, QStringLiteral("Best")}, {PostsSort::newest, QStringLiteral("Newest")}, {PostsSort::views, QStringLiteral("Most views")}};
    for (const auto &[sort, title] : sorts) {
        auto *chip = new RDFilterChip(title, std::nullopt, state.sort == sort, section);
        QObject::connect(chip, &QAbstractButton::clicked, section, [actions, sort = sort] {
            if (actions.sort)
                actions.sort(sort);
        });
        header->addWidget(chip);
    }
    header->addSpacing(10);
    auto *all = new RDFilterChip(QStringLiteral("All ") + plainIntegerText(appMatched), std::nullopt,
                                 !state.platformFilter, section);
    QObject::connect(all, &QAbstractButton::clicked, section, [actions] {
        if (actions.platform)
            actions.platform(std::nullopt);
    });
    header->addWidget(all);
    for (const PlatformCount &count : counts) {
        const bool on = state.platformFilter == count.platform;
        auto *chip = new RDFilterChip(platformLabel(count.platform) + QStringLiteral(" ") + plainIntegerText(count.count),
                                      std::nullopt, on, section);
        QObject::connect(chip, &QAbstractButton::clicked, section, [actions, key = count.platform, on] {
            if (actions.platform)
                actions.platform(on ? std::nullopt : std::optional<QString>(key));
        });
        header->addWidget(chip);
    }
    column->addLayout(header);

    if (!page.parts.empty()) {
        std::vector<AppIdentity> apps;
        for (const PostsPart &part : page.parts)
            apps.push_back(appIdentity(part.app));
        auto *chips = new AppFilterChips(apps, state.appFilter, section);
        QObject::connect(chips, &AppFilterChips::pickedChanged, section, [actions](const std::optional<QString> &picked) {
            if (actions.app)
                actions.app(picked);
        });
        column->addWidget(chips);
    }

    if (matching.empty()) {
        auto *none = postsSectionsLabel(model.posts.empty() ? QStringLiteral("No posts in these days.") : QStringLiteral("No posts match."), 13,
                                   QFont::Normal, RDColor::muted, section);
        none->setContentsMargins(0, 12, 0, 12);
        column->addWidget(none);
    } else {
        const std::size_t shown = state.showAll || matching.size() <= 6 ? matching.size() : 6;
        // The cards are made from the page's own model and payload, which outlive the list: the page
        // rebuilds the list (and so stops its timer) before it replaces either.
        struct Source
        {
            std::vector<const Post *> posts; // into the model
            QMap<QString, PlatformMedian> medians;
            const PostsModel *model;
            const PostsPageData *page;
            PostsListActions actions;
        };
        auto source = std::make_shared<Source>(
            Source{std::vector<const Post *>(matching.begin(), matching.begin() + std::ptrdiff_t(shown)),
                   findings.platformMedians, &model, &page, actions});
        const auto makeCards = [source](std::size_t from, std::size_t to) {
            std::vector<QWidget *> cards;
            for (std::size_t i = from; i < to; ++i) {
                const Post &post = *source->posts[i];
                const QList<TrackedApp> apps = source->page->parts.empty() ? QList<TrackedApp>{} : postApps(post, source->page->parts);
                cards.push_back(new PostCard(postCardData(post, *source->model, source->medians, apps), source->actions.open,
                                             source->actions.copy));
            }
            return cards;
        };
        // Every post of a long history is a lot of cards: the first batch shows at once and the rest follow
        // over the next turns of the event loop, so the window keeps answering while the list grows.
        constexpr std::size_t kCardsAtOnce = 48;
        auto *grid = new ThreeAcross(makeCards(0, std::min(shown, kCardsAtOnce)), 12, section);
        grid->setObjectName(QStringLiteral("postsGrid"));
        column->addWidget(grid);
        if (shown > kCardsAtOnce) {
            auto *more = new QTimer(grid);
            auto next = std::make_shared<std::size_t>(kCardsAtOnce);
            QObject::connect(more, &QTimer::timeout, grid, [grid, more, next, shown, makeCards] {
                const std::size_t to = std::min(shown, *next + kCardsAtOnce);
                grid->append(makeCards(*next, to));
                *next = to;
                if (to == shown) {
                    more->stop();
                    more->deleteLater();
                }
            });
            more->start(0);
        }
    }
    if (matching.size() > 6) {
        auto *link = new RDLink(state.showAll ? QStringLiteral("Show the top 6")
                                              : QStringLiteral("All ") + plainIntegerText(std::int64_t(matching.size())) + QStringLiteral(" posts \u203A"),
                                section);
        QObject::connect(link, &QAbstractButton::clicked, section, [actions] {
            if (actions.toggleShowAll)
                actions.toggleShowAll();
        });
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    return section;
}

QWidget *makeRanksCard(const PostsModel &model, const PostsFindings &findings, std::function<void(const KeywordMove &, const std::optional<QString> &)> openClimb,
                       QWidget *parent)
{
    const MovedSearches moved = movedSearches(model);
    if (model.events.empty() || (moved.climbed.isEmpty() && moved.slipped.isEmpty()))
        return nullptr;
    const std::optional<BigQuiet> &groups = findings.bigQuiet;
    auto *card = new Card(16, 16, parent);
    card->contentLayout()->setSpacing(14);
    auto *header = new QHBoxLayout;
    header->addWidget(postsSectionsLabel(QStringLiteral("Ranks after posts"), 14, QFont::DemiBold, RDColor::ink, card), 1);
    if (groups) {
        const bool verdict = ranksVerdict(groups);
        header->addWidget(new VerdictChip(verdict ? QStringLiteral("After big posts") : QStringLiteral("Same on big and quiet days"), verdict, card));
    }
    card->contentLayout()->addLayout(header);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(28);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    auto *counts = new QHBoxLayout;
    counts->setSpacing(0);
    counts->addWidget(postsSectionsLabel(plainIntegerText(moved.climbed.size()) + QStringLiteral(" climbed"), 19, QFont::DemiBold, RDColor::good, card));
    counts->addWidget(postsSectionsLabel(QStringLiteral(", "), 19, QFont::DemiBold, RDColor::ink, card));
    counts->addWidget(postsSectionsLabel(plainIntegerText(moved.slipped.size()) + QStringLiteral(" slipped"), 19, QFont::DemiBold, RDColor::bad, card));
    counts->addStretch(1);
    left->addLayout(counts);
    const std::int64_t days = postDayCount(model);
    left->addWidget(postsSectionsLabel(plainIntegerText(searchesCount(model, moved)) + QStringLiteral(" searches, 3 days after each of ")
                                      + plainIntegerText(days) + QStringLiteral(" post ") + plural(days, QStringLiteral("day"), QStringLiteral("days")),
                                  12, QFont::Normal, RDColor::muted, card));
    if (groups) {
        const auto [bigLabel, quietLabel] = bigQuietLabels(*groups);
        left->addSpacing(12);
        left->addWidget(new MoveShareRow(bigLabel, groups->big, card));
        left->addSpacing(10);
        left->addWidget(new MoveShareRow(quietLabel, groups->quiet, card));
    }
    left->addStretch(1);
    columns->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    std::vector<TopClimb> climbs = topClimbs(model);
    if (climbs.size() >= 5)
        climbs.resize(4);
    for (std::size_t i = 0; i < climbs.size(); ++i) {
        const TopClimb &climb = climbs[i];
        if (i > 0) {
            auto *divider = new QWidget(card);
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
            setWidgetColour(divider, QPalette::Window, RDColor::border);
            right->addWidget(divider);
        }
        auto *button = new QPushButton(card);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(plainToolTip(QStringLiteral("Open \u201C") + climb.move.term + QStringLiteral("\u201D")));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        auto *row = new QHBoxLayout(button);
        row->setContentsMargins(0, 9, 0, 9);
        row->setSpacing(8);
        row->addWidget(postsSectionsLabel(climb.move.term, 12.5, QFont::Medium, RDColor::ink, button), 1);
        auto *day = postsSectionsLabel(dayText(climb.event->date), 11.5, QFont::Normal, RDColor::muted, button);
        day->setFixedWidth(50);
        row->addWidget(day);
        const auto rankText = [](const std::optional<marketing::RankStat> &stat) {
            return stat && stat->rank ? QStringLiteral("#") + plainIntegerText(*stat->rank) : text::dash;
        };
        row->addWidget(new PostsRankChip(rankText(climb.move.before), button));
        row->addWidget(postsSectionsLabel(QStringLiteral("\u2192"), 11, QFont::Normal, RDColor::muted, button));
        row->addWidget(new PostsRankChip(rankText(climb.move.during), button));
        auto *climbText = new TextLabel(text::up + QStringLiteral(" ") + plainIntegerText(climb.move.duringDelta.value_or(0)),
                                        uiFont(12, QFont::DemiBold, 0, true), RDColor::good, button);
        climbText->setFixedWidth(52);
        climbText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(climbText);
        button->setMinimumHeight(row->sizeHint().height());
        QObject::connect(button, &QAbstractButton::clicked, card, [openClimb, move = climb.move, appId = climb.event->appId] {
            if (openClimb)
                openClimb(move, appId);
        });
        right->addWidget(button);
    }
    right->addStretch(1);
    columns->addLayout(right, 1);
    card->contentLayout()->addLayout(columns);
    return card;
}

} // namespace velmora::posts

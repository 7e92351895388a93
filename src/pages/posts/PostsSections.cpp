/*
 * Builds three pieces of the Posts page from finished figures: the chart card, the row of insight
 * cards and the card of rank changes. The functions are one-shot builders: they create child
 * widgets under the given parent, fill them once and return the outer widget, keeping no state for
 * later updates. Clicks leave through the callbacks passed in, which may be empty. The calling
 * code places the returned widget, and for the ranks card must expect null.
 */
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
#include "pages/posts/PostsChartSeries.h"
#include "pages/posts/PostsFolds.h"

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
    // An app tag takes precedence, so a bar that names an app ignores its leading text and line
    // count.
    if (bar.app)
        return new AppTag(appIdentity(*bar.app), 16, parent);
    auto *label = postsSectionsLabel(bar.leading, 11, QFont::Normal, RDColor::secondary, parent);
    if (bar.leadingLines > 1)
        label->setLines(TextLabel::Lines::wrap);
    return label;
}

} // namespace

// Stacks two charts in one card: the chosen metric above and downloads in a low strip below. The
// strip carries the day axis for both.
QWidget *makePostsChartCard(const PostsModel &model, const PostsPageData &page, const QString &metric, QWidget *parent)
{
    auto *card = new Card(16, 16, parent);
    card->contentLayout()->setSpacing(10);
    QList<GrowthSeries> series = chartSeries(model, metric, page.parts);
    QList<GrowthLegend::Item> legend;
    // The legend is filled before the placeholder series is added below, so an empty chart shows
    // only the Downloads and Release entries.
    for (const GrowthSeries &one : series)
        legend.append({one.id, one.label, one.color, one.icon, false});
    legend.append({QStringLiteral("downloads"), QStringLiteral("Downloads"), funnelStepColor(FunnelStep::downloads), std::nullopt, false});
    legend.append({QStringLiteral("release"), QStringLiteral("Release"), RDColor::muted, std::nullopt, true});
    card->contentLayout()->addWidget(new RDCardHeader(std::nullopt, chartTitle(metric), std::nullopt, new GrowthLegend(legend), card));

    // With no series for this metric a nameless one stands in, built from the model's points with
    // no values of its own, so the chart's series list is never empty.
    if (series.isEmpty())
        series.append(GrowthSeries{QStringLiteral("none"), QString(), std::nullopt, funnelStepColor(FunnelStep::posts), chartPoints(model, {})});
    const chart::TimeUnit unit = chartByMonth(model) ? chart::TimeUnit::month : chart::TimeUnit::day;
    const QList<GrowthMarker> markers = releaseMarkers(page.data);
    const std::optional<QDateTime> firstDay = parseDayString(model.first);
    // Tells whether a release marker falls on or after the first day of the window. With a window
    // starting on the 10th and markers on the 3rd and the 12th, the 12th makes it true. If the
    // first day can't be parsed, one marker of whatever date is enough; with no markers it is
    // false.
    const bool markerInWindow = std::any_of(markers.begin(), markers.end(),
                                            [&firstDay](const GrowthMarker &m) { return !firstDay || m.date >= *firstDay; });

    GrowthChartInput main;
    main.series = series;
    main.style = GrowthChartStyle::bars;
    main.unit = unit;
    main.markers = markers;
    main.height = 220;
    // The metric is copied into the formatter, since the chart may call it after this function has
    // returned and the reference is gone.
    main.format = [metric](double value) { return chartValueText(metric, value); };
    main.markerLabels = true;
    // The upper chart leaves out its axis because the strip below draws it. That works only while
    // both use the same unit and the same label width of 34, which keep the bars of a day above
    // each other; change them together.
    main.showsXAxis = false;
    main.yLabelWidth = 34;
    // Extra room goes above the chart, whose marker labels are on, only when there is a marker in
    // the window to label.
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

// Gives the cards equal stretch, so they share the width evenly. An empty list returns an empty
// row, not null.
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
                // A good bar takes the plain good colour and ignores its opacity; the opacity
                // counts only for the posts colour.
                const DynamicColor fill = bar.good ? RDColor::good : funnelStepColor(FunnelStep::posts).withAlpha(bar.opacity);
                card->contentLayout()->addWidget(new MiniBarRow(bar.share, fill, bar.value, RDColor::ink, bar.leadingWidth,
                                                                postsSectionsBarLeading(bar, card), card));
                card->contentLayout()->addSpacing(8);
            }
        }
        if (insight.button) {
            // The stretch pushes the button to the bottom of the card, however much text or how
            // many bars stand above it.
            card->contentLayout()->addStretch(1);
            card->contentLayout()->addSpacing(12);
            auto *button = new DoThisButton(*insight.button, card);
            // Both the callback and the insight are captured by copy: the click comes long after
            // the loop and this call have ended. With an empty callback the button still shows and
            // does nothing.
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

// Returns null when there are no events or when no search climbed or slipped, so the caller must
// test the result before adding it to a layout. One climbed or slipped search is enough for a
// card.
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
    // The big and quiet comparison is optional. Without it the card keeps its counts and climbs
    // but has neither the verdict chip nor the two share rows further down.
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
    // The sentence is split into three labels because each part has its own colour; zero spacing
    // makes them read as one line.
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
    // Shows at most four climbs, in the order topClimbs gives them: seven are cut to four, while
    // four or fewer stay as they are. The list can be empty when searches only slipped, which
    // leaves this column blank.
    if (climbs.size() >= 5)
        climbs.resize(4);
    for (std::size_t i = 0; i < climbs.size(); ++i) {
        const TopClimb &climb = climbs[i];
        if (i > 0) {
            auto *divider = new QWidget(card);
            divider->setFixedHeight(1);
            // A plain QWidget doesn't paint its Window colour unless background filling is on, so
            // without this the divider would not show.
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
        // Every climb has a row layout of its own, so the fixed widths here and on the climb text
        // are what line the columns up from row to row.
        day->setFixedWidth(50);
        row->addWidget(day);
        // Gives the dash both when there is no reading and when the reading holds no rank;
        // otherwise a rank of 7 becomes "#7".
        const auto rankText = [](const std::optional<posts::RankStat> &stat) {
            return stat && stat->rank ? QStringLiteral("#") + plainIntegerText(*stat->rank) : text::dash;
        };
        row->addWidget(new PostsRankChip(rankText(climb.move.before), button));
        row->addWidget(postsSectionsLabel(QStringLiteral("\u2192"), 11, QFont::Normal, RDColor::muted, button));
        row->addWidget(new PostsRankChip(rankText(climb.move.during), button));
        // The up arrow is fixed because these rows are climbs. A missing delta is shown as 0.
        auto *climbText = new TextLabel(text::up + QStringLiteral(" ") + plainIntegerText(climb.move.duringDelta.value_or(0)),
                                        uiFont(12, QFont::DemiBold, 0, true), RDColor::good, button);
        climbText->setFixedWidth(52);
        climbText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(climbText);
        // QPushButton works out its size from its own text and icon, not from a layout set on it,
        // so the height is taken from the row. This has to come after the row's widgets are added,
        // or the hint would be too small.
        button->setMinimumHeight(row->sizeHint().height());
        // Copies the move and the app id, because the local climbs list is gone by the time of a
        // click. The event pointer itself is not kept.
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

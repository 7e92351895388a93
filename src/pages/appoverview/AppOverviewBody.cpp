#include "pages/appoverview/AppOverviewBody.h"

#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/Card.h"
#include "design/DataSourcesFooter.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/chart/TrendChart.h"
#include "pages/shared/RanksLegend.h"
#include "pages/shared/overview/AppOverviewModel.h"
#include "pages/shared/overview/AppOverviewTexts.h"
#include "pages/shared/overview/FunnelCardHeader.h"
#include "pages/shared/overview/MilestonesCard.h"
#include "pages/shared/overview/MoneyRow.h"
#include "pages/shared/overview/OverTimeTile.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "pages/shared/overview/YesterdayRow.h"
#include "pages/shared/ranks/RankMovesChart.h"
#include "platform/Settings.h"
#include "store/FutureHelpers.h"
#include "store/MainStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::allapps {


namespace {

TextLabel *overviewText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent = nullptr)
{
    auto *label = new TextLabel(text, uiFont(size, weight), colour, parent);
    label->setLines(TextLabel::Lines::wrap);
    return label;
}

// Two cards side by side in equal columns.
QWidget *overviewPair(QWidget *left, QWidget *right)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(left, 1);
    if (right)
        layout->addWidget(right, 1);
    else
        layout->addStretch(1);
    return row;
}

// A line (semibold) over an optional second line, with a link at the right.
QWidget *overviewLinesWithLink(const QString &line1, const std::optional<QString> &line2, QWidget *link)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(overviewText(line1, 15, QFont::DemiBold, RDColor::ink));
    if (line2)
        texts->addWidget(overviewText(*line2, 13, QFont::Normal, RDColor::secondary));
    layout->addLayout(texts, 1);
    layout->addSpacing(12);
    layout->addWidget(link, 0, Qt::AlignVCenter);
    return row;
}

QWidget *termSentence(const QList<TermText::Part> &parts, double size, int weight)
{
    QLabel *label = TermText::attributed(parts, false, size, weight);
    label->setWordWrap(true);
    return label;
}

// A hairline in the track colour, resolved when painted.
class OverviewDivider final : public QWidget
{
public:
    OverviewDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), RDColor::track.color()); }
};

} // namespace

AppOverviewBody::AppOverviewBody(PageContext context, TrackedApp app, AppOverviewData data, OverviewPeriod period, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_app(std::move(app))
    , m_data(std::move(data))
    , m_period(period)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(24);
    if (m_context.store)
        connect(m_context.store, &MainStore::dashboardsChanged, this, &AppOverviewBody::rebuild);
    rebuild();
}

QString AppOverviewBody::taskIdentity(qint64 generation) const
{
    return m_app.id + QLatin1Char('|') + overviewPeriodRawValue(m_period) + QLatin1Char('|') + QString::number(generation);
}

void AppOverviewBody::runTask(qint64 generation)
{
    const QString identity = taskIdentity(generation);
    if (identity == m_taskIdentity || !m_context.store)
        return;
    m_taskIdentity = identity;
    const quint64 serial = ++m_taskSerial;
    MainStore &store = *m_context.store;
    const QString period = overviewPeriodRawValue(m_period);
    m_pageViews = store.cachedPageViews(m_app.id, period);
    m_pageViewsTrend = store.pageViewsTrends({ m_app.id }, period);
    rebuild();
    continueOn(store.pageViews(m_app.id, period), this, [this, serial, period](std::optional<double> views) {
        if (serial != m_taskSerial || !m_context.store)
            return;
        if (views)
            m_pageViews = views;
        m_pageViewsTrend = m_context.store->pageViewsTrends({ m_app.id }, period);
        rebuild();
        // The dashboard's arrival redraws the cards that read it (dashboardsChanged); a failure is ignored.
        m_context.store->loadDashboard(dashboardPeriod(m_period));
    });
}

QStringList AppOverviewBody::blockNames() const
{
    QStringList names;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (QWidget *block = m_layout->itemAt(i)->widget())
            names << block->objectName();
    }
    return names;
}

overview::YesterdayRow *AppOverviewBody::dayRow() const
{
    return m_dayRow;
}

overview::OverviewFunnelView *AppOverviewBody::funnelView() const
{
    return m_funnelView;
}

home::FunnelCardHeader *AppOverviewBody::funnelHeader() const
{
    return m_funnelHeader;
}

overview::MoneyRow *AppOverviewBody::moneyRow() const
{
    return m_money;
}

RankMovesChart *AppOverviewBody::rankMoves() const
{
    return m_rankMoves;
}

const overview::OverviewData *AppOverviewBody::dashboard() const
{
    if (!m_context.store)
        return nullptr;
    const auto found = m_context.store->dashboards().constFind(dashboardPeriod(m_period));
    if (found == m_context.store->dashboards().cend() || !found.value())
        return nullptr;
    return found.value()->home();
}

void AppOverviewBody::open(AppSection section) const
{
    if (m_context.openApp)
        m_context.openApp(m_app.id, section);
}

QWidget *AppOverviewBody::openLink(const QString &page, AppSection section)
{
    auto *link = new RDLink(QStringLiteral("Open ") + page);
    connect(link, &QAbstractButton::clicked, this, [this, section] { open(section); });
    return link;
}

void AppOverviewBody::setData(AppOverviewData data)
{
    m_data = std::move(data);
    rebuild();
}

void AppOverviewBody::rebuild()
{
    if (m_rankMoves)
        m_showAllMoves = m_rankMoves->showAll();
    // The day row, the funnel and the money row are fed again below; every other block is made anew.
    const QList<QWidget *> kept { m_dayRow, m_funnel, m_money };
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        QWidget *widget = item->widget();
        if (widget && !kept.contains(widget)) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const overview::OverviewData *board = dashboard();
    const auto add = [this](QWidget *block, const char *name) {
        if (!block)
            return;
        block->setObjectName(QLatin1String(name));
        m_layout->addWidget(block);
        block->show();
    };
    add(dayBlock(), "day");
    add(funnelBlock(board), "funnel");
    add(moneyBlock(), "money");
    add(nextActionBlock(board), "nextAction");
    add(funnelCardsBlock(board), "funnelCards");
    add(milestonesBlock(), "milestones");
    add(releaseBlock(board), "release");
    add(whatMovedBlock(), "whatMoved");
    add(shipBlock(), "ship");
    add(searchRanksBlock(), "searchRanks");
    add(footerBlock(), "footer");
    m_layout->addStretch(1);
}

QWidget *AppOverviewBody::dayBlock()
{
    QList<overview::DayGlance> days = overview::glanceDays(m_data.days, m_data.yesterday);
    if (days.isEmpty()) {
        delete m_dayRow;
        return nullptr;
    }
    if (m_dayRow)
        m_dayRow->setDays(std::move(days), {});
    else
        m_dayRow = new overview::YesterdayRow(std::move(days), {}, m_context.settings, this);
    return m_dayRow;
}

QWidget *AppOverviewBody::funnelBlock(const overview::OverviewData *board)
{
    const overview::Funnel *server = appFunnel(board, m_app.id);
    std::optional<overview::OverviewFunnelModel> model = appFunnelModel(m_data, m_period, server, m_pageViews, m_pageViewsTrend);
    if (!model) {
        delete m_funnel;
        return nullptr;
    }
    const std::optional<home::OverTimeMetrics> metrics = appOverTimeMetrics(server, m_period);
    const QString mode = m_context.settings ? m_context.settings->string(SettingKey::funnelViewMode).value_or(QStringLiteral("snapshot"))
                                            : QStringLiteral("snapshot");
    const FunnelForm form = !metrics ? FunnelForm::plain : mode == QStringLiteral("overTime") ? FunnelForm::overTimeCard : FunnelForm::snapshotCard;
    if (m_funnel && form == m_funnelForm && m_funnelView) {
        m_funnelView->setModel(std::move(*model));
        return m_funnel;
    }
    if (m_funnel) {
        // The mode picker that asked for this may still be on the stack.
        m_funnel->hide();
        m_funnel->deleteLater();
    }
    m_funnelForm = form;
    m_funnelView = nullptr;
    m_funnelHeader = nullptr;
    if (form == FunnelForm::plain) {
        m_funnelView = new overview::OverviewFunnelView(std::move(*model), false, {}, {}, this);
        m_funnel = m_funnelView.data();
        return m_funnel;
    }
    auto *card = new Card(16, 16, this);
    card->contentLayout()->setSpacing(16);
    m_funnelHeader = new home::FunnelCardHeader(
        mode,
        [this](const QString &picked) {
            if (m_context.settings)
                m_context.settings->setValue(SettingKey::funnelViewMode, picked);
            rebuild();
        },
        true);
    card->contentLayout()->addWidget(m_funnelHeader);
    if (form == FunnelForm::overTimeCard) {
        card->contentLayout()->addWidget(new home::FunnelOverTimeGrid(metrics->counts, metrics->rates));
    } else {
        m_funnelView = new overview::OverviewFunnelView(std::move(*model), false, {}, {});
        card->contentLayout()->addWidget(m_funnelView);
    }
    m_funnel = card;
    return card;
}

QWidget *AppOverviewBody::moneyBlock()
{
    if (!m_data.money || !showsMoneyRow(*m_data.money)) {
        delete m_money;
        return nullptr;
    }
    if (m_money)
        m_money->setMoney(*m_data.money, m_period);
    else
        m_money = new overview::MoneyRow(*m_data.money, m_period, [this] { open(AppSection::revenue); }, this);
    return m_money;
}

QWidget *AppOverviewBody::milestonesBlock()
{
    if (!showsMilestones(m_period, m_data.lifetime))
        return nullptr;
    return new home::MilestonesCard(*m_data.lifetime);
}

QWidget *AppOverviewBody::nextActionBlock(const overview::OverviewData *board)
{
    const auto next = nextAction(m_data, m_period, m_app.id, board);
    if (!next)
        return nullptr;
    auto *card = new InsightCard(InsightKind::doThis, QStringLiteral("Do this next"));
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(termSentence(next->parts, 15, QFont::DemiBold));
    if (next->reason)
        texts->addWidget(overviewText(*next->reason, 13, QFont::Normal, RDColor::secondary));
    layout->addLayout(texts, 1);
    auto *link = new RDLink(next->button);
    connect(link, &QAbstractButton::clicked, this, [this, section = next->section] { open(section); });
    layout->addWidget(link, 0, Qt::AlignVCenter);
    card->contentLayout()->addWidget(row);
    return card;
}

QWidget *AppOverviewBody::funnelCardsBlock(const overview::OverviewData *board)
{
    if (!m_data.funnel || m_data.funnel->steps.isEmpty())
        return nullptr;
    const VsBestCard best = vsBestCard(*m_data.funnel);
    auto *bestCard = new InsightCard(InsightKind::neutral, QStringLiteral("Vs your best"), best.headline, best.detail);
    for (const VsBestRow &row : best.rows) {
        const auto [from, to] = overview::funnelStepPair(row.key);
        Q_UNUSED(from)
        auto *bar = new MiniBarRow(row.meter / 1.25, funnelStepColor(to), row.rateText, funnelStepColor(to), 120,
                                   overviewText(overview::funnelStepLabel(row.key), 11.5, row.highlighted ? QFont::DemiBold : QFont::Normal,
                                                row.highlighted ? RDColor::ink : RDColor::secondary));
        bar->setToolTip(plainToolTip(row.help));
        bestCard->contentLayout()->addWidget(bar);
    }
    QWidget *dropWidget = nullptr;
    if (const auto drop = biggestDropCard(*m_data.funnel, m_period, appFunnel(board, m_app.id))) {
        auto *dropCard = new InsightCard(drop->kind, drop->label, drop->headline, drop->detail);
        for (const StepChangeBar &bar : drop->bars) {
            dropCard->contentLayout()->addWidget(new MiniBarRow(bar.share, stepToneColour(bar.tone), bar.valueText,
                                                                bar.tone == StepTone::neutral ? RDColor::ink : stepToneColour(bar.tone), 90,
                                                                overviewText(overview::funnelStepLabel(bar.key), 11.5, QFont::Normal,
                                                                             RDColor::secondary)));
        }
        dropWidget = dropCard;
    }
    return overviewPair(bestCard, dropWidget);
}

QWidget *AppOverviewBody::releaseBlock(const overview::OverviewData *board)
{
    if (!m_data.version)
        return nullptr;
    const ReleaseCardTexts texts = releaseCardTexts(*m_data.version, m_data.ship, appOverview(board, m_app.id));
    auto *card = new InsightCard(texts.kind, texts.label);
    card->contentLayout()->addWidget(overviewLinesWithLink(texts.line1, texts.line2, openLink(QStringLiteral("Releases"), AppSection::releases)));
    return card;
}

QWidget *AppOverviewBody::whatMovedBlock()
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new RDSectionTitle(QStringLiteral("What moved"), m_data.moves.headline));
    auto *card = new Card(16, 16);
    const bool hasMoves = !m_data.moves.climbing.isEmpty() || !m_data.moves.slipping.isEmpty();
    if (hasMoves) {
        auto *chart = new RankMovesChart(rankmoves::MoveLists::of(m_data.moves));
        chart->setObjectName(QStringLiteral("rankMoves"));
        if (m_showAllMoves && chart->canShowAll())
            chart->toggleShowAll();
        m_rankMoves = chart;
        card->contentLayout()->addWidget(chart);
    } else {
        card->contentLayout()->addWidget(overviewText(whatMovedEmptyText(m_data, m_period), 13, QFont::Normal, RDColor::secondary));
    }
    if (m_period == OverviewPeriod::week && m_data.brief && m_data.why) {
        const QList<std::pair<QString, const QList<AppOverviewData::Cause> *>> lists {
            { QStringLiteral("WHY UP"), &m_data.why->up }, { QStringLiteral("WHY DOWN"), &m_data.why->down }, { QStringLiteral("WHY"), &m_data.why->other }
        };
        const auto moves = movesByTerm(m_data.moves);
        bool divided = false;
        for (const auto &[label, causes] : lists) {
            if (causes->isEmpty())
                continue;
            if (!divided) {
                card->contentLayout()->addSpacing(12);
                card->contentLayout()->addWidget(new OverviewDivider);
                card->contentLayout()->addSpacing(12);
                divided = true;
            }
            QStringList sentences;
            QStringList searches;
            for (const auto &cause : *causes) {
                sentences << cause.insight;
                searches << cause.searches;
            }
            auto *row = new QHBoxLayout;
            row->setSpacing(10);
            auto *tag = new TextLabel(label, uiFont(11, QFont::Bold, 0.8), RDColor::muted);
            tag->setKeepsIdealWidth(true);
            row->addWidget(tag, 0, Qt::AlignTop);
            row->addWidget(termSentence(termParts(sentences.join(QLatin1Char(' ')), searches, moves), 13, QFont::Normal), 1);
            card->contentLayout()->addLayout(row);
        }
    }
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(openLink(QStringLiteral("Rankings"), AppSection::rankings));
    card->contentLayout()->addSpacing(10);
    card->contentLayout()->addLayout(bottom);
    layout->addWidget(card);
    return section;
}

QWidget *AppOverviewBody::shipBlock()
{
    if (!m_data.ship)
        return nullptr;
    const AppOverviewData::Posts &posts = m_data.ship->posts;
    auto *postsCard = new Card(16, 16);
    postsCard->contentLayout()->setSpacing(12);
    auto *openPosts = new RDLink(QStringLiteral("Open Posts"));
    connect(openPosts, &QAbstractButton::clicked, this, [this] { open(AppSection::marketing); });
    postsCard->contentLayout()->addWidget(
        new RDCardHeader(stepIconStyle(FunnelStep::posts, 30), QStringLiteral("Posts"), postsCountText(posts.count), openPosts));
    auto *views = new QHBoxLayout;
    views->setSpacing(8);
    views->addWidget(new TextLabel(postsViewsText(posts), uiFont(22, QFont::DemiBold, 0, true), RDColor::ink), 0, Qt::AlignBaseline);
    const auto change = postsChangePercent(posts);
    if (const auto changeText = percentChangeText(change))
        views->addWidget(new TextLabel(*changeText, uiFont(12, QFont::Medium), *change >= 1 ? RDColor::good : RDColor::bad), 0, Qt::AlignBaseline);
    if (posts.before && *posts.before > 0)
        views->addWidget(new TextLabel(QStringLiteral("was ") + compactViewsText(*posts.before), uiFont(12), RDColor::muted), 0, Qt::AlignBaseline);
    views->addStretch(1);
    postsCard->contentLayout()->addLayout(views);
    if (const auto best = bestPostText(posts))
        postsCard->contentLayout()->addWidget(overviewText(*best, 12.5, QFont::Normal, RDColor::secondary));
    postsCard->contentLayout()->addStretch(1);

    const AppOverviewData::Rivals &rivals = m_data.ship->rivals;
    auto *rivalsCard = new Card(16, 16);
    rivalsCard->contentLayout()->setSpacing(12);
    rivalsCard->contentLayout()->addWidget(new RDCardHeader(StepIconStyle { QStringLiteral("person.2"), RDColor::accent, RDColor::accentSoft, 30 },
                                                            QStringLiteral("Rivals"), QString::number(rivals.tracked) + QStringLiteral(" tracked"),
                                                            openLink(QStringLiteral("Competitors"), AppSection::competitors)));
    rivalsCard->contentLayout()->addWidget(overviewText(rivalsHeadline(rivals), 15, QFont::DemiBold, RDColor::ink));
    if (!rivals.passed.isEmpty()) {
        const auto moves = movesByTerm(m_data.moves);
        QList<TermText::Part> chips;
        for (qsizetype i = 0; i < std::min<qsizetype>(3, rivals.passed.size()); ++i) {
            const QString &term = rivals.passed.at(i).term;
            const auto move = moves.constFind(term.toLower());
            chips.append({ term, true, move != moves.cend() ? move->before : std::nullopt, move != moves.cend() ? move->after : std::nullopt });
            chips.append({ QStringLiteral(" "), false, std::nullopt, std::nullopt });
        }
        if (rivals.passed.size() >= 4)
            chips.append({ QStringLiteral("+%1").arg(rivals.passed.size() - 3), false, std::nullopt, std::nullopt });
        rivalsCard->contentLayout()->addWidget(termSentence(chips, 12, QFont::Normal));
    }
    for (const auto &row : rivals.rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *name = new TextLabel(row.name, uiFont(13, QFont::Medium), RDColor::ink);
        line->addWidget(name, 1);
        auto *ahead = new TextLabel(QStringLiteral("ahead on %1 of %2").arg(row.ahead).arg(row.shared), uiFont(12, QFont::Normal, 0, true),
                                    RDColor::secondary);
        ahead->setKeepsIdealWidth(true);
        line->addWidget(ahead);
        rivalsCard->contentLayout()->addLayout(line);
    }
    rivalsCard->contentLayout()->addStretch(1);
    return overviewPair(postsCard, rivalsCard);
}

QWidget *AppOverviewBody::searchRanksBlock()
{
    if (!m_data.top10)
        return nullptr;
    const AppOverviewData::Top10 &top10 = *m_data.top10;
    const qsizetype dim = dimmedCount(top10.points.size(), top10.dimBefore);
    const QList<AppOverviewData::Point> rest = top10.points.mid(dim);
    auto *card = new Card(16, 16);
    card->contentLayout()->setSpacing(14);
    card->contentLayout()->addWidget(new RDCardHeader(StepIconStyle { QStringLiteral("trophy"), RDColor::accent, RDColor::accentSoft, 30 },
                                                      QStringLiteral("Search ranks"), QString::number(top10.tracked) + QStringLiteral(" searches tracked"),
                                                      openLink(QStringLiteral("Rankings"), AppSection::rankings)));
    card->contentLayout()->addWidget(new RanksBar(top10.top3, top10.now, top10.top50, top10.tracked, 14));

    RanksLegend::Counts counts;
    counts.top3 = top10.top3;
    counts.top10 = top10.now;
    counts.top50 = top10.top50;
    counts.tracked = top10.tracked;
    counts.top10Change = top10.change;
    counts.changeHelp = ranksChangeHelp(top10);
    card->contentLayout()->addWidget(new RanksLegend(counts));
    card->contentLayout()->addWidget(new OverviewDivider);
    card->contentLayout()->addWidget(new TextLabel(QStringLiteral("Top 10"), uiFont(13, QFont::DemiBold), RDColor::ink));

    TrendChartInput input;
    for (qsizetype i = 0; i < dim; ++i)
        input.before.append(top10.points.at(i).value);
    for (const auto &point : rest)
        input.now.append(point.value);
    for (const auto &marker : top10.releases) {
        const auto at = std::find_if(rest.cbegin(), rest.cend(), [&marker](const auto &point) { return point.date == marker.date; });
        if (at != rest.cend())
            input.releases.append({ int(at - rest.cbegin()), marker.version });
    }
    if (!top10.points.isEmpty())
        input.firstDate = dayText(top10.points.first().date);
    if (!rest.isEmpty())
        input.lastDate = dayText(rest.last().date);
    input.color = RDColor::accent;
    input.height = 120;
    card->contentLayout()->addWidget(new TrendChart(std::move(input)));
    return card;
}

QWidget *AppOverviewBody::footerBlock()
{
    const QList<DataSourceItem> items = dataSources(m_data, m_period, QDateTime::currentDateTime());
    return new DataSourcesFooter(std::vector<DataSourceItem>(items.cbegin(), items.cend()), std::nullopt, [store = QPointer<MainStore>(m_context.store)] {
        if (store)
            store->refresh();
    });
}

} // namespace velmora::allapps

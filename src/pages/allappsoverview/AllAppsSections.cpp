#include "pages/allappsoverview/AllAppsSections.h"

#include "design/BareBoxes.h"
#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/Card.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/chart/TrendChart.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/RanksLegend.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "pages/shared/overview/WeightedColumns.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace velmora::allappsoverview {

using overview::StepTone;
using overview::stepToneColour;

using overview::FunnelData;

namespace {

TextLabel *oneLine(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setLines(TextLabel::Lines::one);
    return label;
}

TextLabel *wrapping(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    overview::wrapLines(label);
    return label;
}

QList<TermText::Part> segmentParts(const QList<overview::HomeData::Segment> &segments)
{
    QList<TermText::Part> parts;
    for (const auto &segment : segments)
        parts.append({ segment.text, segment.term.value_or(false), std::nullopt, std::nullopt });
    return parts;
}

// ---- The insight cards

QWidget *dropCardWidget(const AllAppsInputs &in)
{
    const AllAppsDropCard model = allAppsDropCard(*in.data, *in.home, in.period, in.shortNames);
    auto *card = new InsightCard(model.kind, model.label, model.headline, model.detail);
    card->setObjectName(QStringLiteral("dropCard"));
    if (!model.bars)
        return card;
    auto *bars = new QWidget(card);
    auto *column = bareColumn(bars, 7);
    column->setContentsMargins(0, 10, 0, 0);
    for (const FunnelStepBar &bar : *model.bars) {
        const auto pair = overview::funnelStepPair(bar.key);
        const DynamicColor colour = stepToneColour(bar.tone);
        column->addWidget(new MiniBarRow(bar.share, colour, bar.valueText, bar.tone == StepTone::neutral ? RDColor::ink : colour, 62,
                                         new StepPair(pair.first, pair.second), bars));
    }
    card->contentLayout()->addWidget(bars);
    return card;
}

QWidget *bestAppCardWidget(const AllAppsInputs &in)
{
    const BestAppCard model = bestAppCard(*in.data, *in.home, in.shortNames);
    auto *card = new InsightCard(InsightKind::good, QStringLiteral("Best app"), model.headline, model.detail);
    card->setObjectName(QStringLiteral("bestAppCard"));
    if (model.bars.isEmpty())
        return card;
    auto *bars = new QWidget(card);
    auto *column = bareColumn(bars, 7);
    column->setContentsMargins(0, 10, 0, 0);
    for (const BestAppBar &bar : model.bars) {
        auto *leading = new QWidget;
        auto *row = bareRow(leading, 6);
        row->addWidget(new AppStoreIcon(in.icon(bar.id), 18, leading));
        row->addWidget(oneLine(bar.name, uiFont(12), RDColor::ink, leading), 1);
        const DynamicColor colour = stepToneColour(bar.tone);
        auto *line = new MiniBarRow(bar.share, colour, bar.valueText, bar.inkValue ? RDColor::ink : colour, 110, leading, bars);
        line->setToolTip(plainToolTip(bar.help));
        column->addWidget(line);
    }
    card->contentLayout()->addWidget(bars);
    return card;
}

QList<std::optional<QUrl>> everyFunnelIcon(const AllAppsInputs &in)
{
    return funnelAppIcons(*in.data, in.icons);
}

QWidget *doThisCardWidget(const AllAppsInputs &in)
{
    const QList<overview::HomeData::Action> actions = in.home->actions.value_or(QList<overview::HomeData::Action>());
    if (actions.isEmpty()) {
        auto *card = new InsightCard(InsightKind::doThis, QStringLiteral("Do this next"), QStringLiteral("Nothing needs you right now"));
        card->setObjectName(QStringLiteral("doThisCard"));
        return card;
    }
    auto *card = new InsightCard(InsightKind::doThis, QStringLiteral("Do this next"));
    card->setObjectName(QStringLiteral("doThisCard"));
    auto *content = new QWidget(card);
    auto *column = bareColumn(content, 6);
    const overview::HomeData::Action &first = actions.first();
    auto *what = TermText::attributed(segmentParts(first.action), false, 15, QFont::DemiBold, content);
    what->setWordWrap(true);
    what->setContentsMargins(0, 4, 0, 0);
    column->addWidget(what);
    if (!first.reason.isEmpty())
        column->addWidget(wrapping(first.reason, uiFont(13), RDColor::secondary, content));
    auto *button = new DoThisButton(actionOpenTitle(first), content);
    button->setObjectName(QStringLiteral("doThisButton"));
    const auto open = in.openApp;
    QObject::connect(button, &DoThisButton::clicked, content, [open, first] {
        if (open)
            open(first.target.appId, actionPage(first));
    });
    column->addSpacing(6);
    column->addWidget(button, 0, Qt::AlignLeft);
    const QList<overview::HomeData::Action> more = furtherActions(actions);
    if (!more.isEmpty()) {
        column->addSpacing(8);
        for (const auto &action : more) {
            auto *rowButton = new AllAppsRowButton(content);
            rowButton->setObjectName(QStringLiteral("furtherAction"));
            rowButton->setToolTip(plainToolTip(action.reason.isEmpty() ? actionOpenTitle(action) : action.reason));
            auto *row = bareRow(rowButton, 8);
            row->setContentsMargins(0, 4, 0, 4);
            if (action.appId)
                row->addWidget(new AppStoreIcon(in.icon(*action.appId), 18, rowButton));
            else
                row->addWidget(new overview::AllAppsIcon(everyFunnelIcon(in), 18, rowButton));
            auto *text = TermText::attributed(segmentParts(action.action), false, 12, QFont::Normal, rowButton);
            row->addWidget(text, 1);
            row->addSpacing(4 + 12);
            rowButton->setChevron(true);
            QObject::connect(rowButton, &QAbstractButton::clicked, rowButton, [open, action] {
                if (open)
                    open(action.target.appId, actionPage(action));
            });
            column->addWidget(rowButton);
        }
    }
    card->contentLayout()->addWidget(content);
    return card;
}

// ---- By app

QWidget *metricHeading(const AppMetric &metric, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *column = bareColumn(cell, 4);
    if (metric.from)
        column->addWidget(new StepPair(*metric.from, metric.to, cell), 0, Qt::AlignLeft);
    else
        column->addWidget(new StepIcon(stepIconStyle(metric.to, 20), cell), 0, Qt::AlignLeft);
    column->addWidget(oneLine(metric.label, uiFont(11, QFont::DemiBold), RDColor::muted, cell));
    return cell;
}

// The value over a thin track with the share of the column's best in the metric's colour.
class MetricCellBar final : public QWidget
{
public:
    MetricCellBar(bool filled, double share, FunnelStep step, QWidget *parent)
        : QWidget(parent), m_filled(filled), m_share(share), m_step(step)
    {
        setFixedHeight(4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF track(rect());
        painter.setBrush(RDColor::track.color());
        painter.drawRoundedRect(track, 2, 2);
        if (!m_filled)
            return;
        painter.setBrush(funnelStepColor(m_step).color());
        painter.drawRoundedRect(QRectF(0, 0, std::max(3.0, track.width() * m_share), track.height()), 2, 2);
    }

private:
    bool m_filled;
    double m_share;
    FunnelStep m_step;
};

QWidget *metricCell(const AppMetric &metric, const MetricCell &cell, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = bareColumn(holder, 6);
    const DynamicColor colour = cell.highlighted ? funnelStepColor(metric.to) : cell.value ? RDColor::ink : RDColor::muted;
    const QFont font = uiFont(14, QFont::DemiBold, 0, true);
    column->addWidget(oneLine(cell.text, font, colour, holder));
    column->addWidget(new MetricCellBar(cell.filled, cell.barShare, metric.to, holder));
    return holder;
}

QList<overview::WeightedColumn> byAppColumns(qsizetype metrics)
{
    QList<overview::WeightedColumn> columns { overview::WeightedColumn::fixed(170) };
    for (qsizetype i = 0; i < metrics; ++i)
        columns.append(overview::WeightedColumn::flex(1));
    return columns;
}

// ---- What moved

QWidget *changeRow(const AllAppsInputs &in, const overview::HomeData::ChangeItem &item, bool wins, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setMinimumHeight(40);
    auto *line = bareRow(row, 10);
    const bool noRival = item.kind == QLatin1String("no_rival");
    if (noRival || !item.appId)
        line->addWidget(new overview::AllAppsIcon(everyFunnelIcon(in), 22, row));
    else
        line->addWidget(new AppStoreIcon(in.icon(*item.appId), 22, row));
    const QString term = item.term.value_or(QString());
    if (item.kind == QLatin1String("release"))
        line->addWidget(oneLine(changeReleaseText(item), uiFont(13), RDColor::ink, row), 0);
    else if (noRival)
        line->addWidget(oneLine(item.note.value_or(QString()), uiFont(13), RDColor::ink, row), 0);
    else if (item.kind == QLatin1String("rival"))
        line->addWidget(new SearchChip(term, std::nullopt, std::nullopt, row));
    else
        line->addWidget(new SearchChip(term, item.from, item.to, row));
    line->addStretch(1);
    line->addSpacing(8);
    if (wins && changeShowsTop10Spark(item))
        line->addWidget(new Top10Spark(item.appId.value_or(QString()) + QLatin1Char('|') + term + QLatin1Char('|') + QString::number(*item.to),
                                       false, row));
    if (!noRival && item.note && !item.note->isEmpty())
        line->addWidget(oneLine(*item.note, uiFont(11), RDColor::muted, row));
    return row;
}

QWidget *changesCard(const AllAppsInputs &in, const QList<overview::HomeData::ChangeItem> &items, bool wins, QWidget *parent)
{
    auto *card = new Card(16, 16, parent);
    card->setObjectName(wins ? QStringLiteral("winsCard") : QStringLiteral("watchCard"));
    auto *column = card->contentLayout();
    column->setSpacing(0);
    column->addWidget(new InsightLabel(wins ? InsightKind::good : InsightKind::bad, wins ? QStringLiteral("Wins") : QStringLiteral("Watch"), card));
    column->addSpacing(8);
    if (items.isEmpty()) {
        auto *empty = oneLine(wins ? QStringLiteral("No search climbed into view.") : QStringLiteral("Nothing slipped."), uiFont(13),
                              RDColor::secondary, card);
        empty->setContentsMargins(0, 8, 0, 8);
        column->addWidget(empty);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            column->addWidget(new overview::HomeDivider(Qt::Horizontal, card));
        column->addWidget(changeRow(in, items.at(i), wins, card));
    }
    column->addStretch(1);
    return card;
}

// ---- Search ranks

QWidget *rankRow(const AllAppsInputs &in, const RankApp &app, const QList<overview::HomeData::AppRows::Row> &rows, QWidget *parent)
{
    const QString name = rankRowName(in.data->overviews, in.shortNames, app.id);
    auto *button = new AllAppsRowButton(parent);
    button->setObjectName(QStringLiteral("rankRow-") + app.id);
    button->setToolTip(plainToolTip(QStringLiteral("Open ") + name + QStringLiteral("'s Rankings")));
    const auto open = in.openApp;
    const QString id = app.id;
    QObject::connect(button, &QAbstractButton::clicked, button, [open, id] {
        if (open)
            open(id, AppSection::rankings);
    });
    const auto found = std::find_if(rows.cbegin(), rows.cend(), [&id](const auto &row) { return row.id == id; });
    const overview::HomeData::AppRows::Row *appRow = found == rows.cend() ? nullptr : &*found;

    auto *column = bareColumn(button, 6);
    column->setContentsMargins(0, 10, 0, 10);
    auto *first = new QWidget(button);
    auto *line = bareRow(first, 14);
    auto *nameCell = new QWidget(first);
    nameCell->setFixedWidth(150);
    auto *nameRow = bareRow(nameCell, 8);
    nameRow->addWidget(new AppStoreIcon(in.icon(app.id), 24, nameCell));
    nameRow->addWidget(oneLine(name, uiFont(13), RDColor::ink, nameCell), 1);
    line->addWidget(nameCell);
    line->addWidget(new RanksBar(app.top3, app.top10, app.top50, app.tracked, 10, first), 1);
    if (appRow && appRow->top10.series.now.size() >= 2) {
        QList<double> values;
        for (const auto &day : appRow->top10.series.now)
            values.append(day.value);
        auto *spark = new overview::MiniSpark(values, RDColor::accent, first);
        spark->setFixedSize(64, 18);
        line->addWidget(spark);
    }
    auto *count = new QWidget(first);
    count->setFixedWidth(150);
    auto *countRow = bareRow(count, 4);
    countRow->addStretch(1);
    const QFont figure = uiFont(14, QFont::Bold, 0, true);
    countRow->addWidget(oneLine(QString::number(app.top10), figure, RDColor::ink, count), 0, Qt::AlignBaseline);
    countRow->addWidget(oneLine(QStringLiteral("in the top 10"), uiFont(11.5), RDColor::muted, count), 0, Qt::AlignBaseline);
    if (const auto text = rankChangeMark(app.change))
        countRow->addWidget(oneLine(*text, uiFont(11, QFont::Medium), *app.change > 0 ? RDColor::good : RDColor::bad, count), 0,
                            Qt::AlignBaseline);
    line->addWidget(count);
    column->addWidget(first);

    if (appRow && appRow->move) {
        auto *second = new QWidget(button);
        auto *moveRow = bareRow(second, 8);
        moveRow->addSpacing(150);
        moveRow->addWidget(new SearchChip(appRow->move->term, appRow->move->before, appRow->move->after, second));
        if (appRow->moreMoves && *appRow->moreMoves >= 1)
            moveRow->addWidget(oneLine(QStringLiteral("+") + QString::number(*appRow->moreMoves) + QStringLiteral(" more"), uiFont(11),
                                       RDColor::muted, second));
        moveRow->addStretch(1);
        column->addWidget(second);
    }
    return button;
}

} // namespace

std::optional<QUrl> AllAppsInputs::icon(const QString &id) const
{
    const auto found = icons.constFind(id);
    return found == icons.cend() ? std::nullopt : std::optional<QUrl>(*found);
}

AllAppsRowButton::AllAppsRowButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize AllAppsRowButton::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize();
}

QSize AllAppsRowButton::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize();
}

bool AllAppsRowButton::hasHeightForWidth() const
{
    return layout() && layout()->hasHeightForWidth();
}

int AllAppsRowButton::heightForWidth(int width) const
{
    return layout() ? layout()->totalHeightForWidth(width) : -1;
}

void AllAppsRowButton::setChevron(bool shown)
{
    m_chevron = shown;
    update();
}

void AllAppsRowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_hovered)
        painter.fillRect(rect(), RDColor::ink.color(0.03));
    if (m_chevron)
        drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(width() - 10, 0, 10, height()), 9, RDColor::muted.color());
}

void AllAppsRowButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AllAppsRowButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

QWidget *makeAllAppsInsights(const AllAppsInputs &in, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("insightCards"));
    auto *layout = new overview::WeightedColumns({ overview::WeightedColumn::flex(1), overview::WeightedColumn::flex(1), overview::WeightedColumn::flex(1) },
                                             12, true, false, row);
    for (QWidget *card : { dropCardWidget(in), bestAppCardWidget(in), doThisCardWidget(in) }) {
        card->setParent(row);
        layout->addWidget(card);
    }
    return row;
}

QWidget *makeByAppSection(const AllAppsInputs &in, QWidget *parent)
{
    if (!in.data->funnel || in.data->funnel->apps.isEmpty())
        return nullptr;
    const QList<FunnelData::Entry> &entries = in.data->funnel->apps;
    const QList<overview::HomeData::AppRows::Row> rows = in.home->appRows ? in.home->appRows->rows : QList<overview::HomeData::AppRows::Row>();
    const QList<AppMetric> metrics = appMetrics(in.pageViews);
    const auto columns = byAppColumns(metrics.size());

    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("byAppSection"));
    auto *outer = bareColumn(section, 12);
    outer->addWidget(new RDSectionTitle(QStringLiteral("By app"),
                                        in.home->appRows ? std::optional<QString>(in.home->appRows->answer) : std::nullopt, section));
    auto *card = new Card(16, 16, section);
    auto *column = card->contentLayout();
    column->setSpacing(0);

    auto *header = new QWidget(card);
    auto *headerRow = new overview::WeightedColumns(columns, 10, false, true, header);
    headerRow->setContentsMargins(0, 0, 0, 8);
    headerRow->addWidget(oneLine(QStringLiteral("App"), uiFont(11, QFont::DemiBold), RDColor::muted, header));
    for (const auto &metric : metrics)
        headerRow->addWidget(metricHeading(metric, header));
    column->addWidget(header);

    QList<QList<MetricCell>> cells;
    for (const auto &metric : metrics)
        cells.append(metricCells(metric, entries));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FunnelData::Entry &entry = entries.at(i);
        column->addWidget(new overview::HomeDivider(Qt::Horizontal, card));
        const QString name = in.name(entry.app.id, entry.app.name);
        auto *button = new AllAppsRowButton(card);
        button->setObjectName(QStringLiteral("byAppRow-") + entry.app.id);
        button->setToolTip(plainToolTip(QStringLiteral("Open ") + name + QStringLiteral("'s Overview")));
        const auto open = in.openApp;
        const QString id = entry.app.id;
        QObject::connect(button, &QAbstractButton::clicked, button, [open, id] {
            if (open)
                open(id, AppSection::overview);
        });
        auto *line = new overview::WeightedColumns(columns, 10, false, false, button);
        line->setContentsMargins(0, 12, 0, 12);
        auto *appCell = new QWidget(button);
        auto *appRow = bareRow(appCell, 10);
        appRow->addWidget(new AppStoreIcon(in.icon(id), 24, appCell));
        auto *words = new QWidget(appCell);
        auto *wordsColumn = bareColumn(words, 1);
        wordsColumn->addWidget(oneLine(name, uiFont(13.5, QFont::DemiBold), RDColor::ink, words));
        if (const auto version = appVersionText(rows, id))
            wordsColumn->addWidget(oneLine(*version, uiFont(11), RDColor::muted, words));
        appRow->addWidget(words, 1);
        line->addWidget(appCell);
        for (qsizetype m = 0; m < metrics.size(); ++m)
            line->addWidget(metricCell(metrics.at(m), cells.at(m).at(i), button));
        column->addWidget(button);
    }
    outer->addWidget(card);
    return section;
}

QWidget *makeWhatMovedSection(const AllAppsInputs &in, QWidget *parent)
{
    if (!in.home->changes)
        return nullptr;
    const auto &changes = *in.home->changes;
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("whatMovedSection"));
    auto *outer = bareColumn(section, 12);
    outer->addWidget(new RDSectionTitle(QStringLiteral("What moved"), changes.headline, section));
    auto *pair = new QWidget(section);
    auto *columns = new overview::WeightedColumns({ overview::WeightedColumn::flex(1), overview::WeightedColumn::flex(1) }, 12, false, true, pair);
    columns->addWidget(changesCard(in, changes.wins, true, pair));
    columns->addWidget(changesCard(in, changes.watch, false, pair));
    outer->addWidget(pair);
    return section;
}

QWidget *makeSearchRanksCard(const AllAppsInputs &in, QWidget *parent)
{
    const QList<RankApp> apps = rankApps(in.data->overviews, in.ownApps, in.home->search);
    if (apps.isEmpty())
        return nullptr;
    const RankTotals totals = rankTotals(apps);
    auto *card = new Card(16, 16, parent);
    card->setObjectName(QStringLiteral("searchRanksCard"));
    auto *column = card->contentLayout();
    column->setSpacing(14);
    column->addWidget(new RDCardHeader(accentIconStyle(QStringLiteral("trophy"), 30), QStringLiteral("Search ranks"),
                                       QString::number(totals.tracked) + QStringLiteral(" searches tracked across ")
                                           + QString::number(apps.size()) + QStringLiteral(" apps"),
                                       nullptr, card));
    column->addWidget(new RanksBar(totals.top3, totals.top10, totals.top50, totals.tracked, 14, card));
    RanksLegend::Counts counts;
    counts.top3 = totals.top3;
    counts.top10 = totals.top10;
    counts.top50 = totals.top50;
    counts.tracked = totals.tracked;
    counts.top10Change = in.home->search ? in.home->search->change : std::nullopt;
    counts.top3Change = totals.top3Change;
    column->addWidget(new RanksLegend(counts, card));

    const QList<overview::HomeData::AppRows::Row> rows = in.home->appRows ? in.home->appRows->rows : QList<overview::HomeData::AppRows::Row>();
    auto *list = new QWidget(card);
    auto *listColumn = bareColumn(list, 0);
    for (const RankApp &app : apps) {
        listColumn->addWidget(new overview::HomeDivider(Qt::Horizontal, list));
        listColumn->addWidget(rankRow(in, app, rows, list));
    }
    column->addWidget(list);

    const auto &search = in.home->search;
    if (search && search->series.now.size() > 1) {
        column->addWidget(new overview::HomeDivider(Qt::Horizontal, card));
        column->addWidget(oneLine(QStringLiteral("Top 10"), uiFont(13, QFont::DemiBold), RDColor::ink, card));
        TrendChartInput input;
        for (const auto &day : search->series.before)
            input.before.append(day.value);
        for (const auto &day : search->series.now)
            input.now.append(day.value);
        for (const auto &release : search->releases) {
            const auto &now = search->series.now;
            const auto at = std::find_if(now.cbegin(), now.cend(), [&release](const auto &day) { return day.date == release.on; });
            if (at != now.cend())
                input.releases.append({ int(at - now.cbegin()), release.version });
        }
        input.color = RDColor::accent;
        const auto &firstDays = search->series.before.isEmpty() ? search->series.now : search->series.before;
        input.firstDate = dayText(firstDays.first().date);
        input.lastDate = dayText(search->series.now.last().date);
        input.height = 120;
        input.format = wholeNumberText;
        column->addWidget(new TrendChart(input, card));
    }
    return card;
}

} // namespace velmora::allappsoverview

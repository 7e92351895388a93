/*
 * Shows a card with a header and one clickable row per app, each metric having its own column. The
 * constructor builds the header and the row placer, then feeds the first input through setInput,
 * the same path later figures take. There the cells are worked out metric by metric over all
 * entries, then regrouped by app and handed to the row kept under that app's id. Header and rows
 * take the same column widths, gap and narrow-width rule, so a change to one must reach the other
 * or the figures leave their headings.
 */
#include "pages/allappsoverview/ByAppSection.h"

#include "design/BareBoxes.h"
#include "design/Bars.h"
#include "design/Card.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/WeightedColumns.h"


namespace velmora::allappsoverview {

namespace {

// Below this a metric's heading loses the end of its longest word ("Impressions"): the app then goes on
// a line of its own above its figures, which go on two lines where one is still too narrow for them, in
// the header as in every row.
constexpr int kMetricColumnMinimum = 72;
constexpr int kAppLineGap = 8;

// One fixed column of 170 for the app, then an equal flexible share for each metric: three metrics
// give four columns, the last three equally wide.
QList<overview::WeightedColumn> byAppColumns(qsizetype metrics)
{
    QList<overview::WeightedColumn> columns { overview::WeightedColumn::fixed(170) };
    for (qsizetype i = 0; i < metrics; ++i)
        columns.append(overview::WeightedColumn::flex(1));
    return columns;
}

// A metric that compares two steps shows both icons as a pair; one without a starting step shows
// only its own.
QWidget *metricHeading(const AppMetric &metric, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *column = bareColumn(cell, 4);
    if (metric.from)
        column->addWidget(new StepPair(*metric.from, metric.to, cell), 0, Qt::AlignLeft);
    else
        column->addWidget(new StepIcon(stepIconStyle(metric.to, 20), cell), 0, Qt::AlignLeft);
    // A metric's name takes a second line where the columns are narrow.
    auto *label = new TextLabel(metric.label, uiFont(11, QFont::DemiBold), RDColor::muted, cell);
    label->setLines(TextLabel::Lines::wrap);
    column->addWidget(label);
    return cell;
}

// The value over a thin track with the share of the column's best in the metric's colour.
class MetricCellView final : public QWidget
{
public:
    // The step is fixed for the cell's life because it gives the colour; text and bar stay empty
    // until setCell.
    MetricCellView(FunnelStep step, QWidget *parent) : QWidget(parent), m_step(step)
    {
        auto *column = bareColumn(this, 6);
        m_text = oneLineLabel(QString(), uiFont(14, QFont::DemiBold, 0, true), RDColor::muted, this);
        m_bar = new ShareBar(4, this);
        column->addWidget(m_text);
        column->addWidget(m_bar);
    }

    void setCell(const MetricCell &cell)
    {
        m_text->setText(cell.text);
        // The highlight wins over the other colours. Otherwise a cell with a value is in ink and
        // one without is muted, whatever its text says.
        m_text->setColour(cell.highlighted ? funnelStepColor(m_step) : cell.value ? RDColor::ink : RDColor::muted);
        // An unfilled cell passes no share at all, which keeps it apart from a filled cell whose
        // share is 0.
        m_bar->setBar(cell.filled ? std::optional(cell.barShare) : std::nullopt, funnelStepColor(m_step));
    }

private:
    FunnelStep m_step;
    TextLabel *m_text;
    ShareBar *m_bar;
};

// What one app's row shows.
struct ByAppRowInput
{
    QString name;
    std::optional<QUrl> icon;
    std::optional<QString> version;
    QList<MetricCell> cells; // in the order of the metrics
    // ByAppRow compares whole inputs to skip unchanged rows, so anything a row shows has to be a
    // member here, or a change to it would not be drawn.
    friend bool operator==(const ByAppRowInput &, const ByAppRowInput &) = default;
};

// One app's row under a hairline: the whole row opens the app's overview.
class ByAppRow final : public QWidget
{
public:
    // Builds the row without figures; setInput fills them in. The metrics given here fix how many
    // cells the row has and which step colours each.
    ByAppRow(const QString &id, const QList<AppMetric> &metrics, const overview::OpenAppPage &open, QWidget *parent)
        : QWidget(parent)
    {
        auto *outer = bareColumn(this, 0);
        outer->addWidget(new overview::HomeDivider(Qt::Horizontal, this));
        m_button = new AllAppsRowButton(this);
        m_button->setObjectName(QStringLiteral("byAppRow-") + id);
        // The callback and the id are captured by copy because the constructor's references end
        // before a click can come. An empty callback makes the click do nothing.
        QObject::connect(m_button, &QAbstractButton::clicked, m_button, [open, id] {
            if (open)
                open(id, AppSection::overview);
        });
        auto *line = new overview::WeightedColumns(byAppColumns(metrics.size()), 10, false, false, m_button);
        line->setContentsMargins(0, 12, 0, 12);
        line->setLeadAboveBelow(kMetricColumnMinimum, kAppLineGap);
        auto *appCell = new QWidget(m_button);
        auto *appRow = bareRow(appCell, 10);
        m_icon = new AppStoreIcon(std::nullopt, 24, appCell);
        appRow->addWidget(m_icon);
        auto *words = new QWidget(appCell);
        auto *wordsColumn = bareColumn(words, 1);
        m_name = oneLineLabel(QString(), uiFont(13.5, QFont::DemiBold), RDColor::ink, words);
        m_version = oneLineLabel(QString(), uiFont(11), RDColor::muted, words);
        m_version->hide();
        wordsColumn->addWidget(m_name);
        wordsColumn->addWidget(m_version);
        appRow->addWidget(words, 1);
        line->addWidget(appCell);
        for (const AppMetric &metric : metrics) {
            auto *cell = new MetricCellView(metric.to, m_button);
            line->addWidget(cell);
            m_cells.append(cell);
        }
        outer->addWidget(m_button);
    }

    void setInput(const ByAppRowInput &input)
    {
        // The stored input starts empty, which equals no input, so the first one is applied even
        // if all its fields are blank.
        if (m_input == input)
            return;
        m_input = input;
        m_button->setToolTip(plainToolTip(QStringLiteral("Open ") + input.name + QStringLiteral("'s Overview")));
        m_icon->setUrl(input.icon);
        m_name->setText(input.name);
        m_version->setText(input.version.value_or(QString()));
        // The version line is hidden rather than left blank, so an app without a version gives no
        // height to it.
        m_version->setVisible(input.version.has_value());
        // Stops at the shorter list: with four cells on screen and three given, the fourth keeps
        // what it showed.
        for (qsizetype m = 0; m < m_cells.size() && m < input.cells.size(); ++m)
            m_cells.at(m)->setCell(input.cells.at(m));
    }

private:
    std::optional<ByAppRowInput> m_input;
    AllAppsRowButton *m_button;
    AppStoreIcon *m_icon;
    TextLabel *m_name;
    TextLabel *m_version;
    QList<MetricCellView *> m_cells;
};

} // namespace

ByAppSection::ByAppSection(const Input &input, overview::OpenAppPage open, QWidget *parent)
    : QWidget(parent)
    , m_open(std::move(open))
{
    setObjectName(QStringLiteral("byAppSection"));
    auto *outer = bareColumn(this, 12);
    m_title = new RDSectionTitle(QStringLiteral("By app"), std::nullopt, this);
    outer->addWidget(m_title);
    auto *card = new Card(16, 16, this);
    m_card = card;
    auto *column = card->contentLayout();
    column->setSpacing(0);

    // The metrics are the same for every answer; only their figures follow the page views.
    const QList<AppMetric> metrics = appMetrics({});
    auto *header = new QWidget(card);
    auto *headerRow = new overview::WeightedColumns(byAppColumns(metrics.size()), 10, false, true, header);
    headerRow->setContentsMargins(0, 0, 0, 8);
    headerRow->setLeadAboveBelow(kMetricColumnMinimum, kAppLineGap);
    headerRow->addWidget(oneLineLabel(QStringLiteral("App"), uiFont(11, QFont::DemiBold), RDColor::muted, header));
    for (const auto &metric : metrics)
        headerRow->addWidget(metricHeading(metric, header));
    column->addWidget(header);
    outer->addWidget(card);
    // The header already holds index 0 of the column, so the rows are placed from 1. The placer
    // has to be set before setInput below, which makes the first rows.
    m_rows.setPlacer(boxPlacer(column, 1));
    setInput(input);
}

void ByAppSection::setInput(const Input &input)
{
    if (m_input == input)
        return;
    m_input = input;
    m_title->setInput({ QStringLiteral("By app"), input.appRows ? std::optional<QString>(input.appRows->answer) : std::nullopt });

    const QList<AppMetric> metrics = appMetrics(input.pageViews);
    // Grouped by metric first, since marking the best and scaling the bars needs a metric's whole
    // column. Two metrics and five apps give two lists of five cells, and the third app reads
    // index 2 of both.
    QList<QList<MetricCell>> cells;
    for (const auto &metric : metrics)
        cells.append(metricCells(metric, input.entries));
    // Without an answer the version lookup below gets an empty list.
    const QList<overview::HomeData::AppRows::Row> rows = input.appRows ? input.appRows->rows : QList<overview::HomeData::AppRows::Row>();
    QStringList keys;
    for (qsizetype i = 0; i < input.entries.size(); ++i) {
        const overview::FunnelData::Entry &entry = input.entries.at(i);
        const QString &id = entry.app.id;
        // An app listed twice keeps its first row.
        if (keys.contains(id))
            continue;
        ByAppRowInput row;
        row.name = allAppsDisplayName(input.shortNames, id, entry.app.name);
        row.icon = appIconOf(input.icons, id);
        row.version = appVersionText(rows, id);
        // The index is the entry's place in the input, not the row's place on screen, so skipped
        // duplicates don't shift the figures. Each metric's list must hold a cell for every entry.
        for (const auto &column : cells)
            row.cells.append(column.at(i));
        // The cast holds because this is the one place that adds widgets to the keyed rows. A row
        // keeps the metrics and the callback it was made with; later calls change only its input.
        auto *shown = static_cast<ByAppRow *>(m_rows.ensure(id, [&] { return new ByAppRow(id, metrics, m_open, m_card); }));
        shown->setInput(row);
        keys.append(id);
    }
    // The keys are in order of first appearance and without repeats: entries A, B, A give A, B.
    m_rows.reconcile(keys);
}

} // namespace velmora::allappsoverview

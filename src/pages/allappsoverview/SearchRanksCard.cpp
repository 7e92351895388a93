/*
 * Shows how the own apps rank in search: totals with a legend, one clickable row per app id, and a
 * trend chart of the top 10. setInput() is the single way in; it compares the new input with the
 * stored one, feeds the totals, finds or makes a row under each app's id and ends with the trend.
 * A row is made empty, tied to its id, and gets its texts and figures from its own setInput(),
 * which does the same comparison. Widgets are thus kept and updated in place, while the change
 * chip and the trend chart are made when first needed.
 */
#include "pages/allappsoverview/SearchRanksCard.h"

#include "design/BareBoxes.h"
#include "design/Bars.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/LeadBlockLayout.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "design/chart/TrendChart.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/RanksLegend.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/OverviewMarks.h"

namespace velmora::allappsoverview {

namespace {

using AppRow = overview::HomeData::AppRows::Row;

// What one app's row shows.
struct RankRowInput
{
    RankApp app;
    QString name;
    std::optional<QUrl> icon;
    std::optional<AppRow> row; // the app's row of the home block, for its spark and its move
    // RankRow::setInput() skips its work on this comparison, so anything a row shows has to be a
    // member here.
    friend bool operator==(const RankRowInput &, const RankRowInput &) = default;
};

// The name column's gap to the move below the bar; the bar, after the line's own gap of 14, sits further in.
constexpr int kNameGap = 8;
// The layout already leaves 8 beside the name, so 14 - 8 = 6 more brings the bar to the line's own
// gap of 14.
constexpr int kBarIndent = 14 - kNameGap;
// The least the bar, the spark and the count take beside the name: below it the bar would vanish.
constexpr int kFiguresBesideFrom = 320;

// One app under a hairline: name, ranks bar, top-10 spark and count on the first line, the search that
// moved most below it; the whole row opens the app's rankings.
class RankRow final : public QWidget
{
public:
    // Builds the row with empty texts and zero counts; setInput() has to follow before it shows
    // anything useful. The id is fixed for the row's life, as the click handler and the object
    // name depend on it.
    RankRow(const QString &id, const overview::OpenAppPage &open, QWidget *parent) : QWidget(parent)
    {
        auto *outer = bareColumn(this, 0);
        outer->addWidget(new overview::HomeDivider(Qt::Horizontal, this));
        m_button = new AllAppsRowButton(this);
        m_button->setObjectName(QStringLiteral("rankRow-") + id);
        // Both values are captured by copy, because the parameters are references that may be gone
        // by the time of a click.
        QObject::connect(m_button, &QAbstractButton::clicked, m_button, [open, id] {
            if (open)
                open(id, AppSection::rankings);
        });
        outer->addWidget(m_button);

        // The name beside its figures and move while the bar keeps a useful width, else above them.
        auto *lines = new LeadBlockLayout(kNameGap, kFiguresBesideFrom, m_button);
        lines->setContentsMargins(0, 10, 0, 10);
        auto *nameCell = new QWidget(m_button);
        nameCell->setFixedWidth(150);
        auto *nameRow = bareRow(nameCell, 8);
        m_icon = new AppStoreIcon(std::nullopt, 24, nameCell);
        nameRow->addWidget(m_icon);
        m_name = oneLineLabel(QString(), uiFont(13), RDColor::ink, nameCell);
        nameRow->addWidget(m_name, 1);
        lines->addWidget(nameCell);

        auto *figures = new QWidget(m_button);
        auto *column = bareColumn(figures, 6);
        auto *first = new QWidget(figures);
        // As high as the name beside it, so the bar and the count stay centred on the name's line.
        first->setMinimumHeight(24);
        auto *line = bareRow(first, 14);
        line->setContentsMargins(kBarIndent, 0, 0, 0);
        m_bar = new RanksBar(0, 0, 0, 0, 10, first);
        line->addWidget(m_bar, 1);
        m_spark = new overview::MiniSpark({}, RDColor::accent, first);
        m_spark->setFixedSize(64, 18);
        line->addWidget(m_spark);
        auto *count = new QWidget(first);
        // The fixed width keeps the count's column equal in all rows, with or without a change
        // mark; the stretch before the number pushes the text to the right.
        count->setFixedWidth(150);
        auto *countRow = bareRow(count, 4);
        countRow->addStretch(1);
        m_top10 = oneLineLabel(QString(), uiFont(14, QFont::Bold, 0, true), RDColor::ink, count);
        countRow->addWidget(m_top10, 0, Qt::AlignBaseline);
        countRow->addWidget(oneLineLabel(QStringLiteral("in the top 10"), uiFont(11.5), RDColor::muted, count), 0, Qt::AlignBaseline);
        m_change = oneLineLabel(QString(), uiFont(11, QFont::Medium), RDColor::good, count);
        countRow->addWidget(m_change, 0, Qt::AlignBaseline);
        line->addWidget(count);
        column->addWidget(first);

        // The move starts under the name column's gap, the bar a little further in.
        m_moveLine = new QWidget(figures);
        m_moveRow = bareRow(m_moveLine, 8);
        m_more = oneLineLabel(QString(), uiFont(11), RDColor::muted, m_moveLine);
        m_moveRow->addWidget(m_more);
        m_moveRow->addStretch(1);
        column->addWidget(m_moveLine);
        lines->addWidget(figures);
    }

    void setInput(const RankRowInput &input)
    {
        // Before the first call m_input is empty and equals no input, so the first feed goes
        // through.
        if (m_input == input)
            return;
        const RankApp &app = input.app;
        m_button->setToolTip(plainToolTip(QStringLiteral("Open ") + input.name + QStringLiteral("'s Rankings")));
        if (m_icon->url() != input.icon)
            m_icon->setUrl(input.icon);
        m_name->setText(input.name);
        m_bar->setInput({ app.top3, app.top10, app.top50, app.tracked, 10 });

        QList<double> values;
        // A spark needs at least two days. With one day, or no home row for the app, the list
        // stays empty and the spark is hidden, which leaves its room to the bar.
        if (input.row && input.row->top10.series.now.size() >= 2) {
            for (const auto &day : input.row->top10.series.now)
                values.append(day.value);
        }
        m_spark->setValues(values);
        m_spark->setVisible(!values.isEmpty());

        m_top10->setText(QString::number(app.top10));
        const auto mark = rankChangeMark(app.change);
        m_change->setText(mark.value_or(QString()));
        // A change above zero gets the good colour, and zero, a loss or a missing change the bad
        // one; the label is visible only while there is a mark to show.
        m_change->setColour(app.change.value_or(0) > 0 ? RDColor::good : RDColor::bad);
        m_change->setVisible(mark.has_value());

        // Both the home row and its move may be missing. showMove() dereferences the move, so it
        // runs only when both are there.
        const bool moved = input.row && input.row->move;
        m_moveLine->setVisible(moved);
        if (moved)
            showMove(*input.row);
        m_input = input;
    }

private:
    // Needs row.move to be set. The chip is made for the first move and given new markup for later
    // ones; when a later input has no move, the whole line is hidden and the chip waits in it.
    void showMove(const AppRow &row)
    {
        const QString html = SearchChip::html(row.move->term, row.move->before, row.move->after);
        if (!m_chip) {
            m_chip = new SearchChip(row.move->term, row.move->before, row.move->after, m_moveLine);
            // Index 0 puts the chip before the "more" label and the stretch, which have been in
            // the line since construction.
            m_moveRow->insertWidget(0, m_chip);
        } else {
            m_chip->setMarkup(html);
        }
        // A count of 3 reads "+3 more"; zero or a missing count hides the label.
        const bool more = row.moreMoves && *row.moreMoves >= 1;
        m_more->setText(more ? QStringLiteral("+") + QString::number(*row.moreMoves) + QStringLiteral(" more") : QString());
        m_more->setVisible(more);
    }

    std::optional<RankRowInput> m_input;
    AllAppsRowButton *m_button;
    AppStoreIcon *m_icon;
    TextLabel *m_name;
    RanksBar *m_bar;
    overview::MiniSpark *m_spark;
    TextLabel *m_top10;
    TextLabel *m_change;
    QWidget *m_moveLine;
    QHBoxLayout *m_moveRow;
    SearchChip *m_chip = nullptr;
    TextLabel *m_more;
};

} // namespace

SearchRanksCard::SearchRanksCard(const Input &input, overview::OpenAppPage open, QWidget *parent)
    : Card(16, 16, parent)
    , m_open(std::move(open))
{
    setObjectName(QStringLiteral("searchRanksCard"));
    auto *column = contentLayout();
    column->setSpacing(14);
    m_header = new RDCardHeader(accentIconStyle(QStringLiteral("trophy"), 30), QStringLiteral("Search ranks"), std::nullopt, nullptr, this);
    column->addWidget(m_header);
    m_totals = new RanksBar(0, 0, 0, 0, 14, this);
    column->addWidget(m_totals);
    m_legend = new RanksLegend({}, this);
    column->addWidget(m_legend);
    m_list = new QWidget(this);
    // The placer has to be set before setInput() runs at the end of this constructor, as that call
    // already makes the rows.
    m_rows.setPlacer(boxPlacer(bareColumn(m_list, 0)));
    column->addWidget(m_list);
    m_trendRule = new overview::HomeDivider(Qt::Horizontal, this);
    column->addWidget(m_trendRule);
    m_trendTitle = oneLineLabel(QStringLiteral("Top 10"), uiFont(13, QFont::DemiBold), RDColor::ink, this);
    column->addWidget(m_trendTitle);
    // Comes last because it writes to the widgets made above.
    setInput(input);
}

void SearchRanksCard::setInput(const Input &input)
{
    if (m_input == input)
        return;
    const RankTotals totals = rankTotals(input.apps);
    m_header->setInput({ accentIconStyle(QStringLiteral("trophy"), 30), QStringLiteral("Search ranks"),
                         QString::number(totals.tracked) + QStringLiteral(" searches tracked across ") + QString::number(input.apps.size())
                             + QStringLiteral(" apps") });
    m_totals->setInput({ totals.top3, totals.top10, totals.top50, totals.tracked, 14 });
    RanksLegend::Counts counts;
    counts.top3 = totals.top3;
    counts.top10 = totals.top10;
    counts.top50 = totals.top50;
    counts.tracked = totals.tracked;
    // The top-10 change comes from the search block and is left out without one, while the top-3
    // change is summed up with the other totals.
    counts.top10Change = input.search ? input.search->change : std::nullopt;
    counts.top3Change = totals.top3Change;
    m_legend->setCounts(counts);

    // Without home rows the apps are still listed, just with no spark and no move.
    const QList<AppRow> rows = input.appRows ? input.appRows->rows : QList<AppRow>();
    QStringList keys;
    for (qsizetype i = 0; i < input.apps.size(); ++i) {
        const RankApp &app = input.apps.at(i);
        // An app listed twice keeps its first row.
        if (keys.contains(app.id))
            continue;
        // Names are matched by place and the icons and home rows by id, so i has to stay the index
        // in input.apps even after a skipped duplicate. With the apps a, a, b, the row of b takes
        // names[2]. A list of names that is too short gives an empty name.
        RankRowInput shown { app, input.names.value(i), appIconOf(input.icons, app.id), std::nullopt };
        const auto found = std::find_if(rows.cbegin(), rows.cend(), [&app](const AppRow &row) { return row.id == app.id; });
        if (found != rows.cend())
            shown.row = *found;
        // The cast holds because this is the one place that adds to m_rows, and it adds RankRow
        // objects.
        auto *row = static_cast<RankRow *>(m_rows.ensure(app.id, [&] { return new RankRow(app.id, m_open, m_list); }));
        row->setInput(shown);
        keys.append(app.id);
    }
    // Runs after the loop, when keys holds all ids of this input in their order.
    m_rows.reconcile(keys);
    showTrend(input.search);
    m_input = input;
}

// Shows or hides the rule, the title and the chart together, then feeds the chart.
void SearchRanksCard::showTrend(const std::optional<overview::HomeData::Search> &search)
{
    // One day makes no line, so at least two are needed. This also guarantees that first() and
    // last() below find an element.
    const bool shown = search && search->series.now.size() > 1;
    m_trendRule->setVisible(shown);
    m_trendTitle->setVisible(shown);
    if (m_trend)
        m_trend->setVisible(shown);
    if (!shown)
        return;
    TrendChartInput input;
    for (const auto &day : search->series.before)
        input.before.append(day.value);
    for (const auto &day : search->series.now)
        input.now.append(day.value);
    for (const auto &release : search->releases) {
        const auto &now = search->series.now;
        // A release is marked by its day's index in the current series: one on the third day gets
        // index 2. A release whose date is not among those days gets no mark.
        const auto at = std::find_if(now.cbegin(), now.cend(), [&release](const auto &day) { return day.date == release.on; });
        if (at != now.cend())
            input.releases.append({ int(at - now.cbegin()), release.version });
    }
    input.color = RDColor::accent;
    // The left date label belongs to the earliest day drawn, which is in the earlier period when
    // there is one.
    const auto &firstDays = search->series.before.isEmpty() ? search->series.now : search->series.before;
    input.firstDate = shortDayLabel(firstDays.first().date);
    input.lastDate = shortDayLabel(search->series.now.last().date);
    input.height = 120;
    input.format = wholeNumberText;
    if (m_trend) {
        m_trend->setInput(std::move(input));
        return;
    }
    // The chart is made with the first trend worth drawing. Appending it puts it under the title,
    // since the constructor adds that last.
    m_trend = new TrendChart(input, this);
    contentLayout()->addWidget(m_trend);
}

} // namespace velmora::allappsoverview

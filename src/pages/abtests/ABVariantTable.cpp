/*
 * Shows a test's variants as a table that drops count columns when space is short. One grid is
 * built for each column layout, all hold the same variants, and one is shown at a time. New input
 * either refills the existing cells or, when the number of variants changes, rebuilds the grids
 * first; a resize only switches which grid is visible. The grids, their cells and the column
 * layouts are matched by index, so the three must stay in the same order. The figures come from
 * the variant statistics, with a dash where a number is missing.
 */
#include "pages/abtests/ABVariantTable.h"

#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/abtests/ABTexts.h"
#include "pages/abtests/ABWidgets.h"
#include "pages/abtests/ConfidenceMeter.h"
#include "pages/shared/overview/OverviewTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::abtests {

namespace {

enum class CountColumn { impressions, pageViews, downloads };

// Ordered from widest to narrowest, because the choice of layout takes the first that fits and
// falls back to the last. An entry added here gets its own grid without further changes.
const QList<QList<CountColumn>> &columnLayouts()
{
    static const QList<QList<CountColumn>> layouts {
        { CountColumn::impressions, CountColumn::pageViews, CountColumn::downloads },
        { CountColumn::pageViews, CountColumn::downloads },
        { CountColumn::downloads },
    };
    return layouts;
}

QString columnTitle(CountColumn column)
{
    switch (column) {
    case CountColumn::impressions:
        return QStringLiteral("Impressions");
    case CountColumn::pageViews:
        return QStringLiteral("Page views");
    case CountColumn::downloads:
        return QStringLiteral("Downloads");
    }
    return {};
}

std::optional<double> columnValue(const ABVariant &variant, CountColumn column)
{
    switch (column) {
    case CountColumn::impressions:
        return variant.impressions;
    case CountColumn::pageViews:
        return variant.pageViews;
    case CountColumn::downloads:
        // First-time downloads must be present for a figure to appear; redownloads alone show a
        // dash. 40 downloads and 10 redownloads show as 50, the same sum that the conversion
        // divides by the trials.
        if (!variant.downloads)
            return std::nullopt;
        return *variant.downloads + variant.redownloads.value_or(0);
    }
    return std::nullopt;
}

// A row's chance and lift against the control, only when both are judged.
struct RowComparison
{
    std::optional<double> chance;
    std::optional<double> lift;
};

RowComparison compare(const ABVariant &row, const ABVariant *control)
{
    // The control is recognised by its address, not by its name or flag. The threshold is checked
    // here for both sides because the lift and chance functions do not check it themselves.
    if (!control || &row == control || !hasEnoughNumbers(row) || !hasEnoughNumbers(*control))
        return {};
    return { chanceToBeatOriginal(*control, row), liftOverControl(*control, row) };
}

} // namespace

ABVariantTable::ABVariantTable(QList<ABVariant> variants, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The note has to exist before the first input is set, which decides whether it is visible.
    // The grids are later inserted above it.
    m_needsMore = makeText(QStringLiteral("Needs 5 downloads per variant"), 12, QFont::Normal, RDColor::muted);
    column->addWidget(m_needsMore);
    setInput({ std::move(variants) });
}

void ABVariantTable::setInput(const Input &input)
{
    // Cells can be reused only while the number of rows stays the same: going from 3 variants to 3
    // others refills them, going from 3 to 4 rebuilds. On the first call there are no grids yet,
    // so they are built even for an empty list.
    const bool sameRows = !m_grids.isEmpty() && input.variants.size() == m_input.variants.size();
    if (sameRows && input == m_input)
        return;
    m_input = input;
    if (!sameRows)
        makeGrids();
    for (int at = 0; at < m_grids.size(); ++at)
        fillGrid(at);
    // The original counts here too, so the note stays until it and every treatment have enough
    // numbers. An empty list hides the note.
    const bool allEnough = std::all_of(m_input.variants.cbegin(), m_input.variants.cend(), &hasEnoughNumbers);
    m_needsMore->setVisible(!allEnough);
    // A rebuild at an unchanged width brings no resize event, so the new grids are measured and
    // chosen from here, after they have been filled.
    if (!sameRows && width() > 0)
        chooseLayout(width());
    updateGeometry();
}

// The grids' cells for the current count of variants, empty until filled.
void ABVariantTable::makeGrids()
{
    // Deleting a grid also takes it out of the column layout and deletes the labels and meters
    // inside it. The cell pointers are dangling from then on, which is why both lists are cleared
    // before anything is built.
    for (QWidget *grid : std::as_const(m_grids))
        delete grid;
    m_grids.clear();
    m_cells.clear();
    auto *column = static_cast<QVBoxLayout *>(layout());
    for (int at = 0; at < columnLayouts().size(); ++at) {
        QWidget *grid = makeGrid(at);
        grid->setVisible(at == m_shown);
        m_grids.append(grid);
        column->insertWidget(at, grid);
    }
}

// Builds one grid's header and empty cells, and adds their pointers to `m_cells` as a side effect.
// The widget comes back without a parent; inserting it into the column gives it one.
QWidget *ABVariantTable::makeGrid(int layout)
{
    const QList<CountColumn> &columns = columnLayouts()[layout];
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("variant-grid-%1").arg(layout));
    auto *grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(10);

    auto header = [&](int at, const QString &text, Qt::Alignment alignment) {
        TextLabel *label = makeText(text, 11.5, QFont::Normal, RDColor::muted);
        label->setAlignment(alignment | Qt::AlignVCenter);
        grid->addWidget(label, 0, at, alignment | Qt::AlignVCenter);
    };
    // Column 0 holds the names and has no header. The order from here on must match the order in
    // which the row cells are placed below.
    int at = 1;
    for (CountColumn countColumn : columns)
        header(at++, columnTitle(countColumn), Qt::AlignRight);
    header(at++, QStringLiteral("Conversion"), Qt::AlignRight);
    header(at++, QStringLiteral("vs Original"), Qt::AlignRight);
    header(at, QStringLiteral("Confidence"), Qt::AlignLeft);

    QList<RowCells> rows;
    for (int r = 0; r < m_input.variants.size(); ++r) {
        RowCells cells;
        // Row 0 is taken by the headers, so variant 0 sits in grid row 1.
        const int gridRow = r + 1;
        auto *nameCell = new QWidget;
        auto *nameRow = new QHBoxLayout(nameCell);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(5);
        cells.name = makeText(QString(), 12.5, QFont::Medium, RDColor::ink);
        nameRow->addWidget(cells.name);
        cells.mark = new QLabel;
        cells.mark->setObjectName(QStringLiteral("winning-mark"));
        cells.mark->setPixmap(symbolIcon(QStringLiteral("checkmark.circle.fill"), 11, RDColor::good.color()).pixmap(11, 11));
        nameRow->addWidget(cells.mark);
        nameRow->addStretch(1);
        grid->addWidget(nameCell, gridRow, 0, Qt::AlignLeft | Qt::AlignVCenter);
        int c = 1;
        // The count labels are kept in the order of the columns, because filling finds them by the
        // same index.
        for (qsizetype i = 0; i < columns.size(); ++i) {
            cells.counts.append(makeText(QString(), 12.5, QFont::Normal, RDColor::ink, true));
            grid->addWidget(cells.counts.last(), gridRow, c++, Qt::AlignRight | Qt::AlignVCenter);
        }
        cells.conversion = makeText(QString(), 12.5, QFont::Normal, RDColor::ink, true);
        grid->addWidget(cells.conversion, gridRow, c++, Qt::AlignRight | Qt::AlignVCenter);
        cells.change = makeText(QString(), 12.5, QFont::Normal, RDColor::muted, true);
        grid->addWidget(cells.change, gridRow, c++, Qt::AlignRight | Qt::AlignVCenter);
        cells.meter = new ConfidenceMeter(std::nullopt, true);
        grid->addWidget(cells.meter, gridRow, c, Qt::AlignLeft | Qt::AlignVCenter);
        rows.append(cells);
    }
    // The entry lands at the index of this layout only because the list was cleared and the grids
    // are built in ascending order.
    m_cells.append(rows);
    // Stretching an empty column past the last one sends spare width to the right edge, which
    // keeps the real columns together on the left.
    grid->setColumnStretch(grid->columnCount(), 1);
    return widget;
}

// Writes the variants' figures into one grid's cells.
void ABVariantTable::fillGrid(int layout)
{
    const QList<CountColumn> &columns = columnLayouts()[layout];
    const ABVariant *control = controlOf(m_input.variants);
    // The highest conversion among the variants with enough numbers, the original included. With
    // rates of 5% and 7% the 7% is set in bold; it stays empty when no variant qualifies.
    std::optional<double> best;
    for (const ABVariant &variant : m_input.variants) {
        if (const auto conversion = conversionOf(variant); conversion && (!best || *conversion > *best))
            best = conversion;
    }
    // Text, weight and colour are set together on each fill, since a reused label would otherwise
    // keep the bold or the tone of its earlier figure.
    const auto setCell = [](TextLabel *label, const QString &text, QFont::Weight weight, DynamicColor colour) {
        label->setText(text);
        label->setTextFont(uiFont(12.5, weight, 0, true));
        label->setColour(colour);
    };
    for (int r = 0; r < m_input.variants.size(); ++r) {
        const ABVariant &variant = m_input.variants[r];
        const RowCells &cells = m_cells[layout][r];
        const RowComparison comparison = compare(variant, control);
        cells.name->setText(variant.name);
        // Each row is tested by itself, so several treatments can carry the mark at once, unlike
        // the single winner picked for a test.
        cells.mark->setVisible(comparison.chance && *comparison.chance >= kWinningChance);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const std::optional<double> value = columnValue(variant, columns[c]);
            setCell(cells.counts[c], value ? overview::formatCompactCount(*value) : text::dash, QFont::Normal,
                value ? RDColor::ink : RDColor::muted);
        }
        const std::optional<double> conversion = conversionOf(variant);
        // Exact comparison works because both values come from the same calculation on the same
        // figures. Variants that tie for the best are all bold.
        const bool bold = conversion && best && *conversion == *best;
        setCell(cells.conversion, conversion ? percentText(conversion) : text::dash, bold ? QFont::Bold : QFont::Normal,
            conversion ? RDColor::ink : RDColor::muted);
        if (&variant == control)
            setCell(cells.change, QString(), QFont::Normal, RDColor::muted);
        else if (const std::optional<ChangeResult> change = liftChangeText(comparison.lift))
            setCell(cells.change, change->text, QFont::DemiBold, toneDynamicColor(change->good));
        else
            setCell(cells.change, text::dash, QFont::Normal, RDColor::muted);
        cells.meter->setValue(comparison.chance, variant.isOriginal);
    }
}

QSize ABVariantTable::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    // The width is taken from the narrowest grid. With the visible grid's own minimum, a parent
    // layout could not shrink the table far enough to make it switch to fewer columns.
    size.setWidth(m_grids.last()->sizeHint().width());
    return size;
}

void ABVariantTable::chooseLayout(int width)
{
    // The narrowest grid is the fallback when none fits. With grids 620, 510 and 400 wide, a width
    // of 550 picks the second, and a width of 300 still gets the third.
    int chosen = int(m_grids.size()) - 1;
    for (int layout = 0; layout < m_grids.size(); ++layout) {
        if (m_grids[layout]->sizeHint().width() <= width) {
            chosen = layout;
            break;
        }
    }
    if (chosen == m_shown)
        return;
    // The number of grids depends only on the column layouts, so the shown index stays valid when
    // the grids are rebuilt.
    m_grids[m_shown]->setVisible(false);
    m_grids[chosen]->setVisible(true);
    m_shown = chosen;
}

void ABVariantTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only visibility changes here; the hidden grids are filled along with the shown one, so a
    // switch needs no new figures.
    chooseLayout(event->size().width());
}

} // namespace velmora::abtests

/*
 * Lets assistive tools read the painted grid as a table, through one table node and a node for
 * each header or cell asked for. A cell node keeps just its row and column and works out its text,
 * place and state from the grid's current input at every question, so a new input needs no update
 * here. PivotAxis turns the single column number into a left column, a date or a right column. The
 * table node makes the cell nodes, keeps their ids in m_made and deletes them when it goes. The
 * factory has to be installed before Qt first asks for a grid's node, because Qt keeps the node it
 * got.
 */
#include "pages/rankings/PivotGridAccessible.h"

#include "pages/rankings/PivotColumns.h"
#include "pages/rankings/PivotTexts.h"
#include "pages/rankings/RankCells.h"
#include "pages/shared/search/SearchScore.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace velmora::rankings {

namespace {

// The grid's columns as one row of them: the left pane's, the dates, the right pane's.
struct PivotAxis
{
    // Takes its own copy of both column lists, so a pointer from fixed() is good only while this
    // axis lives.
    explicit PivotAxis(const PivotGrid &grid)
        : left(pivotColumns(grid, PaneKind::left))
        , right(pivotColumns(grid, PaneKind::right))
        , dates(int(grid.input().dates.size()))
    {
    }

    // With 3 left columns, 30 dates and 3 right columns this is 36, and the valid columns are 0 to
    // 35.
    int count() const { return int(left.size()) + dates + int(right.size()); }
    // The fixed column at `column`, or none for a date column (then `date` is its index).
    const PivotColumn *fixed(int column, int *date = nullptr) const
    {
        // With 3 left columns and 30 dates, column 2 is the last left one, column 5 is date 2 and
        // column 33 is the first right one.
        if (column < left.size())
            return &left.at(column);
        if (column < left.size() + dates) {
            // Written for a date column only; for a fixed one the caller's value stays as it was.
            if (date)
                *date = column - int(left.size());
            return nullptr;
        }
        // There is no check for a column past the end: callers keep it below count().
        return &right.at(column - int(left.size()) - dates);
    }
    // Where the column lies: its pane and its left edge and width in that pane.
    QWidget *pane(const PivotGrid &grid, int column, int *x, int *width) const
    {
        // For a date the left edge counts from the start of the whole date pane, including what is
        // scrolled away: date 2 at a width of 40 lies at 80.
        int date = 0;
        const PivotColumn *found = fixed(column, &date);
        if (!found) {
            *x = date * grid.columnWidth();
            *width = grid.columnWidth();
            return grid.daysPane();
        }
        const bool onLeft = column < left.size();
        *x = 0;
        // The column is recognised by its address, so the loop has to walk the lists by reference.
        // Over a copy nothing would match and x would end up as the width of the whole pane.
        for (const PivotColumn &c : onLeft ? left : right) {
            if (&c == found)
                break;
            *x += c.width;
        }
        *width = found->width;
        return onLeft ? grid.leftPane() : grid.rightPane();
    }

    QList<PivotColumn> left;
    QList<PivotColumn> right;
    int dates;
};

// The last date is flagged, since the header's texts depend on whether it is the newest column, on
// the marks and on the current time.
DateHeaderInfo dateHeader(const PivotGrid &grid, int date)
{
    const PivotInput &in = grid.input();
    return pivotDateHeader(in.dates.at(date), date == in.dates.size() - 1, in.group, in.missed, in.beforeTracking, in.marks, in.now,
                           in.zone);
}

QString headerText(const PivotGrid &grid, const PivotAxis &axis, int column)
{
    // Set by fixed() just for a date column, which is also the one case where it is read.
    int date = 0;
    if (const PivotColumn *fixed = axis.fixed(column, &date))
        return fixed->subtitle ? fixed->title + u' ' + *fixed->subtitle : fixed->title;
    return dateLabelStyle(dateHeader(grid, date)).text;
}

QString headerHelp(const PivotGrid &grid, const PivotAxis &axis, int column)
{
    // A fixed column brings its own help; a date's is worked out from the input, as its label is.
    int date = 0;
    if (const PivotColumn *fixed = axis.fixed(column, &date))
        return fixed->tooltip;
    return dateHeader(grid, date).help;
}

// What the cell shows, in words where it shows a picture (the demand dots, the difficulty tag).
QString cellText(const PivotGrid &grid, const PivotAxis &axis, int r, int column)
{
    // The row and column must lie in the grid: text() checks isValid() before it comes here.
    const PivotInput &in = grid.input();
    const RankingsData::Row &row = in.rows.at(r);
    int index = 0;
    if (const PivotColumn *fixed = axis.fixed(column, &index)) {
        switch (fixed->cell) {
        case PivotColumn::term:
            return row.term;
        case PivotColumn::demand:
            // A row without a score passes an empty value on, so the help text covers that case
            // too.
            return search::demandHelpText(row.score ? row.score->demand : std::nullopt);
        case PivotColumn::difficulty:
            return search::difficultyHelpText(row.score ? row.score->difficulty : std::nullopt);
        case PivotColumn::now:
            return rankText(row.currentRank);
        case PivotColumn::change:
            return changeText(row.delta);
        case PivotColumn::trend:
            // Against a rival the gap takes the place of the trend when the row has one; with
            // neither the text is empty.
            return (in.rival && row.gap ? row.gap : row.trend).value_or(QString());
        }
        return {};
    }
    const QString &date = in.dates.at(index);
    const auto found = row.ranksByDate.constFind(date);
    // A date that was missed, lies before tracking or has no entry reads as empty. This has to
    // come before found is read, which may be the end iterator.
    if (in.beforeTracking.contains(date) || in.missed.contains(date) || found == row.ranksByDate.constEnd())
        return {};
    if (in.rival) {
        // Keeps apart a date on which the rival was not checked and one on which it was checked
        // without a rank: both pass an empty rank, but checked differs.
        const bool checked = row.competitorRanksByDate && row.competitorRanksByDate->contains(date);
        return vsCellTexts(*found, checked ? row.competitorRanksByDate->value(date) : std::nullopt, checked).tooltip;
    }
    return rankText(*found);
}

class PivotGridTable;

// A cell, or with row -1 a column's header, found again by its place on every question: a place that
// left the grid is invalid.
class PivotCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface
{
public:
    PivotCellAccessible(PivotGrid *grid, int row, int column) : m_grid(grid), m_row(row), m_column(column) { }

    bool isValid() const override
    {
        // The grid pointer turns null when the grid is destroyed, so it is tested first. A
        // header's row of -1 passes the row test. A node for row 9 becomes invalid when the input
        // shrinks to 5 rows and valid again when it grows back.
        return m_grid && m_row < m_grid->input().rows.size() && m_column < PivotAxis(*m_grid).count();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    // Qt keeps one node per object, so this is the same table node that made the cell.
    QAccessibleInterface *parent() const override { return m_grid ? QAccessible::queryAccessibleInterface(m_grid) : nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override { }
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }

    // Answers the name, and for headers the description; other kinds of text come back empty.
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const PivotAxis axis(*m_grid);
        if (kind == QAccessible::Name)
            return m_row < 0 ? headerText(*m_grid, axis, m_column) : cellText(*m_grid, axis, m_row, m_column);
        if (kind == QAccessible::Description && m_row < 0)
            return headerHelp(*m_grid, axis, m_column);
        return {};
    }

    // In screen coordinates. The pane's own position carries the scrolling, so a date scrolled
    // away still has a rectangle, outside the visible area.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        int x = 0;
        int width = 0;
        QWidget *pane = PivotAxis(*m_grid).pane(*m_grid, m_column, &x, &width);
        // Rows start below the header: at a row height of 28, row 2 starts at 40 + 2 * 28 = 96.
        const int top = m_row < 0 ? 0 : PivotGrid::headerHeight + m_grid->rowHeight() * m_row;
        const int height = m_row < 0 ? PivotGrid::headerHeight : m_grid->rowHeight();
        return QRect(pane->mapToGlobal(QPoint(x, top)), QSize(width, height));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Has to come first, as the lines below read the grid, which may be gone.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        int x = 0;
        int width = 0;
        QWidget *pane = PivotAxis(*m_grid).pane(*m_grid, m_column, &x, &width);
        // A date scrolled out of the area is off screen, not gone.
        const QRect shown = m_grid->rect().intersected(QRect(pane->mapTo(m_grid, QPoint(x, 0)), QSize(width, 1)));
        state.invisible = !m_grid->isVisible();
        // The strip tested is one pixel high at the top of the pane, so this judges the column
        // alone and headers and cells of one column agree.
        state.offscreen = shown.isEmpty();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets an untyped pointer, so it must point at the right base of this class;
        // passing plain this would give the wrong address.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        // Offered only while there is something to do, so the answer can change with the grid's
        // actions.
        if (type == QAccessible::ActionInterface && !actionNames().isEmpty())
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // The cell's place in the table.
    bool isSelected() const override { return false; }
    // Defined below PivotGridTable, whose made() it calls.
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // A term opens its deep dive, a fixed column's header sorts by it.
    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        const PivotAxis axis(*m_grid);
        const PivotColumn *fixed = axis.fixed(m_column);
        // Date headers and cells other than terms have no action, and a term has one only while
        // open is set. The null test comes first because the rest reads through fixed.
        if (!fixed || (m_row >= 0 && (fixed->cell != PivotColumn::term || !m_grid->actions().open)))
            return {};
        return { pressAction() };
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &action) override
    {
        // Once past this line the column is known to be fixed and, for a cell, open is known to be
        // set; the code below relies on both.
        if (action != pressAction() || actionNames().isEmpty())
            return;
        if (m_row < 0) {
            const PivotAxis axis(*m_grid);
            emit m_grid->sortPicked(axis.fixed(m_column)->key);
            return;
        }
        // The action may replace the grid's rows: it works on a copy.
        const RankingsData::Row row = m_grid->input().rows.at(m_row);
        m_grid->actions().open(row);
    }

private:
    // Guarded, since a tool may still ask a node whose grid has been destroyed.
    QPointer<PivotGrid> m_grid;
    // -1 stands for the header, as in made() and in the keys of m_made.
    int m_row;
    int m_column;
};

// The grid itself: its headers first, then its cells row by row. The panes and the scroll area it is
// built of are no nodes of their own.
class PivotGridTable final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit PivotGridTable(PivotGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) { }

    ~PivotGridTable() override
    {
        // The cell nodes have no QObject whose end would make Qt drop them, so they are deleted
        // here by id.
        for (const QAccessible::Id id : std::as_const(m_made))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The cast holds because the factory builds this node for a PivotGrid and nothing else.
    PivotGrid *grid() const { return static_cast<PivotGrid *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The header counts as one more row: 10 rows and 12 columns give 132 children.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        // Headers come first, hence the -1: with 12 columns, index 30 is row 30 / 12 - 1 = 1 and
        // column 30 % 12 = 6.
        return made(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The inverse of child(): row 1, column 6 of 12 columns gives (1 + 1) * 12 + 6 = 30. A
        // node whose place has left the grid gives -1, though m_made still holds it.
        for (auto it = m_made.cbegin(); it != m_made.cend(); ++it) {
            if (QAccessible::accessibleInterface(*it) == child && child->isValid())
                return (it.key().first + 1) * columnCount() + it.key().second;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point is in screen coordinates, as rect() is. The search makes the nodes it passes
        // on its way, column by column from the left.
        for (int c = 0; c < columnCount(); ++c) {
            for (int r = -1; r < rowCount(); ++r) {
                QAccessibleInterface *cell = made(r, c);
                if (cell->rect().contains(x, y) && !cell->state().offscreen)
                    return cell;
            }
        }
        return nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Headers are not reached this way: row -1 is refused here, and they come through child()
        // or columnHeaderCells().
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return made(row, column);
    }
    // Builds the axis anew on each call, so it follows a changed input at once.
    int columnCount() const override { return PivotAxis(*grid()).count(); }
    int rowCount() const override { return int(grid()->input().rows.size()); }
    QString columnDescription(int column) const override
    {
        const PivotAxis axis(*grid());
        return column >= 0 && column < axis.count() ? headerText(*grid(), axis, column) : QString();
    }
    QString rowDescription(int row) const override
    {
        return row >= 0 && row < rowCount() ? grid()->input().rows.at(row).term : QString();
    }
    // The grid has no selection: the questions answer none and the requests below report that they
    // failed.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing to move or drop, as the nodes know only their place and read the grid afresh.
    void modelChange(QAccessibleTableModelChangeEvent *) override { }

    // The node of a header (row -1) or cell, made the first time it is asked for.
    QAccessibleInterface *made(int row, int column) const
    {
        auto found = m_made.constFind({ row, column });
        // Entries stay when rows go away, so the same place gives the same node after a new input.
        if (found == m_made.cend())
            found = m_made.insert({ row, column }, QAccessible::registerAccessibleInterface(new PivotCellAccessible(grid(), row, column)));
        return QAccessible::accessibleInterface(*found);
    }

private:
    // Mutable because Qt asks for children through const methods, which fill it.
    mutable QHash<QPair<int, int>, QAccessible::Id> m_made;
};

QList<QAccessibleInterface *> PivotCellAccessible::columnHeaderCells() const
{
    // A header has no header of its own. For a cell, the cast gives null if the grid's node is of
    // another kind, and the list is then empty.
    if (!isValid() || m_row < 0)
        return {};
    auto *table = dynamic_cast<PivotGridTable *>(QAccessible::queryAccessibleInterface(m_grid));
    return table ? QList<QAccessibleInterface *> { table->made(-1, m_column) } : QList<QAccessibleInterface *>();
}

// Qt offers objects of other classes to the factory as well; null tells it to look further.
QAccessibleInterface *pivotGridAccessible(const QString &, QObject *object)
{
    auto *grid = qobject_cast<PivotGrid *>(object);
    return grid ? new PivotGridTable(grid) : nullptr;
}

} // namespace

void installPivotGridAccessible()
{
    // The initialiser runs on the first call only, so calling this again adds no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(pivotGridAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace velmora::rankings

#pragma once

#include "design/Palette.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

#include <optional>
#include <utility>
#include <vector>

class QPainter;

// The tables of the revenue cards: a header row that sets each column's alignment, a divider before every
// row, one column taking the spare width. Rows are painted, not built from widgets, so a table of
// thousands of customers lays out and scrolls without building a widget per cell. A table far narrower
// than its columns (a narrow window) wraps them: each row, and the header, goes onto as many lines as its
// columns need, in their order.
namespace velmora::paying {

struct TableColumn
{
    QString header;
    bool trailing = false; // numbers: the whole column right-aligned
    bool stretch = false; // takes the spare width
    std::optional<QString> help; // the header's tooltip
};

struct TableCell
{
    QString text;
    DynamicColor colour = RDColor::secondary;
    bool semibold = false;
    bool caption = false; // the caption font in place of the table's own
    QString sub; // a second, smaller line in the tertiary colour
    std::optional<qreal> subMaxWidth; // the second line is cut at this width, however wide its column
    std::optional<QString> tooltip;
    // A leading app icon (drawn even without an address, as its placeholder) and flag.
    bool icon = false;
    std::optional<QUrl> iconUrl;
    std::optional<QString> iconTooltip;
    QString flag;
    // A short bar under the text: its share of 0..1 and colour.
    std::optional<double> bar;
    DynamicColor barColour = RDColor::ink;
    // A small dot of this colour before the text.
    std::optional<DynamicColor> dot;
    // Overlapping app icons before the flag, each with its name as tooltip.
    std::vector<std::pair<std::optional<QUrl>, QString>> iconStack;
    // A drawing of its own in place of the text, at a fixed size (a sparkline).
    std::function<void(QPainter &, const QRectF &)> art;
    QSizeF artSize;
};

using TableRow = std::vector<TableCell>;

class RevenueTable final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RevenueTable)

public:
    explicit RevenueTable(std::vector<TableColumn> columns, qreal rowSpacing = 7, QWidget *parent = nullptr);

    void setRows(std::vector<TableRow> rows);
    const std::vector<TableRow> &rows() const { return m_rows; }
    const std::vector<TableColumn> &columns() const { return m_columns; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The columns' left edges and widths at a width (for tests and painting), each on its line.
    std::vector<std::pair<qreal, qreal>> columnFrames(qreal width) const;
    // The line of a row each column stands on at a width: all 0 where they fit side by side.
    std::vector<std::size_t> columnLines(qreal width) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Where everything stands at one width.
    struct Placement
    {
        qreal width = -1;
        std::vector<std::pair<qreal, qreal>> frames;
        std::vector<std::size_t> lineOf;
        std::size_t lines = 1;
        qreal headerHeight = 0;
        std::vector<qreal> rowTops; // one per row, then the bottom
    };

    void measure();
    const Placement &placementAt(qreal width) const;
    // The tops and heights of a row's lines, from its top.
    std::vector<std::pair<qreal, qreal>> rowLines(std::size_t row, const Placement &placement) const;
    // The cell under a point: (row, column), row -1 for the header.
    std::optional<std::pair<int, int>> cellAt(const QPointF &point) const;

    std::vector<TableColumn> m_columns;
    std::vector<TableRow> m_rows;
    qreal m_rowSpacing;
    std::vector<qreal> m_natural;
    std::vector<std::vector<qreal>> m_cellHeights; // per row, per column
    std::vector<qreal> m_oneLineTops; // the rows' tops with every column on one line, then the bottom
    qreal m_captionHeight = 0;
    mutable Placement m_placement;
};

// The short bar under a plan's money: a 64 by 4 capsule track with the share filled in.
qreal proceedsBarFill(double fraction, qreal width);

} // namespace velmora::paying

#pragma once

#include <QLayout>
#include <QList>

#include <vector>

namespace velmora::overview {

// A column of a weighted row: a share of the free width, or an exact width.
struct WeightedColumn
{
    enum class Kind { flex, fixed };
    Kind kind = Kind::flex;
    qreal value = 1; // the weight, or the width in points

    static WeightedColumn flex(qreal weight) { return {Kind::flex, weight}; }
    static WeightedColumn fixed(qreal width) { return {Kind::fixed, width}; }
};

// The widths of `count` children in `width`: fixed columns keep their width (even past the edge),
// flexible ones share what is left after the fixed widths and the gaps by weight. Children beyond
// the listed columns are flexible with weight 1; listed columns beyond the children are ignored.
std::vector<qreal> weightedColumnWidths(const QList<WeightedColumn> &columns, int count, qreal spacing, qreal width);

// Lays its items out in one row by weightedColumnWidths, so rows built with one column list line up
// without a grid. `fill` gives every item the row's height; otherwise items keep their height for
// their width, centred or, with `top`, at the top.
class WeightedColumns final : public QLayout
{
public:
    WeightedColumns(QList<WeightedColumn> columns, qreal spacing, bool fill, bool top, QWidget *parent = nullptr);
    ~WeightedColumns() override;
    Q_DISABLE_COPY_MOVE(WeightedColumns)

    // Once a flexible column would get less than `flexMinimum`, the first item goes on a line of its own
    // (at most its column's width), `lineGap` above the others, which share the whole width in equal
    // columns at least that wide, spread evenly over as few lines as hold them (six in two lines of
    // three), `lineGap` apart. Rows with one column list and one minimum stack at the same widths, so
    // they still line up. 0 keeps every item on one line.
    void setLeadAboveBelow(int flexMinimum, int lineGap);
    // Whether the first item sits above the others at that width (margins included).
    bool leadAboveAt(int width) const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

    static constexpr int kOpenWidth = 900;

private:
    int itemHeight(QLayoutItem *item, int width) const;
    // Items [first, last) side by side, one width each.
    struct Line
    {
        int first;
        int last;
        std::vector<qreal> widths;
        int height;
    };
    int lineHeight(int first, int last, const std::vector<qreal> &widths) const;
    void placeLine(int first, int last, const std::vector<qreal> &widths, const QRect &line);
    // The lines of the items after the first when it sits above them, `inner` wide.
    std::vector<Line> linesBelowLead(int inner) const;

    QList<QLayoutItem *> m_items;
    QList<WeightedColumn> m_columns;
    qreal m_spacing;
    bool m_fill;
    bool m_top;
    int m_flexMinimum = 0;
    int m_lineGap = 0;
};

} // namespace velmora::overview

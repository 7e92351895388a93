#pragma once

#include "design/Card.h"
#include "design/PaintedTargets.h"
#include "pages/keywords/CountryGrid.h"

#include <QWidget>

class QScrollArea;
class QScrollBar;

namespace velmora::keywords {

// What the grid and its card show: the apps, their countries, and whether the rows show app icons.
struct CountryGridInput
{
    QList<TrackedApp> apps;
    CountriesByApp all;
    bool showIcons = false;
    friend bool operator==(const CountryGridInput &, const CountryGridInput &) = default;
};

// Every search of the apps by every tracked country: a pinned header of clickable country titles
// over rows that scroll inside a grid at most 460 high. The best cell of each row is tinted. The grid is
// one Tab stop: the keys walk its cells, and Return or Space on a country's title sorts by it.
class CountryGridView final : public QWidget
{
    Q_OBJECT

public:
    using Input = CountryGridInput;

    explicit CountryGridView(const Input &input, QWidget *parent = nullptr);

    // New data for the kept grid: an equal input does nothing; otherwise the rows are sorted again by the
    // column the user picked (while it is still there) and the scroll stays where it was, within range.
    void setInput(const Input &input);
    QScrollBar *scrollBar() const { return m_scroll; }

    const QStringList &countries() const { return m_countries; }
    QString sortColumn() const;
    const QList<GridRow> &rows() const { return m_rows; }
    void setSortBy(const QString &country);

    // Where each country's column starts at a given width (the search column takes the rest).
    static qreal columnLeft(int width, qsizetype columns, qsizetype index);
    // The titles and cells as the kit's painted targets: column 0 holds the searches, then a column per
    // country; row -1 holds the titles.
    const PaintedTargets &targets() const { return *m_targets; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshScroll();
    // The targets follow the rows, their order, the width and the scroll: made again on each.
    void remakeTargets();
    std::vector<PaintedTarget> makeTargets() const;
    void bringIntoView(const QString &key);
    int contentWidth() const;

    Input m_input;
    std::optional<QString> m_sortBy;
    QStringList m_countries;
    QList<GridRow> m_rows;
    QScrollBar *m_scroll;
    PaintedTargets *m_targets;
};

// The "Search by country" card around the grid; the grid scrolls sideways when the card is narrower
// than its natural width.
class CountryGridCard final : public Card
{
    Q_OBJECT

public:
    using Input = CountryGridInput;

    explicit CountryGridCard(const Input &input, QWidget *parent = nullptr);
    CountryGridView *grid() const { return m_grid; }
    void setInput(const Input &input);

private:
    void fitSideways();

    CountryGridView *m_grid;
    QScrollArea *m_sideways;
};

} // namespace velmora::keywords

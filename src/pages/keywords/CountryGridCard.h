#pragma once

#include "design/Card.h"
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
// over rows that scroll inside a grid at most 460 high. The best cell of each row is tinted.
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
    // The country whose title is at a point of the header, if any.
    std::optional<QString> titleAt(const QPointF &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refreshScroll();

    Input m_input;
    std::optional<QString> m_sortBy;
    QStringList m_countries;
    QList<GridRow> m_rows;
    QScrollBar *m_scroll;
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

#pragma once

#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "pages/shared/paying/RevenueTable.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace velmora {
class GrowthCard;
class ShowMoreButton;
class TextLabel;
} // namespace velmora

// The static cards of the revenue page.
namespace velmora::paying {

// The 9-point mark of a legend entry: a rounded square, or a dot.
class LegendSwatch final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LegendSwatch)

public:
    LegendSwatch(DynamicColor colour, bool round, QWidget *parent = nullptr);
    void setColour(DynamicColor colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DynamicColor m_colour;
    bool m_round;
};

// A titled card around one table. A list that collapses shows 10 rows until "Show all" is clicked; the
// flag survives new rows, and only the rows shown are built.
class TableCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableCard)

public:
    using RowsOf = std::function<std::vector<TableRow>(std::size_t limit)>;

    TableCard(const QString &title, std::vector<TableColumn> columns, bool collapses, qreal rowSpacing = 7,
              QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // `count` rows in all; `rows(limit)` builds the first `limit` of them.
    void setContent(std::size_t count, RowsOf rows);
    bool showsAll() const { return m_all; }
    void setShowsAll(bool all);
    // How many rows a collapsed card shows (10 unless set).
    void setCollapsedRows(std::size_t rows);
    RevenueTable *table() const { return m_table; }
    ShowMoreButton *showAllButton() const { return m_button; }

signals:
    void showsAllChanged(bool all);

private:
    void refresh();

    bool m_collapses;
    bool m_all = false;
    std::size_t m_collapsedRows = 10;
    std::size_t m_count = 0;
    RowsOf m_rows;
    GrowthCard *m_card;
    RevenueTable *m_table;
    ShowMoreButton *m_button;
};

// Monthly recurring revenue, its change since the window began, and what it means.
class MrrCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MrrCard)

public:
    explicit MrrCard(const MrrFigures &figures, QWidget *parent = nullptr);
};

// Churn on one line; the whole card opens the churn page.
class StoppedPayingCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StoppedPayingCard)

public:
    StoppedPayingCard(const StoppedPaying &shown, std::function<void()> open, QWidget *parent = nullptr);
    void click();

private:
    std::function<void()> m_open;
};

class TrialsCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrialsCard)

public:
    explicit TrialsCard(const RevTrials &funnel, QWidget *parent = nullptr);
};

class AllTimeCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AllTimeCard)

public:
    explicit AllTimeCard(const std::vector<AllTimeFigure> &figures, QWidget *parent = nullptr);
};

// A titled card of figures side by side, each a label, a large value and a caption, with a thin rule
// between two figures.
QWidget *makeFiguresCard(const QString &title, const std::optional<QString> &help, const std::vector<AllTimeFigure> &figures,
                         QWidget *parent = nullptr);

// The insight cards side by side.
QWidget *makeInsightRow(const std::vector<RevenueInsight> &insights, QWidget *parent = nullptr);

} // namespace velmora::paying

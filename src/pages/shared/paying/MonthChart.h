#pragma once

#include "design/KeyedColumn.h"
#include "design/Palette.h"
#include "design/RunsLabel.h"
#include "pages/shared/paying/RevenueData.h"

#include <QHash>
#include <QWidget>

#include <optional>
#include <vector>

namespace velmora {
class OneLineFlow;
}

namespace velmora::paying {

// What the month chart and its bars draw: one app's revenue, its paying plans and their colours.
struct MonthChartInput
{
    RevenueData data;
    std::vector<RevPlan> paying;
    QHash<QString, DynamicColor> colors;
    friend bool operator==(const MonthChartInput &, const MonthChartInput &) = default;
};

// The bars of proceeds by month: refunds stacked down from 0, positive amounts up, giveaway and
// release marks over the months they fall in. Its only state is the month under the pointer.
class MonthBars final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthBars)

public:
    using Input = MonthChartInput;

    explicit MonthBars(QWidget *parent = nullptr);

    // An equal input changes nothing.
    void setInput(const Input &input);
    std::optional<QString> hover() const { return m_hover; }
    // The month whose band holds x, if any.
    std::optional<QString> monthAt(qreal x) const;
    QSize sizeHint() const override { return QSize(400, 170); }

signals:
    void hoverChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF plot() const;
    void setHover(std::optional<QString> month);

    Input m_input;
    std::optional<QString> m_hover;
};

// The line under the month chart: the description of one month, in a block as tall as the tallest
// month's description at the block's width, so the card keeps its height while the pointer moves.
class MonthDescription final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthDescription)

public:
    explicit MonthDescription(QWidget *parent = nullptr);

    // Every month's line, to measure.
    void setLines(std::vector<std::vector<RunsLabel::Run>> lines);
    // The line shown.
    void showRuns(std::vector<RunsLabel::Run> runs);
    RunsLabel *line() const { return m_line; }

    // The tallest line's height at this width.
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();

    RunsLabel *m_line;
    RunsLabel *m_probe; // never shown: measures the lines
    std::vector<std::vector<RunsLabel::Run>> m_lines;
    mutable QHash<int, int> m_measured;
};

// The "Proceeds by month" card of one app: legend, bars and the line that describes the month under
// the pointer, else the last month. Shows nothing without months. An equal input changes nothing; the
// legend keeps an entry per paying plan, made once for the plan's id and kept while the plan pays.
class MonthChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthChart)

public:
    using Input = MonthChartInput;

    explicit MonthChart(QWidget *parent = nullptr);

    void setInput(const Input &input);
    MonthBars *bars() const { return m_bars; }
    MonthDescription *descriptionBlock() const { return m_description; }
    RunsLabel *line() const;
    QString description() const;
    // The legend entry of a paying plan; null when the plan is not in the legend.
    QWidget *legendEntry(const QString &planId) const { return m_planEntries.find(planId); }

private:
    void refreshLine();
    void refreshLegend(const std::vector<RevPlan> &paying, const QHash<QString, DynamicColor> &colors);

    Input m_input;
    OneLineFlow *m_legend;
    KeyedWidgets m_planEntries;
    bool m_fed = false;
    MonthBars *m_bars;
    MonthDescription *m_description;
    bool m_hiddenEmpty = false;
};

} // namespace velmora::paying

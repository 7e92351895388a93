#pragma once

#include "design/KeyedColumn.h"
#include "design/PickButton.h"
#include "design/chart/ChartLabels.h"
#include "pages/shared/paying/PayingTimelineModel.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace velmora {
class TextLabel;
}

namespace velmora::paying {
class TableCard;
}

namespace velmora::paying {

// A kind's filter chip: its new people as the big number, its losses and the tally lines under it.
class PayKindChip final : public PickButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayKindChip)

public:
    PayKindChip(CustomerKind kind, const std::vector<RevEvent> &events, QWidget *parent = nullptr);
    CustomerKind kind() const { return m_kind; }
    // New events in place: the figures change, a tally line is kept for its label.
    void setEvents(const std::vector<RevEvent> &events);
    void setPick(std::optional<CustomerKind> pick);
    // The texts the chip shows, in reading order.
    QStringList texts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CustomerKind m_kind;
    bool m_dimmed = false;
    TextLabel *m_title;
    TextLabel *m_started;
    TextLabel *m_lost;
    KeyedColumn<QWidget> m_lines;
};

// The dot chart: one row per lane, one mark per day, lane and plan kind; hovering shows the nearest
// day's events.
class PayingTimelineChart final : public QWidget, public chart::LabelledChart
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayingTimelineChart)

public:
    // The events of the picked kind over the date range of every event.
    struct Input
    {
        std::vector<RevEvent> shown;
        std::pair<QDateTime, QDateTime> range;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit PayingTimelineChart(QWidget *parent = nullptr);
    // An equal input changes nothing (the hover stays either way).
    void setInput(const Input &input);
    const std::vector<PayLane> &lanes() const { return m_lanes; }
    const std::vector<TimelineDot> &dots() const { return m_dots; }
    // The day the hover rule sits on, if any.
    std::optional<QDateTime> hoveredDay() const;
    void hoverAt(const QPointF &point);
    void clearHover();
    QRectF plotRect() const;
    QSize sizeHint() const override;
    // The dates under the plot, where they are painted: kept inside the chart, one that would run into
    // the one before it left out.
    QList<chart::PlacedLabel> placedLabels() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    double laneLabelWidth() const;

    Input m_input;
    std::vector<PayLane> m_lanes;
    std::vector<TimelineDot> m_dots;
    std::optional<QDateTime> m_hover;
    mutable std::optional<double> m_laneLabelWidth;
};

// "Who started and stopped": the kind chips, the dot chart and the table of every event. The pick and
// the table's show-all flag live as long as the section.
class PayingTimelineSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayingTimelineSection)

public:
    using Input = PayingTimelineInput;

    explicit PayingTimelineSection(Input input, QWidget *parent = nullptr);

    // New events in place: the pick (while its kind is still among the events), the table's show-all
    // flag and the chart's hover stay. Equal input does nothing.
    void setInput(const Input &input);

    std::optional<CustomerKind> pick() const { return m_pick; }
    void toggle(CustomerKind kind);
    QList<PayKindChip *> chips() const { return m_chips.widgets(); }
    // Null when there is no date range or no lane to draw.
    PayingTimelineChart *chart() const { return m_chart; }
    paying::TableCard *table() const { return m_table; }
    QString tableTitle() const;

private:
    void refresh();
    void placeKindBlocks();
    void placeChart();

    Input m_input;
    std::optional<CustomerKind> m_pick;

    KeyedColumn<PayKindChip> m_chips; // per kind
    KeyedColumn<QWidget> m_legendEntries; // per kind
    QHBoxLayout *m_chipRow;
    QHBoxLayout *m_legend;
    QWidget *m_card;
    QVBoxLayout *m_chartColumn;
    PayingTimelineChart *m_chart = nullptr;
    paying::TableCard *m_table;
};

} // namespace velmora::paying

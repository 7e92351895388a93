#pragma once

#include "design/Card.h"
#include "design/FunnelStep.h"
#include "design/KeyedColumn.h"
#include "design/Palette.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/stages/StageFacts.h"
#include "pages/stages/StageSeries.h"
#include "pages/stages/StageSources.h"
#include "store/OverviewPeriod.h"

#include <QAbstractButton>
#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace velmora {
class AdaptiveGridLayout;
class ConversionChip;
class MiniBarRow;
class RDCardHeader;
class TextLabel;
}

namespace velmora::stages {

class MonthColumn;
class NeighbourBar;
class SourceLine;

// A capsule filled with a colour across `fraction` of the width (at least `minimum` points), on the
// track colour; `fill` absent draws the track alone.
class StageMeter final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageMeter)

public:
    StageMeter(std::optional<double> fraction, DynamicColor fill, double opacity, int height, QWidget *parent = nullptr);
    void setFraction(std::optional<double> fraction);
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<double> m_fraction;
    DynamicColor m_fill;
    double m_opacity;
};

// The name, meter and count of a line that sets one share against the others ("By app", "By source"),
// added to `layout`: the name at a fixed width, the meter taking the rest, the count right-aligned.
struct MeterLine
{
    TextLabel *name;
    StageMeter *meter;
    TextLabel *count;

    // The count is at least 46 wide and never cut: a narrow line takes the room from its meter.
    void setCount(const QString &text) const;
};
MeterLine addMeterLine(QHBoxLayout *layout, QFont::Weight nameWeight, DynamicColor nameColour, int nameWidth, FunnelStep stage);

// A short side fact on a rounded tint: neutral, good or bad.
class StageChip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageChip)

public:
    // The text and background colours in place of the ones the chip's tone gives.
    struct Colours
    {
        DynamicColor text;
        DynamicColor back;
    };
    explicit StageChip(const FactChip &chip, std::optional<Colours> colours = std::nullopt, QWidget *parent = nullptr);
    void setChip(const FactChip &chip);
    QString text() const { return m_chip.text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FactChip m_chip;
    std::optional<Colours> m_colours;
};

// The small funnel beside a stage's headline: the stage between its neighbours, each a bar whose
// width grows with its number and a conversion chip between two bars. A row other than the page's
// own opens that stage's page.
class NeighbourRowsCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NeighbourRowsCard)

public:
    NeighbourRowsCard(const overview::OverviewFunnelModel &model, FunnelStep stage, std::function<void(AppSection)> open,
                      QWidget *parent = nullptr);
    // Shows another model: the bars and chips take their new figures in place; when the neighbours
    // themselves change, the rows are drawn anew.
    void setModel(const overview::OverviewFunnelModel &model);

private:
    void build(const overview::OverviewFunnelModel &model);

    FunnelStep m_stage;
    std::function<void(AppSection)> m_open;
    bool m_made = false;
    QList<std::pair<FunnelStep, bool>> m_shape;
    QList<NeighbourBar *> m_bars;
    QList<ConversionChip *> m_chips; // null where a row has no chip
};

// One "Improve it" card: the page's icon and title, then its fact (number, noun, ranks or meter,
// chips) or "Open <page>" when it has none. Clicking opens the page.
class ChildPageCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChildPageCard)

public:
    ChildPageCard(AppSection section, FunnelStep stage, const std::optional<ChildFact> &fact, std::function<void(AppSection)> open,
                  QWidget *parent = nullptr);
    QAbstractButton *button() const { return m_button; }
    // Another fact under the same title: the card (and the focus on it) stays, the lines below change.
    void setFact(const std::optional<ChildFact> &fact);

private:
    QWidget *makeFact() const;

    FunnelStep m_stage;
    AppSection m_section;
    std::optional<ChildFact> m_fact;
    QAbstractButton *m_button;
    QWidget *m_factLines;
};

// The "Improve it" section: its title over the stage's page cards in 1, 2 or 3 columns, on more lines
// where a narrow window leaves a card less than it needs for its title.
class ImproveSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImproveSection)

public:
    using Cards = QList<std::pair<AppSection, std::optional<ChildFact>>>;

    ImproveSection(FunnelStep stage, const Cards &cards, std::function<void(AppSection)> open, QWidget *parent = nullptr);
    // New facts reach the cards of the same pages in place; other pages lay the cards out anew.
    void setInput(const Cards &cards);
    // The most columns the cards take, in a wide window.
    int columns() const { return m_columns; }

private:
    void layOut();

    FunnelStep m_stage;
    std::function<void(AppSection)> m_open;
    Cards m_cards;
    int m_columns = 1;
    AdaptiveGridLayout *m_grid;
    QList<ChildPageCard *> m_pageCards;
};

// The detail cards below take new figures in place: the card and its header stay, each row is kept
// for its data id (a month, a source, a part) and shows the new figures, and only the rows whose ids
// came or went are made or dropped.

// One bar per month of a stage, the best complete month and the last month labelled.
class MonthBarsCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthBarsCard)

public:
    struct Input
    {
        QString title;
        QList<MonthCount> months;
        int height = 200; // the bars' height, the card's own from its making
        friend bool operator==(const Input &, const Input &) = default;
    };

    MonthBarsCard(const QString &title, const QList<MonthCount> &months, int height, FunnelStep stage, QWidget *parent = nullptr);
    void setInput(const QString &title, const QList<MonthCount> &months);
    void setInput(const Input &input) { setInput(input.title, input.months); }

private:
    FunnelStep m_stage;
    int m_height;
    RDCardHeader *m_header;
    QHBoxLayout *m_bars;
    KeyedColumn<MonthColumn> m_columns;
};

// The best complete month in large type in the stage's colour.
class BestMonthCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BestMonthCard)

public:
    BestMonthCard(const MonthCount &month, FunnelStep stage, QWidget *parent = nullptr);
    void setInput(const MonthCount &month);

private:
    FunnelStep m_stage;
    TextLabel *m_label;
    TextLabel *m_value;
};

// "By source": each source's count on a bar scaled to the largest, with its change against the period
// before.
class BySourceCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BySourceCard)

public:
    BySourceCard(const QList<SourceRow> &rows, FunnelStep stage, OverviewPeriod period, QWidget *parent = nullptr);
    void setInput(const QList<SourceRow> &rows, OverviewPeriod period);

private:
    FunnelStep m_stage;
    RDCardHeader *m_header;
    KeyedColumn<SourceLine> m_lines;
};

// The funnel row's own parts ("By platform" on the posts stage), largest first.
class PartsCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartsCard)

public:
    PartsCard(const QList<overview::Funnel::Part> &parts, bool estimate, FunnelStep stage, QWidget *parent = nullptr);
    void setInput(const QList<overview::Funnel::Part> &parts, bool estimate);

private:
    FunnelStep m_stage;
    KeyedColumn<MiniBarRow> m_rows;
};

// The month value as the month cards print it: "~" on the retained stage, then the compact count.
QString monthValueText(FunnelStep stage, double value);

} // namespace velmora::stages

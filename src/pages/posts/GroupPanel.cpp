/*
 * Builds one keyword group's panel: a header with title, count and two window summaries, above a
 * table of searches. The constructor makes the fixed widgets once; showInput then fills them from
 * m_input, sorts the moves into m_ordered and has showRows give rows to as many as may show.
 * Unfolding changes only m_expanded and runs showRows again, so it needs no new sort. The
 * summaries are arranged again after new input and after a resize, because both the texts and the
 * width decide whether they fit side by side.
 */
#include "pages/posts/GroupPanel.h"

#include "design/Buttons.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/posts/CampaignModel.h"
#include "pages/posts/MarketingStyle.h"
#include "pages/posts/MarketingTexts.h"
#include "pages/shared/overview/OverviewMarks.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::posts {

namespace {

// Headings and rows are separate layouts, so their columns line up only through these widths. A
// heading takes 58 plus a gap of 40, three times, which is 294. A row takes 58 + 40 for the rank
// before, then twice 58 + 4 + 36 for rank, spacing and marker, also 294. Change one and the 4 in
// the row layout and in panelMarker must still add up.
constexpr int kRankColumn = 58;
constexpr int kGapColumn = 40;

TextLabel *panelText(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setKeepsIdealWidth(true);
    return label;
}

TextLabel *panelRankCell(QWidget *parent)
{
    auto *label = new TextLabel(QString(), mktCalloutFont(), RDColor::secondary, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(kRankColumn);
    return label;
}

// Sets text, colour and tooltip on each call, because the label is reused: a cell without help
// must lose the tooltip of the search it showed before. A cell marked tertiary overrides the
// colour passed in.
void showRankCell(TextLabel *label, const RankCellText &cell, DynamicColor colour)
{
    label->setText(cell.text);
    label->setColour(cell.tertiary ? MktColor::tertiary : colour);
    label->setToolTip(cell.help ? plainToolTip(*cell.help) : QString());
}

TextLabel *panelMarker(QWidget *parent)
{
    auto *label = new TextLabel(QString(), mktSmallFont(QFont::DemiBold), RDColor::secondary, parent);
    label->setFixedWidth(kGapColumn - 4);
    return label;
}

QWidget *panelGap(QWidget *parent)
{
    auto *gap = new QWidget(parent);
    gap->setFixedWidth(kGapColumn);
    return gap;
}

} // namespace

// A summary of one window: its word, then the ups, downs, steady searches and the median move.
class GroupSummaryLine final : public QWidget
{
public:
    explicit GroupSummaryLine(QWidget *parent)
        : QWidget(parent)
        , m_word(panelText(QString(), mktSmallFont(), RDColor::secondary, this))
        , m_up(panelText(QString(), mktSmallFont(), RDColor::secondary, this))
        , m_down(panelText(QString(), mktSmallFont(), RDColor::secondary, this))
        , m_steady(panelText(QString(), mktSmallFont(), RDColor::secondary, this))
        , m_median(panelText(QString(), mktSmallFont(), RDColor::secondary, this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        for (TextLabel *label : {m_word, m_up, m_down, m_steady, m_median})
            layout->addWidget(label);
    }

    // Each call sets font and colour for both the strong and the plain case, so a line that was
    // strong for the last figures falls back to normal weight and secondary colour.
    void setLine(const SummaryLineText &line)
    {
        m_word->setText(line.word);
        m_up->setText(line.up);
        m_up->setTextFont(mktSmallFont(line.upStrong ? QFont::DemiBold : QFont::Normal));
        m_up->setColour(line.upStrong ? BrandColor::green : RDColor::secondary);
        m_down->setText(line.down);
        m_down->setTextFont(mktSmallFont(line.downStrong ? QFont::DemiBold : QFont::Normal));
        m_down->setColour(line.downStrong ? BrandColor::red : RDColor::secondary);
        m_steady->setText(line.steady);
        m_median->setText(line.median.value_or(QString()));
        // Hidden rather than just emptied, so the layout gives the missing median neither width
        // nor spacing.
        m_median->setVisible(line.median.has_value());
    }

private:
    TextLabel *m_word;
    TextLabel *m_up;
    TextLabel *m_down;
    TextLabel *m_steady;
    TextLabel *m_median;
};

// One search of the group: its term, then its rank before, in the burst and a week on, each move
// marked; the week on is an ellipsis until that window has begun.
class GroupMoveRow final : public QWidget
{
public:
    explicit GroupMoveRow(QWidget *parent)
        : QWidget(parent)
        , m_term(new TextLabel(QString(), mktCalloutFont(), RDColor::ink, this))
        , m_before(panelRankCell(this))
        , m_during(panelRankCell(this))
        , m_duringMarker(panelMarker(this))
        , m_after(panelRankCell(this))
        , m_afterMarker(panelMarker(this))
    {
        setFixedHeight(24);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(m_term, 1);
        layout->addWidget(m_before);
        layout->addWidget(panelGap(this));
        layout->addWidget(m_during);
        layout->addSpacing(4);
        layout->addWidget(m_duringMarker);
        layout->addWidget(m_after);
        layout->addSpacing(4);
        layout->addWidget(m_afterMarker);
    }

    // Fills the row for one search and may be called again with other figures, so each branch sets
    // every label it is responsible for. The crowding map only feeds the tooltip of the term.
    void setMove(const KeywordMove &move, std::int64_t afterDays, const QMap<QString, Crowding> &crowding)
    {
        m_term->setText(move.term);
        m_term->setToolTip(plainToolTip(termHelp(move, crowding)));
        showRankCell(m_before, rankCellText(move.before), RDColor::secondary);
        showMove(m_during, m_duringMarker, move.during, move.duringMove, move.duringDelta);
        // With afterDays 0 the cell shows the ellipsis, and from 1 on the rank. The tooltip and
        // marker are cleared here because the row may have shown a week-on rank earlier.
        if (afterDays < 1) {
            m_after->setText(QStringLiteral("\u2026"));
            m_after->setColour(MktColor::tertiary);
            m_after->setToolTip(QString());
            m_afterMarker->setText(QString());
        } else {
            showMove(m_after, m_afterMarker, move.after, move.afterMove, move.afterDelta);
        }
    }

private:
    // One tone, taken from the move and its delta, colours both the rank and its marker. A rank
    // whose text is marked tertiary stays tertiary while the marker keeps the tone.
    static void showMove(TextLabel *cell, TextLabel *marker, const std::optional<RankStat> &stat, const QString &move,
                         std::optional<std::int64_t> delta)
    {
        const MoveMarkerText text = moveMarkerText(move, delta);
        const DynamicColor colour = toneColour(text.tone);
        showRankCell(cell, rankCellText(stat), colour);
        marker->setText(text.marker);
        marker->setColour(colour);
    }

    TextLabel *m_term;
    TextLabel *m_before;
    TextLabel *m_during;
    TextLabel *m_duringMarker;
    TextLabel *m_after;
    TextLabel *m_afterMarker;
};

GroupPanel::GroupPanel(const QString &title, const QString &hint, const KeywordGroup &group, std::int64_t afterDays,
                       const QMap<QString, Crowding> &crowding, QWidget *parent)
    : GroupPanel(Input{title, hint, group, afterDays, crowding}, parent)
{
}

// Builds the widgets with blank texts and lets showInput fill them. It calls showInput directly,
// because m_input already holds this input and setInput would return early on an equal one.
GroupPanel::GroupPanel(const Input &input, QWidget *parent) : QWidget(parent), m_input(input)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    // Title and count share one widget so that arrangeSummaries can ask for their joint width.
    m_titleBlock = new QWidget(this);
    auto *titleRow = new QHBoxLayout(m_titleBlock);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    m_title = panelText(QString(), uiFont(13, QFont::DemiBold), RDColor::ink, m_titleBlock);
    titleRow->addWidget(m_title);
    m_count = panelText(QString(), uiFont(13), RDColor::secondary, m_titleBlock);
    titleRow->addWidget(m_count);
    header->addWidget(m_titleBlock, 0, Qt::AlignTop);
    header->addStretch(1);
    header->addSpacing(12);
    auto *summaries = new QWidget(this);
    // A plain QBoxLayout, since arrangeSummaries switches its direction while the panel lives.
    m_summaryLayout = new QBoxLayout(QBoxLayout::LeftToRight, summaries);
    m_summaryLayout->setContentsMargins(0, 0, 0, 0);
    m_summaryLayout->setSpacing(10);
    m_burst = new GroupSummaryLine(summaries);
    m_summaryLayout->addWidget(m_burst, 0, Qt::AlignRight);
    m_weekOn = new GroupSummaryLine(summaries);
    m_summaryLayout->addWidget(m_weekOn, 0, Qt::AlignRight);
    header->addWidget(summaries, 0, Qt::AlignTop);
    column->addLayout(header);

    m_none = new TextLabel(QStringLiteral("No ranked searches in this group."), mktCalloutFont(), RDColor::secondary, this);
    column->addWidget(m_none);

    m_table = new QWidget(this);
    auto *table = new QVBoxLayout(m_table);
    table->setContentsMargins(0, 0, 0, 0);
    table->setSpacing(6);
    auto *headings = new QHBoxLayout;
    headings->setSpacing(0);
    headings->addWidget(mktColumnHeading(QStringLiteral("Search"), Qt::AlignLeft | Qt::AlignVCenter, m_table), 1);
    for (const QString &heading : {QStringLiteral("Before"), QStringLiteral("Burst"), QStringLiteral("Week on")}) {
        TextLabel *label = mktColumnHeading(heading, Qt::AlignRight | Qt::AlignVCenter, m_table);
        label->setFixedWidth(kRankColumn);
        headings->addWidget(label);
        headings->addWidget(panelGap(m_table));
    }
    table->addLayout(headings);
    table->addWidget(new overview::HorizontalRule(m_table));
    auto *rows = new QVBoxLayout;
    rows->setSpacing(0);
    table->addLayout(rows);
    // The rows' layout exists only from here on, and the placer has to be set before showInput
    // below, which creates the first rows.
    m_rows.setPlacer(boxPlacer(rows));
    m_more = new RDLink(QString(), m_table);
    m_more->setFont(mktCalloutFont(QFont::DemiBold));
    connect(m_more, &QAbstractButton::clicked, this, &GroupPanel::expand);
    table->addWidget(m_more, 0, Qt::AlignHCenter);
    column->addWidget(m_table);
    showInput();
}

void GroupPanel::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

// Pushes m_input into all the widgets. m_expanded is left alone, which is what keeps an unfolded
// panel unfolded when new figures arrive.
void GroupPanel::showInput()
{
    const KeywordGroup &group = m_input.group;
    m_title->setText(m_input.title);
    m_title->setToolTip(plainToolTip(m_input.hint));
    // Counts the whole group, not the rows shown: a folded panel of 20 searches still reads
    // "(20)".
    m_count->setText(QStringLiteral(" (") + QString::number(group.keywords.size()) + QLatin1Char(')'));
    m_burst->setLine(summaryLineText(QStringLiteral("Burst"), group.during));
    // Before the week on has begun its summary is not drawn, and holds no words either.
    const bool weekOn = m_input.afterDays >= 1;
    m_weekOn->setLine(weekOn ? summaryLineText(QStringLiteral("Week on"), group.after) : SummaryLineText{});
    m_weekOn->setVisible(weekOn);
    m_none->setVisible(group.keywords.empty());
    m_table->setVisible(!group.keywords.empty());
    // Has to come before showRows, which takes both the rows and their number from m_ordered.
    m_ordered = orderedKeywordMoves(group.keywords);
    showRows();
    // Comes last because it measures the title and summary texts set above and skips a week-on
    // line that is hidden.
    arrangeSummaries();
}

void GroupPanel::expand()
{
    if (m_expanded)
        return;
    m_expanded = true;
    showRows();
}

QStringList GroupPanel::shownTerms() const
{
    return m_shownTerms;
}

QList<QWidget *> GroupPanel::rows() const
{
    // Copied one by one because a list of row pointers does not convert to a list of QWidget
    // pointers; callers outside need not know the row class.
    QList<QWidget *> out;
    for (GroupMoveRow *row : m_rows.widgets())
        out.append(row);
    return out;
}

RDLink *GroupPanel::moreButton() const
{
    // isHidden looks at the link's own flag, so the answer is right even before the panel is on
    // screen, when isVisible would be false for every child.
    return m_more->isHidden() ? nullptr : m_more;
}

// Brings the rows in line with m_ordered and m_expanded. The loop indexes without a check, so
// shownMoveCount must not return more than the size it is given.
void GroupPanel::showRows()
{
    const std::size_t shown = shownMoveCount(m_ordered.size(), m_expanded);
    // Each search keeps its row; two moves under one keyword id still get a row each.
    DistinctKeys keys;
    m_shownTerms.clear();
    for (std::size_t i = 0; i < shown; ++i) {
        const KeywordMove &move = m_ordered[i];
        // The factory runs only for a key that has no row yet; new and kept rows then both take
        // their figures from setMove.
        GroupMoveRow *row = m_rows.ensure(keys.take(move.keywordId), [this] { return new GroupMoveRow(m_table); });
        row->setMove(move, m_input.afterDays, m_input.crowding);
        m_shownTerms << move.term;
    }
    // Runs after the loop, when the list holds every key to keep in display order; rows under
    // other keys are dropped.
    m_rows.reconcile(keys.list());
    const std::optional<QString> more = moreMovesText(m_ordered.size(), m_expanded);
    m_more->setText(more.value_or(QString()));
    m_more->setVisible(more.has_value());
}

void GroupPanel::arrangeSummaries()
{
    // Side by side while the header has room for them, else stacked at the right.
    const int room = width() - m_titleBlock->sizeHint().width() - 12 - 6;
    int wide = 0;
    int placed = 0;
    for (int i = 0; i < m_summaryLayout->count(); ++i) {
        QWidget *line = m_summaryLayout->itemAt(i)->widget();
        // isHidden rather than a test for visibility, so lines count before the panel is first
        // shown, while a hidden week-on line takes no room.
        if (!line || line->isHidden())
            continue;
        wide += line->sizeHint().width() + (placed++ ? m_summaryLayout->spacing() : 0);
    }
    const auto direction = wide <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The layout is touched only when the direction flips, because this runs on every resize and
    // setting the spacing asks for a new layout pass.
    if (m_summaryLayout->direction() != direction) {
        m_summaryLayout->setDirection(direction);
        m_summaryLayout->setSpacing(direction == QBoxLayout::LeftToRight ? 10 : 2);
    }
}

void GroupPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeSummaries();
}

} // namespace velmora::posts

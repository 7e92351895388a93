/*
 * Lays out each app's milestones as a vertical timeline, and lists the apps still waiting for
 * their record. MilestonesSection::setEntries keeps one MilestoneBlock per app, and the block
 * keeps one TimelineRow per milestone plus a closing row for the next one. Updates run from the
 * top down: each level gets its child from a keyed container, feeds it, and at the end passes the
 * keys taken in this pass to reconcile. Rows and blocks are built blank, so each has to be fed
 * right after it is made. WaitingCard works the same way with a single list of rows.
 */
#include "pages/shared/overview/MilestonesSection.h"

#include "design/AppIdentity.h"
#include "design/DistinctKey.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/LifetimeTexts.h"
#include "store/TextFormats.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora::overview {

namespace {

// Shared by the milestone rows and the closing row, so that their dots stand in one vertical line:
// 96 px and the 12 px spacing put them at x = 108 in each row.
constexpr int kDayColumn = 96;

// The dot of a milestone with its symbol, and the line that joins it to the next row.
class TimelineMark final : public QWidget
{
public:
    TimelineMark(QString symbol, DynamicColor dot, bool line, QWidget *parent)
        : QWidget(parent), m_symbol(std::move(symbol)), m_dot(dot), m_line(line)
    {
        setFixedWidth(20);
        // With a line, the minimum of 30 px leaves 10 px of it below the 20 px dot.
        setMinimumHeight(line ? 30 : 20);
        // Expanding vertically lets the mark take the row's full height. The block stacks its rows
        // without spacing, so the line then meets the dot below.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The line is 2 px wide and centred under the dot, at x 9 to 11 of 20, and runs from the
        // dot's lower edge to the bottom of the widget.
        if (m_line)
            painter.fillRect(QRectF(9, 20, 2, height() - 20), RDColor::secondary.color(0.3));
        painter.setBrush(m_dot.color());
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(0, 0, 20, 20));
        drawSymbol(painter, m_symbol, QRectF(0, 0, 20, 20), 11, QColor(Qt::white));
    }

public:
    // Changes symbol and colour only; whether there is a line is settled at construction, together
    // with the minimum height.
    void setMark(QString symbol, DynamicColor dot)
    {
        m_symbol = std::move(symbol);
        m_dot = dot;
        update();
    }

private:
    QString m_symbol;
    DynamicColor m_dot;
    bool m_line;
};

// The empty dashed circle of the next milestone.
class NextCircle final : public QWidget
{
public:
    // As large as the dots of TimelineMark, so the closing row lines up with the timeline above
    // it.
    explicit NextCircle(QWidget *parent) : QWidget(parent) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(chart::makePen(BrandColor::ube.color(), {2, {3, 2.5}, Qt::FlatCap, Qt::MiterJoin, 10}));
        painter.setBrush(Qt::NoBrush);
        // The inset of 1 is half the pen's 2, so the stroke fits into the widget: 1 + 18 + 1 = 20.
        painter.drawEllipse(QRectF(1, 1, 18, 18));
    }
};

// Puts a label into a holder as wide as the day column, which takes the label over as its child.
// The stretch keeps it at the top, 4 px down, however tall the row becomes.
QWidget *dayLabel(TextLabel *label, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setFixedWidth(kDayColumn);
    auto *column = bareColumn(holder, 0);
    column->setContentsMargins(0, 4, 0, 0);
    label->setParent(holder);
    column->addWidget(label);
    column->addStretch(1);
    return holder;
}

// One milestone: its day, its dot on the timeline and its words, fed in place.
class TimelineRow final : public QWidget
{
public:
    // Starts blank, because the block keeps a row by the milestone's key alone: day, label and
    // detail can change while the row stays, so setMilestone sets them all.
    explicit TimelineRow(QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = bareRow(this, 12);
        m_day = new TextLabel(QString(), uiFont(12), RDColor::secondary);
        layout->addWidget(dayLabel(m_day, this));
        m_mark = new TimelineMark(QString(), BrandColor::purple, true, this);
        layout->addWidget(m_mark);
        auto *words = new QWidget(this);
        auto *wordsRow = bareRow(words, 6);
        // The 12 px below the words is the gap between milestones. It lies inside the row and not
        // between rows, so the timeline's line runs through it without a break.
        wordsRow->setContentsMargins(0, 2, 0, 12);
        m_label = new TextLabel(QString(), uiFont(13.5, QFont::Medium), RDColor::ink, words);
        wordsRow->addWidget(m_label, 0, Qt::AlignTop);
        m_detail = new TextLabel(QString(), uiFont(12.5), RDColor::secondary, words);
        wordsRow->addWidget(m_detail, 0, Qt::AlignTop);
        m_search = new SearchChip(QString(), std::nullopt, std::nullopt, words);
        wordsRow->addWidget(m_search, 0, Qt::AlignTop);
        wordsRow->addStretch(1);
        layout->addWidget(words, 1);
    }

    void setMilestone(const AppLifetime::Milestone &milestone)
    {
        m_day->setText(dayText(milestone.date, DayYear::shown));
        m_mark->setMark(milestoneSymbol(milestone.key), milestoneDotIsYellow(milestone.key) ? BrandColor::yellow : BrandColor::purple);
        m_label->setText(milestone.label);
        // Detail and search are independent of each other here, so a milestone that has both shows
        // both.
        m_detail->setText(milestone.detail.value_or(QString()));
        m_detail->setVisible(milestone.detail.has_value());
        // A search that is present but empty counts as none and hides the chip.
        const bool search = milestone.search && !milestone.search->isEmpty();
        m_search->setMarkup(SearchChip::html(search ? *milestone.search : QString(), std::nullopt, std::nullopt));
        m_search->setVisible(search);
    }

private:
    TextLabel *m_day;
    TimelineMark *m_mark;
    TextLabel *m_label;
    TextLabel *m_detail;
    SearchChip *m_search;
};

} // namespace

// One app's timeline in the milestones card: a divider before every app but the first, the app's
// header when the card shows several, its milestones (kept by their keys) and the next one.
class MilestoneBlock final : public QWidget
{
public:
    explicit MilestoneBlock(QWidget *parent)
        : QWidget(parent)
    {
        auto *row = bareRow(this, 0);
        m_divider = new HomeDivider(Qt::Vertical, this);
        row->addWidget(m_divider);
        auto *block = new QWidget(this);
        auto *column = bareColumn(block, 0);
        column->setContentsMargins(20, 20, 20, 20);
        m_header = new QWidget(block);
        auto *header = bareRow(m_header, 8);
        header->setContentsMargins(0, 0, 0, 12);
        m_icon = new AppStoreIcon(std::nullopt, 22, m_header);
        header->addWidget(m_icon);
        m_name = new TextLabel(QString(), uiFont(13.5, QFont::DemiBold), RDColor::ink, m_header);
        header->addWidget(m_name, 1);
        column->addWidget(m_header);
        // The rows go in from index 1, right after the header, and so stay above m_next, which
        // joins the same column below.
        m_rows.setPlacer(boxPlacer(column, 1));

        // The closing row is made once and then only shown or hidden. It is not among the keyed
        // rows, so its key never has to be listed for reconcile.
        m_next = new QWidget(block);
        auto *next = bareRow(m_next, 12);
        next->addWidget(dayLabel(new TextLabel(QStringLiteral("NEXT"), uiFont(10.5, QFont::Medium, 0.8, true), BrandColor::ube), m_next));
        next->addWidget(new NextCircle(m_next), 0, Qt::AlignTop);
        auto *words = new QWidget(m_next);
        auto *wordsColumn = bareColumn(words, 2);
        wordsColumn->setContentsMargins(0, 2, 0, 0);
        m_nextFirst = new TextLabel(QString(), uiFont(13.5, QFont::DemiBold), BrandColor::ube, words);
        wordsColumn->addWidget(m_nextFirst);
        m_nextSecond = new TextLabel(QString(), uiFont(12), RDColor::secondary, words);
        wrapLines(m_nextSecond);
        wordsColumn->addWidget(m_nextSecond);
        next->addWidget(words, 1);
        column->addWidget(m_next);
        column->addStretch(1);
        row->addWidget(block, 1);
    }

    // `first` and `several` depend on the other entries, so the section works them out and passes
    // them in with each feed.
    void setEntry(const LifetimeEntry &entry, bool first, bool several)
    {
        m_divider->setVisible(!first);
        m_header->setVisible(several);
        m_icon->setUrl(appIconUrl(entry.app.iconUrl));
        m_name->setText(shortAppName(entry.app.name));
        // An entry without a lifetime is read as one with no milestones: the loop makes no rows,
        // reconcile gets no keys and the closing row is hidden.
        const AppLifetime lifetime = entry.lifetime.value_or(AppLifetime {});
        // take returns the key for a row and notes it, so list() names the rows wanted in this
        // pass.
        DistinctKeys keys;
        for (const AppLifetime::Milestone &milestone : lifetime.milestones)
            static_cast<TimelineRow *>(m_rows.ensure(keys.take(milestone.key), [this] { return new TimelineRow(this); }))->setMilestone(milestone);
        m_rows.reconcile(keys.list());
        std::optional<MilestoneTexts> next;
        if (entry.lifetime)
            next = nextMilestoneText(*entry.lifetime);
        m_next->setVisible(next.has_value());
        if (next) {
            m_nextFirst->setText(next->first);
            m_nextSecond->setText(next->second);
        }
    }

private:
    HomeDivider *m_divider;
    QWidget *m_header;
    AppStoreIcon *m_icon;
    TextLabel *m_name;
    KeyedWidgets m_rows; // of TimelineRow
    QWidget *m_next;
    TextLabel *m_nextFirst;
    TextLabel *m_nextSecond;
};

// One waiting app: its icon, its name and the note that its record is on the way.
class WaitingRow final : public QWidget
{
public:
    // The note is the same text for each app and is set here once; setEntry changes just the icon
    // and the name.
    explicit WaitingRow(QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = bareRow(this, 12);
        m_icon = new AppStoreIcon(std::nullopt, 32, this);
        layout->addWidget(m_icon);
        auto *words = new QWidget(this);
        auto *wordsColumn = bareColumn(words, 2);
        m_name = new TextLabel(QString(), uiFont(13.5, QFont::DemiBold), RDColor::ink, words);
        wordsColumn->addWidget(m_name);
        auto *note = new TextLabel(kWaitingText, uiFont(11), RDColor::secondary, words);
        wrapLines(note);
        wordsColumn->addWidget(note);
        layout->addWidget(words, 1);
    }

    void setEntry(const LifetimeEntry &entry)
    {
        m_icon->setUrl(appIconUrl(entry.app.iconUrl));
        m_name->setText(shortAppName(entry.app.name));
    }

private:
    AppStoreIcon *m_icon;
    TextLabel *m_name;
};

MilestonesSection::MilestonesSection(const QList<LifetimeEntry> &entries, QWidget *parent)
    : QWidget(parent)
{
    auto *column = bareColumn(this, 14);
    m_heading = new SectionHeading(QStringLiteral("What have you hit so far?"), latestMilestoneText(entries), std::nullopt, this);
    column->addWidget(m_heading);
    auto *card = new HomeCard(14, this);
    auto *blocks = new QWidget(card);
    // The placer has to be set before setEntries makes the first block.
    m_blocks.setPlacer(boxPlacer(bareRow(blocks, 0), 0, 1));
    card->contentLayout()->addWidget(blocks);
    column->addWidget(card);
    setEntries(entries);
}

void MilestonesSection::setEntries(const QList<LifetimeEntry> &entries)
{
    // m_fed is set by the first call, so that call does its work even when the list is empty.
    if (m_fed && entries == m_entries)
        return;
    m_fed = true;
    m_entries = entries;
    m_heading->setTexts(latestMilestoneText(entries), std::nullopt);
    DistinctKeys keys;
    for (const LifetimeEntry &entry : entries) {
        if (!entry.lifetime)
            continue;
        // Read before take notes this entry's key. The first block shown thus gets no divider,
        // even if entries without a lifetime stand before it in the list.
        const bool first = keys.size() == 0;
        // The app's header appears when the list handed in has two or more entries; LifetimeView
        // hands in the result of entriesWithLifetime.
        m_blocks.ensure(keys.take(entry.app.id), [this] { return new MilestoneBlock(this); })->setEntry(entry, first, entries.size() >= 2);
    }
    m_blocks.reconcile(keys.list());
}

WaitingCard::WaitingCard(const QList<LifetimeEntry> &entries, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = bareColumn(this, 0);
    auto *card = new HomeCard(14, this);
    outer->addWidget(card);
    auto *column = card->contentLayout();
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    // Set before the first feed below, which already makes rows.
    m_rows.setPlacer(boxPlacer(column));
    setEntries(entries);
}

// Runs in full on each call. Rows are kept by app id, so feeding the same apps again sets icon and
// name on the rows already there, and an empty list leaves reconcile with no keys.
void WaitingCard::setEntries(const QList<LifetimeEntry> &entries)
{
    DistinctKeys keys;
    for (const LifetimeEntry &entry : entries)
        m_rows.ensure(keys.take(entry.app.id), [this] { return new WaitingRow(this); })->setEntry(entry);
    m_rows.reconcile(keys.list());
}

} // namespace velmora::overview

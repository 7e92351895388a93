/*
 * Builds the body of the rankings table from blocks held under string keys. For a changed input,
 * setInput fetches or makes each block the payload calls for through m_blocks.ensure, feeds it the
 * new values, and appends its key to a list whose order runs rival strip, grid or empty state,
 * unranked toggle, error. That list then goes to reconcile in one step. Clicks leave through the
 * hooks and change nothing here; what they lead to has to come back as another setInput.
 */
#include "pages/rankings/RankingsContent.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/shared/SmallViews.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

namespace velmora::rankings {

namespace {

// "Head to head with" the rival, the duel's counts and "Just you". Made once per rival; new counts are
// written into its labels.
class HeadToHeadStrip final : public QWidget
{
public:
    // The icon is built from the rival here and nowhere else, while setInput rewrites just the
    // name and the counts. The three number labels start empty, so a setInput has to follow
    // construction before the strip reads properly.
    HeadToHeadStrip(const RankingsData::Competitor &rival, std::function<void()> drop, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("headToHead"));
        m_row = bareRow(this, 10);
        m_row->setContentsMargins(12, 8, 12, 8);
        m_row->addWidget(new TextLabel(QStringLiteral("Head to head with"), uiFont(13, QFont::Medium), RDColor::ink, this));
        m_row->addWidget(new AppIconView(appIconUrl(rival.iconUrl), 22, this));
        m_name = new TextLabel(rival.name, uiFont(13, QFont::DemiBold), RDColor::ink, this);
        m_row->addWidget(m_name);
        m_row->addSpacing(12);
        m_row->addStretch(1);
        // Each label made here goes into m_counts as well as the row, so setInput can show or hide
        // the whole counts sentence together. The fixed opening words and the name are added
        // directly and stay visible.
        const auto text = [this](const QString &t, DynamicColor colour, QFont::Weight weight = QFont::Normal) {
            auto *label = new TextLabel(t, uiFont(13, weight, 0, weight != QFont::Normal), colour, this);
            m_row->addWidget(label);
            m_counts.append(label);
            return label;
        };
        text(QStringLiteral("You're ahead on"), RDColor::secondary);
        m_ahead = text(QString(), RDColor::good, QFont::DemiBold);
        text(QStringLiteral("and behind on"), RDColor::secondary);
        m_behind = text(QString(), RDColor::bad, QFont::DemiBold);
        m_both = text(QString(), RDColor::secondary);
        auto *justYou = new QPushButton(QStringLiteral("\u2715 Just you"), this);
        justYou->setFlat(true);
        justYou->setCursor(Qt::PointingHandCursor);
        connect(justYou, &QPushButton::clicked, this, [drop] {
            if (drop)
                drop();
        });
        m_row->addWidget(justYou);
    }

    void setInput(const QString &name, const DuelCounts &counts)
    {
        m_name->setText(name);
        // With no search in common the counts sentence is hidden and the wider spacing returns.
        // With ahead 3, behind 2 and both 6, it reads "You're ahead on 3 and behind on 2 of 6
        // searches you both rank for", set 4 pixels apart like the words of one line.
        const bool shown = counts.both >= 1;
        m_row->setSpacing(shown ? 4 : 10);
        for (TextLabel *label : std::as_const(m_counts))
            label->setVisible(shown);
        m_ahead->setText(QString::number(counts.ahead));
        m_behind->setText(QString::number(counts.behind));
        m_both->setText(QStringLiteral("of ") + QString::number(counts.both) + QStringLiteral(" searches you both rank for"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::accent.color(0.08));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    QHBoxLayout *m_row;
    TextLabel *m_name;
    TextLabel *m_ahead;
    TextLabel *m_behind;
    TextLabel *m_both;
    QList<TextLabel *> m_counts;
};

// The count matters only while the rows are hidden: 1 gives "Show 1 search you don't rank for", 4
// gives "Show 4 searches you don't rank for". While they are showing, the title carries no number.
QString unrankedToggleTitle(bool showing, qsizetype count)
{
    if (showing)
        return QStringLiteral("\u2303 Hide searches you don't rank for");
    return QStringLiteral("\u2304 Show ") + QString::number(count) + (count == 1 ? QStringLiteral(" search") : QStringLiteral(" searches"))
        + QStringLiteral(" you don't rank for");
}

// RankingsContent::grid() looks the frame up by this key and casts it statically, so nothing but a
// GridFrame may be stored under it.
const QString kGridKey = QStringLiteral("grid");

// The grid in a window too narrow for its fixed columns beside a few days: the whole grid scrolls
// sideways, its fixed columns at their widths, and the page keeps to its viewport. Wide enough, the
// grid fills the width and only its days scroll.
class GridFrame final : public QScrollArea
{
public:
    // Takes the grid over, since a scroll area owns the widget set on it. QScrollArea::setWidget
    // also switches on that widget's background fill, so the fill has to be switched off after the
    // call, not before. The vertical bar is off because fitHeight makes the frame tall enough for
    // the whole grid.
    GridFrame(PivotGrid *grid, QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("gridFrame"));
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        // A resizable widget follows the viewport's width but is not squeezed below its minimum
        // size. That minimum is what makes the horizontal bar appear in a narrow window.
        setWidgetResizable(true);
        // Put in quietly: told of the ranges the grid brings, the bars would each queue a layout of the
        // frame that its first showing does anyway.
        {
            const QSignalBlocker across(horizontalScrollBar());
            const QSignalBlocker down(verticalScrollBar());
            setWidget(grid);
        }
        // Transparent by its fill alone: a style sheet here would restyle every widget of the grid, on
        // every page made and in every layout pass of the scroll bars.
        grid->setAutoFillBackground(false);
        grid->installEventFilter(this);
        // The horizontal range changes as the grid starts or stops overflowing, which is when room
        // for the bar has to be added or given back.
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &GridFrame::fitHeight);
        fitHeight();
    }

    // The cast relies on the constructor being the one place that sets the widget, and on its
    // taking a PivotGrid.
    PivotGrid *grid() const { return static_cast<PivotGrid *>(widget()); }

    // Both hints report the height that fitHeight last fixed, so the outer layout has to be told
    // through updateGeometry whenever it changes.
    QSize sizeHint() const override { return QSize(grid()->sizeHint().width(), height()); }
    // The small minimum width lets the page shrink past the grid's own minimum; sideways scrolling
    // then takes over.
    QSize minimumSizeHint() const override { return QSize(kLeast, height()); }

protected:
    // A resize or a layout request of the grid can mean a new height, so the frame is measured
    // again. The event still goes to QScrollArea, which keeps its scroll bars in step from the
    // same filter.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            fitHeight();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    static constexpr int kLeast = 120;

    // As high as the grid at its width, and its scroll bar while the grid is wider than the frame.
    void fitHeight()
    {
        // For a grid with a minimum width of 900 and a height of 400, a frame 700 wide adds a bar
        // of, say, 14 and becomes 414 high; a frame 1000 wide stays at 400.
        const int bar = grid()->minimumSizeHint().width() > width() ? horizontalScrollBar()->sizeHint().height() : 0;
        const int height = grid()->height() + bar;
        // Fixing the height can resize the frame, and resizeEvent calls back into this method. The
        // comparison ends that loop, because the second pass finds the height already right.
        if (height != this->height()) {
            setFixedHeight(height);
            updateGeometry();
        }
    }

    // The base class goes first so that the grid has taken its new width, and any height that
    // follows from it, before it is measured.
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        fitHeight();
    }
};
const QString kEmptyKey = QStringLiteral("empty");
const QString kToggleKey = QStringLiteral("unranked");
const QString kErrorKey = QStringLiteral("error");

} // namespace

RankingsContent::RankingsContent(Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_hooks(std::move(hooks))
    , m_blocks(boxPlacer(bareColumn(this, 12)))
{
}

RankingsContent::RankingsContent(Input input, Hooks hooks, QWidget *parent) : RankingsContent(std::move(hooks), parent)
{
    setInput(input);
}

// Null as long as no grid block is held, for example before the first input with rows, so callers
// have to check.
PivotGrid *RankingsContent::grid() const
{
    const auto *frame = static_cast<GridFrame *>(m_blocks.find(kGridKey));
    return frame ? frame->grid() : nullptr;
}

// Gathers everything the grid draws into one value. Absent events or posts become empty maps here,
// so the grid sees no difference between a missing block and an empty one.
PivotInput RankingsContent::gridInput(const Input &input, const std::optional<RankingsData::Competitor> &rival) const
{
    const RankingsData &data = input.data;
    PivotInput grid;
    grid.rows = shownRows(data, input.sort, input.showUnranked, rival.has_value());
    grid.dates = data.dates;
    grid.group = input.group;
    grid.changeSince = changePhrase(data, input.group);
    grid.events = data.eventsByDate.value_or(QMap<QString, RankingsData::Event>());
    grid.posts = data.postsByDate.value_or(QMap<QString, QList<RankingsData::Post>>());
    grid.rival = rival;
    grid.missed = missedDays(data);
    grid.beforeTracking = daysBeforeTracking(data);
    grid.marks = compareMarks(data, input.group);
    grid.sort = input.sort;
    grid.icons = input.icons;
    grid.now = input.now;
    grid.zone = input.zone;
    return grid;
}

void RankingsContent::setInput(const Input &input)
{
    // The comparison covers every field, `now` included, so a later time alone is enough to feed
    // the blocks again.
    if (m_input == input)
        return;
    // Has to be read before m_input is overwritten on the next line. It is also true for the very
    // first input.
    const bool competitorChanged = !m_input || m_input->isCompetitor != input.isCompetitor;
    m_input = input;
    const RankingsData &data = input.data;
    const std::optional<RankingsData::Competitor> rival = rivalOf(data, input.compareId, input.isCompetitor);
    QStringList keys;

    if (rival) {
        // The icon address is part of the key because a strip cannot change its icon: a new
        // address leads to a new strip, while a new name or new counts go into the one already
        // there.
        const QString key = QStringLiteral("rival:") + rival->id + QLatin1Char('|') + rival->iconUrl.value_or(QString());
        auto *strip = static_cast<HeadToHeadStrip *>(
            m_blocks.ensure(key, [&] { return new HeadToHeadStrip(*rival, m_hooks.dropRival, this); }));
        strip->setInput(rival->name, duelCounts(data));
        keys.append(key);
    }

    if (data.rows.isEmpty()) {
        m_blocks.ensure(kEmptyKey, [this] {
            return new EmptyState(QStringLiteral("No searches tracked yet"),
                                  QStringLiteral("Add a search above and its ranks show up here after the next daily check."),
                                  QStringLiteral("list.number"), std::nullopt, this);
        });
        keys.append(kEmptyKey);
    } else {
        // Works on a copy, so the star and remove actions dropped for a competitor are still in
        // the hooks when the user's own app is shown again.
        RowActions actions = m_hooks.actions;
        if (input.isCompetitor) {
            actions.star = nullptr;
            actions.remove = nullptr;
        }
        auto *grid = this->grid();
        if (grid) {
            // The hooks are set once at construction, so the actions can differ only when
            // isCompetitor flips.
            if (competitorChanged)
                grid->setActions(actions);
            grid->setInput(gridInput(input, rival));
        } else {
            // No frame is held at this point, so the factory passed to ensure below runs and moves
            // the grid from this widget into the new frame.
            grid = new PivotGrid(gridInput(input, rival), actions, this);
            connect(grid, &PivotGrid::sortPicked, this, [this](SortKey key) {
                if (m_hooks.sort)
                    m_hooks.sort(key);
            });
            m_blocks.ensure(kGridKey, [this, grid] { return new GridFrame(grid, this); });
        }
        keys.append(kGridKey);
        const qsizetype unranked = unrankedCount(data, rival.has_value());
        // While the unranked rows are showing, the toggle stays even at a count of 0; otherwise
        // the user would have no way to switch the setting off.
        if (unranked > 0 || input.showUnranked) {
            auto *toggle = static_cast<QPushButton *>(m_blocks.ensure(kToggleKey, [this] {
                auto *made = new QPushButton(this);
                made->setObjectName(QStringLiteral("unrankedToggle"));
                made->setFlat(true);
                made->setCursor(Qt::PointingHandCursor);
                made->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
                made->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
                setWidgetColour(made, QPalette::ButtonText, RDColor::accent);
                connect(made, &QPushButton::clicked, this, [this] {
                    if (m_hooks.toggleUnranked)
                        m_hooks.toggleUnranked();
                });
                return made;
            }));
            toggle->setText(unrankedToggleTitle(input.showUnranked, unranked));
            keys.append(kToggleKey);
        }
    }

    if (input.editError) {
        auto *error = static_cast<TextLabel *>(m_blocks.ensure(kErrorKey, [this] {
            auto *made = new TextLabel(QString(), uiFont(11), RDColor::bad, this);
            made->setObjectName(QStringLiteral("rowActionError"));
            made->setLines(TextLabel::Lines::wrap);
            made->setMaxLines(2);
            return made;
        }));
        // Set outside the factory, so a label kept from an earlier failure takes the new message
        // too.
        error->setText(*input.editError);
        keys.append(kErrorKey);
    }
    // Runs after all keys are gathered, as their order is the order of the blocks. The alignment
    // comes after it because QLayout::setAlignment finds only widgets already in the layout.
    m_blocks.reconcile(keys);
    if (QWidget *toggle = m_blocks.find(kToggleKey))
        layout()->setAlignment(toggle, Qt::AlignLeft);
}

} // namespace velmora::rankings

/*
 * Draws the card of rivals' moves and its rows, and updates both in place when new data comes.
 * Data enters RivalMoves through its constructor or setInput and is sorted there; showMoves then
 * turns the moves to be shown into MoveRow inputs, with one row for each key. MoveRow::setInput
 * passes fresh data on to showInput for the texts and, when needed, to showIcon for the app icon.
 * Once the rows are filled, showMoves gives them one shared width at which they switch between
 * side by side and stacked. Opening or collapsing goes through setShowAll, which keeps the toggle,
 * the rows and the showAllChanged signal in step.
 */
#include "pages/opportunities/RivalMoves.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/DistinctKey.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/LeadBlockLayout.h"
#include "design/PlainText.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "pages/opportunities/OppTableTexts.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/ListingParts.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::opportunities {

namespace {

TextLabel *moveText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent)
{
    return new TextLabel(text, uiFont(size, weight), colour, parent);
}

// The least the rival's name and detail keep beside what it did, and the place column with its gap.
constexpr int kNameLeast = 80;
// The day 46, the app icon 18 and the rival's icon 22, each with a gap of 10 after it, then the
// name: 196 in all. The sizes are set again in the MoveRow constructor and in showIcon, so a
// change there has to be made here too. The app icon is counted even for rows that have none.
constexpr int kWhoLeast = 46 + 10 + 18 + 10 + 22 + 10 + kNameLeast;
constexpr int kPositionsWidth = 10 + 84;

// Returns the content so that the call can stand inside addWidget; labels made without a parent
// get theirs here.
QWidget *moveFixed(QWidget *content, int width, QWidget *parent)
{
    content->setParent(parent);
    content->setFixedWidth(width);
    return content;
}

// The key of a move's row: the tracked app it concerns, what the rival did, on which day. A move keeps
// its row while its texts, searches or positions change.
QString moveKey(const AppMove &entry)
{
    const QString rival = QString::number(entry.move.app.appStoreId);
    // Two moves equal in all four parts give the same key, which is why showMoves passes it
    // through DistinctKeys before using it.
    return partsKey({ entry.app.id, entry.move.kind, entry.move.date, rival });
}

// The summary is taken from the whole sorted list, not from the rows shown, so opening or
// collapsing the card leaves the header as it is.
RDCardHeader::Input movesHeader(const QList<AppMove> &moves)
{
    return { std::nullopt, QStringLiteral("Rival moves"), passedSummary(moves) };
}

} // namespace

// Builds the widgets with empty texts; showInput and showIcon at the end fill them from m_input,
// so a new row and an updated one take the same path. m_layout starts without a parent and gets
// its owner when it is added to m_row.
MoveRow::MoveRow(const Input &input, QWidget *parent)
    : QWidget(parent), m_input(input), m_line(new Hairline(this)), m_content(new QWidget(this)), m_layout(bareRow(nullptr, 10))
{
    setObjectName(QStringLiteral("moveRow"));
    auto *column = bareColumn(this, 0);
    column->addWidget(m_line);
    column->addWidget(m_content);
    // The rival beside what it did while both fit on the line; in a narrow window what it did goes
    // under the rival, and its place before and after under that. The rival's line and what it did are
    // layouts rather than widgets of their own.
    m_row = new LeadBlockLayout(10, kWhoLeast, m_content);
    m_row->setLeadAtEnd(true);
    m_row->setContentsMargins(0, 8, 0, 8);
    m_row->addLayout(m_layout);

    m_day = moveText(QString(), 11.5, QFont::Normal, RDColor::muted, nullptr);
    m_layout->addWidget(moveFixed(m_day, 46, m_content));
    m_rivalIcon = new AppStoreIcon(oppIconUrl(input.move.app.iconUrl), 22, m_content);
    m_layout->addWidget(m_rivalIcon);

    auto *who = new QWidget(m_content);
    auto *whoColumn = bareColumn(who, 1);
    m_name = moveText(QString(), 13, QFont::Medium, RDColor::ink, who);
    m_name->setObjectName(QStringLiteral("moveName"));
    whoColumn->addWidget(m_name);
    m_detail = moveText(QString(), 11.5, QFont::Normal, RDColor::secondary, who);
    m_detail->setObjectName(QStringLiteral("moveDetail"));
    whoColumn->addWidget(m_detail);
    who->setMinimumWidth(kNameLeast);
    m_layout->addWidget(who, 1);

    auto *what = new QWidget(m_content);
    what->setObjectName(QStringLiteral("moveWhat"));
    auto *whatLayout = new LeadBlockLayout(0, kPositionsWidth, what);
    whatLayout->setContentsMargins(0, 0, 0, 0);
    auto *did = bareRow(nullptr, 10);
    whatLayout->addLayout(did);
    m_action = moveText(QString(), 12, QFont::Normal, RDColor::ink, nullptr);
    m_action->setObjectName(QStringLiteral("moveAction"));
    // The fixed widths of the action and the searches keep them from shifting with each row's own
    // text.
    did->addWidget(moveFixed(m_action, 130, what));
    m_terms = moveText(QString(), 12, QFont::Normal, RDColor::ink, nullptr);
    m_terms->setObjectName(QStringLiteral("moveTerms"));
    did->addWidget(moveFixed(m_terms, 220, what));

    // Only a pass shows the user's place before and after; other moves keep the column's width. The
    // column's gap is its own margin, so that under the searches an empty column takes no height.
    auto *positions = new QWidget(what);
    positions->setObjectName(QStringLiteral("movePositions"));
    positions->setMinimumWidth(kPositionsWidth);
    auto *place = bareRow(positions, 3);
    place->setContentsMargins(10, 0, 0, 0);
    // The stretch pushes the places to the right end of the column.
    place->addStretch(1);
    m_before = moveText(QString(), 12, QFont::Medium, RDColor::secondary, positions);
    place->addWidget(m_before);
    m_arrow = new SymbolGlyph(QStringLiteral("arrow.right"), 9, RDColor::muted, positions);
    place->addWidget(m_arrow);
    m_now = moveText(QString(), 12, QFont::Medium, RDColor::ink, positions);
    m_now->setObjectName(QStringLiteral("positionNow"));
    place->addWidget(m_now);
    whatLayout->addWidget(positions);
    m_row->addWidget(what);

    showInput();
    showIcon();
}

// Never below kWhoLeast: a layout hint of 150 still gives 196, and one of 260 gives 260. The hint
// depends on the texts and the app icon, so showMoves reads it after setInput.
int MoveRow::whoWidth() const
{
    return std::max(kWhoLeast, m_layout->sizeHint().width());
}

void MoveRow::setWhoBesideFrom(int width)
{
    m_row->setBesideFrom(width);
}

void MoveRow::setInput(const Input &input)
{
    if (input == m_input)
        return;
    // Worked out before m_input is overwritten, as the old app is needed. The has_value test comes
    // first because the second part reads both apps. A row with no app before and after counts as
    // unchanged, and a changed app with an equal identity keeps its icon widget.
    const bool sameIcon = input.app.has_value() == m_input.app.has_value()
                          && (!input.app || appIdentity(*input.app) == appIdentity(*m_input.app));
    m_input = input;
    showInput();
    if (!sameIcon)
        showIcon();
}

// Fills everything but the tracked app's icon. It runs again on the same widgets for each new
// input, so what it shows or dims for one state it must also hide or clear for the other.
void MoveRow::showInput()
{
    const RivalMove &move = m_input.move;
    m_line->setVisible(!m_input.first);
    m_day->setText(dayText(move.date));
    // Set only when the address differs, so a change of texts alone leaves the icon untouched.
    if (const std::optional<QUrl> url = oppIconUrl(move.app.iconUrl); url != m_rivalIcon->url())
        m_rivalIcon->setUrl(url);
    m_name->setText(moveRivalName(move));
    m_detail->setText(moveDetailLine(move));

    const MoveAction action = moveAction(move);
    m_action->setTextFont(uiFont(12, action.weight));
    m_action->setColour(action.colour);
    m_action->setText(action.text);

    m_terms->setText(moveTermsLabel(move.terms));
    // The tooltip names every search of the move, whatever the label says.
    m_terms->setToolTip(plainToolTip(move.terms.join(QStringLiteral(", "))));

    const std::optional<MovePositions> positions = movePositions(move);
    m_before->setVisible(positions.has_value());
    m_arrow->setVisible(positions.has_value());
    m_now->setVisible(positions.has_value());
    // Without positions the three hidden widgets keep their old texts, which are replaced in the
    // same call that shows them again.
    if (positions) {
        m_before->setText(positions->before);
        m_now->setColour(positions->worse ? RDColor::bad : RDColor::ink);
        m_now->setText(positions->now);
    }

    if (move.important) {
        // Passing null makes Qt delete the effect, so a row that turns important goes back to full
        // strength. The test below keeps a row that is already dimmed from getting a new effect on
        // each update.
        m_content->setGraphicsEffect(nullptr);
    } else if (!m_content->graphicsEffect()) {
        auto *dim = new QGraphicsOpacityEffect(m_content);
        dim->setOpacity(0.6);
        m_content->setGraphicsEffect(dim);
    }
}

// Makes the icon anew instead of updating it, which is why setInput calls it only when the app
// came, went or changed its identity. m_icon is cleared at once, so it stays null for a row
// without an app.
void MoveRow::showIcon()
{
    if (m_icon) {
        retireWidget(m_icon);
        m_icon = nullptr;
    }
    if (!m_input.app)
        return;
    m_icon = new RowAppIcon(appIdentity(*m_input.app), 18, m_content);
    // Index 1 lies between the day and the rival's icon; this relies on the day staying the
    // layout's first item.
    m_layout->insertWidget(1, m_icon);
}

// The members are initialised in the order the class declares them. m_input has to come first, as
// the header and the toggle read the sorted list from it, and m_rows before m_footer, which is its
// child.
RivalMoves::RivalMoves(const QList<AppMove> &moves, bool showIcons, qsizetype initial, bool showAll, QWidget *parent)
    : Card(16, 16, parent), m_input { sortedMoves(moves), showIcons }, m_initial(initial), m_showAll(showAll),
      m_header(new RDCardHeader(movesHeader(m_input.moves), nullptr, this)),
      m_rows(new QWidget(this)), m_footer(new QWidget(m_rows)), m_footerLine(new Hairline(m_footer)),
      m_toggle(new ShowMoreButton(m_input.moves.size(), m_footer))
{
    setObjectName(QStringLiteral("rivalMoves"));
    contentLayout()->setSpacing(12);
    m_header->setObjectName(QStringLiteral("rivalMovesHeader"));
    m_header->setToolTip(plainToolTip(QStringLiteral(
        "The last 14 days, on searches where you're top 10: apps that passed you, entered the top 5, renamed, or "
        "shipped an update. New apps often get a launch boost for a few days, then fall back. Show all adds moves on "
        "searches you aren't top 10 for, dimmed.")));
    contentLayout()->addWidget(m_header);

    auto *column = bareColumn(m_rows, 0);
    auto *footer = bareColumn(m_footer, 0);
    footer->addWidget(m_footerLine);
    footer->addSpacing(8);
    m_toggle->setObjectName(QStringLiteral("movesToggle"));
    // Checked before the connection is made, so the starting state neither calls setShowAll nor
    // emits showAllChanged.
    m_toggle->setChecked(m_showAll);
    connect(m_toggle, &QAbstractButton::toggled, this, [this](bool on) { setShowAll(on); });
    footer->addWidget(m_toggle);
    footer->addSpacing(8);
    column->addWidget(m_footer);
    m_rowList.setPlacer(boxPlacer(column));
    contentLayout()->addWidget(m_rows);
    showMoves();
}

void RivalMoves::setInput(const Input &input)
{
    // m_input holds a sorted list, so the new one is sorted before the two are compared; otherwise
    // the same moves in another order could look like a change.
    Input sorted { sortedMoves(input.moves), input.showIcons };
    if (sorted == m_input)
        return;
    m_input = std::move(sorted);
    m_header->setInput(movesHeader(m_input.moves));
    m_toggle->setTotal(m_input.moves.size());
    showMoves();
}

void RivalMoves::showMoves()
{
    m_rows->setVisible(!m_input.moves.isEmpty());
    const QList<AppMove> shown = m_input.moves.isEmpty() ? QList<AppMove>() : shownMoves(m_input.moves, m_showAll, m_initial);
    DistinctKeys keys;
    for (const AppMove &entry : shown) {
        // keys is empty only for the first move, because take runs afterwards; taking the key
        // earlier would give the first row a divider.
        const MoveRow::Input input { entry.move, m_input.showIcons ? std::optional<TrackedApp>(entry.app) : std::nullopt,
                                     keys.size() == 0 };
        const QString key = keys.take(moveKey(entry));
        // The factory reads input by reference, which holds only within this pass of the loop. For
        // a row just made, the setInput that follows finds an equal input and returns; for a kept
        // row it brings the new data.
        MoveRow *row = m_rowList.ensure(key, [this, &input] { return new MoveRow(input, m_rows); });
        row->setInput(input);
        // Shown now rather than on the layout's later turn, so the card's new height is known at once.
        row->show();
    }
    m_rowList.reconcile(keys.list());
    // The rows go one way at a width: all beside what the rivals did while every rival's name and
    // detail fit there whole, else all stacked.
    const QList<MoveRow *> rows = m_rowList.widgets();
    // If two rows need 210 and 260, both get 260 and change over at the same width.
    int whoWidth = 0;
    for (const MoveRow *row : rows)
        whoWidth = std::max(whoWidth, row->whoWidth());
    for (MoveRow *row : rows)
        row->setWhoBesideFrom(whoWidth);
    m_footer->raise(); // read after the rows, however they were placed
    // The line parts the rows from the toggle, so it goes when the collapsed list is empty
    // although the card has moves.
    m_footerLine->setVisible(!shown.isEmpty());
    // Asked of the whole list and without m_showAll, so the toggle stays while the list is open
    // and can close it again.
    m_footer->setVisible(movesNeedToggle(m_input.moves, m_initial));
}

void RivalMoves::setShowAll(bool showAll)
{
    if (showAll == m_showAll)
        return;
    // Stored before the toggle is set: setChecked emits toggled, which calls this method again,
    // and that inner call must find the value equal and return. Stored later, the inner call would
    // do all the work itself and showAllChanged would go out twice.
    m_showAll = showAll;
    // After a click the toggle already has the new state; a call from code finds it behind.
    if (m_toggle->isChecked() != showAll)
        m_toggle->setChecked(showAll);
    showMoves();
    emit showAllChanged(showAll);
}

} // namespace velmora::opportunities

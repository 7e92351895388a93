/*
 * Lays out the table's header and its painted keyword rows, which line up because both take their
 * column widths from the same kind of needs. In a row, the input becomes a face, and face, needs
 * and size become a geometry that painting, tips and accessible pieces all read. That geometry is
 * cached and dropped when the input or needs change. A row that is not visible puts off placing
 * its pieces until it is resized or shown.
 */
#include "pages/opportunities/KeywordRow.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/FocusRing.h"
#include "design/Headers.h"
#include "design/Palette.h"
#include "design/PaintedTargets.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/shared/RankChip.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace velmora::opportunities {

// The stretch goes on the side away from the content: before it for right alignment, after it for
// left, and on both sides for centred, where the two share the spare width equally.
QWidget *oppColumnCell(QWidget *content, int width, Qt::Alignment alignment, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    cell->setFixedWidth(width);
    auto *row = bareRow(cell, 0);
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter))
        row->addStretch(1);
    content->setParent(cell);
    row->addWidget(content, 0, Qt::AlignVCenter);
    if (alignment & (Qt::AlignLeft | Qt::AlignHCenter))
        row->addStretch(1);
    return cell;
}

// The header's row cuts the title cells to the widths the rows' columns have at its width before it
// places them.
class TableHeader::Row final : public QHBoxLayout
{
public:
    explicit Row(TableHeader *header) : QHBoxLayout(header), m_header(header) {}

    void setGeometry(const QRect &rect) override
    {
        // Passes the header's full width, as setColumnNeeds does, so both routes arrive at the
        // same columns.
        m_header->placeColumns(m_header->width());
        QHBoxLayout::setGeometry(rect);
    }

private:
    TableHeader *m_header;
};

TableHeader::TableHeader(bool showIcons, QWidget *parent) : QWidget(parent), m_showIcons(showIcons)
{
    setObjectName(QStringLiteral("oppTableHeader"));
    auto *row = new Row(this);
    // Keeps the layout from imposing its own size limits on the header, whose cells are resized to
    // suit whatever width it is given.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->setSpacing(oppColumn::spacing);
    row->setContentsMargins(4, 9, 4, 9);
    // Stands in for the rows' icon, so that the "Search" title starts where their text does.
    if (showIcons) {
        auto *spacer = new QWidget(this);
        spacer->setFixedSize(oppColumn::icon, 1);
        row->addWidget(spacer);
    }
    // The stretch factor gives this title the width left over by the fixed cells.
    row->addWidget(makeColumnLabel(QStringLiteral("Search"), this), 1);
    std::size_t column = 0;
    // Each call fills the next slot of m_titles and m_cells, so the order of the calls is the
    // column order. It has to match the order in OppColumnNeeds and oppColumnWidths, with one call
    // per column, because the loops below run over all oppColumn::count slots.
    const auto titled = [this, row, &column](const QString &title, int width, Qt::Alignment alignment, const QString &tip) {
        TextLabel *label = makeColumnLabel(title);
        label->setAlignment(alignment | Qt::AlignVCenter);
        QWidget *cell = oppColumnCell(label, width, alignment, this);
        cell->setToolTip(plainToolTip(tip));
        row->addWidget(cell);
        m_titles[column] = label;
        m_cells[column++] = cell;
    };
    titled(QStringLiteral("You"), oppColumn::you, Qt::AlignHCenter, QStringLiteral("Your median rank over the last five days"));
    titled(QStringLiteral("Demand"), oppColumn::demand, Qt::AlignLeft,
           QStringLiteral("How early Apple suggests it as people type: the earlier, the more it's searched"));
    titled(QStringLiteral("To beat"), oppColumn::toBeat, Qt::AlignLeft,
           QStringLiteral("Ratings of the other apps at #1, #2 and #3"));
    titled(QStringLiteral("Names"), oppColumn::names, Qt::AlignRight,
           QStringLiteral("Apps in the top 5 with the search as an exact phrase in their name"));
    titled(QStringLiteral("Listed"), oppColumn::listed, Qt::AlignLeft,
           QStringLiteral("Whether your title, subtitle and keywords field have the search's words"));
}

// Asks the labels and not their cells, since the cells have fixed widths that say nothing about
// the room a title wants.
OppColumnNeeds TableHeader::titleNeeds() const
{
    OppColumnNeeds needs;
    for (std::size_t i = 0; i < oppColumn::count; ++i)
        needs.cells[i] = m_titles[i]->sizeHint().width();
    return needs;
}

void TableHeader::setColumnNeeds(const OppColumnNeeds &needs)
{
    if (m_needs == needs)
        return;
    m_needs = needs;
    // New needs alone do not resize the header, so the cells are cut here rather than at the next
    // layout pass.
    placeColumns(width());
}

void TableHeader::placeColumns(int width)
{
    // Until needs arrive the cells keep the widths given in the constructor.
    if (!m_needs)
        return;
    const std::array<int, oppColumn::count> widths = oppColumnWidths(*m_needs, m_showIcons, width);
    for (std::size_t i = 0; i < oppColumn::count; ++i)
        m_cells[i]->setFixedWidth(widths[i]);
}

KeywordRow::KeywordRow(const Input &input, QWidget *parent) : QAbstractButton(parent), m_input(input)
{
    setObjectName(QStringLiteral("keywordRow"));
    setCursor(Qt::PointingHandCursor);
    // The row is the one Tab stop; its painted pieces only name what it shows.
    setFocusPolicy(Qt::StrongFocus);
    m_targets = new PaintedTargets(this, {});
    // Not fixed in height: a layout caps a fixed widget at its one-line height, and a stacked row is
    // taller.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth, without which a stacked row would be given its one-line
    // height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    repaintOnAppIcons(this);
    connect(m_targets, &PaintedTargets::changed, this, qOverload<>(&QWidget::update));
    // Called directly because setInput would ignore an equal input. The row is not visible yet, so
    // this prepares the face and leaves the pieces for later.
    showInput();
}

void KeywordRow::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

void KeywordRow::setColumnNeeds(const OppColumnNeeds &needs)
{
    if (m_tableNeeds == needs)
        return;
    m_tableNeeds = needs;
    relayout();
}

void KeywordRow::showInput()
{
    // The face comes first: the size hints and the geometry that relayout refreshes are read from
    // it.
    m_face = keywordRowFace(m_input);
    setAccessibleName(m_input.row.term);
    relayout();
}

void KeywordRow::relayout()
{
    // Asked even where the hint stays: a stacked row's height follows its face and the table's needs.
    updateGeometry();
    // geometry() checks only the size, so a change of face or needs at the same size has to drop
    // the cache here.
    m_geometry.reset();
    // A hidden row places its pieces when it is shown: until then its size and the table's needs are
    // still to come, and nothing reads them.
    if (isVisible())
        placePieces();
    else
        m_piecesPlaced = false;
    update();
}

// The reference points into the cache and holds until relayout resets it or a call at another size
// replaces it.
const KeywordRowGeometry &KeywordRow::geometry()
{
    if (!m_geometry || m_geometry->size != size())
        m_geometry = keywordRowGeometry(m_face, needs(), size());
    return *m_geometry;
}

// Describes the painted parts to m_targets under keys that must differ within a row. The "rival:"
// and "word:" prefixes keep free text apart from the fixed keys: a listing word "rank" becomes
// "word:rank" and does not clash with the rank chip.
void KeywordRow::placePieces()
{
    m_piecesPlaced = true;
    const KeywordRowGeometry &at = geometry();
    std::vector<PaintedTarget> pieces;
    const auto add = [&pieces](const QString &key, const QRect &rect, const QString &name, const QString &tip, QAccessible::Role role) {
        pieces.push_back({key, rect, name, tip, role, false, QString()});
    };
    if (m_face.hasApp)
        add(QStringLiteral("app"), at.appIcon, m_face.appName, plainToolTip(m_face.appName), QAccessible::Graphic);
    add(QStringLiteral("term"), at.term, m_face.term.text(), QString(), QAccessible::StaticText);
    add(QStringLiteral("rank"), at.rankChip, RankChip::text(m_face.median), m_face.rankHelp, QAccessible::StaticText);
    if (m_face.today)
        add(QStringLiteral("today"), at.today, m_face.today->text(), m_face.rankHelp, QAccessible::StaticText);
    add(QStringLiteral("dots"), at.dots, m_face.dotsHelp, plainToolTip(m_face.dotsHelp), QAccessible::Graphic);
    add(QStringLiteral("demand"), at.demand, m_face.demand.text(), m_face.demandHelp, QAccessible::StaticText);
    if (m_face.rivals.empty())
        add(QStringLiteral("none"), at.none, m_face.none.text(), QString(), QAccessible::StaticText);
    // The geometry may hold fewer places than the face has rivals, so the shorter list sets the
    // end: 3 rivals with 2 places give 2 pieces.
    for (std::size_t i = 0; i < m_face.rivals.size() && i < at.rivals.size(); ++i) {
        const RowRival &rival = m_face.rivals[i];
        add(QStringLiteral("rival:") + rival.key, at.rivals[i].chip, rival.count.text(), rival.help, QAccessible::StaticText);
    }
    add(QStringLiteral("exact"), at.exact, m_face.exact.text(), QString(), QAccessible::StaticText);
    // Only the text is left out for a missing listing; the words below are added from their own
    // list in either case.
    if (m_face.listing != ListingCellContent::Kind::missing)
        add(QStringLiteral("listing"), at.listingText, m_face.listingText.text(), m_face.listingHelp, QAccessible::StaticText);
    for (std::size_t i = 0; i < m_face.words.size() && i < at.words.size(); ++i)
        add(u"word:" + m_face.words[i].word, at.words[i], m_face.words[i].word, m_face.listingHelp, QAccessible::StaticText);
    m_targets->setTargets(std::move(pieces));
}

// The height is that of a row on one line; the height of a stacked row comes from heightForWidth.
QSize KeywordRow::sizeHint() const
{
    return {oppRowHintWidth(needs(), m_face.hasApp), m_face.height};
}

QSize KeywordRow::minimumSizeHint() const
{
    return {oppRowNarrowestWidth(needs(), m_face.hasApp), m_face.height};
}

int KeywordRow::heightForWidth(int width) const
{
    return keywordRowHeight(m_face, needs(), width);
}

bool KeywordRow::event(QEvent *event)
{
    // The pieces show their own tips first; the rest of a cell shows the cell's.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const KeywordRowGeometry &at = geometry();
        for (const auto &[cell, tip] : {std::pair(at.rankCell, m_face.rankHelp), std::pair(at.demandCell, m_face.demandHelp),
                                        std::pair(at.listingCell, m_face.listingHelp)}) {
            // A cell with an empty tip falls through to the base class. Giving showText the cell's
            // rectangle makes the tip vanish once the pointer leaves that cell.
            if (!tip.isEmpty() && cell.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), tip, this, cell);
                return true;
            }
        }
    }
    return QAbstractButton::event(event);
}

void KeywordRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Filled first so that the row's content is painted over the tint.
    if (m_hover)
        painter.fillRect(rect(), RDColor::accentSoft.color(0.5));
    paintKeywordRow(painter, m_face, geometry());
    if (showsFocusRing(this))
        paintFocusRing(painter, QRectF(rect()), 6);
}

void KeywordRow::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // size() is already the new one here, so geometry() recomputes. This also marks the pieces as
    // placed, which spares showEvent the same work.
    placePieces();
}

void KeywordRow::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    // Catches a row whose input or needs changed while it was hidden and that was shown again
    // without a resize.
    if (!m_piecesPlaced)
        placePieces();
}

void KeywordRow::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void KeywordRow::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace velmora::opportunities

/*
 * Shows the tracked rivals as a grid of cards painted in one widget, without a child widget for
 * each card. setInput() makes a card for each pair and measures its height, and layoutCards()
 * turns the current width into rectangles for every part. Painting, tooltips, context menus and
 * the pressable targets all read those stored rectangles, so a layout has to come before any of
 * them. A press arrives as a text key, which pressed() matches back to its card.
 */
#include "pages/competitors/AlsoTrackedGrid.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CardPainter.h"
#include "design/Fonts.h"
#include "design/LineText.h"
#include "design/PaintedTargets.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Popups.h"
#include "design/PointToolTip.h"
#include "design/Symbols.h"
#include "pages/competitors/RivalMenu.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace velmora::competitors {

namespace {

constexpr int kGridColumnWidth = 300;
constexpr int kGridSpacing = 12;
// The cell includes the room for the card's shadow, so the content is set in by that margin and by
// 14 of visible padding.
constexpr int kTrackedPadding = 14 + kCardShadowMargin;
constexpr int kTrackedRowSpacing = 10;
constexpr int kTrackedNameGap = 10 + 6 + 10; // the row's spacing on both sides of a 6-wide gap
constexpr int kOwnerIconSide = 18;
constexpr int kTrackedIconSide = 34;

// Measuring and painting share this one font, so the name's rectangle fits the text drawn in it.
// It is made at the first call rather than while the program loads.
const QFont &nameFont()
{
    static const QFont font = uiFont(13, QFont::DemiBold);
    return font;
}

constexpr QSize kMoreButtonSize(24, 24);

// Where the focus ring of a painted control goes: around it, inside the card's padding.
QRectF focusRingRect(const QRect &control)
{
    return QRectF(control).adjusted(-3, -2, 3, 2);
}

} // namespace

AlsoTrackedGrid::AlsoTrackedGrid(OpenCompetitor open, const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_open(std::move(open))
    , m_context(context)
    , m_targets(new PaintedTargets(this, [this](const PaintedTarget &target, QPoint at) { pressed(target.key, at); }))
{
    setAccessibleName(QStringLiteral("Also tracked"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not call heightForWidth(), and the grid could not
    // grow taller as it loses columns.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    repaintOnAppIcons(this);
    // A target change, such as hover or focus, shows only in what this widget paints, so it has to
    // repaint. qOverload<>() picks the update() that takes no arguments.
    connect(m_targets, &PaintedTargets::changed, this, qOverload<>(&QWidget::update));
}

// The other constructor runs first, so m_targets exists by the time setInput() lays out the cards.
AlsoTrackedGrid::AlsoTrackedGrid(const QList<RivalPair> &pairs, bool severalApps, OpenCompetitor open, const PageContext &context,
                                 QWidget *parent)
    : AlsoTrackedGrid(std::move(open), context, parent)
{
    setInput({ pairs, severalApps });
}

// Both ids are needed, because one rival can be tracked for several apps: app a1 and app a2 with
// rival r7 give a1/r7 and a2/r7.
QString AlsoTrackedGrid::cardKey(const RivalPair &pair)
{
    return pair.app.id + QLatin1Char('/') + pair.rival.id;
}

void AlsoTrackedGrid::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    // Noted before the cards are cleared, for the comparison at the end. Comparing the lists
    // covers the number of cards as well as each height.
    std::vector<int> heightsBefore;
    for (const Card &card : m_cards)
        heightsBefore.push_back(card.height);
    m_cards.clear();
    m_cards.reserve(std::size_t(input.pairs.size()));
    for (const RivalPair &pair : input.pairs) {
        Card card;
        card.pair = pair;
        card.showsOwner = input.severalApps;
        // A pair without a week leaves the card's week empty, and cardParts() then gives it no
        // second block.
        if (pair.week)
            card.week.emplace(*pair.week);
        // A card is as tall at every width: its rows do not wrap. Measured once here, not at every ask.
        card.height = cardParts(card, QRect(0, 0, kGridColumnWidth, 0)).card.height();
        m_cards.push_back(std::move(card));
    }
    std::vector<int> heightsAfter;
    for (const Card &card : m_cards)
        heightsAfter.push_back(card.height);
    // Cards of the same heights keep the grid's height: only a repaint is due.
    if (heightsAfter != heightsBefore)
        updateGeometry();
    // With a width, the cards are laid out right away so that the targets match the new pairs.
    // Without one, -1 equals no real width, which makes paintEvent() do the layout later.
    if (width() > 0)
        layoutCards();
    else
        m_laidOutWidth = -1;
    update();
}

int AlsoTrackedGrid::cardHeight(const Card &card) const
{
    return card.height;
}

// Works out where everything in one card goes. Only the cell's left, top and width are read; the
// height is a result, which is why setInput() can measure with a cell of height 0.
AlsoTrackedGrid::Parts AlsoTrackedGrid::cardParts(const Card &card, const QRect &cell) const
{
    const int nameHeight = QFontMetrics(nameFont()).height();
    Parts parts;
    const int left = cell.left() + kTrackedPadding;
    // QRect::right() is the last pixel inside, one less than left plus width. A cell at 0 that is
    // 300 wide has right() 299, so 1 is added to get the true edge.
    const int right = cell.right() + 1 - kTrackedPadding;
    const int width = std::max(right - left, 0);
    int y = cell.top() + kTrackedPadding;

    const QSize openSize = openLinkSize();
    const QSize moreSize = kMoreButtonSize;
    // The tallest part sets the row's height and the others are centred in it. In a row 34 high,
    // the 18-high owner icon starts (34 - 18) / 2 = 8 below the top.
    const int rowHeight = std::max({ kTrackedIconSide, card.showsOwner ? kOwnerIconSide : 0, nameHeight, openSize.height(), moreSize.height() });
    // Reads y by reference, so y must not move on until every part of this row is placed.
    const auto centred = [&](int x, int w, int h) { return QRect(x, y + (rowHeight - h) / 2, w, h); };
    int x = left;
    if (card.showsOwner) {
        parts.ownerIcon = centred(x, kOwnerIconSide, kOwnerIconSide);
        x += kOwnerIconSide + kTrackedRowSpacing;
    }
    parts.icon = centred(x, kTrackedIconSide, kTrackedIconSide);
    x += kTrackedIconSide + kTrackedRowSpacing;
    // The controls are placed from the right edge inwards and the icons from the left. The name
    // gets what remains between them, down to zero in a narrow cell.
    parts.more = centred(right - moreSize.width(), moreSize.width(), moreSize.height());
    parts.open = centred(parts.more.left() - kTrackedRowSpacing - openSize.width(), openSize.width(), openSize.height());
    parts.name = centred(x, std::max(parts.open.left() - kTrackedNameGap - x, 0), nameHeight);
    y += rowHeight;

    if (card.week) {
        y += 8;
        parts.week = QRect(left, y, width, card.week->height());
        y += parts.week.height();
    }
    // The height is what the rows took plus the padding below, whatever the cell's own height was.
    parts.card = QRect(cell.left(), cell.top(), cell.width(), y + kTrackedPadding - cell.top());
    return parts;
}

// Uses the same columns and card heights as layoutCards(), so the height promised to the parent
// layout is the height the cells need.
int AlsoTrackedGrid::heightForWidth(int width) const
{
    const AdaptiveColumns columns = adaptiveColumns(width, kGridColumnWidth, kGridSpacing);
    std::vector<QSizeF> sizes;
    sizes.reserve(m_cards.size());
    for (const Card &card : m_cards)
        sizes.emplace_back(columns.width, cardHeight(card));
    return qCeil(adaptiveGridHeight(columns, kGridSpacing, sizes));
}

// Prefers a single column and the height that all cards take when stacked in it.
QSize AlsoTrackedGrid::sizeHint() const
{
    return QSize(kGridColumnWidth, heightForWidth(kGridColumnWidth));
}

QSize AlsoTrackedGrid::minimumSizeHint() const
{
    return QSize(kGridColumnWidth, 0);
}

// Sets every card's rectangles for the current width and then the targets made from them. It must
// run again after any change of the cards or the width.
void AlsoTrackedGrid::layoutCards()
{
    m_laidOutWidth = width();
    const AdaptiveColumns columns = adaptiveColumns(width(), kGridColumnWidth, kGridSpacing);
    std::vector<QSizeF> sizes;
    sizes.reserve(m_cards.size());
    for (const Card &card : m_cards)
        sizes.emplace_back(columns.width, cardHeight(card));
    const std::vector<QRectF> cells = adaptiveGridCells(columns, kGridSpacing, kGridSpacing, sizes);
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        Card &card = m_cards[i];
        // Cell i belongs to card i, as the sizes were listed in card order. This replaces all the
        // parts, so those of the week are copied in again below.
        card.parts = cardParts(card, cells[i].toRect());
        if (card.week) {
            // The week's texts are cut to their laid-out widths here, once, rather than at every paint.
            card.week->layout(card.parts.week);
            // Read only after layout() above, which places these parts for the new rectangle.
            const WeekParts &week = card.week->parts();
            card.parts.badge = week.badge;
            card.parts.quiet = week.quiet;
            card.parts.bar = week.bar;
            card.parts.line = week.line;
            card.parts.chips = week.chips;
        }
    }
    std::vector<PaintedTarget> targets;
    targets.reserve(m_cards.size() * 3);
    for (const Card &card : m_cards) {
        const QString key = cardKey(card.pair);
        // The owner icon is a target for its name, given as a tooltip and to assistive tools.
        // pressed() has no branch for its key, so pressing it does nothing.
        if (card.showsOwner)
            targets.push_back({ key + QStringLiteral("/owner"), card.parts.ownerIcon, card.pair.app.name, plainToolTip(card.pair.app.name),
                                QAccessible::Graphic, false });
        targets.push_back({ key + QStringLiteral("/open"), card.parts.open, QStringLiteral("Their ranks"),
                            plainToolTip(QStringLiteral("See how ") + card.pair.rival.name + QStringLiteral(" ranks on your keywords")),
                            QAccessible::Link, true });
        targets.push_back({ key + QStringLiteral("/more"), card.parts.more, card.pair.rival.name + QStringLiteral(" options"),
                            QStringLiteral("App Store page, Not a rival, Remove"), QAccessible::ButtonMenu, true });
    }
    // The whole list is handed over at once, after the last card has its final rectangles.
    m_targets->setTargets(std::move(targets));
}

// Builds each card's keys again and compares them, so targets need not carry an index. A key that
// matches no card is ignored, and so is "/open" when no callback was given.
void AlsoTrackedGrid::pressed(const QString &key, QPoint at)
{
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const QString card = cardKey(m_cards[i].pair);
        if (key == card + QStringLiteral("/open")) {
            if (m_open)
                m_open(m_cards[i].pair.rival);
            return;
        }
        if (key == card + QStringLiteral("/more")) {
            openMenu(qsizetype(i), at);
            return;
        }
    }
}

// Opens the rival's menu at a point on the screen; card must be an index into m_cards. A menu
// still open is closed first, so there is one at a time.
QMenu *AlsoTrackedGrid::openMenu(qsizetype card, QPoint globalPos)
{
    if (m_menu)
        m_menu->close();
    PopupMenu filled(*this);
    fillRivalMenu(filled, m_cards.at(std::size_t(card)).pair.rival, m_context);
    QMenu *menu = filled.takeInto(this);
    // popup() returns while the menu is still open, so the menu deletes itself on closing. The
    // returned pointer must not be used after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;
    menu->popup(globalPos);
    return menu;
}

void AlsoTrackedGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Done at once and not left to the next paint, because the targets must fit the new width as
    // well.
    layoutCards();
}

// Tests the visible panel, not the whole cell, so the shadow and the gaps between cards give -1.
qsizetype AlsoTrackedGrid::cardAt(const QPoint &pos) const
{
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        if (cardPanelRect(QRectF(m_cards[i].parts.card)).contains(pos))
            return qsizetype(i);
    }
    return -1;
}

QString AlsoTrackedGrid::toolTipAt(const QPoint &pos) const
{
    const qsizetype at = cardAt(pos);
    if (at < 0)
        return {};
    const Card &card = m_cards[std::size_t(at)];
    // The week answers for its own parts; a card without one has no tip from here.
    return card.week ? card.week->toolTipAt(pos) : QString();
}

// The tip depends on the point under the mouse, so the request is answered here instead of with
// one text for the widget.
bool AlsoTrackedGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        return answerPointToolTip(this, help, toolTipAt(help->pos()));
    }
    return QWidget::event(event);
}

void AlsoTrackedGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const qsizetype at = cardAt(event->pos());
    if (at < 0) {
        // An ignored event goes on to the parent, which can offer its own menu for the space
        // between cards.
        event->ignore();
        return;
    }
    openMenu(at, event->globalPos());
}

void AlsoTrackedGrid::paintControls(QPainter &painter, const Card &card) const
{
    const Parts &parts = card.parts;
    if (card.showsOwner)
        paintAppIcon(painter, QRectF(parts.ownerIcon), appIconUrl(card.pair.app.iconUrl));
    const QString key = cardKey(card.pair);
    // Empty when no target shows a focus ring. An empty optional equals no key, so the loop below
    // then draws none.
    const std::optional<QString> focused = m_targets->focusRing();
    // Pen, brush and render hint change below. Restoring them lets paintEvent() carry on with the
    // next card from the state it set up.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // "Their ranks ›" in the accent colour, a little lighter under the pointer.
    paintOpenLink(painter, QRectF(parts.open), RDColor::accent.color(m_targets->hovered() == key + QStringLiteral("/open") ? 0.8 : 1.0));
    drawSymbol(painter, QStringLiteral("ellipsis"), QRectF(parts.more), 14, RDColor::secondary.color());
    for (const auto &[suffix, rect] : { std::pair { QStringLiteral("/open"), parts.open }, std::pair { QStringLiteral("/more"), parts.more } }) {
        if (focused != key + suffix)
            continue;
        painter.setPen(QPen(RDColor::accent.color(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(focusRingRect(rect), 5, 5);
    }
    painter.restore();
}

void AlsoTrackedGrid::paintEvent(QPaintEvent *event)
{
    // Catches cards that arrived while the widget had no width, which setInput() marks with -1.
    if (m_laidOutWidth != width())
        layoutCards();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const CardLook look = restingCardLook(16);
    for (const Card &card : m_cards) {
        // Skips cards outside the area to be repainted, so a hover on one card need not draw the
        // whole grid if only that part is due.
        if (!event->rect().intersects(card.parts.card))
            continue;
        paintCachedCard(painter, card.parts.card, look);
        paintAppIcon(painter, QRectF(card.parts.icon), appIconUrl(card.pair.rival.iconUrl));
        painter.setPen(RDColor::ink.color());
        drawLineText(painter, QRectF(card.parts.name), Qt::AlignLeft | Qt::AlignVCenter, card.pair.rival.name, nameFont());
        if (card.week)
            card.week->paint(painter);
        // Painted last, so the controls and their focus ring lie on top of the card.
        paintControls(painter, card);
    }
}

} // namespace velmora::competitors

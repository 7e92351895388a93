/*
 * Builds, paints and drives the navigation column: app tiles on top, then page rows and stage
 * headers, with the account bar beneath. State flows one way: setModel hands in a model, the
 * update methods push it into widgets built earlier, and clicks and arrow keys go out through
 * SidebarActions without marking a page or app as chosen here. The keyboard's place is held in
 * m_zone, m_index and m_ring, which the key, focus and click handlers share. showRing turns that
 * place into the drawn ring and the focus news for assistive tools, so a change to it has to be
 * followed by showRing.
 */
#include "window/Sidebar.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/PressableAccessible.h"
#include "design/SlimScrollBar.h"
#include "design/Symbols.h"
#include "design/WidgetColours.h"
#include "window/StageViews.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace velmora {

namespace {

// The alpha is a share of 255: 0.06 gives 15 on a dark background and 0.05 gives 13 on a light
// one, so the colour behind stays visible.
QColor hoverFill()
{
    return isDarkAppearance() ? QColor(255, 255, 255, qRound(0.06 * 255)) : QColor(18, 20, 43, qRound(0.05 * 255));
}

// Shared by the grid's placer and the arithmetic in moveVertically. The two must agree, or Up and
// Down would land on a tile that isn't above or below the current one.
constexpr int kTilesPerRow = 5;

const QString kAllTile = QStringLiteral("all");
const QString kAddTile = QStringLiteral("add");

// The prefix keeps app ids apart from the two fixed keys: an app whose id is "add" gets "app:add"
// and can't take the add tile's place.
QString appTileKey(const QString &appId)
{
    return QStringLiteral("app:") + appId;
}

// Whether a sidebar item is on: the open page's row or stage header, the chosen app's tile.
std::optional<bool> sidebarItemOn(const QObject *item)
{
    if (const auto *row = qobject_cast<const SidebarRow *>(item))
        return row->isOn();
    if (const auto *tile = qobject_cast<const SidebarTile *>(item))
        return tile->isOn();
    if (const auto *head = qobject_cast<const StageHeader *>(item))
        return head->isOn();
    // Nothing, as opposed to false, means that the object is no sidebar item.
    // sidebarItemAccessible uses this as its type test.
    return std::nullopt;
}

// A row, stage header or tile as assistive tools read it: pressable, marked selected while it is on,
// and focused while it is the item the keyboard is on. A stage header is also a heading.
class SidebarItemAccessible final : public PressableAccessible
{
public:
    explicit SidebarItemAccessible(QAbstractButton *item)
        : PressableAccessible(item, qobject_cast<StageHeader *>(item) ? QAccessible::Heading : QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        // The rows and tiles refuse Qt's own focus and the sidebar holds it for them, so the focus
        // flags are set by hand here instead of being taken from the widget.
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = sidebarItemOn(object()).value_or(false);
        state.focusable = true;
        const Sidebar *sidebar = nullptr;
        // Climbs the parents to the sidebar that owns the item and asks it where the keyboard is.
        // An item outside a sidebar reads as not focused.
        for (const QWidget *at = widget(); at && !sidebar; at = at->parentWidget())
            sidebar = qobject_cast<const Sidebar *>(at);
        state.focused = sidebar && sidebar->keyboardItem() == widget();
        return state;
    }
};

QAccessibleInterface *sidebarItemAccessible(const QString &, QObject *object)
{
    // Qt offers objects of other kinds to this factory too. Returning null passes them on to the
    // other factories, and the cast below holds because the types that get past this test are
    // buttons.
    if (!sidebarItemOn(object))
        return nullptr;
    return new SidebarItemAccessible(static_cast<QAbstractButton *>(object));
}

// Tells assistive tools that an item turned on or off.
void announceSelected(QWidget *item, bool on)
{
    // The event carries which flags changed, not their new values, so `selected` is set here also
    // when the item turns off. Tools then read the new value through state(), which is why callers
    // change the item before they announce it.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(item, changed);
    QAccessible::updateAccessibility(&event);
    if (on) {
        QAccessibleEvent selection(item, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
    }
}

} // namespace

DynamicColor Sidebar::stepTint(FunnelStep step)
{
    return funnelStepColor(step);
}

SidebarRow::SidebarRow(AppSection page, DynamicColor tint, DynamicColor fill, bool on, QWidget *parent)
    : QAbstractButton(parent)
    , m_page(page)
    , m_tint(tint)
    , m_fill(fill)
    , m_on(on)
{
    setObjectName(QStringLiteral("row-") + rawValue(page));
    setText(sectionTitle(page));
    setAccessibleName(sectionTitle(page));
    // Has Qt repaint the row when the pointer enters or leaves. The hover fill in paintEvent
    // depends on that.
    setAttribute(Qt::WA_Hover);
    // Keeps the focus on the sidebar, where keyPressEvent handles the keys and keyboardItem tests
    // hasFocus().
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(28);
}

void SidebarRow::setOn(bool on)
{
    // updateRows calls this for each row on every new model, so without this test unchanged rows
    // would repaint and be announced again.
    if (on == m_on)
        return;
    m_on = on;
    update();
    announceSelected(this, on);
}

void SidebarRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Being on wins over hovering: a selected row keeps its solid fill under the pointer, and its
    // symbol and title turn white to stand out from it.
    if (m_on || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_on ? m_fill.color() : hoverFill());
        painter.drawRoundedRect(box, 7, 7);
    }
    drawSymbol(painter, sectionSymbol(m_page), QRectF(8, 4, 20, 20), 13, m_on ? QColor(Qt::white) : m_tint.color());
    painter.setPen(m_on ? QColor(Qt::white) : RDColor::ink.color());
    painter.setFont(uiFont(13, m_on ? QFont::DemiBold : QFont::Normal));
    // The title starts at 36, past the symbol, and leaves 8 free on the right: a row 200 wide
    // gives it 156.
    painter.drawText(QRectF(36, 0, width() - 44, height()), Qt::AlignVCenter | Qt::AlignLeft, sectionTitle(m_page));
}

SidebarTile::SidebarTile(Kind kind, QList<std::optional<QUrl>> icons, bool on, const QString &help, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_icons(std::move(icons))
    , m_on(on)
{
    setToolTip(plainToolTip(help));
    setAccessibleName(help);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(38, 38);
}

void SidebarTile::setState(QList<std::optional<QUrl>> icons, bool on, const QString &help)
{
    // The accessible name doubles as the stored help text, as the two are always set together.
    // Leaving early spares the tile a repaint when a model brings nothing new for it.
    if (icons == m_icons && on == m_on && help == accessibleName())
        return;
    m_icons = std::move(icons);
    // Worked out before m_on is overwritten, while the announcement waits until the new state is
    // in place, since assistive tools read it back through isOn().
    const bool turned = on != m_on;
    m_on = on;
    setToolTip(plainToolTip(help));
    setAccessibleName(help);
    update();
    if (turned)
        announceSelected(this, on);
}

void SidebarTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner(4, 4, 30, 30);
    if (m_kind == Kind::add) {
        const bool hovering = underMouse();
        if (hovering) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(hoverFill());
            painter.drawRoundedRect(inner, 7, 7);
        }
        QPen dashed(RDColor::muted.color(), 1.5);
        // Qt counts dash lengths in pen widths, so the division by the 1.5 pen turns them into
        // pixels: dashes of 3 with gaps of 2.5.
        dashed.setDashPattern({ 3 / 1.5, 2.5 / 1.5 });
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        // Half the pen's width on each side, so that the stroke's outer edge falls on the edge of
        // `inner` instead of outside it.
        painter.drawRoundedRect(inner.adjusted(0.75, 0.75, -0.75, -0.75), 7, 7);
        drawSymbol(painter, QStringLiteral("plus"), inner, 13, hovering ? RDColor::ink.color() : RDColor::secondary.color());
        return;
    }
    if (m_kind == Kind::allApps) {
        // Two icons overlapping from the top left to the bottom right.
        const std::optional<QUrl> first = m_icons.value(0);
        const std::optional<QUrl> second = m_icons.value(1);
        // The second icon is painted first so that the first lies on top. They span 13 to 34 and 4
        // to 25 on both axes and so share 12 pixels. A list with fewer than two icons yields empty
        // values here rather than an out-of-range read.
        paintAppIcon(painter, QRectF(inner.x() + 9, inner.y() + 9, 21, 21), second);
        paintAppIcon(painter, QRectF(inner.x(), inner.y(), 21, 21), first);
    } else {
        paintAppIcon(painter, inner, m_icons.value(0));
    }
    if (m_on) {
        painter.setPen(QPen(RDColor::accent.color(), 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the 2 pixel pen, the line covers the outer 2 pixels of the tile. The icon
        // begins at 4, which leaves a gap of 2 between them.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 11, 11);
    }
}

Sidebar::Sidebar(SidebarActions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_scroll(new QScrollArea(this))
    , m_outer(new QVBoxLayout(this))
    , m_ringView(new FocusRingOverlay(this))
{
    // A static local, so the factory is installed once per process however many sidebars are made.
    static const bool accessible = [] {
        QAccessible::installFactory(sidebarItemAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("sidebar"));
    setAccessibleName(QStringLiteral("Sidebar"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(214);
    setMaximumWidth(300);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the colour that the sidebar paints in its own paintEvent show through the scroll area.
    m_scroll->viewport()->setAutoFillBackground(false);
    useSlimScrollBar(m_scroll);
    m_outer->addWidget(m_scroll, 1);
    buildContent();
}

void Sidebar::setAccountBar(QWidget *bar)
{
    // The layout makes the bar a child of the sidebar, which then owns it. It gets no stretch, so
    // spare height goes to the scroll area above. zoneItems searches the bar through the plain
    // pointer kept here, so the bar must not be deleted on its own before the sidebar.
    m_outer->addWidget(bar);
    m_accountBar = bar;
}

void Sidebar::setModel(const SidebarModel &model)
{
    m_model = model;
    // Comes first because zoneItems goes by this visibility: hiding the body empties the tile and
    // page zones for the steps that follow.
    m_body->setVisible(!m_model.ownApps.isEmpty());
    updateHeader();
    updateTiles();
    updateRows();
    // Must run after updateTiles, as the index is clamped against the new tiles. The page zone
    // needs no such step, since its current item follows the selection and not m_index.
    if (m_zone != Zone::pages)
        enter(m_zone, m_index); // fewer tiles than before keep the current one in range
    showRing();
}

void Sidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::sidebar.color());
}

QList<QAbstractButton *> Sidebar::zoneItems(Zone zone) const
{
    QList<QAbstractButton *> items;
    switch (zone) {
    case Zone::tiles:
        // Asks whether the body would show if the sidebar did, so the answer is right even while
        // the sidebar itself is hidden.
        if (m_body->isVisibleTo(this)) {
            for (const QString &key : m_tiles.keys())
                items.append(m_tiles.find(key));
        }
        break;
    case Zone::pages:
        if (m_body->isVisibleTo(this)) {
            for (const auto &[page, item] : m_pageItems)
                items.append(item);
        }
        break;
    case Zone::account:
        if (m_accountBar) {
            for (QAbstractButton *button : m_accountBar->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
                if (button->isVisibleTo(m_accountBar))
                    items.append(button);
            }
            // Children come in the order they were added to the bar. Sorting by position makes
            // Left and Right follow what is seen on screen.
            std::sort(items.begin(), items.end(), [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
        }
        break;
    }
    return items;
}

QAbstractButton *Sidebar::selectedItem() const
{
    // No selection counts as the overview, and the wording page as the metadata row that leads to it.
    AppSection page = m_model.selection.value_or(AppSection::overview);
    if (page == AppSection::wording)
        page = AppSection::metadata;
    for (const auto &[itemPage, item] : m_pageItems) {
        if (itemPage == page)
            return item;
    }
    // A selected page without an item here falls back to the first item, so the keyboard still has
    // a place to start from.
    return m_pageItems.isEmpty() ? nullptr : m_pageItems.first().second;
}

QAbstractButton *Sidebar::currentItem() const
{
    // On the pages the selection is the keyboard's place, and m_index is ignored. In the other
    // zones an index past the end gives null, which callers have to expect.
    if (m_zone == Zone::pages)
        return m_body->isVisibleTo(this) ? selectedItem() : nullptr;
    return zoneItems(m_zone).value(m_index);
}

void Sidebar::enter(Zone zone, qsizetype index)
{
    // An empty zone leaves the place as it was, so callers can try a zone without asking first.
    // Clamping makes Left on the first item and Right on the last stay put: with 7 tiles, index 7
    // becomes 6.
    const QList<QAbstractButton *> items = zoneItems(zone);
    if (items.isEmpty())
        return;
    m_zone = zone;
    m_index = std::clamp<qsizetype>(index, 0, items.size() - 1);
}

bool Sidebar::moveVertically(int delta)
{
    switch (m_zone) {
    case Zone::account:
        // Going up from the account bar returns to the selected page, wherever it is in the list,
        // and not to the last row. The index passed has no effect there.
        if (delta < 0 && !zoneItems(Zone::pages).isEmpty())
            enter(Zone::pages, 0);
        return true;
    case Zone::tiles: {
        // With 8 tiles, Up from index 6 goes to 1. Down from 4 would reach 9, past the end, but a
        // further row exists, so it lands on 7. Down from 6 is already in the last row and leaves
        // for the pages. Up from the top row matches no branch and stays.
        const qsizetype next = m_index + delta * kTilesPerRow;
        if (delta < 0 && next >= 0)
            m_index = next;
        else if (delta > 0 && next < zoneItems(Zone::tiles).size())
            m_index = next;
        else if (delta > 0 && m_index / kTilesPerRow < (zoneItems(Zone::tiles).size() - 1) / kTilesPerRow)
            m_index = zoneItems(Zone::tiles).size() - 1; // the last row is shorter
        else if (delta > 0)
            enter(Zone::pages, 0);
        return true;
    }
    case Zone::pages:
        if (zoneItems(Zone::pages).isEmpty()) { // the apps went while the rows were current
            enter(Zone::account, 0);
            return true;
        }
        break;
    }
    const QAbstractButton *selected = selectedItem();
    // A non-null item means that m_pageItems isn't empty, so first() and last() may be read in
    // these two tests.
    if (selected && delta < 0 && selected == m_pageItems.first().second) {
        // Up from the first page: to the tile that is on, else the first.
        const QList<QAbstractButton *> tiles = zoneItems(Zone::tiles);
        qsizetype on = 0;
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            if (static_cast<SidebarTile *>(tiles.at(i))->isOn())
                on = i;
        }
        enter(Zone::tiles, on);
        return true;
    }
    if (selected && delta > 0 && selected == m_pageItems.last().second) {
        // Without usable buttons in the account bar, enter changes nothing and the last page stays
        // current. Returning here also keeps the selection from being asked to move past the end.
        enter(Zone::account, 0);
        return true;
    }
    // Only asks for the move. The current item changes when setModel brings the new selection. The
    // test matters because calling an empty std::function throws.
    if (m_actions.move)
        m_actions.move(delta);
    return true;
}

void Sidebar::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked out, so arrows and Enter that carry it count as plain keys. With
    // another modifier the switch gets 0, falls to its default, and the key goes on to QWidget.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    bool handled = plain;
    switch (plain ? event->key() : 0) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        moveVertically(event->key() == Qt::Key_Down ? 1 : -1); // handled also at either end
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (m_zone != Zone::pages)
            enter(m_zone, m_index + (event->key() == Qt::Key_Right ? 1 : -1));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // click() runs the same handlers as the pointer, so both ways of choosing an item lead to
        // the same action.
        if (QAbstractButton *item = currentItem())
            item->click();
        break;
    default:
        handled = false;
    }
    if (!handled) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Using the keys after a mouse click brings the ring back, even though the focus itself came
    // from the mouse.
    m_ring = true;
    showRing();
}

void Sidebar::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        m_ring = true;
        // Tabbing in starts at the selected page whatever zone was left before. Without apps there
        // are no pages, so the account bar takes over. The other reasons keep the old zone and
        // decide at most whether the ring shows.
        m_zone = Zone::pages;
        if (zoneItems(Zone::pages).isEmpty())
            enter(Zone::account, 0);
        break;
    case Qt::MouseFocusReason:
        m_ring = false;
        break;
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        m_ring = true;
        break;
    default: // back from a menu or another window: as it was
        break;
    }
    showRing();
}

void Sidebar::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // With the focus gone, showRing clears both the ring and the remembered announcement, so the
    // item is announced afresh on return. The zone and index are kept.
    showRing();
}

QAbstractButton *Sidebar::keyboardItem() const
{
    return hasFocus() ? currentItem() : nullptr;
}

void Sidebar::announce(QAbstractButton *item)
{
    if (item == m_announced)
        return;
    // Held as a QPointer, so it turns null if the tile is deleted, and a new tile at the same
    // address isn't mistaken for one already announced.
    m_announced = item;
    if (!item)
        return;
    QAccessibleEvent focus(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    if (sidebarItemOn(item).value_or(false)) {
        QAccessibleEvent selection(item, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
    }
}

void Sidebar::showRing()
{
    // Runs whether or not the ring shows: after a mouse click nothing is drawn, yet assistive
    // tools still need to know the current item.
    announce(keyboardItem());
    QAbstractButton *item = hasFocus() && m_ring ? currentItem() : nullptr;
    if (!item) {
        m_ringView->setTarget(nullptr, 0);
        return;
    }
    if (auto *tile = qobject_cast<SidebarTile *>(item)) {
        // Around the icon; on the chosen tile, outside the line it draws at its edge, so that the
        // focus reads as a second ring rather than as a thicker first one.
        if (tile->isOn())
            m_ringView->setTarget(tile, 11, FocusRingOn::surface, -3);
        else
            m_ringView->setTarget(tile, 8, FocusRingOn::surface, 3);
    } else if (auto *row = qobject_cast<SidebarRow *>(item)) {
        m_ringView->setTarget(row, 7, row->isOn() ? FocusRingOn::fill : FocusRingOn::surface);
    } else if (auto *head = qobject_cast<StageHeader *>(item)) {
        m_ringView->setTarget(head, 8, head->isOn() ? FocusRingOn::fill : FocusRingOn::surface);
    } else {
        m_ringView->setTarget(item, 6);
    }
    // Scrolls just enough to show the item with 8 pixels to spare above or below. Account bar
    // buttons lie outside the scrolled widget, and Qt ignores the call for them.
    m_scroll->ensureWidgetVisible(item, 0, 8);
}

void Sidebar::buildContent()
{
    // Has no parent until setWidget, at the end, hands it to the scroll area, which then owns it.
    auto *content = new QWidget;
    auto *outer = new QVBoxLayout(content);
    // The top margin keeps the header clear of the window's top edge, level with the page title.
    outer->setContentsMargins(12, 14, 12, 12);
    outer->setSpacing(0);
    // Without apps the sidebar shows nothing above the account bar.
    m_body = new QWidget(content);
    m_body->setVisible(false);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    outer->addWidget(m_body);
    outer->addStretch(1);

    m_header = new QLabel(m_body);
    m_header->setObjectName(QStringLiteral("sidebarHeader"));
    m_header->setTextFormat(Qt::PlainText);
    m_header->setFont(uiFont(17, QFont::DemiBold));
    m_header->setContentsMargins(8, 2, 8, 10);
    setWidgetColour(m_header, QPalette::WindowText, RDColor::ink);
    m_header->setMinimumWidth(0);
    column->addWidget(m_header);

    // Tiles, five to a row, left-aligned.
    m_tileGrid = new QGridLayout;
    m_tileGrid->setHorizontalSpacing(0);
    m_tileGrid->setVerticalSpacing(8);
    m_tileGrid->setContentsMargins(0, 0, 0, 14);
    auto *tileRow = new QHBoxLayout;
    tileRow->addLayout(m_tileGrid);
    tileRow->addStretch(1);
    column->addLayout(tileRow);
    // Must be set before the first updateTiles, which already makes a tile: with the model still
    // empty, that is the add tile alone.
    m_tiles.setPlacer(gridPlacer(m_tileGrid, kTilesPerRow));
    updateTiles();

    auto addRow = [this](QVBoxLayout *into, AppSection page, DynamicColor tint, DynamicColor fill) {
        auto *row = new SidebarRow(page, tint, fill, false, m_body);
        // The focus is taken first, since focusInEvent may still act on the old zone. The zone is
        // then moved to the pages, as the keyboard may have been on a tile, and the action comes
        // last because it can lead to a new model.
        connect(row, &QAbstractButton::clicked, this, [this, page] {
            setFocus(Qt::MouseFocusReason);
            m_zone = Zone::pages;
            m_actions.select(page);
        });
        into->addWidget(row);
        m_rows.append(row);
        m_pageItems.append({ page, row });
    };
    auto *top = new QVBoxLayout;
    top->setSpacing(2);
    addRow(top, AppSection::overview, RDColor::accent, RDColor::brandPurple);
    addRow(top, AppSection::releases, RDColor::accent, RDColor::brandPurple);
    column->addLayout(top);

    for (const SidebarGroup &group : sidebarGroups()) {
        auto *stack = new QVBoxLayout;
        stack->setSpacing(2);
        stack->setContentsMargins(0, 16, 0, 0);
        const AppSection stage = stagePage(group.stage);
        auto *head = new StageHeader(group.stage, std::nullopt, false, m_body);
        head->setObjectName(QStringLiteral("row-") + rawValue(stage));
        // Headers keep their height; a long list scrolls instead of squeezing them.
        head->setFixedHeight(head->sizeHint().height());
        connect(head, &QAbstractButton::clicked, this, [this, stage] {
            setFocus(Qt::MouseFocusReason);
            m_zone = Zone::pages;
            m_actions.select(stage);
        });
        stack->addWidget(head);
        // Added ahead of its group's pages: the order of m_pageItems is the sidebar order, and its
        // two ends are where moveVertically leaves for the tiles or the account bar.
        m_pageItems.append({ stage, head });
        stack->addSpacing(2);
        // updateRows pairs these with sidebarGroups() by position, so there must be one header per
        // group, in the same order.
        m_heads.append(head);
        for (AppSection page : group.pages)
            addRow(stack, page, stepTint(group.stage), stageSolidFill(group.stage));
        column->addLayout(stack);
    }

    m_scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on; the sidebar paints its own colour
}

void Sidebar::updateHeader()
{
    QString title = QStringLiteral("Apps");
    QString tip;
    // All-apps mode wins even if the model also names a current app. With neither, the title is
    // "Apps" and there is no tooltip.
    if (m_model.allAppsMode) {
        title = tip = QStringLiteral("All apps");
    } else if (m_model.currentApp) {
        title = shortAppName(m_model.currentApp->name);
        tip = m_model.currentApp->name;
    }
    m_header->setText(title);
    m_header->setToolTip(plainToolTip(tip));
}

void Sidebar::updateTiles()
{
    const SidebarModel &model = m_model;
    QStringList keys;
    // With a single app this tile would only repeat it. One app gives two tiles, the app and the
    // add tile; two apps give four.
    if (model.ownApps.size() > 1) {
        SidebarTile *all = m_tiles.ensure(kAllTile, [this] {
            auto *tile = new SidebarTile(SidebarTile::Kind::allApps, {}, false, QStringLiteral("All apps"), m_body);
            tile->setObjectName(QStringLiteral("tile-all"));
            connect(tile, &QAbstractButton::clicked, this, [this] { m_actions.chooseAllApps(); });
            return tile;
        });
        QList<std::optional<QUrl>> icons;
        for (qsizetype i = 0; i < std::min<qsizetype>(2, model.ownApps.size()); ++i)
            icons.append(appIconUrl(model.ownApps.at(i).iconUrl));
        all->setState(icons, model.allAppsMode, QStringLiteral("All apps"));
        keys.append(kAllTile);
    }
    for (const TrackedApp &app : model.ownApps) {
        const QString key = appTileKey(app.id);
        if (keys.contains(key))
            continue; // one tile per app, even if the list names it twice
        // Copies the id, because the click comes long after the loop's reference to the app has
        // ended.
        SidebarTile *tile = m_tiles.ensure(key, [this, id = app.id] {
            auto *made = new SidebarTile(SidebarTile::Kind::app, {}, false, QString(), m_body);
            made->setObjectName(QStringLiteral("tile-app"));
            connect(made, &QAbstractButton::clicked, this, [this, id] { m_actions.chooseApp(id); });
            return made;
        });
        // In all-apps mode no app tile is on, even if the model still carries an app id, so the
        // line marking the choice shows on one tile at most.
        tile->setState({ appIconUrl(app.iconUrl) }, !model.allAppsMode && model.appId == app.id, app.name);
        keys.append(key);
    }
    m_tiles.ensure(kAddTile, [this] {
        auto *tile = new SidebarTile(SidebarTile::Kind::add, {}, false, QStringLiteral("Add an app"), m_body);
        tile->setObjectName(QStringLiteral("tile-add"));
        connect(tile, &QAbstractButton::clicked, this, [this] { m_actions.addApp(); });
        return tile;
    });
    keys.append(kAddTile);
    // Hands over the complete order, which is also the order that zoneItems walks. A tile that
    // should stay must therefore have its key in the list on each update.
    m_tiles.reconcile(keys);
}

void Sidebar::updateRows()
{
    // Without a selection no row is on, although selectedItem still takes the overview as the
    // keyboard's place.
    for (SidebarRow *row : std::as_const(m_rows))
        row->setOn(m_model.selection == row->page());
    const QList<SidebarGroup> &groups = sidebarGroups();
    for (qsizetype i = 0; i < groups.size() && i < m_heads.size(); ++i) {
        const FunnelStep stage = groups.at(i).stage;
        std::optional<QString> value;
        if (m_model.numbers)
            value = stageValueText(*m_model.numbers, stage);
        StageHeader *head = m_heads.at(i);
        // Read before setState, so that only a real turn is announced and not a mere change of the
        // number.
        const bool was = head->isOn();
        head->setState(value, m_model.selection == stagePage(stage));
        if (head->isOn() != was)
            announceSelected(head, head->isOn());
    }
}

} // namespace velmora

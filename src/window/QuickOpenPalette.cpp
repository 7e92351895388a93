/*
 * Shows the quick-open panel: a text field above a scrolling list of results. Text changes and
 * newly loaded searches lead to renderList, which recomputes the results and reuses row widgets by
 * key. Arrow keys and mouse moves set one shared highlight index, which Enter activates, while a
 * click activates its own row. Activation closes the panel first and then runs the item's callback
 * from a local copy. The first show starts a chain that gathers rankings app by app.
 */
#include "store/FutureHelpers.h"
#include "window/QuickOpenPalette.h"

#include "design/AppViews.h"
#include "design/DistinctKey.h"
#include "design/FocusScope.h"
#include "design/Fonts.h"
#include "design/HairlineRule.h"
#include "design/PlainText.h"
#include "design/SlimScrollBar.h"
#include "design/Symbols.h"
#include "design/WidgetColours.h"
#include "store/MainStore.h"
#include "store/ViewKeys.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace velmora {

namespace {

void paintChip(QPainter &painter, const QRectF &box, const QString &text)
{
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.setBrush(Qt::NoBrush);
    // The one-unit outline is centred on its path, so moving the box in by half a unit keeps the
    // whole stroke inside it.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(RDColor::muted.color());
    painter.setFont(uiFont(11, QFont::DemiBold));
    painter.drawText(box, Qt::AlignCenter, text);
}

// Must measure with the same font that paintChip sets; the extra 14 leaves 7 on either side of the
// centred text.
qreal chipWidth(const QString &text)
{
    return QFontMetricsF(uiFont(11, QFont::DemiBold)).horizontalAdvance(text) + 14;
}

// The "esc" key cap beside the field, drawn like a row's shortcut chip.
class EscapeChip final : public QWidget
{
public:
    explicit EscapeChip(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(qRound(chipWidth(text())), 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintChip(painter, QRectF(rect()), text());
    }

private:
    static QString text() { return QStringLiteral("esc"); }
};

// One result row; the palette owns the highlight.
class ResultRow final : public QWidget
{
public:
    ResultRow(QuickOpenItem item, int index, bool highlighted, QuickOpenPalette *palette, QWidget *parent)
        : QWidget(parent)
        , m_item(std::move(item))
        , m_index(index)
        , m_highlighted(highlighted)
        , m_palette(palette)
    {
        setObjectName(QStringLiteral("quickOpenRow"));
        setFixedHeight(36);
        // Without tracking, Qt sends move events only while a button is held, and hovering would
        // not move the highlight.
        setMouseTracking(true);
        setAccessibleName(m_item.title);
    }

    const QuickOpenItem &item() const { return m_item; }
    bool isHighlighted() const { return m_highlighted; }
    // What a click on the row does.
    void press() { m_palette->activateRow(m_index); }

    // The same key's item of a newer result list, at its place in that list.
    void setItem(QuickOpenItem item, int index, bool highlighted)
    {
        m_item = std::move(item);
        m_index = index;
        m_highlighted = highlighted;
        setAccessibleName(m_item.title);
        update();
    }

    // An unchanged row returns without work, so the palette can call this on the whole list and
    // repaint only the rows that differ.
    void setHighlighted(bool on)
    {
        if (m_highlighted != on) {
            m_highlighted = on;
            update();
            // The arrows move the highlight while the field keeps the focus: readers hear the row.
            if (on && QAccessible::isActive()) {
                QAccessibleEvent event(this, QAccessible::Selection);
                QAccessible::updateAccessibility(&event);
            }
        }
    }

protected:
    void mouseMoveEvent(QMouseEvent *) override
    {
        if (m_palette->highlighted() != m_index)
            m_palette->setHighlighted(m_index);
    }
    // Releasing outside the row cancels the click. press() stays the last step because closing may
    // delete the palette and this row with it.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            press();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_highlighted) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(RDColor::accentSoft.color());
            painter.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        const QRectF icon(10, 7, 22, 22);
        switch (m_item.icon.type) {
        case QuickOpenItem::Icon::Type::symbol:
            drawSymbol(painter, m_item.icon.symbol, icon, 14, m_item.icon.color.color());
            break;
        case QuickOpenItem::Icon::Type::app:
            paintAppIcon(painter, icon, m_item.icon.url);
            break;
        case QuickOpenItem::Icon::Type::allApps:
            // The second app's icon is painted first so that the first overlaps it: the squares
            // are 15 wide and start 7 apart. value() gives an empty url if the list is shorter.
            paintAppIcon(painter, QRectF(icon.x() + 7, icon.y() + 7, 15, 15), m_item.icon.urls.value(1));
            paintAppIcon(painter, QRectF(icon.x(), icon.y(), 15, 15), m_item.icon.urls.value(0));
            break;
        }
        // The free right edge: chip, rank and caption use it up from right to left, and the title
        // gets what remains. In a row 620 wide it starts at 610; a chip 30 wide covers 580 to 610
        // and moves it to 570.
        qreal right = width() - 10;
        std::optional<QString> chip = m_item.shortcut;
        if (!chip && m_highlighted)
            chip = QStringLiteral("\u21A9");
        if (chip) {
            const qreal w = chipWidth(*chip);
            paintChip(painter, QRectF(right - w, 8, w, 20), *chip);
            right -= w + 10;
        }
        if (m_item.kind == QuickOpenItem::Kind::searches) {
            const QString rank = m_item.rank ? QStringLiteral("#%1").arg(*m_item.rank) : QStringLiteral("\u2013");
            const QFont font = uiFont(11, QFont::DemiBold);
            const qreal w = QFontMetricsF(font).horizontalAdvance(rank) + 12;
            const QRectF box(right - w, 8, w, 20);
            const bool top = m_item.rank && *m_item.rank < 11;
            painter.setPen(Qt::NoPen);
            painter.setBrush(top ? RDColor::accentSoft.color() : RDColor::track.color());
            painter.drawRoundedRect(box, 10, 10);
            painter.setPen(top ? RDColor::accent.color() : RDColor::secondary.color());
            painter.setFont(font);
            painter.drawText(box, Qt::AlignCenter, rank);
            right -= w + 10;
        }
        if (!m_item.caption.isEmpty()) {
            painter.setFont(uiFont(12));
            const qreal w = QFontMetricsF(painter.font()).horizontalAdvance(m_item.caption);
            painter.setPen(RDColor::muted.color());
            painter.drawText(QRectF(right - w, 0, w + 1, height()), Qt::AlignVCenter | Qt::AlignRight, m_item.caption);
            right -= w + 12;
        }
        const QFont titleFont = uiFont(13.5, m_item.kind == QuickOpenItem::Kind::apps ? QFont::DemiBold : QFont::Normal);
        painter.setFont(titleFont);
        painter.setPen(RDColor::ink.color());
        // Titles start 10 past the icon's right edge at 32. The lower bound of 0 keeps the width
        // from going negative when a long caption has used up the room.
        const QRectF title(42, 0, std::max<qreal>(0, right - 42), height());
        painter.drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
                         elidedLine(QFontMetricsF(titleFont), m_item.title, title.width()));
    }

private:
    QuickOpenItem m_item;
    int m_index;
    bool m_highlighted;
    QuickOpenPalette *m_palette;
};

// A row reads as an item of the results list: its title, with its caption as the description, selected
// while highlighted, and pressed as a click picks it.
class ResultRowAccessible final : public QAccessibleWidget
{
public:
    explicit ResultRowAccessible(ResultRow *row) : QAccessibleWidget(row, QAccessible::ListItem) { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description && !row()->item().caption.isEmpty())
            return row()->item().caption;
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row()->isHighlighted();
        return state;
    }
    QStringList actionNames() const override { return QStringList { pressAction() } + QAccessibleWidget::actionNames(); }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            row()->press();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    ResultRow *row() const { return static_cast<ResultRow *>(widget()); }
};

// Qt offers objects of other classes to this factory too, so anything but a result row gets
// nullptr and is left to the other factories. The name tested here must stay the one set in
// ResultRow's constructor.
QAccessibleInterface *resultRowAccessible(const QString &, QObject *object)
{
    if (object && object->objectName() == QLatin1String("quickOpenRow")) {
        if (auto *row = dynamic_cast<ResultRow *>(object))
            return new ResultRowAccessible(row);
    }
    return nullptr;
}

} // namespace

QuickOpenPalette::QuickOpenPalette(MainStore &store, QuickOpenSource source, const QString &initialQuery,
                                   std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_source(std::move(source))
    , m_close(std::move(close))
    , m_field(new QLineEdit(this))
    , m_scroll(new QScrollArea(this))
    , m_list(new QWidget)
    , m_column(new QVBoxLayout(m_list))
    , m_none(new QLabel(QStringLiteral("No matches"), m_list))
{
    // The factory list belongs to the whole process, so a static initialiser adds this one once,
    // however many palettes are created.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(resultRowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setObjectName(QStringLiteral("quickOpenPalette"));
    setFixedWidth(640);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(40);
    shadow->setOffset(0, 16);
    shadow->setColor(QColor(0, 0, 0, qRound(0.25 * 255)));
    setGraphicsEffect(shadow);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *fieldRow = new QWidget(this);
    fieldRow->setFixedHeight(58);
    auto *fieldLayout = new QHBoxLayout(fieldRow);
    // The left margin of 56 leaves room for the magnifying glass that paintEvent draws from 20 to
    // 44, plus a gap of 12.
    fieldLayout->setContentsMargins(20 + 24 + 12, 0, 20, 0);
    fieldLayout->setSpacing(12);
    m_field->setObjectName(QStringLiteral("quickOpenField"));
    m_field->setPlaceholderText(QStringLiteral("Apps, pages, searches"));
    m_field->setAccessibleName(QStringLiteral("Quick open"));
    m_field->setFrame(false);
    m_field->setFont(uiFont(20));
    // The panel paints the background; the field only its text.
    setWidgetColour(m_field, QPalette::Base, RDColor::card, 0.0);
    setWidgetColour(m_field, QPalette::Text, RDColor::ink);
    // Set before textChanged is connected, so it triggers no render; the renderList call at the
    // end of the constructor reads this text.
    m_field->setText(initialQuery);
    m_field->installEventFilter(this);
    fieldLayout->addWidget(m_field, 1);
    fieldLayout->addWidget(new EscapeChip(fieldRow));
    column->addWidget(fieldRow);

    column->addWidget(horizontalRule(this));

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    useSlimScrollBar(m_scroll, 16); // clear of the panel's rounded bottom corner
    column->addWidget(m_scroll);

    m_column->setContentsMargins(10, 8, 10, 8);
    m_column->setSpacing(0);
    m_none->setObjectName(QStringLiteral("quickOpenNone"));
    m_none->setFont(uiFont(13.5));
    m_none->setMinimumHeight(36);
    m_none->setContentsMargins(10, 0, 10, 0);
    setWidgetColour(m_none, QPalette::WindowText, RDColor::muted);
    m_none->hide();
    // renderList inserts from index 0, so the stretch stays behind the rows and takes up spare
    // height.
    m_column->addStretch(1);
    m_scroll->setWidget(m_list);
    m_list->setAutoFillBackground(false); // setWidget turns it on; the panel paints the background

    // The highlight goes back to the first row before rendering, because renderList hands it to
    // the rows it builds.
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        m_highlighted = 0;
        renderList();
    });
    renderList();
}

QList<QuickOpenItem> QuickOpenPalette::results() const
{
    return quickOpenResults(m_source, m_field->text());
}

void QuickOpenPalette::activate()
{
    activateRow(m_highlighted);
}

// Computes the results again and indexes into them, so the index must come from a render of the
// same text and searches. An index out of range, as with an empty list, leaves the palette open.
void QuickOpenPalette::activateRow(int index)
{
    const QList<QuickOpenItem> items = results();
    if (index < 0 || index >= items.size())
        return;
    // Both functions are copied to locals because the members they come from may be destroyed by
    // the close() call.
    const auto run = items.at(index).run;
    const auto close = m_close;
    close(); // may delete this palette: nothing of it is touched afterwards
    if (run)
        run();
}

void QuickOpenPalette::moveHighlight(int delta)
{
    const qsizetype n = results().size();
    if (n == 0)
        return;
    // Adding n keeps the left side from going negative, since -1 % 5 is -1 in C++. With 5 rows, up
    // from the first gives (0 - 1 + 5) % 5 = 4, and down from the last gives (4 + 1 + 5) % 5 = 0.
    setHighlighted(int((m_highlighted + delta + n) % n));
}

void QuickOpenPalette::setHighlighted(int index)
{
    m_highlighted = index;
    for (int i = 0; i < m_rows.size(); ++i)
        static_cast<ResultRow *>(m_rows.at(i))->setHighlighted(i == index);
    if (index >= 0 && index < m_rows.size())
        m_scroll->ensureWidgetVisible(m_rows.at(index), 0, 0);
}

// Matches new results to existing widgets: a key that persists keeps its row, a new key gets a new
// one, and unclaimed rows are deleted. m_rows follows the results' order, so a row's place in it
// equals the index the row holds.
void QuickOpenPalette::renderList()
{
    const QList<QuickOpenItem> items = results();
    QList<QWidget *> order;
    m_none->setVisible(items.isEmpty());
    if (items.isEmpty())
        order.append(m_none);

    // Item ids can repeat, for instance for two actions with the same title, while m_rowsByKey
    // holds one widget per key. Rows are therefore stored under what take() returns, not under the
    // id itself.
    DistinctKeys keys;
    QHash<QString, QWidget *> rows;
    QList<QWidget *> shownRows;
    QSet<int> shownKinds;
    std::optional<QuickOpenItem::Kind> kind;
    for (int i = 0; i < items.size(); ++i) {
        const QuickOpenItem &item = items.at(i);
        // kind starts empty, so the first item gets a header too. This relies on results arriving
        // grouped by kind: if a kind came back later, its single label would enter the order
        // twice.
        if (kind != item.kind) {
            kind = item.kind;
            // operator[] adds a null entry for a kind not seen before. Holding it by reference
            // stores the new label in the map, where later renders find it.
            QLabel *&header = m_headers[int(item.kind)];
            if (!header) {
                header = new QLabel(quickOpenHeader(item.kind), m_list);
                header->setObjectName(QStringLiteral("quickOpenHeader"));
                header->setFont(uiFont(11, QFont::DemiBold));
                header->setContentsMargins(10, 8, 10, 4);
                setWidgetColour(header, QPalette::WindowText, RDColor::muted);
            }
            shownKinds.insert(int(item.kind));
            order.append(header);
        }
        const QString key = keys.take(item.id);
        // take() removes the row from the old map, so after the loop the map holds just the rows
        // that no item claimed.
        auto *row = static_cast<ResultRow *>(m_rowsByKey.take(key));
        if (row)
            row->setItem(item, i, i == m_highlighted);
        else
            row = new ResultRow(item, i, i == m_highlighted, this, m_list);
        rows.insert(key, row);
        shownRows.append(row);
        order.append(row);
    }
    // What is left belongs to items that went.
    qDeleteAll(m_rowsByKey);
    m_rowsByKey = rows;
    m_rows = shownRows;
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it)
        it.value()->setVisible(shownKinds.contains(it.key()));

    // Put the kept widgets in the results' order, moving only when the order changed.
    QList<QWidget *> placed;
    // isVisibleTo disregards whether the palette itself is shown, so the comparison also works
    // before the first show. Hidden headers are skipped, and new rows, not yet in the layout, make
    // the two lists differ.
    for (int i = 0; i < m_column->count(); ++i) {
        if (QWidget *widget = m_column->itemAt(i)->widget(); widget && widget->isVisibleTo(m_list))
            placed.append(widget);
    }
    if (placed != order) {
        // Taking all of them out first makes the insert positions below exact; hidden headers and
        // the stretch end up behind them.
        for (QWidget *widget : std::as_const(order))
            m_column->removeWidget(widget);
        for (int i = 0; i < order.size(); ++i)
            m_column->insertWidget(i, order.at(i));
    }
    for (QWidget *widget : std::as_const(order))
        widget->show();
    // The minimum of 52 fits the 36-high "No matches" label and the margins of 8 above and below
    // it. Content taller than 420 scrolls.
    const int height = std::clamp(m_column->sizeHint().height(), 52, 420);
    m_scroll->setFixedHeight(height);
    adjustSize();
}

// Walks ownApps by index, starting the next app only once the current one is done, and ends past
// the last. A payload that fails to decode is passed over like a failed load, so the remaining
// apps still get their turn.
void QuickOpenPalette::loadSearches(qsizetype next)
{
    // One app at a time: a cached copy, fresh or stale, is taken as it is and never refreshed, so the
    // palette lists what it knows without a network; only an app with no copy is asked for.
    if (next >= m_source.ownApps.size())
        return;
    const QString id = m_source.ownApps.at(next).id;
    const auto decode = [this, id, next](const QByteArray &data) {
        // Parsing runs on the pool with its own copy of the bytes, as the caller's may be gone by
        // then. Only the continuation changes m_source and the widgets.
        continueOn(m_store.runOnPool<std::optional<QList<QuickOpenRankingsRow>>>([data] { return decodeQuickOpenRankings(data); }), this,
                   [this, id, next](std::optional<QList<QuickOpenRankingsRow>> rows) {
                       if (rows) {
                           m_source.searches.insert(id, *rows);
                           // Rendering here lets one app's searches join the list while later apps
                           // are still loading. The typed text and highlight index stay as they
                           // are.
                           renderList();
                       }
                       loadSearches(next + 1);
                   });
    };
    if (const std::optional<QByteArray> cached = m_store.cachedData(viewKey(id, QStringLiteral("rankings")))) {
        decode(*cached);
        return;
    }
    continueOn(m_store.loadView(id, QStringLiteral("rankings")), this, [this, next, decode](ViewAnswer answer) {
        if (answer)
            decode(answer.data);
        else
            loadSearches(next + 1); // this app has no searches; the others still load
    });
}

bool QuickOpenPalette::focusNextPrevChild(bool next)
{
    return focusNextInside(this, next) || QWidget::focusNextPrevChild(next);
}

void QuickOpenPalette::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
    // Showing the palette again after a hide takes the focus back but does not start a second
    // chain of loads.
    if (!m_loadStarted) {
        m_loadStarted = true;
        loadSearches();
    }
}

bool QuickOpenPalette::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps these keys from the line edit; letters and the left and right arrows
    // still reach it.
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Down: moveHighlight(1); return true;
        case Qt::Key_Up: moveHighlight(-1); return true;
        // After m_close() or activate() no member may be touched, since the palette may be gone;
        // both cases return a constant at once.
        case Qt::Key_Escape: m_close(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: activate(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QuickOpenPalette::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 22, 22);
    painter.fillPath(shape, RDColor::card.color());
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.drawPath(shape);
    // The box is centred in the 58-high field row: 17 above, 24 for the symbol and 17 below.
    drawSymbol(painter, QStringLiteral("magnifyingglass"), QRectF(20, 17, 24, 24), 18, RDColor::muted.color());
}

} // namespace velmora

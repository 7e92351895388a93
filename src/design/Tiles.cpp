/*
 * Draws metric tiles and lays them out in rows that can be fed again without making their widgets
 * anew. A row compares new input with what it holds, asks its keyed store for a widget per tile,
 * hands each widget its data and then sets the column width from the captions. Tiles follow the
 * same pattern: a changed value is stored first and then written into labels made once in the
 * constructor. In a growth row the selection lives in the row's input; clicks and arrow keys come
 * up from the tiles, and the row passes the on state back down.
 */
#include "design/Tiles.h"

#include "design/AdaptiveGridLayout.h"
#include "design/CardPainter.h"
#include "design/DistinctKey.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/KitGeometry.h"
#include "design/LinkPointer.h"
#include "design/PictureCache.h"
#include "design/PlainButton.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace {

// Each run from miniLineRuns gets an area and a line of its own, so nothing is drawn across the
// space between two runs. All runs share one top and one count, which keeps them on the same
// scale.
void paintMiniLine(QPainter &painter, const std::vector<std::optional<double>> &values, const QColor &colour, double w, double h)
{
    const double top = miniLineTop(values);
    const int count = int(values.size());
    // A year of days lies closer together than the line is wide: a round and a bevelled join differ by
    // a fraction of a pixel there, and the bevel strokes in half the time.
    const chart::Stroke stroke { 1.5, {}, Qt::RoundCap, Qt::BevelJoin, 2 };
    for (const SparkRun &run : miniLineRuns(values)) {
        QPolygonF line;
        line.reserve(qsizetype(run.size()));
        QPainterPath area;
        // The area starts on the bottom edge straight below the run's first point, so a run must
        // hold at least one value.
        const QPointF first = miniLinePoint(run.front().first, run.front().second, count, top, w, h);
        area.moveTo(first.x(), h);
        for (const auto &[index, value] : run) {
            const QPointF p = miniLinePoint(index, value, count, top, w, h);
            area.lineTo(p);
            line.append(p);
        }
        // Back down to the bottom edge below the last point, so that closing the path runs along
        // that edge. A run of a single value encloses no area, and nothing is filled for it.
        area.lineTo(line.constLast().x(), h);
        area.closeSubpath();
        QColor fill = colour;
        // Scales the colour's own opacity instead of replacing it: an opaque colour fills at 0.1,
        // one at half opacity at 0.05.
        fill.setAlphaF(colour.alphaF() * 0.1f);
        // The area's only slanted edge runs along the middle of the line drawn over it: under an opaque
        // line its smoothing cannot be seen, and filling without it costs a third as much.
        painter.setRenderHint(QPainter::Antialiasing, colour.alpha() < 255);
        painter.fillPath(area, fill);
        chart::strokePolyline(painter, line, colour, stroke);
    }
}

} // namespace

MiniLine::MiniLine(const std::vector<std::optional<double>> &values, DynamicColor colour, QWidget *parent)
    : QWidget(parent), m_values(values), m_colour(colour)
{
    // Leaves the background unpainted, so the tile's card shows through around the line.
    setAttribute(Qt::WA_TranslucentBackground);
}

void MiniLine::setValues(const std::vector<std::optional<double>> &values, DynamicColor colour)
{
    if (values == m_values && colour == m_colour)
        return;
    m_values = values;
    m_colour = colour;
    update();
}

void MiniLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // Resolved at each paint and made part of the key below, so a palette colour that resolves
    // differently gets another picture instead of the old one.
    const QColor colour = m_colour.color();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A tile draws its line again on every hover and every time its page is made: stroking a year of
    // days is most of a tile's paint, so the line is a picture drawn once for its values, size and colour.
    // The key holds the values themselves, not a digest of them: two lines whose digests meet must not
    // share a picture.
    QByteArray values;
    // One flag byte and eight value bytes for each entry: 365 days make 3285 bytes, or 4380
    // characters once in base64.
    values.reserve(qsizetype(m_values.size() * (sizeof(double) + 1)));
    for (const std::optional<double> &value : m_values) {
        const double v = value.value_or(0.0);
        // The flag tells a missing value from a real zero, since both write the same eight bytes
        // after it.
        values.append(value ? '1' : '0');
        values.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    // Size, pixel ratio and colour all change the pixels, so each is part of the key. Base64 turns
    // the raw bytes, which may include zeros, into plain characters that a string can hold.
    const QString key = QStringLiteral("velmora-spark:%1x%2@%3:%4:%5")
                            .arg(w)
                            .arg(h)
                            .arg(ratio)
                            .arg(quint64(colour.rgba64()))
                            .arg(QLatin1String(values.toBase64()));
    painter.drawPixmap(QPoint(0, 0), cachedPicture(key, QSizeF(w, h), ratio, [&](QPainter &picture) {
                           paintMiniLine(picture, m_values, colour, w, h);
                       }));
}

QString upText(std::int64_t up)
{
    return text::up + QLatin1Char(' ') + groupedIntegerText(up);
}

QString downText(std::int64_t down)
{
    return text::down + QLatin1Char(' ') + groupedIntegerText(down);
}

namespace {

// A tile is one element to assistive tools, as a sighted user reads it: its label, its figures and its
// change or note, and nothing of the labels it is made of. A clickable one is a button that carries
// the selected state while it is on.
class GrowthTileAccessible final : public QAccessibleWidget
{
public:
    // Takes only a GrowthTileView, which is what makes the unchecked cast in view() valid. Every
    // answer is read from the tile at the time of asking, so nothing here needs updating when the
    // tile is fed again.
    explicit GrowthTileAccessible(GrowthTileView *tile) : QAccessibleWidget(tile) { }

    QAccessible::Role role() const override { return view()->isClickable() ? QAccessible::Button : QAccessible::StaticText; }

    QString text(QAccessible::Text kind) const override
    {
        const GrowthTile &tile = view()->tile();
        switch (kind) {
        // Follows showTile: a change takes the place of a note. A tile "Clicks" with 1,234 up, 5
        // down and neither of the two reads "Clicks, ▲ 1,234 ▼ 5".
        case QAccessible::Name: {
            QStringList parts { tile.label, view()->figureText() };
            if (tile.delta)
                parts.append(tile.delta->text);
            else if (tile.note)
                parts.append(*tile.note);
            // An empty label, figure or note would otherwise leave a stray comma in the name.
            parts.removeAll(QString());
            return parts.join(QStringLiteral(", "));
        }
        case QAccessible::Value:
            return view()->figureText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (view()->isClickable()) {
            state.selectable = true;
            state.selected = view()->isOn();
        }
        return state;
    }

    // The base class would report the tile's child widgets. All four of these overrides have to
    // agree that there are none, or a tool could still reach a label through one of them.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // Pressing is listed first and only while the tile is clickable, the same condition that
    // doAction checks before it acts.
    QStringList actionNames() const override
    {
        return view()->isClickable() ? QStringList { pressAction() } + QAccessibleWidget::actionNames() : QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        // click() takes the button's usual path, so the row hears the same clicked signal as for
        // the pointer.
        if (action == pressAction() && view()->isClickable())
            view()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    GrowthTileView *view() const { return static_cast<GrowthTileView *>(widget()); }
};

// Qt asks the installed factories about objects of every kind; null for anything but a tile leaves
// that object to the others.
QAccessibleInterface *growthTileAccessible(const QString &, QObject *object)
{
    auto *tile = qobject_cast<GrowthTileView *>(object);
    return tile ? new GrowthTileAccessible(tile) : nullptr;
}

} // namespace

GrowthTileView::GrowthTileView(const GrowthTile &tile, bool on, QWidget *parent)
    : QAbstractButton(parent), m_tile(tile), m_on(on), m_icon(new StepIcon(StepIconStyle{tile.symbol, tile.colour, tile.tint, 26}, this))
{
    // A static's initialiser runs once, so the factory is installed with the first tile and not
    // again for later ones.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(growthTileAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    // A tile starts out not clickable, matching m_clickable; setClickable opens it to Tab.
    setFocusPolicy(Qt::NoFocus);
    // The widget is larger than the visible card by the shadow margin on each side, so the content
    // sits 14 inside the panel itself.
    const int m = 14 + kCardShadowMargin;
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(m, m, m, m);
    stack->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_label = new TextLabel(QString(), uiFont(12.5, QFont::Medium), RDColor::secondary, this);
    header->addWidget(m_label, 1, Qt::AlignVCenter);
    stack->addLayout(header);

    // Every line a tile may show is made once; a tile fed again shows or hides them.
    const QFont figureFont = uiFont(26, QFont::DemiBold, 0, tile.mono);
    m_value = new TextLabel(QString(), figureFont, RDColor::ink, this);
    // The figure may shrink from 26 to 18.2 before it is elided.
    m_value->setMinScale(0.7);
    stack->addWidget(m_value);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(10);
    m_up = new TextLabel(QString(), figureFont, RDColor::good, this);
    m_down = new TextLabel(QString(), figureFont, RDColor::bad, this);
    for (TextLabel *label : {m_up, m_down}) {
        label->setMinScale(0.7);
        figures->addWidget(label);
    }
    figures->addStretch(1);
    stack->addLayout(figures);
    m_delta = new TextLabel(QString(), uiFont(12, QFont::Medium), RDColor::secondary, this);
    stack->addWidget(m_delta);
    m_note = new TextLabel(QString(), uiFont(12), RDColor::muted, this);
    stack->addWidget(m_note);
    // The lines under the figure say what it is against: they wrap where the tile is narrow.
    for (TextLabel *line : {m_delta, m_note})
        line->setLines(TextLabel::Lines::wrap);
    stack->addStretch(1);
    m_spark = new MiniLine(tile.spark, tile.colour, this);
    m_spark->setFixedHeight(22);
    stack->addWidget(m_spark);
    // 118 is the least height of the panel; the shadow above and below comes on top of it.
    setMinimumHeight(118 + 2 * kCardShadowMargin);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Needs every child widget above to exist. The setOn after it finds m_on already equal, so it
    // only tints the icon and announces no change.
    showTile();
    setOn(on);
}

// The new style spec carries the plain tint, so setOn runs again afterwards to give a selected
// tile its icon tint back.
void GrowthTileView::setTile(const GrowthTile &tile)
{
    if (tile == m_tile)
        return;
    m_tile = tile;
    m_icon->setStyleSpec(StepIconStyle{tile.symbol, tile.colour, tile.tint, 26});
    showTile();
    setOn(m_on);
}

// Writes every part of the tile, including the ones it hides, because the widgets may still show
// an earlier tile. Its callers set the icon and the on state themselves.
void GrowthTileView::showTile()
{
    const GrowthTile &tile = m_tile;
    m_label->setText(tile.label);
    // Made afresh because the new tile may differ in mono from the one before.
    const QFont figureFont = uiFont(26, QFont::DemiBold, 0, tile.mono);
    for (TextLabel *label : {m_value, m_up, m_down})
        label->setTextFont(figureFont);
    m_value->setText(tile.value);
    m_value->setVisible(!tile.upDown);
    m_up->setText(tile.upDown ? upText(tile.upDown->up) : QString());
    m_down->setText(tile.upDown ? downText(tile.upDown->down) : QString());
    m_up->setVisible(tile.upDown.has_value());
    m_down->setVisible(tile.upDown.has_value());
    // Without a change the label keeps its old text and colour, which do no harm while it is
    // hidden just below.
    if (tile.delta) {
        m_delta->setText(tile.delta->text);
        m_delta->setColour(toneDynamicColor(tile.delta->good));
    }
    m_delta->setVisible(tile.delta.has_value());
    m_note->setText(tile.note.value_or(QString()));
    // One line at most stands under the figure: the note shows only when there is no change.
    m_note->setVisible(!tile.delta && tile.note);
    m_spark->setValues(tile.spark, tile.colour);
    m_spark->setVisible(showsSparkline(tile.spark));
    // An empty string removes the tooltip of the tile shown before.
    setToolTip(tile.help ? plainToolTip(*tile.help) : QString());
}

QString GrowthTileView::figureText() const
{
    if (m_tile.upDown)
        return upText(m_tile.upDown->up) + QLatin1Char(' ') + downText(m_tile.upDown->down);
    return m_tile.value;
}

void GrowthTileView::setOn(bool on)
{
    const bool changed = on != m_on;
    m_on = on;
    // The card of a selected tile is filled with the tile's tint, so an icon in that same tint
    // would not stand out from it.
    m_icon->setTint(on ? RDColor::card : m_tile.tint);
    update();
    // Sent only for a real change and after m_on is stored, so a tool that asks for the state in
    // response gets the new one.
    if (changed && QAccessible::isActive()) {
        QAccessible::State selected;
        // In a state change event this marks which state changed, not its new value, so it is true
        // for switching off as well.
        selected.selected = true;
        QAccessibleStateChangeEvent event(this, selected);
        QAccessible::updateAccessibility(&event);
    }
}

void GrowthTileView::setClickable(bool clickable)
{
    if (clickable == m_clickable)
        return;
    m_clickable = clickable;
    // Tab focus alone lets the keyboard reach the tile, while a click leaves the focus where it
    // was.
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
    if (clickable)
        linkPointer(this);
    else
        unsetCursor();
}

void GrowthTileView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CardLook look = restingCardLook(16);
    if (m_on) {
        look.fill = m_tile.tint.color();
        look.border = m_tile.colour.color();
        look.borderWidth = 1.5;
    }
    // A row's tiles share a size and a page is made again with the same tiles: each look of a tile's
    // card is painted once and copied after that.
    paintCachedCard(painter, rect(), look);
    // The ring follows the visible panel and its corner radius of 16, not the widget's edge, which
    // lies outside the shadow.
    if (showsFocusRing(this))
        paintFocusRing(painter, cardPanelRect(rect()), 16);
}

void GrowthTileView::mousePressEvent(QMouseEvent *event)
{
    // Ignoring the press lets it travel on to the parent widget, as if the tile were plain
    // content.
    if (!m_clickable) {
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void GrowthTileView::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter are handled here; Space falls through to the base class, which presses the
    // button with it.
    if (m_clickable && isReturnKey(event)) {
        click();
        return;
    }
    // QAbstractButton would move the focus on arrow keys by itself. Ignoring them here passes them
    // to GrowthTileRow::keyPressEvent, which knows the order of the tiles.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The row walks its tiles.
        event->ignore();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

bool GrowthTileView::hitButton(const QPoint &pos) const
{
    // The base class asks this for presses and releases, so the shadow around the panel does not
    // count as part of the button.
    return m_clickable && cardPanelRect(rect()).contains(pos);
}

namespace {

// A row wraps before a tile gets too narrow for its caption beside its symbol, but never for tiles
// narrower than the least here, and not for a caption wider than the most (that one is cut).
constexpr int kNarrowestTile = 130;
constexpr int kWidestCaptionTile = 220;

// Adds up the header line as the tile constructors build it; the 8 is the header's spacing and
// must change together with it. With an icon hint of 26 and a caption of 90, the result is 124
// plus the left and right margins.
int wholeCaptionWidth(const QWidget *tile, const TextLabel *caption, const QWidget *icon)
{
    const QMargins m = tile->layout()->contentsMargins();
    return m.left() + m.right() + icon->sizeHint().width() + 8 + caption->sizeHint().width();
}

// The narrowest column of `row` in which every tile keeps its caption whole.
template<class Tiles>
int captionColumnWidth(const Tiles &tiles)
{
    // Starts from the least width, so a row without tiles gets 130. A widest tile of 180 gives
    // 180, and one of 260 is held to 220.
    int widest = kNarrowestTile;
    for (const auto *tile : tiles)
        widest = std::max(widest, tile->wholeWidth());
    return std::min(widest, kWidestCaptionTile);
}

// Tile ids as keys; a repeated id gets a suffix, so that each tile keeps a widget of its own.
QStringList growthTileKeys(const std::vector<GrowthTile> &tiles)
{
    DistinctKeys keys;
    for (const GrowthTile &tile : tiles)
        keys.take(tile.id);
    return keys.list();
}

} // namespace

int GrowthTileView::wholeWidth() const
{
    return wholeCaptionWidth(this, m_label, m_icon);
}

GrowthTileRow::GrowthTileRow(const std::vector<GrowthTile> &tiles, const std::optional<QString> &selected,
                             bool offersSelection, QWidget *parent)
    : GrowthTileRow(Input{tiles, selected, offersSelection}, parent)
{
}

GrowthTileRow::GrowthTileRow(const Input &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
    // The tiles' shadow margins add to the gap between their panels.
    , m_row(new AdaptiveGridLayout(kNarrowestTile, 12 - 2 * kCardShadowMargin, 12 - 2 * kCardShadowMargin, this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setTileRows(true);
    // Set before showTiles makes the first tiles, so that they are placed in this layout.
    m_keyed.setPlacer(appendPlacer(m_row));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    showTiles();
}

void GrowthTileRow::setInput(const Input &input)
{
    // m_input also holds selections made by clicking. If "a" was fed and the user then clicked
    // "b", feeding "a" again counts as a change and selects "a".
    if (input == m_input)
        return;
    m_input = input;
    showTiles();
}

// Keys and tiles run in parallel, so index i names the same tile in both. m_views is rebuilt in
// input order, which is the order the arrow keys follow.
void GrowthTileRow::showTiles()
{
    const QStringList keys = growthTileKeys(m_input.tiles);
    m_views.clear();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const GrowthTile &tile = m_input.tiles[std::size_t(i)];
        // The function runs only for a key that has no widget yet, so each widget is connected
        // once, however often the row is fed.
        GrowthTileView *view = m_keyed.ensure(keys.at(i), [&] {
            auto *made = new GrowthTileView(tile, false, this);
            connect(made, &GrowthTileView::clicked, this, [this, made] {
                // Read at the time of the click, not captured when the widget was made: the widget
                // may have been given other data since.
                const GrowthTile &shown = made->tile();
                if (!offers(shown))
                    return;
                // Stored before the signal goes out, so a receiver that calls selected() already
                // sees the new id. Clicking the selected tile emits again.
                setSelected(shown.id);
                emit selectedChanged(shown.id);
            });
            return made;
        });
        // Returns at once for a widget just made from this tile; it matters for the kept ones.
        view->setTile(tile);
        view->setClickable(offers(tile));
        m_views.push_back(view);
    }
    m_keyed.reconcile(keys);
    // Measured after the captions have been set, since the width comes from their size hints.
    m_row->setMinimumColumnWidth(captionColumnWidth(m_views));
    refresh();
}

// Reached when a focused tile ignores a key. The positions are counted over the visible clickable
// tiles only, so the others are skipped.
void GrowthTileRow::keyPressEvent(QKeyEvent *event)
{
    std::vector<GrowthTileView *> stops;
    for (GrowthTileView *view : m_views) {
        if (view->isClickable() && view->isVisible())
            stops.push_back(view);
    }
    const auto at = std::find_if(stops.cbegin(), stops.cend(), [](const GrowthTileView *view) { return view->hasFocus(); });
    // With no focused tile there is nowhere to move from, so the key goes the usual way.
    if (at == stops.cend()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const qsizetype index = at - stops.cbegin();
    qsizetype next = index;
    // Left and Right follow what is seen, so they swap in a right-to-left layout, while Up and
    // Down always follow the tile order. From the first of three tiles, Up gives -1, which the
    // range check below turns into no move.
    switch (event->key()) {
    case Qt::Key_Left: next = rightToLeft ? index + 1 : index - 1; break;
    case Qt::Key_Right: next = rightToLeft ? index - 1 : index + 1; break;
    case Qt::Key_Up: next = index - 1; break;
    case Qt::Key_Down: next = index + 1; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = qsizetype(stops.size()) - 1; break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // At either end the key is still taken: the focus does not leave the row sideways.
    if (next >= 0 && next < qsizetype(stops.size()) && next != index) {
        // Qt sets this mark on the window when Tab moves the focus. Setting it here makes a move
        // by arrow key count as a keyboard move too, which the focus ring depends on.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        stops[std::size_t(next)]->setFocus(Qt::OtherFocusReason);
    }
    event->accept();
}

// Emits nothing; only a click does. An id that no tile has leaves every tile off.
void GrowthTileRow::setSelected(const QString &id)
{
    m_input.selected = id;
    refresh();
}

void GrowthTileRow::refresh()
{
    // Runs over all tiles, so the one selected before is switched off in the same pass. An empty
    // selection equals no id, and a tile that offers no selection stays off even when its id is
    // the selected one.
    for (GrowthTileView *view : m_views)
        view->setOn(offers(view->tile()) && m_input.selected == view->tile().id);
}

RDTile::RDTile(const QString &symbol, const QString &label, const QString &value, const std::optional<ChangeResult> &note,
               DynamicColor colour, DynamicColor tint, QWidget *parent)
    : RDTile(Input{symbol, label, value, note, colour, tint}, parent)
{
}

RDTile::RDTile(const Input &input, QWidget *parent) : QWidget(parent), m_input(input)
{
    const int m = 14 + kCardShadowMargin;
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(m, m, m, m);
    stack->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_icon = new StepIcon(StepIconStyle{input.symbol, input.colour, input.tint, 28}, this);
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_label = new TextLabel(input.label, uiFont(12.5, QFont::Medium), RDColor::secondary, this);
    header->addWidget(m_label, 1, Qt::AlignVCenter);
    stack->addLayout(header);
    stack->addSpacing(2);
    m_figure = new TextLabel(input.value, uiFont(26, QFont::DemiBold), RDColor::ink, this);
    // Down to 15.6 from 26 before the text is elided.
    m_figure->setMinScale(0.6);
    stack->addWidget(m_figure);
    m_note = new TextLabel(QString(), uiFont(12, QFont::Medium), RDColor::secondary, this);
    stack->addWidget(m_note);
    stack->addStretch(1);
    // Expands in height as well, so a tile can fill a line set by a taller neighbour; the stretch
    // above keeps its content at the top.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    showInput();
}

int RDTile::wholeWidth() const
{
    return wholeCaptionWidth(this, m_label, m_icon);
}

void RDTile::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    m_icon->setStyleSpec(StepIconStyle{input.symbol, input.colour, input.tint, 28});
    showInput();
}

// Shared by the constructor and setInput. The icon is not touched here: the constructor makes it
// with its style, and setInput gives it a new one.
void RDTile::showInput()
{
    const Input &input = m_input;
    m_label->setText(input.label);
    m_figure->setText(input.value);
    if (input.note) {
        m_note->setText(input.note->text);
        m_note->setColour(toneDynamicColor(input.note->good));
    }
    // A missing note hides the label, so the text and colour left in it from earlier input are not
    // seen.
    m_note->setVisible(input.note.has_value());
    // Set again with each input so that the name keeps up with the figure, as in "Visits 1,234".
    setAccessibleName(input.label + QLatin1Char(' ') + input.value);
}

void RDTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCard(painter, cardPanelRect(rect()), restingCardLook(16));
}

TileRow::TileRow(QWidget *parent)
    : QWidget(parent), m_row(new AdaptiveGridLayout(kNarrowestTile, 12 - 2 * kCardShadowMargin, 12 - 2 * kCardShadowMargin, this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setTileRows(true);
    m_keyed.setPlacer(appendPlacer(m_row));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Delegates first, so the layout and the placer are ready when setInput makes its tiles.
TileRow::TileRow(const Input &input, QWidget *parent) : TileRow(parent)
{
    setInput(input);
}

void TileRow::addTile(QWidget *tile)
{
    // keepRoomFor looks for tiles among the row's direct children, so the tile has to belong to
    // the row itself.
    tile->setParent(this);
    m_row->addWidget(tile);
}

// Call it after the last addTile, as it counts what the layout holds. With three tiles added and
// one filler, the row keeps room for four.
void TileRow::finish(int count)
{
    keepRoomFor(m_row->count() + tileRowFillers(count));
}

void TileRow::keepRoomFor(int count)
{
    m_row->setTileRows(true, count);
    // Only RDTile children are measured; another kind of widget given to addTile has no say in the
    // column width.
    m_row->setMinimumColumnWidth(captionColumnWidth(findChildren<RDTile *>(Qt::FindDirectChildrenOnly)));
}

void TileRow::setInput(const Input &input)
{
    // Input without tiles equals the default m_input, so m_fed makes sure that the first feed
    // still goes through and sets the row's room.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    QStringList keys;
    for (const Tile &tile : input.tiles) {
        keys.append(tile.key);
        // One call serves both cases: a kept tile takes the new data, and a new one already holds
        // it and returns early.
        m_keyed.ensure(tile.key, [&] { return new RDTile(tile.tile, this); })->setInput(tile.tile);
    }
    m_keyed.reconcile(keys);
    // The fillers depend on the number of tiles the row stands for, or on the number it shows when
    // no count is given.
    keepRoomFor(int(input.tiles.size()) + tileRowFillers(input.count.value_or(int(input.tiles.size()))));
}

} // namespace velmora

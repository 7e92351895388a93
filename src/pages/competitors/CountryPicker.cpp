/*
 * Lets the user choose a storefront: a button shows the current one, and a floating panel offers a
 * search field above a scrolling list. open() sets the recent codes and the current country, and
 * renderRows() rebuilds the list then and on each change of the search text, keeping the choices
 * in m_choices for the Return key. Both parts are passive. The picker only emits picked() and
 * closeRequested(), and the button only shows what setStorefront() and setPickerOpen() tell it, so
 * the owner has to store the pick, close the panel and update the button.
 */
#include "pages/competitors/CountryPicker.h"

#include "design/FlagPicture.h"
#include "design/FloatingPanel.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/LineText.h"
#include "design/LinkPointer.h"
#include "design/Palette.h"
#include "design/Symbols.h"
#include "design/TabOrder.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "pages/competitors/AddAppViews.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmora::competitors {

namespace {

// The picker's search row: a magnifying glass and the field on the sheet's subtle fill.
class PickerSearchRow final : public QWidget
{
public:
    // Takes over the line edit, which the picker makes without a parent and keeps a pointer to.
    PickerSearchRow(QLineEdit *edit, QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(30);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(kSymbolSpace, 0, 9, 0);
        edit->setParent(this);
        edit->setPlaceholderText(QStringLiteral("Search countries"));
        edit->setAccessibleName(QStringLiteral("Search countries"));
        edit->setFont(uiFont(12.5));
        edit->setFrame(false);
        // Lets the rounded fill painted by the row show through the field.
        edit->setStyleSheet(QStringLiteral("background: transparent;"));
        row->addWidget(edit);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(subtleFill());
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        drawSymbol(painter, QStringLiteral("magnifyingglass"), QRectF(9, (height() - 14) / 2.0, 14, 14), 12, RDColor::muted.color());
    }

private:
    // Left inset, glass and gap: the text starts at 30, clear of the glass painted from 9 to 23.
    static constexpr int kSymbolSpace = 9 + 14 + 7;
};

// One storefront: its flag, its name, then its code at the trailing end; the picked one sits on a
// purple capsule in white, its name semibold and a checkmark after the code.
class CountryRow final : public QAbstractButton
{
public:
    // The upper-case code is for display only; a click reports the storefront's own code. Whether
    // the row is selected is fixed here, as renderRows() makes new rows instead of updating them.
    CountryRow(const Storefront &store, bool selected, QWidget *parent)
        : QAbstractButton(parent), m_flag(flagEmoji(store.code)), m_code(store.code.toUpper()), m_selected(selected)
    {
        setText(store.name);
        setAccessibleName(store.name);
        setFixedHeight(30);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        linkPointer(this);
    }

    QSize sizeHint() const override { return QSize(200, 30); }

protected:
    // Works inwards from both edges and leaves the rest to the name. In a selected row 200 wide,
    // with flag and code 20 wide each, the checkmark takes 180 to 192 and the code 151 to 171. The
    // name then runs from 37 to 147, which is 110.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(RDColor::brandPurple.color());
            painter.drawRoundedRect(box, 7, 7);
        }
        if (hasFocus()) {
            painter.setPen(QPen(RDColor::accent.color(), 1));
            painter.setBrush(Qt::NoBrush);
            // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole stroke
            // inside the row; the radius shrinks by the same half.
            painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
        }
        const QColor ink = m_selected ? QColor(Qt::white) : RDColor::ink.color();
        const QFont flagFont = uiFont(16);
        double x = kPadding;
        drawFlag(painter, QRectF(x, 0, box.width(), box.height()), m_flag, flagFont, ink);
        x += flagWidth(m_flag, flagFont) + kSpacing;

        double right = box.width() - kPadding;
        if (m_selected) {
            constexpr double mark = 12;
            drawSymbol(painter, QStringLiteral("checkmark"), QRectF(right - mark, (box.height() - mark) / 2, mark, mark), 10, ink);
            right -= mark + kSpacing;
        }
        const QFont codeFont = uiFont(11, QFont::DemiBold);
        const double codeWidth = QFontMetricsF(codeFont).horizontalAdvance(m_code) + 1;
        QColor codeColour = m_selected ? QColor(Qt::white) : RDColor::muted.color();
        if (m_selected)
            codeColour.setAlphaF(0.75f);
        chart::drawLabel(painter, QRectF(right - codeWidth, 0, codeWidth, box.height()), m_code, codeFont, codeColour,
                         Qt::AlignRight | Qt::AlignVCenter);
        right -= codeWidth + 4;

        const QFont nameFont = uiFont(13, m_selected ? QFont::DemiBold : QFont::Normal);
        // In a very narrow row the two edges can cross, so the width is held at zero or more.
        const QString name = QFontMetricsF(nameFont).elidedText(text(), Qt::ElideRight, std::max(0.0, right - x));
        chart::drawLabel(painter, QRectF(x, 0, std::max(0.0, right - x), box.height()), name, nameFont, ink,
                         Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    static constexpr double kPadding = 8;
    static constexpr double kSpacing = 9;

    QString m_flag;
    QString m_code;
    bool m_selected;
};

} // namespace

namespace {

// sizeHint(), minimumSizeHint() and paintEvent() share these figures. If one of them used others,
// the name would be cut although the button has its full size.
constexpr int kCountryButtonPadding = 10;
constexpr int kCountryButtonSpacing = 7;
constexpr qreal kCountryButtonRadius = 10;
constexpr qreal kCountryChevronSize = 9;

// Used both to measure and to paint the name, so the two agree.
QFont countryNameFont()
{
    return uiFont(13, QFont::Medium);
}

QFont countryFlagFont()
{
    return uiFont(16);
}

} // namespace

CountryButton::CountryButton(QWidget *parent) : QToolButton(parent)
{
    setFixedHeight(36);
    // Tab reaches the button, but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
}

// Flag and name both count towards the width, so a change asks for a new layout as well as a
// repaint. The same storefront again does nothing.
void CountryButton::setStorefront(const Storefront &storefront)
{
    const QString flag = flagEmoji(storefront.code);
    if (flag == m_flag && text() == storefront.name)
        return;
    m_flag = flag;
    setText(storefront.name);
    updateGeometry();
    update();
}

// Only the border colour depends on this, so a repaint is enough.
void CountryButton::setPickerOpen(bool open)
{
    if (open == m_pickerOpen)
        return;
    m_pickerOpen = open;
    update();
}

// Padding, flag, gap, name, gap, chevron, padding. With a flag 20 wide and a name of 60 that is 10
// + 20 + 7 + 60 + 7 + 9 + 10 = 123. Rounding up keeps a fraction of a pixel from cutting the name.
QSize CountryButton::sizeHint() const
{
    const qreal name = QFontMetricsF(countryNameFont()).horizontalAdvance(text());
    const qreal width = kCountryButtonPadding + flagWidth(m_flag, countryFlagFont()) + kCountryButtonSpacing + name + kCountryButtonSpacing
        + kCountryChevronSize + kCountryButtonPadding;
    return { int(std::ceil(width)), 36 };
}

QSize CountryButton::minimumSizeHint() const
{
    // Room for the flag, a few letters of the name and the chevron; a narrow sheet cuts the name.
    const int letters = QFontMetrics(countryNameFont()).averageCharWidth() * 4;
    // The same sum with four average letters in place of the name: with a flag 20 wide and letters
    // of 7 it is 63 + 28 = 91.
    return { int(std::ceil(kCountryButtonPadding + flagWidth(m_flag, countryFlagFont()) + 2 * kCountryButtonSpacing + kCountryChevronSize
                           + kCountryButtonPadding)) + letters, 36 };
}

void CountryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen((m_pickerOpen ? RDColor::accent : RDColor::border).color(), 1));
    painter.setBrush(RDColor::page.color());
    painter.drawRoundedRect(box, kCountryButtonRadius, kCountryButtonRadius);

    const QFont flagFont = countryFlagFont();
    const qreal flag = flagWidth(m_flag, flagFont);
    qreal x = kCountryButtonPadding;
    drawFlag(painter, QRectF(x, 0, flag, height()), m_flag, flagFont, RDColor::ink.color());
    x += flag + kCountryButtonSpacing;
    // The chevron is fixed to the right edge and the name gets what lies between. At the hinted
    // width of 123 from the example in sizeHint(), the chevron starts at 104 and the name at 37,
    // which leaves 104 - 7 - 37 = 60, just its own width.
    const QRectF chevron(width() - kCountryButtonPadding - kCountryChevronSize, 0, kCountryChevronSize, height());
    const QFont nameFont = countryNameFont();
    // Below the hinted width the space shrinks, and it is held at zero rather than going negative.
    const QRect name(int(x), 0, std::max(0, int(chevron.left() - kCountryButtonSpacing - x)), height());
    painter.setPen(RDColor::ink.color());
    drawLineText(painter, name, Qt::AlignLeft | Qt::AlignVCenter, text(), nameFont, 1.0,
                 QFontMetricsF(nameFont).horizontalAdvance(text()));
    drawSymbol(painter, QStringLiteral("chevron.down"), chevron, kCountryChevronSize, RDColor::secondary.color());
    if (showsFocusRing(this))
        paintFocusRing(painter, box, kCountryButtonRadius);
}

// Builds the frame of the picker; the list has no rows until open() is called. The line edit and
// the row layout start without a parent and get one from the search row and the list widget.
CountryPicker::CountryPicker(QWidget *parent)
    : QFrame(parent), m_search(new QLineEdit), m_list(new QScrollArea(this)), m_rows(new QVBoxLayout)
{
    // The widget holds the panel and the room its shadow falls in; what lies around the panel shows
    // the sheet.
    const QMargins shadow = floatingPanelMargins();
    // panelRect() takes the same margins off again, so the painted panel is exactly kPanelWidth
    // wide.
    setFixedWidth(kPanelWidth + shadow.left() + shadow.right());
    setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(shadow + QMargins(8, 8, 8, 8));
    column->setSpacing(6);
    column->addWidget(new PickerSearchRow(m_search, this));
    m_list->setAccessibleName(QStringLiteral("Countries"));
    FocusRingOverlay::whileFocused(m_list, 6);
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // Rows are resized to the width of the view and shorten long names, so there is nothing to
    // scroll sideways.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(m_list);
    list->setAutoFillBackground(false);
    // This also makes the list widget the layout's parent, which renderRows() relies on to find
    // it.
    list->setLayout(m_rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_list->setWidget(list);
    column->addWidget(m_list);
    connect(m_search, &QLineEdit::textChanged, this, &CountryPicker::renderRows);
    m_search->installEventFilter(this);
}

bool CountryPicker::eventFilter(QObject *watched, QEvent *event)
{
    // A line edit lets Return travel on to the dialog, which would press its default button (Add) for
    // a country whose results the user has not seen: the picker keeps the key.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Enter is the one on the numeric keypad. Either key is consumed even when there is no
        // match to pick.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickFirst();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Reads the choices of the last renderRows(), so it picks the topmost row on show, not the country
// that is currently selected.
void CountryPicker::pickFirst()
{
    // The first Recent entry, else the first of All; nothing when both are empty.
    if (!m_choices.recent.isEmpty())
        emit picked(m_choices.recent.first().code);
    else if (!m_choices.others.isEmpty())
        emit picked(m_choices.others.first().code);
}

// The two members are set first because clearing a field that holds text emits textChanged and
// renders at once. The call at the end is still needed: clearing an empty field emits nothing, and
// the list would keep its old recents and selection.
void CountryPicker::open(const QStringList &recent, const QString &country)
{
    m_recent = recent;
    m_country = country;
    m_search->clear();
    renderRows();
}

QRectF CountryPicker::panelRect() const
{
    return QRectF(rect().marginsRemoved(floatingPanelMargins()));
}

void CountryPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFloatingPanel(painter, panelRect());
}

void CountryPicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // The key stops here, as a dialog around the picker would otherwise take Escape as its own
        // cancel.
        emit closeRequested();
        return;
    }
    QFrame::keyPressEvent(event);
}

// Throws all rows away and builds them again from the search text, then fits the height of the
// list and the picker to them.
void CountryPicker::renderRows()
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so both are deleted. The closing
        // stretch has no widget, and deleting null does nothing.
        delete item->widget();
        delete item;
    }
    // Kept as a member so that pickFirst() works from the same choices as the rows.
    m_choices = storefrontChoices(m_recent, m_search->text());
    QWidget *list = m_rows->parentWidget();
    // Shown at once: the list's height below counts only rows that are not hidden, and rows added to a
    // picker that is already open start hidden.
    const auto addRow = [&](QWidget *row) {
        m_rows->addWidget(row);
        row->show();
    };
    const auto header = [&](const QString &text) {
        auto *label = new TextLabel(text, uiFont(11, QFont::DemiBold), RDColor::muted, list);
        label->setContentsMargins(8, 6, 8, 3);
        addRow(label);
    };
    const auto rowFor = [&](const Storefront &store) {
        auto *row = new CountryRow(store, store.code == m_country, list);
        // The code is captured by value because m_choices is replaced on the next render.
        connect(row, &QAbstractButton::clicked, this, [this, code = store.code] { emit picked(code); });
        addRow(row);
    };
    if (!m_choices.recent.isEmpty()) {
        header(QStringLiteral("Recent"));
        for (const Storefront &store : m_choices.recent)
            rowFor(store);
    }
    if (!m_choices.others.isEmpty()) {
        // The number counts every storefront, not the rows under the header, and is left out
        // during a search.
        header(m_search->text().isEmpty() ? QStringLiteral("All ") + QString::number(Storefront::all().size()) : QStringLiteral("All"));
        for (const Storefront &store : m_choices.others)
            rowFor(store);
    }
    // Keeps the rows together at the top. The loop above takes this stretch out again on the next
    // render.
    m_rows->addStretch(1);
    // Rows made afresh follow the search field in the Tab chain, not whatever the sheet made last.
    orderTabStops(m_rows, m_search);
    // The list is as tall as its rows, up to the cap; a short match list shrinks the picker.
    m_list->setFixedHeight(std::min(kListMaxHeight, m_list->widget()->sizeHint().height()));
    // The new list height changes the picker's own size hint, and this applies it at once.
    adjustSize();
}

} // namespace velmora::competitors

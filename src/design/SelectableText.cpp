/*
 * Shows wrapped read-only text that can be selected and copied, with coloured marks and an
 * optional line limit. The anchor, the cursor and the marks are positions in the stored text; the
 * laid-out text keeps one character for one up to any ellipsis, so painting, hit testing and
 * copying can share them. layoutAt wraps the text for a width and records its size: hints and
 * heights read the recorded sizes, painting and the mouse use the layout itself. A new text or
 * line limit has to go through resetLayout, while selection, colour and marks only need a repaint.
 */
#include "design/SelectableText.h"

#include "design/Clipboard.h"
#include "design/PlainText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

#include <cmath>

namespace velmora {

namespace {

// Read out as static text, as a label is.
QAccessibleInterface *selectableTextAccessible(const QString &, QObject *object)
{
    if (auto *widget = qobject_cast<SelectableText *>(object))
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    // A null result tells Qt that this factory does not handle the object.
    return nullptr;
}

// The text as far as it is shown (boundedText), every line break as "\n", so positions in the text and
// in its layout stay the same.
QString selectableTextLines(const QString &whole)
{
    QString text = boundedText(whole);
    // The pair has to go first: replacing the single "\r" before it would turn the one break in
    // "a\r\nb" into two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

SelectableText::SelectableText(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
    : QWidget(parent), m_text(selectableTextLines(text)), m_font(font), m_colour(colour)
{
    // A static initialiser runs once, so the factory is installed with the first instance and not
    // again for each later one.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(selectableTextAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    // A click gives the focus that the copy keys need; Tab passes the text by.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_text);
}

SelectableText::~SelectableText() = default;

void SelectableText::setText(const QString &text)
{
    // The stored text has its line breaks normalised, so the new one is compared in the same form.
    // An equal text keeps the selection and the marks.
    const QString lines = selectableTextLines(text);
    if (lines == m_text)
        return;
    m_text = lines;
    // The selection and the marks are positions in the old text and mean nothing in the new one,
    // so a caller sets its marks after the text.
    m_anchor = m_cursor = 0;
    m_marks.clear();
    resetLayout();
    setAccessibleName(m_text);
}

void SelectableText::resetLayout()
{
    // The layout and the recorded sizes go together; a size left behind would answer the next
    // height request for the old text. The value -1 stands for no width and no ellipsis.
    m_layout.reset();
    m_layoutWidth = -1;
    m_layoutFitsFrom = -1;
    m_ellipsisAt = -1;
    m_measures = {};
    updateGeometry();
    update();
}

void SelectableText::setColour(DynamicColor colour)
{
    m_colour = colour;
    update();
}

void SelectableText::setMarks(const QList<Mark> &marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    update();
}

QString SelectableText::selectedText() const
{
    // Zero-width spaces only mark where a line may break; they are never part of what is copied.
    QString selected = m_text.mid(qMin(m_anchor, m_cursor), qAbs(m_cursor - m_anchor));
    selected.remove(QChar(0x200B));
    return selected;
}

void SelectableText::selectAll()
{
    select(0, int(m_text.size()));
    offerSelectionToSystem();
}

void SelectableText::clearSelection()
{
    // Collapses the selection onto the cursor, so a later Shift-click extends from there.
    select(m_cursor, m_cursor);
}

void SelectableText::copy() const
{
    if (hasSelection())
        copyToClipboard(selectedText());
}

void SelectableText::setMaxLines(int lines, Overflow overflow)
{
    // Zero means no limit, and a negative count is treated as zero.
    m_maxLines = std::max(lines, 0);
    m_overflow = overflow;
    resetLayout();
}

QString SelectableText::shownText() const
{
    // Taken from the layout at the present width, so a shortened text includes its ellipsis here.
    QString shown = layoutAt(width()).text();
    return shown.replace(QChar::LineSeparator, QLatin1Char('\n'));
}

namespace {

// `text` in lines of `width`; `shownHeight` reaches down to the last of the first `maxLines` lines (all
// of them for 0), `fromLeft` tells whether every line starts at the left edge.
std::unique_ptr<QTextLayout> wrappedLayout(const QString &text, const QFont &font, int width, int maxLines,
                                           qreal &shownHeight, bool &fromLeft)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    // Without the cache QTextLayout discards most of its shaping after endLayout, and this layout
    // is drawn and hit-tested many times.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    int lines = 0;
    shownHeight = 0;
    fromLeft = true;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        // Lines past the limit are still created, so the caller can see from lineCount that text
        // was left over. With three lines of height 15 and a limit of 2, y ends at 45 and
        // shownHeight at 30.
        if (maxLines <= 0 || ++lines <= maxLines)
            shownHeight = y;
        fromLeft = fromLeft && line.naturalTextRect().left() == 0;
    }
    layout->endLayout();
    return layout;
}

} // namespace

const QTextLayout &SelectableText::layoutAt(int width) const
{
    width = qMax(1, width);
    // Text that needed no wrapping looks the same at any width that holds it: a layout made at 300
    // whose text is 120 wide also serves 150, but not 100.
    if (m_layout && (m_layoutWidth == width || (m_layoutFitsFrom >= 0 && width >= m_layoutFitsFrom)))
        return *m_layout;
    // A line separator breaks the line where "\n" does, keeping one character for one.
    QString shown = m_text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    qreal shownHeight = 0;
    bool fromLeft = true;
    m_layout = wrappedLayout(shown, m_font, width, m_maxLines, shownHeight, fromLeft);
    m_ellipsisAt = -1;
    if (m_overflow == Overflow::ellipsis && m_maxLines > 0 && m_layout->lineCount() > m_maxLines) {
        // The last line shown takes the rest of the text, cut to the width; what stands before it keeps
        // its place, so positions up to the ellipsis are positions in the text.
        const int start = m_layout->lineAt(m_maxLines - 1).textStart();
        // Breaks become spaces because the shortened rest has to stay on one line.
        const QString rest = shown.mid(start).replace(QChar::LineSeparator, QLatin1Char(' '));
        const QString last = elidedLine(QFontMetricsF(m_font), rest, width);
        // The cut is where the two strings first differ. If the last line starts at 10 and "brown
        // fox" comes back as "brow…", 4 characters match and the ellipsis stands at 14. If the
        // whole rest matches, nothing was cut and the position stays -1.
        int kept = 0;
        while (kept < last.size() && kept < rest.size() && last.at(kept) == rest.at(kept))
            ++kept;
        if (kept < rest.size())
            m_ellipsisAt = start + kept;
        m_layout = wrappedLayout(shown.left(start) + last, m_font, width, m_maxLines, shownHeight, fromLeft);
        fromLeft = false; // the cut belongs to this width
    }
    m_layoutWidth = width;
    // Rounded up so that fractions of a pixel are not clipped.
    const QSize size(int(std::ceil(m_layout->maximumWidth())), int(std::ceil(shownHeight)));
    // Every line break makes a line: more lines means the width broke some. A line set off from the left
    // edge would move with the width.
    const bool unwrapped = fromLeft && m_layout->lineCount() <= int(m_text.count(QLatin1Char('\n'))) + 1 && size.width() <= width;
    m_layoutFitsFrom = unwrapped ? size.width() : -1;

    // The slots are filled in turn, so the oldest size gives way to the newest.
    Measure &measure = m_measures[m_nextMeasure];
    m_nextMeasure = (m_nextMeasure + 1) % m_measures.size();
    measure = {width, size, unwrapped};
    return *m_layout;
}

QSize SelectableText::sizeAt(int width) const
{
    // The same lower bound as in layoutAt; without it a width of 0 would be recorded as 1 and not
    // be found below.
    width = qMax(1, width);
    for (const Measure &measure : m_measures) {
        if (measure.width == width || (measure.unwrapped && width >= measure.size.width()))
            return measure.size;
    }
    // The second pass finds its answer: each new layout records its size, and only a newer layout
    // can overwrite it, so the size of the layout now held is still among the measures.
    layoutAt(width);
    return sizeAt(width);
}

QSize SelectableText::sizeHint() const
{
    // As a wrapping label: on one line when short, else about eighty characters wide.
    return sizeAt(QFontMetrics(m_font).averageCharWidth() * 80);
}

QSize SelectableText::minimumSizeHint() const
{
    const QFontMetrics fm(m_font);
    return QSize(fm.averageCharWidth() * 4, fm.height());
}

int SelectableText::heightForWidth(int width) const
{
    return sizeAt(width).height();
}

int SelectableText::positionAt(QPointF point, bool onCharacter) const
{
    const QTextLayout &layout = layoutAt(width());
    if (layout.lineCount() == 0)
        return 0;
    int index = layout.lineCount() - 1;
    for (int i = 0; i < layout.lineCount(); ++i) {
        if (point.y() < layout.lineAt(i).rect().bottom()) {
            index = i;
            break;
        }
    }
    const QTextLine line = layout.lineAt(index);
    const int position =
        line.xToCursor(point.x(), onCharacter ? QTextLine::CursorOnCharacter : QTextLine::CursorBetweenCharacters);
    // Past the ellipsis stands the rest of the text that it replaces.
    return m_ellipsisAt >= 0 && position > m_ellipsisAt ? int(m_text.size()) : position;
}

void SelectableText::select(int anchor, int cursor)
{
    const int end = int(m_text.size());
    anchor = qBound(0, anchor, end);
    cursor = qBound(0, cursor, end);
    // Mouse moves within one character end here without a repaint.
    if (anchor == m_anchor && cursor == m_cursor)
        return;
    m_anchor = anchor;
    m_cursor = cursor;
    update();
}

void SelectableText::offerSelectionToSystem() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Only some platforms, such as X11, have a selection clipboard. The check for a selection
    // keeps a plain click from emptying it.
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void SelectableText::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QTextLayout &layout = layoutAt(width());
    const int laidOut = int(layout.text().size());
    QList<QTextLayout::FormatRange> ranges;
    const auto addRange = [&](int start, int length, const QTextCharFormat &format) {
        // A shortened layout holds less than the stored text. If 15 characters are laid out, a
        // mark from 8 to 20 is drawn from 8 to 15, and one that starts at 15 or later is left out.
        const int end = std::min(start + length, laidOut);
        if (start < end)
            ranges.append({start, end - start, format});
    };
    for (const Mark &mark : m_marks) {
        QTextCharFormat format;
        format.setForeground(mark.colour.color());
        format.setBackground(mark.tint.color());
        format.setFontStrikeOut(mark.strike);
        addRange(mark.start, mark.length, format);
    }
    // Appended after the marks, so the selection is drawn over them where they overlap.
    if (hasSelection()) {
        QTextCharFormat format;
        format.setBackground(palette().brush(QPalette::Highlight));
        format.setForeground(palette().brush(QPalette::HighlightedText));
        addRange(qMin(m_anchor, m_cursor), qAbs(m_cursor - m_anchor), format);
    }
    painter.setPen(m_colour.color());
    // Passing the exposed rectangle limits drawing to the lines that need it.
    layout.draw(&painter, QPointF(0, 0), ranges, event->rect());
}

void SelectableText::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int position = positionAt(event->position(), false);
    // Shift keeps the old anchor: with the anchor at 5, a Shift-click at 12 selects 5 to 12. A
    // plain click puts both ends at one place, which clears the selection.
    select(event->modifiers() & Qt::ShiftModifier ? m_anchor : position, position);
}

void SelectableText::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The cursor may move before the anchor; readers of the selection take the smaller of the two
    // as its start.
    select(m_anchor, positionAt(event->position(), false));
}

void SelectableText::mouseReleaseEvent(QMouseEvent *event)
{
    // Offered on release and not during the move, so a drag writes the clipboard once.
    if (event->button() == Qt::LeftButton)
        offerSelectionToSystem();
    QWidget::mouseReleaseEvent(event);
}

void SelectableText::mouseDoubleClickEvent(QMouseEvent *event)
{
    // An empty text has no last character, and the bounds below would be 0 and -1.
    if (event->button() != Qt::LeftButton || m_text.isEmpty()) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Asks for the character under the pointer, not the nearest gap, so the right half of a word's
    // last letter still counts as that word. A click past the end is pulled back to the last
    // character.
    const int at = qBound(0, positionAt(event->position(), true), int(m_text.size()) - 1);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, m_text);
    words.setPosition(at);
    // In "ab cd" a click on "d" is at 4: the boundary before it is 3 and the next one 5, which
    // selects "cd". The search backwards moves the finder, so it is put back before looking for
    // the end.
    const int start = words.isAtBoundary() ? at : int(words.toPreviousBoundary());
    words.setPosition(at);
    const int end = int(words.toNextBoundary());
    // The finder returns -1 when there is no further boundary; the selection then runs to the end
    // of the text.
    select(qMax(0, start), end < 0 ? int(m_text.size()) : end);
    offerSelectionToSystem();
}

void SelectableText::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else
        QWidget::keyPressEvent(event);
}

bool SelectableText::event(QEvent *event)
{
    // Copy and Select All belong to the text while it has the focus, not to a window action.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            // Accepting the override makes Qt deliver the key as an ordinary press, which
            // keyPressEvent then handles.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void SelectableText::contextMenuEvent(QContextMenuEvent *event)
{
    // popup() returns at once, so the menu cannot live on the stack: it deletes itself when
    // closed, or goes with its parent if that is destroyed first.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copyAction = menu->addAction(QStringLiteral("Copy"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    connect(copyAction, &QAction::triggered, this, [this] { copy(); });
    QAction *allAction = menu->addAction(QStringLiteral("Select All"));
    allAction->setShortcut(QKeySequence::SelectAll);
    allAction->setEnabled(!m_text.isEmpty());
    connect(allAction, &QAction::triggered, this, [this] { selectAll(); });
    menu->popup(event->globalPos());
}

} // namespace velmora

#pragma once

#include "design/Palette.h"

#include <QFont>
#include <QList>
#include <QWidget>

#include <array>
#include <memory>

class QTextLayout;

namespace velmora {

// Wrapping plain text the reader can select and copy (a review, a reply), in a palette colour resolved
// at paint time. Words wrap at spaces, and a word longer than a line breaks where it must, so nothing is
// cut (short of boundedText's length). Unlike a selectable QLabel, which builds and lays out a text document for every size question,
// the text is laid out once per width.
class SelectableText final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectableText)

public:
    SelectableText(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent = nullptr);
    ~SelectableText() override;

    // A stretch of text() drawn in its own colour on a tint, struck through when `strike`; the colours
    // are resolved at paint time.
    struct Mark
    {
        int start = 0;
        int length = 0;
        DynamicColor colour;
        DynamicColor tint;
        bool strike = false;
        friend bool operator==(const Mark &, const Mark &) = default;
    };

    // How a text that takes more lines than setMaxLines allows ends.
    enum class Overflow { clip, ellipsis };

    // A new text clears the selection and the marks. Line breaks may be "\n", "\r\n" or "\r"; text()
    // gives them as "\n".
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setColour(DynamicColor colour);
    DynamicColor colour() const { return m_colour; }
    void setMarks(const QList<Mark> &marks);
    const QList<Mark> &marks() const { return m_marks; }
    // Shows at most this many lines; 0 (the default) shows every line. The rest is cut off below them,
    // or with `ellipsis`, the last line shown ends in "…" (and a selection that reaches it takes the rest).
    void setMaxLines(int lines, Overflow overflow = Overflow::clip);
    // The text as laid out at the present width, the ellipsis included when it is cut.
    QString shownText() const;

    bool hasSelection() const { return m_anchor != m_cursor; }
    // The selection without the zero-width spaces a text may carry as break hints.
    QString selectedText() const;
    void selectAll();
    void clearSelection();
    // Puts the selection on the clipboard; nothing happens without one.
    void copy() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The text laid out at a width. The last layout is kept for painting and hit tests; the sizes at the
    // few widths layouts keep asking about are remembered apart from it, so asking again lays out nothing.
    // A text that took no more lines than its line breaks make, each starting at the left, lies the same
    // at any width its widest line fits in: there, its layout and size at one width serve every other.
    const QTextLayout &layoutAt(int width) const;
    QSize sizeAt(int width) const;
    // The text position nearest to a point, or the character under it.
    int positionAt(QPointF point, bool onCharacter) const;
    void resetLayout();
    void select(int anchor, int cursor);
    void offerSelectionToSystem() const;

    QString m_text;
    QFont m_font;
    DynamicColor m_colour;
    int m_maxLines = 0;
    Overflow m_overflow = Overflow::clip;
    QList<Mark> m_marks;
    int m_anchor = 0;
    int m_cursor = 0;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable int m_layoutWidth = -1;
    mutable int m_layoutFitsFrom = -1; // the layout serves every width from this one on; -1: only its own
    mutable int m_ellipsisAt = -1; // where the last layout's ellipsis stands in the text; -1: not cut
    struct Measure
    {
        int width = -1;
        QSize size; // the widest line and the height of every line
        bool unwrapped = false; // serves every width from size.width() on
    };
    mutable std::array<Measure, 3> m_measures;
    mutable std::size_t m_nextMeasure = 0;
};

} // namespace velmora

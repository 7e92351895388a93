#pragma once

#include <QTextDocument>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

namespace velmora {

// A label of rich text, laid out and drawn as a rich-text QLabel is, but laid out once per width: a
// QLabel lays its whole document out again for every size it is asked (a dozen times per layout pass
// for a sentence), and shaping the text is the dear part of it. Word-wrapped unless told otherwise.
// The markup must have every outside piece escaped already (as TermText::html does); what assistive
// tools read is its plain text, as for a label. Chips that draw behind their text derive from it.
class MarkupLabel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarkupLabel)

public:
    explicit MarkupLabel(const QString &markup, QWidget *parent = nullptr);

    // Equal markup does nothing.
    void setMarkup(const QString &markup);
    QString markup() const { return m_markup; }
    // The text shown, without its markup.
    QString text() const;
    // Unwrapped, the text keeps to the lines its markup gives, and the label is as wide as they are.
    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wrap; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The document's size with its text `width` wide (-1: unwrapped).
    QSizeF documentSizeAt(qreal width) const;
    // The text's height, rounded up, at a text width.
    int textHeightAt(int width) const;
    void forgetLayouts();
    void applyTextOption();

    // The text unwrapped: its width and its height.
    struct Unwrapped
    {
        qreal width = 0;
        qreal height = 0;
    };
    const Unwrapped &unwrapped() const;

    QString m_markup;
    bool m_wrap = true;
    mutable QTextDocument m_document;
    // The text width the document is laid out at now.
    mutable std::optional<qreal> m_laidOutAt;
    mutable std::optional<Unwrapped> m_unwrapped;
    mutable std::optional<int> m_widestWord;
    // (text width, height) of the last widths asked, the latest first: a layout pass asks at the width
    // of its hint, at the open width of the row and at the width it settles on.
    mutable std::array<std::optional<std::pair<int, int>>, 3> m_heights;
};

} // namespace velmora

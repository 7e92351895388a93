#pragma once

#include "design/KeyedColumn.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>
#include <type_traits>

namespace velmora {

// One block of a page at a fixed place, fed one value at a time; an equal value leaves it as it is. It
// holds its widget in one of two ways, never both:
// - drawn whole (setInput), for the blocks that hold nothing the user did (texts, figures, read-only
//   cards; no editor, scroll area, popover or focusable control): another value retires what it drew
//   and draws again. A value that draws nothing hides the block, and the next drawing shows it again.
// - made once and fed in place (feed), for the blocks that keep what the user left on them (the picked
//   tile, the hovered day, focus, an open menu): the block's own setInput takes every later value.
template<class Input>
class DrawnBlock final : public QWidget
{
public:
    // Draws the value as a new widget for `parent`, or nothing (nullptr).
    using Draw = std::function<QWidget *(const Input &, QWidget *parent)>;

    explicit DrawnBlock(const QString &name = {}, Draw draw = {}, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_draw(std::move(draw))
        , m_layout(new QVBoxLayout(this))
    {
        setObjectName(name);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
    }

    // A block whose drawing needs no parent: `draw(input)` makes the widget, the block adopts it.
    template<class Make, std::enable_if_t<std::is_invocable_r_v<QWidget *, Make &, const Input &>, int> = 0>
    explicit DrawnBlock(Make draw, QWidget *parent = nullptr)
        : DrawnBlock(QString(), Draw([draw](const Input &input, QWidget *) mutable -> QWidget * { return draw(input); }), parent)
    {
    }

    // With the block's own drawing; false when the value is what the block shows already.
    bool setInput(const Input &input) { return setInput(input, m_draw); }

    // With `draw`, called as draw(input) or draw(input, parent), in place of the block's own.
    template<class Make>
    bool setInput(const Input &input, Make &&draw)
    {
        if (m_input && *m_input == input)
            return false;
        m_input = input;
        retireWidget(m_inside);
        if constexpr (std::is_same_v<std::decay_t<Make>, Draw>)
            m_inside = draw ? draw(input, this) : nullptr;
        else if constexpr (std::is_invocable_v<Make &, const Input &, QWidget *>)
            m_inside = draw(input, this);
        else
            m_inside = draw(input);
        if (m_inside) {
            if (m_inside->parentWidget() != this)
                m_inside->setParent(this);
            m_layout->addWidget(m_inside);
            m_inside->show();
        }
        // Only an empty block hides; one with a drawing shows as its own layout shows it.
        if (!m_inside)
            hide();
        else if (m_hiddenEmpty)
            show();
        m_hiddenEmpty = !m_inside;
        return true;
    }

    // The block made by `make(input, this)` on the first call and handed `input` through its own
    // setInput on every later one; the block shows either way. Off screen, the block shows while it is
    // still empty, so that its widget is measured once, when the page lays it out at its width, and not
    // first at a placeholder size; on screen, it shows with its widget so that the widget shows at once.
    template<class Block, class Make>
    Block *feed(const Input &input, Make &&make)
    {
        static_assert(std::is_same_v<typename Block::Input, Input>, "a fed block takes the block's own input");
        // A block without a page is never shown: it would open as a window of its own.
        const QWidget *page = parentWidget();
        Block *block = insideAs<Block>();
        if (block) {
            block->setInput(input);
        } else {
            if (page && !page->isVisible())
                show();
            block = make(input, this);
            m_inside = block;
            m_layout->addWidget(block);
        }
        if (page)
            show();
        m_hiddenEmpty = false;
        return block;
    }

    // Hidden until its first drawing or feed, for a block that has nothing to show before its value.
    void hideUntilDrawn()
    {
        m_hiddenEmpty = true;
        hide();
    }
    // A block of `parent` hidden until its first drawing or feed.
    static DrawnBlock *hiddenIn(QWidget *parent)
    {
        auto *block = new DrawnBlock(QString(), {}, parent);
        block->hideUntilDrawn();
        return block;
    }

    QWidget *inside() const { return m_inside; }
    // The widget inside as the type it was drawn or fed as.
    template<class W>
    W *insideAs() const
    {
        return static_cast<W *>(m_inside.data());
    }
    // The last value drawn (none for a fed block: its own setInput keeps its value).
    const std::optional<Input> &input() const { return m_input; }

private:
    Draw m_draw;
    QVBoxLayout *m_layout;
    std::optional<Input> m_input;
    QPointer<QWidget> m_inside;
    bool m_hiddenEmpty = false;
};

} // namespace velmora

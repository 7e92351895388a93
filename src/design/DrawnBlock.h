#pragma once

#include "design/KeyedColumn.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>
#include <type_traits>

namespace velmora {

// A block of a page drawn whole from one value, for the blocks that hold nothing the user did (texts,
// figures, read-only cards; no editor, scroll area, popover or focusable control, which update their
// children in place instead). The block keeps its place in the page; an equal value leaves it as it is,
// another one retires what it drew and draws again. A value that draws nothing hides the block, and the
// next drawing shows it again.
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

    QWidget *inside() const { return m_inside; }
    const std::optional<Input> &input() const { return m_input; }

private:
    Draw m_draw;
    QVBoxLayout *m_layout;
    std::optional<Input> m_input;
    QPointer<QWidget> m_inside;
    bool m_hiddenEmpty = false;
};

} // namespace velmora

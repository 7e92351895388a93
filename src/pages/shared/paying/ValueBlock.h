#pragma once

#include "design/KeyedColumn.h"

#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora::revenue {

// A value to draw from and what it draws, equal when they draw alike whatever else the source holds: a
// card that shows three figures of a large payload is not drawn again when a fourth one changes.
template<class Source, class Looks>
struct Drawn
{
    Source source;
    Looks looks;
    friend bool operator==(const Drawn &a, const Drawn &b) { return a.looks == b.looks; }
};

// A block drawn from one value by a function, for the cards that hold no view state of their own (no
// editor, no scroll, no pick): an equal value leaves the block as it is; another one draws the block's
// inside again, and the block itself keeps its place. A null drawing leaves the block empty and hidden.
template<class Input>
class ValueBlock final : public QWidget
{
public:
    using Draw = std::function<QWidget *(const Input &input, QWidget *parent)>;

    ValueBlock(const QString &name, Draw draw, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_draw(std::move(draw))
        , m_layout(new QVBoxLayout(this))
    {
        setObjectName(name);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }

    void setInput(const Input &input)
    {
        if (m_input && *m_input == input)
            return;
        m_input = input;
        retireWidget(m_inside);
        m_inside = m_draw(input, this);
        if (m_inside)
            m_layout->addWidget(m_inside);
        // Only an empty block hides; one with a drawing shows as its layout shows it.
        if (!m_inside)
            hide();
        else if (m_hiddenEmpty)
            show();
        m_hiddenEmpty = !m_inside;
    }

    QWidget *inside() const { return m_inside; }

private:
    Draw m_draw;
    QVBoxLayout *m_layout;
    std::optional<Input> m_input;
    QWidget *m_inside = nullptr;
    bool m_hiddenEmpty = false;
};

// Gives `owner` the column a page body stacks its blocks in (no margins, 16 apart, from the top) and
// has `blocks` placed there.
inline void stackBlocksIn(QWidget *owner, KeyedWidgets &blocks)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addStretch();
    blocks.setPlacer(boxPlacer(layout));
}

// The block of `key` in `owner`'s column, made by `make` when the key has none, named after its key
// and a child of `owner` from the start (never a window of its own, however it is fed before it is
// placed).
template<class W, class Make>
W *ensureBlock(QWidget *owner, KeyedWidgets &blocks, const QString &key, Make make)
{
    return static_cast<W *>(blocks.ensure(key, [&]() -> QWidget * {
        QWidget *block = make();
        block->setObjectName(key);
        if (!block->parentWidget())
            block->setParent(owner);
        return block;
    }));
}

} // namespace velmora::revenue

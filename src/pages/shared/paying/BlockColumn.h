#pragma once

#include "design/DrawnBlock.h"
#include "design/KeyedColumn.h"

#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora::paying {

// A value to draw from and what it draws, equal when they draw alike whatever else the source holds: a
// card that shows three figures of a large payload is not drawn again when a fourth one changes.
template<class Source, class Looks>
struct Drawn
{
    Source source;
    Looks looks;
    friend bool operator==(const Drawn &a, const Drawn &b) { return a.looks == b.looks; }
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

} // namespace velmora::paying

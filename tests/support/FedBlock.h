#pragma once

#include "support/WidgetCensus.h"

#include <QCoreApplication>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

namespace velmora::test {

// One block fed two inputs: made from A, fed A again, then fed B. `fresh` makes the block from B
// directly, to compare the one fed in place against.
struct FedBlockCase
{
    std::function<QWidget *()> make;
    std::function<void(QWidget *)> feedA;
    std::function<void(QWidget *)> feedB;
    std::function<QWidget *()> fresh;
    QStringList shownAfter;  // texts B shows, for a caller that reads them
    QStringList hiddenAfter; // texts only A showed
};

// The case of a block with an `Input` value, a constructor taking it and `setInput`.
template<class Block>
FedBlockCase fedBlockCase(typename Block::Input a, typename Block::Input b, QStringList shown = {}, QStringList hidden = {})
{
    return {[a] { return new Block(a); }, [a](QWidget *w) { static_cast<Block *>(w)->setInput(a); },
            [b](QWidget *w) { static_cast<Block *>(w)->setInput(b); }, [b] { return new Block(b); }, std::move(shown),
            std::move(hidden)};
}

// The block at `size`, laid out with its pending layout requests delivered.
inline QImage blockPicture(QWidget *block, QSize size)
{
    block->resize(size);
    block->show();
    QCoreApplication::sendPostedEvents();
    return block->grab().toImage();
}

// Fed its own input, the block makes and deletes nothing; fed B, it still makes and deletes nothing,
// and it looks and sizes exactly like a block made from B. `afterB` reads the fed block before the
// comparison (its texts, say).
inline void checkFedInPlace(const FedBlockCase &c, QSize least, const std::function<void(QWidget *)> &afterB = {})
{
    QWidget window;
    QWidget *fed = c.make();
    fed->setParent(&window);
    window.show();
    const QSize size = fed->sizeHint().expandedTo(least);
    blockPicture(fed, size);

    WidgetCensus census(fed);
    c.feedA(fed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(census.born(), QStringList());
    QCOMPARE(census.gone(), QStringList());

    c.feedB(fed);
    QCoreApplication::sendPostedEvents(); // the deferred deletes and the layout requests
    QCOMPARE(census.born(), QStringList());
    QCOMPARE(census.gone(), QStringList());
    if (afterB) {
        afterB(fed);
        if (QTest::currentTestFailed())
            return;
    }

    QWidget other;
    QWidget *fresh = c.fresh();
    fresh->setParent(&other);
    other.show();
    QCoreApplication::sendPostedEvents();
    // Both laid out at the same size first: a block whose hint follows its width answers for that width.
    const QImage freshPicture = blockPicture(fresh, size);
    QCOMPARE(blockPicture(fed, size), freshPicture);
    QCOMPARE(fed->sizeHint(), fresh->sizeHint());
}

} // namespace velmora::test

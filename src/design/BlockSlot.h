#pragma once

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace velmora {

// One block of a page at a fixed place, made once and then fed its input in place (a headline, a tile
// row, a chart card), so that a changed figure keeps the block's widgets and whatever the user left on
// them: focus, hover, an open menu. The slot's host starts hidden and shows while the block is shown.
template<class Block>
class BlockSlot final
{
public:
    using Input = typename Block::Input;

    explicit BlockSlot(QWidget *parent) : m_host(new QWidget(parent))
    {
        auto *layout = new QVBoxLayout(m_host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_host->hide();
    }

    QWidget *host() const { return m_host; }
    // Null until the block is first shown.
    Block *block() const { return m_block; }

    // Feeds the block `input` and shows it; the first time, `make(input, host)` makes it (and connects it).
    template<class Make>
    Block *show(const Input &input, Make make)
    {
        if (m_block) {
            m_block->setInput(input);
            m_host->show();
            return m_block;
        }
        // Showing a host polishes it and lays it out at once. Off screen, the host shows while it is still
        // empty, so that the block is measured once, when the page lays it out at its width, and not first at
        // the host's placeholder size; on screen, the host shows with the block so that it shows at once.
        const QWidget *page = m_host->parentWidget();
        if (!page || !page->isVisible())
            m_host->show();
        m_block = make(input, m_host.data());
        m_host->layout()->addWidget(m_block);
        m_host->show();
        return m_block;
    }

    // Takes the block off the page; it is kept, as it was, for the next show.
    void hide() { m_host->hide(); }

private:
    QPointer<QWidget> m_host;
    QPointer<Block> m_block;
};

} // namespace velmora

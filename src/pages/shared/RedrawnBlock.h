#pragma once

#include "design/KeyedColumn.h"

#include <QVBoxLayout>
#include <QWidget>

#include <optional>
#include <utility>

namespace velmora {

// A fixed place on a page for a block that holds nothing the user did (no editor, scroll area,
// popover or focus to keep): the place stays for the page's life, and the block inside it is made
// again only when what it draws changed, so an equal feed touches no widget.
template<class Input>
class RedrawnBlock final : public QWidget
{
public:
    explicit RedrawnBlock(const QString &name, QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(name);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }

    // Draws `input` with `make` (which returns the block, or nullptr for nothing) unless it is what the
    // place shows already.
    template<class Make>
    void setInput(const Input &input, Make make)
    {
        if (m_input && *m_input == input)
            return;
        m_input = input;
        if (m_block)
            retireWidget(std::exchange(m_block, nullptr));
        m_block = make(input);
        if (m_block) {
            m_block->setParent(this);
            m_layout->addWidget(m_block);
            m_block->show();
        }
    }

    QWidget *block() const { return m_block; }

private:
    QVBoxLayout *m_layout;
    QWidget *m_block = nullptr;
    std::optional<Input> m_input;
};

} // namespace velmora

#pragma once

#include "design/BareBoxes.h"
#include "design/CardButton.h"
#include "design/DrawnBlock.h"

#include <QWidget>

namespace velmora {

// A card button kept for as long as its key is listed, whose inside is drawn whole from one value: the
// button (its focus, its hover) stays while the inside is drawn again when the value changes. Clicks
// on selectable text inside press the card.
template<class Input>
class DrawnCardButton final : public QWidget
{
public:
    DrawnCardButton(qreal padding, qreal radius, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_button(new RDCardButton(padding, radius, this))
        , m_inside(new DrawnBlock<Input>(QString(), {}, m_button))
    {
        bareColumn(this, 0)->addWidget(m_button);
        m_button->contentLayout()->addWidget(m_inside);
    }

    RDCardButton *button() const { return m_button; }

    // With `draw` called as draw(input, parent); false when the value is what the card shows already.
    template<class Make>
    bool setInput(const Input &input, Make &&draw)
    {
        if (!m_inside->setInput(input, std::forward<Make>(draw)))
            return false;
        m_button->passTextClicks();
        return true;
    }

private:
    RDCardButton *m_button;
    DrawnBlock<Input> *m_inside;
};

} // namespace velmora

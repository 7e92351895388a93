#pragma once

#include "design/KeyedColumn.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora::allapps {

// A block of the overview drawn from one value: an equal value leaves it as it is, a changed one
// replaces what it draws. Only for blocks holding nothing the user opens, types in or scrolls.
template<class Input>
class OverviewFaceBlock final : public QWidget
{
public:
    using Draw = std::function<QWidget *(const Input &)>;

    explicit OverviewFaceBlock(Draw draw, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_draw(std::move(draw))
        , m_layout(new QVBoxLayout(this))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
    }

    void setInput(const Input &input)
    {
        if (m_input && *m_input == input)
            return;
        m_input = input;
        QWidget *face = m_draw(input);
        retireWidget(m_face);
        m_face = face;
        if (face)
            m_layout->addWidget(face);
    }
    QWidget *face() const { return m_face; }

private:
    Draw m_draw;
    QVBoxLayout *m_layout;
    std::optional<Input> m_input;
    QPointer<QWidget> m_face;
};

} // namespace velmora::allapps

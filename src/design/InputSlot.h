#pragma once

#include "design/DrawnBlock.h"

#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {

// The usual input of a block drawn from a page's payload: which copy of the payload (a count the page
// moves on with every payload that differs from the last), the period, and the app filter and metric
// when the block follows them.
struct PayloadBlockInput
{
    quint64 revision = 0;
    QString period;
    std::optional<QString> filter;
    QString metric;
    friend bool operator==(const PayloadBlockInput &, const PayloadBlockInput &) = default;
};

// One block of a page at a fixed place, drawn whole from a value: a DrawnBlock held by the page, whose
// block starts hidden and shows exactly while it has a drawing.
template<class Input>
class InputSlot final
{
public:
    using Make = std::function<QWidget *(const Input &, QWidget *parent)>;

    explicit InputSlot(QWidget *parent) : m_block(new DrawnBlock<Input>(QString(), {}, parent)) { m_block->hide(); }

    QWidget *host() const { return m_block; }
    QWidget *content() const { return m_block ? m_block->inside() : nullptr; }
    std::optional<Input> input() const { return m_block ? m_block->input() : std::nullopt; }

    // Whether the content was made again.
    bool setInput(const Input &input, const Make &make)
    {
        const bool drawn = m_block->setInput(input, make);
        m_block->setVisible(m_block->inside() != nullptr);
        return drawn;
    }

private:
    QPointer<DrawnBlock<Input>> m_block;
};

} // namespace velmora

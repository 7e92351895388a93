#pragma once

#include "design/KeyedColumn.h"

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

// One block of a page at a fixed place, drawn whole from a value. The slot's host widget is made once
// and stays in the page's column; an equal value does nothing, another value retires the content and
// makes it again, and a content of nullptr hides the host. Only for blocks whose content holds no view
// state (texts, figures, read-only cards): a block with an editor, a scroll area, a popover or a
// focusable control updates its children in place instead.
template<class Input>
class InputSlot final
{
public:
    using Make = std::function<QWidget *(const Input &, QWidget *parent)>;

    explicit InputSlot(QWidget *parent) : m_host(new QWidget(parent))
    {
        auto *layout = new QVBoxLayout(m_host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_host->hide();
    }

    QWidget *host() const { return m_host; }
    QWidget *content() const { return m_content; }
    const std::optional<Input> &input() const { return m_input; }

    // Whether the content was made again.
    bool setInput(const Input &input, const Make &make)
    {
        if (m_input && *m_input == input)
            return false;
        m_input = input;
        retireWidget(m_content);
        m_content = make ? make(input, m_host) : nullptr;
        if (m_content)
            m_host->layout()->addWidget(m_content);
        m_host->setVisible(m_content != nullptr);
        return true;
    }

private:
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_content;
    std::optional<Input> m_input;
};

} // namespace velmora

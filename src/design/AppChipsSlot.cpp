/*
 * Makes, updates and drops a page's app filter chips as its list of apps changes. The first list
 * with apps builds the chips and hands them to the place callback, and later ones update the same
 * widget. An empty list retires it and clears the pointer, so the next list with apps builds a new
 * one.
 */
#include "design/AppChipsSlot.h"

#include "design/AppViews.h"
#include "design/KeyedColumn.h"

namespace velmora {

AppChipsSlot::AppChipsSlot(std::function<void(AppFilterChips *)> place, std::function<void(const std::optional<QString> &)> picked)
    : m_place(std::move(place))
    , m_picked(std::move(picked))
{
}

AppFilterChips *AppChipsSlot::chips() const
{
    return m_chips;
}

void AppChipsSlot::setInput(const std::vector<AppIdentity> &apps, const std::optional<QString> &picked, QWidget *parent)
{
    if (apps.empty()) {
        retireWidget(m_chips);
        m_chips = nullptr;
        return;
    }
    if (m_chips) {
        m_chips->setInput(apps, picked);
        return;
    }
    m_chips = new AppFilterChips(apps, picked, parent);
    // The lambda holds its own copy of the callback, so it does not reach back into this slot when
    // a chip is clicked.
    QObject::connect(m_chips, &AppFilterChips::pickedChanged, parent, [picked = m_picked](const std::optional<QString> &id) {
        if (picked)
            picked(id);
    });
    if (m_place)
        m_place(m_chips);
}

} // namespace velmora

#pragma once

#include "design/Card.h"
#include "design/KeyedColumn.h"
#include "pages/shared/overview/HomeOpeners.h"
#include "pages/shared/overview/LifetimeData.h"

namespace velmora {
class RDCardHeader;
}

namespace velmora::overview {

// The compact milestones card of all apps: one column per app with data, its milestones under year
// headings and the next download threshold at this pace. Nothing in it reacts to a click; `open` is
// kept for the owner's later use. It is fed in place: each app keeps its column and each milestone its row.
class MilestonesCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MilestonesCard)

public:
    using Input = QList<LifetimeEntry>;

    MilestonesCard(const Input &entries, OpenAppPage open = {}, QWidget *parent = nullptr);

    void setInput(const Input &entries);

private:
    OpenAppPage m_open;
    std::optional<Input> m_input;
    RDCardHeader *m_header;
    QWidget *m_row;
    KeyedWidgets m_apps;
};

} // namespace velmora::overview

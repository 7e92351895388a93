#pragma once

#include "design/Card.h"
#include "pages/shared/overview/HomeOpeners.h"
#include "pages/shared/overview/LifetimeData.h"

namespace velmora::overview {

// The compact milestones card of all apps: one column per app with data, its milestones under year
// headings and the next download threshold at this pace. Nothing in it reacts to a click; `open` is
// kept for the owner's later use.
class MilestonesCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MilestonesCard)

public:
    MilestonesCard(const QList<LifetimeEntry> &entries, OpenAppPage open = {}, QWidget *parent = nullptr);

private:
    OpenAppPage m_open;
};

} // namespace velmora::overview

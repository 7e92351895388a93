#pragma once

#include "pages/shared/overview/LifetimeData.h"

#include <QWidget>

namespace velmora::overview {

// "What have you hit so far?": the newest milestone's sentence over one timeline per app, each
// ending in the next download threshold.
class MilestonesSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MilestonesSection)

public:
    explicit MilestonesSection(const QList<LifetimeEntry> &entries, QWidget *parent = nullptr);
};

// The apps the service has no since-launch record for yet.
class WaitingCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WaitingCard)

public:
    explicit WaitingCard(const QList<LifetimeEntry> &entries, QWidget *parent = nullptr);
};

} // namespace velmora::overview

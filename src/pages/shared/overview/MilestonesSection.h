#pragma once

#include "design/KeyedColumn.h"
#include "pages/shared/overview/LifetimeData.h"

#include <QWidget>

namespace velmora::overview {

class MilestoneBlock;
class SectionHeading;
class WaitingRow;

// "What have you hit so far?": the newest milestone's sentence over one timeline per app, each
// ending in the next download threshold.
class MilestonesSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MilestonesSection)

public:
    explicit MilestonesSection(const QList<LifetimeEntry> &entries, QWidget *parent = nullptr);
    // New entries in place: each app's timeline is kept by the app's id, each milestone by its key.
    void setEntries(const QList<LifetimeEntry> &entries);

private:
    QList<LifetimeEntry> m_entries;
    bool m_fed = false;
    SectionHeading *m_heading;
    KeyedColumn<MilestoneBlock> m_blocks;
};

// The apps the service has no since-launch record for yet.
class WaitingCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WaitingCard)

public:
    explicit WaitingCard(const QList<LifetimeEntry> &entries, QWidget *parent = nullptr);
    void setEntries(const QList<LifetimeEntry> &entries);

private:
    KeyedColumn<WaitingRow> m_rows;
};

} // namespace velmora::overview

#pragma once

#include "pages/shared/paying/RevMix.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QWidget>

#include <vector>

namespace velmora::paying {
class RevenueTable;
}

namespace velmora::paying {

// "In trial now": who is in a free trial, every person listed; a sentence when the service has none.
class TrialPeopleCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrialPeopleCard)

public:
    TrialPeopleCard(const std::vector<RevTrialPerson> &rows, const QList<TrackedApp> &apps, QWidget *parent = nullptr);
    // Null when there is nobody to list.
    paying::RevenueTable *table() const { return m_table; }

private:
    paying::RevenueTable *m_table = nullptr;
};

} // namespace velmora::paying

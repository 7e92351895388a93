#pragma once

#include "pages/shared/paying/RevMix.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QWidget>

#include <vector>

namespace velmora {
class GrowthCard;
class TextLabel;
}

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
    // Another list of people: the card and its table stay, the rows change.
    void setInput(const std::vector<RevTrialPerson> &rows, const QList<TrackedApp> &apps);
    // Null when there is nobody to list.
    paying::RevenueTable *table() const { return m_rows.empty() ? nullptr : m_table; }

private:
    GrowthCard *m_card;
    velmora::TextLabel *m_note = nullptr;
    paying::RevenueTable *m_table = nullptr;
    std::vector<RevTrialPerson> m_rows;
    QList<TrackedApp> m_apps;
};

} // namespace velmora::paying

#pragma once

#include "design/DrawnBlock.h"
#include "pages/competitors/CompetitorsModel.h"
#include "pages/competitors/RivalCards.h"
#include "pages/shared/PageContext.h"

#include <QWidget>

#include <array>

namespace velmora {
class AdaptiveGridLayout;
}

namespace velmora::competitors {

// One app's "Baseline and targets": its title row and the three role cards. A role's card is kept
// while the same competitor holds the role (a new week is drawn inside it), so a card's menu and focus
// outlive a refresh; a role that changes hands gets a new card.
class AppRivalsBlock final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppRivalsBlock)

public:
    struct Input
    {
        TrackedApp app;
        bool severalApps = false;
        std::array<RoleSlot, 3> roles;
        friend bool operator==(const Input &, const Input &) = default;
    };

    AppRivalsBlock(OpenCompetitor open, const PageContext &context, QWidget *parent = nullptr);
    void setInput(const Input &input);

    // The card of each role, in role order.
    QWidget *slotCard(qsizetype index) const { return m_cards.at(std::size_t(index)); }

private:
    struct Title
    {
        TrackedApp app;
        bool severalApps = false;
        friend bool operator==(const Title &, const Title &) = default;
    };

    QWidget *makeCard(const RoleSlot &slot);
    bool keeps(QWidget *card, const RoleSlot &slot) const;

    OpenCompetitor m_open;
    PageContext m_context;
    DrawnBlock<Title> *m_title;
    AdaptiveGridLayout *m_roles;
    std::array<QWidget *, 3> m_cards {};
    std::optional<Input> m_input;
};

} // namespace velmora::competitors

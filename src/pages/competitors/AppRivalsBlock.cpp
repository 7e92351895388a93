/*
 * Builds one app's title row and its line of three role cards, then updates them from new input
 * without rebuilding what still fits. The constructor lays out an empty title and an empty grid,
 * and setInput fills both. For each role, keeps decides whether the present card can stay, and
 * makeCard supplies a rival's card or an empty one where it can't. The index in m_cards is the
 * role's place in input.roles.
 */
#include "pages/competitors/AppRivalsBlock.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/PlainText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::competitors {

namespace {

// The least a role's card is given beside the others: the rival's icon, name and "Picked by Velmora".
constexpr int kNarrowestRoleCard = 180;

} // namespace

AppRivalsBlock::AppRivalsBlock(OpenCompetitor open, const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_open(std::move(open))
    , m_context(context)
{
    auto *block = new QVBoxLayout(this);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(10);
    m_title = new DrawnBlock<Title>(QStringLiteral("title"), {}, this);
    block->addWidget(m_title);
    // The three roles share a line, or wrap onto even lines before a card cuts its rival's name.
    auto *roles = new QWidget(this);
    m_roles = new AdaptiveGridLayout(kNarrowestRoleCard, 12, 12, roles);
    m_roles->setContentsMargins(0, 0, 0, 0);
    m_roles->setTileRows(true);
    block->addWidget(roles);
}

void AppRivalsBlock::setInput(const Input &input)
{
    // m_input has no value before the first call, so the first input is drawn whatever it holds.
    if (m_input && *m_input == input)
        return;
    m_input = input;
    m_title->setInput({ input.app, input.severalApps }, [](const Title &in) {
        auto *row = new QWidget;
        auto *titleRow = new QHBoxLayout(row);
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->setSpacing(10);
        auto *title = new RDSectionTitle(QStringLiteral("Baseline and targets"), std::nullopt, row);
        title->setToolTip(plainToolTip(QStringLiteral("Picked from who ranks on ") + in.app.name
                                       + QStringLiteral("'s searches and re-checked weekly. Search reach adds up every rank in the top 50, "
                                                        "weighted by how busy the search is.")));
        titleRow->addWidget(title);
        if (in.severalApps)
            titleRow->addWidget(new AppNameTag(appIdentity(in.app), 18, row));
        titleRow->addStretch(1);
        return row;
    });
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const RoleSlot &slot = input.roles.at(i);
        QWidget *&card = m_cards.at(i);
        if (card && keeps(card, slot)) {
            if (auto *rival = qobject_cast<RivalCard *>(card))
                rival->setWeek(slot.week);
            continue;
        }
        QWidget *next = makeCard(slot);
        if (card) {
            // The old card's place is read before it is retired, while the layout still lists it,
            // and the new card goes in there so the line keeps its role order.
            const int at = m_roles->indexOf(card);
            retireWidget(card);
            m_roles->insertWidget(at, next);
        } else {
            m_roles->addWidget(next);
        }
        // A child added to a parent that is already visible starts hidden until it is shown.
        next->show();
        card = next;
    }
}

// Compares role and holder but not the week, which setInput passes to a kept rival card. A cast to
// the wrong kind of card gives null, so a role that gains or loses its competitor fails here and
// gets a new card.
bool AppRivalsBlock::keeps(QWidget *card, const RoleSlot &slot) const
{
    if (slot.competitor) {
        const auto *rival = qobject_cast<RivalCard *>(card);
        return rival && rival->role() == slot.role && rival->competitor() == *slot.competitor;
    }
    const auto *empty = qobject_cast<EmptyRoleCard *>(card);
    return empty && empty->role() == slot.role && empty->checked() == slot.checked;
}

QWidget *AppRivalsBlock::makeCard(const RoleSlot &slot)
{
    if (slot.competitor)
        return new RivalCard(slot.role, *slot.competitor, slot.week, m_open, m_context, this);
    return new EmptyRoleCard(slot.role, slot.checked, this);
}

} // namespace velmora::competitors

/*
 * Keeps a row of insight cards in step with a list of inputs: a card is found or made by key, fed
 * its texts, given a new app tag if its app differs, and dropped once its key has left the list.
 */
#include "pages/listing/ListingInsights.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"

#include <QHBoxLayout>

namespace velmora::listing {

ListingInsights::ListingInsights(QWidget *parent) : QWidget(parent)
{
    AdaptiveGridLayout *row = makeInsightRow();
    setLayout(row);
    m_cards.setPlacer(appendPlacer(row));
}

void ListingInsights::setInput(const Input &input)
{
    // The first feed must pass even when it is empty: it equals the default m_input, yet the row
    // still has to be hidden.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    QStringList keys;
    for (const Card &entry : input) {
        // The first entry of a repeated key wins; later ones are ignored.
        if (keys.contains(entry.key))
            continue;
        bool made = false;
        InsightCard *card = m_cards.ensure(entry.key, [&] {
            made = true;
            return new InsightCard(entry.card, this);
        });
        card->setInput(entry.card);
        // The app's tag is the one thing a card holds besides its texts; it changes with the app.
        if (made || m_tagged.value(entry.key) != entry.app) {
            retireWidget(card->findChild<AppNameTag *>(QString(), Qt::FindDirectChildrenOnly));
            if (entry.app)
                card->contentLayout()->addWidget(new AppNameTag(*entry.app, 16, card));
            m_tagged.insert(entry.key, entry.app);
        }
        keys << entry.key;
    }
    m_cards.reconcile(keys);
    m_tagged.removeIf([&](const auto &tagged) { return !keys.contains(tagged.key()); });
    setVisible(!keys.isEmpty());
}

} // namespace velmora::listing

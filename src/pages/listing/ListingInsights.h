#pragma once

#include "design/AppIdentity.h"
#include "design/InsightCard.h"
#include "design/KeyedColumn.h"

#include <QHash>
#include <QWidget>

#include <optional>
#include <vector>

namespace velmora::listing {

// The insight cards of a listing tab side by side, each made once for its key and fed its texts in
// place. A card may name the app it speaks of under its texts.
class ListingInsights final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingInsights)

public:
    struct Card
    {
        QString key;
        InsightCard::Input card;
        std::optional<AppIdentity> app;
        friend bool operator==(const Card &, const Card &) = default;
    };
    using Input = std::vector<Card>;

    explicit ListingInsights(QWidget *parent = nullptr);

    // Hides the row while it has no card.
    void setInput(const Input &input);
    InsightCard *card(const QString &key) const { return m_cards.find(key); }

private:
    Input m_input;
    bool m_fed = false;
    KeyedColumn<InsightCard> m_cards;
    QHash<QString, std::optional<AppIdentity>> m_tagged; // the app each card names
};

} // namespace velmora::listing

#pragma once

#include "design/AppIdentity.h"
#include "design/InsightCard.h"
#include "design/KeyedColumn.h"
#include "pages/opportunities/OpportunitiesTexts.h"

#include <QHash>
#include <QWidget>

namespace velmora::opportunities {

// The row of insight cards under the searches card, one card per insight kept by its label: a new
// input changes a card's texts, app tag and further words in place.
class OppInsights final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OppInsights)

public:
    using Input = QList<OppInsight>;

    explicit OppInsights(QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);
    QList<InsightCard *> cards() const { return m_cards.widgets(); }

private:
    Input m_input;
    bool m_fed = false;
    KeyedColumn<InsightCard> m_cards;
    // The app each card's tag names, by the card's label.
    QHash<QString, std::optional<AppIdentity>> m_shownApps;
};

} // namespace velmora::opportunities

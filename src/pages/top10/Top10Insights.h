#pragma once

#include "design/AppIdentity.h"
#include "design/InsightCard.h"
#include "design/KeyedColumn.h"
#include "pages/top10/Top10Summary.h"

#include <QHash>
#include <QWidget>

#include <optional>
#include <vector>

namespace velmora::top10 {

// The row of insight cards: each card is kept by its role ("since", "closest", "moves"), whatever its
// label says, and takes its new texts, app tag and bars in place.
class Top10Insights final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Top10Insights)

public:
    struct Card
    {
        QString role;
        Top10Insight insight;
        std::optional<AppIdentity> tag;
        friend bool operator==(const Card &, const Card &) = default;
    };
    struct Input
    {
        std::vector<Card> cards;
        // The apps that lead each bar, by id, on a page of several apps.
        QHash<QString, AppIdentity> barApps;
        bool several = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit Top10Insights(QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);
    QList<InsightCard *> cards() const { return m_cards.widgets(); }

private:
    void showBars(InsightCard *card, const QString &role, const std::vector<Top10Bar> &bars);

    Input m_input;
    bool m_fed = false;
    KeyedColumn<InsightCard> m_cards;
    QHash<QString, std::optional<AppIdentity>> m_tags;
};

} // namespace velmora::top10

#pragma once

#include "design/DrawnCardButton.h"
#include "design/KeyedColumn.h"
#include "pages/recommendations/ReasonRow.h"
#include "pages/recommendations/ListingPlans.h"

#include <QWidget>

#include <functional>

namespace velmora {
class DataSourcesFooter;
}

namespace velmora::recommendations {

// The Listing page of several apps: one card per app with the change the service recommends for its
// listing, the apps with a change to make first. A card opens that app's own Listing page. Fed again,
// each app keeps its card (and its focus and hover); a card draws its inside again only when its
// app or change differs.
class ListingAllApps final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingAllApps)

public:
    using Open = std::function<void(const QString &appId)>;

    explicit ListingAllApps(Open open, QWidget *parent = nullptr);
    ListingAllApps(const std::vector<RecommendationsPart> &parts, Open open, QWidget *parent = nullptr);

    void setParts(const std::vector<RecommendationsPart> &parts);

    // The apps' ids in the order of their cards.
    QStringList cardOrder() const { return m_cards.keys(); }
    QList<QWidget *> cards() const;

private:
    // What a card draws: the app, and the change shown for it with the scores it reads.
    struct CardInput
    {
        TrackedApp app;
        std::optional<RecommendationsPayload::Angle> angle;
        SearchScores scores;
        friend bool operator==(const CardInput &, const CardInput &) = default;
    };

    Open m_open;
    KeyedColumn<DrawnCardButton<CardInput>> m_cards;
    DataSourcesFooter *m_footer;
};

} // namespace velmora::recommendations

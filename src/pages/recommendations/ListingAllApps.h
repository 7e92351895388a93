#pragma once

#include "pages/recommendations/ListingPlans.h"

#include <QWidget>

#include <functional>

namespace velmora::recommendations {

// The Listing page of several apps: one card per app with the change the service recommends for its
// listing, the apps with a change to make first. A card opens that app's own Listing page.
class ListingAllApps final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingAllApps)

public:
    using Open = std::function<void(const QString &appId)>;

    ListingAllApps(const std::vector<RecommendationsPart> &parts, Open open, QWidget *parent = nullptr);

    // The apps' ids in the order of their cards.
    QStringList cardOrder() const { return m_order; }
    QList<QWidget *> cards() const { return m_cards; }

private:
    QStringList m_order;
    QList<QWidget *> m_cards;
};

} // namespace velmora::recommendations

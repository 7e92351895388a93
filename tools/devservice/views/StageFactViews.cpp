#include "views/RecommendationsSample.h"
#include "views/ViewKit.h"

#include <QRegularExpression>

#include <cmath>

// The small per-app views the stage pages read a few facts from that no page of their own serves
// yet: the search opportunities and the listing recommendations. Each carries the keys the stage
// pages read; the pages that will own these views read more.
namespace velmora::dev::views {

namespace stage_fact_views {

// A stable number from 0 to 99 for an app and a text.
int spread(const DemoApp &app, const QString &text)
{
    return int((qHash(text) ^ size_t(app.id)) % 100);
}

} // namespace stage_fact_views

// Built in OpportunitiesView.cpp.
QJsonObject opportunitiesSample(const ViewContext &context);

QJsonObject opportunitiesView(const ViewContext &context)
{
    return opportunitiesSample(context);
}

QJsonObject recommendationsView(const ViewContext &context)
{
    return recommendationsSample(context);
}

} // namespace velmora::dev::views

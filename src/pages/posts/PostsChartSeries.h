#pragma once

#include "design/chart/GrowthChartModel.h"
#include "pages/posts/PostsPageModel.h"

// The Posts page's chart: a series per platform or per app over the window's days (or months), the
// downloads beneath them and the release marks.
namespace velmora::posts {

bool chartByMonth(const PostsModel &model);
QList<GrowthPoint> chartPoints(const PostsModel &model, const QHash<QString, double> &valuesPerDay);
QList<GrowthSeries> chartSeries(const PostsModel &model, const QString &metric, const PostsParts &parts);
GrowthSeries downloadsSeries(const PostsModel &model);
QList<GrowthMarker> releaseMarkers(const Payload &data);
QString chartValueText(const QString &metric, double value);
QString chartTitle(const QString &metric);

} // namespace velmora::posts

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

QJsonObject opportunitiesView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    QJsonArray rows;
    for (const DemoKeyword &keyword : context.account.keywordsOf(context.app->id)) {
        const auto rank = figures::rank(app, keyword.term, context.today.addDays(-1), context.today);
        const int score = stage_fact_views::spread(app, keyword.term);
        QJsonObject row { { QStringLiteral("keywordId"), keyword.id },
                          { QStringLiteral("term"), keyword.term },
                          { QStringLiteral("verdict"), score < 55 ? QStringLiteral("opportunity") : score < 80 ? QStringLiteral("hold") : QStringLiteral("skip") },
                          { QStringLiteral("score"), score } };
        if (rank)
            row.insert(QStringLiteral("rank"), *rank);
        rows.append(row);
    }
    return { { QStringLiteral("rows"), rows } };
}

QJsonObject recommendationsView(const ViewContext &context)
{
    return recommendationsSample(context);
}

} // namespace velmora::dev::views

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
    const DemoApp &app = context.app->app;
    const int score = stage_fact_views::spread(app, QStringLiteral("recommendations"));
    QJsonArray fixes;
    const QStringList texts { QStringLiteral("Name the main use in the subtitle"), QStringLiteral("Drop words the title already has from the keywords field"),
                              QStringLiteral("Show the newest feature in the first screenshot"), QStringLiteral("Answer the most common review question") };
    for (int i = 0; i < 1 + score % 4; ++i)
        fixes.append(QJsonObject { { QStringLiteral("text"), texts.at(i) } });
    return { { QStringLiteral("angles"),
               QJsonArray { QJsonObject { { QStringLiteral("name"), QStringLiteral("Speed") }, { QStringLiteral("recommended"), false } },
                            QJsonObject { { QStringLiteral("name"), score % 2 ? QStringLiteral("Privacy first") : QStringLiteral("Works offline") }, { QStringLiteral("recommended"), true } } } },
             { QStringLiteral("fixes"), fixes } };
}

} // namespace velmora::dev::views

#include "views/Views.h"

namespace velmora::dev::views {

// One file per view in this folder, each defining its builder.
QJsonObject overviewView(const ViewContext &context);
QJsonObject appOverviewView(const ViewContext &context);
QJsonObject downloadsView(const ViewContext &context);
QJsonObject briefView(const ViewContext &context);
QJsonObject rankingsView(const ViewContext &context);
QJsonObject pagesView(const ViewContext &context);
QJsonObject revenueView(const ViewContext &context);
QJsonObject scorecardView(const ViewContext &context);
QJsonObject opportunitiesView(const ViewContext &context);
QJsonObject metadataView(const ViewContext &context);
QJsonObject recommendationsView(const ViewContext &context);
QJsonObject ratingsView(const ViewContext &context);
QJsonObject usageView(const ViewContext &context);
QJsonObject compareView(const ViewContext &context);
QJsonObject wordingView(const ViewContext &context);
QJsonObject countriesView(const ViewContext &context);
QJsonObject releaseColumnsView(const ViewContext &context);
QJsonObject keywordView(const ViewContext &context);
QJsonObject releasesView(const ViewContext &context);
QJsonObject marketingView(const ViewContext &context);
QJsonObject suggestionsView(const ViewContext &context);

// Adding a view: write views/<Name>View.cpp with `QJsonObject <name>View(const ViewContext &)` that
// builds the answer from the context (its query through viewRange, its app, the account, the figures
// of ViewKit), declare it above and register it below with one line. A per-app view gets the tracked
// app in context.app; an unknown app id gets a 404 before any builder runs.
const QHash<QByteArray, ViewBuilder> &accountViews()
{
    static const QHash<QByteArray, ViewBuilder> views {
        { "/api/v1/mac/overview", overviewView },
        { "/api/v1/mac/scorecard", scorecardView },
    };
    return views;
}

// The one "releases" view serves two pages: the releases timeline and the top ten's release columns.
QJsonObject releasesAndColumnsView(const ViewContext &context)
{
    QJsonObject both = releasesView(context);
    const QJsonObject columns = releaseColumnsView(context);
    for (auto it = columns.begin(); it != columns.end(); ++it)
        both.insert(it.key(), it.value());
    return both;
}

const QHash<QString, ViewBuilder> &appViews()
{
    static const QHash<QString, ViewBuilder> views {
        { QStringLiteral("overview"), appOverviewView },
        { QStringLiteral("downloads"), downloadsView },
        { QStringLiteral("brief"), briefView },
        { QStringLiteral("rankings"), rankingsView },
        { QStringLiteral("pages"), pagesView },
        { QStringLiteral("revenue"), revenueView },
        { QStringLiteral("opportunities"), opportunitiesView },
        { QStringLiteral("metadata"), metadataView },
        { QStringLiteral("recommendations"), recommendationsView },
        { QStringLiteral("ratings"), ratingsView },
        { QStringLiteral("usage"), usageView },
        { QStringLiteral("compare"), compareView },
        { QStringLiteral("wording"), wordingView },
        { QStringLiteral("countries"), countriesView },
        { QStringLiteral("keyword"), keywordView },
        { QStringLiteral("releases"), releasesAndColumnsView },
        { QStringLiteral("marketing"), marketingView },
        { QStringLiteral("suggestions"), suggestionsView },
    };
    return views;
}

} // namespace velmora::dev::views

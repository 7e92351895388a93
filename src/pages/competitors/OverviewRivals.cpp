/*
 * Decodes the overview answer and turns its lists into hash tables for lookup by id. fromOverview
 * runs the whole path: the bytes are decoded through the nested fromJson methods, and from() then
 * builds the tables. Absent lists count as empty, while an answer that does not decode gives empty
 * tables rather than a partial result.
 */
#include "pages/competitors/OverviewRivals.h"

namespace velmora::competitors {

OverviewRivals::App OverviewRivals::App::fromJson(const JsonReader &in)
{
    App app;
    if (!in.expectObject())
        return app;
    app.id = in["id"].required<QString>();
    app.autoRivalsCheckedAt = in["auto_rivals_checked_at"].optional<QString>();
    return app;
}

OverviewRivals::Overview OverviewRivals::Overview::fromJson(const JsonReader &in)
{
    Overview overview;
    if (!in.expectObject())
        return overview;
    const JsonReader app = in["app"];
    if (app.isAbsent()) {
        // An absent "app" can be a missing key or an explicit null; the failure says which.
        app.fail(app.isMissing() ? QStringLiteral("is missing") : QStringLiteral("is null"));
        return overview;
    }
    if (!app.expectObject())
        return overview;
    overview.appId = app["id"].required<QString>();
    overview.rivals = in["rivals"].optional<QList<Rival>>();
    return overview;
}

OverviewRivals OverviewRivals::fromJson(const JsonReader &in)
{
    OverviewRivals rivals;
    if (!in.expectObject())
        return rivals;
    rivals.apps = in["apps"].optional<QList<App>>();
    rivals.overviews = in["overviews"].optional<QList<Overview>>();
    return rivals;
}

RivalData RivalData::from(const OverviewRivals &rivals)
{
    RivalData data;
    for (const OverviewRivals::Overview &overview : rivals.overviews.value_or(QList<OverviewRivals::Overview> {})) {
        QHash<QString, OverviewRivals::Rival> byRival;
        for (const OverviewRivals::Rival &rival : overview.rivals.value_or(QList<OverviewRivals::Rival> {})) {
            if (!byRival.contains(rival.appId))
                byRival.insert(rival.appId, rival);
        }
        // An overview without rivals still enters its app with an empty table, so the app stays
        // distinguishable from one with no overview. Inserting an id again replaces the earlier
        // table whole; the two are not merged.
        data.weeks.insert(overview.appId, byRival);
    }
    // The stored flag is whether a date was given, whatever its text; an app without one is
    // entered as false, not left out.
    for (const OverviewRivals::App &app : rivals.apps.value_or(QList<OverviewRivals::App> {}))
        data.autoChecked.insert(app.id, app.autoRivalsCheckedAt.has_value());
    return data;
}

RivalData RivalData::fromOverview(const std::optional<QByteArray> &overview)
{
    if (!overview)
        return {};
    const auto decoded = decodeJson<OverviewRivals>(*overview);
    return decoded ? from(*decoded) : RivalData {};
}

} // namespace velmora::competitors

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

OverviewRivals::Mover OverviewRivals::Mover::fromJson(const JsonReader &in)
{
    Mover mover;
    if (!in.expectObject())
        return mover;
    mover.keywordId = in["keywordId"].required<QString>();
    mover.term = in["term"].required<QString>();
    mover.before = in["before"].optional<qint64>();
    mover.after = in["after"].optional<qint64>();
    return mover;
}

OverviewRivals::Update OverviewRivals::Update::fromJson(const JsonReader &in)
{
    Update update;
    if (!in.expectObject())
        return update;
    update.version = in["version"].required<QString>();
    update.on = in["on"].required<QString>();
    return update;
}

OverviewRivals::Rival OverviewRivals::Rival::fromJson(const JsonReader &in)
{
    Rival rival;
    if (!in.expectObject())
        return rival;
    rival.appId = in["appId"].required<QString>();
    rival.ahead = in["ahead"].required<qint64>();
    rival.shared = in["shared"].required<qint64>();
    rival.passedYou = in["passedYou"].optional<QList<Mover>>();
    rival.youPassed = in["youPassed"].optional<QList<Mover>>();
    rival.update = in["update"].optional<Update>();
    return rival;
}

OverviewRivals::Overview OverviewRivals::Overview::fromJson(const JsonReader &in)
{
    Overview overview;
    if (!in.expectObject())
        return overview;
    const JsonReader app = in["app"];
    if (app.isAbsent()) {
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
        data.weeks.insert(overview.appId, byRival);
    }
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

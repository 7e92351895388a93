#pragma once

#include "pages/shared/overview/PayloadRecords.h"
#include "platform/Json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::competitors {

// What the competitors page reads of the overview answer: whether the service has looked for each
// tracked app's rivals, and this week's head-to-head numbers of each user app against its rivals.
// Any missing required key or wrong type makes the whole model unusable.
struct OverviewRivals
{
    struct App
    {
        QString id;
        std::optional<QString> autoRivalsCheckedAt; // only its presence is used
        static App fromJson(const JsonReader &in);
        friend bool operator==(const App &, const App &) = default;
    };
    using Mover = overview::RankMover; // `before` the user app's rank, `after` the competitor's
    using Update = overview::VersionDay;
    using Rival = overview::RivalWeek;
    struct Overview
    {
        QString appId; // "app"."id"
        std::optional<QList<Rival>> rivals;
        static Overview fromJson(const JsonReader &in);
        friend bool operator==(const Overview &, const Overview &) = default;
    };

    std::optional<QList<App>> apps;
    std::optional<QList<Overview>> overviews;

    static OverviewRivals fromJson(const JsonReader &in);
    friend bool operator==(const OverviewRivals &, const OverviewRivals &) = default;
};

// The page's lookup tables: per user app its rivals by competitor id (the first of a repeated id
// wins, a later entry of the same app replaces an earlier one), and per tracked app whether its rivals
// have been looked for. Both empty when there is no overview or it does not decode.
struct RivalData
{
    QHash<QString, QHash<QString, OverviewRivals::Rival>> weeks;
    QHash<QString, bool> autoChecked;

    static RivalData from(const OverviewRivals &rivals);
    static RivalData fromOverview(const std::optional<QByteArray> &overview);
};

} // namespace velmora::competitors

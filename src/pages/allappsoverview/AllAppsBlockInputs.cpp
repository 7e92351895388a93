/*
 * Picks from the page's shared inputs what each block needs. The insights block always gets an
 * input, while the other three return nullopt when they have nothing to show, which callers must
 * check. in.data and in.home are dereferenced directly, so both have to be set before these
 * functions are called.
 */
#include "pages/allappsoverview/AllAppsBlockInputs.h"

namespace velmora::allappsoverview {

InsightsInput insightsInput(const AllAppsInputs &in)
{
    InsightsInput input;
    input.drop = allAppsDropCard(*in.data, *in.home, in.period, in.shortNames);
    input.best = bestAppCard(*in.data, *in.home, in.shortNames);
    input.actions = in.home->actions.value_or(QList<overview::HomeData::Action>());
    input.icons = in.icons;
    input.funnelIcons = funnelAppIcons(*in.data, in.icons);
    return input;
}

std::optional<ByAppInput> byAppInput(const AllAppsInputs &in)
{
    // A funnel without apps counts the same as no funnel.
    if (!in.data->funnel || in.data->funnel->apps.isEmpty())
        return std::nullopt;
    return ByAppInput { in.data->funnel->apps, in.home->appRows, in.pageViews, in.icons, in.shortNames };
}

std::optional<WhatMovedInput> whatMovedInput(const AllAppsInputs &in)
{
    if (!in.home->changes)
        return std::nullopt;
    return WhatMovedInput { *in.home->changes, in.icons, funnelAppIcons(*in.data, in.icons) };
}

std::optional<SearchRanksInput> searchRanksInput(const AllAppsInputs &in)
{
    SearchRanksInput input;
    input.apps = rankApps(in.data->overviews, in.ownApps, in.home->search);
    if (input.apps.isEmpty())
        return std::nullopt;
    // Names run parallel to the apps: names[i] belongs to apps[i], so neither list may be
    // reordered alone.
    for (const RankApp &app : input.apps)
        input.names.append(rankRowName(in.data->overviews, in.shortNames, app.id));
    input.search = in.home->search;
    input.appRows = in.home->appRows;
    input.icons = in.icons;
    return input;
}

} // namespace velmora::allappsoverview

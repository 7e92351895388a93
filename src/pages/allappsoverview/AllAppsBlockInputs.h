#pragma once

#include "pages/allappsoverview/AllAppsSections.h"

#include <QDateTime>

#include <optional>
#include <vector>

// What each block of the all-apps overview draws, as comparable values. A block fed an input equal to
// the one it shows does nothing, so a new answer or a page-views figure leaves the other blocks alone.
namespace velmora::allappsoverview {

struct InsightsInput
{
    AllAppsDropCard drop;
    BestAppCard best;
    QList<overview::HomeData::Action> actions;
    QHash<QString, QUrl> icons;
    QList<std::optional<QUrl>> funnelIcons;
    friend bool operator==(const InsightsInput &, const InsightsInput &) = default;
};

struct ByAppInput
{
    QList<overview::FunnelData::Entry> entries;
    std::optional<overview::HomeData::AppRows> appRows;
    QHash<QString, double> pageViews;
    QHash<QString, QUrl> icons;
    QHash<QString, QString> shortNames;
    friend bool operator==(const ByAppInput &, const ByAppInput &) = default;
};

struct WhatMovedInput
{
    overview::HomeData::Changes changes;
    QHash<QString, QUrl> icons;
    QList<std::optional<QUrl>> funnelIcons;
    friend bool operator==(const WhatMovedInput &, const WhatMovedInput &) = default;
};

struct SearchRanksInput
{
    QList<RankApp> apps;
    QStringList names; // each row's name, in the order of apps
    std::optional<overview::HomeData::Search> search;
    std::optional<overview::HomeData::AppRows> appRows;
    QHash<QString, QUrl> icons;
    friend bool operator==(const SearchRanksInput &, const SearchRanksInput &) = default;
};

InsightsInput insightsInput(const AllAppsInputs &in);
// None when the answer has no per-app funnel.
std::optional<ByAppInput> byAppInput(const AllAppsInputs &in);
// None when the home block has no changes.
std::optional<WhatMovedInput> whatMovedInput(const AllAppsInputs &in);
// None when no own app is in the overview.
std::optional<SearchRanksInput> searchRanksInput(const AllAppsInputs &in);

} // namespace velmora::allappsoverview

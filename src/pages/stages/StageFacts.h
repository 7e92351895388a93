#pragma once

#include "pages/shared/AppSection.h"
#include "pages/stages/StageInputs.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace velmora::stages {

// A short side fact on a page card; good news, bad news or neutral (absent).
struct FactChip
{
    QString text;
    std::optional<bool> good;
    friend bool operator==(const FactChip &, const FactChip &) = default;
};

struct FactRanks
{
    std::int64_t top3 = 0;
    std::int64_t top10 = 0;
    std::int64_t top50 = 0;
    std::int64_t tracked = 0;
    friend bool operator==(const FactRanks &, const FactRanks &) = default;
};

// The headline fact of one page card, summed over the stage page's apps.
struct ChildFact
{
    QString number;
    QString noun;
    QList<FactChip> chips;
    std::optional<FactRanks> ranks;
    std::optional<double> meter; // 0 to 1, drawn when there are no ranks
    friend bool operator==(const ChildFact &, const ChildFact &) = default;
};

// The fact of a page under a stage, from what the stage page holds; none when its data is missing or
// empty, and never for the pages that have no rule (A/B tests, churn).
std::optional<ChildFact> childFactRows(const StageInputs &in, AppSection section);

// The pages listed under a stage, in sidebar order.
QList<AppSection> stageChildPages(FunnelStep stage);
// One column for one page, two for two, three otherwise.
int improveColumns(qsizetype pages);

// "Best: " and at most 34 user-perceived characters of a title (never half a character).
QString bestPostChip(const QString &title);

} // namespace velmora::stages

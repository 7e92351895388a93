#pragma once

#include "design/InsightKind.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/stages/StageInputs.h"
#include "pages/stages/StageSeries.h"
#include "pages/stages/StageSources.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::stages {

// The cards of a stage page's insight row as plain values: what they say and what their content
// draws. The widgets only lay them out.

// One source or part that moved: its signed change.
struct ChangeEntry
{
    QString label;
    double change = 0;
    friend bool operator==(const ChangeEntry &, const ChangeEntry &) = default;
};

// A rate now and before, each drawn as a share of the scale.
struct NowBefore
{
    QString unit;
    double now = 0;
    double before = 0;
    double scale = 1;
    friend bool operator==(const NowBefore &, const NowBefore &) = default;
};

struct StageInsight
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    QString headline;
    std::optional<QString> detail;
    // At most one kind of content is filled.
    QList<ChangeEntry> changes;
    double changeScale = 1;
    std::optional<NowBefore> nowBefore;
    QList<overview::AppOverviewData::Move> climbing;
    QList<overview::AppOverviewData::Move> slipping;
    friend bool operator==(const StageInsight &, const StageInsight &) = default;
};

// The service's suggested action for the stage: its words, and the page its button opens (one app's
// page when `appId` is set, else the page of the current selection).
struct NextStep
{
    QString headline;
    std::optional<QString> detail;
    QString button;
    AppSection page = AppSection::overview;
    std::optional<QString> appId;
    friend bool operator==(const NextStep &, const NextStep &) = default;
};

// "Search more than doubled", "Browse halved", "Links brought 1,204 more", "Search lost 37".
QString stageChangeSentence(bool up, const QString &subject, double before, double now);
// "TikTok", "YouTube", "X" for "twitter"; other platforms with each word capitalized.
QString platformDisplayName(const QString &key);

// "Best month": the first complete month with the largest value, against the latest complete month.
std::optional<StageInsight> bestMonthInsight(FunnelStep stage, const QList<MonthCount> &months);
// "What moved": the source that changed most (traffic stages) or the stage's conversion now against
// before (posts, retained, paying); the best month where there is nothing to compare.
std::optional<StageInsight> whatMovedInsight(const StageInputs &in, const QList<SourceRow> &sources, const QList<MonthCount> &months);
// The one thing the stage's data makes plain: best post, rank moves, tap-through, conversion, people
// using the apps, money. None when the stage's figure is missing.
std::optional<StageInsight> stageInsight(const StageInputs &in, const std::optional<overview::OverviewFunnelModel> &model,
                                         const overview::OverviewFunnelModel::Row *row);
// The first of the service's actions aimed at one of the stage's pages and, on a one-app page, at its app.
std::optional<NextStep> stageNextStep(const StageInputs &in);

// "+1,204" / "−37": the change cut toward zero, grouped.
QString changeBarText(double change);
// "#7", "–" without a rank.
QString rankPillText(const std::optional<qint64> &rank);
// "▲12", "▼3", "New" (no rank before), "Out" (no rank now).
QString moveChangeText(const overview::AppOverviewData::Move &move);
// The search ranks better now than before (an absent rank counts as 999).
bool moveImproved(const overview::AppOverviewData::Move &move);

} // namespace velmora::stages

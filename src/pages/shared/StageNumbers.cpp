/*
 * Carries the funnel figures from a raw overview payload to the short texts shown for its stages.
 * The funnel is decoded alone, turned into a model together with a page-views total, and read back
 * one step at a time. Finished figures are looked up in the store under a key made of app and
 * period. Absence is kept apart from zero all the way through.
 */
#include "pages/shared/StageNumbers.h"

#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "platform/Json.h"
#include "store/MainStore.h"


namespace velmora {

namespace {

// Reads just the one member of the payload that the stage figures need, so the other members are
// not decoded here.
struct Head
{
    std::optional<overview::HomeFunnel> funnel;
    static Head fromJson(const JsonReader &in)
    {
        if (!in.expectObject())
            return {};
        return { in["funnel"].optional<overview::HomeFunnel>() };
    }
};

} // namespace

QString stageKey(const std::optional<QString> &appId, OverviewPeriod period)
{
    // No app gives "all|" and the period. Cached figures are looked up by this exact text, so a
    // change of format must reach whatever fills the store too.
    return appId.value_or(QStringLiteral("all")) + QLatin1Char('|') + overviewPeriodRawValue(period);
}

std::optional<QString> stageValueText(const StageNumbers &numbers, FunnelStep step)
{
    const overview::OverviewFunnelModel::Row *row = numbers.model.row(step);
    if (!row)
        return std::nullopt;
    if (!row->value)
        return QStringLiteral("\u2013");
    return (row->estimate ? QStringLiteral("~") : QString()) + overview::formatCompactCount(*row->value);
}

overview::OverviewFunnelModel stageFunnelModel(const overview::HomeFunnel &funnel, std::optional<double> pageViews)
{
    return overview::buildFunnelModel(funnel, std::nullopt, {}, pageViews, {}, std::nullopt, {});
}

std::optional<double> totalPageViews(const QList<std::optional<double>> &values)
{
    if (values.isEmpty())
        return std::nullopt;
    double total = 0;
    for (const auto &value : values) {
        // One unknown figure makes the sum unknown, since a partial total would pass for a full
        // one: 120 and 80 give 200, but 120 and an absent value give nothing.
        if (!value)
            return std::nullopt;
        total += *value;
    }
    return total;
}

std::optional<overview::HomeFunnel> decodeStageFunnel(const QByteArray &payload)
{
    auto head = decodeJson<Head>(payload);
    if (!head)
        return std::nullopt;
    return head->funnel;
}

std::shared_ptr<const StageNumbers> cachedStageNumbers(const MainStore &store, const std::optional<QString> &appId,
                                                       OverviewPeriod period)
{
    return store.stageFunnels().value(stageKey(appId, period));
}

} // namespace velmora

/*
 * Decodes an overview answer into one of two forms, the regular overview or the lifetime one, and
 * wraps that for the store as a codec. The codec's decode shares the result as an immutable
 * payload, and briefHome later reads the anchor and actions back out of it. sameAnswer compares
 * two such shared payloads.
 */
#include "pages/shared/overview/DashboardPayload.h"

namespace velmora::overview {

std::optional<DashboardPayload> decodeOverview(const QByteArray &body, DashboardPeriod period)
{
    // Each form is read straight from the text: a decode that walks the fast parser's elements costs
    // far less than building Qt's JSON values first. The lifetime form, rarer, parses again.
    auto overview = decodeJson<OverviewData>(body);
    if (period != DashboardPeriod::All) {
        if (!overview)
            return std::nullopt;
        return DashboardPayload { std::move(*overview) };
    }
    // For all time, a body that decodes as an overview counts only when it has a home; otherwise
    // it is tried as the lifetime form.
    if (overview && overview->home)
        return DashboardPayload { std::move(*overview) };
    auto lifetime = decodeJson<LifetimePayload>(body);
    if (!lifetime)
        return std::nullopt;
    return DashboardPayload { DashboardPayload::Lifetime { std::move(lifetime->lifetime), std::move(lifetime->funnel) } };
}

DashboardCodec overviewDashboardCodec()
{
    DashboardCodec codec;
    codec.decode = [](const QByteArray &bytes, DashboardPeriod period) -> std::shared_ptr<const DashboardPayload> {
        auto payload = decodeOverview(bytes, period);
        if (!payload)
            return nullptr;
        return std::make_shared<const DashboardPayload>(std::move(*payload));
    };
    codec.briefHome = [](const DashboardPayload &payload) -> std::optional<BriefHome> {
        const OverviewData *overview = payload.home();
        if (!overview || !overview->home)
            return std::nullopt;
        BriefHome brief;
        brief.anchor = overview->home->anchor;
        // Absent actions count as an empty list, so the brief still carries its anchor.
        for (const overview::HomeData::Action &action : overview->home->actions.value_or(QList<overview::HomeData::Action> {}))
            brief.actions.append({ action.appId, action.source });
        return brief;
    };
    return codec;
}

bool sameAnswer(const std::shared_ptr<const DashboardPayload> &a, const std::shared_ptr<const DashboardPayload> &b)
{
    // Pointer equality comes first: it covers two nulls and skips the deep comparison. One null
    // against a payload is different.
    return a == b || (a && b && *a == *b);
}

} // namespace velmora::overview

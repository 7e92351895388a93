#pragma once

#include "pages/shared/overview/AppOverviewData.h"
#include "pages/shared/overview/FunnelCard.h"
#include "pages/shared/overview/OverTimeModel.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "store/OverviewPeriod.h"
#include "store/PageViews.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace velmora::appoverview {

using overview::AppOverviewData;

// What the funnel is drawn from: the answer's funnel, impressions and downloads, the dashboard (told
// apart by the store's install ticket), the page views and the period. The model is worked out again
// only when one of them changed.
struct AppFunnelSources
{
    std::optional<overview::HomeFunnel> funnel;
    std::optional<AppOverviewData::Seen> seen;
    std::optional<AppOverviewData::Downloads> downloads;
    quint64 dashboard = 0;
    std::optional<double> pageViews;
    std::optional<PageViewsTrend> pageViewsTrend;
    OverviewPeriod period = OverviewPeriod::month;
    friend bool operator==(const AppFunnelSources &, const AppFunnelSources &) = default;
};

struct AppFunnelInput
{
    AppFunnelSources sources;
    // Worked out only when the sources changed.
    std::function<std::optional<overview::OverviewFunnelModel>()> model;
    // The day-by-day counts and rates: with them the funnel is a card with the mode picker.
    std::optional<overview::OverTimeMetrics> metrics;
    QString mode;
};

// The app's funnel: the shared funnel card without a legend, its model worked out again only when its
// sources changed.
class AppFunnelBlock final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppFunnelBlock)

public:
    // `pickMode` receives the user's pick of the mode; it is not called by setInput.
    explicit AppFunnelBlock(std::function<void(const QString &)> pickMode, QWidget *parent = nullptr);

    void setInput(const AppFunnelInput &input);
    overview::OverviewFunnelView *view() const { return m_card->view(); }
    overview::FunnelCardHeader *header() const { return m_card->header(); }
    overview::FunnelOverTimeGrid *grid() const { return m_card->grid(); }

private:
    overview::FunnelCard *m_card;
    std::optional<AppFunnelSources> m_sources;
    std::optional<overview::OverviewFunnelModel> m_model;
};

} // namespace velmora::appoverview

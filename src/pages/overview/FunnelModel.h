#pragma once

#include "design/FunnelStep.h"
#include "pages/home/HomeFunnel.h"
#include "store/PageViews.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// Below 10,000 the whole number grouped; then thousands with at most one fraction digit and "k"; from
// 100,000 whole thousands grouped and "k". Rounding happens before the thresholds are tested.
QString formatCompactCount(double value);

// The funnel rows and conversions of one period, as the stage figures and strips read them.
struct OverviewFunnelModel
{
    enum class Tone { down, up, neutral };

    struct Row
    {
        FunnelStep step = FunnelStep::posts;
        std::optional<double> value; // absent: the service has no real figure yet
        bool estimate = false;
        std::optional<HomeFunnel::Change> change;
        QList<double> daily;
        std::optional<QString> dailyFrom;
        std::optional<QString> dailyTo;
    };

    struct Chip
    {
        FunnelStep from = FunnelStep::posts;
        FunnelStep to = FunnelStep::impressions;
        QString label;
        QString text;
        bool worst = false;
        bool falling = false;
        QString counts;
    };

    struct ChangeText
    {
        QString text;
        Tone tone = Tone::neutral;
    };

    QList<Row> rows;
    QList<Chip> chips;

    const Row *row(FunnelStep step) const;
    static std::optional<ChangeText> changeText(const Row &row);
    void applyPageViewsTrend(const std::optional<PageViewsTrend> &trend);
};

QString funnelChipLabel(FunnelStep from, FunnelStep to);

// The model of a home funnel and an optional page-views total, without per-app or by-month inputs.
OverviewFunnelModel buildFunnelModel(const HomeFunnel &funnel, std::optional<double> pageViews);

} // namespace velmora

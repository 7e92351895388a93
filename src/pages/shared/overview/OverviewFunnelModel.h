#pragma once

#include "design/FunnelStep.h"
#include "pages/shared/overview/FunnelData.h"
#include "pages/shared/overview/HomeFunnel.h"
#include "store/PageViews.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace velmora::overview {

// The funnel from post views to paying customers as the pages draw it: one row per step the service
// has a figure for, a conversion chip between each two neighbouring rows, and the apps of the legend.
// A plain value, rebuilt whenever its inputs change.
struct OverviewFunnelModel
{
    enum class Tone { down = 0, up = 1, neutral = 2 };

    struct ChangeText
    {
        QString text;
        Tone tone = Tone::neutral;
        friend bool operator==(const ChangeText &, const ChangeText &) = default;
    };

    // One app's part of a figure; "other" sums the apps after the third.
    struct Share
    {
        QString id;
        QString name;
        double value = 0;
        friend bool operator==(const Share &, const Share &) = default;
    };

    struct Row
    {
        FunnelStep step = FunnelStep::posts;
        std::optional<double> value; // absent: the service has no real figure yet
        bool estimate = false;
        std::optional<overview::HomeFunnel::Change> change;
        std::optional<QString> detail;
        QList<Share> shares;
        QList<Funnel::Part> parts;
        QList<double> daily;
        QList<double> dailyBefore; // left to callers that have the earlier period
        std::optional<QString> dailyFrom;
        std::optional<QString> dailyTo;
        QStringList extra; // left to callers that add lines to the detail
        std::optional<Funnel::StepMonths> months;
        std::optional<overview::HomeFunnel::Using> using_;

        // "Too early" without a value; otherwise the change against the period before, if any.
        std::optional<ChangeText> changeText() const;
        friend bool operator==(const Row &, const Row &) = default;
    };

    struct Chip
    {
        FunnelStep from = FunnelStep::posts;
        FunnelStep to = FunnelStep::impressions;
        QString label;
        QString text; // a percentage, "3 of 1,204" for few paying customers, or "–"
        bool worst = false; // the service points the user at this conversion
        bool falling = false;
        QString counts; // "12.3k downloads from 304k page views"
        std::optional<overview::HomeFunnel::Step> serverStep;
        std::optional<Funnel::StepMonths> months;
        friend bool operator==(const Chip &, const Chip &) = default;
    };

    QList<Row> rows;
    QList<Chip> chips;
    QList<Share> apps;

    const Row *row(FunnelStep step) const;
    // Page views come from the downloads views, not from the funnel: their change and days are added
    // once those views are in.
    void applyPageViewsTrend(const std::optional<PageViewsTrend> &trend);
    friend bool operator==(const OverviewFunnelModel &, const OverviewFunnelModel &) = default;
};

// The model of a period. The home funnel gives the figures, changes and conversions; the server
// funnel the parts and days; the per-app entries the shares and the order of the apps (most
// downloads first); page views come separately, as a total and per app.
OverviewFunnelModel buildFunnelModel(const overview::HomeFunnel &home, const std::optional<Funnel> &server,
                                     const QList<FunnelData::Entry> &entries, std::optional<double> pageViews,
                                     const QHash<QString, double> &pageViewsByApp,
                                     const std::optional<Funnel::Months> &byMonth, const QHash<QString, QString> &names);

// At most four shares: the first three and "Other" with the rest added up.
QList<OverviewFunnelModel::Share> capShares(const QList<OverviewFunnelModel::Share> &shares);

// "Tap-through", "Retention", ...; "Downloads to paying" for a pair without a name of its own.
QString funnelChipLabel(FunnelStep from, FunnelStep to);
// The name of a conversion from its service key ("downloads_kept" -> "Retention"); other keys unchanged.
QString funnelStepLabel(const QString &key);
// The two steps a conversion key joins; unknown keys read as impressions to downloads.
std::pair<FunnelStep, FunnelStep> funnelStepPair(const QString &key);
// "Retention fell to 12%", "... fell to none" without a rate.
QString stepFellToText(const QString &key, const std::optional<QString> &rateText);

} // namespace velmora::overview

#pragma once

#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/overview/FunnelDetails.h"

#include <QWidget>

#include <optional>

namespace velmora::overview {

// The since-launch headline: "seen_downloads" step's rate, "–" without one.
QString lifetimeConversionMetric(const home::HomeFunnel &funnel);
// "1,204 downloads from 88,000 people who saw your apps"; none without both stages.
std::optional<QString> lifetimeSentence(const home::HomeFunnel &funnel, const QString &subject);

// What the all-time period shows when the service answers with lifetime records: the conversion
// headline, the funnel since launch and each app's lifetime.
class LifetimeOverview final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LifetimeOverview)

public:
    LifetimeOverview(const DashboardPayload::Lifetime &lifetime, const QString &subject, AppOpener openApp,
                     QWidget *parent = nullptr);
};

} // namespace velmora::overview

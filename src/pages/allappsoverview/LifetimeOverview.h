#pragma once

#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/overview/FunnelDetails.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora {
class OverviewHeadline;
}
namespace velmora::overview {
class LifetimeView;
class OverviewFunnelView;
}
namespace velmora::allappsoverview {

using overview::AppOpener;
using overview::DashboardPayload;
using overview::OverviewFunnelView;

// The since-launch headline: "seen_downloads" step's rate, "–" without one.
QString lifetimeConversionMetric(const overview::HomeFunnel &funnel);
// "1,204 downloads from 88,000 people who saw your apps"; none without both stages.
std::optional<QString> lifetimeSentence(const overview::HomeFunnel &funnel, const QString &subject);

// What the all-time period shows when the service answers with lifetime records: the conversion
// headline, the funnel since launch and each app's lifetime.
class LifetimeOverview final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LifetimeOverview)

public:
    LifetimeOverview(const DashboardPayload::Lifetime &lifetime, const QString &subject, AppOpener openApp,
                     QWidget *parent = nullptr);

    // Newer figures reach the headline, the funnel and the since-launch card in place, so open details,
    // an open explanation and the focus stay. Equal figures change nothing.
    void setLifetime(const DashboardPayload::Lifetime &lifetime);
    OverviewFunnelView *funnelView() const { return m_funnel; }
    overview::LifetimeView *lifetimeView() const { return m_entries; }

private:
    QVBoxLayout *m_layout;
    std::optional<DashboardPayload::Lifetime> m_lifetime;
    QString m_subject;
    AppOpener m_openApp;
    QPointer<OverviewHeadline> m_headline;
    QPointer<OverviewFunnelView> m_funnel;
    QPointer<overview::LifetimeView> m_entries;
};

} // namespace velmora::allappsoverview

#include "pages/allappsoverview/LifetimeOverview.h"

#include "design/Headers.h"
#include "design/TextFormat.h"
#include "pages/shared/overview/LifetimeView.h"
#include "pages/shared/overview/OverviewFunnelView.h"

#include <QVBoxLayout>

namespace velmora::overview {

QString lifetimeConversionMetric(const home::HomeFunnel &funnel)
{
    for (const auto &step : funnel.steps) {
        if (step.key == QLatin1String("seen_downloads"))
            return step.rate.value_or(text::dash);
    }
    return text::dash;
}

std::optional<QString> lifetimeSentence(const home::HomeFunnel &funnel, const QString &subject)
{
    const home::HomeFunnel::Stage *seen = nullptr;
    const home::HomeFunnel::Stage *downloads = nullptr;
    for (const auto &stage : funnel.stages) {
        if (!seen && stage.key == QLatin1String("seen"))
            seen = &stage;
        if (!downloads && stage.key == QLatin1String("downloads"))
            downloads = &stage;
    }
    if (!seen || !downloads)
        return std::nullopt;
    return wholeNumberText(downloads->value) + QStringLiteral(" downloads from ") + wholeNumberText(seen->value)
        + QStringLiteral(" people who saw ") + subject;
}

LifetimeOverview::LifetimeOverview(const DashboardPayload::Lifetime &lifetime, const QString &subject, AppOpener openApp,
                                   QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    if (lifetime.funnel) {
        const auto &funnel = *lifetime.funnel;
        layout->addWidget(new OverviewHeadline(QStringLiteral("Conversion"), QStringLiteral("Since launch"),
                                               lifetimeConversionMetric(funnel), lifetimeSentence(funnel, subject)));
        auto model = buildFunnelModel(funnel, std::nullopt, {}, std::nullopt, {}, funnel.byMonth, {});
        layout->addWidget(new OverviewFunnelView(std::move(model), false, {}, openApp, this));
    }
    layout->addWidget(new home::LifetimeView(lifetime.entries, openApp, this));
    layout->addStretch(1);
}

} // namespace velmora::overview

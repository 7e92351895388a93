/*
 * Stacks a conversion headline, the funnel and the per-app lifetime card, and updates them in
 * place as newer records arrive. setLifetime compares the funnel and the entries separately with
 * the last record, then creates, feeds or removes only the parts concerned. The two free functions
 * turn the funnel's steps and stages into the headline's figure and sentence.
 */
#include "pages/allappsoverview/LifetimeOverview.h"

#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/TextFormat.h"
#include "pages/shared/overview/LifetimeView.h"
#include "pages/shared/overview/OverviewFunnelView.h"

#include <QVBoxLayout>

#include <utility>

namespace velmora::allappsoverview {

using overview::AppOpener;
using overview::DashboardPayload;
using overview::OverviewFunnelView;
using overview::buildFunnelModel;

// The first step with the key decides: if it has no rate the result is the dash, and later steps
// are not looked at.
QString lifetimeConversionMetric(const overview::HomeFunnel &funnel)
{
    for (const auto &step : funnel.steps) {
        if (step.key == QLatin1String("seen_downloads"))
            return step.rate.value_or(text::dash);
    }
    return text::dash;
}

std::optional<QString> lifetimeSentence(const overview::HomeFunnel &funnel, const QString &subject)
{
    const overview::HomeFunnel::Stage *seen = nullptr;
    const overview::HomeFunnel::Stage *downloads = nullptr;
    for (const auto &stage : funnel.stages) {
        // The first stage of each key wins, and the order of the two stages doesn't matter.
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
    , m_layout(new QVBoxLayout(this))
    , m_subject(subject)
    , m_openApp(std::move(openApp))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(24);
    // The stretch stays last and keeps the parts at the top; setLifetime inserts the card in front
    // of it.
    m_layout->addStretch(1);
    setLifetime(lifetime);
}

void LifetimeOverview::setLifetime(const DashboardPayload::Lifetime &lifetime)
{
    if (lifetime == m_lifetime)
        return;
    // Both comparisons need the previous record, so they come before it is overwritten. On the
    // first call both are true.
    const bool funnelChanged = !m_lifetime || lifetime.funnel != m_lifetime->funnel;
    const bool entriesChanged = !m_lifetime || lifetime.entries != m_lifetime->entries;
    m_lifetime = lifetime;
    if (!lifetime.funnel) {
        // The members are emptied as the widgets are retired, so a funnel that comes back later
        // gets new ones.
        retireWidget(std::exchange(m_headline, nullptr));
        retireWidget(std::exchange(m_funnel, nullptr));
    } else if (funnelChanged) {
        const auto &funnel = *lifetime.funnel;
        const OverviewHeadline::Input headline { QStringLiteral("Conversion"), QStringLiteral("Since launch"), lifetimeConversionMetric(funnel),
                                                 lifetimeSentence(funnel, m_subject), std::nullopt };
        if (m_headline) {
            m_headline->setInput(headline);
        } else {
            m_headline = new OverviewHeadline(headline);
            // The fixed places 0 and 1 keep headline and funnel above the card, even when the card
            // was there first.
            m_layout->insertWidget(0, m_headline);
        }
        auto model = buildFunnelModel(funnel, std::nullopt, {}, std::nullopt, {}, funnel.byMonth, {});
        if (m_funnel) {
            m_funnel->setModel(std::move(model), {});
        } else {
            m_funnel = new OverviewFunnelView(std::move(model), false, {}, m_openApp, this);
            m_layout->insertWidget(1, m_funnel);
        }
    }
    if (entriesChanged) {
        if (m_entries) {
            m_entries->setEntries(lifetime.entries);
        } else {
            m_entries = new overview::LifetimeView(lifetime.entries, m_openApp, this);
            m_layout->insertWidget(m_layout->count() - 1, m_entries);
        }
    }
}

} // namespace velmora::allappsoverview

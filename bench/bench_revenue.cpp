// The revenue and churn pages of every own app of the demo account: decoding the heaviest app's answer against the
// bare parse of the same bytes, the merge with the other apps' answers and the content model the page
// computes on every new answer, the page laid out and painted, and a drawn page fed again (an equal
// payload, then one with a changed customer).
#include "PageBench.h"
#include "pages/revenue/RevenueContent.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "pages/shared/paying/RevenueTableRows.h"
#include "pages/subscribers/ChurnContent.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::paying;
using namespace velmora::revenue;

namespace {

QByteArray revenueBytes(int index)
{
    return pagebench::appSample(QStringLiteral("revenue"), QStringLiteral("period=month"), index);
}

QList<TrackedApp> ownApps()
{
    QList<TrackedApp> apps;
    for (int i = 0; i < pagebench::demoSize().ownApps; ++i) {
        TrackedApp app;
        app.id = QStringLiteral("app-%1").arg(i);
        app.name = QStringLiteral("App %1").arg(i);
        apps.append(app);
    }
    return apps;
}

// The page of all apps merged: the heaviest app's answer decoded on the pool, the others' as they came.
RevenuePage mergedPage(const RevenueData &heaviest)
{
    static const QList<RevenueData> others = pagebench::otherAppPayloads(QStringLiteral("revenue"), QStringLiteral("period=month"), pagebench::decoded<RevenueData>);
    const QList<TrackedApp> apps = ownApps();
    QHash<QString, RevenueData> all;
    for (qsizetype i = 0; i < apps.size(); ++i)
        all.insert(apps.at(i).id, i == 0 ? heaviest : others.at(i - 1));
    return *revenuePage(apps, all);
}

RevenueInput revenueModel(const RevenueData &heaviest)
{
    const QList<TrackedApp> apps = ownApps();
    RevenueInput input { mergedPage(heaviest), OverviewPeriod::month, std::nullopt };
    // What the content works out from a merged answer: headline, tiles, insights, the section data, the
    // new paying customers' four tallies and the first rows of the customers table.
    const RevenuePage &page = input.page;
    benchmark::DoNotOptimize(revenueHeadline(page.data, page.parts.size(), OverviewPeriod::month));
    benchmark::DoNotOptimize(summaryTiles(page.data));
    benchmark::DoNotOptimize(revenueInsights(page.data, page.parts));
    const RevenueData section = sectionData(page.data, page.parts, std::nullopt);
    benchmark::DoNotOptimize(planColors(section.plans));
    if (page.data.range) {
        for (Facet facet : allFacets())
            benchmark::DoNotOptimize(facetTally(page.data.range->newCustomers, {}, apps, facet));
    }
    benchmark::DoNotOptimize(customerRows(shownRows(section.customers, false, 10), apps));
    return input;
}

std::unique_ptr<QWidget> revenueWidget(const RevenueInput &input)
{
    auto content = std::make_unique<RevenueContent>([] {});
    content->setInput(input);
    return content;
}

// One customer of the first app from elsewhere: only the customers table has something new to draw.
void anotherCountry(RevenuePage &page)
{
    if (!page.data.customers.empty())
        page.data.customers.front().country = QStringLiteral("nz");
}

std::unique_ptr<QWidget> churnWidget(const subscribers::ChurnInput &input)
{
    auto content = std::make_unique<subscribers::ChurnContent>();
    content->setInput(input);
    return content;
}

void registerRevenue()
{
    // The churn page draws the same merged answer.
    pagebench::registerPage(
        "Churn", revenueBytes(0), pagebench::decoded<RevenueData>,
        [](const RevenueData &heaviest) { return subscribers::ChurnInput { mergedPage(heaviest), OverviewPeriod::month }; }, churnWidget);
    const auto churn = pagebench::equalAndChanged<subscribers::ChurnInput>(
        [] { return subscribers::ChurnInput { mergedPage(pagebench::decoded<RevenueData>(revenueBytes(0)).value()), OverviewPeriod::month }; },
        [](subscribers::ChurnInput &input) { anotherCountry(input.page); });
    pagebench::registerRefreshCases(
        "Churn", [churn] { return churnWidget(churn(false)); },
        [churn](QWidget &page, bool changed) { static_cast<subscribers::ChurnContent &>(page).setInput(churn(changed)); });

    pagebench::registerPage("Revenue", revenueBytes(0), pagebench::decoded<RevenueData>, revenueModel, revenueWidget);
    // Fed again: the same input, or in turn one with a customer from elsewhere.
    const auto inputs = pagebench::equalAndChanged<RevenueInput>(
        [] { return revenueModel(pagebench::decoded<RevenueData>(revenueBytes(0)).value()); },
        [](RevenueInput &input) { anotherCountry(input.page); });
    pagebench::registerRefreshCases(
        "Revenue", [inputs] { return revenueWidget(inputs(false)); },
        [inputs](QWidget &page, bool changed) {
            static_cast<RevenueContent &>(page).setInput(inputs(changed));
            QCoreApplication::sendPostedEvents();
        });
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerRevenue);
}

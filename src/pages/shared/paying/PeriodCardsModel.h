#pragma once

#include "design/TextFormat.h"
#include "design/Tiles.h"
#include "design/chart/GrowthChartModel.h"
#include "pages/shared/paying/ChurnMath.h"
#include "pages/shared/paying/RevenueData.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

// The texts and figures of the period cards (MRR, trend, churn, new paying customers), free of widgets.
namespace velmora::paying {

// The MRR card: the change since the window began, and the sentence that tells MRR from proceeds.
std::optional<ChangeResult> mrrChange(const RevenueData &data);
QString mrrExplanation(const RevenueData &data, OverviewPeriod period);
// What the MRR card shows.
struct MrrFigures
{
    QString monthly;
    std::optional<ChangeResult> change;
    QString explanation;
    friend bool operator==(const MrrFigures &, const MrrFigures &) = default;
};
MrrFigures mrrFigures(const RevenueData &data, OverviewPeriod period);

// The trend card's tiles and its chart for the picked tile ("mrr", "paying", "flow", "proceeds").
std::vector<GrowthTile> trendTiles(const RevenueData &data, const RevRange &range, OverviewPeriod period);
QString trendTitle(const QString &picked);
GrowthChartInput trendChart(const RevenueData &data, const RevRange &range, const QString &picked);

struct ChurnFigure
{
    QString label;
    QString value;
    std::optional<bool> good; // the tone: good, bad or none
    friend bool operator==(const ChurnFigure &, const ChurnFigure &) = default;
};
std::vector<ChurnFigure> churnFigures(const RevenueData &data, const RevRange &range);
QString churnSentence(const RevRange &range, OverviewPeriod period);
// What the churn card on the revenue page shows: its sentence and its figures.
struct StoppedPaying
{
    QString sentence;
    std::vector<ChurnFigure> figures;
    friend bool operator==(const StoppedPaying &, const StoppedPaying &) = default;
};

// The new paying customers section: four ways to count, each one also a filter of the others.
enum class Facet { app, how, place, what };
const std::vector<Facet> &allFacets();
using FacetPicks = QMap<Facet, QString>;

QString facetLabel(const RevCustomer &customer, Facet facet, const QList<TrackedApp> &apps);
// The customers that match every pick but the one of `leaveOut`, in list order.
std::vector<RevCustomer> customersMatching(const std::vector<RevCustomer> &customers, const FacetPicks &picks,
                                           const QList<TrackedApp> &apps, std::optional<Facet> leaveOut = std::nullopt);
struct FacetTally
{
    Tally rows;
    qint64 total = 0;
};
// A facet's rows, counted among the customers the other picks leave; a pick no row carries stays as 0.
FacetTally facetTally(const std::vector<RevCustomer> &customers, const FacetPicks &picks, const QList<TrackedApp> &apps, Facet facet);
FacetPicks toggledPick(FacetPicks picks, Facet facet, const QString &label);
QString newPayingSentence(const RevRange &range, OverviewPeriod period);

// A tally card's rows shown: four unless expanded, plus the picked row when it falls beyond them.
Tally visibleTallyRows(const Tally &rows, const std::optional<QString> &picked, bool more);
double tallyShare(qint64 count, qint64 total);

// "1 month", "3 months"; "–" without two readable days.
QString paidForText(const RevCustomer &customer);
// The first `limit` rows unless every row is asked for.
template<class Row>
std::vector<Row> shownRows(const std::vector<Row> &rows, bool all, std::size_t limit = 10)
{
    if (all || rows.size() <= limit)
        return rows;
    return std::vector<Row>(rows.begin(), rows.begin() + qsizetype(limit));
}

} // namespace velmora::paying

#pragma once

#include "pages/opportunities/OpportunitiesPayload.h"
#include "store/TrackedApp.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::opportunities {

// One scored search with the app it belongs to. Two apps may track the same search: the id tells
// their items apart.
struct OppItem
{
    TrackedApp app;
    OpportunityRow row;

    QString id() const { return app.id + QLatin1Char('|') + row.keywordId; }
    friend bool operator==(const OppItem &, const OppItem &) = default;
};

// One verdict group: the service's verdict, the pill's label and the pill's explanation.
struct OppGroup
{
    QString verdict;
    QString label;
    QString why;

    // The seven groups, in the order they are offered.
    static const QList<OppGroup> &all();
    friend bool operator==(const OppGroup &, const OppGroup &) = default;
};

// Items by verdict. A verdict the client does not know is kept under its own text, but no group shows it.
using OppGroupedItems = QHash<QString, QList<OppItem>>;

inline constexpr qsizetype oppRowLimit = 15;

// Every app's rows in app order, each app's rows in the service's order; an app without a payload adds none.
QList<OppItem> makeOppItems(const QList<TrackedApp> &apps, const QHash<QString, OpportunitiesPayload> &payloads);

// Items gathered by verdict, each list sorted (stably): within "opportunity" the higher score first;
// then the better shown rank (none as 999), the higher demand tier, and the term in natural order
// (case ignored, numbers by value).
OppGroupedItems groupOppItems(const QList<OppItem> &items);
QList<OppGroup> shownOppGroups(const OppGroupedItems &grouped);
QHash<QString, qsizetype> oppGroupCounts(const OppGroupedItems &grouped);

// The picked group while it has rows, else "opportunity", else "hold", else the first shown group.
std::optional<OppGroup> currentOppGroup(const QList<OppGroup> &shown, const std::optional<QString> &picked);
QList<OppItem> currentOppRows(const OppGroupedItems &grouped, const std::optional<OppGroup> &current);

// The rows the table lists: all when expanded or within the limit, else the first fifteen. The toggle
// belongs under the rows whenever there are more than fifteen.
QList<OppItem> shownOppRows(const QList<OppItem> &rows, bool showAll);
bool oppRowsNeedToggle(qsizetype rowCount);

// The tier a row's demand sorts by: 0 without demand, 1 never suggested, else its demand level.
qint64 oppDemandTier(const OpportunityRow &row);

} // namespace velmora::opportunities

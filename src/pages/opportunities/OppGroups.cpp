/*
 * Turns the apps' opportunity rows into the groups and rows of the searches table. makeOppItems
 * flattens the payloads, groupOppItems gathers and sorts them by verdict, shownOppGroups keeps the
 * groups with rows, currentOppGroup chooses one of those, and currentOppRows and shownOppRows cut
 * out what is listed. The verdict text is the key that ties these steps together. Each step works
 * on copies and holds no state, so a changed input means running the chain again.
 */
#include "pages/opportunities/OppGroups.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace velmora::opportunities {

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Its order decides the order of shownOppGroups and so the last fallback of
// currentOppGroup. The verdict texts must match the rows' verdicts exactly, or a group stays
// empty.
const QList<OppGroup> &OppGroup::all()
{
    static const QList<OppGroup> groups{
        {QStringLiteral("opportunity"), QStringLiteral("Within reach"),
         QStringLiteral("Apple suggests these as people type, and the top 3 are small enough to pass: the second-weakest of "
                        "the other top-3 apps has under 1,000 ratings, and fewer than 3 of the top 5 have the phrase in their "
                        "name. Best first.")},
        {QStringLiteral("hold"), QStringLiteral("Top 3"),
         QStringLiteral("You're top 3 (five-day median). That's where most taps go, so protect these first.")},
        {QStringLiteral("incumbents"), QStringLiteral("Big rivals"),
         QStringLiteral("At least 2 of the other top-3 apps have 1,000+ ratings, so passing one small app isn't enough.")},
        {QStringLiteral("crowded"), QStringLiteral("Crowded names"),
         QStringLiteral("3 or more of the top 5 have the search as an exact phrase in their name. For a small app, exact "
                        "names beat ratings.")},
        {QStringLiteral("no_demand"), QStringLiteral("No autocomplete"),
         QStringLiteral("Apple doesn't suggest these, even fully typed. Weak evidence: some still get searches, and seasonal "
                        "ones go quiet off-season.")},
        {QStringLiteral("pending"), QStringLiteral("Checking"),
         QStringLiteral("New searches get their autocomplete check with the next daily check.")},
        {QStringLiteral("other_language"), QStringLiteral("Other languages"),
         QStringLiteral("Searched in another language, so they belong to that language's listing. Countries shows how they "
                        "rank there.")},
    };
    return groups;
}

QList<OppItem> makeOppItems(const QList<TrackedApp> &apps, const QHash<QString, OpportunitiesPayload> &payloads)
{
    QList<OppItem> items;
    // Walking the app list and not the hash keeps the order of items the same from run to run,
    // which the stable sort in groupOppItems relies on for its ties.
    for (const TrackedApp &app : apps) {
        const auto found = payloads.constFind(app.id);
        if (found == payloads.constEnd())
            continue;
        for (const OpportunityRow &row : found->rows)
            items.append(OppItem{app, row});
    }
    return items;
}

qint64 oppDemandTier(const OpportunityRow &row)
{
    if (!row.demand)
        return 0;
    if (!row.demand->typedPct)
        return 1;
    // A suggested search without a level falls back to 1, level with one that is never suggested,
    // but still above an unchecked one at 0.
    return demandLevel(*row.demand).value_or(1);
}

OppGroupedItems groupOppItems(const QList<OppItem> &items)
{
    OppGroupedItems grouped;
    for (const OppItem &item : items)
        grouped[item.row.verdict].append(item);

    QCollator collator{QLocale()};
    // Numbers inside a term compare by value, so "top 9" comes before "top 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto it = grouped.begin(); it != grouped.end(); ++it) {
        const bool byScore = it.key() == QLatin1String("opportunity");
        std::stable_sort(it->begin(), it->end(), [&](const OppItem &x, const OppItem &y) {
            // An equal score decides nothing and falls through to the rank, as in the groups that
            // do not sort by score.
            if (byScore && x.row.score != y.row.score)
                return x.row.score > y.row.score;
            // 999 stands for no rank and puts such rows after the ranked ones: #40 sorts before a
            // row without a rank.
            const qint64 rankX = x.row.shownRank().value_or(999);
            const qint64 rankY = y.row.shownRank().value_or(999);
            if (rankX != rankY)
                return rankX < rankY;
            const qint64 tierX = oppDemandTier(x.row);
            const qint64 tierY = oppDemandTier(y.row);
            if (tierX != tierY)
                return tierX > tierY;
            // Terms that differ only in case compare equal, as does one search tracked by two
            // apps; such rows keep their incoming order.
            return collator.compare(x.row.term, y.row.term) < 0;
        });
    }
    return grouped;
}

QList<OppGroup> shownOppGroups(const OppGroupedItems &grouped)
{
    QList<OppGroup> shown;
    for (const OppGroup &group : OppGroup::all()) {
        // value() gives an empty list for a verdict without items and leaves the hash as it is, so
        // absent groups are skipped.
        if (!grouped.value(group.verdict).isEmpty())
            shown.append(group);
    }
    return shown;
}

QHash<QString, qsizetype> oppGroupCounts(const OppGroupedItems &grouped)
{
    QHash<QString, qsizetype> counts;
    // Verdicts that no group knows are counted here too, under their own text.
    for (auto it = grouped.cbegin(); it != grouped.cend(); ++it)
        counts.insert(it.key(), it->size());
    return counts;
}

std::optional<OppGroup> currentOppGroup(const QList<OppGroup> &shown, const std::optional<QString> &picked)
{
    const auto withVerdict = [&shown](const QString &verdict) -> std::optional<OppGroup> {
        const auto found = std::find_if(shown.cbegin(), shown.cend(),
                                        [&verdict](const OppGroup &group) { return group.verdict == verdict; });
        if (found == shown.cend())
            return std::nullopt;
        return *found;
    };
    if (picked) {
        // A pick whose group has lost its rows is passed over for this call only; the caller's
        // pick is untouched and applies again once the group has rows.
        if (auto group = withVerdict(*picked))
            return group;
    }
    if (auto group = withVerdict(QStringLiteral("opportunity")))
        return group;
    if (auto group = withVerdict(QStringLiteral("hold")))
        return group;
    if (shown.isEmpty())
        return std::nullopt;
    return shown.first();
}

QList<OppItem> currentOppRows(const OppGroupedItems &grouped, const std::optional<OppGroup> &current)
{
    if (!current)
        return {};
    return grouped.value(current->verdict);
}

QList<OppItem> shownOppRows(const QList<OppItem> &rows, bool showAll)
{
    // Fifteen rows are listed whole and sixteen are cut to fifteen, the same boundary as in
    // oppRowsNeedToggle.
    if (showAll || rows.size() <= oppRowLimit)
        return rows;
    return rows.mid(0, oppRowLimit);
}

bool oppRowsNeedToggle(qsizetype rowCount)
{
    // Takes the full number of rows, not the number listed, so the toggle is still there to
    // collapse an expanded table.
    return rowCount > oppRowLimit;
}

} // namespace velmora::opportunities

/*
 * Tallies the lists into a hash, one vote per list and term, then copies the totals out and sorts
 * them, since a hash has no useful order.
 */
#include "design/TermAppCounts.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace velmora {

QList<std::pair<QString, qsizetype>> termAppCounts(const QList<QStringList> &lists)
{
    QHash<QString, qsizetype> counts;
    for (const QStringList &list : lists) {
        // Starts empty for each list: "App", "app" in one list and "app" in another count 2, not
        // 3.
        QSet<QString> seen;
        for (const QString &term : list) {
            const QString key = term.toLower();
            if (!seen.contains(key)) {
                seen.insert(key);
                ++counts[key];
            }
        }
    }
    QList<std::pair<QString, qsizetype>> ordered;
    ordered.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ordered.append({it.key(), it.value()});
    std::sort(ordered.begin(), ordered.end(), [](const auto &x, const auto &y) {
        if (x.second != y.second)
            return x.second > y.second;
        return x.first < y.first;
    });
    return ordered;
}

} // namespace velmora

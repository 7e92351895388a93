#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace velmora {

// One tracked app with that app's payload of a page.
template <typename App, typename Data>
struct AppPart
{
    App app;
    Data data;
};

// Joins several apps' row lists into one: rows of one key are combined as a left fold in app order
// (combine(held, new)), every other row passes through. The order is the order keys are first met;
// nothing is sorted.
template <typename Row, typename KeyOf, typename Combine>
std::vector<Row> mergeRowsByKey(const std::vector<std::vector<Row>> &lists, KeyOf keyOf, Combine combine)
{
    QHash<QString, std::size_t> slotOfKey;
    std::vector<Row> held;
    for (const std::vector<Row> &list : lists) {
        for (const Row &row : list) {
            const QString key = std::invoke(keyOf, row);
            const auto it = slotOfKey.constFind(key);
            if (it != slotOfKey.constEnd()) {
                held[*it] = std::invoke(combine, held[*it], row);
            } else {
                slotOfKey.insert(key, held.size());
                held.push_back(row);
            }
        }
    }
    return held;
}

} // namespace velmora

#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace velmora {

// One tracked app with that app's payload of a page.
template <typename App, typename Data>
struct AppPart
{
    App app;
    Data data;
    friend bool operator==(const AppPart &, const AppPart &) = default;
};

// Pairs each app with its payload, in the page's order of apps: an app without a payload is left out,
// a payload of an app the page does not list is ignored, and an app listed twice gets two parts.
template <typename App, typename Data>
std::vector<AppPart<App, Data>> appParts(const QList<App> &apps, const QHash<QString, Data> &models)
{
    std::vector<AppPart<App, Data>> parts;
    for (const App &app : apps) {
        const auto it = models.constFind(app.id);
        if (it != models.constEnd())
            parts.push_back(AppPart<App, Data>{app, *it});
    }
    return parts;
}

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
                // The held row is moved in: a combine that takes it by value and grows it (a list carried
                // along) stays linear over many rows of one key.
                held[*it] = std::invoke(combine, std::move(held[*it]), row);
            } else {
                slotOfKey.insert(key, held.size());
                held.push_back(row);
            }
        }
    }
    return held;
}

} // namespace velmora

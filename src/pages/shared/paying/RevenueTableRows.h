/*
 * Declares a pair of functions for each table, one for its columns and one for its rows. The
 * results of a pair belong in the same RevenueTable, since cells are matched to headings only by
 * their order.
 */
#pragma once

#include "design/Palette.h"
#include "pages/shared/paying/RevenueData.h"
#include "pages/shared/paying/RevenueTable.h"
#include "store/TrackedApp.h"

#include <QHash>
#include <QList>

#include <vector>

// The columns and rows of every table of the revenue cards, free of widgets.
namespace velmora::paying {

// Picks which people a table lists. Pass the same value to peopleColumns and peopleRows, or the
// dates, counts and last column would stand under the wrong headings; both kinds have seven
// columns.
enum class PeopleKind { started, stopped };

std::vector<TableColumn> planColumns();
std::vector<TableRow> planRows(const std::vector<RevPlan> &plans, const QHash<QString, DynamicColor> &colors,
                               const QList<TrackedApp> &apps);
std::vector<TableColumn> sourceColumns();
std::vector<TableRow> sourceRows(const std::vector<RevSource> &sources);
std::vector<TableColumn> countryColumns();
std::vector<TableRow> countryRows(const std::vector<RevCountry> &countries, const QString &home);
std::vector<TableColumn> giveawayColumns();
std::vector<TableRow> giveawayRows(const std::vector<RevGiveaway> &giveaways, const QList<TrackedApp> &apps);
std::vector<TableColumn> customerColumns();
std::vector<TableRow> customerRows(const std::vector<RevCustomer> &customers, const QList<TrackedApp> &apps);
std::vector<TableColumn> peopleColumns(PeopleKind kind);
std::vector<TableRow> peopleRows(const std::vector<RevCustomer> &customers, PeopleKind kind, const QList<TrackedApp> &apps);

} // namespace velmora::paying

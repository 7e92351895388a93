#pragma once

#include "pages/ratings/RatingsData.h"
#include "store/OverviewPeriod.h"

#include <QString>

#include <optional>
#include <vector>

// The by-country card's rows, worked out from the payload without any widget.
namespace velmora::ratings {

struct ByCountryRow
{
    QString code;
    QString flag;
    QString name;
    double fill = 0; // of the bar, 0...1
    QString count;
    QString average;
    bool low = false; // averaged under 4 stars
    bool picked = false;
    QString help;
};

struct ByCountryModel
{
    QString info;
    std::optional<QString> empty; // the sentence in place of rows
    std::vector<ByCountryRow> rows;
    std::optional<QString> toggle; // "All 9" or "Fewer"; none for 8 countries or fewer
};

inline constexpr std::size_t kByCountryRows = 8;

ByCountryModel byCountryModel(const Payload &data, OverviewPeriod period, bool all);
// From the period's countries and the picked country alone.
ByCountryModel byCountryModel(const std::vector<RatingsCountryAdd> &countries, const std::optional<QString> &selected,
                              OverviewPeriod period, bool all);
// The page's country after a click on a row: none for the highlighted row, else the row's code.
std::optional<QString> byCountryPick(const std::optional<QString> &selected, const QString &code);

} // namespace velmora::ratings

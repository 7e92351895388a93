/*
 * Turns the countries of a period into ready texts and bar shares, so that the widget has nothing
 * left to compute. The payload overload picks out the countries and the selection and hands them
 * to the main one. The rows keep the order of the input, and byCountryPick() decides what a click
 * on one of them asks for.
 */
#include "pages/ratings/ByCountryModel.h"

#include "design/TextFormat.h"
#include "pages/ratings/RatingsTexts.h"
#include "service/CountryFlag.h"

#include <algorithm>

namespace velmora::ratings {

ByCountryModel byCountryModel(const Payload &data, OverviewPeriod period, bool all)
{
    return byCountryModel(periodRangeOf(data).countries, data.selected, period, all);
}

ByCountryModel byCountryModel(const std::vector<RatingsCountryAdd> &countries, const std::optional<QString> &selected,
                              OverviewPeriod period, bool all)
{
    const bool since = period == OverviewPeriod::all;
    const QString title = overviewPeriodTitle(period).toLower();
    ByCountryModel model;
    model.info = since ? QStringLiteral("Every App Store country, read daily. Under 4★ in orange.")
                       : QStringLiteral("New ratings in each App Store country in the ") + title
                             + QStringLiteral(", with their average. Under 4★ in orange.");
    // With no countries the model carries the info text and this sentence, without rows or a
    // toggle.
    if (countries.empty()) {
        model.empty = since ? QStringLiteral("No new ratings in any country ") + title + QLatin1Char('.')
                            : QStringLiteral("No new ratings in any country in the ") + title + QLatin1Char('.');
        return model;
    }
    // Starting at 1 avoids a division by zero when no count is positive. Counts of 40, 10 and −2
    // give a scale of 40 and fills of 1, 0.25 and 0. The maximum covers hidden countries too, so
    // the bars keep their lengths when the list is expanded.
    std::int64_t scale = 1;
    for (const RatingsCountryAdd &country : countries)
        scale = std::max(scale, country.added);
    const std::size_t shown = all ? countries.size() : std::min(kByCountryRows, countries.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const RatingsCountryAdd &country = countries[i];
        ByCountryRow row;
        row.code = country.country;
        row.flag = countryFlag(country.country);
        row.name = ratingsCountryName(country.country);
        // A negative count (ratings removed) leaves the track empty.
        row.fill = std::clamp(double(country.added) / double(scale), 0.0, 1.0);
        // A gain within a period gets a plus, zero included; the all-time view shows the bare
        // count.
        row.count = !since && country.added >= 0 ? QLatin1Char('+') + groupedIntegerText(country.added) : groupedIntegerText(country.added);
        row.average = starsAverageText(country.average);
        // A country without an average is not low, nor is one at exactly 4.0.
        row.low = country.average && *country.average < 4.0;
        row.picked = selected && *selected == country.country;
        row.help = row.picked ? QStringLiteral("Back to every country")
                              : QStringLiteral("Only ") + row.name + QStringLiteral(". Pick one to see only it.");
        model.rows.push_back(std::move(row));
    }
    // Compares the full count, not the rows shown: 12 countries give 8 rows and "All 12", then 12
    // rows and "Fewer".
    if (countries.size() > kByCountryRows)
        model.toggle = all ? QStringLiteral("Fewer") : QStringLiteral("All ") + QString::number(countries.size());
    return model;
}

std::optional<QString> byCountryPick(const std::optional<QString> &selected, const QString &code)
{
    if (selected && *selected == code)
        return std::nullopt;
    return code;
}

} // namespace velmora::ratings

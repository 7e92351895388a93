/*
 * Works out which baseline the rankings are compared against and builds the queries for the
 * service. The options come from compareOptions; effectiveAgainst then settles on a key from the
 * stored choice and the period, and that key goes both into the queries and to pickedOption, whose
 * result gives the menu its title. The functions keep no state apart from the built-in option
 * list, which is made once.
 */
#include "pages/rankings/RankingsChoice.h"

#include <algorithm>

namespace velmora::rankings {

using ranks::RankCompareData;


namespace {

// These keys have to match those in builtinCompareOptions, which holds one for each period. The
// period covering everything has no fixed span, so it maps to "first".
QString periodAgainstKey(OverviewPeriod period)
{
    switch (period) {
    case OverviewPeriod::week:
        return QStringLiteral("week");
    case OverviewPeriod::month:
        return QStringLiteral("month");
    case OverviewPeriod::quarter:
        return QStringLiteral("quarter");
    case OverviewPeriod::year:
        return QStringLiteral("year");
    case OverviewPeriod::all:
        return QStringLiteral("first");
    }
    return QStringLiteral("month");
}

bool hasOptionKey(const QList<RankCompareData::Option> &options, const QString &key)
{
    return std::any_of(options.cbegin(), options.cend(), [&](const RankCompareData::Option &o) { return o.key == key; });
}

} // namespace

// Has to agree with the "group" values in rankingsQuery, or the columns would be labelled for
// another width than the one requested. Week and month both use day columns.
RankGroup periodGroup(OverviewPeriod period)
{
    switch (period) {
    case OverviewPeriod::quarter:
        return RankGroup::Week;
    case OverviewPeriod::year:
    case OverviewPeriod::all:
        return RankGroup::Month;
    default:
        return RankGroup::Day;
    }
}

const QList<RankCompareData::Option> &builtinCompareOptions()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<RankCompareData::Option> options = [] {
        const auto option = [](const char *key, const char *label, const char *kind) {
            return RankCompareData::Option { QString::fromLatin1(key), QString::fromLatin1(label), std::nullopt,
                                             std::nullopt, QString::fromLatin1(kind), std::nullopt };
        };
        return QList<RankCompareData::Option> { option("day", "Yesterday", "time"),       option("week", "A week ago", "time"),
                                                option("month", "A month ago", "time"),   option("quarter", "3 months ago", "time"),
                                                option("year", "A year ago", "time"),     option("first", "First tracked", "time"),
                                                option("best", "Best rank", "best") };
    }();
    return options;
}

QList<RankCompareData::Option> compareOptions(const RankingsMeta &meta, const CompareMeta &compareMeta)
{
    if (!meta.options.isEmpty())
        return meta.options;
    // The first list that isn't empty wins whole; the lists are never merged. The built-in list
    // has entries, so the result is never empty.
    if (!compareMeta.options.isEmpty())
        return compareMeta.options;
    return builtinCompareOptions();
}

// For a quarter with "week" and "first" on offer the result is "first". With "day", "week" and
// then a release, the release is passed over because its kind isn't "time", and the result is
// "week".
QString defaultAgainst(OverviewPeriod period, const QList<RankCompareData::Option> &options)
{
    const QString own = periodAgainstKey(period);
    if (options == builtinCompareOptions() || hasOptionKey(options, own))
        return own;
    if (hasOptionKey(options, QStringLiteral("first")))
        return QStringLiteral("first");
    // Walks from the back, so the last time span in list order is taken.
    for (auto it = options.crbegin(); it != options.crend(); ++it) {
        if (it->kind == QLatin1String("time"))
            return it->key;
    }
    return QStringLiteral("week");
}

QString effectiveAgainst(const AgainstChoice &choice, OverviewPeriod period, const QList<RankCompareData::Option> &options,
                         qsizetype appCount)
{
    const QString fallback = defaultAgainst(period, options);
    // A choice made for the month is ignored once the period is a quarter, and applies again when
    // the month returns, since nothing is overwritten here. The stored key isn't checked against
    // the options.
    const QString stored = choice.madeFor == overviewPeriodRawValue(period) ? choice.against : fallback;
    if (appCount > 1 && stored.startsWith(QLatin1String("v:")))
        return fallback;
    return stored;
}

std::optional<RankCompareData::Option> pickedOption(const QString &effective, const QList<RankCompareData::Option> &options,
                                                    const RankingsMeta &meta, const CompareMeta &compareMeta)
{
    for (const RankCompareData::Option &option : options) {
        if (option.key == effective)
            return option;
    }
    // A key not among the options falls back on what the service reports as picked, the table's
    // answer before the chart's. The result may still be none, which againstMenuTitle covers.
    return meta.picked ? meta.picked : compareMeta.picked;
}

// Optional filters are left out of the query when unset instead of being sent empty. The caller
// supplies today, so no clock is read here.
ViewQuery rankingsQuery(OverviewPeriod period, const QString &against, const std::optional<QString> &country,
                        const std::optional<QString> &competitor, const QString &today)
{
    ViewQuery query;
    switch (period) {
    case OverviewPeriod::month:
        query.insert(QStringLiteral("window"), QStringLiteral("30d"));
        break;
    case OverviewPeriod::quarter:
        query.insert(QStringLiteral("group"), QStringLiteral("week"));
        break;
    case OverviewPeriod::year:
    case OverviewPeriod::all:
        query.insert(QStringLiteral("group"), QStringLiteral("month"));
        break;
    // The week sends neither "window" nor "group", leaving both to the service's defaults.
    case OverviewPeriod::week:
        break;
    }
    if (country)
        query.insert(QStringLiteral("country"), *country);
    if (competitor)
        query.insert(QStringLiteral("competitor"), *competitor);
    query.insert(QStringLiteral("against"), against);
    query.insert(QStringLiteral("today"), today);
    return query;
}

ViewQuery compareQuery(const QString &against, const std::optional<QString> &country)
{
    ViewQuery query { { QStringLiteral("against"), against } };
    if (country)
        query.insert(QStringLiteral("country"), *country);
    return query;
}

QString againstMenuWidest(const QList<RankCompareData::Option> &options)
{
    QString widest;
    for (const RankCompareData::Option &option : options) {
        const QString label = compareOptionLabel(option);
        // Length is counted in characters, not measured in pixels, so the result only approximates
        // the widest label. On a tie the earlier option stays.
        if (label.size() > widest.size())
            widest = label;
    }
    return options.isEmpty() ? QStringLiteral("Vs a month ago") : widest;
}

QString againstMenuTitle(const std::optional<RankCompareData::Option> &picked)
{
    return picked ? compareOptionLabel(*picked) : QStringLiteral("Vs a week ago");
}

} // namespace velmora::rankings

/*
 * Decides what each arrival row says before any widget exists. arrivalRow looks up the app, picks
 * one of four ways to show the stars, and cuts the countries and posts to their limits. Signs and
 * digits are put together separately, so that negative numbers carry a true minus sign instead of
 * a hyphen.
 */
#include "pages/ratings/ArrivalsModel.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/ratings/RatingsTexts.h"
#include "service/CountryFlag.h"

namespace velmora::ratings {

namespace {

const QString kArrivalMinus = QStringLiteral("\u2212");

// Plain digits of a count's size; the most negative count keeps its digits without its sign.
QString arrivalMagnitude(std::int64_t value)
{
    const QString digits = plainIntegerText(value);
    // Cutting the sign from the text avoids negating the number, which would overflow for the
    // lowest 64-bit value: -12 gives "12".
    return value < 0 ? digits.mid(1) : digits;
}

} // namespace

QString arrivalsEmptyText(OverviewPeriod period)
{
    if (period == OverviewPeriod::all)
        return QStringLiteral("No new ratings since tracking began. The rating count is read once a day, and each day it goes up "
                              "shows here with the stars it added.");
    // The title is lowered because it stands in the middle of the sentence.
    return QStringLiteral("No new ratings in the ") + overviewPeriodTitle(period).toLower() + QLatin1Char('.');
}

QString arrivalCountText(std::int64_t added)
{
    return (added > 0 ? QStringLiteral("+") : kArrivalMinus) + arrivalMagnitude(added);
}

ArrivalRowModel arrivalRow(const Arrival &arrival, bool flags, const QList<TrackedApp> &apps)
{
    ArrivalRowModel row;
    // An id that matches no tracked app leaves the row without one, and so without an icon.
    if (arrival.appId) {
        for (const TrackedApp &app : apps) {
            if (app.id == *arrival.appId) {
                row.app = app;
                break;
            }
        }
    }
    row.date = dayText(arrival.date);
    row.count = arrivalCountText(arrival.added);
    row.countMuted = arrival.added < 0;
    // The order matters: a fall in the count is a removal whatever stars came with it, and past
    // the second test the stars are known to be present.
    if (arrival.added < 0) {
        row.starsKind = ArrivalRowModel::StarsKind::removed;
        row.starsText = QStringLiteral("removed by Apple");
    } else if (!arrival.stars) {
        row.starsKind = ArrivalRowModel::StarsKind::unknown;
        row.starsText = QStringLiteral("stars unknown");
    } else if (arrival.exact) {
        row.starsKind = ArrivalRowModel::StarsKind::exact;
        row.stars = *arrival.stars;
        // One rating needs no "each"; two or more share the same exact stars.
        row.each = arrival.added >= 2;
    } else {
        row.starsKind = ArrivalRowModel::StarsKind::average;
        row.stars = *arrival.stars;
        row.starsText = QStringLiteral("avg ") + starsAverageText(arrival.stars);
    }
    if (flags && arrival.countries && !arrival.countries->empty()) {
        const std::vector<CountryMove> &moves = *arrival.countries;
        // A lone country shows just its flag, with the change left to the help text. Two countries
        // with 2 and -1 show their flags followed by +2 and −1.
        const bool several = moves.size() >= 2;
        for (std::size_t i = 0; i < std::min(kArrivalChips, moves.size()); ++i) {
            const CountryMove &move = moves[i];
            const QString change = (move.added >= 1 ? QStringLiteral("+") : kArrivalMinus) + arrivalMagnitude(move.added);
            row.chips.push_back(ArrivalChip{countryFlag(move.country) + (several ? change : QString()),
                                            ratingsCountryName(move.country) + QLatin1Char(' ') + change});
        }
        // Names how many countries were cut off: two beyond the limit give "2 more".
        if (moves.size() > kArrivalChips)
            row.moreCountries = QString::number(moves.size() - kArrivalChips) + QStringLiteral(" more");
    }
    if (arrival.release)
        row.release = QStringLiteral("v") + *arrival.release;
    // Posts beyond the limit are left out without a "more" text.
    for (std::size_t i = 0; i < std::min(kArrivalPosts, arrival.posts.size()); ++i)
        row.posts.push_back(arrival.posts[i]);
    return row;
}

} // namespace velmora::ratings

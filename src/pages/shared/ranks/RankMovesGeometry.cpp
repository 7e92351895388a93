/*
 * Turns rank moves into track positions, arrow shapes, labels and the lists to show, with no state
 * beyond the lists held in MoveLists. Both ends of an arrow go through axisPosition and so share
 * one scale. The link's count and hasMore() read the lists through the same two getters that pick
 * what is shown.
 */
#include "pages/shared/ranks/RankMovesGeometry.h"

#include <algorithm>
#include <cmath>

namespace velmora::ranks::rankmoves {

using overview::AppOverviewData;

double axisPosition(std::optional<qint64> rank, double width)
{
    if (!rank)
        return 0;
    // Clamping keeps the logarithm between 0 and ln 200: rank 500 lands at 0 like #200, and in a
    // track 200 wide rank 10 lands at about 113.
    const double clamped = double(std::clamp<qint64>(*rank, 1, 200));
    return width * (1 - std::log(clamped) / std::log(200.0));
}

QString rankText(std::optional<qint64> rank)
{
    return rank ? QLatin1Char('#') + QString::number(*rank) : QStringLiteral("200+");
}

QString moveTooltip(const AppOverviewData::Move &move)
{
    const auto rank = [](std::optional<qint64> value) {
        return value ? QLatin1Char('#') + QString::number(*value) : QStringLiteral("–");
    };
    return move.term + QStringLiteral(": ") + rank(move.before) + QStringLiteral(" before, ") + rank(move.after)
        + QStringLiteral(" now");
}

std::optional<QString> moveTag(const std::optional<QString> &note)
{
    if (note == QStringLiteral("entered"))
        return QStringLiteral("new in top 10");
    if (note == QStringLiteral("left"))
        return QStringLiteral("left top 10");
    return std::nullopt;
}

QString sectionTitle(bool climbing, qsizetype shown, std::optional<qint64> total)
{
    const QString word = climbing ? QStringLiteral("Climbing") : QStringLiteral("Slipping");
    // Without a total there is nothing to compare with, so the plain word is used, as it is when 5
    // of 5 are shown.
    if (!total || shown >= *total)
        return word;
    return word + QStringLiteral(" · ") + QString::number(shown) + QStringLiteral(" of ") + QString::number(*total);
}

MoveLists MoveLists::of(const AppOverviewData::Moves &moves)
{
    // The braces fill the fields by position, so this order must match their declaration.
    return { moves.climbing, moves.slipping, moves.climbed, moves.slipped, moves.allClimbing, moves.allSlipping };
}

const QList<AppOverviewData::Move> &MoveLists::shownClimbing(bool showAll) const
{
    // Without a complete list the short one stands in even when showAll is true. The result refers
    // into this object, so it must not outlive it.
    return showAll && allClimbing ? *allClimbing : climbing;
}

const QList<AppOverviewData::Move> &MoveLists::shownSlipping(bool showAll) const
{
    return showAll && allSlipping ? *allSlipping : slipping;
}

bool MoveLists::hasMore() const
{
    // A missing complete list makes the short list compare with itself, which adds nothing.
    return shownClimbing(true).size() > climbing.size() || shownSlipping(true).size() > slipping.size();
}

QString MoveLists::showAllTitle(bool showAll) const
{
    if (showAll)
        return QStringLiteral("Show the biggest 5");
    return QStringLiteral("Show all ") + QString::number(shownClimbing(true).size() + shownSlipping(true).size());
}

Arrow arrow(const AppOverviewData::Move &move, bool climbing, double width)
{
    Arrow result;
    result.start = axisPosition(move.before, width);
    result.end = axisPosition(move.after, width);
    result.right = climbing;
    // The head stops 5 before the end but stays at least 10 from the start: a climb from 100 to
    // 104 gives max(104, 115) - 5 = 110, a slip from 100 to 96 gives min(96, 85) + 5 = 90.
    result.headCentre = climbing ? std::max(result.end, result.start + 15) - 5 : std::min(result.end, result.start - 15) + 5;
    return result;
}

} // namespace velmora::ranks::rankmoves

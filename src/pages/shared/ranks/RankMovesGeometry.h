#pragma once

#include "pages/shared/overview/AppOverviewData.h"

#include <QString>

#include <optional>

namespace velmora::ranks::rankmoves {

using overview::AppOverviewData;

// The rank axis runs from #200 at the left to #1 at the right on a log scale.
inline constexpr double top10Fraction = 0.5654120103239063; // 1 - ln 10 / ln 200
inline constexpr double rank50Fraction = 0.26164804129562547; // 1 - ln 50 / ln 200

// x of a rank in a track `width` wide: ranks are clamped to 1...200, an absent rank sits at #200.
double axisPosition(std::optional<qint64> rank, double width);

// "#12", or "200+" without a rank.
QString rankText(std::optional<qint64> rank);
// "term: #12 before, #9 now" with "–" for a missing rank.
QString moveTooltip(const AppOverviewData::Move &move);
// "new in top 10" for "entered", "left top 10" for "left".
std::optional<QString> moveTag(const std::optional<QString> &note);

// "Climbing" / "Slipping", or "Climbing · 5 of 12" while fewer than the total are shown.
QString sectionTitle(bool climbing, qsizetype shown, std::optional<qint64> total);

// What the chart lists, and how many more the complete lists hold.
struct MoveLists
{
    QList<AppOverviewData::Move> climbing;
    QList<AppOverviewData::Move> slipping;
    std::optional<qint64> climbed;
    std::optional<qint64> slipped;
    std::optional<QList<AppOverviewData::Move>> allClimbing;
    std::optional<QList<AppOverviewData::Move>> allSlipping;

    static MoveLists of(const AppOverviewData::Moves &moves);
    const QList<AppOverviewData::Move> &shownClimbing(bool showAll) const;
    const QList<AppOverviewData::Move> &shownSlipping(bool showAll) const;
    bool hasMore() const;
    // "Show all 14", or "Show the biggest 5" while everything is shown.
    QString showAllTitle(bool showAll) const;

    friend bool operator==(const MoveLists &, const MoveLists &) = default;
};

// The arrow of one row: a line from the start to the end, the start dot's centre and the head's centre.
struct Arrow
{
    double start = 0;
    double end = 0;
    double headCentre = 0;
    bool right = true;
};
Arrow arrow(const AppOverviewData::Move &move, bool climbing, double width);

} // namespace velmora::ranks::rankmoves

#pragma once

#include "design/InsightKind.h"
#include "design/TextFormat.h"
#include "pages/opportunities/OppGroups.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::opportunities {

// A count of App Store ratings in a few characters: "999", "12.3k", "1m"; "?" when unknown.
QString compactRatingCount(std::optional<qint64> count);

// The page's headline: the number of searches within reach (of every covered app) and what the
// covered items add up to; the caption follows the visible apps' latest rank check.
struct OppHeadline
{
    QString caption;
    QString metric;
    QString sentence;
    friend bool operator==(const OppHeadline &, const OppHeadline &) = default;
};
OppHeadline oppHeadline(const OppGroupedItems &covered, qsizetype coveredAppCount,
                        const QList<OpportunitiesPayload> &visiblePayloads);

struct OppTile
{
    QString symbol;
    QString label;
    QString value;
    std::optional<ChangeResult> note;
    friend bool operator==(const OppTile &, const OppTile &) = default;
};
// Within reach, Top 3, In listing and Missing words, from the covered items.
QList<OppTile> oppTiles(const OppGroupedItems &covered);

// The explanation of the searches card: the stores the ranks come from and when they were checked.
QString oppHelpText(const QList<OpportunitiesPayload> &visiblePayloads);

struct OppInsight
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    QString headline;
    std::optional<QString> detail;
    std::optional<TrackedApp> app;     // the app tag under the headline
    std::optional<QString> moreWords;  // a quiet line of further words
    friend bool operator==(const OppInsight &, const OppInsight &) = default;
};
// Easiest win, Missing word (only when some within-reach search lacks a word) and Passed you.
QList<OppInsight> oppInsights(const OppGroupedItems &visible, const QList<RivalMove> &visibleMoves,
                              bool severalApps);

// How many different rival apps passed the app in the important moves.
qsizetype distinctPassers(const QList<RivalMove> &moves);

} // namespace velmora::opportunities

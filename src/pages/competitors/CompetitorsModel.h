#pragma once

#include "design/InsightKind.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/competitors/OverviewRivals.h"
#include "store/AppFilter.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace velmora::competitors {

// The three rivals the service picks per app, in this order.
enum class RivalRole { leader, target, peer };
inline constexpr std::array<RivalRole, 3> kRivalRoles { RivalRole::leader, RivalRole::target, RivalRole::peer };

QString roleRaw(RivalRole role); // "leader"
QString roleTag(RivalRole role); // "Leader"
QString roleTitle(RivalRole role); // "LEADER"
// The role a competitor's role string names, compared exactly; nothing for any other string.
std::optional<RivalRole> roleOf(const std::optional<QString> &rivalRole);

// One user app with one of its tracked competitors, and this week's numbers against it when the
// overview has them.
struct RivalPair
{
    TrackedApp app;
    TrackedApp rival;
    std::optional<OverviewRivals::Rival> week;

    friend bool operator==(const RivalPair &, const RivalPair &) = default;
};

// What the page is computed from: its user apps, the app filter, the store's tracked apps and the
// rival tables of the overview.
struct CompetitorsInput
{
    QList<TrackedApp> apps;
    std::optional<QString> filter;
    QList<TrackedApp> tracked;
    RivalData data;
};

QList<RivalPair> rivalPairs(const QList<TrackedApp> &apps, const QList<TrackedApp> &tracked, const RivalData &data);
std::vector<RivalWeek> rivalWeeks(const QList<RivalPair> &pairs);

// The page headline over every app of the page (the filter does not apply).
struct CompetitorsHeadline
{
    QString metric;
    QString sentence;
    ChangeResult delta;
    friend bool operator==(const CompetitorsHeadline &, const CompetitorsHeadline &) = default;
};
CompetitorsHeadline competitorsHeadline(const RivalTotals &totals, qsizetype appCount);

// One row of the head-to-head card: the searches on which the user's app ranks ahead or level, and
// those on which the competitor does.
struct HeadToHeadRow
{
    RivalPair pair;
    qint64 youAhead = 0;
    qint64 themAhead = 0;
    qint64 shared = 0;
    // The figure is good when the user's app ranks ahead or level on at least half the searches.
    bool good() const;
    QString figure() const; // "3 of 5"
    QString help() const;
    friend bool operator==(const HeadToHeadRow &, const HeadToHeadRow &) = default;
};
struct HeadToHead
{
    QList<HeadToHeadRow> rows; // largest shared first, stable
    qint64 scale = 1; // the largest shared
    friend bool operator==(const HeadToHead &, const HeadToHead &) = default;
};
HeadToHead headToHead(const QList<RivalPair> &pairs);

// The widths of the two bar segments for a row in a bar `width` wide on the card's scale. Both stay
// inside the bar whatever the service sent.
struct SegmentWidths
{
    qreal you = 0;
    qreal them = 0;
};
SegmentWidths segmentWidths(const HeadToHeadRow &row, qint64 scale, qreal width);

// The rival nearest an even split (see closestRival), with the numbers the card shows.
struct ClosestFight
{
    RivalPair pair;
    qint64 you = 0; // shared − ahead, not clamped
    qint64 them = 0;
    qint64 shared = 0;
    QString detail() const;
};
std::optional<ClosestFight> closestFight(const QList<RivalPair> &pairs);

// The pair whose rival shipped last (greatest day text; the earlier pair on a tie).
std::optional<RivalPair> latestUpdate(const QList<RivalPair> &pairs);

struct PassEntry
{
    RivalPair pair;
    OverviewRivals::Mover mover;
};
QList<PassEntry> passedYouList(const QList<RivalPair> &pairs);
QList<PassEntry> youPassedList(const QList<RivalPair> &pairs);

// The passes insight card: who passed whom first, or "No one passed".
struct PassesCard
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    QString headline;
    QString detail;
    std::optional<RivalPair> pair; // the first entry's pair
};
PassesCard passesCard(const QList<RivalPair> &pairs);

// One role slot of an app block: the competitor holding the role, or an empty slot that says whether
// the service has looked for the app's rivals yet.
struct RoleSlot
{
    RivalRole role = RivalRole::leader;
    std::optional<TrackedApp> competitor;
    std::optional<OverviewRivals::Rival> week;
    bool checked = true;
    friend bool operator==(const RoleSlot &, const RoleSlot &) = default;
};
std::array<RoleSlot, 3> roleSlots(const TrackedApp &app, const QList<TrackedApp> &tracked, const RivalData &data);

// The pairs whose rival holds none of the three roles.
QList<RivalPair> otherRivals(const QList<RivalPair> &pairs);

// The empty page's message: the first-check one when an app of the page has not been checked yet,
// else the one that names the service's web host.
QString emptyPageMessage(const QList<TrackedApp> &apps, const RivalData &data, const QString &serviceHost);
// "#4", or "–" without a rank.
QString moverRankText(const std::optional<qint64> &rank);

// The texts of the week summary of one rival.
QString shippedText(const OverviewRivals::Update &update); // "Shipped v2.1 on Mar 7"
QString aheadBarHelp(const OverviewRivals::Rival &week);
QString passHelp(const OverviewRivals::Mover &mover, bool youPassed);
// The share of the bar the competitor's lead fills, within 0 and 1.
qreal aheadFraction(const OverviewRivals::Rival &week);

} // namespace velmora::competitors

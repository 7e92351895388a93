#pragma once

#include "pages/posts/MarketingRecords.h"

#include <QMap>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What the campaign impact card and its event detail show, worked out without widgets.
namespace velmora::posts {

// The events of one kind ("all": every event), in the given order.
std::vector<Event> shownEvents(const std::vector<Event> &events, const QString &filter);
// The event the detail shows: the clicked one while it is shown; else the first measured event that no
// stronger event overlaps; else the first measured one; else the first. None for no events.
std::optional<std::size_t> pickedEventIndex(const std::vector<Event> &shown, const std::optional<QString> &selectedId);

// One segment of the kind filter: "All 12", then "Giveaways 3", "Posts 8", "Releases 1" for the kinds
// that have events.
struct KindSegment
{
    QString tag;
    QString label;
    friend bool operator==(const KindSegment &, const KindSegment &) = default;
};
std::vector<KindSegment> kindSegments(const std::vector<Event> &events);

// "gift", "shippingbox" or "megaphone".
QString eventSymbol(const QString &kind);
// A post event's first post title; the event title otherwise.
QString eventListTitle(const Event &event);

// The list on the left, a 1-point divider, the detail on the right. The list's width floats between its
// bounds so the detail keeps its minimum where it can; the list's height follows the detail's.
struct ListDetailMetrics
{
    double listMax = 270;
    double listMin = 190;
    double detailMin = 420;
    double gap = 16;
    double listMaxHeight = 720;
    double listMinHeight = 240;
};
struct ListDetailPlacement
{
    QRectF list;
    QRectF divider;
    std::optional<QRectF> detail;
    // What the layout asks for: the taller of the list and the detail.
    double height = 0;
};
double listDetailListWidth(const ListDetailMetrics &metrics, double width);
double listDetailDetailWidth(const ListDetailMetrics &metrics, double width);
// `detailHeightAt` gives the detail's height at a width; empty when there is no detail. The divider
// spans `boundsHeight` (none: the layout's own height).
ListDetailPlacement placeListDetail(const ListDetailMetrics &metrics, QPointF origin, double width,
                                    const std::function<double(double)> &detailHeightAt,
                                    std::optional<double> boundsHeight = std::nullopt);

bool isMeasuredStatus(const QString &status);

enum class MktTone { secondary, orange, ube, green, red, tertiary, ink };

struct StatusBadgeText
{
    QString text;
    MktTone tone = MktTone::secondary;
    QString help;
};
StatusBadgeText statusBadgeText(const Event &event);

// The takeaway: the burst sentence (or that nothing ranked), whether the lift held a week on, and the
// niche-over-crowded pattern.
struct TakeawayText
{
    QString lead;
    bool noneRanked = false;
    std::optional<QString> after;
    std::optional<QString> pattern;
};
TakeawayText takeawayText(const Event &event);

// "1.5K views"; none without views.
std::optional<QString> eventViewsText(const Event &event);
// "Changed: title, subtitle. The Releases view has …"; none without changed fields.
std::optional<QString> changedFieldsText(const Event &event);
struct OverlapNote
{
    QString text;
    bool stronger = false;
};
std::optional<OverlapNote> overlapNote(const Event &event);
// The note of a "no-baseline" or "pending" event.
std::optional<QString> statusNote(const Event &event);

// The keyword panels of the detail: niche and crowded always, unclassified when it holds keywords.
struct GroupPanelSpec
{
    QString title;
    QString hint;
    const KeywordGroup *group = nullptr;
};
std::vector<GroupPanelSpec> groupPanels(const Event &event);

inline constexpr std::size_t kPanelRowCap = 8;
std::size_t shownMoveCount(std::size_t total, bool expanded);
// "+ 1 more" while rows are hidden.
std::optional<QString> moreMovesText(std::size_t total, bool expanded);

struct SummaryLineText
{
    QString word;
    QString up;
    bool upStrong = false;
    QString down;
    bool downStrong = false;
    QString steady;
    std::optional<QString> median;
};
SummaryLineText summaryLineText(const QString &word, const Summary &summary);

struct RankCellText
{
    QString text;
    bool tertiary = false;
    std::optional<QString> help;
    friend bool operator==(const RankCellText &, const RankCellText &) = default;
};
RankCellText rankCellText(const std::optional<RankStat> &stat);

struct MoveMarkerText
{
    MktTone tone = MktTone::secondary;
    QString marker;
    friend bool operator==(const MoveMarkerText &, const MoveMarkerText &) = default;
};
MoveMarkerText moveMarkerText(const QString &move, std::optional<std::int64_t> delta);
// The top-5 rivals with the phrase in their name, or the term itself.
QString termHelp(const KeywordMove &move, const QMap<QString, Crowding> &crowding);

} // namespace velmora::posts

#pragma once

#include "pages/releases/ReleasesData.h"
#include "store/TrackedApp.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What the Releases pages decide from the payloads: the latest release, the keyword moves tied to a
// changed listing word, the advice of a release, the keywords to watch before a read, the all-apps
// order and the rival updates read from the stored overview.
namespace velmora::releases {

// Places gained by a search after a change (ranks past 100 count as 101); none when unknown.
std::optional<std::int64_t> moveGain(const KeywordImpact &keyword);

struct ReleaseLinkedMove
{
    std::size_t eventIndex = 0;
    KeywordImpact keyword;
    LinkedWord link;
    std::int64_t gain = 0;
    friend bool operator==(const ReleaseLinkedMove &, const ReleaseLinkedMove &) = default;
};

std::vector<ReleaseLinkedMove> linkedMoves(const ReleasesPayload &payload);
std::optional<ReleaseLinkedMove> bestLinkedMove(const ReleasesPayload &payload);
std::optional<ReleaseLinkedMove> worstLinkedMove(const ReleasesPayload &payload);

// Linked searches first, then by the size of their gain.
bool rankMovesOrder(const KeywordImpact &a, const KeywordImpact &b);
// The rows of the rank-moves card: the moved searches once a read has data, else the ones to watch.
std::vector<KeywordImpact> rankMovesList(const Impact &impact);
std::vector<KeywordImpact> keywordsToWatch(const std::vector<KeywordImpact> &keywords);

// The first event with a version, else the first event.
std::optional<std::size_t> latestReleaseIndex(const ReleasesPayload &payload);
// What tells an event apart across reloads: its day and version. Events come newest first, so a new
// event moves every index; the key stays.
QString eventKey(const ChangeEvent &event);
// The keys of the payload's events, in order: eventKey, made distinct where two events share a day and
// version (two listing changes on one day), so each has a strip cell of its own and can be picked.
QStringList eventKeys(const ReleasesPayload &payload);
// The index of the picked event, by its key in eventKeys; a pick the payload no longer holds counts as
// no pick, which reads as the latest release.
std::optional<std::size_t> pickedEventIndex(const ReleasesPayload &payload, const std::optional<QString> &pickedKey);

// Searches that climbed or entered, and that fell or dropped out (saturating).
std::int64_t climbsOf(const ImpactSummary &summary);
std::int64_t fallsOf(const ImpactSummary &summary);
std::int64_t top10ChangeOf(const ImpactSummary &summary);

struct ReleaseAdvice
{
    enum class Kind { plan = 0, settle = 1, rework = 2 };
    Kind kind = Kind::plan;
    QString version;
    std::optional<QString> until;
    std::int64_t up = 0;
    std::int64_t down = 0;
    friend bool operator==(const ReleaseAdvice &, const ReleaseAdvice &) = default;
};

ReleaseAdvice releaseAdvice(const ChangeEvent &event);
QString releaseAdviceHeadline(const std::optional<QString> &appName, const ReleaseAdvice &advice);
QString releaseAdviceDetail(const ReleaseAdvice &advice);
// "Open Rankings" while a read settles, else "Open Listing".
QString adviceButtonTitle(const ReleaseAdvice &advice);

// The headline over one app's latest release.
struct LatestHeadline
{
    QString caption;
    QString metric;
    QString sentence;
    std::optional<QString> delta;
    std::optional<bool> deltaGood;
    friend bool operator==(const LatestHeadline &, const LatestHeadline &) = default;
};
LatestHeadline latestReleaseHeadline(const ChangeEvent &event);

struct ReleasesEntry
{
    TrackedApp app;
    std::optional<ChangeEvent> event;
    friend bool operator==(const ReleasesEntry &, const ReleasesEntry &) = default;
};

// One entry per app, newest release first; apps without events last, ties in app order.
std::vector<ReleasesEntry> latestReleaseEntries(const QList<TrackedApp> &apps,
                                                const QHash<QString, ReleasesPayload> &data);

struct AppAdvice
{
    TrackedApp app;
    ReleaseAdvice advice;
    friend bool operator==(const AppAdvice &, const AppAdvice &) = default;
};
// The most urgent advice (rework over settle over plan), the earliest entry among equals.
std::optional<AppAdvice> allAppsReleaseAdvice(const std::vector<ReleasesEntry> &entries);

// The all-apps headline over the readable latest releases.
struct AllAppsHeadline
{
    QString metric;
    QString sentence;
    std::optional<QString> delta;
    std::optional<bool> deltaGood;
    friend bool operator==(const AllAppsHeadline &, const AllAppsHeadline &) = default;
};
AllAppsHeadline allAppsHeadline(const std::vector<ReleasesEntry> &entries);

struct ReleaseRivalMark
{
    QString name;
    QString version;
    QString date;
    std::optional<QString> iconUrl; // only http(s) addresses
    friend bool operator==(const ReleaseRivalMark &, const ReleaseRivalMark &) = default;
};

// The rivals' latest updates that the stored overview lists for the app, latest day first (ties in
// overview order). Missing or undecodable overview, or an app it does not list: none.
std::vector<ReleaseRivalMark> rivalMarksFromOverview(const std::optional<QByteArray> &overview, const QString &appId);

} // namespace velmora::releases

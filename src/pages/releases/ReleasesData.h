/*
 * Holds one app's release history as plain nested values: a payload owns its baseline and events,
 * and an event owns its field changes, its impact on ranks and its traffic. Each type pairs a
 * static fromJson with a defaulted comparison that goes member by member through the nested
 * values. That comparison lets StripCard::setEvent skip an unchanged event. A new member joins the
 * comparison by itself, but stays at its default until fromJson reads it.
 */
#pragma once

#include "pages/shared/ImpactRecords.h"
#include "platform/Json.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The decoded "releases" view of one app: every release and listing change, newest first, with the
// service's read of how ranks, downloads and conversion moved after it. Decoding is strict: a missing
// required key or a value of the wrong type anywhere fails the whole document.
namespace velmora::releases {

struct KeywordsFieldState
{
    QString kind;
    std::optional<QString> value;
    std::optional<bool> previousRecorded;

    static KeywordsFieldState fromJson(const JsonReader &in);
    friend bool operator==(const KeywordsFieldState &, const KeywordsFieldState &) = default;
};

struct Baseline
{
    // Text that starts with a four-digit year: connectorYear compares the first four characters of
    // this date with those of an event's.
    QString date;
    QString dateKind;
    bool fromHistory = false;
    std::optional<QString> version, title, subtitle;
    std::optional<KeywordsFieldState> keywordsField;

    static Baseline fromJson(const JsonReader &in);
    friend bool operator==(const Baseline &, const Baseline &) = default;
};

struct FieldChange
{
    QString field, before, after;
    QStringList added, removed;
    std::optional<QString> lastConfirmedBefore;

    static FieldChange fromJson(const JsonReader &in);
    friend bool operator==(const FieldChange &, const FieldChange &) = default;
};

using DayRange = DaySpan;

struct ImpactSummary
{
    std::int64_t up = 0, down = 0, steady = 0, entered = 0, dropped = 0, top10Before = 0, top10After = 0;

    static ImpactSummary fromJson(const JsonReader &in);
    friend bool operator==(const ImpactSummary &, const ImpactSummary &) = default;
};

using velmora::RankStat;

struct LinkedWord
{
    QString word, field, kind;

    static LinkedWord fromJson(const JsonReader &in);
    friend bool operator==(const LinkedWord &, const LinkedWord &) = default;
};

struct KeywordImpact
{
    QString keywordId, term;
    // Each side can be absent on its own, for a keyword with no stat in that window.
    std::optional<RankStat> before, after;
    QString movement;
    std::optional<std::int64_t> delta;
    std::vector<LinkedWord> linkedWords;

    // Empty in two cases: there is no stat for the window, or there is one whose own rank is
    // empty. A caller that must tell them apart has to look at before itself.
    std::optional<std::int64_t> rankBefore() const { return before ? before->rank : std::nullopt; }
    std::optional<std::int64_t> rankAfter() const { return after ? after->rank : std::nullopt; }

    static KeywordImpact fromJson(const JsonReader &in);
    friend bool operator==(const KeywordImpact &, const KeywordImpact &) = default;
};

struct Impact
{
    // The code compares it with "ready", "early" and "pending"; other text is kept as it came and
    // counts as no read.
    QString status;
    DayRange beforeRange, afterRange;
    std::int64_t afterDays = 0;
    QString completeOn;
    bool cutByNextChange = false;
    ImpactSummary summary;
    std::vector<KeywordImpact> keywords;

    // "ready" or "early": the read has numbers.
    bool hasRead() const;

    static Impact fromJson(const JsonReader &in);
    friend bool operator==(const Impact &, const Impact &) = default;
};

struct TrafficPair
{
    double before = 0; // over the before window; a pair without it fails the document
    std::optional<double> after; // none until the after window is known

    static TrafficPair fromJson(const JsonReader &in);
    friend bool operator==(const TrafficPair &, const TrafficPair &) = default;
};

struct Traffic
{
    std::optional<TrafficPair> downloads, conversion;

    static Traffic fromJson(const JsonReader &in);
    friend bool operator==(const Traffic &, const Traffic &) = default;
};

struct ChangeEvent
{
    QString date;
    QString dateKind;
    std::optional<QString> note;
    // Separate from versionChanged: a version can be present while the flag is false. The strip's
    // card chooses its icon by the presence of this value alone.
    std::optional<QString> version;
    bool versionChanged = false;
    std::vector<FieldChange> changes;
    std::optional<KeywordsFieldState> keywordsField;
    std::optional<QString> releaseNotes;
    // Not optional, unlike traffic: an event without rank figures says so through the status.
    Impact impact;
    std::optional<Traffic> traffic;

    static ChangeEvent fromJson(const JsonReader &in);
    friend bool operator==(const ChangeEvent &, const ChangeEvent &) = default;
};

struct ReleasesPayload
{
    std::optional<Baseline> baseline;
    std::vector<ChangeEvent> events;
    bool isCompetitor = false;
    std::int64_t keywordCount = 0;

    static ReleasesPayload fromJson(const JsonReader &in);
    friend bool operator==(const ReleasesPayload &, const ReleasesPayload &) = default;
};

} // namespace velmora::releases

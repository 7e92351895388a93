#pragma once

#include "pages/releases/ReleasesData.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The words and numbers the Releases page shows for a change: its day texts, label, metric chips,
// read status and the phrases of listing words and rank moves. Pure functions of decoded payloads.
namespace velmora::releases {

// "Prepared Mar 5, 2025", "Mar 5, 2025 (first seen)" or the long day alone.
QString releaseDateLabel(const QString &day, const QString &dateKind);
// The tooltip that says what the day of a change is.
QString dateKindHelp(const QString &dateKind);
QString fieldTitle(const QString &field); // "Title", "Subtitle", "Keywords field"
QString fieldPhrase(const QString &field); // "the title", ...
bool isRealMove(const QString &movement); // up, down, entered, dropped

enum class RelTone { up, down, flat };

struct RelMetric
{
    enum class Kind { downloads, conversion, top10 };
    Kind kind = Kind::downloads;
    RelTone tone = RelTone::flat;
    QString change;
    QString span;
    bool meaningful = false;
    double score = 0;
    friend bool operator==(const RelMetric &, const RelMetric &) = default;
};

QString dailyCountText(double value);
QString conversionPercentText(double fraction);
// Downloads, conversion and top 10, each only when the event carries what it needs.
std::vector<RelMetric> releaseMetrics(const ChangeEvent &event);
std::optional<RelMetric> leadMetric(const ChangeEvent &event);
// Up or down when every meaningful metric agrees, flat when they disagree, none without any.
std::optional<RelTone> overallTone(const ChangeEvent &event);
QString metricsSentence(const ChangeEvent &event);
// "v2.3", "Title, Keywords" or "Metadata change".
QString eventLabel(const ChangeEvent &event);

// The one-line state of a change's read, such as "Day 5 of 14 · full read Mar 19".
QString impactStatusLabel(const Impact &impact);
// Whether the read still runs: not "no-baseline", and either not "ready" or its window short of
// `completeOn`.
bool readStillRuns(const Impact &impact);
// The field's value right after event `index` (events newest first); `index` may equal the count.
std::optional<QString> listingFieldValue(const QString &field, std::int64_t index, const ReleasesPayload &payload);
// "adding “planner” to the subtitle", "moving “daily” from the title to the subtitle", ...
QString linkedWordPhrase(const KeywordImpact &keyword, const LinkedWord &link);
QString linkedWordNote(const LinkedWord &word); // "+ word (keywords field)"
QString moveRankText(const KeywordImpact &keyword); // "#12 to #5", "in at #8", "out, was #3"
QString rankChipText(std::optional<std::int64_t> rank); // "#4" or "–"

} // namespace velmora::releases

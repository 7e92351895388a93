#pragma once

#include "design/Palette.h"
#include "platform/Json.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

namespace velmora::search {

// A search's demand (a level 1 to 5) and difficulty ("Easy", "Medium", "Hard"), as pages that list
// searches carry it on a row or in a map by search text. Either half may be missing while the service
// has not checked it yet; a difficulty the client does not know reads as a neutral one.
struct SearchScore
{
    std::optional<qint64> demand;
    std::optional<QString> difficulty;

    static SearchScore fromJson(const JsonReader &in);
    // Easiest first; absent and unknown difficulties last.
    int difficultySortIndex() const;

    friend bool operator==(const SearchScore &, const SearchScore &) = default;
};

size_t qHash(const SearchScore &score, size_t seed = 0) noexcept;

// The wording of each demand level, indexed by the level (0 is never shown).
const std::array<QString, 6> &demandLevelLabels();

// "Demand 3 of 5: Searched sometimes", or "Demand not checked yet" for an absent or out-of-range level.
QString demandHelpText(std::optional<qint64> level);

// When Apple's autocomplete suggests the search: after the typed prefix (its length counted in
// characters as the reader sees them), else at a share typed, else not checked yet.
QString demandTypedText(const std::optional<QString> &prefix, std::optional<qint64> typedPct);

// The sort position, colour and explanation of a difficulty (compared exactly, case and blanks kept).
int difficultySortIndex(const std::optional<QString> &difficulty);
DynamicColor difficultyColor(const std::optional<QString> &difficulty);
QString difficultyHelpText(const std::optional<QString> &difficulty);

} // namespace velmora::search

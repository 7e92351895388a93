#pragma once

#include <QString>

#include <optional>

namespace velmora {

// A search's rank move "#12 → #5". An absent rank reads "200+" in a chip (not in the top 200) and
// "–" inside a sentence.
enum class MissingRank { NotRanked, Dash };

QString rankMoveText(std::optional<qint64> before, std::optional<qint64> after, MissingRank missing);
// Good (green): a new entry, an improvement or no change; bad (red): dropped out or a higher number.
bool rankMoveIsGood(std::optional<qint64> before, std::optional<qint64> after);

} // namespace velmora

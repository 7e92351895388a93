#pragma once

#include "platform/Json.h"

#include <QString>

#include <optional>

namespace velmora::rankings {

// A search's demand (a level 1 to 5) and difficulty ("Easy", "Medium", "Hard"), as the rankings
// payload carries it on a row and in its "scores" map. Either half may be missing while the service
// has not checked it yet.
struct SearchScore
{
    std::optional<qint64> demand;
    std::optional<QString> difficulty;

    static SearchScore fromJson(const JsonReader &in);
    friend bool operator==(const SearchScore &, const SearchScore &) = default;
};

} // namespace velmora::rankings

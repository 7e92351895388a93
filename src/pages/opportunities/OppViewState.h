#pragma once

#include <QString>

#include <optional>

namespace velmora::opportunities {

// What the user chose on the Opportunities page. It outlives every payload: a picked group without
// rows is passed over until it has rows again, and a filter naming an app the page does not cover
// reads as all apps.
struct OppViewState
{
    std::optional<QString> filter; // an app id; none for all apps
    std::optional<QString> picked; // a verdict
    bool showAll = false;
    bool movesShowAll = false;

    friend bool operator==(const OppViewState &, const OppViewState &) = default;
};

} // namespace velmora::opportunities

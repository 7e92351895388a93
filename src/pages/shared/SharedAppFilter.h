#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace velmora {

// A page whose narrowing to one app is kept by the window and shared with its sibling tab: the window
// hands it the pick as a value once the page is built, and the page tells `picked` of each pick its
// user makes. The page holds no reference into the window.
class SharedAppFilter
{
public:
    using Picked = std::function<void(const std::optional<QString> &)>;

    virtual ~SharedAppFilter() = default;
    virtual void bindAppFilter(const std::optional<QString> &filter, Picked picked) = 0;
};

} // namespace velmora

#pragma once

#include <QString>

#include <optional>

namespace velmora {

// A page whose narrowing to one app is kept by the window and shared with its sibling tab: the window
// hands it the pick once the page is built, and the page reads and writes it there.
class SharedAppFilter
{
public:
    virtual ~SharedAppFilter() = default;
    virtual void bindAppFilter(std::optional<QString> *filter) = 0;
};

} // namespace velmora

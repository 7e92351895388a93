#pragma once

class QScrollBar;

namespace velmora {

// Keeps a scroll bar at its end while its range changes (the area is laid out, narrowed, given another
// column), so that the newest column of a sideways grid stays in view. Once the user scrolls away from
// the end the scroll is theirs; scrolling back to the end makes the bar follow again.
void keepAtTheEnd(QScrollBar &bar);

} // namespace velmora

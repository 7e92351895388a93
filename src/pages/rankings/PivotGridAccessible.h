#pragma once

namespace velmora::rankings {

// Makes assistive tools read the rankings grid as the table it draws: one row per search; the term,
// demand and difficulty columns, one column per date, then Now, Change and Trend; each cell with the
// text it shows, each header with its title. A term's cell opens its deep dive and a fixed column's
// header sorts by it, as clicks do. Installed once.
void installPivotGridAccessible();

} // namespace velmora::rankings

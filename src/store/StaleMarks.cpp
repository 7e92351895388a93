/*
 * Decides staleness by order, not time: marks and fetches draw numbers from one rising counter.
 */
#include "store/StaleMarks.h"

#include <algorithm>

namespace velmora {

void StaleMarks::mark(const QString &prefix)
{
    const quint64 order = ++m_order;
    if (prefix.isEmpty()) {
        // Covers every key: older marks and fetches say nothing more.
        m_marks = { Mark { prefix, order } };
        m_fetched.clear();
        return;
    }
    const auto same = [&prefix](const Mark &mark) { return mark.prefix == prefix; };
    if (const auto it = std::find_if(m_marks.begin(), m_marks.end(), same); it != m_marks.end())
        it->order = order;
    else
        m_marks.append(Mark { prefix, order });
}

void StaleMarks::fetched(const QString &key)
{
    // With no marks nothing is stale, and any later mark gets a higher order, so this fetch needs
    // no record.
    if (!m_marks.isEmpty())
        m_fetched.insert(key, ++m_order);
}

bool StaleMarks::isStale(const QString &key) const
{
    // A key without a recorded fetch reads 0, below every mark. Mark "a" at 1, fetch "ab" at 2:
    // "ab" is fresh, "ac" stale.
    const quint64 fetchedAt = m_fetched.value(key, 0);
    return std::any_of(m_marks.cbegin(), m_marks.cend(), [&](const Mark &mark) {
        return mark.order > fetchedAt && key.startsWith(mark.prefix);
    });
}

void StaleMarks::clear()
{
    m_marks.clear();
    m_fetched.clear();
}

} // namespace velmora

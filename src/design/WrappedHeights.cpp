/*
 * Finds a height by font, then by text, width and variant, and measures only on a miss.
 */
#include "design/WrappedHeights.h"

#include <algorithm>
#include <iterator>

namespace velmora {

WrappedHeights &WrappedHeights::shared()
{
    static WrappedHeights heights;
    return heights;
}

int WrappedHeights::of(const QString &text, const QFont &font, int width, int variant, const std::function<int()> &measure)
{
    auto fontIt = std::find_if(m_byFont.begin(), m_byFont.end(), [&](const auto &entry) { return entry.first == font; });
    // Width takes the upper 32 bits and variant the lower: 200 and 3 give 200 * 2^32 + 3. The
    // unsigned cast keeps a negative variant's sign bits out of the width.
    const std::pair<QString, qint64> key(text, (qint64(width) << 32) | quint32(variant));
    if (fontIt != m_byFont.end()) {
        if (const auto found = fontIt->second.constFind(key); found != fontIt->second.cend())
            return *found;
    }
    const int height = measure();
    const qsizetype bytes = cacheBudget::textBytes(text);
    if (m_bytes + bytes > m_budget) {
        m_byFont.clear();
        m_bytes = 0;
        // Clearing invalidated the iterator; end() makes the next branch add the font again.
        fontIt = m_byFont.end();
    }
    if (fontIt == m_byFont.end()) {
        m_byFont.emplace_back(font, QHash<std::pair<QString, qint64>, int>());
        fontIt = std::prev(m_byFont.end());
    }
    fontIt->second.insert(key, height);
    m_bytes += bytes;
    return height;
}

} // namespace velmora

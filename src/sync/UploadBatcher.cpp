/*
 * Groups encoded items into batches by testing each new item against those already held; keep and
 * takeAll change the list and its byte count together, which the estimate relies on.
 */
#include "sync/UploadBatcher.h"

#include <utility>

namespace velmora {

UploadBatcher::UploadBatcher(qint64 maxBodyBytes, int maxItems, qint64 overheadBytes)
    : m_maxBodyBytes(maxBodyBytes)
    , m_maxItems(maxItems)
    , m_overheadBytes(overheadBytes)
{
}

std::optional<QList<QByteArray>> UploadBatcher::add(QByteArray item)
{
    const qsizetype held = m_items.size();
    if (held == 0) {
        keep(std::move(item));
        return std::nullopt;
    }
    // With the default limit of 40, the 41st add finds 40 held and returns them.
    bool full = held >= m_maxItems;
    if (!full) {
        // One comma between every two items.
        const qint64 estimate = m_overheadBytes + m_itemBytes + item.size() + held;
        full = estimate >= m_maxBodyBytes;
    }
    if (!full) {
        keep(std::move(item));
        return std::nullopt;
    }
    QList<QByteArray> batch = takeAll();
    keep(std::move(item));
    return batch;
}

QList<QByteArray> UploadBatcher::takeAll()
{
    m_itemBytes = 0;
    return std::exchange(m_items, {});
}

void UploadBatcher::keep(QByteArray item)
{
    m_itemBytes += item.size();
    m_items.append(std::move(item));
}

} // namespace velmora

#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace velmora {

// Holds encoded report items until a batch is full by count or by estimated body size. It only counts
// and holds: the estimate uses the byte counts it keeps plus the envelope overhead measured once per
// sync, so nothing is written or parsed on every add.
class UploadBatcher final
{
public:
    UploadBatcher() = default;
    UploadBatcher(qint64 maxBodyBytes, int maxItems, qint64 overheadBytes);

    // Keeps the item. When the items held before it already make a full batch, that batch is taken out
    // and returned (it must be posted before anything else) and the item starts a new batch. An item
    // that is bigger than the whole budget is still kept when the batcher is empty: it travels alone.
    std::optional<QList<QByteArray>> add(QByteArray item);

    // Everything held, in the order added; the batcher is left empty.
    QList<QByteArray> takeAll();

    const QList<QByteArray> &items() const { return m_items; }
    qint64 itemBytes() const { return m_itemBytes; }
    bool isEmpty() const { return m_items.isEmpty(); }
    qint64 maxBodyBytes() const { return m_maxBodyBytes; }
    int maxItems() const { return m_maxItems; }
    qint64 overheadBytes() const { return m_overheadBytes; }

private:
    void keep(QByteArray item);

    qint64 m_maxBodyBytes = 3'000'000;
    int m_maxItems = 40;
    qint64 m_overheadBytes = 0;
    QList<QByteArray> m_items;
    qint64 m_itemBytes = 0;
};

} // namespace velmora

#include "design/DistinctKey.h"

#include <charconv>
#include <limits>

namespace velmora {

QString DistinctKeys::take(const QString &key)
{
    QString distinct = key;
    if (m_taken.contains(distinct)) {
        int &next = m_nextSuffix[key];
        if (next < 2)
            next = 2;
        do
            distinct = key + QLatin1Char('#') + QString::number(next++);
        while (m_taken.contains(distinct));
    }
    m_taken.insert(distinct);
    m_list.append(distinct);
    return distinct;
}

QStringList distinctKeys(const QStringList &ids)
{
    DistinctKeys keys;
    for (const QString &id : ids)
        keys.take(id);
    return keys.list();
}

QString partsKey(std::initializer_list<QStringView> parts)
{
    // Models key every row this way: the key is sized once and the lengths are written in place,
    // rather than growing it part by part through a string per length.
    constexpr qsizetype lengthRoom = std::numeric_limits<qsizetype>::digits10 + 2;
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += lengthRoom + part.size();
    QString key;
    key.reserve(size);
    for (const QStringView part : parts) {
        char digits[lengthRoom];
        const char *end = std::to_chars(digits, digits + lengthRoom, part.size()).ptr;
        key.append(QLatin1String(digits, end));
        key.append(QLatin1Char(':'));
        key.append(part);
    }
    return key;
}

} // namespace velmora

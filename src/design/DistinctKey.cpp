#include "design/DistinctKey.h"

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
    QString key;
    for (const QStringView part : parts) {
        key += QString::number(part.size());
        key += QLatin1Char(':');
        key += part;
    }
    return key;
}

} // namespace velmora

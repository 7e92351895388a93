#include "design/DistinctKey.h"

namespace velmora {

QString distinctKey(const QString &key, const QStringList &taken)
{
    QString distinct = key;
    for (int n = 2; taken.contains(distinct); ++n)
        distinct = key + QLatin1Char('#') + QString::number(n);
    return distinct;
}

} // namespace velmora

#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace velmora::test {

// A fixture object with one member replaced, or removed when the value is undefined.
inline QJsonObject with(QJsonObject base, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        base.remove(key);
    else
        base.insert(key, value);
    return base;
}

} // namespace velmora::test

#pragma once

#include <QJsonArray>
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

// A fixture object whose list `list` has its first element's member replaced (or removed, as above).
inline QJsonObject withFirst(QJsonObject payload, const QString &list, const QString &key, const QJsonValue &value)
{
    QJsonArray rows = payload.value(list).toArray();
    rows.replace(0, with(rows.at(0).toObject(), key, value));
    payload.insert(list, rows);
    return payload;
}

} // namespace velmora::test

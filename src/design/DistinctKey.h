#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// `key`, or for a key already in `taken` the first free "key#2", "key#3", ...: a list that repeats an
// id still gives each entry a widget of its own.
QString distinctKey(const QString &key, const QStringList &taken);

} // namespace velmora

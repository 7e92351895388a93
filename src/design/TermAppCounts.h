#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace velmora {

// In how many of several lists each term occurs (lower-cased; a list counts once however often it
// repeats a term), most frequent first, ties in plain text order.
QList<std::pair<QString, qsizetype>> termAppCounts(const QList<QStringList> &lists);

} // namespace velmora

#pragma once

#include "pages/abtests/ABTest.h"

#include <QDateTime>
#include <QList>

namespace velmora::abtests {

// Tests not yet finished at `now`: running, then in review, then drafts; within a phase the latest
// start first, no start date last; ties keep the given order.
QList<ABTest> activeTests(const QList<ABTest> &tests, const QDateTime &now);
// Finished tests at `now`: the latest end first, no end date last; ties keep the given order.
QList<ABTest> finishedTests(const QList<ABTest> &tests, const QDateTime &now);

} // namespace velmora::abtests

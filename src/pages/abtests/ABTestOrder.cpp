/*
 * Splits the tests by their phase at one moment into two lists, so that a test lands in exactly
 * one of them, and sorts each list by date with the same comparison.
 */
#include "pages/abtests/ABTestOrder.h"

#include <algorithm>

namespace velmora::abtests {

namespace {

// Later dates first, a missing date after every present one.
bool laterDateFirst(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    if (a && b)
        return *a > *b;
    return a.has_value() && !b.has_value();
}

} // namespace

QList<ABTest> activeTests(const QList<ABTest> &tests, const QDateTime &now)
{
    QList<ABTest> active;
    for (const ABTest &test : tests) {
        if (test.phase(now) != ABTest::Phase::finished)
            active.append(test);
    }
    std::stable_sort(active.begin(), active.end(), [&now](const ABTest &a, const ABTest &b) {
        const ABTest::Phase pa = a.phase(now), pb = b.phase(now);
        // The rank of a phase is its enum value, so reordering the enum reorders the active list.
        if (pa != pb)
            return pa < pb;
        // Equal dates, or two missing ones, compare false both ways, as std::stable_sort needs to
        // keep their given order.
        return laterDateFirst(a.startDate, b.startDate);
    });
    return active;
}

QList<ABTest> finishedTests(const QList<ABTest> &tests, const QDateTime &now)
{
    QList<ABTest> finished;
    for (const ABTest &test : tests) {
        if (test.phase(now) == ABTest::Phase::finished)
            finished.append(test);
    }
    std::stable_sort(finished.begin(), finished.end(),
        [](const ABTest &a, const ABTest &b) { return laterDateFirst(a.endDate, b.endDate); });
    return finished;
}

} // namespace velmora::abtests

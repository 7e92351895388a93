#pragma once
// A/B test cards for tests of the A/B tests page.

#include "pages/abtests/ABTestCard.h"
#include "pages/abtests/ABVariant.h"

namespace velmora::test {

// A running test "Icons" begun on March 5, 2024 with two screenshots on each side (the original and
// "Bold"), seen at `now`; its pages' numbers not in yet and no insight.
inline abtests::CardInput runningTestCard(const QDateTime &now)
{
    abtests::CardInput in;
    in.test.id = QStringLiteral("e1");
    in.test.appId = QStringLiteral("a1");
    in.test.name = QStringLiteral("Icons");
    in.test.state = QStringLiteral("APPROVED");
    in.test.startDate = QDateTime(QDate(2024, 3, 5), QTime(15, 0), Qt::UTC);
    in.test.treatments = { QStringLiteral("Bold") };
    in.test.shots = abtests::VariantShots { { abtests::kOriginal, { QStringLiteral("o1"), QStringLiteral("o2") } },
                                            { QStringLiteral("Bold"), { QStringLiteral("b1"), QStringLiteral("b2") } } };
    in.now = now;
    return in;
}

} // namespace velmora::test

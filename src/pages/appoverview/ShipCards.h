#pragma once

#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/AppOverviewData.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace velmora::appoverview {

using overview::AppOverviewData;

// What the posts and rivals row draws: the payload's ship block and the chips of the first passed
// searches, each with its rank move when the search moved.
struct ShipInput
{
    AppOverviewData::Ship ship;
    QList<TermText::Part> passedChips;
    friend bool operator==(const ShipInput &, const ShipInput &) = default;
};

ShipInput shipInput(const AppOverviewData::Ship &ship, const AppOverviewData::Moves &moves);

// The rival's row: its App Store icon, its name and on how many shared searches it ranks ahead.
QWidget *rivalRow(const AppOverviewData::Rivals::Row &row);
// The passed searches as chips in a flow, "+N" after the third.
QWidget *passedChips(const QList<TermText::Part> &chips, qsizetype passed);

} // namespace velmora::appoverview

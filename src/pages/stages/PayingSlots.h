#pragma once

#include "pages/shared/paying/CustomerMixModel.h"
#include "pages/shared/paying/PayingTimelineModel.h"
#include "pages/shared/paying/RevMix.h"
#include "pages/shared/paying/RevenueData.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace velmora::stages {

// What the paying stage hands the two subscriber sections it hosts: the apps' revenue merged in page
// order. `apps` holds the page's apps when there are two or more, else nothing.
using PayingMixInput = paying::CustomerMixInput;
using PayingTimelineInput = paying::PayingTimelineInput;

// The paying stage's customer-mix and timeline sections. Each slot feeds the input to the section it
// made before (`kept`) and returns it, or makes one when there is none, so what the user picked in it
// stays. A slot left empty (or one that returns null) leaves its place out of the page.
struct PayingSlots
{
    std::function<QWidget *(QWidget *kept, const PayingMixInput &)> customerMix;
    std::function<QWidget *(QWidget *kept, const PayingTimelineInput &)> timeline;
};

// The makers the app's paying stage pages use.
PayingSlots payingSlots();

// The merged mix of the apps that have revenue (in page order), when its customers add up to more
// than 0; the apps' customers; the merged window when it has events. Apps without revenue are skipped.
std::optional<RevMix> payingMix(const QStringList &appIds, const QHash<QString, RevenueData> &revenue);
std::vector<RevCustomer> payingCustomers(const QStringList &appIds, const QHash<QString, RevenueData> &revenue);
std::optional<RevRange> payingRange(const QStringList &appIds, const QHash<QString, RevenueData> &revenue);
bool showsPayingMix(const std::optional<RevMix> &mix);
bool showsPayingTimeline(const std::optional<RevRange> &range);

} // namespace velmora::stages

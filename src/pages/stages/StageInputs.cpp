/*
 * Derives what the stage models look up repeatedly from the plain inputs: the app ids, the raw
 * period value that picks a downloads window, and a short name for each app.
 */
#include "pages/stages/StageInputs.h"

#include "design/AppIdentity.h"

namespace velmora::stages {

QStringList StageInputs::appIds() const
{
    return appIdsOf(apps);
}

QString StageInputs::periodRaw() const
{
    return overviewPeriodRawValue(period);
}

QHash<QString, QString> StageInputs::shortNames() const
{
    QHash<QString, QString> names;
    for (const TrackedApp &app : apps) {
        // The first app wins when an id repeats.
        if (names.contains(app.id))
            continue;
        const auto found = overviews.constFind(app.id);
        names.insert(app.id, found != overviews.cend() ? found->app.shortName : shortAppName(app.name));
    }
    return names;
}

bool stageHasEarlierPeriod(OverviewPeriod period)
{
    return period == OverviewPeriod::week || period == OverviewPeriod::month || period == OverviewPeriod::quarter;
}

} // namespace velmora::stages

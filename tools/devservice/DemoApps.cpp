#include "DemoApps.h"

namespace velmora::dev {

const QList<DemoApp> &demoApps()
{
    static const QList<DemoApp> apps {
        { 6444000001, QStringLiteral("Fieldnotes"), QStringLiteral("FIELDNOTES"), QStringLiteral("Notes for the outdoors"),
          QStringLiteral("Quenwick Demo") },
        { 6444000002, QStringLiteral("Trailbook"), QStringLiteral("TRAILBOOK"), QStringLiteral("Hiking journal and maps"),
          QStringLiteral("Northpath") },
        { 6444000003, QStringLiteral("Pocket Field Guide"), QStringLiteral("POCKETGUIDE"),
          QStringLiteral("Plants, birds and bugs"), QStringLiteral("Greenleaf") },
        { 6444000004, QStringLiteral("Campfire Notes"), QStringLiteral("CAMPFIRE"), QStringLiteral("Write by the fire"),
          QStringLiteral("Ember Apps") },
    };
    return apps;
}

const DemoApp *findDemoApp(qint64 id)
{
    for (const DemoApp &app : demoApps()) {
        if (app.id == id)
            return &app;
    }
    return nullptr;
}

} // namespace velmora::dev

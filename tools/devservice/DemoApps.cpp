/*
 * Keeps a fixed catalogue of sample apps and answers lookups over it. Two helpers fill the rows,
 * one for the account's own apps and one for the rest of the store, whose rows may name the own
 * app they compete with by its id. The other functions read the one shared list and hand out a
 * filtered copy or a pointer to a row. Such a pointer stays good until the program's static data
 * goes, because the list is const once built.
 */
#include "DemoApps.h"

namespace velmora::dev {

namespace {

// Leaves rivalOf at 0 and the role and reason empty, so an own app never counts as another app's
// starting rival.
DemoApp ownApp(qint64 id, const char *name, const char *sku, const char *subtitle, const char *country, const char *version)
{
    return { id, QString::fromUtf8(name), QString::fromUtf8(sku), QString::fromUtf8(subtitle), QStringLiteral("Quenwick Demo"),
             QString::fromUtf8(country), QString::fromUtf8(version), true };
}

// The SKU stays empty. With the last three arguments left out, rivalOf is 0 and the app is in the
// store without being followed from the start.
DemoApp storeApp(qint64 id, const char *name, const char *subtitle, const char *seller, const char *country, const char *version,
                 qint64 rivalOf = 0, const char *role = "", const char *reason = "")
{
    return { id, QString::fromUtf8(name), QString(), QString::fromUtf8(subtitle), QString::fromUtf8(seller), QString::fromUtf8(country),
             QString::fromUtf8(version), false, rivalOf, QString::fromUtf8(role), QString::fromUtf8(reason) };
}

} // namespace

const QList<DemoApp> &demoApps()
{
    // Built once, on the first call, and C++ guards that step when several threads arrive
    // together. A rivalOf here has to equal the id of an own row: Trailbook's 6444000001, for
    // example, is Fieldnotes.
    static const QList<DemoApp> apps {
        ownApp(6444000001, "Fieldnotes", "FIELDNOTES", "Notes for the outdoors", "us", "2.4"),
        ownApp(6444000005, "Crumbs", "CRUMBS", "Recipe box and meal planner", "gb", "1.7"),
        ownApp(6444000008, "Tidewatch", "TIDEWATCH", "Tides, swell and moon times", "au", "3.1"),

        storeApp(6444000002, "Trailbook", "Hiking journal and maps", "Northpath", "us", "5.1", 6444000001, "leader",
                 "Ranks ahead of you on 5 of the 14 searches you share."),
        storeApp(6444000003, "Pocket Field Guide", "Plants, birds and bugs", "Greenleaf", "us", "3.0.2", 6444000001, "peer",
                 "Shares 9 of your searches about plants and birds."),
        storeApp(6444000004, "Campfire Notes", "Write by the fire", "Ember Apps", "us", "1.9", 6444000001, "target",
                 "You added it yourself."),
        storeApp(6444000015, "Switchback", "Trail notes with offline maps", "Ridgeline Labs", "us", "4.0", 6444000001, "",
                 "You added it yourself."),
        storeApp(6444000016, "Lichen Notes", "A field notebook for naturalists", "Mossy Stone", "us", "1.3", 6444000001, "",
                 "You added it yourself."),
        storeApp(6444000006, "Pantry Pal", "Shopping lists from your recipes", "Kitchen Loop", "gb", "4.2", 6444000005, "leader",
                 "Ranks ahead of you on 7 of the 11 searches you share."),
        storeApp(6444000007, "Stovetop Stories", "Family recipes, saved", "Saffron Labs", "gb", "2.0.1", 6444000005, "peer",
                 "Shares 6 of your searches about recipes."),
        storeApp(6444000009, "Swellcast", "Surf forecasts and tide charts", "Bluewater Co", "au", "6.3", 6444000008, "leader",
                 "Ranks ahead of you on 8 of the 12 searches you share."),
        storeApp(6444000010, "Harbour Tides", "Tide tables for boaters", "Quayside", "au", "2.8", 6444000008, "peer",
                 "Shares 7 of your searches about tides."),
        storeApp(6444000011, "Moonpull", "Moon phases and tides", "Lunar Loft", "au", "1.2", 6444000008, "",
                 "You added it yourself."),

        storeApp(6444000012, "Birdsong ID", "Name birds by their song", "Chirp Works", "us", "2.2"),
        storeApp(6444000013, "Meal Mapper", "Plan a week of dinners", "Forkful", "gb", "3.5"),
        storeApp(6444000014, "Reef Report", "Dive and snorkel conditions", "Coralline", "au", "1.4"),
    };
    return apps;
}

QList<DemoApp> ownDemoApps()
{
    // The copies keep the catalogue's order.
    QList<DemoApp> own;
    for (const DemoApp &app : demoApps()) {
        if (app.own)
            own.append(app);
    }
    return own;
}

const DemoApp *findDemoApp(qint64 id)
{
    // The loop variable has to be a reference, since its address is returned; a copy would be gone
    // after the loop. An id that isn't in the list gives null.
    for (const DemoApp &app : demoApps()) {
        if (app.id == id)
            return &app;
    }
    return nullptr;
}

QString demoIconUrl(const QString &serviceBase, qint64 id)
{
    return serviceBase + QStringLiteral("/appstore/icon/") + QString::number(id) + QStringLiteral(".bmp");
}

} // namespace velmora::dev

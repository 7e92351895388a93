#pragma once

#include <QList>
#include <QString>

namespace velmora::dev {

// The demo's App Store catalogue: one list for the fake App Store Connect account, the sync plan, the
// service's tracked apps and the fake App Store, so that what each of them shows agrees. The account
// owns three apps; each has two or three rivals the service follows from the start, and a few more
// apps exist only in the store, for adding as apps or competitors.
struct DemoApp
{
    qint64 id;
    QString name;
    QString sku;
    QString subtitle;
    QString seller;
    QString country; // the storefront the service tracks it in
    QString version;
    bool own = false; // in the demo's App Store Connect account
    qint64 rivalOf = 0; // the own app it is followed against from the start; 0 for none
    QString rivalRole = {}; // "leader", "peer" or "target" for a starting rival
    QString rivalReason = {};
};

const QList<DemoApp> &demoApps();
QList<DemoApp> ownDemoApps();
const DemoApp *findDemoApp(qint64 id);

// The address of an app's icon on the fake App Store of the service at serviceBase ("http://127.0.0.1:3000").
QString demoIconUrl(const QString &serviceBase, qint64 id);

} // namespace velmora::dev

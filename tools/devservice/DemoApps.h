#pragma once

#include <QList>
#include <QString>

namespace velmora::dev {

// The demo's apps, the tracked app first and then its rivals: one list for the fake App Store Connect
// account, the sync plan and the fake App Store, so that what each of them shows agrees.
struct DemoApp
{
    qint64 id;
    QString name;
    QString sku;
    QString subtitle;
    QString seller;
};

const QList<DemoApp> &demoApps();
const DemoApp *findDemoApp(qint64 id);

} // namespace velmora::dev

#pragma once

#include "appstoreconnect/AppleClient.h"
#include "pages/abtests/ABTest.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <stop_token>
#include <variant>

namespace velmora::abtests {

// No App Store Connect key is stored.
struct NoAppleKey
{
    friend bool operator==(NoAppleKey, NoAppleKey) { return true; }
};

// Why the experiments could not be read; Cancelled inside when the run was stopped.
using ABTestsFailure = std::variant<NoAppleKey, AppleFailure>;
using ABTestsResult = Expected<QList<ABTest>, ABTestsFailure>;

bool isStopped(const ABTestsFailure &failure);
// The sentence the page shows for a failed first load.
QString describeABTestsFailure(const ABTestsFailure &failure);

// The screenshot locale of an app's storefront: en-GB, en-AU, en-CA, else en-US.
QString englishLocale(const QString &country);
// A screenshot resource's image address 400 pixels wide; none without a usable template and size.
std::optional<QString> screenshotURL(const JSONValue &resource);

// Reads the experiments of the apps from App Store Connect, app by app, with their treatments and the
// screenshots of every variant. Blocking: runs on a worker. A failed experiments list fails the whole
// run; a failed treatment or screenshot lookup only leaves that part out. A stop ends it at once.
ABTestsResult fetchABTests(AppleClient &client, const QList<TrackedApp> &apps, std::stop_token stop);

using AppleClientMaker = std::function<std::unique_ptr<AppleClient>()>;
// The same with a client made here from the stored key (blocking: a worker only); NoAppleKey before any
// request without one.
ABTestsResult fetchABTests(const AppleClientMaker &makeClient, const QList<TrackedApp> &apps, std::stop_token stop);

} // namespace velmora::abtests

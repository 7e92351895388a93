#pragma once

#include "views/ViewKit.h"

#include <QHash>

namespace velmora::dev::views {

// A view answers GET requests with one JSON object built from the context.
using ViewBuilder = QJsonObject (*)(const ViewContext &context);

// The "suggestions" view of one app, which the prefix actions also answer with, and how many prefixes
// one app may watch.
QJsonObject suggestionsPayload(const DemoAccount &account, const TrackedDemoApp &app, QDate today);
qint64 suggestionsLimit();

// Views of the whole account, by service path ("api/v1/mac/overview").
const QHash<QByteArray, ViewBuilder> &accountViews();
// Views of one tracked app, by view name: GET "api/v1/mac/apps/<app id>/<view name>".
const QHash<QString, ViewBuilder> &appViews();

} // namespace velmora::dev::views

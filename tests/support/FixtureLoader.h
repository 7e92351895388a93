#pragma once

#include "platform/Json.h"
#include "store/TrackedApp.h"

#include <QByteArray>
#include <QJsonValue>
#include <QtGlobal>

namespace velmora::test {

// A fixture decoded the way the app decodes the service's answer. A fixture that does not decode is a
// fault of the test itself: the run stops there with the path the decoder failed at.
template<class T> T loadFixture(const QJsonValue &json)
{
    auto decoded = decodeJson<T>(json);
    if (!decoded)
        qFatal("fixture does not decode: %s", qPrintable(decoded.error().text()));
    return *decoded;
}

template<class T> T loadFixture(const QByteArray &json)
{
    auto decoded = decodeJson<T>(json);
    if (!decoded)
        qFatal("fixture does not decode: %s", qPrintable(decoded.error().text()));
    return *decoded;
}

// A tracked app with only an id and a name, as page fixtures list their apps.
inline TrackedApp trackedApp(const char *id, const char *name)
{
    TrackedApp app;
    app.id = QString::fromLatin1(id);
    app.name = QString::fromLatin1(name);
    return app;
}

} // namespace velmora::test

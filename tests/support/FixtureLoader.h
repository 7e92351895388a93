#pragma once

#include "platform/Json.h"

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

} // namespace velmora::test

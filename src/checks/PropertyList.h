#pragma once

#include "service/JSONValue.h"

#include <QByteArray>

#include <optional>

namespace velmora {

// Reads an XML or binary property list into a JSON tree: dictionaries become objects, <data> its base64
// text and <date> its text. Gives nothing for anything that is not a well-formed property list.
std::optional<JSONValue> readPropertyList(const QByteArray &bytes);

} // namespace velmora

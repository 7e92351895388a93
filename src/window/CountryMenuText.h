#pragma once

#include <QString>

namespace velmora {

QString toolbarCountryLabel(const QString &code); // flag, blank, upper-cased code

} // namespace velmora

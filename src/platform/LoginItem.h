#pragma once

#include "platform/Expected.h"

#include <QString>

namespace velmora {

// The desktop's "open at login" registration for one program.
class LoginItem
{
public:
    virtual ~LoginItem() = default;
    virtual bool isEnabled() const = 0;
    // The program the registration starts, empty when there is none.
    virtual QString registeredProgram() const = 0;
    // Whether the registration reads as this version writes it; an older one is written again.
    virtual bool isCurrent() const { return true; }
    // Errors are short English texts for the log; callers word their own message for the user.
    virtual Expected<Done, QString> enable() = 0;
    virtual Expected<Done, QString> disable() = 0;
};

} // namespace velmora

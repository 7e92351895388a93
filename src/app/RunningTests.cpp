/*
 * Tells from the environment whether tests run; an empty variable counts as unset.
 */
#include "app/RunningTests.h"

#include <QtGlobal>

namespace velmora {

bool isRunningTests()
{
    static const bool underTest = !qEnvironmentVariableIsEmpty("VELMORA_TESTING");
    return underTest;
}

} // namespace velmora

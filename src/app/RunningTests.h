#pragma once

namespace velmora {

// True when the test runner started this process (it sets VELMORA_TESTING); read once, then kept.
// Under tests the application keeps its secrets in memory and its launch touches nothing.
bool isRunningTests();

} // namespace velmora

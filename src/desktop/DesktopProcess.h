#pragma once

#include "desktop/AppDelegate.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"
#include "platform/Sleeper.h"
#include "service/DeviceSignIn.h"

namespace velmora {

// What the application process runs on: the one transport, clock and sign-in flow, and the controller
// with the application's windows (the main window, the setup guide and the settings overlay). Made once
// the application object exists.
class DesktopProcess final
{
public:
    DesktopProcess();
    Q_DISABLE_COPY_MOVE(DesktopProcess)

    AppDelegate &delegate() { return m_delegate; }

private:
    CurlTransport m_transport;
    RealSleeper m_sleeper;
    SystemClock m_clock;
    DeviceSignIn m_signIn;
    AppDelegate m_delegate;
};

} // namespace velmora

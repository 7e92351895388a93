#pragma once

namespace velmora {

// The software-update service. On Linux the package manager updates the application, so the
// updater there does nothing; the install gate still works with any updater that offers an update.
class Updater
{
public:
    virtual ~Updater() = default;
    virtual void start() = 0;
    virtual void checkForUpdates() = 0;
};

class NullUpdater final : public Updater
{
public:
    void start() override { }
    void checkForUpdates() override { }
};

} // namespace velmora

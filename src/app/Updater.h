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
    // Whether asking for updates can do anything; the settings offer the check only then.
    virtual bool checksForUpdates() const = 0;
};

class NullUpdater final : public Updater
{
public:
    void start() override { }
    void checkForUpdates() override { }
    bool checksForUpdates() const override { return false; }
};

} // namespace velmora

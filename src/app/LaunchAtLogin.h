#pragma once

#include "platform/Expected.h"

#include <QString>

namespace velmora {

class LoginItem;
class Settings;

struct LaunchAtLoginError
{
    bool notInstalled = false; // the program does not run from an installed location
    QString detail; // the desktop's refusal, for the log
};

// Opening the application at login. Only an installed copy (under /usr, /opt or ~/.local) registers
// itself; the path it registered is remembered so that a moved installation (or an entry an older
// version wrote) registers again.
class LaunchAtLogin final
{
public:
    LaunchAtLogin(LoginItem &item, QString program, QString home);

    // Whether the program, with symbolic links resolved, lies under /usr/, /opt/ or <home>/.local/;
    // the home folder itself is compared as given. A plain, case-sensitive prefix test.
    static bool isInstalledPath(const QString &program, const QString &home);
    bool isInstalled() const;

    Expected<Done, LaunchAtLoginError> setEnabled(bool on, Settings &settings);
    void repairIfMoved(Settings &settings);
    bool isEnabled() const;

    const QString &program() const { return m_program; }

private:
    LoginItem &m_item;
    QString m_program;
    QString m_home;
};

} // namespace velmora

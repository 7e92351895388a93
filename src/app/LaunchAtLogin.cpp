/*
 * Turns opening at login on or off through the login item and keeps in the settings the path of
 * the program that was registered. Switching changes the setting only after the login item has
 * accepted, so a refusal leaves the remembered path as it was. The repair compares both that path
 * and the entry with the running program, and registers again when either differs.
 */
#include "app/LaunchAtLogin.h"

#include "platform/Settings.h"
#include "platform/LoginItem.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

LaunchAtLogin::LaunchAtLogin(LoginItem &item, QString program, QString home)
    : m_item(item), m_program(std::move(program)), m_home(std::move(home))
{
}

bool LaunchAtLogin::isInstalledPath(const QString &program, const QString &home)
{
    QString resolved = QFileInfo(program).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so the cleaned text of the path
    // is tested instead.
    if (resolved.isEmpty())
        resolved = QDir::cleanPath(program);
    if (resolved.startsWith(QLatin1String("/usr/")) || resolved.startsWith(QLatin1String("/opt/")))
        return true;
    const QString cleanHome = QDir::cleanPath(home);
    // The trailing slash keeps the match to whole folder names: home "/home/a/" gives the prefix
    // "/home/a/.local/", which "/home/a/.locals/x" does not match.
    return !home.isEmpty() && cleanHome != QLatin1String("/") && resolved.startsWith(cleanHome + QStringLiteral("/.local/"));
}

bool LaunchAtLogin::isInstalled() const
{
    return isInstalledPath(m_program, m_home);
}

bool LaunchAtLogin::isEnabled() const
{
    return m_item.isEnabled();
}

Expected<Done, LaunchAtLoginError> LaunchAtLogin::setEnabled(bool on, Settings &settings)
{
    if (!isInstalled())
        return Unexpected(LaunchAtLoginError { true, {} });
    if (on) {
        // The entry is rewritten even when one exists: it then names this copy.
        if (auto enabled = m_item.enable(); !enabled)
            return Unexpected(LaunchAtLoginError { false, enabled.error() });
        settings.setValue(SettingKey::launchAtLoginRegisteredPath, m_program);
        return Done {};
    }
    if (auto disabled = m_item.disable(); !disabled)
        return Unexpected(LaunchAtLoginError { false, disabled.error() });
    settings.remove(SettingKey::launchAtLoginRegisteredPath);
    return Done {};
}

void LaunchAtLogin::repairIfMoved(Settings &settings)
{
    // An entry that is switched off stays off; only an enabled one is repaired.
    if (!isInstalled() || !m_item.isEnabled())
        return;
    if (settings.string(SettingKey::launchAtLoginRegisteredPath) == m_program && m_item.registeredProgram() == m_program
        && m_item.isCurrent())
        return;
    (void)m_item.disable();
    if (m_item.enable())
        settings.setValue(SettingKey::launchAtLoginRegisteredPath, m_program);
    else
        settings.remove(SettingKey::launchAtLoginRegisteredPath);
}

} // namespace velmora

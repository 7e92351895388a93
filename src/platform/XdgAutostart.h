#pragma once

#include "platform/LoginItem.h"

namespace velmora {

// An autostart entry under "<config>/autostart/" as the XDG Autostart specification describes it.
// The entry starts `program`; enabling rewrites the entry so that a moved program is found again.
class XdgAutostart final : public LoginItem
{
public:
    XdgAutostart(QString configDir, QString program, QString fileName = QStringLiteral("velmora.desktop"));

    // $XDG_CONFIG_HOME, else ~/.config.
    static QString defaultConfigDir();

    bool isEnabled() const override;
    Expected<Done, QString> enable() override;
    Expected<Done, QString> disable() override;

    QString entryPath() const;
    // The program named by an existing entry's Exec line, empty when there is none.
    QString registeredProgram() const override;
    // An entry written before it named the icon, the program to try and the start delay is not.
    bool isCurrent() const override;

    // One argument of an Exec line: quoted, with the characters that quoting reserves escaped and
    // then escaped again as a string value of a desktop entry. Empty when it cannot be written
    // (control characters).
    static QString quoteExecArgument(const QString &argument);
    static QString unquoteExecArgument(const QString &value);

private:
    QString m_configDir;
    QString m_program;
    QString m_fileName;
};

} // namespace velmora

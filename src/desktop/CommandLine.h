#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// What the command line asks for before the tray starts. `exitCode` is set when the program should
// print `output` (to standard output when it is 0, else to standard error) and end.
struct CommandLineAnswer
{
    std::optional<int> exitCode;
    QString output;
};

// Reads the program's arguments (the first is the program) as they are before the window system starts,
// so that no display is needed to answer them: --help, --help-all (with the window system's options) and
// --version are answered, an unknown option or an argument is refused, anything else starts the program.
// The window system's own options (-platform offscreen, -style fusion, ...) are accepted and left to it.
CommandLineAnswer answerCommandLine(const QStringList &arguments);

} // namespace velmora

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

// Reads the program's arguments (the first is the program): --help and --version are answered, an
// unknown option or an argument is refused, anything else starts the program.
CommandLineAnswer answerCommandLine(const QStringList &arguments);

// Whether the arguments ask only to be answered, so that no display is needed: --help, -h, --version, -v.
bool asksForHelpOrVersion(int argc, const char *const *argv);

} // namespace velmora

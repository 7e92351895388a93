#include "desktop/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>

namespace velmora {

CommandLineAnswer answerCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Keeps App Store Connect data in sync with your Velmora account and shows "
                                                    "its dashboards. It lives in the tray."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (!parser.parse(arguments))
        return { 1, parser.errorText() + QStringLiteral("\n\n") + parser.helpText() };
    // --help-all would add the platform's own options; the help text here is what the program reads.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return { 0, parser.helpText() };
    if (parser.isSet(version))
        return { 0, QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n') };
    if (!parser.positionalArguments().isEmpty())
        return { 1, QStringLiteral("Unexpected argument: %1\n\n").arg(parser.positionalArguments().constFirst()) + parser.helpText() };
    return {};
}

bool asksForHelpOrVersion(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : { "--help", "-h", "--version", "-v", "-?", "--help-all" }) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace velmora

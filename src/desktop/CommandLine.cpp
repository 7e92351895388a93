/*
 * Decides from the raw argument list whether the program starts or prints something and ends. The
 * arguments are first rewritten so that words with one dash read as long options, then parsed
 * against the program's own options and a table of window system options. Nothing is printed here
 * and the process is not ended: the exit code and text go back to the caller, and an answer
 * without an exit code means start. The values of window system options are not looked at, only
 * accepted.
 */
#include "desktop/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <vector>

namespace velmora {

namespace {

struct WindowSystemOption
{
    // Written without dashes; where there are two, either one is accepted for the same option.
    QStringList names;
    QString valueName; // empty: the option takes no value
    QString description;
};

// What QGuiApplication, QApplication and the X11 platform take out of the arguments themselves. They are
// read here before the window system starts, so they are known by name: accepted, and shown by --help-all.
const std::vector<WindowSystemOption> &windowSystemOptions()
{
    static const std::vector<WindowSystemOption> options {
        { { QStringLiteral("platform") }, QStringLiteral("platformName[:options]"), QStringLiteral("The platform plugin (xcb, wayland, offscreen, ...).") },
        { { QStringLiteral("platformpluginpath") }, QStringLiteral("path"), QStringLiteral("Where to look for platform plugins.") },
        { { QStringLiteral("platformtheme") }, QStringLiteral("theme"), QStringLiteral("The platform theme.") },
        { { QStringLiteral("plugin") }, QStringLiteral("plugin"), QStringLiteral("An additional plugin to load; may be given more than once.") },
        { { QStringLiteral("qwindowgeometry"), QStringLiteral("geometry") }, QStringLiteral("geometry"),
          QStringLiteral("The first window's geometry, as X11 writes it (100x100+50+50).") },
        { { QStringLiteral("qwindowicon"), QStringLiteral("icon") }, QStringLiteral("icon"), QStringLiteral("The default window icon.") },
        { { QStringLiteral("qwindowtitle"), QStringLiteral("title") }, QStringLiteral("title"), QStringLiteral("The first window's title.") },
        { { QStringLiteral("reverse") }, {}, QStringLiteral("Lays the windows out right to left.") },
        { { QStringLiteral("session") }, QStringLiteral("session"), QStringLiteral("Restores the program from an earlier session.") },
        { { QStringLiteral("display") }, QStringLiteral("display"), QStringLiteral("The X display to use, in place of $DISPLAY.") },
        { { QStringLiteral("name") }, QStringLiteral("name"), QStringLiteral("The instance name the X window manager sees.") },
        { { QStringLiteral("style") }, QStringLiteral("style"), QStringLiteral("The widget style to use.") },
        { { QStringLiteral("stylesheet") }, QStringLiteral("stylesheet"), QStringLiteral("A style sheet file to apply.") },
        { { QStringLiteral("widgetcount") }, {}, QStringLiteral("Prints on exit how many widgets were left and the most there were.") },
    };
    return options;
}

// A parser with its options registered. The parser member has to stay declared first, because the
// initialisers of help and version call it and members are initialised in declaration order.
struct Parser
{
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;

    explicit Parser(bool showWindowSystemOptions)
        : help(parser.addHelpOption()), version(parser.addVersionOption())
    {
        parser.setApplicationDescription(QStringLiteral("Keeps App Store Connect data in sync with your Velmora account and "
                                                        "shows its dashboards. It lives in the tray."));
        for (const WindowSystemOption &known : windowSystemOptions()) {
            QCommandLineOption option(known.names, known.description, known.valueName);
            // Hidden options still parse; they are only left out of the help text. That is why an
            // ordinary run can use a parser built with false.
            if (!showWindowSystemOptions)
                option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }
};

// The window system writes its options with one dash (-platform offscreen) and takes two as well; the
// parser would read one dash and a word as that many letters. The program's own one-letter options
// (-h, -v, -?) stay as they are.
QStringList withLongOptionsDashed(const QStringList &arguments)
{
    QStringList dashed;
    dashed.reserve(arguments.size());
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
        const QString &argument = *it;
        if (argument == QLatin1String("--")) {
            // From "--" on, the parser takes everything as positional, so the rest is copied as it
            // stands, the "--" included. Adding a dash there would change an argument's text.
            std::copy(it, arguments.cend(), std::back_inserter(dashed));
            break;
        }
        // The program's own path is skipped. "-platform" has more than two characters and a letter
        // after its dash, so it becomes "--platform"; "-h" is too short and "--help" already has
        // its second dash, so both stay, as does a plain value such as "offscreen".
        const bool oneDashWord = it != arguments.cbegin() && argument.size() > 2 && argument.startsWith(QLatin1Char('-'))
                                 && argument.at(1) != QLatin1Char('-');
        dashed.append(oneDashWord ? QLatin1Char('-') + argument : argument);
    }
    return dashed;
}

} // namespace

CommandLineAnswer answerCommandLine(const QStringList &arguments)
{
    const QStringList dashed = withLongOptionsDashed(arguments);
    Parser read(false);
    QCommandLineParser &parser = read.parser;
    // parse() reports failure by its return value, where process() would print and exit by itself.
    // An unknown "-bogus" arrives here as "--bogus" and gives exit code 1 with the error above the
    // help.
    if (!parser.parse(dashed))
        return { 1, parser.errorText() + QStringLiteral("\n\n") + parser.helpText() };
    // addHelpOption registers this name along with help. Its text comes from a second parser,
    // since the first was built with the window system options hidden.
    if (parser.isSet(QStringLiteral("help-all")))
        return { 0, Parser(true).parser.helpText() };
    if (parser.isSet(read.help))
        return { 0, parser.helpText() };
    if (parser.isSet(read.version))
        return { 0, QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n') };
    // Tested after help and version, so a stray word next to --help still gets the help and exit
    // code 0. Only the first stray word is named.
    if (!parser.positionalArguments().isEmpty())
        return { 1, QStringLiteral("Unexpected argument: %1\n\n").arg(parser.positionalArguments().constFirst()) + parser.helpText() };
    return {};
}

} // namespace velmora

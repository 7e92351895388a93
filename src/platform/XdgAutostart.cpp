/*
 * Manages a desktop entry that starts the program at login. The file itself is the state: the
 * query methods read it again at each call, enable() replaces it whole and disable() deletes it.
 * The program path passes through two layers of escaping on its way into the Exec line, and
 * registeredProgram() undoes them in the opposite order, so the quoting and unquoting functions
 * must change together.
 */
#include "platform/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QSaveFile>
#include <QTextStream>

namespace velmora {

namespace {

const QLatin1String kExecKey("Exec=");

bool hasControlCharacter(const QString &text)
{
    // A line break in a path would otherwise begin a new line in the entry.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// A string value of a desktop entry: backslashes doubled (control characters are refused before).
QString stringValue(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

} // namespace

XdgAutostart::XdgAutostart(QString configDir, QString program, QString fileName)
    : m_configDir(std::move(configDir)), m_program(std::move(program)), m_fileName(std::move(fileName))
{
}

QString XdgAutostart::defaultConfigDir()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path is ignored, as the XDG base directory rules ask, since its meaning would
    // depend on the current folder.
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString XdgAutostart::entryPath() const
{
    return m_configDir + QStringLiteral("/autostart/") + m_fileName;
}

QString XdgAutostart::quoteExecArgument(const QString &argument)
{
    // An empty result signals refusal. It cannot be mistaken for a quoted argument, which has at
    // least its two quotes.
    if (argument.isEmpty() || hasControlCharacter(argument))
        return {};
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        // For a$b this writes a\$b, and the final doubling makes it a\\$b. A backslash in the path
        // ends up as four: doubled here, then doubled again.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%'); // a field code otherwise
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // The Exec value is read as a string value first, which takes one level of backslashes away.
    return quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

QString XdgAutostart::unquoteExecArgument(const QString &value)
{
    // First the string-value escapes, then the Exec quoting.
    QString text;
    // In a\\$b the pair of backslashes becomes one, leaving a\$b for the second pass, which gives
    // a$b. A single backslash at the end is kept.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            switch (next.unicode()) {
            case 's': text += QLatin1Char(' '); break;
            case 'n': text += QLatin1Char('\n'); break;
            case 't': text += QLatin1Char('\t'); break;
            case 'r': text += QLatin1Char('\r'); break;
            default: text += next;
            }
        } else {
            text += c;
        }
    }
    QString argument;
    // Reading stops at the closing quote, so further arguments on the line are left out. Without
    // an opening quote the first space ends the program.
    if (text.startsWith(QLatin1Char('"'))) {
        for (qsizetype i = 1; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('"'))
                break;
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                argument += text.at(++i);
                continue;
            }
            argument += c;
        }
    } else {
        argument = text.section(QLatin1Char(' '), 0, 0);
    }
    // Undone last, because the percent doubling belongs to neither layer of backslashes: 50%%
    // becomes 50%.
    return argument.replace(QLatin1String("%%"), QLatin1String("%"));
}

QString XdgAutostart::registeredProgram() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // The first match wins. The TryExec line does not match, since the key must stand at the
        // start of the line.
        if (line.startsWith(kExecKey))
            return unquoteExecArgument(line.mid(kExecKey.size()));
    }
    return {};
}

bool XdgAutostart::isCurrent() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    bool tryExec = false;
    bool delay = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        tryExec = tryExec || line.startsWith(QLatin1String("TryExec="));
        delay = delay || line.startsWith(QLatin1String("X-GNOME-Autostart-Delay="));
    }
    // Both keys must be present, but their values are not looked at. Whether the entry names the
    // right program is a separate question, which registeredProgram() helps to answer.
    return tryExec && delay;
}

bool XdgAutostart::isEnabled() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // A desktop can switch an entry off without deleting it, so the file's existence is not
        // enough. A missing or unreadable file has already counted as disabled.
        if (line == QLatin1String("Hidden=true") || line == QLatin1String("X-GNOME-Autostart-enabled=false"))
            return false;
    }
    return true;
}

Expected<Done, QString> XdgAutostart::enable()
{
    // Checked before anything touches the disk, so a refused path leaves an existing entry as it
    // was. The check also covers TryExec, which writes the same path.
    const QString exec = quoteExecArgument(m_program);
    if (exec.isEmpty())
        return Unexpected(QStringLiteral("the program path cannot be written into an autostart entry"));
    const QString folder = m_configDir + QStringLiteral("/autostart");
    if (!QDir().mkpath(folder))
        return Unexpected(QStringLiteral("cannot create the autostart folder"));

    // QSaveFile writes to a temporary file and replaces the entry on commit(), so a failed write
    // leaves the old entry whole.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return Unexpected(QStringLiteral("cannot write the autostart entry: ") + file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTextStream out(&file);
    // Exec is a command line and needs quoting and percent escapes; TryExec is a plain path, so it
    // gets the string escapes alone.
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=Velmora\n"
        << "Comment=Syncs App Store Connect data to Velmora\n"
        << kExecKey << exec << '\n'
        // A removed program leaves an entry the session then skips.
        << "TryExec=" << stringValue(m_program) << '\n'
        << "Icon=com.quenwick.velmora\n"
        << "Terminal=false\n"
        << "X-GNOME-Autostart-enabled=true\n"
        // A moment's wait, so that the tray is there when the program docks its icon.
        << "X-GNOME-Autostart-Delay=5\n"
        << "X-KDE-autostart-phase=2\n";
    // The text stream has its own buffer, which must reach the file before commit() or the entry
    // would be cut short.
    out.flush();
    if (!file.commit())
        return Unexpected(QStringLiteral("cannot write the autostart entry: ") + file.errorString());
    return Done {};
}

Expected<Done, QString> XdgAutostart::disable()
{
    QFile file(entryPath());
    // An entry that is already gone counts as success, so disabling twice does no harm.
    if (file.exists() && !file.remove())
        return Unexpected(QStringLiteral("cannot remove the autostart entry: ") + file.errorString());
    return Done {};
}

} // namespace velmora

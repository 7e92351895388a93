/*
 * Describes the machine and this process's memory use from Qt's system queries and a few Linux
 * text files. The functions share no state. Parsing of machine-info and smaps text is kept apart
 * from opening the files, so it works on any bytes passed in, and a file that cannot be opened
 * leads to a fallback, an absent value or an empty list.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSysInfo>

#include <algorithm>

namespace velmora {

namespace {

// Undoes shell quoting the way systemd writes machine-info: single quotes literal, double quotes and
// bare words with backslash escapes.
QString unquote(QByteArrayView raw)
{
    QByteArray out;
    // Holds the quote character now open, or 0 outside quotes. Quotes may open and close within
    // one value: 'Ann'\''s PC' closes after Ann, takes the escaped quote, then opens again, which
    // gives Ann's PC.
    char quote = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // Tested before the backslash branch, because a backslash inside single quotes is an
        // ordinary character.
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                out.append(c);
        } else if (c == '\\' && i + 1 < raw.size()) {
            // The increment skips the escaped character, so an escaped quote neither opens nor
            // closes anything. A backslash at the very end has nothing to escape and is kept.
            out.append(raw[++i]);
        } else if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                out.append(c);
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else {
            out.append(c);
        }
    }
    // Decoding waits until the bytes are complete, since one UTF-8 character can span several of
    // them.
    return QString::fromUtf8(out);
}

} // namespace

QString machineNoun()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("Mac");
#else
    return QStringLiteral("computer");
#endif
}

QString applicationTitle()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("Velmora for Mac");
#else
    return QStringLiteral("Velmora");
#endif
}

QString systemNameAndVersion()
{
    QString pretty = QSysInfo::prettyProductName().simplified();
    // simplified() also trims, so an empty type and version leave an empty text and not a lone
    // space, which lets the kernel fallback below run.
    if (pretty.isEmpty() || pretty.startsWith(QLatin1String("Unknown")))
        pretty = QString(QSysInfo::productType() + u' ' + QSysInfo::productVersion()).simplified();
    if (pretty.isEmpty())
        pretty = QString(QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion()).simplified();
    return pretty;
}

QString prettyHostnameFromMachineInfo(const QByteArray &contents)
{
    QString name;
    for (const QByteArray &line : contents.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // sizeof counts the closing zero byte, so 17 - 1 = 16 characters are cut off. A later
        // assignment replaces an earlier one, as in a shell, even when it is empty.
        if (trimmed.startsWith("PRETTY_HOSTNAME="))
            name = unquote(QByteArrayView(trimmed).sliced(int(sizeof("PRETTY_HOSTNAME=")) - 1)).trimmed();
    }
    return name;
}

QString computerName()
{
    QFile machineInfo(QStringLiteral("/etc/machine-info"));
    if (machineInfo.open(QIODevice::ReadOnly)) {
        // Reading is capped at 64 KiB, so an oversized file cannot take up more memory than that.
        const QString pretty = prettyHostnameFromMachineInfo(machineInfo.read(64 * 1024));
        if (!pretty.isEmpty())
            return pretty;
    }
    return QSysInfo::machineHostName().trimmed();
}

std::optional<qint64> residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            bool ok = false;
            // From "VmRSS:   1234 kB" the cut at 6 and the trim leave "1234 kB", and the first
            // word is the number. A line that does not parse ends the search as absent.
            const qint64 kilobytes = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? std::optional(kilobytes) : std::nullopt;
        }
    }
    return std::nullopt;
}

QList<ResidentPart> residentParts(const QByteArray &smaps)
{
    QHash<QString, qint64> byName;
    QString current;
    for (const QByteArray &line : smaps.split('\n')) {
        // A mapping's header: "start-end perms offset dev inode [path]"; its fields follow, one a line,
        // each a name with a colon ("Rss:      12 kB").
        const qsizetype space = line.indexOf(' ');
        // Address ranges have a dash in their first word, as in "55d0-55e0", while a field name
        // such as "Rss:" has none.
        if (space > 0 && line.left(space).contains('-')) {
            qsizetype at = 0;
            // Steps over the five columns before the path, leaving the position at the space after
            // the inode, or at -1 when the line ends there. The rest is taken whole, so a path
            // with spaces survives.
            for (int field = 0; field < 5 && at >= 0; ++field) {
                while (at < line.size() && line.at(at) == ' ')
                    ++at;
                at = line.indexOf(' ', at);
            }
            const QByteArray path = at < 0 ? QByteArray() : line.mid(at).trimmed();
            current = path.isEmpty() ? QStringLiteral("[anonymous]") : QString::fromUtf8(path);
        } else if (line.startsWith("Rss:")) {
            bool ok = false;
            const qint64 kilobytes = line.mid(4).simplified().split(' ').value(0).toLongLong(&ok);
            // An Rss line ahead of any header has no mapping to belong to and is dropped. A name
            // seen for the first time starts from zero.
            if (ok && !current.isEmpty())
                byName[current] += kilobytes;
        }
    }
    QList<ResidentPart> parts;
    parts.reserve(byName.size());
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        parts.append({ it.key(), it.value() });
    // Equal sizes are ordered by name, because a hash gives no dependable order of its own.
    std::sort(parts.begin(), parts.end(), [](const ResidentPart &a, const ResidentPart &b) {
        return a.kilobytes != b.kilobytes ? a.kilobytes > b.kilobytes : a.name < b.name;
    });
    return parts;
}

QList<ResidentPart> residentParts()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    return residentParts(smaps.readAll());
}

} // namespace velmora

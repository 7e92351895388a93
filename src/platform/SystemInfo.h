#pragma once

#include <QByteArray>
#include <QString>

#include <QList>

#include <optional>

namespace velmora {

// What this computer says about itself, for the service's client header and the device name a
// sign-in registers under.

// What the user's texts call this machine: "Mac" in a macOS build, "computer" elsewhere, as in
// "this computer" and "your computer's next sync".
QString machineNoun();
// The application as a text names it when it sends the user there: "Velmora for Mac" in a macOS
// build, "Velmora" elsewhere.
QString applicationTitle();

// The running system's name and version, e.g. "Debian GNU/Linux 12 (bookworm)".
QString systemNameAndVersion();

// The name the user gave this computer: the pretty host name when one is set, else the host name;
// empty when the system has neither.
QString computerName();

// PRETTY_HOSTNAME of a machine-info file (shell-style KEY=VALUE lines, values optionally quoted);
// empty when the file sets none.
QString prettyHostnameFromMachineInfo(const QByteArray &contents);

// The resident memory of this process in kilobytes, for the launch measurement; absent when the system
// does not say.
std::optional<qint64> residentKilobytes();

// Resident memory of one thing a process maps, in kilobytes.
struct ResidentPart
{
    QString name; // a mapped file's path, "[heap]", "[stack]", or "[anonymous]" for unnamed mappings
    qint64 kilobytes = 0;
};

// The resident memory of /proc/<pid>/smaps text summed by what is mapped: each file once over all its
// mappings (the program, each library, each font), the unnamed mappings together; largest first.
QList<ResidentPart> residentParts(const QByteArray &smaps);
// The same for this process; empty when the system does not say.
QList<ResidentPart> residentParts();

} // namespace velmora

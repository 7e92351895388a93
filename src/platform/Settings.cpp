/*
 * Turns loosely typed stored values into the types callers ask for, and keeps them in a file. A
 * typed reader fetches a QVariant through the virtual value(), so the same checks serve each
 * store, and it answers absent, false or empty when the type does not fit. FileSettings works
 * through one QSettings object, and each change it makes ends in persist(), which writes the file
 * and narrows its permissions.
 */
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cmath>
#include <limits>

namespace velmora {

namespace {

// The settings file stores scalars as text and a one-element list as the element alone, so the
// readers accept those spellings as well as the typed values an in-memory store keeps.
QVariantList asList(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList:
        return value.toList();
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &item : value.toStringList())
            list.append(item);
        return list;
    }
    // A lone text becomes a list of one, even when it is empty, so the callers' loops need no
    // special case.
    case QMetaType::QString:
        return { value };
    default:
        return {};
    }
}

std::optional<qint64> asInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // Values above the signed maximum would turn negative in the cast below.
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(number);
    }
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Only whole, finite numbers pass: 3.0 gives 3, while 3.5 gives nothing. The 9.0e18 bound
        // stays just under the 64-bit limit of about 9.22e18, so the cast cannot overflow.
        if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e18)
            return std::nullopt;
        return qint64(number);
    }
    case QMetaType::QString: {
        bool ok = false;
        // The whole text must be a decimal integer in range: "42" gives 42, while "4.2" and an
        // empty text fail.
        const qint64 number = value.toString().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> Settings::string(const QString &key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

bool Settings::boolean(const QString &key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // Any letter case of "true" counts; other texts, "1" and "yes" included, read as false.
    if (stored.typeId() == QMetaType::QString)
        return stored.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return false;
}

QStringList Settings::stringList(const QString &key) const
{
    QStringList strings;
    for (const QVariant &item : asList(value(key))) {
        // One item of the wrong type empties the whole result, so a caller never gets a shortened
        // list whose positions have shifted.
        if (item.typeId() != QMetaType::QString)
            return {};
        strings.append(item.toString());
    }
    return strings;
}

QList<qint64> Settings::integerList(const QString &key) const
{
    QList<qint64> numbers;
    for (const QVariant &item : asList(value(key))) {
        const std::optional<qint64> number = asInteger(item);
        if (!number)
            return {};
        numbers.append(*number);
    }
    return numbers;
}

std::optional<QDateTime> Settings::date(const QString &key) const
{
    const QVariant stored = value(key);
    // A date kept as plain text is not parsed, and a typed but invalid date counts as absent.
    if (stored.typeId() != QMetaType::QDateTime || !stored.toDateTime().isValid())
        return std::nullopt;
    return stored.toDateTime();
}

std::optional<QByteArray> Settings::data(const QString &key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored.toByteArray();
}

FileSettings::FileSettings()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenwick"),
                                             QStringLiteral("Velmora")))
{
}

FileSettings::FileSettings(const QString &path) : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) { }

// Defined here, where QSettings is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
FileSettings::~FileSettings() = default;

QString FileSettings::fileName() const
{
    return m_settings->fileName();
}

QVariant FileSettings::value(const QString &key) const
{
    return m_settings->value(key);
}

bool FileSettings::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void FileSettings::setValue(const QString &key, const QVariant &value)
{
    // Writing the file syncs it to disk: a value that is already stored costs nothing.
    if (m_settings->contains(key) && m_settings->value(key) == value)
        return;
    m_settings->setValue(key, value);
    persist();
}

void FileSettings::remove(const QString &key)
{
    m_settings->remove(key);
    persist();
}

void FileSettings::persist()
{
    // Syncing comes first, so that a newly created file exists when its permissions are set.
    m_settings->sync();
    const QFileInfo file(m_settings->fileName());
    // The folder keeps the execute bit, without which its owner could not enter it; the file needs
    // read and write alone. This applies to the folder of an explicitly given path too.
    QFile::setPermissions(file.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(file.absoluteFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace velmora

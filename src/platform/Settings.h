#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class QSettings;

namespace velmora {

// The keys of the small persisted values. They are read by users' existing installations, so they
// never change.
namespace SettingKey {
inline const QString baseURL = QStringLiteral("VelmoraBaseURL");
inline const QString showDeveloper = QStringLiteral("ShowDeveloperSettings");
inline const QString accountEmail = QStringLiteral("accountEmail");
inline const QString lastAccess = QStringLiteral("lastAccess");
inline const QString lastProblems = QStringLiteral("lastProblems");
inline const QString appNames = QStringLiteral("appNames");
inline const QString appIds = QStringLiteral("appIds");
inline const QString lastSuccessfulSync = QStringLiteral("lastSuccessfulSync");
inline const QString launchAtLoginConfigured = QStringLiteral("launchAtLoginConfigured");
inline const QString launchAtLoginRegisteredPath = QStringLiteral("launchAtLoginRegisteredPath");
inline const QString overviewPeriod = QStringLiteral("overviewPeriod");
inline const QString rankingsMode = QStringLiteral("rankingsMode");
inline const QString appearance = QStringLiteral("appearance");
// Pages' own choices.
inline const QString funnelViewMode = QStringLiteral("funnelViewMode");
inline const QString dayCardBack = QStringLiteral("dayCardBack");
inline const QString rankingsAgainst = QStringLiteral("rankingsAgainst");
inline const QString rankingsAgainstPeriod = QStringLiteral("rankingsAgainstPeriod");
inline const QString addAppRecentCountries = QStringLiteral("addApp.recentCountries");
inline const QString postsFoldEvents = QStringLiteral("postsFold.events");
inline const QString postsFoldDownloads = QStringLiteral("postsFold.downloads");
} // namespace SettingKey

// The user's small persisted values. The typed readers treat a missing value and a value of the
// wrong type alike (absent, false or empty), so a hand-edited file never breaks the application.
class Settings
{
public:
    virtual ~Settings() = default;

    virtual QVariant value(const QString &key) const = 0;
    virtual bool contains(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;

    std::optional<QString> string(const QString &key) const;
    bool boolean(const QString &key) const;
    QStringList stringList(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    QList<qint64> integerList(const QString &key) const;
    std::optional<QDateTime> date(const QString &key) const;
    std::optional<QByteArray> data(const QString &key) const;
};

// The user's settings file ("Quenwick/Velmora.conf" in the configuration folder), readable by the
// user alone.
class FileSettings final : public Settings
{
public:
    FileSettings();
    explicit FileSettings(const QString &path);
    ~FileSettings() override;

    QVariant value(const QString &key) const override;
    bool contains(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

    QString fileName() const;

private:
    void persist();

    std::unique_ptr<QSettings> m_settings;
};

class MemorySettings final : public Settings
{
public:
    QVariant value(const QString &key) const override { return m_values.value(key); }
    bool contains(const QString &key) const override { return m_values.contains(key); }
    void setValue(const QString &key, const QVariant &value) override { m_values.insert(key, value); }
    void remove(const QString &key) override { m_values.remove(key); }

private:
    QVariantMap m_values;
};

} // namespace velmora

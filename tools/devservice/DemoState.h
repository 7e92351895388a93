#pragma once

#include "DemoApps.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <optional>

namespace velmora::dev {

// An app or competitor the demo account tracks, with the service's id for it.
struct TrackedDemoApp
{
    QString id;
    DemoApp app;
    bool competitor = false;
    QString competesWith; // the own app's id, for a competitor
    QString rivalRole;
    QString rivalReason;
    bool autoPicked = false;
    bool rivalsChecked = false; // the service has looked for an own app's rivals
};

// A search the account tracks for one app.
struct DemoKeyword
{
    QString id;
    QString term;
    bool starred = false;
};

// A search prefix the account watches for one app in one storefront.
struct DemoPrefix
{
    QString id;
    QString prefix;
    QString country;
    QDate since; // the day it was watched: its first check runs the day after
};

// Everything the demo account's actions can change, as one copyable value.
struct DemoAccount
{
    QList<TrackedDemoApp> apps;
    QMap<QString, QList<DemoKeyword>> keywords; // by app id
    QMap<QString, QString> ascKeywords; // the saved keywords field, by app id
    QMap<QString, QStringList> countries; // storefronts checked daily besides the home one, by app id
    QStringList countryScans; // the apps whose one-time country scan ran
    QMap<QString, QList<DemoPrefix>> prefixes; // watched search prefixes, by app id
    int nextId = 1;

    const TrackedDemoApp *find(const QString &id) const;
    QList<TrackedDemoApp> ownApps() const;
    QList<TrackedDemoApp> competitorsOf(const QString &appId) const;
    QList<DemoKeyword> keywordsOf(const QString &appId) const { return keywords.value(appId); }
};

// The answer to an action: the data to send back, or a status with the message that explains it.
struct ActionReply
{
    int status = 200;
    QJsonValue data;
    QString error;

    static ActionReply ok(QJsonValue data = QJsonValue::Null) { return { 200, std::move(data), {} }; }
    static ActionReply refused(QString message, int status = 400) { return { status, QJsonValue::Null, std::move(message) }; }
};

// The demo account as the running service holds it: the starting apps, competitors and searches,
// changed by actions until the service stops. The server answers from a pool of threads, so every
// read takes a copy and every action runs under the lock.
class DemoState
{
public:
    // serviceBase: the service's own address, for the icon addresses of its fake App Store.
    explicit DemoState(QString serviceBase);

    const QString &serviceBase() const { return m_serviceBase; }
    DemoAccount snapshot() const;
    // Runs a named action of the demo's action table; an unknown name is refused.
    ActionReply perform(const QString &action, const std::optional<QString> &appId, const QJsonObject &args);

private:
    const QString m_serviceBase;
    mutable QMutex m_mutex;
    DemoAccount m_account;
};

} // namespace velmora::dev

#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

namespace velmora {

// Waits for one Secret Service prompt's Completed signal (the bus delivers signals to slots only) and
// answers once, then goes. SecretService's own helper.
class SecretServicePrompt final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecretServicePrompt)

public:
    using Completed = std::function<void(bool dismissed, const QVariant &result)>;

    SecretServicePrompt(QDBusConnection bus, QString service, QString path, Completed completed, QObject *parent);

    // Stops waiting, without an answer; false when it had answered already.
    bool cancel();

private Q_SLOTS:
    void onCompleted(bool dismissed, const QDBusVariant &result);

private:
    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    Completed m_completed;
};

} // namespace velmora

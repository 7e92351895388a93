#pragma once

#include "platform/SecretService.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMetaType>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::test {

// A Secret Service with one collection ("login"), answering on a bus connection of its own as
// org.freedesktop.secrets, scripted per test and recording what it was asked. Prompts answer as soon as
// they are shown, as `promptAnswer` says; `locked` may be set between calls, as a keyring locked while
// the application runs.
class FakeSecretService final : public QDBusVirtualObject
{
    Q_OBJECT
public:
    // Leave: the service gives up the name once the prompt is shown, without answering it, as a keyring
    // daemon that crashes (or a password manager serving it that quits) while its prompt is open.
    enum class PromptAnswer { Unlock, Dismiss, Leave };

    struct Item
    {
        SecretAttributes attributes;
        QByteArray secret;
        QString label;
    };

    explicit FakeSecretService(const QString &busAddress, QObject *parent = nullptr);
    ~FakeSecretService() override;

    // Whether it holds the Secret Service's name.
    bool answering() const { return m_answering; }
    // Takes the name again after leaving, as a restarted service: the sessions it had are gone.
    bool comeBack();

    // --- Script ---
    bool offersEncryption = true; // false: OpenSession with the encrypted algorithm is NotSupported
    bool locked = false; // the collection
    bool unlockPrompts = true; // false: Unlock of a locked collection unlocks nothing and shows no prompt
    bool hasDefaultCollection = true; // false: ReadAlias("default") answers "/" until CreateCollection
    PromptAnswer promptAnswer = PromptAnswer::Unlock;
    int forgetSessions = 0; // that many next calls that carry a session fail with NoSession
    bool silent = false; // no call gets an answer
    // Replies wait for the next turn of the event loop and go out newest first, and a prompt's Completed
    // goes out before the reply to Prompt, as a busy service may answer.
    bool outOfOrder = false;

    // --- Record ---
    int prompts = 0; // prompts shown
    QStringList calls; // the method names, in order
    std::map<QString, Item> items; // by object path

    QString addItem(const SecretAttributes &attributes, const QByteArray &secret, const QString &label = {});
    std::optional<QByteArray> secretOf(const SecretAttributes &attributes) const;
    static QString collectionPath();

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
    QString introspect(const QString &path) const override;

private:
    struct Session;
    enum class PromptKind { Unlock, CreateCollection };

    QDBusMessage serviceCall(const QDBusMessage &message);
    QDBusMessage collectionCall(const QDBusMessage &message);
    QDBusMessage itemCall(const QDBusMessage &message, const QString &item);
    QDBusMessage promptCall(const QDBusMessage &message, const QString &prompt);
    QDBusMessage openSession(const QDBusMessage &message);
    bool answer(const QDBusMessage &reply, const QDBusConnection &connection);
    QString newPrompt(PromptKind kind);
    Session *sessionOf(const QDBusObjectPath &path);
    std::optional<QByteArray> openSecret(const SecretServiceValue &value);

    QDBusConnection m_bus;
    bool m_answering = false;
    int m_nextObject = 1;
    std::map<QString, std::shared_ptr<Session>> m_sessions;
    std::map<QString, PromptKind> m_prompts;
    std::vector<QDBusMessage> m_held; // replies waiting to go out, when out of order
};

} // namespace velmora::test

Q_DECLARE_METATYPE(velmora::test::FakeSecretService::PromptAnswer)

// For a test's initTestCase(): starts `bus` (a PrivateSessionBus) with nothing to activate, so that no
// real keyring answers on it; without it the tests skip, or fail under CI, where the test command has
// dbus-daemon.
#define VELMORA_START_PRIVATE_BUS(bus)                                                                   \
    do {                                                                                                 \
        if (!(bus).start(velmora::test::PrivateSessionBus::Activation::None)) {                          \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                     \
                QFAIL("dbus-daemon could not start a private bus");                                      \
            QSKIP("dbus-daemon could not start a private bus");                                          \
        }                                                                                                \
    } while (false)

/*
 * Subscribes to a prompt's Completed signal on construction and passes the first answer to a
 * stored callback. That callback doubles as the state: while it is set the object is waiting, and
 * an answer or a cancel clears it, unsubscribes and schedules deletion.
 */
#include "platform/SecretServicePrompt.h"

namespace velmora {

namespace {

const QString kPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
const QString kPromptCompleted = QStringLiteral("Completed");

} // namespace

SecretServicePrompt::SecretServicePrompt(
    QDBusConnection bus, QString service, QString path, Completed completed, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_service(std::move(service)), m_path(std::move(path)),
      m_completed(std::move(completed))
{
    m_bus.connect(m_service, m_path, kPromptInterface, kPromptCompleted, this, SLOT(onCompleted(bool, QDBusVariant)));
}

bool SecretServicePrompt::cancel()
{
    if (!m_completed)
        return false;
    m_bus.disconnect(m_service, m_path, kPromptInterface, kPromptCompleted, this, SLOT(onCompleted(bool, QDBusVariant)));
    m_completed = nullptr;
    deleteLater();
    return true;
}

void SecretServicePrompt::onCompleted(bool dismissed, const QDBusVariant &result)
{
    // Copied first, because cancel() clears m_completed; its false result drops a signal that
    // arrives after the end.
    const Completed completed = m_completed;
    if (cancel())
        completed(dismissed, result.variant());
}

} // namespace velmora

/*
 * Answers questions about a tracked account and guards the one live copy of it. Reads go through a
 * snapshot and changes through named actions, both under the same mutex, so a reader sees the
 * account before or after an action but not halfway through.
 */
#include "DemoState.h"

#include "DemoActions.h"

#include <QMutexLocker>

namespace velmora::dev {

// The pointer refers to an element of this account's list, so it lasts only as long as this copy
// and its list stay unchanged.
const TrackedDemoApp *DemoAccount::find(const QString &id) const
{
    for (const TrackedDemoApp &app : apps) {
        if (app.id == id)
            return &app;
    }
    return nullptr;
}

QList<TrackedDemoApp> DemoAccount::ownApps() const
{
    QList<TrackedDemoApp> own;
    for (const TrackedDemoApp &app : apps) {
        if (!app.competitor)
            own.append(app);
    }
    return own;
}

QList<TrackedDemoApp> DemoAccount::competitorsOf(const QString &appId) const
{
    QList<TrackedDemoApp> rivals;
    for (const TrackedDemoApp &app : apps) {
        if (app.competitor && app.competesWith == appId)
            rivals.append(app);
    }
    return rivals;
}

DemoState::DemoState(QString serviceBase)
    : m_serviceBase(std::move(serviceBase))
    , m_account(startingAccount())
{
}

DemoAccount DemoState::snapshot() const
{
    // The returned copy is complete before the lock is released.
    const QMutexLocker lock(&m_mutex);
    return m_account;
}

ActionReply DemoState::perform(const QString &action, const std::optional<QString> &appId, const QJsonObject &args)
{
    const auto found = demoActions().constFind(action);
    if (found == demoActions().cend())
        return ActionReply::refused(QStringLiteral("The development service has no action called \"%1\".").arg(action));
    // Held for the whole action, so an action must not call back into this state: the mutex isn't
    // recursive.
    const QMutexLocker lock(&m_mutex);
    return (*found)(m_account, ActionCall { appId, args, m_serviceBase });
}

} // namespace velmora::dev

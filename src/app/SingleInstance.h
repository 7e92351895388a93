#pragma once

#include "platform/InstanceRegistry.h"

#include <QList>
#include <QObject>

#include <optional>

namespace velmora {

class Timers;

// What a launching copy does about the copies already running.
struct InstanceDecision
{
    enum class Role {
        Primary, // does the background work
        Guest, // only shows a window and ends with it
        HandOver, // the same installation already runs: ask it to reopen, then exit
    };
    Role role = Role::Primary;
    std::optional<InstanceRecord> reopen; // HandOver: the copy to ask
    QList<InstanceRecord> toEnd; // Primary: the other copies to end

    friend bool operator==(const InstanceDecision &, const InstanceDecision &) = default;
};

// Decides from the other running copies, this copy's program and whether it is installed.
InstanceDecision decideInstanceRole(const QList<InstanceRecord> &others, const QString &program, bool installed);

// Applies the decision at launch: registers this copy, hands over to or ends the others. A copy that
// is asked to end and still runs after three seconds is killed, by verified pid only.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)
public:
    static constexpr std::chrono::seconds kForceAfter { 3 };

    SingleInstance(InstanceRegistry &registry, Timers &timers, QObject *parent = nullptr);
    ~SingleInstance() override;

    InstanceDecision::Role check(const QString &program, bool installed);

private:
    void forceEnd(const QList<InstanceRecord> &copies);

    InstanceRegistry &m_registry;
    Timers &m_timers;
    std::optional<quint64> m_forceTimer;
};

} // namespace velmora

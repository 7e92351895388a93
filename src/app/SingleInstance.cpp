/*
 * Settles at launch how this copy behaves beside those already running: the decision depends on
 * its arguments alone, and check() carries it out through the registry. A successful handover
 * returns before this copy is registered; the other roles register first, and a primary copy then
 * asks the others to end. One timer deals with those that remain, and destroying this object
 * cancels it.
 */
#include "app/SingleInstance.h"

#include "app/Timers.h"
#include "platform/Log.h"

namespace velmora {

InstanceDecision decideInstanceRole(const QList<InstanceRecord> &others, const QString &program, bool installed)
{
    // The same program outranks the other rules, so the whole list is searched before another role
    // is considered.
    for (const InstanceRecord &copy : others) {
        if (copy.program == program)
            return { InstanceDecision::Role::HandOver, copy, {} };
    }
    if (others.isEmpty())
        return {};
    if (!installed)
        return { InstanceDecision::Role::Guest, std::nullopt, {} };
    return { InstanceDecision::Role::Primary, std::nullopt, others };
}

SingleInstance::SingleInstance(InstanceRegistry &registry, Timers &timers, QObject *parent)
    : QObject(parent), m_registry(registry), m_timers(timers)
{
}

SingleInstance::~SingleInstance()
{
    if (m_forceTimer)
        m_timers.cancel(*m_forceTimer);
}

InstanceDecision::Role SingleInstance::check(const QString &program, bool installed)
{
    InstanceDecision decision = decideInstanceRole(m_registry.otherCopies(), program, installed);
    if (decision.role == InstanceDecision::Role::HandOver) {
        if (m_registry.send(*decision.reopen, InstanceRegistry::Request::Reopen))
            return decision.role;
        // The copy stopped answering (it may be ending right now): decide without it.
        QList<InstanceRecord> others = m_registry.otherCopies();
        // The registry may still list the copy that did not take the request; left in, it could be
        // chosen again.
        others.removeAll(*decision.reopen);
        decision = decideInstanceRole(others, program, installed);
        // Yet another copy of the same program is not asked in turn: this one becomes a guest and
        // ends nobody.
        if (decision.role == InstanceDecision::Role::HandOver)
            decision = { InstanceDecision::Role::Guest, std::nullopt, {} };
    }
    if (!m_registry.registerSelf(program))
        qCWarning(lcApp) << "Could not register this copy in the instance registry";
    if (!decision.toEnd.isEmpty()) {
        for (const InstanceRecord &copy : std::as_const(decision.toEnd)) {
            // A copy that cannot be sent the request is terminated at once, and it stays in the
            // list for the forced end.
            if (!m_registry.send(copy, InstanceRegistry::Request::Quit))
                InstanceRegistry::terminate(copy);
        }
        forceEnd(decision.toEnd);
    }
    return decision.role;
}

void SingleInstance::forceEnd(const QList<InstanceRecord> &copies)
{
    // The list is captured by value because the decision that holds it is gone once check()
    // returns, before the timer fires.
    m_forceTimer = m_timers.start(kForceAfter, [this, copies] {
        m_forceTimer.reset();
        for (const InstanceRecord &copy : copies) {
            if (InstanceRegistry::kill(copy))
                qCInfo(lcApp) << "Ended an older copy that did not quit, pid" << copy.pid;
        }
    });
}

} // namespace velmora

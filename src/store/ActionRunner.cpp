#include "store/ActionRunner.h"

#include "store/FutureHelpers.h"
#include "store/MainStore.h"

namespace velmora {

ActionRunner::ActionRunner(MainStore *store, QObject *parent) : QObject(parent), m_store(store) { }

bool ActionRunner::run(const ActionRequest &request, Done onDone)
{
    if (!m_store)
        return false;
    setBusy(m_busy + 1);
    continueOn(m_store->performAction(request), this, [this, onDone = std::move(onDone)](const ActionAnswer &answer) {
        setBusy(m_busy - 1);
        // The last use of this runner: onDone may close the page that owns it.
        if (onDone && !(answer.error && answer.error->isCancelled()))
            onDone(answer);
    });
    return true;
}

void ActionRunner::setBusy(int busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(m_busy);
}

} // namespace velmora

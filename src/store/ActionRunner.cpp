#include "store/ActionRunner.h"

#include "store/FutureHelpers.h"
#include "store/MainStore.h"

#include <QCoreApplication>

namespace velmora {

ActionRunner::ActionRunner(MainStore *store, QObject *parent) : QObject(parent), m_store(store) { }

bool ActionRunner::run(const ActionRequest &request, Done onDone, Done lasting)
{
    if (!m_store)
        return false;
    setBusy(m_busy + 1);
    // Continued on the application, which outlives the runner, so that lasting runs without it.
    QObject *context = QCoreApplication::instance() ? QCoreApplication::instance() : static_cast<QObject *>(this);
    continueOn(m_store->performAction(request), context,
               [runner = QPointer<ActionRunner>(this), onDone = std::move(onDone), lasting = std::move(lasting)](const ActionAnswer &answer) {
                   const bool cancelled = answer.error && answer.error->isCancelled();
                   if (lasting && !answer.error)
                       lasting(answer);
                   if (!runner)
                       return;
                   runner->setBusy(runner->m_busy - 1);
                   // The last use of this runner: onDone may close the page that owns it.
                   if (onDone && !cancelled)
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

#pragma once

#include "store/ActionRequest.h"
#include "store/ServiceCall.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace velmora {

class MainStore;

// A page's or sheet's named actions, run through the store. The owner keeps it as a child: when the
// owner goes, the answers of actions still running are dropped (the actions themselves and the store's
// follow-up run on). busy() counts the actions still running, for spinners and disabled buttons.
class ActionRunner final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActionRunner)

public:
    using Done = std::function<void(const ActionAnswer &)>;

    explicit ActionRunner(MainStore *store, QObject *parent = nullptr);

    // Starts the action; onDone receives its answer on the main thread once the store's follow-up is
    // done, unless this runner is gone by then. A store destroyed meanwhile answers nothing. Without a
    // store nothing starts and false is returned. lasting, when given, receives a successful answer
    // even when this runner is gone by then: the part of finishing an action that must not be lost with
    // the page or sheet that started it (remembering what was done).
    bool run(const ActionRequest &request, Done onDone, Done lasting = {});

    int busy() const { return m_busy; }

signals:
    void busyChanged(int busy);

private:
    void setBusy(int busy);

    QPointer<MainStore> m_store;
    int m_busy = 0;
};

} // namespace velmora

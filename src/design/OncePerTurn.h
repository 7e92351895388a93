#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace velmora {

// Runs a function on a later turn of the event loop, once however often it is asked for before that
// turn: a burst of feeds, answers and clicks draws once, and nothing is deleted inside the signal that
// asked. Held by the object the function works on, which it names as its context; a request still
// queued when that object goes is dropped.
class OncePerTurn final
{
public:
    OncePerTurn(QObject *context, std::function<void()> run) : m_context(context), m_run(std::move(run)) { }
    Q_DISABLE_COPY_MOVE(OncePerTurn)

    void request()
    {
        if (m_pending || !m_context)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            m_context.data(),
            [this] {
                m_pending = false;
                m_run();
            },
            Qt::QueuedConnection);
    }

    bool pending() const { return m_pending; }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_run;
    bool m_pending = false;
};

} // namespace velmora

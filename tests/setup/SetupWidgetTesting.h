#pragma once

#include "app/AppState.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "support/Gallery.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace velmora::test {

// The window's view store on the state's service address and token, caching under `folder`.
inline std::unique_ptr<MainStore> makeStoreFor(AppState &state, const QString &folder)
{
    StoreContext context;
    context.baseURL = [&state] { return state.baseURL(); };
    context.token = [&state] { return state.token(); };
    context.sentDataAt = [] { return std::optional<QDateTime>(); };
    context.dataFolder = folder;
    context.transport = std::make_shared<CurlTransport>();
    context.clientHeader = QStringLiteral("1.0 (1); Test");
    return std::make_unique<MainStore>(std::move(context));
}

template<class W>
W *find(QWidget *root, const QString &name)
{
    return root->findChild<W *>(name);
}

inline QAbstractButton *buttonTitled(QWidget *root, const QString &text)
{
    for (auto *button : root->findChildren<QAbstractButton *>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

// Spins the event loop until `done` holds, for at most ten seconds.
inline bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return done();
}

} // namespace velmora::test

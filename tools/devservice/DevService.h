#pragma once

#include "support/FakeServer.h"

#include <QDir>

#include <atomic>
#include <memory>

namespace velmora::dev {

// The local development service: the scripted loopback server with canned answers for a demo account.
// Answers that are plain documents live as JSON files in the data folder; the sign-in is scripted here.
class DevService
{
public:
    DevService(int port, QDir data);

    bool isListening() const { return m_server->isListening(); }
    int port() const { return m_server->port(); }
    test::FakeServer &server() { return *m_server; }
    void waitUntilStopped() { m_server->waitUntilStopped(); }

private:
    void addSignIn();
    void addDocuments();
    QByteArray document(const QString &name) const;

    std::unique_ptr<test::FakeServer> m_server;
    QDir m_data;
    std::shared_ptr<std::atomic<int>> m_polls = std::make_shared<std::atomic<int>>(0);
};

} // namespace velmora::dev

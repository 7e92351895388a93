#pragma once

#include "DemoState.h"
#include "support/FakeServer.h"

#include <atomic>
#include <memory>

namespace velmora::dev {

// The local development service: the scripted loopback server answering for a demo account. Views
// are built per request from the account's state (views/), which actions change until the service
// stops; the sign-in is scripted here.
class DevService
{
public:
    explicit DevService(int port);

    bool isListening() const { return m_server->isListening(); }
    int port() const { return m_server->port(); }
    test::FakeServer &server() { return *m_server; }
    DemoAccount account() const { return m_state->snapshot(); }
    void waitUntilStopped() { m_server->waitUntilStopped(); }

private:
    void addSignIn();

    std::unique_ptr<test::FakeServer> m_server;
    std::shared_ptr<DemoState> m_state;
    std::shared_ptr<std::atomic<int>> m_polls = std::make_shared<std::atomic<int>>(0);
};

} // namespace velmora::dev

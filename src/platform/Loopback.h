#pragma once

#include <QString>
#include <QUrl>

namespace velmora {

// Whether a host (as QUrl::host() gives it) names this machine: "localhost", an IPv4 address in
// 127.0.0.0/8 written as four decimal parts, or the IPv6 "::1". Anything that only looks like one
// ("127.evil.com", "127.0.0.1.nip.io", "0x7f.1", "localhost.") is a name some resolver answers.
bool isLoopbackHost(const QString &host);

// The one rule for where the clients send requests: https anywhere, plain http only to this machine
// (local fakes and the development service), so that nothing crosses a network in the clear.
bool isSecureOrLoopback(const QUrl &url);

} // namespace velmora

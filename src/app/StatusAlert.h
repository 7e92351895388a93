#pragma once

#include <QString>

namespace velmora {

// What the status item must tell the user until something fixes it.
struct StatusAlert
{
    enum class Kind {
        Message, // a sync or a sign-in save failed; `message` is the sentence
        SignInAgain, // the service refused the token and the computer was signed out
        AppleRejected, // App Store Connect refused the stored key
    };

    Kind kind = Kind::Message;
    QString message;

    static StatusAlert text(QString sentence) { return { Kind::Message, std::move(sentence) }; }
    static StatusAlert signInAgain() { return { Kind::SignInAgain, {} }; }
    static StatusAlert appleRejected() { return { Kind::AppleRejected, {} }; }

    friend bool operator==(const StatusAlert &a, const StatusAlert &b)
    {
        return a.kind == b.kind && (a.kind != Kind::Message || a.message == b.message);
    }
};

} // namespace velmora

#pragma once

#include "appstoreconnect/AppleJWT.h"
#include "platform/Cancelled.h"
#include "platform/Expected.h"
#include "platform/Json.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace velmora {

// An answer of App Store Connect that is not a success, or no usable answer at all (status 0).
// Carries no user sentence: callers word it by status and may show `detail`.
struct AppleError
{
    int status = 0;
    QString detail; // Apple's error details joined with "; ", or the transport sentence
    // The same request would fail the same way (an answer over the size cap, a refused address): asking
    // again, even at a fresh address for the same thing, only repeats the download.
    bool lasting = false;

    friend bool operator==(const AppleError &, const AppleError &) = default;
};

// Every way a call of AppleClient can fail: Apple's answer, a stop, a key that cannot sign, or a
// success body that is not the JSON it should be.
using AppleFailure = std::variant<AppleError, Cancelled, AppleTokenError, JsonError>;

template<class T> using AppleResult = Expected<T, AppleFailure>;

inline const AppleError *appleErrorOf(const AppleFailure &failure)
{
    return std::get_if<AppleError>(&failure);
}
inline bool isCancelled(const AppleFailure &failure)
{
    return std::holds_alternative<Cancelled>(failure);
}
// The status of an AppleError failure; -1 for the other kinds, which carry none.
inline int appleStatusOf(const AppleFailure &failure)
{
    const AppleError *error = appleErrorOf(failure);
    return error ? error->status : -1;
}
// For logs and error details; never holds a secret.
QString describeFailure(const AppleFailure &failure);

// Apple's explanation of a failed answer: the details (or titles) of its error document joined with
// "; ", or else the first 300 characters of the body.
QString appleErrorDetail(const QByteArray &body);

} // namespace velmora

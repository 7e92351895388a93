/*
 * Turns a failure into one sentence to show: a decoding error is tested first, then the service
 * error's kind, and whatever is left gets the general sentence at the end.
 */
#include "store/StoreError.h"

#include "platform/SystemInfo.h"

namespace velmora {

QString userMessage(const VelmoraFailure &failure)
{
    if (failure.decodingError())
        return QStringLiteral("This view changed on the server. Update Velmora to see it.");
    if (const VelmoraError *error = failure.serviceError()) {
        switch (error->kind) {
        case VelmoraError::Kind::Http:
            // The error's own message wins; the fixed sentence covers an empty one.
            if (!error->message.isEmpty())
                return error->message;
            return QStringLiteral("Velmora couldn't load this.");
        case VelmoraError::Kind::Unreachable:
            return QStringLiteral("Couldn't reach Velmora. Check your connection and try again.");
        case VelmoraError::Kind::Unauthorized:
            return QStringLiteral("This ") + machineNoun() + QStringLiteral(" is signed out of Velmora. Sign in again in Settings.");
        // These kinds leave the switch to share the general sentence below.
        case VelmoraError::Kind::TooLarge:
        case VelmoraError::Kind::BadResponse:
            break;
        }
    }
    return QStringLiteral("Something went wrong loading this. Try again.");
}

QString actionErrorMessage(const VelmoraFailure &failure)
{
    return userMessage(failure);
}

} // namespace velmora

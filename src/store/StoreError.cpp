#include "store/StoreError.h"

#include "platform/SystemInfo.h"
#include "service/VelmoraError.h"

namespace velmora {

QString userMessage(const StoreError &error)
{
    switch (error.kind) {
    case StoreError::Kind::Http:
        if (!error.message.isEmpty())
            return error.message;
        return QStringLiteral("Velmora couldn't load this.");
    case StoreError::Kind::Unreachable:
        return QStringLiteral("Couldn't reach Velmora. Check your connection and try again.");
    case StoreError::Kind::Unauthorized:
        return QStringLiteral("This ") + machineNoun() + QStringLiteral(" is signed out of Velmora. Sign in again in Settings.");
    case StoreError::Kind::Decoding:
        return QStringLiteral("This view changed on the server. Update Velmora to see it.");
    case StoreError::Kind::TooLarge:
    case StoreError::Kind::BadResponse:
    case StoreError::Kind::Cancelled:
    case StoreError::Kind::Other:
        break;
    }
    return QStringLiteral("Something went wrong loading this. Try again.");
}

StoreError storeError(const VelmoraError &error)
{
    switch (error.kind) {
    case VelmoraError::Kind::Http:
        return { StoreError::Kind::Http, error.status, error.message };
    case VelmoraError::Kind::Unreachable:
        return { StoreError::Kind::Unreachable, 0, {} };
    case VelmoraError::Kind::Unauthorized:
        return { StoreError::Kind::Unauthorized, 401, {} };
    case VelmoraError::Kind::TooLarge:
        return { StoreError::Kind::TooLarge, 0, {} };
    case VelmoraError::Kind::BadResponse:
        return { StoreError::Kind::BadResponse, 0, {} };
    }
    return {};
}

StoreError storeError(const VelmoraFailure &failure)
{
    if (failure.isCancelled())
        return StoreError::cancelled();
    if (const VelmoraError *error = failure.serviceError())
        return storeError(*error);
    if (const JsonError *error = failure.decodingError())
        return StoreError::decoding(error->text());
    return {};
}

QString userMessage(const VelmoraFailure &failure)
{
    return userMessage(storeError(failure));
}

QString actionErrorMessage(const VelmoraFailure &failure)
{
    return userMessage(storeError(failure));
}

} // namespace velmora

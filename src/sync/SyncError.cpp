/*
 * Turns a SyncFailure into a line of text for logs, testing for a stop and an unexpected failure
 * first; that order matters because syncError() returns null for both and is dereferenced right
 * after without a check.
 */
#include "sync/SyncError.h"

namespace velmora {

QString SyncFailure::describe() const
{
    if (isCancelled())
        return QStringLiteral("cancelled");
    if (const QString *description = unexpectedDescription())
        return *description;
    const SyncError &error = *syncError();
    switch (error.kind) {
    case SyncError::Kind::Server:
        return QStringLiteral("service: ") + error.message;
    case SyncError::Kind::Apple:
        return QStringLiteral("App Store Connect: ") + error.message;
    case SyncError::Kind::SignedOut:
        return QStringLiteral("signed out by the service");
    case SyncError::Kind::AppleRejected:
        return QStringLiteral("App Store Connect rejected the key");
    case SyncError::Kind::CannotSeeApps:
        return QStringLiteral("the key cannot list apps");
    }
    return {};
}

} // namespace velmora

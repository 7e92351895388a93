/*
 * Maps a store failure to a short text: a status carries its number, as in "Apple answered 429",
 * and an unreadable body takes the caller's wording.
 */
#include "checks/CheckRetry.h"

namespace velmora {

QString skipReason(const AppStoreFailure &failure, const QString &unreadable)
{
    switch (failure.kind) {
    case AppStoreFailure::Kind::Status:
        return QStringLiteral("Apple answered ") + QString::number(failure.status);
    case AppStoreFailure::Kind::Unreachable:
        return unreachableReason();
    case AppStoreFailure::Kind::BadBody:
        return unreadable;
    case AppStoreFailure::Kind::Cancelled:
        return QStringLiteral("stopped");
    }
    return unreachableReason();
}

} // namespace velmora

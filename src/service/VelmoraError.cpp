/*
 * Words service errors and failed calls as short texts for logs. A failure that holds a service
 * error passes on that error's own text.
 */
#include "service/VelmoraError.h"

namespace velmora {

QString VelmoraError::describe() const
{
    switch (kind) {
    case Kind::Http:
        return QStringLiteral("HTTP %1: %2").arg(status).arg(message);
    case Kind::Unreachable:
        return QStringLiteral("unreachable: %1").arg(message);
    case Kind::Unauthorized:
        return QStringLiteral("unauthorized");
    case Kind::TooLarge:
        return QStringLiteral("too large");
    case Kind::BadResponse:
        return QStringLiteral("bad response");
    }
    // Each enumerator returns above, so only a value outside the enum ends here, as an empty
    // string.
    return {};
}

QString VelmoraFailure::describe() const
{
    if (const VelmoraError *error = serviceError())
        return error->describe();
    if (const JsonError *error = decodingError())
        return QStringLiteral("undecodable answer: ") + error->text();
    // Neither pointer was set, so the variant holds Cancelled, its one remaining alternative.
    return QStringLiteral("cancelled");
}

} // namespace velmora

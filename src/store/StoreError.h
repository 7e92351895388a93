#pragma once

#include <QString>

namespace velmora {

struct VelmoraError;
class VelmoraFailure;

// Why a view could not be had, in the terms the user sentences need. Service failures are mapped into
// it where the store calls the service client; a page's own decoding failure is Decoding.
struct StoreError
{
    enum class Kind {
        Http, // the service answered with an error status (message: the service's own text, may be empty)
        Unreachable,
        Unauthorized,
        TooLarge,
        BadResponse,
        Decoding, // the answer did not fit the page model
        Cancelled,
        Other,
    };
    Kind kind = Kind::Other;
    int status = 0;
    QString message; // the service's message for Http; a detail for logs otherwise

    bool isCancelled() const { return kind == Kind::Cancelled; }

    static StoreError cancelled() { return { Kind::Cancelled, 0, {} }; }
    static StoreError decoding(QString detail = {}) { return { Kind::Decoding, 0, std::move(detail) }; }
    static StoreError badResponse() { return { Kind::BadResponse, 0, {} }; }
};

StoreError storeError(const VelmoraError &error);
StoreError storeError(const VelmoraFailure &failure);

// The one sentence a page shows for a failed load or action.
QString userMessage(const StoreError &error);
QString userMessage(const VelmoraFailure &failure);
// Pages show it after a failed named action.
inline QString actionErrorMessage(const StoreError &error) { return userMessage(error); }
QString actionErrorMessage(const VelmoraFailure &failure);

} // namespace velmora

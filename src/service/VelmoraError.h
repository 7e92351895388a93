#pragma once

#include "platform/Cancelled.h"
#include "platform/Expected.h"
#include "platform/Json.h"

#include <QString>

#include <variant>

namespace velmora {

// What went wrong talking to the Velmora service. It carries no sentence for the user: every consumer
// words the cases itself. `message` is the service's own text (http) or the transport's description
// (unreachable); it is outside input, shown only as plain text.
struct VelmoraError
{
    enum class Kind {
        Http, // a status the caller does not accept, with the service's message
        Unreachable, // the request did not complete at the transport level
        Unauthorized, // 401: the token is no longer valid
        TooLarge, // 413 (plain calls only)
        BadResponse, // no HTTP answer, or an answer whose content cannot be used
    };

    Kind kind = Kind::BadResponse;
    int status = 0; // http only
    QString message; // http: the service's message; unreachable: the transport's text

    static VelmoraError http(int status, QString message) { return { Kind::Http, status, std::move(message) }; }
    static VelmoraError unreachable(QString text) { return { Kind::Unreachable, 0, std::move(text) }; }
    static VelmoraError unauthorized() { return { Kind::Unauthorized, 0, {} }; }
    static VelmoraError tooLarge() { return { Kind::TooLarge, 0, {} }; }
    static VelmoraError badResponse() { return { Kind::BadResponse, 0, {} }; }

    // For logs: never contains the token or an upload address.
    QString describe() const;

    friend bool operator==(const VelmoraError &, const VelmoraError &) = default;
};

// Why a call of VelmoraAPI returned no answer: a service error, an answer that did not decode (the
// decoder's own error, passed on as it is), or cancellation, which is deliberately not a VelmoraError.
class VelmoraFailure
{
public:
    VelmoraFailure(VelmoraError error) : m_data(std::move(error)) { }
    VelmoraFailure(JsonError error) : m_data(std::move(error)) { }
    VelmoraFailure(Cancelled) : m_data(Cancelled {}) { }
    static VelmoraFailure cancelled() { return VelmoraFailure(Cancelled {}); }

    bool isCancelled() const { return std::holds_alternative<Cancelled>(m_data); }
    // The service error, or nullptr when the failure is a decoding error or cancellation.
    const VelmoraError *serviceError() const { return std::get_if<VelmoraError>(&m_data); }
    // The decoder's error, or nullptr.
    const JsonError *decodingError() const { return std::get_if<JsonError>(&m_data); }

    // True for a service error of this kind.
    bool is(VelmoraError::Kind kind) const
    {
        const VelmoraError *error = serviceError();
        return error && error->kind == kind;
    }

    // For logs.
    QString describe() const;

private:
    std::variant<VelmoraError, JsonError, Cancelled> m_data;
};

template<class T>
using VelmoraResult = Expected<T, VelmoraFailure>;

} // namespace velmora

#pragma once

#include "platform/Cancelled.h"

#include <QString>

#include <variant>

namespace velmora {

// Why a sync ended without an outcome, in the cases the user is told about. `message` is a complete
// sentence for Server and Apple and empty for the others (the application words those itself).
struct SyncError
{
    enum class Kind {
        Server, // the service refused or could not be reached
        Apple, // the key check could not reach App Store Connect
        SignedOut, // the service no longer accepts this computer's token
        AppleRejected, // App Store Connect refused the key (401)
        CannotSeeApps, // App Store Connect refused to list the key's apps (403)
    };

    Kind kind = Kind::Server;
    QString message;

    static SyncError server(QString sentence) { return { Kind::Server, std::move(sentence) }; }
    static SyncError apple(QString sentence) { return { Kind::Apple, std::move(sentence) }; }
    static SyncError signedOut() { return { Kind::SignedOut, {} }; }
    static SyncError appleRejected() { return { Kind::AppleRejected, {} }; }
    static SyncError cannotSeeApps() { return { Kind::CannotSeeApps, {} }; }

    friend bool operator==(const SyncError &, const SyncError &) = default;
};

// Every way a sync can end without an outcome: a SyncError, a stop (never shown, never an error), or a
// failure nobody words for the user (an answer that cannot be read), carried as a description for the
// "Sync stopped: " line and the log.
class SyncFailure
{
public:
    struct Unexpected
    {
        QString description;
        friend bool operator==(const Unexpected &, const Unexpected &) = default;
    };

    SyncFailure(SyncError error) : m_data(std::move(error)) { }
    SyncFailure(Cancelled) : m_data(Cancelled {}) { }
    SyncFailure(Unexpected other) : m_data(std::move(other)) { }
    static SyncFailure cancelled() { return SyncFailure(Cancelled {}); }
    static SyncFailure unexpected(QString description) { return SyncFailure(Unexpected { std::move(description) }); }

    bool isCancelled() const { return std::holds_alternative<Cancelled>(m_data); }
    // The SyncError, or nullptr for a stop or an unexpected failure.
    const SyncError *syncError() const { return std::get_if<SyncError>(&m_data); }
    // The description of an unexpected failure, or nullptr.
    const QString *unexpectedDescription() const
    {
        const auto *other = std::get_if<Unexpected>(&m_data);
        return other ? &other->description : nullptr;
    }
    // For logs.
    QString describe() const;

    friend bool operator==(const SyncFailure &, const SyncFailure &) = default;

private:
    std::variant<SyncError, Cancelled, Unexpected> m_data;
};

} // namespace velmora

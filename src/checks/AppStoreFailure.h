#pragma once

#include <QString>

namespace velmora {

// How a request to the public App Store went wrong. The three clients (search, hints, lookup) report
// the same kinds so that the checkers share one retry rule. Cancellation is a kind of its own because
// a stopped run must never count it as a refusal by the store.
struct AppStoreFailure
{
    enum class Kind {
        Status, // an HTTP answer other than 200; `status` holds its code
        Unreachable, // no HTTP answer at all
        BadBody, // the request could not be formed, or the answer could not be read
        Cancelled, // the run was stopped while the request was on its way
    };
    Kind kind = Kind::BadBody;
    int status = 0;

    static AppStoreFailure httpStatus(int code) { return { Kind::Status, code }; }
    static AppStoreFailure unreachable() { return { Kind::Unreachable, 0 }; }
    static AppStoreFailure badBody() { return { Kind::BadBody, 0 }; }
    static AppStoreFailure cancelled() { return { Kind::Cancelled, 0 }; }

    // Worth one more try after a pause: the store was out of reach, busy or refusing for a while.
    bool isRetryable() const { return kind == Kind::Unreachable || (kind == Kind::Status && (status == 403 || status == 429 || status >= 500)); }

    friend bool operator==(const AppStoreFailure &, const AppStoreFailure &) = default;
};

} // namespace velmora

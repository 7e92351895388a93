/*
 * Turns a path or address into a paced, signed and retried HTTP exchange. getData resolves a path
 * and passes it to fetch, which adds the JSON headers, calls send and turns a status outside
 * 200–299 into an AppleError. send holds the loop: it checks the address, waits for the pacing,
 * takes a token, hands the request to the transport and decides whether to repeat. The time of the
 * last attempt is kept in the client, so the pacing spans separate calls as well as repeats. Waits
 * go through the sleeper with the stop token, so a stop during one ends the call as Cancelled.
 */
#include "appstoreconnect/AppleClient.h"
#include "platform/Loopback.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <random>

namespace velmora {

using namespace std::chrono_literals;

namespace {

constexpr auto kTimeout = 60s;

// What a person reads after "Couldn't reach App Store Connect: ". The transport's own detail may name
// internals, so it stays in the logs.
QString transportSentence(TransportError::Kind kind)
{
    // There is no default case, so a compiler that checks enum switches can point out a new kind.
    // Failed, and a value outside the enum, end at the general sentence below the switch.
    switch (kind) {
    case TransportError::Kind::TimedOut:
        return QStringLiteral("The request timed out.");
    case TransportError::Kind::Unreachable:
        return QStringLiteral("Could not connect to the server.");
    case TransportError::Kind::TooLarge:
        return QStringLiteral("The answer was too large.");
    case TransportError::Kind::Refused:
        return QStringLiteral("The address isn't supported.");
    case TransportError::Kind::Cancelled:
        return QStringLiteral("cancelled");
    case TransportError::Kind::Failed:
        break;
    }
    return QStringLiteral("The network connection was lost.");
}

// The seconds in a Retry-After value, or nothing when the text isn't a finite decimal number. Zero
// and negative numbers do come back from here; retryDelay is what turns them down.
std::optional<double> retryAfterSeconds(const QByteArray &header)
{
    qsizetype begin = 0;
    qsizetype end = header.size();
    while (begin < end && (header[begin] == ' ' || header[begin] == '\t'))
        ++begin;
    while (end > begin && (header[end - 1] == ' ' || header[end - 1] == '\t'))
        --end;
    const QString text = QString::fromLatin1(header.mid(begin, end - begin));
    // A plain decimal number only: an HTTP date or any word falls back to the backoff.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?\\z"));
    // The pattern ends in \z rather than $, because $ would also match before a trailing newline.
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The pattern lets through numbers too large for a double, such as "1e999"; they count as no
    // number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

// The engine and its mutex are shared pointers because a std::function must be copyable: copies of
// the result draw from one engine, and the lock keeps draws from two threads apart. A bound of 0
// or less is taken as 1, which gives 0.
RandomBelow defaultRandomBelow()
{
    auto engine = std::make_shared<std::mt19937>(std::random_device {}());
    auto mutex = std::make_shared<std::mutex>();
    return [engine, mutex](int bound) {
        std::lock_guard lock(*mutex);
        return std::uniform_int_distribution<int>(0, std::max(bound, 1) - 1)(*engine);
    };
}

// The transport, the sleeper and the clock are held by reference and must outlive the client. An
// empty random function is replaced here, so send has a callable one for its jitter.
AppleClient::AppleClient(AppleCredentials credentials, HttpTransport &transport, Sleeper &sleeper,
    const Clock &clock, AppleClientSettings settings, RandomBelow random)
    : m_tokens(std::move(credentials))
    , m_transport(transport)
    , m_sleeper(sleeper)
    , m_clock(clock)
    , m_settings(std::move(settings))
    , m_random(random ? std::move(random) : defaultRandomBelow())
{ }

std::chrono::milliseconds AppleClient::backoff(int attempt, const RandomBelow &random)
{
    // The exponent stops at 6, which keeps the shift small for a large attempt number. Attempt 1
    // gives 1 s, attempt 3 gives 4 s, and attempt 7 gives 64 s, which the minimum below cuts to 60
    // s.
    const int exponent = std::clamp(attempt - 1, 0, 6);
    const auto base
        = std::min(std::chrono::milliseconds((1LL << exponent) * 1000), std::chrono::milliseconds(60s));
    // The clamp holds the jitter to 0–499 ms even if a supplied function ignores its bound;
    // without a function there is no jitter.
    return base + std::chrono::milliseconds(random ? std::clamp(random(500), 0, 499) : 0);
}

std::chrono::milliseconds AppleClient::retryDelay(
    int attempt, const std::optional<QByteArray> &retryAfter, const RandomBelow &random)
{
    if (retryAfter) {
        // "1.5" waits 1500 ms and "300" is cut to 120000 ms. The cap comes before the conversion
        // to qint64, so a huge number can't overflow it. "0" or a date goes on to the backoff.
        if (const auto seconds = retryAfterSeconds(*retryAfter); seconds && *seconds > 0)
            return std::chrono::milliseconds(qint64(std::floor(std::min(*seconds, 120.0) * 1000.0)));
    }
    return backoff(attempt, random);
}

QUrl AppleClient::resolve(const QString &path) const
{
    if (path.startsWith(QLatin1String("http")))
        return QUrl(path);
    QString root = m_settings.apiRoot.toString(QUrl::FullyEncoded);
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return QUrl(root + QStringLiteral("/v1") + path);
}

bool AppleClient::mayAuthorize(const QUrl &url) const
{
    const QUrl &root = m_settings.apiRoot;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || scheme != root.scheme().toLower() || url.host().isEmpty()
        || url.host().compare(root.host(), Qt::CaseInsensitive) != 0)
        return false;
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (url.port(defaultPort) != root.port(defaultPort))
        return false;
    return isSecureOrLoopback(url);
}

AppleError AppleClient::errorFor(const HttpResponse &response)
{
    return AppleError { response.status, appleErrorDetail(response.body) };
}

AppleResult<HttpResponse> AppleClient::send(HttpRequest request, bool authorized, std::stop_token stop)
{
    if (authorized && !mayAuthorize(request.url)) {
        // The key's token is for App Store Connect alone; nothing is sent anywhere else with it.
        return Unexpected(
            AppleError { 0, QStringLiteral("Not an App Store Connect address: ") + request.url.host() });
    }
    request.idleTimeout = kTimeout;
    request.connectTimeout = kTimeout;

    // With maxRetries at 4 a request goes out at most five times. Once the repeats are used up, a
    // transport failure becomes an AppleError, while a 429 or 5xx is returned as an ordinary
    // answer.
    for (int attempt = 1;; ++attempt) {
        if (m_lastCall) {
            // The pacing counts from the start of the previous attempt, so a backoff longer than
            // it leaves nothing more to wait. The rest is rounded up to whole milliseconds, since
            // rounding down could start the attempt too early.
            const auto remaining = m_settings.pacing - (m_clock.monotonic() - *m_lastCall);
            if (remaining > 0ms
                && !m_sleeper.sleepFor(std::chrono::ceil<std::chrono::milliseconds>(remaining), stop))
                return Unexpected(Cancelled {});
        }
        // The first call of a client, or one whose pacing has already passed, doesn't sleep above,
        // so the stop has to be checked here too.
        if (stop.stop_requested())
            return Unexpected(Cancelled {});
        m_lastCall = m_clock.monotonic();

        if (authorized) {
            // The token is asked for on each attempt, because the waits between attempts can
            // outlast the one used before.
            auto token = m_tokens.token(m_clock.now());
            if (!token)
                return Unexpected(token.error());
            request.setHeader("Authorization", "Bearer " + token->toLatin1());
        }

        HttpResult result = m_transport.send(request, stop);
        if (!result) {
            // A stop wins over whatever the transport reports, so a connection broken off by the
            // stop doesn't come out as a network error.
            if (result.error().isCancelled() || stop.stop_requested())
                return Unexpected(Cancelled {});
            // An answer over the size cap or an address the transport refuses stays so on every attempt.
            const TransportError::Kind kind = result.error().kind;
            const bool lasting = kind == TransportError::Kind::TooLarge || kind == TransportError::Kind::Refused;
            if (lasting || attempt > m_settings.maxRetries) {
                return Unexpected(AppleError { 0,
                    QStringLiteral("Couldn't reach App Store Connect: ")
                        + transportSentence(kind), lasting });
            }
            if (!m_sleeper.sleepFor(backoff(attempt, m_random), stop))
                return Unexpected(Cancelled {});
            continue;
        }

        const int status = result->status;
        if ((status == 429 || status >= 500) && attempt <= m_settings.maxRetries) {
            const QByteArray retryAfter = result->header("Retry-After");
            const bool hasRetryAfter
                = std::any_of(result->headers.cbegin(), result->headers.cend(), [](const auto &header) {
                      return header.first.compare("Retry-After", Qt::CaseInsensitive) == 0;
                  });
            const auto delay
                = retryDelay(attempt, hasRetryAfter ? std::optional(retryAfter) : std::nullopt, m_random);
            if (!m_sleeper.sleepFor(delay, stop))
                return Unexpected(Cancelled {});
            continue;
        }
        return std::move(*result);
    }
}

AppleResult<QByteArray> AppleClient::fetch(
    const QUrl &url, const QByteArray &method, const std::optional<QByteArray> &body, std::stop_token stop)
{
    if (!url.isValid())
        return Unexpected(AppleError { 0, QStringLiteral("Not a valid App Store Connect address.") });
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.setHeader("Accept", "application/json");
    if (body) {
        request.body = *body;
        request.setHeader("Content-Type", "application/json");
    }
    // The answer is requested with the token, so an absolute address outside the API's own scheme,
    // host and port fails in send before anything goes out.
    auto answer = send(std::move(request), true, stop);
    if (!answer)
        return Unexpected(answer.error());
    if (answer->status < 200 || answer->status > 299)
        return Unexpected(errorFor(*answer));
    return std::move(answer->body);
}

AppleResult<QByteArray> AppleClient::getData(const QString &path, const QByteArray &method,
    const std::optional<QByteArray> &body, std::stop_token stop)
{
    return fetch(resolve(path), method, body, stop);
}

} // namespace velmora

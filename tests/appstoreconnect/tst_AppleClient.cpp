/*
 * Checks how the App Store Connect client retries, paces its requests, guards its bearer token and
 * reports failures. Most tests put a scripted transport, a fake clock and a fake sleeper around
 * the client, so waits are recorded instead of lived through and attempts are counted from what
 * was sent. Broken bodies and redirects go through the curl transport to a loopback server,
 * because there the real transfer matters. The tests share one throwaway key, made once before the
 * first of them.
 */
#include "appstoreconnect/AppleClient.h"
#include "platform/CurlTransport.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/IdleCapTransport.h"
#include "support/TestMain.h"
#include "support/ThrowawayKey.h"

#include <QElapsedTimer>
#include <QTest>
#include <deque>
#include <mutex>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::FakeClock;
using velmora::test::FakeSleeper;
using velmora::test::FakeReply;
using velmora::test::FakeServer;
using velmora::test::ThrowawayKey;

namespace {

// Answers from a script, one step per request; the last step repeats. Records what was sent.
class ScriptedTransport final : public HttpTransport
{
public:
    // Steps: "200", "503", "429 Retry-After: 30", "timeout", "unreachable", "too large", "refused",
    // "cancelled".
    void script(const QByteArrayList &steps)
    {
        for (const QByteArray &step : steps)
            m_steps.push_back(QString::fromLatin1(step));
    }
    HttpResult send(const HttpRequest &request, std::stop_token stop) override
    {
        // Recorded before the stop is looked at, so a request that the client passes on after a
        // stop would still show up in sent().
        m_sent.append(request);
        if (stop.stop_requested())
            return Unexpected(TransportError { TransportError::Kind::Cancelled, {} });
        // Without a script each request gets a 200, which is all the tests on pacing and tokens
        // need.
        const QString step = m_steps.empty() ? QStringLiteral("200") : m_steps.front();
        // The last step stays in the queue, so a script of just "503" answers every attempt with
        // 503.
        if (m_steps.size() > 1)
            m_steps.pop_front();
        if (step == QLatin1String("timeout"))
            return Unexpected(
                TransportError { TransportError::Kind::TimedOut, QStringLiteral("operation timed out") });
        if (step == QLatin1String("unreachable"))
            return Unexpected(
                TransportError { TransportError::Kind::Unreachable, QStringLiteral("refused") });
        if (step == QLatin1String("too large"))
            return Unexpected(TransportError { TransportError::Kind::TooLarge, QStringLiteral("over the cap") });
        if (step == QLatin1String("refused"))
            return Unexpected(TransportError { TransportError::Kind::Refused, QStringLiteral("only http and https") });
        if (step == QLatin1String("cancelled"))
            return Unexpected(TransportError { TransportError::Kind::Cancelled, {} });
        HttpResponse response;
        response.status = step.section(QLatin1Char(' '), 0, 0).toInt();
        // The first ": " splits the header. "429 Retry-After: 30" gives the name Retry-After, its
        // colon chopped off, and the value 30. Colons inside an HTTP date do no harm, since the
        // search stops at the first match, and further blanks stay part of the value.
        if (const qsizetype colon = step.indexOf(QLatin1String(": ")); colon > 0) {
            const QString name = step.section(QLatin1Char(' '), 1, 1).chopped(1);
            response.headers.append({ name.toLatin1(), step.mid(colon + 2).toLatin1() });
        }
        // The body has the shape of an App Store Connect error and names its status, so a test can
        // tell that the detail was taken from this very answer.
        response.body = "{\"errors\":[{\"detail\":\"answer " + QByteArray::number(response.status) + "\"}]}";
        return response;
    }
    const QList<HttpRequest> &sent() const { return m_sent; }

private:
    std::deque<QString> m_steps;
    QList<HttpRequest> m_sent;
};

// A fixed, odd-looking jitter stays visible in the results: 1123 is one second of backoff plus
// 123, while a wait taken from Retry-After shows no such remainder.
const int kJitter = 123;

// What a test allows beyond the bound it states, for a loaded machine.
constexpr std::chrono::milliseconds kSlack { 1500 };

// Plain integers can be compared with the literal lists in the tables. The longest wait there,
// 120000, fits easily.
QList<int> millis(const std::vector<std::chrono::milliseconds> &waits)
{
    QList<int> list;
    for (const auto wait : waits)
        list.append(int(wait.count()));
    return list;
}

HttpRequest requestTo(const QString &url)
{
    HttpRequest request;
    request.url = QUrl(url);
    return request;
}

} // namespace

class AppleClientTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_credentials
            = { QStringLiteral("issuer"), QStringLiteral("KEY1234567"), ThrowawayKey::generate().pkcs8Pem() };
    }

    void retries_data()
    {
        QTest::addColumn<int>("maxRetries");
        QTest::addColumn<QByteArrayList>("script");
        QTest::addColumn<QList<int>>("waits");
        QTest::addColumn<int>("attempts");
        // "status N" for an answer handed back, "error N: detail" for an AppleError, "cancelled".
        QTest::addColumn<QByteArray>("outcome");

        // The typed parameters turn a literal such as "status 200" into the QByteArray its column
        // expects; streamed into the row directly, it would arrive as a QString.
        const auto row = [](const char *name, int maxRetries, const QByteArrayList &script,
                             const QList<int> &waits, int attempts, const QByteArray &outcome) {
            QTest::newRow(name) << maxRetries << script << waits << attempts << outcome;
        };
        // Each wait doubles the one before, from 1 to 8 seconds, and then adds the jitter of 123
        // ms.
        const QList<int> backoffFour { 1123, 2123, 4123, 8123 };
        row("503 then success", 4, QByteArrayList { "503", "200" }, QList<int> { 1123 }, 2, "status 200");
        // Four retries make five attempts. The last answer is then handed back as a response, not
        // turned into an error.
        row("503 kept, handed back after the retries", 4, QByteArrayList { "503" }, backoffFour, 5,
            "status 503");
        row("one retry: sent twice", 1, QByteArrayList { "503" }, QList<int> { 1123 }, 2, "status 503");
        row("no retries", 0, QByteArrayList { "429" }, QList<int> {}, 1, "status 429");
        // The server's figure replaces the backoff and gets no jitter: 30000, not 30123.
        row("429 Retry-After seconds", 4, QByteArrayList { "429 Retry-After: 30", "200" },
            QList<int> { 30000 }, 2, "status 200");
        // A server can't hold the client for longer than two minutes: 300 seconds become 120000
        // ms.
        row("Retry-After over 120 capped", 4, QByteArrayList { "429 Retry-After: 300", "200" },
            QList<int> { 120000 }, 2, "status 200");
        row("Retry-After decimal", 4, QByteArrayList { "503 Retry-After: 1.5", "200" }, QList<int> { 1500 },
            2, "status 200");
        // 2.0009 seconds are 2000.9 ms; the fraction is cut off, not rounded up to 2001.
        row("Retry-After below a millisecond dropped", 4, QByteArrayList { "503 Retry-After: 2.0009", "200" },
            QList<int> { 2000 }, 2, "status 200");
        // The transport hands over the value with its blanks, so trimming it is up to the client.
        row("Retry-After with spaces and tabs", 4, QByteArrayList { "429 Retry-After:  \t7 \t", "200" },
            QList<int> { 7000 }, 2, "status 200");
        // Zero is not taken as leave to retry at once: the ordinary backoff applies, as it does
        // for the other unusable values below.
        row("Retry-After zero falls back", 4, QByteArrayList { "429 Retry-After: 0", "200" },
            QList<int> { 1123 }, 2, "status 200");
        row("Retry-After negative falls back", 4, QByteArrayList { "429 Retry-After: -5", "200" },
            QList<int> { 1123 }, 2, "status 200");
        row("Retry-After word falls back", 4, QByteArrayList { "429 Retry-After: soon", "200" },
            QList<int> { 1123 }, 2, "status 200");
        // The whole value has to be a number; a leading 5 isn't enough.
        row("Retry-After number with a word falls back", 4,
            QByteArrayList { "429 Retry-After: 5 seconds", "200" }, QList<int> { 1123 }, 2, "status 200");
        // The date form isn't used as a wait. The second wait of 2123 shows that the backoff keeps
        // doubling although both answers carried the header.
        row("Retry-After HTTP date falls back", 4,
            QByteArrayList { "503 Retry-After: Wed, 21 Oct 2026 07:28:00 GMT",
                "503 Retry-After: Wed, 21 Oct 2026 07:28:00 GMT", "200" },
            QList<int> { 1123, 2123 }, 3, "status 200");
        // The seventh wait would be 64 seconds. The cap cuts it to 60 before the jitter is added,
        // hence 60123.
        row("backoff capped at 60 s from the seventh wait", 8, QByteArrayList { "500" },
            QList<int> { 1123, 2123, 4123, 8123, 16123, 32123, 60123, 60123 }, 9, "status 500");
        // The status alone decides whether to retry, so a Retry-After on a 404 changes nothing.
        row("404 never retried", 4, QByteArrayList { "404 Retry-After: 1" }, QList<int> {}, 1, "status 404");
        row("401 never retried", 4, QByteArrayList { "401" }, QList<int> {}, 1, "status 401");
        row("time-out then success", 4, QByteArrayList { "timeout", "200" }, QList<int> { 1123 }, 2,
            "status 200");
        // With no answer at all there is no HTTP status, so the error carries 0 and the client's
        // own wording instead of the transport's text.
        row("time-out on every attempt", 4, QByteArrayList { "timeout" }, backoffFour, 5,
            "error 0: Couldn't reach App Store Connect: The request timed out.");
        // Failures of both kinds share one count of retries, but the second wait comes from the
        // header: 3000 where the backoff would give 2123.
        row("unreachable, then 503, then success", 4,
            QByteArrayList { "unreachable", "503 Retry-After: 3", "200" }, QList<int> { 1123, 3000 }, 3,
            "status 200");
        // Asking again would fetch the same oversized answer, or send to the same refused address.
        row("an answer over the size cap is not fetched again", 4, QByteArrayList { "too large", "200" },
            QList<int> {}, 1, "error 0: Couldn't reach App Store Connect: The answer was too large.");
        row("a refused address is not retried", 4, QByteArrayList { "refused", "200" }, QList<int> {}, 1,
            "error 0: Couldn't reach App Store Connect: The address isn't supported.");
        // A cancellation keeps its own kind and isn't wrapped in an AppleError, so callers can
        // tell a stop from a failure.
        row("transport cancellation is not retried", 4, QByteArrayList { "cancelled" }, QList<int> {}, 1,
            "cancelled");
    }
    void retries()
    {
        QFETCH(int, maxRetries);
        QFETCH(QByteArrayList, script);
        QFETCH(QList<int>, waits);
        QFETCH(int, attempts);
        QFETCH(QByteArray, outcome);

        FakeClock clock;
        FakeSleeper sleeper(&clock);
        ScriptedTransport transport;
        transport.script(script);
        // The jitter function also checks its bound: for anything but 500 it returns -1, and the
        // first wait would be 999. The waits in the table are all longer than the 500 ms of
        // pacing, so pacing adds no entry of its own.
        AppleClient client(m_credentials, transport, sleeper, clock, { 500ms, maxRetries },
            [](int bound) { return bound == 500 ? kJitter : -1; });

        const auto result
            = client.send(requestTo(QStringLiteral("https://api.appstoreconnect.apple.com/v1/apps")), true);
        QCOMPARE(millis(sleeper.waits()), waits);
        QCOMPARE(transport.sent().size(), attempts);
        if (outcome.startsWith(QLatin1String("status"))) {
            // error() may be read only when the call failed, so the message tests the result once
            // more.
            QVERIFY2(result, qPrintable(result ? QString() : describeFailure(result.error())));
            QCOMPARE(QStringLiteral("status %1").arg(result->status).toLatin1(), outcome);
        } else if (outcome == "cancelled") {
            QVERIFY(!result && isCancelled(result.error()));
        } else {
            QVERIFY(!result);
            // The pointer is null when the failure is of another kind, so it is checked before
            // detail and status are read.
            const AppleError *error = appleErrorOf(result.error());
            QVERIFY(error);
            QCOMPARE(QStringLiteral("error %1: %2").arg(error->status).arg(error->detail).toUtf8(), outcome);
        }
    }

    void stopDuringRetryWaitIsCancellation()
    {
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        std::stop_source stop;
        // The stop arrives in the middle of the wait. The wait is still recorded, but the client
        // has to notice the stop before its second attempt, so one request is all that was sent.
        sleeper.setOnSleep([&stop](std::chrono::milliseconds) { stop.request_stop(); });
        ScriptedTransport transport;
        transport.script({ "503 Retry-After: 10" });
        AppleClient client(m_credentials, transport, sleeper, clock, { 500ms, 4 });

        const auto result
            = client.send(requestTo(QStringLiteral("https://api.appstoreconnect.apple.com/v1/apps")), true,
                stop.get_token());
        QVERIFY(!result);
        QVERIFY(isCancelled(result.error()));
        QCOMPARE(transport.sent().size(), 1);
        QCOMPARE(millis(sleeper.waits()), QList<int> { 10000 });

        // A stop that came before the call sends nothing at all.
        const auto later
            = client.send(requestTo(QStringLiteral("https://api.appstoreconnect.apple.com/v1/apps")), true,
                stop.get_token());
        QVERIFY(!later && isCancelled(later.error()));
        QCOMPARE(transport.sent().size(), 1);
    }

    void pacingSpacesTheStartsOfAttempts()
    {
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        ScriptedTransport transport;
        AppleClient client(m_credentials, transport, sleeper, clock, { 500ms, 4 });
        const HttpRequest request
            = requestTo(QStringLiteral("https://api.appstoreconnect.apple.com/v1/apps"));

        QVERIFY(client.send(request, true));
        QCOMPARE(millis(sleeper.waits()), QList<int> {});
        clock.advance(100ms);
        // The first request started at 0 and this one comes at 100 ms, so 400 ms are missing from
        // the interval of 500.
        QVERIFY(client.send(request, true));
        QCOMPARE(millis(sleeper.waits()), QList<int> { 400 });
        // The sleeper moved the clock to 500 ms, where the second attempt started. Another 600 ms
        // exceed the interval, so the third request goes out without a wait.
        clock.advance(600ms);
        QVERIFY(client.send(request, false));
        QCOMPARE(millis(sleeper.waits()), QList<int> { 400 });
        QCOMPARE(transport.sent().size(), 3);
    }

    void bearerTokenOnlyForTheApiHost()
    {
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        ScriptedTransport transport;
        AppleClient client(m_credentials, transport, sleeper, clock, { 0ms, 0 });

        HttpRequest request = requestTo(QStringLiteral("https://api.appstoreconnect.apple.com/v1/apps"));
        // The caller's 5 seconds must not survive: the client sets its own idle time-out of 60
        // seconds on what it sends.
        request.idleTimeout = 5s;
        QVERIFY(client.send(request, true));
        const HttpRequest sent = transport.sent().last();
        QCOMPARE(sent.headers.size(), 1);
        QCOMPARE(sent.headers.first().first, QByteArray("Authorization"));
        // A JWT begins with the base64url form of {" and therefore with "ey"; its three parts are
        // joined by two dots.
        QVERIFY(sent.headers.first().second.startsWith("Bearer ey"));
        QCOMPARE(sent.headers.first().second.count('.'), 2);
        QCOMPARE(sent.idleTimeout, std::chrono::milliseconds(60s));

        // Without authorization a request may go to a foreign host, but then it must carry no
        // header of the client's.
        QVERIFY(client.send(requestTo(QStringLiteral("https://storage.example/segment?sig=1")), false));
        QVERIFY(transport.sent().last().headers.isEmpty());

        // Each address differs from the API's in one respect: a longer host name that merely
        // begins like it, the scheme, the port, or the host altogether. Asked to authorize them,
        // the client must fail with status 0.
        const QStringList foreign { QStringLiteral(
                                        "https://api.appstoreconnect.apple.com.evil.example/v1/apps"),
            QStringLiteral("http://api.appstoreconnect.apple.com/v1/apps"),
            QStringLiteral("https://api.appstoreconnect.apple.com:8443/v1/apps"),
            QStringLiteral("https://example.com/v1/apps"),
            QStringLiteral("ftp://api.appstoreconnect.apple.com/v1/apps") };
        for (const QString &url : foreign) {
            const auto result = client.send(requestTo(url), true);
            QVERIFY2(!result && appleStatusOf(result.error()) == 0, qPrintable(url));
        }
        // Still the two requests from above, so the foreign addresses were refused before anything
        // reached the transport.
        QCOMPARE(transport.sent().size(), 2);
    }

    // A body that starts and then stops, from a loopback App Store Connect. Every attempt ends within
    // the idle time-out plus libcurl's speed window; the client retries as it does any transport
    // failure, so a good answer after a broken one is read whole.
    void brokenBodies_data()
    {
        QTest::addColumn<bool>("stall");
        QTest::addColumn<int>("maxRetries");
        QTest::addColumn<bool>("thenGood"); // the attempt after the broken one gets a good answer
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("outcome"); // "ok" or the AppleError's detail
        QTest::addColumn<int>("boundMs");
        const int stalled = int(test::kStalledAttemptBound.count());
        const int slack = int(kSlack.count());
        QTest::newRow("stalled, no retry") << true << 0 << false << 1
                                           << QStringLiteral("Couldn't reach App Store Connect: The request timed out.")
                                           << stalled + slack;
        // Only the first attempt stalls, so the time allowed is that of one stalled attempt,
        // although two are made.
        QTest::newRow("stalled, then read again") << true << 1 << true << 2 << QStringLiteral("ok") << stalled + slack;
        // A dropped connection is noticed at once and needs no idle time-out, so slack alone
        // bounds all three attempts.
        QTest::newRow("dropped on every attempt") << false << 2 << false << 3
                                                  << QStringLiteral("Couldn't reach App Store Connect: The network connection was lost.")
                                                  << slack;
        QTest::newRow("dropped, then read again") << false << 2 << true << 2 << QStringLiteral("ok") << slack;
    }
    void brokenBodies()
    {
        QFETCH(bool, stall);
        QFETCH(int, maxRetries);
        QFETCH(bool, thenGood);
        QFETCH(int, attempts);
        QFETCH(QString, outcome);
        QFETCH(int, boundMs);
        FakeServer fake;
        const QByteArray good = R"({"data":[{"type":"apps","id":"1"}]})";
        // The padding makes the body long enough to break off partway. Blanks after the JSON leave
        // it valid, and they also make the broken answer differ from the good one, so mixed bytes
        // would show in the comparison.
        FakeReply broken = FakeReply::json(good + QByteArray(4000, ' '));
        (stall ? broken.stall : broken.drop) = true;
        // Replies for one path are served in the order they were added and the last one repeats:
        // broken on every attempt, or broken once and then good.
        fake.on("GET", "/v1/apps", broken);
        if (thenGood)
            fake.on("GET", "/v1/apps", FakeReply::json(good));
        CurlTransport curl;
        test::IdleCapTransport transport(curl);
        // The client asks for 60 seconds of idle time; the cap shortens that on the way to curl,
        // so a stalled attempt ends soon enough for a test.
        transport.setCap(test::kTestIdleTimeout);
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        // Retry waits go to the fake sleeper, so the time measured below is spent on the attempts
        // themselves.
        AppleClient client(m_credentials, transport, sleeper, clock, { 0ms, maxRetries, fake.url() },
            [](int) { return 0; });

        QElapsedTimer timer;
        timer.start();
        const auto result = client.getData(QStringLiteral("/apps"));
        const qint64 elapsed = timer.elapsed();
        if (outcome == u"ok") {
            QVERIFY(result);
            // Equal to the unpadded body, so nothing of the broken attempt was kept in front of
            // it.
            QCOMPARE(*result, good);
        } else {
            QVERIFY(!result);
            QCOMPARE(appleStatusOf(result.error()), 0);
            QCOMPARE(appleErrorOf(result.error())->detail, outcome);
        }
        QCOMPARE(fake.count("GET", "/v1/apps"), attempts);
        QVERIFY2(elapsed < boundMs, qPrintable(QString::number(elapsed)));
    }

    // App Store Connect redirecting a request that carries the key's token: the token stays with the
    // API's own address, and https never hands over to http.
    void redirectsKeepTheTokenHome_data()
    {
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("location"); // %1 is the other server's port
        QTest::addColumn<QString>("outcome"); // "token", "no token", or the AppleError's detail
        QTest::newRow("same address") << false << QStringLiteral("/v1/elsewhere") << QStringLiteral("token");
        // The port is part of the address: even on the same host the redirect is followed, but
        // without the token.
        QTest::newRow("same host, other port") << false << QStringLiteral("http://127.0.0.1:%1/v1/elsewhere") << QStringLiteral("no token");
        QTest::newRow("other host") << false << QStringLiteral("http://localhost:%1/v1/elsewhere") << QStringLiteral("no token");
        QTest::newRow("https to http") << true << QStringLiteral("http://127.0.0.1:%1/v1/elsewhere")
                                       << QStringLiteral("Couldn't reach App Store Connect: The address isn't supported.");
    }
    void redirectsKeepTheTokenHome()
    {
        QFETCH(bool, secure);
        QFETCH(QString, location);
        QFETCH(QString, outcome);
        std::unique_ptr<FakeServer> api = secure ? FakeServer::https() : std::make_unique<FakeServer>();
        FakeServer other;
        api->on("GET", "/v1/apps", FakeReply::redirect(location.arg(other.port()).toUtf8()));
        api->on("GET", "/v1/elsewhere", FakeReply::json("{}"));
        other.on("GET", "/v1/elsewhere", FakeReply::json("{}"));
        // Trusting the server's own certificate lets the https request itself succeed, so the
        // failure in that row can come only from the redirect.
        CurlTransport transport(api->certificatePem());
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        AppleClient client(m_credentials, transport, sleeper, clock, { 0ms, 0, api->url() });

        const auto result = client.getData(QStringLiteral("/apps"));
        if (outcome != u"token" && outcome != u"no token") {
            QVERIFY(!result);
            QCOMPARE(appleErrorOf(result.error())->detail, outcome);
            // The error alone wouldn't show when the redirect was refused. An empty request list
            // proves that the plain http server was never asked.
            QVERIFY(other.requests().isEmpty());
            return;
        }
        QVERIFY(result);
        // A relative location leads back to the first server, a full one to the other, so the
        // request is looked for where it should arrive.
        const auto arrived = (location.startsWith(u'/') ? *api : other).requests("GET", "/v1/elsewhere");
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.at(0).hasHeader("Authorization"), outcome == u"token");
        if (outcome == u"token")
            QVERIFY(arrived.at(0).header("Authorization").startsWith("Bearer ey"));
    }

    void loopbackHttpOnlyWhenConfigured()
    {
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        ScriptedTransport transport;
        AppleClient local(m_credentials, transport, sleeper, clock,
            { 0ms, 0, QUrl(QStringLiteral("http://127.0.0.1:4321/")) });
        // Plain http is accepted here because the configured base is a loopback address, and then
        // for exactly that port: 4322 is turned down.
        QVERIFY(local.mayAuthorize(QUrl(QStringLiteral("http://127.0.0.1:4321/v1/apps"))));
        QVERIFY(!local.mayAuthorize(QUrl(QStringLiteral("http://127.0.0.1:4322/v1/apps"))));
        AppleClient plain(m_credentials, transport, sleeper, clock,
            { 0ms, 0, QUrl(QStringLiteral("http://api.example/")) });
        // Configuring an http base isn't enough by itself; outside loopback the token still may
        // not travel unencrypted.
        QVERIFY(!plain.mayAuthorize(QUrl(QStringLiteral("http://api.example/v1/apps"))));
    }

    void tokenFailureSendsNothing()
    {
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        ScriptedTransport transport;
        // The text can't be read as a private key, so signing the token fails before the first
        // attempt. Four retries are allowed, yet none is made, and the error keeps its own type.
        AppleClient client({ QStringLiteral("i"), QStringLiteral("K"), QStringLiteral("not a key") },
            transport, sleeper, clock, { 0ms, 4 });
        const auto result = client.getData(QStringLiteral("/apps"));
        QVERIFY(!result);
        QVERIFY(std::holds_alternative<AppleTokenError>(result.error()));
        QVERIFY(transport.sent().isEmpty());
    }

    void getDataAddressesAndHeaders()
    {
        FakeClock clock;
        FakeSleeper sleeper(&clock);
        ScriptedTransport transport;
        // One step for each getData() call below. The 201 has to count as success just like a 200.
        transport.script({ "200", "201", "200", "403" });
        AppleClient client(m_credentials, transport, sleeper, clock, { 0ms, 4 });

        QVERIFY(client.getData(QStringLiteral("/apps")));
        // A path is appended to the default base, version part included, so "/apps" ends up under
        // /v1.
        QCOMPARE(transport.sent().last().url,
            QUrl(QStringLiteral("https://api.appstoreconnect.apple.com/v1/apps")));
        QCOMPARE(transport.sent().last().method, QByteArray("GET"));
        QCOMPARE(transport.sent().last().headers.first(),
            (std::pair<QByteArray, QByteArray>("Accept", "application/json")));
        QVERIFY(transport.sent().last().body.isEmpty());

        QVERIFY(client.getData(QStringLiteral("/analyticsReportRequests"), "POST", QByteArray("{}")));
        const HttpRequest post = transport.sent().last();
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.body, QByteArray("{}"));
        QVERIFY(post.headers.contains(std::pair<QByteArray, QByteArray>("Content-Type", "application/json")));

        // A full address, such as a link to the next page, is used as it stands: neither the /v2
        // nor the encoded cursor may change. FullyEncoded keeps %3D from being decoded in the
        // comparison.
        const QString absolute = QStringLiteral(
            "https://api.appstoreconnect.apple.com/v2/appStoreVersionExperiments/x?cursor=AB%3D%3D");
        QVERIFY(client.getData(absolute));
        QCOMPARE(transport.sent().last().url.toString(QUrl::FullyEncoded), absolute);

        // Unlike send(), which hands the response back, getData() turns a 403 into an AppleError
        // with the status and the detail read from the body.
        const auto refused = client.getData(QStringLiteral("/apps"));
        QVERIFY(!refused);
        QCOMPARE(*appleErrorOf(refused.error()), (AppleError { 403, QStringLiteral("answer 403") }));
    }

    void errorDetail_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("detail");

        // Within an entry the detail beats the title. The title serves when there is no detail,
        // and an entry with neither is skipped without leaving an empty "; ".
        QTest::newRow("detail and title joined") << QByteArray(
            R"({"errors":[{"title":"T1","detail":"D1"},{"title":"T2"},{"status":"x"},{"detail":"D3"}]})")
                                                 << QStringLiteral("D1; T2; D3");
        // The shape is right but holds no text, so the detail is empty; an empty list, as in the
        // next row, gives the raw body instead.
        QTest::newRow("entries without text give empty")
            << QByteArray(R"({"errors":[{"code":"X"}]})") << QString();
        QTest::newRow("empty errors list gives the body")
            << QByteArray(R"({"errors":[]})") << QStringLiteral(R"({"errors":[]})");
        QTest::newRow("another shape gives the body")
            << QByteArray(R"({"message":"no"})") << QStringLiteral(R"({"message":"no"})");
        // A number where text belongs makes the whole body count as another shape, so it is shown
        // raw.
        QTest::newRow("wrong member type gives the body")
            << QByteArray(R"({"errors":[{"detail":5}]})") << QStringLiteral(R"({"errors":[{"detail":5}]})");
        const QByteArray html = "<html><body>" + QByteArray(400, 'x') + "</body></html>";
        QTest::newRow("HTML page cut to 300") << html << QString::fromLatin1(html.left(300));
        // User-perceived characters: "e" with a combining accent is one.
        const QString accented
            = QString(299, QLatin1Char('a')) + QStringLiteral("e\u0301") + QStringLiteral("bbb");
        // The accented e is the 300th character but takes two code units, so the cut falls after
        // 301 units. Cutting at 300 units would strip the accent.
        QTest::newRow("cut by characters, not code units") << accented.toUtf8() << accented.left(301);
        // The byte 0xff can't occur in UTF-8. It becomes U+FFFD, and the text around it survives.
        QTest::newRow("invalid UTF-8 replaced")
            << QByteArray("bad \xff byte") << QStringLiteral("bad \ufffd byte");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void errorDetail()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, detail);
        QCOMPARE(appleErrorDetail(body), detail);
    }

private:
    // Filled once by initTestCase(), which Qt Test runs before the other slots, and only read
    // after that.
    AppleCredentials m_credentials;
};

VELMORA_TEST_GUILESS_MAIN(AppleClientTest)
#include "tst_AppleClient.moc"

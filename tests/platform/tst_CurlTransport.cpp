/*
 * Sends real HTTP requests through the transport to a fake server on this machine and checks both
 * ends of the exchange. A test registers canned replies, fills in a request and calls send(),
 * which blocks until there is a result: an answer with status, headers and body, or an error with
 * a kind. An HTTP error status such as 404 counts as an answer, not as an error. The server's
 * record of requests shows what was really sent, or that nothing was. Replies can be slow,
 * chunked, dropped, stalled or hanging, which is how limits, time-outs and cancelling are reached.
 */
#include "platform/CurlTransport.h"
#include "support/FakeServer.h"
#include "support/IdleCapTransport.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QTest>

#include <thread>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

// Lets the error kind be a column of test data, which is stored as QVariant.
Q_DECLARE_METATYPE(TransportError::Kind)

class TestCurlTransport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsHeadersAndBodyAndReadsTheAnswer()
    {
        FakeServer fake;
        // A 201 with a header of its own shows that both are read from the reply; a plain 200
        // could pass by default.
        FakeReply reply = FakeReply::json(R"({"ok":true})", 201);
        reply.headers.append({ QByteArray("X-Answer"), QByteArray("42") });
        fake.on("POST", "/api/v1/things", reply);

        HttpRequest request;
        request.method = "POST";
        // The query is deliberately out of alphabetical order: the server must receive b=2&a=1
        // just as the caller wrote it. The reply above is registered by path alone.
        request.url = fake.url(QStringLiteral("api/v1/things?b=2&a=1"));
        request.setHeader("Content-Type", "application/json");
        request.setHeader("X-Velmora-Client", "test");
        request.body = R"({"x":1})";
        CurlTransport transport;
        const auto result = transport.send(request);

        QVERIFY(result.hasValue());
        QCOMPARE(result->status, 201);
        // Sent as X-Answer and looked up in lower case, because header names do not depend on
        // case.
        QCOMPARE(result->header("x-answer"), QByteArray("42"));
        QCOMPARE(result->body, QByteArray(R"({"ok":true})"));
        const auto sent = fake.requests();
        // Exactly one request: a successful send is not repeated.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("POST"));
        QCOMPARE(sent[0].query, QByteArray("b=2&a=1"));
        QCOMPARE(sent[0].body, QByteArray(R"({"x":1})"));
        QCOMPARE(sent[0].header("X-Velmora-Client"), QByteArray("test"));
        QCOMPARE(sent[0].header("Content-Type"), QByteArray("application/json"));
        // Nothing the caller did not ask for: no default Accept, user agent or Expect.
        QVERIFY(!sent[0].hasHeader("Accept"));
        QVERIFY(!sent[0].hasHeader("User-Agent"));
        QVERIFY(!sent[0].hasHeader("Expect"));
    }

    // The body goes out byte for byte, from memory or read from a file as it is sent.
    void putSendsOnlyItsContentType_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("body in memory") << false;
        QTest::newRow("body from a file") << true;
    }
    void putSendsOnlyItsContentType()
    {
        QFETCH(bool, fromFile);
        FakeServer fake;
        fake.on("PUT", "/upload", FakeReply::text("", 200));
        HttpRequest request;
        request.method = "PUT";
        request.url = fake.url(QStringLiteral("upload"));
        request.setHeader("Content-Type", "application/gzip");
        // The length is given because the literal contains a zero byte; without it the array would
        // end there, after three bytes.
        QByteArray bytes("\x1f\x8b\x08\x00", 4);
        // Makes 300,004 bytes in all, too many to pass in a single small read, so a body read from
        // a file has to arrive in the right order and complete.
        bytes += QByteArray(300'000, '\x07');
        // Declared outside the branch because the request keeps a bare pointer to it, which must
        // stay valid until send() returns.
        QTemporaryFile file;
        if (fromFile) {
            QVERIFY(file.open());
            file.write(bytes);
            file.flush(); // and left at its end: the transport reads from the start
            request.bodyFile = &file;
        } else {
            request.body = bytes;
        }
        CurlTransport transport;
        QCOMPARE(transport.send(request)->status, 200);
        const auto sent = fake.requests().at(0);
        QCOMPARE(sent.body, bytes);
        QStringList names;
        for (const auto &header : sent.headers)
            names.append(QString::fromLatin1(header.first).toLower());
        // Lower case and sorting make the comparison independent of spelling and order on the
        // wire.
        names.sort();
        // The full list is compared, so any extra header fails, also with a large body. The
        // content-length in it shows that the size is announced up front, for the file as well.
        QCOMPARE(names, QStringList({ QStringLiteral("content-length"), QStringLiteral("content-type"), QStringLiteral("host") }));
    }

    // A 2xx body goes to the caller's file and not to memory, under the same size cap; any other answer
    // keeps its body in memory, where the caller reads the error.
    void bodyToFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("inFile");
        QTest::addColumn<QByteArray>("inMemory");
        // 700,000 bytes lie below the cap of 1,000,000 set in the test; the huge replies have
        // 1,500,000.
        const QByteArray big(700'000, 'b');
        QTest::newRow("success") << QStringLiteral("ok") << 200 << big << QByteArray();
        QTest::newRow("error answer") << QStringLiteral("missing") << 404 << QByteArray() << QByteArray("<Error/>");
        // Status 0 marks rows that expect an error in place of an answer. With an announced length
        // the excess can be known from the headers.
        QTest::newRow("past the cap") << QStringLiteral("huge") << 0 << QByteArray() << QByteArray();
        // A chunked reply gives no total, so the cap can be enforced only by counting the bytes as
        // they come in.
        QTest::newRow("past the cap, length not announced") << QStringLiteral("huge-chunked") << 0 << QByteArray() << QByteArray();
        QTest::newRow("within the cap, length not announced") << QStringLiteral("ok-chunked") << 200 << big << QByteArray();
    }
    void bodyToFile()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, inFile);
        QFETCH(QByteArray, inMemory);
        FakeServer fake;
        fake.on("GET", "/ok", FakeReply::text(QByteArray(700'000, 'b'), 200, "application/gzip"));
        fake.on("GET", "/missing", FakeReply::text("<Error/>", 404, "application/xml"));
        fake.on("GET", "/huge", FakeReply::text(QByteArray(1'500'000, 'h'), 200, "application/gzip"));
        FakeReply hugeChunked = FakeReply::text(QByteArray(1'500'000, 'h'), 200, "application/gzip");
        hugeChunked.chunked = true;
        fake.on("GET", "/huge-chunked", hugeChunked);
        FakeReply okChunked = FakeReply::text(QByteArray(700'000, 'b'), 200, "application/gzip");
        okChunked.chunked = true;
        fake.on("GET", "/ok-chunked", okChunked);

        QTemporaryFile file;
        QVERIFY(file.open());
        // Leaves old text in the file and the position behind it. The success rows expect the new
        // body alone, and the 404 row expects an empty file, so the old text has to go even when
        // no body is written there.
        file.write("left over from an earlier attempt");
        HttpRequest request;
        // The method is left unset and the replies are registered for GET, so the test relies on
        // that being the default.
        request.url = fake.url(path);
        request.maxResponseBytes = 1'000'000;
        request.responseFile = &file;
        CurlTransport transport;
        const auto result = transport.send(request);
        if (status == 0) {
            QVERIFY(!result);
            QCOMPARE(result.error().kind, TransportError::Kind::TooLarge);
            // Checked on the file itself, since the error alone would not show how much had been
            // written before the transfer ended.
            QVERIFY(file.size() <= request.maxResponseBytes); // the cap held while the bytes arrived
            return;
        }
        QVERIFY(result);
        QCOMPARE(result->status, status);
        QCOMPARE(result->body, inMemory);
        // The position after the transfer is not assumed, so reading starts again from the
        // beginning.
        QVERIFY(file.seek(0));
        QCOMPARE(file.readAll(), inFile);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("replyKind"); // 0 none, 1 slow, 2 too large, 3 dropped
        QTest::addColumn<TransportError::Kind>("kind");
        // These addresses are turned down for their scheme or missing host; the fake server has no
        // part in the first three rows.
        QTest::newRow("file scheme") << QStringLiteral("file:///etc/passwd") << 0 << TransportError::Kind::Refused;
        QTest::newRow("ftp scheme") << QStringLiteral("ftp://127.0.0.1/x") << 0 << TransportError::Kind::Refused;
        QTest::newRow("no host") << QStringLiteral("http:///x") << 0 << TransportError::Kind::Refused;
        QTest::newRow("idle time-out") << QStringLiteral("slow") << 1 << TransportError::Kind::TimedOut;
        QTest::newRow("size cap") << QStringLiteral("big") << 2 << TransportError::Kind::TooLarge;
        QTest::newRow("dropped connection") << QStringLiteral("drop") << 3 << TransportError::Kind::Failed;
    }
    void failures()
    {
        QFETCH(QString, url);
        QFETCH(int, replyKind);
        QFETCH(TransportError::Kind, kind);
        FakeServer fake;
        FakeReply slow = FakeReply::json("{}");
        // Longer than the idle time-out of 1 s set below, so the wait ends before the reply comes.
        slow.delay = 2500ms;
        fake.on("GET", "/slow", slow);
        // 5,000 bytes against a cap of 1,000.
        fake.on("GET", "/big", FakeReply::json(QByteArray(5000, 'x')));
        // 600 bytes stay below the cap, so the error can come only from the lost connection and
        // not from the size.
        FakeReply drop = FakeReply::json(QByteArray(600, 'x'));
        drop.drop = true;
        fake.on("GET", "/drop", drop);

        HttpRequest request;
        // Kind 0 carries a complete address that is used as it stands; the others hold a path on
        // the fake server, and that path picks the reply.
        request.url = replyKind == 0 ? QUrl(url) : fake.url(url);
        request.idleTimeout = 1s;
        request.maxResponseBytes = 1000;
        CurlTransport transport;
        const auto result = transport.send(request);
        QVERIFY(!result.hasValue());
        QCOMPARE(result.error().kind, kind);
    }

    void unreachablePort()
    {
        // Kept outside the block because the server is destroyed at its end. The port was a real
        // one a moment ago, but nobody listens on it when the request goes out.
        int port = 0;
        {
            FakeServer closed;
            port = closed.port();
        }
        HttpRequest request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        CurlTransport transport;
        QCOMPARE(transport.send(request).error().kind, TransportError::Kind::Unreachable);
    }

    void stopBeforeSendingSendsNothing()
    {
        FakeServer fake;
        std::stop_source stop;
        // The stop is already set when send() gets the token, so the request has to be given up
        // before a connection is made. That no reply is registered for this path makes no
        // difference.
        stop.request_stop();
        HttpRequest request;
        request.url = fake.url(QStringLiteral("x"));
        CurlTransport transport;
        const auto result = transport.send(request, stop.get_token());
        QVERIFY(result.error().isCancelled());
        QVERIFY(fake.requests().isEmpty());
    }

    void stopDuringAHangingRequestEndsIt()
    {
        FakeServer fake;
        FakeReply hang;
        hang.hang = true;
        fake.on("GET", "/hang", hang);
        HttpRequest request;
        request.url = fake.url(QStringLiteral("hang"));
        CurlTransport transport;
        std::stop_source stop;
        // send() blocks this thread, so the stop has to come from another. The 200 ms give the
        // request time to reach the server and be waiting when it is stopped.
        std::thread stopper([&] {
            std::this_thread::sleep_for(200ms);
            stop.request_stop();
        });
        QElapsedTimer timer;
        timer.start();
        const auto result = transport.send(request, stop.get_token());
        // Joined before the first check: a failed check returns from the function, and destroying
        // a thread that is still joinable ends the program.
        stopper.join();
        QVERIFY(result.error().isCancelled());
        // The hang lasts a minute; the stop must end the wait long before that.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        fake.releaseHangs();
    }

    // A body that starts and then stops: silent (stall) or cut off (drop). A stalled transfer ends
    // within the idle time-out plus libcurl's speed window.
    void brokenBodies_data()
    {
        QTest::addColumn<bool>("stall");
        QTest::addColumn<TransportError::Kind>("kind");
        QTest::addColumn<int>("boundMs");
        // Allowance in milliseconds for a busy machine. For the dropped connection it is the whole
        // bound, since a closed connection is to be noticed at once and not through the time-out.
        const int slack = 1500;
        QTest::newRow("headers and half the body, then silence")
            << true << TransportError::Kind::TimedOut << int(kStalledAttemptBound.count()) + slack;
        QTest::newRow("connection dropped mid-body") << false << TransportError::Kind::Failed << slack;
    }
    void brokenBodies()
    {
        QFETCH(bool, stall);
        QFETCH(TransportError::Kind, kind);
        QFETCH(int, boundMs);
        FakeServer fake;
        // The conditional below names one of two members and assigns to it, so a row sets either
        // stall or drop and leaves the other as it was.
        FakeReply reply = FakeReply::json(QByteArray(4000, 'x'));
        (stall ? reply.stall : reply.drop) = true;
        fake.on("GET", "/body", reply);
        HttpRequest request;
        request.url = fake.url(QStringLiteral("body"));
        request.idleTimeout = kTestIdleTimeout;
        CurlTransport transport;
        QElapsedTimer timer;
        timer.start();
        const auto result = transport.send(request);
        // Read once, directly after send(), so the checks do not add to it and a failure message
        // shows the very number that was compared.
        const qint64 elapsed = timer.elapsed();
        QVERIFY(!result.hasValue());
        QCOMPARE(result.error().kind, kind);
        QVERIFY2(elapsed < boundMs, qPrintable(QString::number(elapsed)));
    }

    // The bearer token goes only back to the address it was sent to; https never hands over to http.
    void redirects_data()
    {
        QTest::addColumn<bool>("secure"); // the first address is https
        QTest::addColumn<QString>("location"); // %1 is the other server's port
        QTest::addColumn<bool>("toOther"); // the redirect leads to the other server
        QTest::addColumn<int>("outcome"); // 0 reached with Authorization, 1 reached without, 2 refused
        QTest::newRow("same address") << false << QStringLiteral("/landing") << false << 0;
        // A different port is a different address, even on the same host, so the token is dropped
        // while the redirect is still followed.
        QTest::newRow("same host, other port") << false << QStringLiteral("http://127.0.0.1:%1/landing") << true << 1;
        QTest::newRow("other host") << false << QStringLiteral("http://localhost:%1/landing") << true << 1;
        QTest::newRow("https, same address") << true << QStringLiteral("/landing") << false << 0;
        // The target would answer, but the step down from https ends the request with Refused.
        QTest::newRow("https to http") << true << QStringLiteral("http://127.0.0.1:%1/landing") << true << 2;
        QTest::newRow("ftp") << false << QStringLiteral("ftp://127.0.0.1:%1/file") << true << 2;
    }
    void redirects()
    {
        QFETCH(bool, secure);
        QFETCH(QString, location);
        QFETCH(bool, toOther);
        QFETCH(int, outcome);
        // Started for every row, also those that stay on the origin, because its port goes into
        // the location and its record shows whether it was contacted.
        FakeServer other;
        other.on("GET", "/landing", FakeReply::json("{}"));
        // https() hands out a unique_ptr, so the plain server is made the same way to give both
        // branches one type.
        std::unique_ptr<FakeServer> origin = secure ? FakeServer::https() : std::make_unique<FakeServer>();
        // Puts the other server's port in for %1; a location without the marker keeps its text.
        origin->on("GET", "/away", FakeReply::redirect(location.arg(other.port()).toUtf8()));
        // Both servers answer /landing, so a redirect that went to the wrong one would still
        // succeed; the request record checked at the end tells them apart.
        origin->on("GET", "/landing", FakeReply::json("{}"));

        // The transport is given the origin's own certificate so that the https rows can connect
        // to the fake server.
        CurlTransport transport(origin->certificatePem());
        HttpRequest request;
        request.url = origin->url(QStringLiteral("away"));
        request.setHeader("Authorization", "Bearer secret");
        const auto result = transport.send(request);

        const FakeServer &landing = toOther ? other : *origin;
        if (outcome == 2) {
            QVERIFY(!result.hasValue());
            QCOMPARE(result.error().kind, TransportError::Kind::Refused);
            // The refusal must come before a connection: the other server has seen no request at
            // all, so no header reached it.
            QVERIFY(other.requests().isEmpty());
            return;
        }
        // The message may be evaluated even when the check passes, and then there is no error to
        // read, hence the inner test.
        QVERIFY2(result.hasValue(), qPrintable(result ? QString() : result.error().detail));
        QCOMPARE(result->status, 200);
        const auto arrived = landing.requests("GET", "/landing");
        QCOMPARE(arrived.size(), 1);
        // A missing header reads as an empty array, which is what outcome 1 expects.
        QCOMPARE(arrived.at(0).header("Authorization"), outcome == 0 ? QByteArray("Bearer secret") : QByteArray());
    }
};

// No window or widget is used here, so the main without a GUI is enough.
VELMORA_TEST_GUILESS_MAIN(TestCurlTransport)
#include "tst_CurlTransport.moc"

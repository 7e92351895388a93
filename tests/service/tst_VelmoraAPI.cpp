/*
 * Drives VelmoraAPI against a local fake HTTP server and checks both sides of each exchange: the
 * request that arrived and the outcome the caller gets. Most tests follow one path: register
 * replies on the fake, make the call, reduce the result to a short word such as "ok", "decoding"
 * or "http 404 ..." and then inspect the recorded requests. callEndpoint() and answerEverything()
 * let one test run over the whole set of calls. Replies must be registered before the call, and
 * each test or table row builds its own service, so recordings never mix.
 */
#include "service/VelmoraAPI.h"
#include "support/FakeVelmoraService.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QTest>

#include <stop_token>

using namespace velmora;
using velmora::test::FakeReply;
using velmora::test::FakeVelmoraService;
using velmora::test::RecordedRequest;
using namespace std::chrono_literals;

namespace {

// What a test allows beyond the bound it states, for a loaded machine.
constexpr std::chrono::milliseconds kSlack { 1500 };

// Stands in for the checkers' plan and answer records: the client decodes whatever type it is given.
struct SavedCount
{
    // Required in the JSON, so the zero is only what remains when decoding fails.
    qint64 saved = 0;
    // A record is returned in either case, so the return value cannot tell a failure. That has to
    // be kept by the reader, which is why the type check comes before the member is read.
    static SavedCount fromJson(const JsonReader &in)
    {
        SavedCount count;
        if (in.expectObject())
            count.saved = in["saved"].required<qint64>();
        return count;
    }
};

// Names each client call so that tables and loops can choose one. A new value also needs a case in
// callEndpoint(), an entry in kAllEndpoints, a reply in answerEverything() and a row in the
// request table.
enum class Endpoint {
    DeviceCode,
    DeviceToken,
    AscPlan,
    AscReports,
    UploadSlot,
    RanksPlan,
    SendRanks,
    SuggestionsPlan,
    SendSuggestions,
    LookupsPlan,
    SendLookups,
};

// Calls one endpoint and returns "ok" or the failure.
QString callEndpoint(const VelmoraAPI &api, Endpoint endpoint, std::stop_token stop = {})
{
    using test::outcomeText;
    // There is no default branch, so a compiler can warn about a value without a case. Such a
    // value would fall through to the empty text below, which no test takes for "ok".
    switch (endpoint) {
    case Endpoint::DeviceCode:
        // The space and the slash in the name show that the JSON body carries them as they are,
        // without URL or slash escaping.
        return outcomeText(api.requestDeviceCode(QStringLiteral("Ann laptop/2"), stop));
    case Endpoint::DeviceToken:
        return outcomeText(api.pollDeviceToken(QStringLiteral("dev/code 1"), stop));
    case Endpoint::AscPlan:
        return outcomeText(api.ascPlan(stop));
    case Endpoint::AscReports:
        // The keys are out of alphabetical order and the slash is escaped, so parsing and writing
        // this body again would change its bytes. That makes it a good probe for a body that must
        // pass through untouched.
        return outcomeText(api.sendASCReports(R"({"z":1,"a":"x\/y"})", stop));
    case Endpoint::UploadSlot:
        // Five bytes, which the slot request is expected to announce as {"bytes":5}. A successful
        // upload makes two requests, unlike the other calls.
        return outcomeText(api.upload("12345", stop));
    case Endpoint::RanksPlan:
        return outcomeText(api.ranksPlan<SavedCount>(QStringLiteral("2024-03-09"), stop));
    case Endpoint::SendRanks:
        return outcomeText(api.sendRanks<SavedCount>(R"({"ranks":[]})", stop));
    case Endpoint::SuggestionsPlan:
        return outcomeText(api.suggestionsPlan<SavedCount>(stop));
    case Endpoint::SendSuggestions:
        return outcomeText(api.sendSuggestions<SavedCount>(R"({"results":[]})", stop));
    case Endpoint::LookupsPlan:
        return outcomeText(api.lookupsPlan<SavedCount>(stop));
    case Endpoint::SendLookups:
        return outcomeText(api.sendLookups<SavedCount>(R"({"finished":true})", stop));
    }
    return {};
}

// Kept by hand next to the enum. The loops over it would silently skip a value missing here.
const QList<Endpoint> kAllEndpoints { Endpoint::DeviceCode, Endpoint::DeviceToken, Endpoint::AscPlan,
    Endpoint::AscReports, Endpoint::UploadSlot, Endpoint::RanksPlan, Endpoint::SendRanks, Endpoint::SuggestionsPlan,
    Endpoint::SendSuggestions, Endpoint::LookupsPlan, Endpoint::SendLookups };

// Every endpoint answered with a body its record accepts.
void answerEverything(FakeVelmoraService &service)
{
    // The fake is held by reference, so the replies land in the service passed in and last as long
    // as it does.
    auto &fake = service.server();
    fake.on("POST", "/api/v1/device/code", FakeReply::json(service.deviceCodeJson()));
    fake.on("POST", "/api/v1/device/token", FakeVelmoraService::pollApproved());
    // An empty object is enough for the sync plan and for the reports answer, because their
    // top-level members may be missing.
    fake.on("GET", "/api/v1/asc/plan", FakeReply::json("{}"));
    fake.on("POST", "/api/v1/asc/reports", FakeReply::json("{}"));
    service.acceptUploads();
    // These calls decode into SavedCount, which insists on "saved", so an empty object would fail
    // here.
    for (const char *path : { "/api/v1/ranks/plan", "/api/v1/suggestions/plan", "/api/v1/lookups/plan" })
        fake.on("GET", path, FakeReply::json(R"({"saved":1})"));
    for (const char *path : { "/api/v1/ranks", "/api/v1/suggestions", "/api/v1/lookups" })
        fake.on("POST", path, FakeReply::json(R"({"saved":1})"));
}

// Lists the header names of a request in lower case and sorted, so a test can compare the complete
// set whatever order they were sent in. Host and Content-Length are left out because they belong
// to HTTP itself and not to what the client chose to send.
QByteArrayList headerNames(const RecordedRequest &request)
{
    QByteArrayList names;
    for (const auto &header : request.headers) {
        const QByteArray name = header.first.toLower();
        if (name != "host" && name != "content-length")
            names.append(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Lets the enum be stored in a QVariant, which is how test columns hold their values. The macro
// has to stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(Endpoint)

class TestVelmoraAPI : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsEachEndpointAsTheServiceExpects_data()
    {
        QTest::addColumn<Endpoint>("endpoint");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        // False for the two device calls even though the client under test holds a token: signing
        // in is what produces a token, so these calls never carry one.
        QTest::addColumn<bool>("authorized");

        QTest::newRow("device code") << Endpoint::DeviceCode << QByteArray("POST")
                                     << QByteArray("/api/v1/device/code")
                                     << QByteArray(R"({"device_name":"Ann laptop/2"})") << false;
        QTest::newRow("token poll") << Endpoint::DeviceToken << QByteArray("POST") << QByteArray("/api/v1/device/token")
                                    << QByteArray(R"({"device_code":"dev/code 1"})") << false;
        QTest::newRow("sync plan") << Endpoint::AscPlan << QByteArray("GET") << QByteArray("/api/v1/asc/plan")
                                   << QByteArray() << true;
        // The expected body equals the literal in callEndpoint() byte for byte, including the key
        // order and the escaped slash.
        QTest::newRow("reports, caller's bytes unchanged")
            << Endpoint::AscReports << QByteArray("POST") << QByteArray("/api/v1/asc/reports")
            << QByteArray(R"({"z":1,"a":"x\/y"})") << true;
        // Describes the first of the upload's two requests. The caller's five bytes do not appear
        // in it, only their number.
        QTest::newRow("upload slot") << Endpoint::UploadSlot << QByteArray("POST") << QByteArray("/api/v1/asc/uploads")
                                     << QByteArray(R"({"bytes":5})") << true;
        QTest::newRow("ranks plan, the only query") << Endpoint::RanksPlan << QByteArray("GET")
                                                    << QByteArray("/api/v1/ranks/plan?day=2024-03-09") << QByteArray()
                                                    << true;
        QTest::newRow("ranks") << Endpoint::SendRanks << QByteArray("POST") << QByteArray("/api/v1/ranks")
                               << QByteArray(R"({"ranks":[]})") << true;
        QTest::newRow("suggestions plan") << Endpoint::SuggestionsPlan << QByteArray("GET")
                                          << QByteArray("/api/v1/suggestions/plan") << QByteArray() << true;
        QTest::newRow("suggestions") << Endpoint::SendSuggestions << QByteArray("POST")
                                     << QByteArray("/api/v1/suggestions") << QByteArray(R"({"results":[]})") << true;
        QTest::newRow("lookups plan") << Endpoint::LookupsPlan << QByteArray("GET") << QByteArray("/api/v1/lookups/plan")
                                      << QByteArray() << true;
        QTest::newRow("lookups") << Endpoint::SendLookups << QByteArray("POST") << QByteArray("/api/v1/lookups")
                                 << QByteArray(R"({"finished":true})") << true;
    }
    void sendsEachEndpointAsTheServiceExpects()
    {
        QFETCH(Endpoint, endpoint);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(bool, authorized);

        FakeVelmoraService service;
        answerEverything(service);
        // The outcome is checked first. If the call had failed, the comparisons below would only
        // describe a symptom.
        QCOMPARE(callEndpoint(service.api(), endpoint), QStringLiteral("ok"));

        const auto sent = service.server().requests();
        QVERIFY(!sent.isEmpty());
        // The upload records a POST and then a PUT, so the first request is the one the table
        // describes. For the other calls it is the sole one.
        const RecordedRequest &request = sent.first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        // The test never sets this text itself. It is what the client built by service.api() is
        // expected to send, so the helper and this line have to agree.
        QCOMPARE(request.header("X-Velmora-Client"), QByteArray("1.0 (1); Test OS 1"));
        // A request without a body must not name a content type, so for the GET rows the expected
        // value is empty.
        QCOMPARE(request.header("Content-Type"), body.isEmpty() ? QByteArray() : QByteArray("application/json"));
        QCOMPARE(request.header("Authorization"), authorized ? QByteArray("Bearer test-token") : QByteArray());
        // An empty value and a missing header compare as equal above. Asking for presence as well
        // makes sure the header is truly left out and not sent blank.
        QCOMPARE(request.hasHeader("Authorization"), authorized);
    }

    // Without a token the calls still go out and succeed against the fake, so being signed out is
    // not an error on the client's side. Only the header is missing.
    void signedOutClientSendsNoAuthorization()
    {
        FakeVelmoraService service;
        answerEverything(service);
        for (Endpoint endpoint : kAllEndpoints)
            QCOMPARE(callEndpoint(service.signedOutApi(), endpoint), QStringLiteral("ok"));
        // Looks at each recorded request, so the PUT of the upload is covered along with the API
        // calls. On failure the message is the target, which tells the call.
        for (const RecordedRequest &request : service.server().requests())
            QVERIFY2(!request.hasHeader("Authorization"), request.target.constData());
    }

    void tokenIsSentVerbatim()
    {
        FakeVelmoraService service;
        answerEverything(service);
        // Plus, slash, equals sign and space would all change under percent or form encoding. The
        // header must show them exactly as given.
        const QString token = QStringLiteral("a.b-c_d+e/f=g h");
        QCOMPARE(test::outcomeText(service.api(token).ascPlan()), QStringLiteral("ok"));
        QCOMPARE(service.server().requests().first().header("Authorization"), QByteArray("Bearer a.b-c_d+e/f=g h"));
    }

    void baseAddressKeepsItsPathPrefix_data()
    {
        // Resolving a relative path against "velmora" without a trailing slash would normally
        // replace that last segment. Both spellings must lead to /velmora/api/v1/..., so the
        // client has to join the paths in a way that keeps the prefix.
        QTest::addColumn<QString>("prefix");
        QTest::newRow("with trailing slash") << QStringLiteral("velmora/");
        QTest::newRow("without trailing slash") << QStringLiteral("velmora");
    }
    void baseAddressKeepsItsPathPrefix()
    {
        QFETCH(QString, prefix);
        FakeVelmoraService service;
        service.server().on("GET", "/velmora/api/v1/asc/plan", FakeReply::json("{}"));
        // The client is built by hand here because the helper offers no way to pass a different
        // base address in these tests.
        VelmoraAPI api(service.server().url(prefix), std::nullopt, service.transport(), QStringLiteral("h"));
        QCOMPARE(test::outcomeText(api.ascPlan()), QStringLiteral("ok"));
        QCOMPARE(service.server().requests().first().target, QByteArray("/velmora/api/v1/asc/plan"));
    }

    // The shared status check of the plain calls, shown on the sync plan and a check upload.
    void plainCallsMapStatuses_data()
    {
        QTest::addColumn<Endpoint>("endpoint");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        QTest::newRow("200") << Endpoint::AscPlan << 200 << QByteArray("{}") << QStringLiteral("ok");
        // A plain call takes 201 as success and goes on to decode the body. The token poll is
        // stricter about this, as its own table shows.
        QTest::newRow("201 passes and decodes") << Endpoint::SendRanks << 201 << QByteArray(R"({"saved":2})")
                                                << QStringLiteral("ok");
        // 204 passes the status check, but an empty body is not JSON, so the call fails one step
        // later with a decoding failure and not with an http one.
        QTest::newRow("204 with empty body does not decode")
            << Endpoint::AscPlan << 204 << QByteArray() << QStringLiteral("decoding");
        QTest::newRow("2xx not matching the record") << Endpoint::SendRanks << 200 << QByteArray(R"({"saved":"2"})")
                                                     << QStringLiteral("decoding");
        // 401 and 413 have outcomes of their own, and the message in the body is dropped. Other
        // refusals in this table keep status and message.
        QTest::newRow("401 ignores the body") << Endpoint::AscPlan << 401 << QByteArray(R"({"error":"expired"})")
                                              << QStringLiteral("unauthorized");
        QTest::newRow("413 ignores the body") << Endpoint::SendLookups << 413 << QByteArray(R"({"error":"big"})")
                                              << QStringLiteral("tooLarge");
        QTest::newRow("400 with message") << Endpoint::AscPlan << 400 << QByteArray(R"({"message":"Bad day"})")
                                          << QStringLiteral("http 400 Bad day");
        QTest::newRow("404") << Endpoint::SendRanks << 404 << QByteArray(R"({"error":"No such app"})")
                             << QStringLiteral("http 404 No such app");
        // 429 gets no special treatment in a plain call: it is an ordinary http failure whose
        // message comes from the body.
        QTest::newRow("429 from the code request") << Endpoint::DeviceCode << 429 << QByteArray(R"({"error":"slow"})")
                                                   << QStringLiteral("http 429 slow");
        QTest::newRow("500 plain text") << Endpoint::AscReports << 500 << QByteArray("Internal error")
                                        << QStringLiteral("http 500 Internal error");
        // The expected text ends in a space because the status is followed by an empty message.
        QTest::newRow("503 empty body") << Endpoint::AscPlan << 503 << QByteArray() << QStringLiteral("http 503 ");
    }
    void plainCallsMapStatuses()
    {
        QFETCH(Endpoint, endpoint);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);

        FakeVelmoraService service;
        // The same answer is placed on every path the table can reach, since a row calls just one
        // of them. A row for another endpoint needs its path added here.
        for (const char *path : { "/api/v1/ranks", "/api/v1/lookups", "/api/v1/device/code", "/api/v1/asc/reports" })
            service.server().on("POST", path, FakeReply::json(body, status));
        service.server().on("GET", "/api/v1/asc/plan", FakeReply::json(body, status));

        QCOMPARE(callEndpoint(service.api(), endpoint), expected);
    }

    void tokenPollMapsStatuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        QTest::newRow("approved") << 200 << QByteArray(R"({"token":"t"})") << QStringLiteral("approved");
        QTest::newRow("200 without token") << 200 << QByteArray(R"({"email":"a@b"})") << QStringLiteral("decoding");
        // The poll accepts 200 and nothing else as an approval. Even with a usable token in the
        // body, 201 is a bad response.
        QTest::newRow("201 is not an answer") << 201 << QByteArray(R"({"token":"t"})") << QStringLiteral("badResponse");
        QTest::newRow("pending") << 400 << QByteArray(R"({"error":"authorization_pending"})")
                                 << QStringLiteral("pending");
        // The word is found in an error member, in a message member or as the bare body, the same
        // places an error message is read from.
        QTest::newRow("pending as bare text") << 400 << QByteArray("authorization_pending") << QStringLiteral("pending");
        QTest::newRow("pending as message") << 400 << QByteArray(R"({"message":"authorization_pending"})")
                                            << QStringLiteral("pending");
        QTest::newRow("slow down") << 400 << QByteArray(R"({"error":"slow_down"})") << QStringLiteral("slowDown");
        QTest::newRow("denied") << 400 << QByteArray(R"({"error":"access_denied"})") << QStringLiteral("denied");
        QTest::newRow("expired") << 400 << QByteArray(R"({"error":"expired_token"})") << QStringLiteral("expired");
        // The words are compared exactly. A different letter case makes it an unknown word, which
        // ends as a plain http failure carrying the text as sent.
        QTest::newRow("word in other letter case") << 400 << QByteArray(R"({"error":"Slow_Down"})")
                                                   << QStringLiteral("http 400 Slow_Down");
        QTest::newRow("unknown word") << 400 << QByteArray(R"({"error":"invalid_grant"})")
                                      << QStringLiteral("http 400 invalid_grant");
        // The status decides before the word does: a 401 ends the sign-in as unauthorized although
        // its body says the approval is still pending.
        QTest::newRow("401") << 401 << QByteArray(R"({"error":"authorization_pending"})")
                             << QStringLiteral("unauthorized");
        QTest::newRow("413") << 413 << QByteArray() << QStringLiteral("tooLarge");
        QTest::newRow("500") << 500 << QByteArray(R"({"error":"down"})") << QStringLiteral("http 500 down");
    }
    void tokenPollMapsStatuses()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);

        FakeVelmoraService service;
        service.server().on("POST", "/api/v1/device/token", FakeReply::json(body, status));
        const auto poll = service.api().pollDeviceToken(QStringLiteral("code"));
        QString outcome;
        if (!poll) {
            outcome = test::failureText(poll.error());
        } else {
            // Indexed by the numeric value of the kind, so the names must stand in the order of
            // TokenPoll::Kind. Adding or moving a kind there means changing this list too.
            static const char *const names[] = { "approved", "pending", "slowDown", "denied", "expired" };
            outcome = QString::fromLatin1(names[int(poll->kind)]);
            // Pins both directions: an approved poll has a token, and the other kinds never do.
            // Callers may read the token on approval without a further check.
            QCOMPARE(poll->token.has_value(), poll->kind == TokenPoll::Kind::Approved);
        }
        QCOMPARE(outcome, expected);
    }

    void errorMessageRule_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        // The opening tags take 12 characters, so the cut at 200 keeps them and 188 of the 300 x.
        // The text is plain ASCII, so bytes and characters agree and left(200) gives the expected
        // value.
        const QByteArray html = "<html><body>" + QByteArray(300, 'x') + "</body></html>";
        QTest::newRow("error wins") << QByteArray(R"({"error":"E","message":"M"})") << QStringLiteral("E");
        // Being present as text is what counts, not having content. The empty error is used and
        // the message next to it is ignored.
        QTest::newRow("empty error still wins") << QByteArray(R"({"error":"","message":"M"})") << QString();
        QTest::newRow("message") << QByteArray(R"({"message":"M","code":7})") << QStringLiteral("M");
        QTest::newRow("null error falls to message") << QByteArray(R"({"error":null,"message":"M"})")
                                                     << QStringLiteral("M");
        // A number is not accepted as a message and is not converted either. The whole body is
        // shown instead, as for an object without either key.
        QTest::newRow("numeric error is raw text") << QByteArray(R"({"error":42})") << QStringLiteral(R"({"error":42})");
        QTest::newRow("object without either key") << QByteArray(R"({"detail":"D"})")
                                                   << QStringLiteral(R"({"detail":"D"})");
        QTest::newRow("array is raw text") << QByteArray(R"(["error"])") << QStringLiteral(R"(["error"])");
        QTest::newRow("html cut to 200 characters") << html << QString::fromLatin1(html.left(200));
        // Each of the two bad bytes turns into one replacement character, and the readable text
        // around them survives.
        QTest::newRow("invalid UTF-8 becomes replacement characters")
            << QByteArray("bad \xff\xfe end") << QStringLiteral("bad \uFFFD\uFFFD end");
        QTest::newRow("empty body") << QByteArray() << QString();
        // 199 letters plus an accented e make 200 characters but 201 code units. The cut keeps the
        // accent and drops the three z, which a cut by code units would not do: it would leave a
        // bare e.
        const QString accented = QString(199, u'a') + QStringLiteral("e\u0301") + QStringLiteral("zzz");
        QTest::newRow("a combining accent stays with its letter")
            << accented.toUtf8() << QString(199, u'a') + QStringLiteral("e\u0301");
        // One flag is four UTF-16 units, so the expected 200 flags are 800 units long. The limit
        // counts visible characters.
        const QString flag = QStringLiteral("\U0001F1EB\U0001F1F7");
        QTest::newRow("flags count as one character each") << flag.repeated(201).toUtf8() << flag.repeated(200);
    }
    void errorMessageRule()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QCOMPARE(VelmoraAPI::errorMessage(body), expected);
    }

    void uploadPostsThenPutsTheGzipBytes()
    {
        FakeVelmoraService service;
        service.acceptUploads("uploads/sales-1.gz");
        // The hex part gives 10 bytes and 2000 zero bytes follow, hence the 2010 in the slot
        // request. The zeros would expose code that treats the body as a C string and stops at the
        // first one.
        const QByteArray gzip = QByteArray::fromHex("1f8b0800000000000003") + QByteArray(2000, '\0');

        const auto path = service.api().upload(gzip);
        QVERIFY2(path, qPrintable(test::outcomeText(path)));
        // The result is the path from the slot answer, not the address the bytes went to. Callers
        // refer to the upload by this path later on.
        QCOMPARE(*path, QStringLiteral("uploads/sales-1.gz"));

        const auto sent = service.server().requests();
        // The order is fixed: the address for the PUT is known only from the answer to the POST,
        // so the slot request has to come first.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].method, QByteArray("POST"));
        QCOMPARE(sent[0].body, QByteArray(R"({"bytes":2010})"));
        QCOMPARE(sent[0].header("Authorization"), QByteArray("Bearer test-token"));
        QCOMPARE(sent[1].method, QByteArray("PUT"));
        QCOMPARE(sent[1].target, QByteArray(FakeVelmoraService::kTransferPath));
        QCOMPARE(sent[1].body, gzip);
        // The storage address gets the bytes and their type, and nothing of ours.
        QCOMPARE(headerNames(sent[1]), QByteArrayList { "content-type" });
        // The slot request is JSON, while the transfer names the type of the bytes themselves.
        QCOMPARE(sent[1].header("Content-Type"), QByteArray("application/gzip"));
    }

    // Zero bytes are not a shortcut: the client still asks for a slot, announces a size of 0 and
    // makes a transfer with an empty body.
    void emptyUploadStillAsksForASlot()
    {
        FakeVelmoraService service;
        service.acceptUploads();
        QVERIFY(service.api().upload(QByteArray()));
        QCOMPARE(service.server().requests().first().body, QByteArray(R"({"bytes":0})"));
        QCOMPARE(service.transfers().size(), 1);
        QCOMPARE(service.transfers().first().body, QByteArray());
    }

    void unusableSlotFailsBeforeAnyTransfer_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QString>("expected");
        // The record decodes, since an empty text is still a text. The address is refused only
        // afterwards, which is why this ends as a bad response and not as a decoding failure.
        QTest::newRow("empty address") << QByteArray(R"({"path":"p","upload_url":""})") << QStringLiteral("badResponse");
        QTest::newRow("not an address") << QByteArray(R"({"path":"p","upload_url":"not a url at all"})")
                                        << QStringLiteral("badResponse");
        // There is no base to resolve it against: a slot must give a complete address and is not
        // completed with the service's own host.
        QTest::newRow("relative address") << QByteArray(R"({"path":"p","upload_url":"/storage/x"})")
                                          << QStringLiteral("badResponse");
        QTest::newRow("not a web address") << QByteArray("{\"path\":\"p\",\"upload_url\":\"file:///etc/passwd\"}")
                                           << QStringLiteral("badResponse");
        // Plain http is accepted for the fake's own loopback address, as the other upload tests
        // show, but not for another host. Report bytes must not cross a network unencrypted.
        QTest::newRow("plain http to another host") << QByteArray("{\"path\":\"p\",\"upload_url\":\"http:\\/\\/storage.example\\/u\\/1?sig=x\"}")
                                                    << QStringLiteral("badResponse");
        // The host merely begins with a loopback address. Comparing by prefix would let it
        // through, so the host has to be matched as a whole.
        QTest::newRow("plain http to a look-alike") << QByteArray("{\"path\":\"p\",\"upload_url\":\"http:\\/\\/127.0.0.1.nip.io\\/u\\/1\"}")
                                                    << QStringLiteral("badResponse");
        // The address alone would do for a transfer, but without a path the caller would have
        // nothing to refer to afterwards, so decoding already fails.
        QTest::newRow("no path") << QByteArray("{\"upload_url\":\"http://127.0.0.1:1/x\"}") << QStringLiteral("decoding");
        QTest::newRow("no address") << QByteArray(R"({"path":"p"})") << QStringLiteral("decoding");
        QTest::newRow("slot refused") << QByteArray(R"({"error":"Too big"})") << QStringLiteral("http 400 Too big");
    }
    void unusableSlotFailsBeforeAnyTransfer()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QString, expected);
        FakeVelmoraService service;
        // Derives the status from the expected text: rows that expect an http failure are answered
        // with 400, the rest with 200. A row for another status would need a column of its own.
        const int status = expected.startsWith(u"http") ? 400 : 200;
        service.server().on("POST", "/api/v1/asc/uploads", FakeReply::json(slot, status));
        // Answers a PUT to any path with success. Should the client start a transfer to this
        // server after all, it would go through and be counted below, instead of failing for some
        // unrelated reason.
        service.server().onPrefix("PUT", "/", [](const RecordedRequest &) { return FakeReply::text({}, 200); });
        QCOMPARE(test::outcomeText(service.api().upload("gz")), expected);
        // One request means the slot was asked for and nothing followed.
        QCOMPARE(service.server().requests().size(), 1);
    }

    // Every refusal of the transfer is http with the storage's status, 401 and 413 included.
    void transferMapsStatuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("200") << 200 << QByteArray() << QStringLiteral("ok");
        QTest::newRow("204") << 204 << QByteArray() << QStringLiteral("ok");
        // Our token is not part of the transfer, so a 401 from the storage says nothing about the
        // sign-in. Reporting it as unauthorized could make a caller discard a valid token.
        QTest::newRow("401 is not unauthorized") << 401 << QByteArray(R"({"error":"Signature"})")
                                                 << QStringLiteral("http 401 Signature");
        QTest::newRow("403 with xml") << 403 << QByteArray("<Error>AccessDenied</Error>")
                                      << QStringLiteral("http 403 <Error>AccessDenied</Error>");
        QTest::newRow("413 is not too large") << 413 << QByteArray(R"({"message":"Too big"})")
                                              << QStringLiteral("http 413 Too big");
        QTest::newRow("500") << 500 << QByteArray() << QStringLiteral("http 500 ");
    }
    void transferMapsStatuses()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        FakeVelmoraService service;
        // The slot answer points back at the same fake server. The path must equal kTransferPath,
        // where the PUT reply is registered below, or the transfer would find no reply.
        const QByteArray target = service.server().url(QStringLiteral("storage/upload-target")).toEncoded();
        service.server().on("POST", "/api/v1/asc/uploads",
            FakeReply::json(R"({"path":"p","upload_url":")" + target + R"("})"));
        service.server().on("PUT", FakeVelmoraService::kTransferPath, FakeReply::text(body, status));
        QCOMPARE(test::outcomeText(service.api().upload("gz")), expected);
    }

    void stopDuringTheTransferIsCancellation()
    {
        FakeVelmoraService service;
        std::stop_source stop;
        const QByteArray target = service.server().url(QStringLiteral("storage/slow")).toEncoded();
        service.server().on("POST", "/api/v1/asc/uploads",
            FakeReply::json(R"({"path":"p","upload_url":")" + target + R"("})"));
        // The stop is requested from inside the handler, so it is certain that the PUT has already
        // arrived. The reply then hangs, which leaves cancellation as the way for the call to end
        // early.
        service.server().on("PUT", "/storage/slow", [&stop](const RecordedRequest &) {
            stop.request_stop();
            FakeReply reply = FakeReply::text({}, 200);
            reply.hang = true;
            return reply;
        });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(test::outcomeText(service.api().upload("gz", stop.get_token())), QStringLiteral("cancelled"));
        // A wide bound, meant to tell a prompt cancellation from waiting out a time-out, not to
        // measure speed.
        QVERIFY(timer.elapsed() < 10000);
        // Lets go of the reply that is still held open, so the fake can shut down at the end of
        // the test.
        service.server().releaseHangs();
    }

    // A body that starts and then stops. The client never retries: the call ends as unreachable within
    // the idle time-out plus libcurl's speed window, with the sentence of what happened.
    void brokenBodies_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("boundMs");
        // A stalled body can only be noticed by waiting, so its bound includes the time-out. A
        // dropped connection is seen at once and gets the slack alone.
        const int stalled = int((test::kStalledAttemptBound + kSlack).count());
        const int dropped = int(kSlack.count());
        const QString timedOut = QStringLiteral("The request timed out.");
        const QString lost = QStringLiteral("The network connection was lost.");
        QTest::newRow("plan, stalled") << QByteArray("GET") << QByteArray("/api/v1/asc/plan") << true << timedOut << stalled;
        QTest::newRow("plan, dropped") << QByteArray("GET") << QByteArray("/api/v1/asc/plan") << false << lost << dropped;
        QTest::newRow("reports answer, dropped") << QByteArray("POST") << QByteArray("/api/v1/asc/reports") << false << lost << dropped;
        // The PUT rows send the broken answer from the storage address, after a slot request that
        // went well. This shows that the transfer follows the same rules as the API calls.
        QTest::newRow("upload address, stalled") << QByteArray("PUT") << QByteArray("/storage/put") << true << timedOut << stalled;
        QTest::newRow("upload address, dropped") << QByteArray("PUT") << QByteArray("/storage/put") << false << lost << dropped;
    }
    void brokenBodies()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(bool, stall);
        QFETCH(QString, message);
        QFETCH(int, boundMs);
        FakeVelmoraService service;
        // Shortens the idle time-out for the test. It has to be set before the client makes its
        // call, or the stalled rows would wait for the normal one.
        service.capIdleTimeout(test::kTestIdleTimeout);
        const QByteArray target = service.server().url(QStringLiteral("storage/put")).toEncoded();
        // Registered for each row, though only the PUT rows need it to learn where to send their
        // bytes.
        service.server().on("POST", "/api/v1/asc/uploads", FakeReply::json(R"({"path":"p","upload_url":")" + target + R"("})"));
        FakeReply broken = FakeReply::json(QByteArray(4000, ' '));
        (stall ? broken.stall : broken.drop) = true;
        service.server().on(method, path, broken);

        const VelmoraAPI api = service.api();
        QElapsedTimer timer;
        timer.start();
        // The three calls return different result types, so the failure is copied out into one
        // variable and checked in one place below.
        std::optional<VelmoraFailure> failure;
        if (method == "PUT") {
            auto result = api.upload("gz");
            QVERIFY(!result);
            failure = result.error();
        } else if (method == "POST") {
            auto result = api.sendASCReports("{}");
            QVERIFY(!result);
            failure = result.error();
        } else {
            auto result = api.ascPlan();
            QVERIFY(!result);
            failure = result.error();
        }
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(test::failureText(*failure), QStringLiteral("unreachable"));
        // Both kinds of breakage count as unreachable, so the sentence is what tells a time-out
        // from a lost connection.
        QCOMPARE(failure->serviceError()->message, message);
        QVERIFY2(elapsed < boundMs, qPrintable(QString::number(elapsed)));
        // Counts the requests that reached the broken address. A second one would be a retry,
        // which could also send a report twice.
        QCOMPARE(service.server().count(method, path), 1);
    }

    // The service redirecting a request that carries its bearer token: the token stays with the
    // service's own address, and an https service never hands over to http.
    void redirectsKeepTheTokenHome_data()
    {
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("location"); // %1 is the other server's port
        QTest::addColumn<QString>("outcome"); // "token", "no token", or the failure
        QTest::newRow("same address") << false << QStringLiteral("/elsewhere") << QStringLiteral("token");
        // The port is part of the address: the same host on another port is someone else, and the
        // request arrives there without the token.
        QTest::newRow("same host, other port") << false << QStringLiteral("http://127.0.0.1:%1/elsewhere") << QStringLiteral("no token");
        // Both names normally lead to the same machine, but the comparison goes by the name in the
        // address, so the token is left off.
        QTest::newRow("other host") << false << QStringLiteral("http://localhost:%1/elsewhere") << QStringLiteral("no token");
        // Here the redirect itself is refused, and the call fails instead of going on without a
        // token.
        QTest::newRow("https to http") << true << QStringLiteral("http://127.0.0.1:%1/elsewhere") << QStringLiteral("unreachable");
    }
    void redirectsKeepTheTokenHome()
    {
        QFETCH(bool, secure);
        QFETCH(QString, location);
        QFETCH(QString, outcome);
        test::FakeServer other;
        // The other server always speaks plain http, so the https row gives a real step down from
        // an encrypted to an unencrypted address.
        std::unique_ptr<test::FakeServer> service = secure ? test::FakeServer::https() : std::make_unique<test::FakeServer>();
        const QByteArray plan = R"({"apps":[]})";
        other.on("GET", "/elsewhere", FakeReply::json(plan));
        service->on("GET", "/elsewhere", FakeReply::json(plan));
        // The port is known only once the other server exists, so it is filled in here. 307 keeps
        // the method, so the second request is again a GET.
        service->on("GET", "/api/v1/asc/plan", FakeReply::redirect(location.arg(other.port()).toUtf8(), 307));
        // Receives the fake's own certificate, since no public authority vouches for it and the
        // https row could not connect otherwise.
        CurlTransport transport(service->certificatePem());
        const VelmoraAPI api(service->url(), QString::fromLatin1(FakeVelmoraService::kToken), transport, QStringLiteral("h"));

        const auto result = api.ascPlan();
        // A location starting with a slash stays on the service. Any other one in the table leads
        // to the second server, and that decides whose recordings are searched.
        const bool home = location.startsWith(u'/');
        const auto arrived = (home ? *service : other).requests("GET", "/elsewhere");
        if (outcome != u"token" && outcome != u"no token") {
            QCOMPARE(test::outcomeText(result), outcome);
            // The failure text alone would not show whether something was sent first. The other
            // server must have seen no request at all, with or without a token.
            QVERIFY(other.requests().isEmpty());
            return;
        }
        // Without the token the redirect is still followed and its answer decoded: the header is
        // withheld but the call succeeds.
        QVERIFY(result);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.at(0).header("Authorization"),
            outcome == u"token" ? QByteArray("Bearer ") + FakeVelmoraService::kToken : QByteArray());
    }

    // Runs each call with a stop that was requested beforehand. The replies are all in place, so
    // "cancelled" cannot come from a missing answer, and the empty recording proves that the stop
    // is looked at before anything goes out.
    void stopBeforeSendingSendsNothing()
    {
        FakeVelmoraService service;
        answerEverything(service);
        std::stop_source stop;
        stop.request_stop();
        for (Endpoint endpoint : kAllEndpoints)
            QCOMPARE(callEndpoint(service.api(), endpoint, stop.get_token()), QStringLiteral("cancelled"));
        QVERIFY(service.server().requests().isEmpty());
    }

    void unreachableServiceIsUnreachable()
    {
        // Outlives the inner block, whose end destroys the fake and frees its port. What remains
        // is a well-formed address where nothing listens any more.
        QUrl closed;
        {
            FakeVelmoraService gone;
            closed = gone.baseUrl();
        }
        // Needed for its transport alone; the client below is pointed at the closed address.
        FakeVelmoraService service;
        VelmoraAPI api(closed, QStringLiteral("t"), service.transport(), QStringLiteral("h"));
        const auto plan = api.ascPlan();
        QCOMPARE(test::outcomeText(plan), QStringLiteral("unreachable"));
        // The wording for a refused connection is not pinned, only that there is a sentence to
        // show.
        QVERIFY(!plan.error().serviceError()->message.isEmpty());
    }

    void clientHeader_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full") << QStringLiteral("2.3") << QStringLiteral("118") << QStringLiteral("Debian GNU/Linux 12")
                              << QStringLiteral("2.3 (118); Debian GNU/Linux 12");
        // A missing version or build is written as 0, so the header keeps its shape of version,
        // build in brackets and system.
        QTest::newRow("no build") << QStringLiteral("2.3") << QString() << QStringLiteral("Fedora 40")
                                  << QStringLiteral("2.3 (0); Fedora 40");
        QTest::newRow("no version information") << QString() << QString() << QStringLiteral("Fedora 40")
                                                << QStringLiteral("0 (0); Fedora 40");
        // Written out unchanged, the part after the line break would be read as a header of its
        // own. The carriage return and line feed together become one space, and the rest stays on
        // the same line as harmless text.
        QTest::newRow("a line break cannot start a header")
            << QStringLiteral("1.0") << QStringLiteral("1") << QStringLiteral("Evil\r\nAuthorization: x")
            << QStringLiteral("1.0 (1); Evil Authorization: x");
    }
    void clientHeader()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        QCOMPARE(VelmoraAPI::makeClientHeader(version, build, system), expected);
    }

    void clientHeaderNamesThisSystem()
    {
        const QString header = VelmoraAPI::makeClientHeader(QStringLiteral("1.2"), QStringLiteral("7"));
        QVERIFY(header.startsWith(QStringLiteral("1.2 (7); ")));
        // The fixed beginning "1.2 (7); " is 9 characters long, so anything longer means that a
        // system name was filled in when the caller gave none. The name itself depends on the
        // machine and is not compared.
        QVERIFY(header.size() > 9);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestVelmoraAPI)
#include "tst_VelmoraAPI.moc"

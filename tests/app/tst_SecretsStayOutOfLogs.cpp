// Everything the application logs, with every category on down to debug, while it signs in, saves and
// checks a key, syncs (with refusals, failures and a large file), runs the checks and signs out against
// loopback fakes that quote back what they were sent. No secret may appear in any line.
#include "AppStateHarness.h"

#include "service/DeviceSignIn.h"
#include "support/FakeAppStore.h"
#include "support/FakeAppStoreConnect.h"
#include "support/FakeVelmoraService.h"
#include "support/TestMain.h"
#include "support/ThrowawayKey.h"
#include "sync/Gzip.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTest>
#include <QUrlQuery>

using namespace velmora;
using namespace velmora::test;

namespace {

// Qt calls a message handler on whichever thread logs, so appends from several threads can meet
// here; the mutex keeps them apart.
struct LoggedLines
{
    std::mutex mutex;
    QStringList lines;
};

LoggedLines &logged()
{
    static LoggedLines lines;
    return lines;
}

// A Qt message handler is a plain function that can't capture anything, hence the shared list
// behind logged(). The test also calls it directly with an empty context, whose null category is
// written as "default". Nothing is passed on to the previous handler, so recorded lines don't show
// in the test's output.
void recordMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    std::lock_guard lock(logged().mutex);
    logged().lines.append(QString::fromLatin1(context.category ? context.category : "default") + QStringLiteral(": ")
        + message);
}

// A real transport that remembers every credential it carried: Authorization values and the queries
// of signed storage and segment addresses.
class RecordingTransport final : public HttpTransport
{
public:
    // Credentials are noted before the request goes out, so one that is refused or cut off counts
    // too. The lock ends before the inner send, which may block for long: held across it, requests
    // from different threads would wait for each other.
    HttpResult send(const HttpRequest &request, std::stop_token stop) override
    {
        {
            std::lock_guard lock(m_mutex);
            for (const auto &[name, value] : request.headers) {
                if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
                    m_secrets.insert(QString::fromLatin1(value));
            }
            const QString path = request.url.path();
            // The secret of a signed address is in its query, kept here percent-encoded. The log
            // search looks for it in that same spelling.
            if (path.contains(u"/storage/") || path.contains(u"/segments/"))
                m_secrets.insert(request.url.query(QUrl::FullyEncoded));
        }
        return m_inner.send(request, stop);
    }
    // Gives a copy made under the lock, so the caller can walk it without holding the mutex.
    QSet<QString> secrets()
    {
        std::lock_guard lock(m_mutex);
        return m_secrets;
    }

private:
    CurlTransport m_inner;
    std::mutex m_mutex;
    QSet<QString> m_secrets;
};

// The text differs on each run and is too varied to turn up in a log line by chance. bounded(62)
// gives 0 to 61, which covers the 62 characters and never reaches the closing null of the array.
QString randomText(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]);
    return text;
}

// A gzip file above the size that goes through the upload address.
QByteArray largeReport()
{
    // Random bytes hardly compress, so the gzip file stays at about 2.1 million bytes. Left as
    // zeros, they would shrink to a few thousand and the file would no longer count as large.
    QByteArray bytes(2'100'000, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return gzipCompress(bytes);
}

// What a misbehaving peer says back: the request's Authorization header, quoted.
QByteArray quoted(const RecordedRequest &request)
{
    return "We could not accept " + request.header("Authorization") + " for " + request.target;
}

QString queryValue(const RecordedRequest &request, const QString &key)
{
    // A key that isn't in the query gives an empty string, so the comparisons in the report
    // handler just don't match.
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(key, QUrl::FullyDecoded);
}

// The service's plan spells out these same two numbers as app_store_id, so a change here has to be
// made there too.
constexpr qint64 kPal = 1111111111;
constexpr qint64 kZed = 2222222222;

} // namespace

// The one test scripts the fakes, runs the application with its log recorded, confirms from the
// fakes' request counts that the scenario took place, and only then searches the lines for the
// credentials that were carried or made up.
class TestSecretsStayOutOfLogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A rule without a level applies to all levels, so debug lines are switched on as well. It
        // must be in place before the scenario runs, or those lines would never reach the
        // recorder.
        QLoggingCategory::setFilterRules(QStringLiteral("com.quenwick.velmora.*=true"));
    }

    void noSecretInAnyLine()
    {
        const QString serviceToken = QStringLiteral("vlm_") + randomText(40);
        const QString deviceCode = randomText(32);
        const QString keyText = ThrowawayKey::generate().pkcs8Pem();

        FakeVelmoraService service;
        FakeAppStoreConnect asc;
        FakeAppStore store;
        RecordingTransport transport;
        InMemorySecretStore secrets;
        MemorySettings settings;
        settings.setValue(SettingKey::baseURL, service.baseUrl().toString());
        FakeClock clock;
        FakeSleeper sleeper { &clock };

        // The reply handlers hold copies of this pointer and read it at each request, so a value
        // stored by the loop below changes their next answer. It is atomic because they may run on
        // another thread.
        auto step = std::make_shared<std::atomic<int>>(0);
        scriptService(service, deviceCode, serviceToken, step);
        scriptAppStoreConnect(asc);
        store.onSearch(FakeAppStore::searchAnswer({ kPal, kZed }));
        store.onHints(FakeAppStore::hintsAnswer({ QStringLiteral("photo editor") }));

        // Recording starts before the state is built and ends after the inner scope has destroyed
        // it, so lines logged by its constructor and destructor are searched too.
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        {
            // The values are matched to Config's fields by position, so the empty and null ones
            // have to stay in their places. The App Store Connect root and the store address lead
            // to the loopback fakes.
            AppState state(AppState::Config {
                secrets,
                settings,
                transport,
                clock,
                sleeper,
                QStringLiteral("1.0 (1); Linux"),
                [] {},
                nullptr,
                asc.apiRoot(),
                {},
                {},
                nullptr,
                nullptr,
                store.baseUrl(),
            });

            // What the status line shows is searched with the log.
            QObject::connect(&state, &AppState::alertChanged, &state, [&state] {
                // The signal also comes without an alert to show, so the optional is tested before
                // its message is read.
                if (state.alert())
                    recordMessage(QtInfoMsg, QMessageLogContext(), QStringLiteral("alert: ") + state.alert()->message);
            });
            QObject::connect(&state, &AppState::statusChanged, &state, [&state] {
                recordMessage(QtInfoMsg, QMessageLogContext(), QStringLiteral("status: ") + state.status().value_or(QString()));
            });

            // Device sign-in.
            DeviceSignIn signIn(DeviceSignIn::Dependencies {
                transport, sleeper, clock, state.clientHeader(), [](const QUrl &) {}, [] { return QStringLiteral("Test"); } });
            bool saved = false;
            signIn.startSignIn(service.baseUrl(), [&](const DeviceToken &token) {
                state.saveSignIn(token);
                saved = true;
            });
            // The fake answers the first poll with pending and the second with approved, so the
            // token comes only after a repeat. The macro runs the event loop meanwhile and gives
            // up after 10 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(saved, 10000);
            QVERIFY(state.signedIn());

            // Saving a key, and a key check of it.
            const auto answer = await(state.saveKey(kIssuer, QStringLiteral("KEY1234567"), QStringLiteral("85012345"), keyText));
            QVERIFY(answer);
            // Two optionals are nested here: the outer one must hold an answer, while the inner
            // one must be empty, since a text in it tells why the key was not saved.
            QVERIFY2(!*answer, qPrintable(answer->value_or(QString())));
            QVERIFY(await(state.recheckKey()));

            // Three syncs, each followed by a check run: refusals, 5xx, transport failures and a large
            // file; an answer that cannot be read; a refused token, which signs out.
            for (int run = 0; run < 3; ++run) {
                *step = run;
                // The step is stored before the sync starts because the fakes choose their replies
                // by it. Settling before the next round keeps a late request of one run from
                // getting the answers meant for the next.
                state.startSync();
                QVERIFY(settle(state));
            }
            // The 401 of the last run has already signed the account out. The explicit call then
            // runs on a signed-out state, and what it logs is recorded as well.
            QVERIFY(!state.signedIn());
            state.signOut();
        }
        qInstallMessageHandler(previous);

        // The runs did what the scenario needs, or the search below proves little.
        QVERIFY(service.server().count("PUT", "/storage/put") >= 1);
        // The first post gets the scripted 503 that quotes the token, so a second one shows that
        // the error was met and the uploads went on.
        QVERIFY(service.server().count("POST", "/api/v1/asc/reports") >= 2);
        QVERIFY(!asc.server().requests("GET", "/segments/s1.gz").isEmpty());
        QVERIFY(service.server().count("GET", "/api/v1/ranks/plan") >= 1);
        QVERIFY(service.server().count("GET", "/api/v1/suggestions/plan") >= 1);
        QVERIFY(service.server().count("GET", "/api/v1/lookups/plan") >= 1);
        QVERIFY(service.server().count("POST", "/api/v1/ranks") >= 1);
        QVERIFY(service.server().count("POST", "/api/v1/suggestions") >= 1);

        QSet<QString> forbidden = transport.secrets();
        forbidden.insert(serviceToken);
        forbidden.insert(deviceCode);
        forbidden.insert(keyText.trimmed());
        // This loop walks a fresh copy of the set, because inserting into forbidden while
        // iterating over it would invalidate the iterators.
        for (const QString &value : transport.secrets()) {
            // A log line may show the credential without its scheme, so the 7 characters of
            // "Bearer " are cut off and the rest is searched on its own. "Bearer aaa.bbb.ccc" adds
            // "aaa.bbb.ccc", and its two dots then add "ccc".
            const QString credential = value.startsWith(u"Bearer ") ? value.mid(7) : value;
            forbidden.insert(credential);
            if (credential.count(u'.') == 2)
                forbidden.insert(credential.section(u'.', 2)); // a JWT's signature
        }
        // A line that holds only part of the key would not match the whole text, so each base64
        // line is searched by itself. The BEGIN and END lines are left out because they are the
        // same for any key.
        for (const QString &line : keyText.split(u'\n')) {
            if (!line.startsWith(u"-----") && !line.trimmed().isEmpty())
                forbidden.insert(line.trimmed());
        }
        // Fails the test when too little was collected, since a search for next to nothing would
        // pass whatever the log held.
        QVERIFY(forbidden.size() > 8);

        // The list is read without its mutex, so this has to come after the previous handler is
        // back in place.
        const QStringList lines = logged().lines;
        QVERIFY(!lines.isEmpty());
        QStringList hits;
        for (const QString &line : lines) {
            for (const QString &secret : std::as_const(forbidden)) {
                // Entries under 8 characters are passed over: a short last line of the key could
                // match by chance, and an empty query would be found in every line.
                if (secret.size() >= 8 && line.contains(secret)) {
                    hits.append(line);
                    // One match is enough to report a line, which keeps it from being listed once
                    // for each secret it holds.
                    break;
                }
            }
        }
        QVERIFY2(hits.isEmpty(), qPrintable(QStringLiteral("Secrets in these log lines:\n") + hits.join(u'\n')));
    }

private:
    static void scriptService(FakeVelmoraService &service, const QString &deviceCode, const QString &token,
        std::shared_ptr<std::atomic<int>> step)
    {
        FakeServer &server = service.server();
        // The fixed device code in the fake's answer is swapped for the random one, so that
        // finding it in the log can't be a coincidence.
        service.scriptSignIn(service.deviceCodeJson(1).replace("dev-code-1", deviceCode.toLatin1()),
            { FakeVelmoraService::pollPending(), FakeVelmoraService::pollApproved(token.toLatin1()) });

        // Each part of the plan meets a reply in scriptAppStoreConnect: 1 March's sales get the
        // large file, 2 March's an error, the subscription day a dropped connection, and the
        // analytics report a segment to download.
        const QByteArray plan = R"({"apps":[{"id":"a1","app_store_id":1111111111,"name":"Pal"},)"
                                R"({"id":"a2","app_store_id":2222222222,"name":"Zed"}],)"
                                R"("sales":{"dates":["2026-03-01","2026-03-02"]},)"
                                R"("subscription_summary":{"dates":["2026-03-03"]},)"
                                R"("analytics":{"reports":[{"key":"sessions","category":"APP_USAGE",)"
                                R"("name_pattern":"^app sessions","granularities":["DAILY"]}]},)"
                                R"("reviews":[{"app_store_id":1111111111,"pages":1}]})";
        // The plan as the scenario's step wants it: readable, then unreadable, then refused.
        server.on("GET", "/api/v1/asc/plan", [plan, token, step](const RecordedRequest &request) {
            if (*step == 0)
                return FakeReply::json(plan);
            // The JSON is well formed, but apps is a string where a list belongs, and that string
            // is the token. A message that quoted the unexpected value would show it.
            if (*step == 1)
                return FakeReply::json(R"({"apps":")" + token.toLatin1() + R"("})");
            return FakeReply::json(R"({"error":")" + quoted(request) + R"("})", 401);
        });

        // The upload address is signed; the storage takes the file.
        server.on("POST", "/api/v1/asc/uploads", [&server](const RecordedRequest &) {
            // The address leads back to this same fake server. Its query is made anew for each
            // request, and the recording transport picks it up because the path contains
            // /storage/.
            const QByteArray target = server.url(QStringLiteral("storage/put")).toEncoded() + "?X-Amz-Credential="
                + randomText(20).toLatin1() + "&X-Amz-Signature=" + randomText(64).toLatin1();
            return FakeReply::json(R"({"path":"stored/1.gz","upload_url":")" + target + R"("})");
        });
        server.on("PUT", "/storage/put", FakeReply::text({}, 200));
        // The first upload meets a server error that quotes the request, then goes through.
        server.on("POST", "/api/v1/asc/reports", [](const RecordedRequest &request) {
            return FakeReply::json(R"({"error":")" + quoted(request) + R"("})", 503);
        });
        server.on("POST", "/api/v1/asc/reports", FakeReply::json(R"({"saved":{}})"));

        // The checks' plans: after the first sync refused with the token quoted, and quoted bare; after
        // the second a search and a prefix to check. The lookups' connection drops.
        server.on("GET", "/api/v1/ranks/plan", [step](const RecordedRequest &request) {
            if (*step == 0)
                return FakeReply::json(R"({"error":")" + quoted(request) + R"("})", 500);
            return FakeReply::json(R"({"date":"2026-03-01","pace_ms":250,"remaining":0,)"
                                   R"("searches":[{"term":"photo editor","country":"us","store_front":143441}]})");
        });
        server.on("GET", "/api/v1/suggestions/plan", [step](const RecordedRequest &request) {
            // Only the token is quoted, without the word Bearer, so masking that goes by that word
            // would miss it.
            if (*step == 0)
                return FakeReply::json(R"({"message":")" + request.header("Authorization").mid(7) + R"( is not allowed"})", 403);
            return FakeReply::json(R"({"date":"2026-03-01","pace_ms":400,"remaining":0,)"
                                   R"("prefixes":[{"prefix":"pho","country":"us","store_front":143441}]})");
        });
        server.on("POST", "/api/v1/ranks", FakeReply::json(R"({"saved":1,"ranks":1})"));
        server.on("POST", "/api/v1/suggestions", FakeReply::json(R"({"saved":1})"));
        FakeReply dropped = FakeReply::json(QByteArray(2000, ' '));
        dropped.drop = true;
        server.on("GET", "/api/v1/lookups/plan", dropped);
    }

    static void scriptAppStoreConnect(FakeAppStoreConnect &asc)
    {
        asc.setApps({ FakeApp { kPal, QStringLiteral("Pal"), QStringLiteral("com.example.pal"), QStringLiteral("PAL1") },
            FakeApp { kZed, QStringLiteral("Zed"), QStringLiteral("com.example.zed"), QStringLiteral("ZED1") } });
        asc.addReportRequest(kPal, true, QStringLiteral("req-pal"));
        asc.addReportRequest(kZed, true, QStringLiteral("req-zed"));
        // The ids form a chain: req-pal holds rep, rep holds inst-1, and inst-1 holds s1.gz. A
        // broken link would leave the segment unrequested, and the test checks that it was
        // fetched.
        asc.addReport(QStringLiteral("req-pal"), QStringLiteral("APP_USAGE"), QStringLiteral("rep"), QStringLiteral("App Sessions Standard"));
        asc.addInstance(QStringLiteral("rep"), QStringLiteral("DAILY"), QStringLiteral("inst-1"), QStringLiteral("2026-03-01"));
        asc.addSegment(QStringLiteral("inst-1"), QStringLiteral("s1.gz"), gzipCompress("Date\tSessions\n2026-03-01\t5\n"));
        asc.setReviews(kPal, { FakeAppStoreConnect::resource(QStringLiteral("customerReviews"), QStringLiteral("rev-1"),
                                   QJsonObject { { QStringLiteral("rating"), 5 } }) });
        // Zed's analytics listing fails with the token quoted.
        asc.server().on("GET", "/v1/analyticsReportRequests/req-zed/reports", [](const RecordedRequest &request) {
            return FakeAppStoreConnect::error(500, QString::fromLatin1(quoted(request)));
        });

        // Made once, outside the handler, so that a repeated request gets the same bytes and no
        // time goes into building them again.
        const QByteArray large = largeReport();
        asc.server().on("GET", "/v1/salesReports", [large](const RecordedRequest &request) {
            const QString type = queryValue(request, QStringLiteral("filter[reportType]"));
            const QString day = queryValue(request, QStringLiteral("filter[reportDate]"));
            if (type == u"SALES" && day == u"2026-03-01")
                return FakeReply::text(large, 200, "application/a-gzip");
            if (type == u"SALES" && day == u"2026-03-02")
                return FakeAppStoreConnect::error(500, QString::fromLatin1(quoted(request)));
            if (type == u"SUBSCRIPTION") {
                FakeReply dropped = FakeReply::text(QByteArray(2000, 'x'), 200, "application/a-gzip");
                dropped.drop = true;
                return dropped;
            }
            // Report types and days not matched above end here, as a report that doesn't exist yet
            // rather than as a failure of the server.
            return FakeAppStoreConnect::error(404, QStringLiteral("Report is not available yet."));
        });
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSecretsStayOutOfLogs)
#include "tst_SecretsStayOutOfLogs.moc"

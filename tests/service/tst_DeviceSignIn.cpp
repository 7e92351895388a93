/*
 * Drives whole device sign-in flows against a scripted service, with a fake clock and recorded
 * waits so that minutes of polling need no real time. A flow asks for a code, opens the link it
 * was sent, then polls until it is approved, refused, expired or has failed too often. Polling
 * goes on without the event loop, but its phases reach the test through that loop, so tests wait
 * with QTRY macros before they compare. The harness gathers phases, links, waits and saved
 * sign-ins, and the tests compare these records with the requests the service counted.
 */
#include "service/DeviceSignIn.h"
#include "support/FakeTime.h"
#include "support/FakeVelmoraService.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::FakeClock;
using velmora::test::FakeReply;
using velmora::test::FakeSleeper;
using velmora::test::FakeVelmoraService;
using velmora::test::RecordedRequest;

namespace {

// flowEnds compares these messages in full, so a changed word in what the flow shows fails there.
const QString kTooMany = QStringLiteral("Too many sign-in attempts. Wait a few minutes, then try again.");
const QString kCouldNotReach = QStringLiteral("Couldn't reach Velmora. Check your internet connection and try again.");
const QString kBadLink = QStringLiteral("Velmora sent a sign-in link this version can't open.");
const QString kLostTouch = QStringLiteral("Lost touch with Velmora while waiting. Try again.");
const QString kTurnedDown = QStringLiteral("Sign-in was turned down in the browser.");
const QString kExpired = QStringLiteral("That code expired. Start again.");

// Flattens a phase into one string so that a whole run can be compared as a list. The switch has
// no default, which lets a compiler warn when a new kind is not handled.
QString text(const DeviceSignIn::Phase &phase)
{
    switch (phase.kind) {
    case DeviceSignIn::Phase::Kind::Waiting:
        return QStringLiteral("waiting ") + phase.userCode;
    case DeviceSignIn::Phase::Kind::Failed:
        return QStringLiteral("failed ") + phase.message;
    case DeviceSignIn::Phase::Kind::Idle:
        return QStringLiteral("idle");
    case DeviceSignIn::Phase::Kind::Requesting:
        return QStringLiteral("requesting");
    }
    return {};
}

// One sign-in flow against the scripted service, with recorded waits, links and saved sign-ins.
struct Harness
{
    FakeVelmoraService service;
    FakeClock clock;
    // Members are built in the order they are declared, so the clock already exists when its
    // address is taken here.
    FakeSleeper sleeper { &clock };
    QList<QUrl> opened;
    QList<DeviceToken> saved;
    QStringList phases;
    // Declared last and so destroyed first, before the service, clock and lists that its
    // dependencies and callbacks use.
    std::unique_ptr<DeviceSignIn> signIn;

    // The device name comes from a function, so a test can give each flow its own name and tell
    // their requests apart.
    explicit Harness(std::function<QString()> deviceName = [] { return QStringLiteral("Test computer"); })
    {
        signIn = std::make_unique<DeviceSignIn>(DeviceSignIn::Dependencies {
            service.transport(),
            sleeper,
            clock,
            QStringLiteral("1.0 (1); Test OS 1"),
            [this](const QUrl &url) { opened.append(url); },
            std::move(deviceName),
        });
        // The phase is read back from the object when the signal arrives, so the list holds what
        // an observer would see at that moment. With signIn as the context object, the connection
        // ends with it.
        QObject::connect(signIn.get(), &DeviceSignIn::phaseChanged, signIn.get(),
            [this] { phases.append(text(signIn->phase())); });
    }

    void start()
    {
        signIn->startSignIn(service.baseUrl(), [this](const DeviceToken &token) { saved.append(token); });
    }

    // Idle is also the phase before any start, so this alone does not prove that a flow has ended;
    // the tests that use it also look at the recorded phases.
    bool settled() const
    {
        const auto kind = signIn->phase().kind;
        return kind == DeviceSignIn::Phase::Kind::Failed || kind == DeviceSignIn::Phase::Kind::Idle;
    }

    // Counts the polls that reached the server, whatever it answered.
    int polls() const { return service.server().count("POST", "/api/v1/device/token"); }

    // The waits between polls, in seconds.
    QList<qint64> waits() const
    {
        QList<qint64> seconds;
        for (auto wait : sleeper.waits())
            seconds.append(std::chrono::duration_cast<std::chrono::seconds>(wait).count());
        return seconds;
    }
};

// A server error whose word is none of the expected sign-in answers, so the flow counts it as a
// failure.
FakeReply failedPoll()
{
    return FakeReply::json(R"({"error":"Internal error"})", 500);
}

QList<FakeReply> repeated(const FakeReply &reply, int times)
{
    return QList<FakeReply>(times, reply);
}

} // namespace

// The data tables keep lists of FakeReply in QVariants, which need the type to be known to Qt's
// meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(velmora::test::FakeReply)

class TestDeviceSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void approvalSavesTheSignInOnceAndReturnsToIdle()
    {
        Harness h;
        h.service.scriptSignIn(h.service.deviceCodeJson(5, 900),
            { FakeVelmoraService::pollPending(), FakeVelmoraService::pollPending(),
                FakeVelmoraService::pollApproved("tok-1", "ann@example.com") });
        h.start();
        QTRY_VERIFY_WITH_TIMEOUT(h.settled() && !h.phases.isEmpty() && h.phases.last() == u"idle", 10000);

        QCOMPARE(h.phases, (QStringList { QStringLiteral("requesting"), QStringLiteral("waiting WXYZ-1234"), QStringLiteral("idle") }));
        QCOMPARE(h.saved.size(), 1);
        QCOMPARE(h.saved.first().token, QStringLiteral("tok-1"));
        QCOMPARE(h.saved.first().email, std::optional<QString>(QStringLiteral("ann@example.com")));
        // When the answer holds both links, the one that already contains the user code is opened,
        // and only once.
        QCOMPARE(h.opened, QList<QUrl> { h.service.server().url(QStringLiteral("device?code=WXYZ-1234")) });
        // A wait comes before each poll, the first one included, so three polls make three waits.
        QCOMPARE(h.waits(), (QList<qint64> { 5, 5, 5 }));

        const auto code = h.service.server().requests("POST", "/api/v1/device/code");
        QCOMPARE(code.size(), 1);
        QCOMPARE(code.first().body, QByteArray(R"({"device_name":"Test computer"})"));
        for (const RecordedRequest &poll : h.service.server().requests("POST", "/api/v1/device/token")) {
            QCOMPARE(poll.body, QByteArray(R"({"device_code":"dev-code-1"})"));
            // The token is what these polls are there to obtain, so the device code in the body is
            // all that identifies the flow.
            QVERIFY(!poll.hasHeader("Authorization"));
        }
    }

    void plainLinkOpensWithoutTheCompleteOne()
    {
        Harness h;
        h.service.scriptSignIn(h.service.deviceCodeJson(5, 900, false), { FakeVelmoraService::pollApproved() });
        h.start();
        QTRY_VERIFY_WITH_TIMEOUT(h.saved.size() == 1, 10000);
        QCOMPARE(h.opened, QList<QUrl> { h.service.server().url(QStringLiteral("device")) });
    }

    void intervalGrowsOnSlowDown_data()
    {
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<QList<FakeReply>>("polls");
        QTest::addColumn<QList<qint64>>("waits");

        // Each "slow down" adds five seconds for good: 5 becomes 10, then 15, and the pending
        // answer after that leaves it at 15.
        QTest::newRow("two slow downs") << qint64(5)
                                        << QList<FakeReply> { FakeVelmoraService::pollSlowDown(), FakeVelmoraService::pollSlowDown(),
                                               FakeVelmoraService::pollPending(), FakeVelmoraService::pollApproved() }
                                        << QList<qint64> { 5, 10, 15, 15 };
        QTest::newRow("zero interval polls every second")
            << qint64(0) << QList<FakeReply> { FakeVelmoraService::pollPending(), FakeVelmoraService::pollApproved() }
            << QList<qint64> { 1, 1 };
        // The interval is raised to 1 before anything is added, so a slow down gives 1 + 5 = 6.
        // Adding to -4 first would give 1 again.
        QTest::newRow("negative interval polls every second")
            << qint64(-4) << QList<FakeReply> { FakeVelmoraService::pollSlowDown(), FakeVelmoraService::pollApproved() }
            << QList<qint64> { 1, 6 };
    }
    void intervalGrowsOnSlowDown()
    {
        QFETCH(qint64, interval);
        QFETCH(QList<FakeReply>, polls);
        QFETCH(QList<qint64>, waits);
        Harness h;
        h.service.scriptSignIn(h.service.deviceCodeJson(interval, 900), polls);
        h.start();
        QTRY_VERIFY_WITH_TIMEOUT(h.saved.size() == 1, 10000);
        QCOMPARE(h.waits(), waits);
    }

    // How a flow ends, and after how many polls.
    void flowEnds_data()
    {
        QTest::addColumn<QByteArray>("code"); // empty: the harness's default code answer
        QTest::addColumn<int>("codeStatus");
        QTest::addColumn<qint64>("expiresIn");
        QTest::addColumn<QList<FakeReply>>("polls");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("pollCount");
        QTest::addColumn<bool>("linkOpened");

        const auto pending = FakeVelmoraService::pollPending();
        const auto slowDown = FakeVelmoraService::pollSlowDown();
        const QByteArray none;

        QTest::newRow("denied") << none << 200 << qint64(900) << QList<FakeReply> { pending, FakeVelmoraService::pollDenied() }
                                << kTurnedDown << 2 << true;
        QTest::newRow("expired answer") << none << 200 << qint64(900) << QList<FakeReply> { FakeVelmoraService::pollExpired() }
                                        << kExpired << 1 << true;
        // The link is opened before the deadline is first tested, so it opens even though no poll
        // follows.
        QTest::newRow("no lifetime: expired without a poll")
            << none << 200 << qint64(0) << QList<FakeReply> { pending } << kExpired << 0 << true;
        QTest::newRow("negative lifetime") << none << 200 << qint64(-5) << QList<FakeReply> { pending } << kExpired << 0
                                           << true;
        // With an interval of 5, the deadline of 12 is tested at 0, 5 and 10 seconds and has not
        // passed, so polls follow at 5, 10 and 15. The test at 15 then ends the flow after three
        // polls, the last of them beyond the deadline.
        QTest::newRow("deadline passes while pending: tested before each wait")
            << none << 200 << qint64(12) << QList<FakeReply> { pending } << kExpired << 3 << true;
        // The sixth failure without a pending answer in between ends the flow; five are still
        // tolerated.
        QTest::newRow("six failed polls") << none << 200 << qint64(900) << repeated(failedPoll(), 6) << kLostTouch << 6
                                          << true;
        // One scripted reply serves all six polls, because the service goes on repeating the last
        // reply it was given.
        QTest::newRow("unknown error word counts as a failed poll")
            << none << 200 << qint64(900) << QList<FakeReply> { FakeReply::json(R"({"error":"invalid_grant"})", 400) }
            << kLostTouch << 6 << true;
        // A status of 200 is not enough: without a token the answer cannot be used, and nothing is
        // saved.
        QTest::newRow("undecodable approval counts as a failed poll")
            << none << 200 << qint64(900) << QList<FakeReply> { FakeReply::json(R"({"email":"x"})", 200) } << kLostTouch
            << 6 << true;
        // Ten polls fail here, but never more than five in a row, so the flow lives on to the
        // refusal: 5 + 1 + 5 + 1 = 12 polls.
        QTest::newRow("pending resets the failures")
            << none << 200 << qint64(900)
            << repeated(failedPoll(), 5) + QList<FakeReply> { pending } + repeated(failedPoll(), 5)
                + QList<FakeReply> { FakeVelmoraService::pollDenied() }
            << kTurnedDown << 12 << true;
        // The slow down does not count as a failure either: 3 + 3 failures reach the limit of six
        // on the seventh poll.
        QTest::newRow("slow down does not reset the failures")
            << none << 200 << qint64(900)
            << repeated(failedPoll(), 3) + QList<FakeReply> { slowDown } + repeated(failedPoll(), 3) << kLostTouch << 7
            << true;
        // Status 429 has a message of its own, while the 500 in the next row gets the general one.
        QTest::newRow("code refused with 429") << QByteArray(R"({"error":"rate limited"})") << 429 << qint64(900)
                                               << QList<FakeReply> {} << kTooMany << 0 << false;
        QTest::newRow("code refused with 500") << QByteArray(R"({"error":"down"})") << 500 << qint64(900)
                                               << QList<FakeReply> {} << kCouldNotReach << 0 << false;
        // A missing field makes the whole answer unusable despite its status of 200, and the user
        // sees the same message as for a failed request.
        QTest::newRow("code answer without interval")
            << QByteArray(R"({"device_code":"d","user_code":"U","verification_uri":"https:\/\/x.example","expires_in":9})")
            << 200 << qint64(900) << QList<FakeReply> {} << kCouldNotReach << 0 << false;
        // The link is checked before it is handed on, so a bad one ends the flow with nothing
        // opened and no poll sent.
        QTest::newRow("link is not a web address")
            << QByteArray(R"({"device_code":"d","user_code":"U","verification_uri":"javascript:alert","expires_in":9,"interval":1})")
            << 200 << qint64(900) << QList<FakeReply> {} << kBadLink << 0 << false;
        // This has a web scheme, but three slashes leave the host empty, so checking the scheme
        // alone would let it through.
        QTest::newRow("link without host")
            << QByteArray(R"({"device_code":"d","user_code":"U","verification_uri":"https:\/\/\/path","expires_in":9,"interval":1})")
            << 200 << qint64(900) << QList<FakeReply> {} << kBadLink << 0 << false;
        // Neither the complete link nor the plain one can be used, so there is no good one to fall
        // back on.
        QTest::newRow("link is not an address at all")
            << QByteArray(R"({"device_code":"d","user_code":"U","verification_uri":"x","verification_uri_complete":"::nope","expires_in":9,"interval":1})")
            << 200 << qint64(900) << QList<FakeReply> {} << kBadLink << 0 << false;
    }
    void flowEnds()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, codeStatus);
        QFETCH(qint64, expiresIn);
        QFETCH(QList<FakeReply>, polls);
        QFETCH(QString, phase);
        QFETCH(int, pollCount);
        QFETCH(bool, linkOpened);

        Harness h;
        // The default answer comes from the harness's own service, which does not exist yet when
        // the table is filled.
        if (code.isEmpty())
            code = h.service.deviceCodeJson(5, expiresIn);
        h.service.server().on("POST", "/api/v1/device/code", FakeReply::json(code, codeStatus));
        for (const FakeReply &poll : polls)
            h.service.server().on("POST", "/api/v1/device/token", poll);
        h.start();
        // The first recorded phase is "requesting", so a second one shows that the flow has moved
        // on.
        QTRY_VERIFY_WITH_TIMEOUT(h.settled() && h.phases.size() > 1, 10000);

        QCOMPARE(text(h.signIn->phase()), QStringLiteral("failed ") + phase);
        QCOMPARE(h.polls(), pollCount);
        QCOMPARE(h.opened.size(), linkOpened ? 1 : 0);
        QVERIFY(h.saved.isEmpty());
        // The waiting phase and the opened link go together: a flow shows both or neither.
        QCOMPARE(h.phases.contains(QStringLiteral("waiting WXYZ-1234")), linkOpened);
    }

    void cancelWhileRequestingStaysIdle()
    {
        Harness h;
        FakeReply slowCode = FakeReply::json(h.service.deviceCodeJson());
        slowCode.delay = 300ms;
        h.service.server().on("POST", "/api/v1/device/code", slowCode);
        h.service.server().on("POST", "/api/v1/device/token", FakeVelmoraService::pollApproved());
        h.start();
        // Once the server has counted the request, its answer is still 300 ms away, so the cancel
        // falls while the flow is requesting.
        QTRY_COMPARE_WITH_TIMEOUT(h.service.server().count("POST", "/api/v1/device/code"), 1, 10000);
        h.signIn->cancel();
        // Cancelling takes effect at once, without a turn of the event loop.
        QCOMPARE(text(h.signIn->phase()), QStringLiteral("idle"));
        // Twice the delay of the answer, so a late phase, link or poll would have time to appear.
        QTest::qWait(600);
        QCOMPARE(h.phases, (QStringList { QStringLiteral("requesting"), QStringLiteral("idle") }));
        QVERIFY(h.opened.isEmpty());
        QCOMPARE(h.polls(), 0);
    }

    // The old flow already has its answer queued when the user cancels and starts again; only the new
    // flow may show anything.
    void cancelledFlowCannotOverwriteTheNextOne()
    {
        // The first start is named "first" and later ones "second". The count is atomic, so it
        // holds whichever thread asks for the name.
        std::atomic<int> starts { 0 };
        Harness h([&starts] { return ++starts == 1 ? QStringLiteral("first") : QStringLiteral("second"); });
        const QByteArray page = h.service.server().url(QStringLiteral("device")).toEncoded();
        h.service.server().on("POST", "/api/v1/device/code", [page](const RecordedRequest &request) {
            const QString name = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("device_name")).toString();
            const QByteArray tag = name.toUtf8();
            return FakeReply::json(R"({"device_code":"code-)" + tag + R"(","user_code":")" + tag.toUpper()
                + R"(","verification_uri":")" + page + R"(","expires_in":900,"interval":1})");
        });
        // The device code in the body tells the flows apart. The first flow's approval is held
        // back until releaseHangs, so that flow is still inside its poll when it is cancelled.
        h.service.server().on("POST", "/api/v1/device/token", [](const RecordedRequest &request) {
            if (request.body.contains("code-first")) {
                FakeReply reply = FakeReply::json(R"({"token":"token-first"})");
                reply.hang = true;
                return reply;
            }
            return FakeVelmoraService::pollApproved("token-second");
        });

        h.start();
        // Without turning the event loop: the first flow's "waiting" is queued, and it is polling.
        for (int i = 0; i < 1000 && h.polls() == 0; ++i)
            std::this_thread::sleep_for(10ms);
        // The loop above gives up after 1000 sleeps of 10 ms, about ten seconds, so this check
        // tells a poll that arrived from a timeout.
        QCOMPARE(h.polls(), 1);
        h.signIn->cancel();
        // The new flow starts before the event loop has turned, while the first flow's queued
        // phase is still undelivered.
        h.start();

        QTRY_VERIFY_WITH_TIMEOUT(h.saved.size() == 1, 10000);
        // Leaves time for a second, unwanted sign-in to be saved before the count is checked
        // again.
        QTest::qWait(100);
        QCOMPARE(h.saved.size(), 1);
        QCOMPARE(h.saved.first().token, QStringLiteral("token-second"));
        // "waiting FIRST" must not appear: it was queued before the cancel and has to be dropped
        // on delivery. The single opened link below checks the same for the browser.
        QCOMPARE(h.phases, (QStringList { QStringLiteral("requesting"), QStringLiteral("idle"), QStringLiteral("requesting"),
                              QStringLiteral("waiting SECOND"), QStringLiteral("idle") }));
        QCOMPARE(h.opened.size(), 1);
        h.service.server().releaseHangs();
    }

    void openLinkAgainOnlyWhileWaiting()
    {
        Harness h;
        h.signIn->openLinkAgain(); // idle
        QVERIFY(h.opened.isEmpty());

        h.service.server().on("POST", "/api/v1/device/code", FakeReply::json(h.service.deviceCodeJson(1, 900)));
        FakeReply hanging = FakeVelmoraService::pollPending();
        // The held poll keeps the flow in its waiting phase for as long as the test needs.
        hanging.hang = true;
        h.service.server().on("POST", "/api/v1/device/token", hanging);
        h.start();
        // The event loop has not run since the start, so no answer can have moved the phase on
        // yet.
        h.signIn->openLinkAgain(); // requesting
        QVERIFY(h.opened.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(h.signIn->phase().kind, DeviceSignIn::Phase::Kind::Waiting, 10000);
        h.signIn->openLinkAgain();
        // One link was opened by the flow itself and one by the call above.
        QCOMPARE(h.opened.size(), 2);
        QCOMPARE(h.opened[1], h.opened[0]);

        h.signIn->cancel();
        // The flow has had a link by now, but after a cancel it must not be opened again.
        h.signIn->openLinkAgain();
        QCOMPARE(h.opened.size(), 2);
        // Lets the held poll finish before the harness is torn down.
        h.service.server().releaseHangs();
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDeviceSignIn)
#include "tst_DeviceSignIn.moc"

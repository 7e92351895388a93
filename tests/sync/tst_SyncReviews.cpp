/*
 * Checks how a sync reads customer reviews page by page: how many pages it requests, which next
 * links it follows, which page it marks as last and what happens when a page fails. The helpers
 * script a fake App Store Connect whose pages link to one another through a cursor, and build a
 * plan with a page count for each app. After the run, other helpers count the recorded page
 * requests and collect the last flags from the uploaded items. The key check reads the same
 * address with a limit of 1, so both the scripting and the counting keep that probe apart from the
 * sync's own requests.
 */
#include "SyncFixture.h"
#include "support/TestMain.h"

#include <QTest>
#include <QUrlQuery>

using namespace velmora;
using namespace velmora::test;

namespace {

// The forms in which a page may point to its successor. Missing leaves the link out even though
// more pages are available.
enum class NextLink { Absolute, Relative, Foreign, Missing };

// Page k of an app's reviews, written with spacing an encoder would not produce, so that a re-encoded
// page shows.
QByteArray pageBody(qint64 appId, int k, const std::optional<QString> &next)
{
    // Each review's id joins app and page, such as 3333-r1 for page 1 of app 3333, so a page can
    // be told from any other in an upload.
    QByteArray body = "{ \"data\" : [ {\"type\":\"customerReviews\", \"id\":\"" + QByteArray::number(appId) + "-r"
        + QByteArray::number(k) + "\"} ], \"links\" : { \"self\":\"x\"";
    // The link is inserted without JSON escaping, so it must not contain quotation marks or
    // backslashes. Without a link the key is absent, not null or empty.
    if (next)
        body += ", \"next\" : \"" + next->toUtf8() + "\"";
    return body + " } }";
}

// Serves `available` pages of an app's reviews, page `failAt` answered with `failStatus`. The key
// check's one-review probe always gets a plain page.
void scriptReviews(SyncFixture &fixture, qint64 appId, int available, int failAt = -1, int failStatus = 0,
    NextLink style = NextLink::Absolute)
{
    // These values are computed outside the handler and copied into it, since the handler is
    // called during the run, long after this function has returned.
    const QByteArray path = "/v1/apps/" + QByteArray::number(appId) + "/customerReviews";
    const QUrl root = fixture.asc.apiRoot();
    fixture.asc.server().on("GET", path, [=](const RecordedRequest &request) {
        const QUrlQuery query(QString::fromLatin1(request.query));
        // The probe is answered before the failure is considered. A scripted 403 or 500 therefore
        // hits the sync itself, after the key check has already found that reviews can be read.
        if (query.queryItemValue(QStringLiteral("limit")) == QLatin1String("1"))
            return FakeReply::json(pageBody(appId, 0, std::nullopt));
        // The first request has no cursor, and the empty text converts to 0, which is page 0. The
        // default failAt of -1 matches no page.
        const int k = query.queryItemValue(QStringLiteral("cursor")).toInt();
        if (k == failAt)
            return FakeAppStoreConnect::error(failStatus, QStringLiteral("Nope"));
        std::optional<QString> next;
        // With 5 pages available, pages 0 to 3 get a link and page 4 gets none.
        if (k + 1 < available) {
            // Cutting three characters removes "/v1" and leaves a path starting with "/apps/". The
            // absolute and foreign forms put the version back in front, while the relative form is
            // sent without it.
            const QString relative = QString::fromLatin1(path.mid(3)) + QStringLiteral("?limit=200&cursor=%1").arg(k + 1);
            switch (style) {
            case NextLink::Absolute:
                next = root.resolved(QUrl(QStringLiteral("v1") + relative)).toString();
                break;
            case NextLink::Relative:
                next = relative;
                break;
            case NextLink::Foreign:
                next = QStringLiteral("https://reviews.example.com/v1") + relative;
                break;
            case NextLink::Missing:
                break;
            }
        }
        return FakeReply::json(pageBody(appId, k, next));
    });
}

// Takes a list and not a map, so the order of the apps is kept and the same app can be listed
// twice, which one of the tests needs.
QJsonObject planWithReviews(const QList<std::pair<qint64, int>> &reviews)
{
    QJsonArray list;
    for (const auto &[appId, pages] : reviews)
        list.append(QJsonObject { { QStringLiteral("app_store_id"), appId }, { QStringLiteral("pages"), pages } });
    QJsonObject plan = SyncFixture::plan();
    plan.insert(QStringLiteral("reviews"), list);
    return plan;
}

// The sync's own page requests of an app (the key check's probe left out).
int pageRequests(SyncFixture &fixture, qint64 appId)
{
    int count = 0;
    // The limit must be followed by "&" or end the query. Searching for "limit=1" alone would also
    // match values such as 10 or 100.
    for (const RecordedRequest &request : fixture.ascRequests("/v1/apps/" + QByteArray::number(appId) + "/customerReviews"))
        count += request.query.contains("limit=1&") || request.query.endsWith("limit=1") ? 0 : 1;
    return count;
}

// Returns one flag for each uploaded page of the app, in upload order. An empty list means that no
// page of it went up.
QList<bool> lastFlags(SyncFixture &fixture, qint64 appId)
{
    QList<bool> flags;
    for (const QJsonObject &item : fixture.itemsOfType(QStringLiteral("reviews"))) {
        if (item.value(QStringLiteral("app_store_id")).toInteger() == appId)
            flags.append(item.value(QStringLiteral("last")).toBool());
    }
    return flags;
}

} // namespace

class TestSyncReviews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paging_data()
    {
        // The values in each row below must follow the order of these columns. Several columns
        // share the type int, so two swapped values would go unnoticed by the type check.
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("failStatus");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QList<bool>>("last");
        QTest::addColumn<int>("localIssues");
        QTest::addColumn<int>("otherAppRequests");

        // The third page is marked as last because the plan's count is reached, although it still
        // links to a fourth. In the next row the pages run out first, and the second is the last.
        QTest::newRow("3 of 5 pages") << 3 << 5 << -1 << 0 << 3 << QList<bool> { false, false, true } << 0 << 1;
        QTest::newRow("3 wanted, 2 there") << 3 << 2 << -1 << 0 << 2 << QList<bool> { false, true } << 0 << 1;
        // A count of zero or less still reads one page, as this row and the next expect.
        QTest::newRow("0 pages: one page, last") << 0 << 5 << -1 << 0 << 1 << QList<bool> { true } << 0 << 1;
        QTest::newRow("negative pages: one page") << -2 << 5 << -1 << 0 << 1 << QList<bool> { true } << 0 << 1;
        // Page 0 goes up with last = false, since the app wasn't read to its end. The failure is
        // noted as a local issue and the other app is still read.
        QTest::newRow("500 on the second page") << 3 << 5 << 1 << 500 << 2 << QList<bool> { false } << 1 << 1;
        QTest::newRow("500 on the first page") << 3 << 5 << 0 << 500 << 1 << QList<bool> {} << 1 << 1;
        QTest::newRow("403 on the first app") << 3 << 5 << 0 << 403 << 1 << QList<bool> {} << 0 << 0;
        // Page 0 goes up, page 1 is still held back when the request for page 2 is refused, and it
        // is dropped: three requests but a single flag. Unlike a 500, a 403 also ends the reading
        // of the other app.
        QTest::newRow("403 on a later page drops the held page") << 3 << 5 << 2 << 403 << 3 << QList<bool> { false } << 0 << 0;
    }
    void paging()
    {
        QFETCH(int, pages);
        QFETCH(int, available);
        QFETCH(int, failAt);
        QFETCH(int, failStatus);
        QFETCH(int, requests);
        QFETCH(QList<bool>, last);
        QFETCH(int, localIssues);
        QFETCH(int, otherAppRequests);

        SyncFixture fixture;
        scriptReviews(fixture, SyncFixture::kAppId, available, failAt, failStatus);
        // The other app comes second in the plan and has one good page, so its request count tells
        // whether reading went on after the first app.
        scriptReviews(fixture, SyncFixture::kOtherAppId, 1);
        fixture.setPlan(planWithReviews({ { SyncFixture::kAppId, pages }, { SyncFixture::kOtherAppId, 1 } }));

        const auto result = fixture.run();
        // Neither a 403 nor a 500 on a page makes the sync as a whole fail.
        QVERIFY(result);
        QCOMPARE(pageRequests(fixture, SyncFixture::kAppId), requests);
        QCOMPARE(lastFlags(fixture, SyncFixture::kAppId), last);
        QCOMPARE(result->localIssues.size(), localIssues);
        QCOMPARE(pageRequests(fixture, SyncFixture::kOtherAppId), otherAppRequests);
        if (failStatus == 403) {
            // The probe had succeeded, so this false can only come from the refused page. A 500
            // says nothing about the key's rights and leaves the value at true.
            QCOMPARE(result->access.reviews, std::optional<bool>(false));
            QCOMPARE(result->problems,
                QStringList { QStringLiteral("This key can't read reviews. Add the Customer Support role in App Store Connect if you want them.") });
        } else {
            QCOMPARE(result->access.reviews, std::optional<bool>(true));
        }
        if (localIssues)
            QCOMPARE(result->localIssues.first(), QStringLiteral("Some reviews couldn't be read. They'll be tried again next sync."));
    }

    // Pages travel byte for byte, each once, in order.
    void pagesAreForwardedVerbatim()
    {
        SyncFixture fixture;
        scriptReviews(fixture, SyncFixture::kAppId, 2, -1, 0, NextLink::Relative);
        fixture.setPlan(planWithReviews({ { SyncFixture::kAppId, 5 } }));
        const auto result = fixture.run();
        QVERIFY(result);
        const QByteArray body = fixture.service.server().requests("POST", "/api/v1/asc/reports").first().body;
        // Must be the same text that scriptReviews builds for the relative link to page 1, because
        // it is part of the page body searched for below.
        const QString relative = QStringLiteral("/apps/%1/customerReviews?limit=200&cursor=1").arg(SyncFixture::kAppId);
        const QByteArray id = QByteArray::number(SyncFixture::kAppId);
        // The item is searched for as raw text: its keys in alphabetical order without spaces, and
        // inside them the page with its odd spacing. Parsing the page and writing it out again
        // would lose that spacing and fail the check.
        QVERIFY(body.contains(QByteArray(R"({"app_store_id":)" + id + R"(,"last":false,"page":)"
            + pageBody(SyncFixture::kAppId, 0, relative) + R"(,"type":"reviews"})")));
        QVERIFY(body.contains(QByteArray(R"({"app_store_id":)" + id + R"(,"last":true,"page":)"
            + pageBody(SyncFixture::kAppId, 1, std::nullopt) + R"(,"type":"reviews"})")));
        // The relative link was put under the version-1 address.
        QCOMPARE(pageRequests(fixture, SyncFixture::kAppId), 2);
        QVERIFY(fixture.progress.contains(QStringLiteral("Syncing reviews for Pal")));
    }

    // The key's token goes only to App Store Connect: a next link elsewhere counts as a failed page.
    void foreignNextLinkIsNotFollowed()
    {
        SyncFixture fixture;
        scriptReviews(fixture, SyncFixture::kAppId, 3, -1, 0, NextLink::Foreign);
        fixture.setPlan(planWithReviews({ { SyncFixture::kAppId, 3 } }));
        const auto result = fixture.run();
        QVERIFY(result);
        // Only page 0 is requested, although three are wanted and available. Its flag stays false,
        // because a refused link means the rest of the reviews is still unread.
        QCOMPARE(pageRequests(fixture, SyncFixture::kAppId), 1);
        QCOMPARE(lastFlags(fixture, SyncFixture::kAppId), QList<bool> { false });
        QCOMPARE(result->localIssues, QStringList { QStringLiteral("Some reviews couldn't be read. They'll be tried again next sync.") });
    }

    // In contrast to a foreign link, a missing one is the normal end of the list. The single page
    // is marked as last, even though the plan wanted three.
    void linksWithoutNextEndTheApp()
    {
        SyncFixture fixture;
        scriptReviews(fixture, SyncFixture::kAppId, 4, -1, 0, NextLink::Missing);
        fixture.setPlan(planWithReviews({ { SyncFixture::kAppId, 3 } }));
        QVERIFY(fixture.run());
        QCOMPARE(pageRequests(fixture, SyncFixture::kAppId), 1);
        QCOMPARE(lastFlags(fixture, SyncFixture::kAppId), QList<bool> { true });
    }

    // Each app is read once per sync; an app the key cannot see is not read at all.
    void eachVisibleAppOnce()
    {
        SyncFixture fixture;
        scriptReviews(fixture, SyncFixture::kAppId, 1);
        // 3333 stands for an app the key doesn't see. The repeated entry asks for more pages than
        // the first one, and even that must not cause a second read.
        fixture.setPlan(planWithReviews({ { 3333, 1 }, { SyncFixture::kAppId, 1 }, { SyncFixture::kAppId, 2 } }));
        const auto result = fixture.run();
        QVERIFY(result);
        QCOMPARE(result->rounds, 2);
        QCOMPARE(pageRequests(fixture, SyncFixture::kAppId), 1);
        QVERIFY(fixture.ascRequests("/v1/apps/3333/customerReviews").isEmpty());
        QCOMPARE(fixture.progress.filter(QStringLiteral("Syncing reviews")), QStringList { QStringLiteral("Syncing reviews for Pal") });
    }

    // Both replies end the whole sync with an error, unlike a 403 or 500 on a page, but each must
    // lead to a different kind of error.
    void rejectedKeyAndUnreadablePage_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("appleRejected");
        QTest::newRow("401") << FakeAppStoreConnect::error(401) << true;
        QTest::newRow("a page that is not JSON") << FakeReply::text("<html>", 200, "text/html") << false;
    }
    void rejectedKeyAndUnreadablePage()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, appleRejected);
        SyncFixture fixture;
        const QByteArray path = "/v1/apps/" + QByteArray::number(SyncFixture::kAppId) + "/customerReviews";
        // Replies registered for the same path are used in turn, so this one has to come first. If
        // the order were reversed, the key check would get the bad reply and the test would no
        // longer reach the page request.
        fixture.asc.server().on("GET", path, FakeReply::json(pageBody(SyncFixture::kAppId, 0, std::nullopt))); // the probe
        fixture.asc.server().on("GET", path, reply);
        fixture.setPlan(planWithReviews({ { SyncFixture::kAppId, 1 } }));
        const auto result = fixture.run();
        QVERIFY(!result);
        if (appleRejected)
            QCOMPARE(result.error(), SyncFailure(SyncError::appleRejected()));
        else
            QVERIFY(result.error().unexpectedDescription());
        // No upload is made, not even the finishing one.
        QVERIFY(fixture.envelopes().isEmpty());
    }
};

// The generated moc code is included after this line because the Q_OBJECT class is declared in a
// .cpp file.
VELMORA_TEST_GUILESS_MAIN(TestSyncReviews)
#include "tst_SyncReviews.moc"

/*
 * Builds the Posts page's model from the marketing view of two demo apps and asks each pattern
 * function for a result. The checks look for a result, not for its figures, so the sample's
 * numbers may change as long as each pattern still shows.
 */
#include "DemoClient.h"
#include "DevService.h"
#include "pages/posts/PostsPatterns.h"
#include "pages/posts/PostsTexts.h"
#include "platform/CurlTransport.h"
#include "platform/Json.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::posts;

// The demo's "marketing" sample fills every card of the Posts page for the last 30 days.
class TestDevServicePostsView : public QObject
{
    Q_OBJECT

private slots:
    void lastMonthFillsEveryCard()
    {
        test::DemoClient demo;
        for (const char *id : {"demo-app-1", "demo-app-2"}) {
            const HttpResponse answer = demo.view(QLatin1String(id), QStringLiteral("marketing"));
            QCOMPARE(answer.status, 200);
            const auto payload = decodeJson<posts::Payload>(answer.body);
            QVERIFY2(payload, qPrintable(payload ? QString() : payload.error().text()));
            // The day is passed in by the test, so the window of 30 days follows the calendar on
            // every run.
            const PostsModel model = PostsModel::make(*payload, 30, false, QDate::currentDate());
            QVERIFY(model.posts.size() > 20);
            QVERIFY(platformPattern(model));
            QVERIFY(hitsPattern(model));
            QVERIFY(dayPattern(model));
            // A fixed zone keeps the hours the same on every machine.
            QVERIFY(timePattern(model, QTimeZone::utc()));
            QVERIFY(bigQuiet(model));
            QVERIFY(!kindLifts(model).empty());
            QVERIFY(!topTikTokSearches(model).empty());
            QVERIFY(!topClimbs(model).empty());
        }
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDevServicePostsView)
#include "tst_DevServicePostsView.moc"

#include "pages/shared/Page.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

namespace {

// A page that counts its renders and asks for one on every hook.
class CountingPage final : public Page
{
public:
    CountingPage() : Page(PageContext{}, PageTarget{}, PageFeed{}) { }

    int renders = 0;
    using Page::requestRender;

protected:
    void periodChanged() override { requestRender(); }
    void ownAppsChanged() override { requestRender(); }
    void generationChanged() override { requestRender(); }
    void render() override { ++renders; }
};

} // namespace

class tst_PageRender : public QObject
{
    Q_OBJECT

private slots:
    void aBurstOfRequestsDrawsOnce()
    {
        CountingPage page;
        PageFeed feed;
        feed.period = OverviewPeriod::week;
        feed.ownApps = { TrackedApp{} };
        feed.generation = 4;
        page.feed(feed);
        page.requestRender();
        QCOMPARE(page.renders, 0); // never inside the call that asked
        QVERIFY(page.renderRequested());

        QCoreApplication::sendPostedEvents();
        QCOMPARE(page.renders, 1);
        QVERIFY(!page.renderRequested());

        page.requestRender(); // a request after the render queues a new one
        QCoreApplication::sendPostedEvents();
        QCOMPARE(page.renders, 2);
    }

    void anEqualFeedAsksForNothing()
    {
        CountingPage page;
        page.feed(PageFeed{});
        QVERIFY(!page.renderRequested());
    }

    void aPageGoneBeforeItsTurnIsNotDrawn()
    {
        auto *page = new CountingPage;
        page->requestRender();
        delete page;
        QCoreApplication::sendPostedEvents(); // must not reach the deleted page
    }
};

VELMORA_TEST_MAIN(tst_PageRender)
#include "tst_PageRender.moc"

#include "OverviewFixture.h"
#include "design/Fonts.h"
#include "design/SegmentedControl.h"
#include "pages/allappsoverview/AllAppsOverviewBody.h"
#include "pages/shared/overview/FunnelViewMode.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::test;
using allapps::AllAppsOverviewBody;
using overview::OverviewState;

namespace {

QByteArray downloadsView(double pageViews)
{
    return QByteArray(R"({"periods":{"month":{"funnel":[{"pageViews":)") + QByteArray::number(pageViews) + "}]}}}";
}

FakeReply delayed(double pageViews, int ms)
{
    FakeReply reply = FakeReply::json(downloadsView(pageViews));
    reply.delay = std::chrono::milliseconds(ms);
    return reply;
}

struct Opened
{
    QString appId;
    AppSection page;
};

// An Overview page of the month on the loopback store, with a rich answer and a recorded opener.
std::unique_ptr<overview::OverviewSection> richPage(OverviewFixture &f, QList<Opened> *opened = nullptr,
                                                    OverviewPeriod period = OverviewPeriod::month)
{
    OverviewSampleOptions rich;
    rich.rich = true;
    rich.period = overviewPeriodRawValue(period);
    f.replies.insert(rich.period.toUtf8(), FakeReply::json(overviewSampleBody(rich)));
    if (period == OverviewPeriod::week)
        f.replies.insert("week", FakeReply::json(appsAndWeekBody(rich)));
    if (!f.loadApps())
        return nullptr;
    PageContext context;
    context.store = f.store.get();
    context.settings = &f.settings;
    if (opened)
        context.openApp = [opened](const QString &id, AppSection page) { opened->append({ id, page }); };
    PageTarget target;
    target.allApps = true;
    PageFeed feed;
    feed.period = period;
    feed.ownApps = f.store->ownApps();
    feed.generation = f.store->generation();
    auto page = std::make_unique<overview::OverviewSection>(context, target, feed);
    page->resize(1180, 2400);
    page->show();
    if (!QTest::qWaitFor([&] { return page->state() == OverviewState::ready && page->body(); }, 10000))
        return nullptr;
    return page;
}

QWidget *onPage(QWidget *content)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, RDColor::page.color());
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(content);
    return page;
}

} // namespace

class TestAllAppsOverviewBody : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDesignFonts(); }

    // The cached figures come first; then one app at a time, each answer shown as it arrives, and the
    // funnel's page views appear once every app has a figure.
    void pageViewsFillAppByApp()
    {
        OverviewFixture f;
        f.fake.on("GET", "/api/v1/mac/apps/a1/downloads", delayed(100, 0));
        f.fake.on("GET", "/api/v1/mac/apps/a2/downloads", delayed(50, 600));
        f.fake.on("GET", "/api/v1/mac/apps/a3/downloads", delayed(25, 0));
        auto page = richPage(f);
        QVERIFY(page);
        AllAppsOverviewBody *body = page->body();
        QVERIFY(QTest::qWaitFor([&] { return body->pageViews().contains(QStringLiteral("a1")); }, 10000));
        QVERIFY(!body->pageViews().contains(QStringLiteral("a3"))); // a2 is still loading: never in parallel
        const auto *pageViewsRow = body->funnelView()->model().row(FunnelStep::pageViews);
        QVERIFY(!pageViewsRow || !pageViewsRow->value);
        QVERIFY(QTest::qWaitFor([&] { return body->pageViews().size() == 3; }, 10000));
        QVERIFY(body->funnelView()->model().row(FunnelStep::pageViews));
        QCOMPARE(body->funnelView()->model().row(FunnelStep::pageViews)->value, std::optional<double>(175));
    }

    // A refresh starts a new run; the old one stops at its next step and never reports its end.
    void aRefreshReplacesTheRunningLoad()
    {
        OverviewFixture f;
        f.fake.on("GET", "/api/v1/mac/apps/a1/downloads", delayed(100, 500));
        f.fake.on("GET", "/api/v1/mac/apps/a2/downloads", delayed(50, 0));
        f.fake.on("GET", "/api/v1/mac/apps/a3/downloads", delayed(25, 0));
        auto page = richPage(f);
        QVERIFY(page);
        AllAppsOverviewBody *body = page->body();
        QSignalSpy settled(body, &AllAppsOverviewBody::pageViewsSettled);
        body->setGeneration(f.store->generation() + 1);
        QVERIFY(settled.wait(10000));
        QTest::qWait(700);
        QCOMPARE(settled.count(), 1);
        QCOMPARE(body->pageViews().size(), 3);
    }

    // The funnel card follows the stored mode; the picker writes it and swaps the content.
    void funnelModeIsStoredAndSwapsTheContent()
    {
        OverviewFixture f;
        f.settings.setValue(SettingKey::funnelViewMode, QStringLiteral("overTime"));
        auto page = richPage(f);
        QVERIFY(page);
        AllAppsOverviewBody *body = page->body();
        QVERIFY(body->overTimeGrid());
        QVERIFY(!body->funnelView());
        QVERIFY(body->funnelHeader()->picker());
        emit body->funnelHeader()->picker()->activated(0);
        QCOMPARE(f.settings.string(SettingKey::funnelViewMode), std::optional<QString>(QStringLiteral("snapshot")));
        QTRY_VERIFY(body->funnelView());
        QVERIFY(!body->overTimeGrid());

        // An unknown stored mode reads as the snapshot.
        f.settings.setValue(SettingKey::funnelViewMode, QStringLiteral("sideways"));
        QCOMPARE(body->funnelMode(), QStringLiteral("snapshot"));
    }

    // A By-app row opens the app's overview, a search-ranks row its rankings, the first action its page.
    void rowsOpenTheirApp()
    {
        OverviewFixture f;
        QList<Opened> opened;
        auto page = richPage(f, &opened);
        QVERIFY(page);
        auto *byApp = page->findChild<QAbstractButton *>(QStringLiteral("byAppRow-a2"));
        auto *rank = page->findChild<QAbstractButton *>(QStringLiteral("rankRow-a3"));
        QVERIFY(byApp && rank);
        QCOMPARE(byApp->toolTip(), QStringLiteral("Open Calm Tides's Overview"));
        byApp->click();
        rank->click();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).appId, QStringLiteral("a2"));
        QCOMPARE(opened.at(0).page, AppSection::overview);
        QCOMPARE(opened.at(1).appId, QStringLiteral("a3"));
        QCOMPARE(opened.at(1).page, AppSection::rankings);
        QCOMPARE(page->findChildren<QAbstractButton *>(QStringLiteral("furtherAction")).size(), 3);
    }

    void gallery_data() { addAppearanceRows(); }
    void gallery()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        for (const auto period : { OverviewPeriod::week, OverviewPeriod::month }) {
            OverviewFixture f;
            auto page = richPage(f, nullptr, period);
            QVERIFY(page);
            AllAppsOverviewBody *body = page->body();
            QWidget *shot = onPage(page.release());
            // Room for every block at its own height, then cut below the body.
            shot->resize(1220, 4000);
            shot->show();
            QTest::qWait(50);
            shot->resize(1220, body->mapTo(shot, QPoint(0, body->height())).y() + 20);
            QTest::qWait(50);
            saveToGallery(*shot, QStringLiteral("allapps-body-") + overviewPeriodRawValue(period) + suffix);
            delete shot;
        }
    }
};

VELMORA_TEST_MAIN(TestAllAppsOverviewBody)
#include "tst_AllAppsOverviewBody.moc"

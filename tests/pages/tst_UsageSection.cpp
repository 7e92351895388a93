/*
 * Checks the usage page in two ways: a MiniStats widget built by hand and laid out at fixed
 * widths, and whole pages fed JSON replies by a fake server. The page tests register replies for
 * app ids first, then build the page, wait until its loader reports content and look for widgets
 * or exact label texts. The second app's payload differs from the first in retention and effects,
 * which lets the tests tell merged figures from those of one picked app.
 */
#include "design/AppViews.h"
#include "design/Card.h"
#include "design/TextLabel.h"
#include "design/Card.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "pages/shared/SmallViews.h"
#include "pages/usage/ActiveChart.h"
#include "pages/usage/MiniStats.h"
#include "pages/usage/RetentionCard.h"
#include "pages/usage/UsageContent.h"
#include "pages/usage/UsageSection.h"
#include "store/RemoteLoader.h"
#include "support/FixtureLoader.h"
#include "support/JsonEdit.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"
#include "UsageFixture.h"

#include <QTest>

#include <numeric>

using namespace velmora;
using namespace velmora::usage;
using namespace velmora::test;

namespace {

QByteArray usageBody(const QJsonObject &payload)
{
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// For "a1" this gives /api/v1/mac/apps/a1/usage. Replies are registered and requests looked up
// under the same string, so both must go through here.
QByteArray usagePath(const char *appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId + "/usage";
}

bool usageShows(const QWidget *root, const QString &text)
{
    for (const TextLabel *label : root->findChildren<TextLabel *>()) {
        // isVisibleTo leaves out labels hidden themselves or through a parent, yet works when the
        // window itself is not on screen. The text must match in full, so a changed comma or space
        // counts as missing.
        if (label->isVisibleTo(root->window()) && label->text() == text)
            return true;
    }
    return false;
}

// A second app: its own retention groups and an older month.
QJsonObject secondUsage()
{
    QJsonObject payload = usagePayload();
    // The group is "all", as in the first app, so the two rows merge; the different label shows
    // whose row is on screen.
    payload.insert(QStringLiteral("retention"), QJsonArray{usageJson(R"({"group":"all","label":"Everyone else","newDevices":1000,
        "rates":{"1":0.5,"7":0.4}})")});
    // With no effects of its own, this app brings up the empty message of the effects card once it
    // is picked alone.
    payload.insert(QStringLiteral("effects"), QJsonArray());
    return payload;
}

struct UsageStoreFake : PageStoreFake
{
    Page &make(const QList<TrackedApp> &apps) { return PageStoreFake::make(AppSection::usage, apps); }
    // Valid only after make(), which creates the page and always asks for the usage section, the
    // type this cast relies on.
    UsageSection &section() const { return *static_cast<UsageSection *>(page.get()); }
    // Content also covers an answer that leads to the empty state, so tests still have to wait for
    // the widget they expect.
    bool contentShown() const { return section().remote()->state() == RemoteLoader::State::Content; }
};

} // namespace

class tst_UsageSection : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and data row. The expected sentences hold grouped numbers such as
    // 1,240, which depend on the default locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The six figures run three a line, and in a narrow page two or one a line, each with its label,
    // figure and note whole.
    void miniStatsWrapWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine");
        QTest::newRow("wide") << 877 << 3;
        QTest::newRow("a narrow window's page") << 415 << 2;
        QTest::newRow("narrower than two") << 300 << 1;
    }
    void miniStatsWrapWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        UsageHeadline headline;
        headline.latest = QStringLiteral("2026-12-26");
        headline.week = UsageHeadline::Period { QStringLiteral("2026-12-21"), 12'480, 11'020 };
        headline.month = UsageHeadline::Period { QStringLiteral("2026-12-01"), 38'200, 35'000 };
        headline.daily = 4'210;
        headline.stickiness = 0.11;
        headline.sessionsPerDevice = 2.4;
        headline.avgSessionSeconds = 312;
        headline.deletionsPerInstall = 0.07;
        MiniStats stats(headline);
        QVERIFY2(stats.minimumSizeHint().width() <= width, qPrintable(QString::number(stats.minimumSizeHint().width())));
        // Wrapping makes the height depend on the width, so the height is asked for at the width
        // under test.
        stats.resize(width, stats.heightForWidth(width));
        stats.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stats));
        QCoreApplication::processEvents();
        QMap<int, int> lines;
        for (const TextLabel *label : stats.findChildren<TextLabel *>()) {
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            QVERIFY(label->mapTo(&stats, QPoint(label->width(), 0)).x() <= width);
            // Only the six captions are counted, grouped by their top edge, so captions sharing a
            // y make up one line.
            if (label->text() == u"Weekly active" || label->text() == u"Monthly active" || label->text() == u"Daily \u00F7 monthly"
                || label->text() == u"Sessions per device" || label->text() == u"Average session" || label->text() == u"Deletions per 100 installs")
                ++lines[label->mapTo(&stats, QPoint()).y()];
        }
        QCOMPARE(std::accumulate(lines.cbegin(), lines.cend(), 0), 6);
        // Rounds up: six captions at three a line give 8 / 3 = 2 lines, at two 7 / 2 = 3, and at
        // one 6.
        QCOMPARE(lines.size(), (6 + perLine - 1) / perLine);
        // QMap sorts by key, so first() is the topmost line, which must be full.
        QCOMPARE(lines.first(), perLine);
    }

    void oneAppAndThree_data()
    {
        QTest::addColumn<int>("apps");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("one app") << 1 << "about 1,240 of 4,000 new devices came back on day 7";
        // Each second payload adds 1,000 devices at a day 7 rate of 0.4, so 1,240 + 400 + 400 =
        // 2,040 of 4,000 + 1,000 + 1,000 = 6,000.
        QTest::newRow("three apps") << 3 << "about 2,040 of 6,000 new devices across 3 apps came back on day 7";
    }

    void oneAppAndThree()
    {
        QFETCH(int, apps);
        QFETCH(QString, sentence);
        UsageStoreFake f;
        f.fake.on("GET", usagePath("a1"), FakeReply::json(usageBody(usagePayload())));
        f.fake.on("GET", usagePath("a2"), FakeReply::json(usageBody(secondUsage())));
        f.fake.on("GET", usagePath("a3"), FakeReply::json(usageBody(secondUsage())));
        const QList<TrackedApp> all{trackedApp("a1", "Focus"), trackedApp("a2", "Notes"), trackedApp("a3", "Tides")};
        Page &page = f.make(all.mid(0, apps));
        QTRY_VERIFY(f.contentShown());
        QTRY_VERIFY(usageShows(&page, sentence));
        QCOMPARE(page.findChild<AppFilterChips *>() != nullptr, apps > 1);
        QCOMPARE(page.findChild<ActiveChart *>() != nullptr, apps == 1);
        // The usage request carries no query, so the period is not sent to the server.
        QCOMPARE(f.fake.requests("GET", usagePath("a1")).first().query, QByteArray());
    }

    void showsTheEmptyStateWithoutALatestDay()
    {
        UsageStoreFake f;
        f.fake.on("GET", usagePath("a1"), FakeReply::json(usageBody(with(usagePayload(), QStringLiteral("headline"), QJsonObject()))));
        Page &page = f.make({trackedApp("a1", "Focus")});
        QTRY_VERIFY(f.contentShown());
        QTRY_VERIFY(page.findChild<EmptyState *>());
        QVERIFY(!page.findChild<GrowthTileRow *>());
    }

    // The app filter narrows "Who comes back", the retention card and the effects; the headline stays on
    // every app. The picked app and tile survive a period change.
    void appFilterNarrowsTheLowerCards()
    {
        UsageStoreFake f;
        f.fake.on("GET", usagePath("a1"), FakeReply::json(usageBody(usagePayload())));
        f.fake.on("GET", usagePath("a2"), FakeReply::json(usageBody(secondUsage())));
        Page &page = f.make({trackedApp("a1", "Focus"), trackedApp("a2", "Notes")});
        QTRY_VERIFY(f.contentShown());
        UsageContent *content = f.section().content();
        QTRY_VERIFY(usageShows(&page, QStringLiteral("All new devices")));
        QVERIFY(!usageShows(&page, QStringLiteral("Everyone else"))); // merged into the first app's "all" row
        QVERIFY(usageShows(&page, QStringLiteral("Releases and campaigns")));

        content->setAppFilter(QStringLiteral("a2"));
        content->setMetric(QStringLiteral("crashes"));
        // Waits because picks are not drawn inside the setters; the checks after it read the same
        // finished render.
        QTRY_VERIFY(usageShows(&page, QStringLiteral("Everyone else")));
        QVERIFY(!usageShows(&page, QStringLiteral("App Store search")));
        QVERIFY(usageShows(&page, QStringLiteral("No releases, giveaways or post spikes since usage data begins.")));
        // Both apps give (1,240 + 400) / 5,000 = 32.8%, shown as 33%; the picked app alone would
        // give 40%.
        QVERIFY(usageShows(&page, QStringLiteral("~33%"))); // the headline still weighs both apps

        page.setPeriod(OverviewPeriod::week);
        QCOMPARE(content->appFilter(), std::optional<QString>(QStringLiteral("a2")));
        QCOMPARE(content->metric(), QStringLiteral("crashes"));
        QTRY_VERIFY(usageShows(&page, QStringLiteral("Everyone else")));
        const GrowthTileRow *tiles = page.findChild<GrowthTileRow *>();
        QCOMPARE(tiles->selected(), std::optional<QString>(QStringLiteral("crashes")));
    }
};

// The .moc include has to stay after the class, since Q_OBJECT is used in a .cpp file here.
VELMORA_TEST_MAIN(tst_UsageSection)
#include "tst_UsageSection.moc"

/*
 * Renders the churn, paying and downloads views with fixture data and saves a picture of each to
 * the gallery. Every test runs once per appearance row: it switches the look, takes the returned
 * suffix for the picture's name, builds the widgets, shows them and saves. The pictures are not
 * compared with anything, so a test fails only when a window is not exposed or a helper reports a
 * failure. The two helpers with invented data fill a month densely enough for charts and tables to
 * show their special cases.
 */
#include "pages/downloads/DownloadsContent.h"
#include "pages/shared/paying/CustomerMixSection.h"
#include "pages/shared/paying/PayingTimelineSection.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "pages/subscribers/ChurnContent.h"

#include "DownloadsFixture.h"
#include "RevenueFixture.h"
#include "support/FixtureLoader.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QTest>
#include <QVBoxLayout>

using namespace velmora;

namespace {

// The first resize fixes the width, so that the size hint read next belongs to a view 1180 wide;
// the 400 is only provisional. A failed QVERIFY leaves this helper and not the calling test, so
// the picture is skipped and the test carries on, marked as failed.
void shoot(QWidget &content, const QString &name)
{
    content.resize(1180, 400);
    content.resize(1180, content.sizeHint().height());
    content.show();
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    test::saveToGallery(content, name);
}

// A month of days with a dip, a missing search figure now and then and a release in the middle.
downloads::DownloadsData galleryDownloads()
{
    downloads::DownloadsData data = test::loadFixture<downloads::DownloadsData>(QJsonValue(test::downloadsPayload()));
    // Pointers make the edits land in data itself. The week, month and year views all get the same
    // 30 points, whatever their name says.
    for (downloads::DLPeriodView *view : { &data.periods->week, &data.periods->month, &data.periods->year }) {
        view->points.clear();
        const QDate first(2026, 2, 14);
        for (int i = 0; i < 30; ++i) {
            DLDayPoint point;
            point.date = first.addDays(i).toString(Qt::ISODate);
            // The remainder swings between 0 and 12 and the last term lifts the days from index 16
            // on. Index 15 gives 20 + 1 + 0 = 21 and index 16 gives 20 + 8 + 8 = 36.
            point.downloads = 20 + (i * 7) % 13 + (i > 15 ? 8 : 0);
            point.redownloads = 3 + i % 4;
            // Leaves search unset at indexes 4, 13 and 22, and the test below leaves top10 unset
            // at 6, 17 and 28, so no day lacks both.
            if (i % 9 != 4)
                point.search = 10 + (i * 5) % 7;
            if (i % 11 != 6)
                point.top10 = 4 + (i * 3) % 6;
            view->points.push_back(point);
        }
        // The releases fall on indexes 6 and 16 of the series: the first on a day without a top10
        // figure, the second on the day the downloads step up.
        view->releases = { { QStringLiteral("2026-02-20"), QStringLiteral("2.0") }, { QStringLiteral("2026-03-02"), QStringLiteral("2.1") } };
        for (DLCountryRow &row : view->countries->rows)
            row.daily = { 1, 3, std::nullopt, 4, 6, 5, 7, 6, 8, 9 };
    }
    return data;
}

// A month of paying events of two apps, newest first, with trials, renewals, a switch, stops and refunds.
std::vector<RevEvent> galleryEvents()
{
    // The type and kind lists are read with the same index, so they must stay equally long and
    // match the 12 in the loop.
    const char *types[] = { "trial", "converted", "renewed", "trial", "direct", "renewed", "lapsed", "stopped", "one_time", "switched", "refunded", "renewed" };
    const char *kinds[] = { "monthly", "annual", "monthly", "annual", "monthly", "annual", "monthly", "monthly", "one_time", "annual", "one_time", "monthly" };
    const char *countries[] = { "us", "de", "gb", "jp", "fr", "br" };
    std::vector<RevEvent> events;
    for (int i = 0; i < 40; ++i) {
        RevEvent e;
        e.type = QString::fromLatin1(types[i % 12]);
        e.kind = QString::fromLatin1(kinds[i % 12]);
        // The division truncates towards zero, so neighbouring events can share a day: i = 0 and 1
        // both give Mar 15, i = 2 gives Mar 14 and i = 39 gives Feb 15.
        e.date = QDate(2026, 3, 15).addDays(-(i * 29) / 40).toString(Qt::ISODate);
        e.plan = e.kind == QLatin1String("annual") ? QStringLiteral("Pro Annual") : e.kind == QLatin1String("one_time") ? QStringLiteral("Lifetime") : QStringLiteral("Pro Monthly");
        e.country = QString::fromLatin1(countries[i % 6]);
        // The price follows the kind alone, so trials and refunds carry one as well.
        e.usd = e.kind == QLatin1String("annual") ? 29.99 : e.kind == QLatin1String("one_time") ? 24.99 : 4.24;
        if (i % 7 == 3)
            e.count = 1 + i % 4;
        // Hits i = 7, 19 and 31, which get 3, 5 and 2 payments.
        if (e.type == QLatin1String("stopped"))
            e.payments = 1 + i % 5;
        if (i % 3 == 0)
            e.referrer = QStringLiteral("com.reddit.Reddit");
        else
            e.source = QStringLiteral("search");
        e.appId = i % 2 ? QStringLiteral("a2") : QStringLiteral("a1");
        events.push_back(e);
    }
    return events;
}

} // namespace

class tst_SubscribersGallery : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void churn_data() { test::addAppearanceRows(); }

    void churn()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        const QList<TrackedApp> apps { test::trackedApp("a1", "Focus: Deep Work Timer"), test::trackedApp("a2", "Notes") };
        const RevenueData one = test::loadFixture<RevenueData>(QJsonValue(test::revenuePayload()));
        // The payload map holds both apps each time; the shortened app list decides whether one or
        // two are on the page.
        for (int count : { 1, 2 }) {
            const QHash<QString, RevenueData> payloads { { QStringLiteral("a1"), one }, { QStringLiteral("a2"), one } };
            const paying::RevenuePage page = *paying::revenuePage(apps.mid(0, count), payloads);
            subscribers::ChurnContent content;
            content.setInput({ page, OverviewPeriod::month });
            shoot(content, QStringLiteral("churn-%1-app%2").arg(count).arg(suffix));
        }
    }

    void paying_data() { test::addAppearanceRows(); }

    void paying()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        const QList<TrackedApp> apps { test::trackedApp("a1", "Focus: Deep Work Timer"), test::trackedApp("a2", "Notes") };
        const RevenueData one = test::loadFixture<RevenueData>(QJsonValue(test::revenuePayload()));
        RevMix mix = *one.mix;
        // Doubles the first trial customer, then gives the copies different apps and the second
        // one another country, so the two-app page has a trial row for each app. The fixture needs
        // at least one trial customer for this.
        mix.trial.people.push_back(mix.trial.people.front());
        mix.trial.people.back().country = QStringLiteral("jp");
        mix.trial.people.back().appId = QStringLiteral("a2");
        mix.trial.people.front().appId = QStringLiteral("a1");
        // Declared first and made the parent of both sections, so it deletes them when the test
        // ends.
        QWidget content;
        auto *layout = new QVBoxLayout(&content);
        auto *section = new paying::CustomerMixSection(&content);
        section->setInput({ mix, one.customers, OverviewPeriod::month, apps });
        section->toggle(CustomerKind::trial);
        layout->addWidget(section);
        auto *timeline = new paying::PayingTimelineSection({ galleryEvents(), QStringLiteral("2026-02-14"), QStringLiteral("2026-03-15"), apps }, &content);
        layout->addWidget(timeline);
        // The steps of shoot are repeated here because the hover has to come between the exposure
        // and the saving.
        content.resize(1180, 400);
        content.resize(1180, content.sizeHint().height());
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        // Read only after the window is exposed, when the layout has given the chart its final
        // size.
        const QRectF plot = timeline->chart()->plotRect();
        timeline->chart()->hoverAt(QPointF(plot.left() + plot.width() * 0.7, plot.center().y()));
        test::saveToGallery(content, QStringLiteral("paying-2-app%1").arg(suffix));
    }

    void downloads_data() { test::addAppearanceRows(); }

    void downloads()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        const downloads::DownloadsData one = galleryDownloads();
        {
            // The inner scope destroys the one-app view before the two-app view is built.
            downloads::DownloadsContent content;
            content.setPayload(one, {}, QStringLiteral("Focus"));
            shoot(content, QStringLiteral("downloads-1-app%1").arg(suffix));
        }
        downloads::DownloadsParts parts { { test::trackedApp("a1", "Focus: Deep Work Timer"), one }, { test::trackedApp("a2", "Notes"), one } };
        downloads::DownloadsContent content;
        // The merged payload is built from the same two copies that parts lists, so totals and
        // per-app figures agree. No single app name applies here, hence the nullopt.
        content.setPayload(downloads::DownloadsData::merged({ one, one }), parts, std::nullopt);
        shoot(content, QStringLiteral("downloads-2-app%1").arg(suffix));
    }
};

VELMORA_TEST_MAIN(tst_SubscribersGallery)
#include "tst_SubscribersGallery.moc"

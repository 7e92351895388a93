/*
 * Runs the churn and downloads sections against a scripted fake server and reads the result as a
 * user would, from the visible labels. Each test registers its replies first, then makes the page,
 * and waits with the QTRY macros because the content arrives through the event loop. Once a known
 * text is shown, the widgets, the recorded requests and the effect of a new period or filter are
 * checked. The payloads come from shared fixtures, edited where a case needs other figures.
 */
#include "design/AppViews.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "pages/PageRegistry.h"
#include "pages/downloads/DownloadsContent.h"
#include "pages/downloads/DownloadsSection.h"
#include "pages/downloads/SearchVsRanks.h"
#include "pages/revenue/RevenueSection.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueLoader.h"
#include "pages/subscribers/ChurnContent.h"
#include "pages/subscribers/ChurnSection.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include "DownloadsFixture.h"
#include "RevenueFixture.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/JsonEdit.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

QByteArray subscribersBody(const QJsonObject &payload)
{
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// For "a1" and "revenue" this gives /api/v1/mac/apps/a1/revenue. The query is not part of it;
// tests read that from the recorded request.
QByteArray viewPath(const QString &appId, const char *view)
{
    return QByteArray("/api/v1/mac/apps/") + appId.toLatin1() + '/' + view;
}

TrackedApp subscribersApp(const QString &id, const QString &name)
{
    TrackedApp a;
    a.id = id;
    a.name = name;
    return a;
}

// Visibility is asked relative to the window, so a label hidden by itself or by a parent is left
// out even when the window itself is not on screen.
QStringList subscribersTexts(const QWidget *root)
{
    QStringList texts;
    for (const TextLabel *label : root->findChildren<TextLabel *>()) {
        if (label->isVisibleTo(root->window()))
            texts << label->text();
    }
    // Empty states write with plain labels.
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root->window()))
            texts << label->text();
    }
    return texts;
}

// A page of one section on the store of the application against a scripted fake service.
struct SubscribersFixture : PageStoreFake
{

    // Hides the base method of the same name and passes the period on in a feed. Tests that name
    // no period get month, which the churn query check relies on.
    Page &make(AppSection section, const QList<TrackedApp> &apps, OverviewPeriod period = OverviewPeriod::month)
    {
        PageFeed feed;
        feed.period = period;
        return PageStoreFake::make(section, apps, feed);
    }

    // Matches a whole label text, not a part of it, so expected strings must be complete.
    bool shows(const QString &text) const { return subscribersTexts(page.get()).contains(text); }
};

// Sets the same first-time total in every period, not just in the month. JSON objects are handed
// out as copies, so each changed level has to be inserted back into the one above it, from totals
// up to the payload.
QJsonObject downloadsOf(double monthDownloads)
{
    QJsonObject payload = downloadsPayload();
    QJsonObject periods = payload.value(QStringLiteral("periods")).toObject();
    for (const QString &key : periods.keys()) {
        QJsonObject period = periods.value(key).toObject();
        QJsonObject totals = period.value(QStringLiteral("totals")).toObject();
        totals.insert(QStringLiteral("downloads"), monthDownloads);
        period.insert(QStringLiteral("totals"), totals);
        periods.insert(key, period);
    }
    payload.insert(QStringLiteral("periods"), periods);
    return payload;
}

} // namespace

class tst_SubscribersPages : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void churnStates_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<QString>("shown");

        // Zeroes both the recurring counts and the started trials, so nothing is left that could
        // count as a subscriber.
        QJsonObject noSubscribers = with(revenuePayload(), QStringLiteral("recurring"),
                                         revenueJson(R"({"monthly":0,"paying":0,"inTrial":0,"billingRetry":0})"));
        QJsonObject trials = noSubscribers.value(QStringLiteral("trials")).toObject();
        trials.insert(QStringLiteral("started"), 0);
        noSubscribers.insert(QStringLiteral("trials"), trials);

        QTest::newRow("no range") << with(revenuePayload(), QStringLiteral("range"), QJsonValue()) << "Churn needs the latest Velmora";
        QTest::newRow("no subscribers") << noSubscribers << "No subscribers yet";
        QTest::newRow("content") << revenuePayload() << "stopped paying";
    }

    void churnStates()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(QString, shown);

        SubscribersFixture f;
        f.fake.on("GET", viewPath(QStringLiteral("a1"), "revenue"), FakeReply::json(subscribersBody(payload)));
        // The cast is unchecked and relies on the page registry building a ChurnSection for this
        // section.
        auto &page = static_cast<subscribers::ChurnSection &>(f.make(AppSection::churn, { subscribersApp(QStringLiteral("a1"), QStringLiteral("Focus")) }));
        QTRY_VERIFY(f.shows(shown));
        // The expected text doubles as the switch between the content case and the two empty ones,
        // so changing it in the data row means changing it here.
        const bool content = shown == QLatin1String("stopped paying");
        QCOMPARE(page.findChild<EmptyState *>() != nullptr, !content);
        // The table may not exist in an empty state, so the pointer is tested before its
        // visibility.
        QCOMPARE(page.content()->whoStopped() && page.content()->whoStopped()->isVisibleTo(&page), content);
        if (content) {
            QVERIFY(f.shows(QStringLiteral("Who stopped")));
            QVERIFY(f.shows(QStringLiteral("Since launch")));
            // The recorded query comes without the leading question mark.
            QCOMPARE(f.fake.requests("GET", viewPath(QStringLiteral("a1"), "revenue")).first().query, QByteArray("period=month"));
        }
    }

    void churnOfSeveralApps()
    {
        SubscribersFixture f;
        f.fake.on("GET", viewPath(QStringLiteral("a1"), "revenue"), FakeReply::json(subscribersBody(revenuePayload())));
        f.fake.on("GET", viewPath(QStringLiteral("a2"), "revenue"), FakeReply::json(subscribersBody(revenuePayload())));
        auto &page = static_cast<subscribers::ChurnSection &>(f.make(
            AppSection::churn, { subscribersApp(QStringLiteral("a1"), QStringLiteral("Focus")), subscribersApp(QStringLiteral("a2"), QStringLiteral("Notes")) }));
        QTRY_VERIFY(f.shows(QStringLiteral("Who stopped")));
        // Two apps' churned customers, each row with its app's icon.
        const auto &rows = page.content()->whoStopped()->table()->rows();
        // Both apps answer with the same fixture, so one churned customer each makes two rows.
        QCOMPARE(rows.size(), 2u);
        QVERIFY(std::any_of(rows[0].begin(), rows[0].end(), [](const paying::TableCell &cell) { return cell.icon; }));
        page.setPeriod(OverviewPeriod::week);
        // The last request is read, because the first one for this app still carries the month.
        // Asking about a2 shows that the second app is fetched again too.
        QTRY_COMPARE(f.fake.requests("GET", viewPath(QStringLiteral("a2"), "revenue")).last().query, QByteArray("period=week"));
    }

    void downloadsEmptyAndOneApp()
    {
        SubscribersFixture f;
        // A payload with a latest day but no periods must lead to the empty state.
        f.fake.on("GET", viewPath(QStringLiteral("a1"), "downloads"), FakeReply::json(R"({"latest":"2026-03-15"})"));
        f.make(AppSection::downloads, { subscribersApp(QStringLiteral("a1"), QStringLiteral("Focus")) });
        QTRY_VERIFY(f.shows(QStringLiteral("No downloads yet")));

        SubscribersFixture one;
        one.fake.on("GET", viewPath(QStringLiteral("a1"), "downloads"), FakeReply::json(subscribersBody(downloadsPayload())));
        auto &page = static_cast<downloads::DownloadsSection &>(
            one.make(AppSection::downloads, { subscribersApp(QStringLiteral("a1"), QStringLiteral("Studio: Focus")) }));
        // The app is called "Studio: Focus", yet the sentence is expected to name it by the part
        // after the colon.
        QTRY_VERIFY(one.shows(QStringLiteral("first-time downloads from 12,345 impressions of Focus")));
        QVERIFY(one.shows(QStringLiteral("Who sent them")));
        QVERIFY(one.shows(QStringLiteral("Top countries")));
        QVERIFY(page.findChild<downloads::SearchVsRanks *>());
        QVERIFY(!page.findChild<AppFilterChips *>());
        // Unlike the revenue request, this one carries no period.
        QCOMPARE(one.fake.requests("GET", viewPath(QStringLiteral("a1"), "downloads")).first().query, QByteArray());
    }

    void downloadsOfFourAppsFilterAndPeriod()
    {
        SubscribersFixture f;
        QList<TrackedApp> apps;
        for (int i = 1; i <= 4; ++i) {
            const QString id = QStringLiteral("a%1").arg(i);
            apps << subscribersApp(id, QStringLiteral("App %1").arg(i));
            // The four totals are 100, 200, 300 and 400, which explains the 1,000 expected below.
            // The impressions stay at 12,345 for each app, and 4 × 12,345 = 49,380.
            QJsonObject payload = downloadsOf(100 * i);
            // Only the second app lacks its source windows, so picking it must make "Who sent
            // them" disappear.
            if (i == 2)
                payload.remove(QStringLiteral("sourceWindows"));
            f.fake.on("GET", viewPath(id, "downloads"), FakeReply::json(subscribersBody(payload)));
        }
        auto &page = static_cast<downloads::DownloadsSection &>(f.make(AppSection::downloads, apps));
        QTRY_VERIFY(f.shows(QStringLiteral("first-time downloads from 49,380 impressions across 4 apps")));
        QVERIFY(f.shows(QStringLiteral("1,000")));
        QVERIFY(f.shows(QStringLiteral("Who sent them")));

        downloads::DownloadsContent *content = page.content();
        QTest::mouseClick(content->tileRow()->views()[2], Qt::LeftButton);
        QTRY_COMPARE(content->metric(), QStringLiteral("search"));
        AppFilterChips *chips = page.findChild<AppFilterChips *>();
        QVERIFY(chips);
        // The chip and the content are set separately, so this test does not show that picking a
        // chip filters the content.
        chips->setPicked(QStringLiteral("a2"));
        content->setAppFilter(QStringLiteral("a2"));
        // The headline still adds up every app; the sources follow the picked app, which has no windows.
        QTRY_VERIFY(!f.shows(QStringLiteral("Who sent them")));
        QVERIFY(f.shows(QStringLiteral("Download sources")) && f.shows(QStringLiteral("1,000")));

        // A new period must keep the chosen metric and the picked app; both are compared at once,
        // without waiting.
        page.setPeriod(OverviewPeriod::week);
        QCOMPARE(content->metric(), QStringLiteral("search"));
        QCOMPARE(content->appFilter(), QStringLiteral("a2"));
        // Only the label turns to seven days. The dates are still the fixture's span, since
        // downloadsOf changes nothing but totals.
        QTRY_VERIFY(f.shows(QStringLiteral("Last 7 days · Feb 14 to Mar 15")));
        QCOMPARE(content->tileRow()->selected(), QStringLiteral("search"));
    }
};

VELMORA_TEST_MAIN(tst_SubscribersPages)
#include "tst_SubscribersPages.moc"

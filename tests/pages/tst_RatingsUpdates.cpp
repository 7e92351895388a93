/*
 * Runs a ratings section against canned server replies and checks that what the user has set on
 * the page outlives later updates. The helpers build the payload of each app, and a data-driven
 * test takes each trigger through the same steps: load, filter and expand, fire the trigger, wait
 * for quiet, compare. The comparison is of widget identity as well as of text, so a widget rebuilt
 * to look the same still fails. Pending deletions have to be flushed before the widget census is
 * taken and again before it is read.
 */
#include "design/Buttons.h"
#include "design/AppViews.h"
#include "design/Tiles.h"
#include "pages/ratings/ByCountry.h"
#include "pages/ratings/RatingsArrivalsRow.h"
#include "pages/ratings/RatingsContent.h"
#include "pages/ratings/RatingsSection.h"
#include "pages/ratings/ReviewRow.h"
#include "pages/ratings/Reviews.h"
#include "store/LoadingState.h"
#include "store/RemoteLoader.h"
#include "support/FixtureLoader.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"
#include "RatingsFixture.h"

#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace velmora;
using namespace velmora::ratings;
using namespace velmora::test;

namespace {

// The first app's payload: ten countries in the period (so "All 10"), a long five-star review among
// three, and, for a changed payload, a newer five-star review on top and more ratings from the first
// country.
QByteArray updatesFirstApp(bool withNewReview)
{
    QJsonObject payload = ratingsPayload();
    QJsonObject range = payload.value(QStringLiteral("range")).toObject();
    QJsonArray countries;
    const char *codes[] = {"us", "gb", "de", "au", "fr", "ca", "jp", "nl", "se", "br"};
    // The changed payload moves the busiest country on by five.
    for (int i = 0; i < 10; ++i)
        countries.append(QJsonObject{{QStringLiteral("country"), QString::fromLatin1(codes[i])},
                                     {QStringLiteral("added"), 20 - i + (withNewReview && i == 0 ? 5 : 0)},
                                     {QStringLiteral("average"), 4.5}});
    // toObject() gave a copy, so the range has to be put back into the payload for the new
    // countries to count. The counts run from 20 for "us" down to 11 for "br"; the changed payload
    // has 25 for "us", which leaves the order as it was.
    range.insert(QStringLiteral("countries"), countries);
    payload.insert(QStringLiteral("range"), range);
    QJsonArray reviews{ratingsJson(R"({"id":"long","source":"connect","country":"us","rating":5,"title":"Long one",
        "reviewedAt":"2026-03-07T10:00:00Z"})"),
                       ratingsJson(R"({"id":"three","source":"connect","country":"de","rating":3,"title":"Middling",
        "reviewedAt":"2026-03-06T10:00:00Z"})")};
    QJsonObject longReview = reviews.at(0).toObject();
    // The 300 characters are there to make this row long enough to get an open button, which
    // rowWithButton() looks for.
    longReview.insert(QStringLiteral("body"), QString(300, QLatin1Char('x')));
    reviews.replace(0, longReview);
    // Read from the payload before its reviews are replaced further down. The order becomes r1,
    // long, three, or fresh, r1, long, three with the new review.
    reviews.prepend(payload.value(QStringLiteral("reviews")).toArray().at(0)); // "r1", five stars, newest
    if (withNewReview)
        reviews.prepend(ratingsJson(R"({"id":"fresh","source":"connect","country":"gb","rating":5,"title":"Just in",
            "reviewedAt":"2026-03-10T10:00:00Z"})"));
    payload.insert(QStringLiteral("reviews"), reviews);
    // The slots run from one star to five and must agree with the reviews above: one of three
    // stars, and two of five stars, or three once "fresh" is in.
    payload.insert(QStringLiteral("reviewStars"), QJsonArray{0, 0, 1, 0, withNewReview ? 3 : 2});
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// Its single review has two stars, so the five-star filter hides it and the row counts in the test
// come from the first app alone.
QByteArray updatesSecondApp()
{
    QJsonObject payload = ratingsPayload();
    payload.insert(QStringLiteral("reviews"), QJsonArray{ratingsJson(R"({"id":"b1","source":"feed","country":"de","rating":2,
        "title":"Second app","reviewedAt":"2026-03-01T08:00:00Z"})")});
    payload.insert(QStringLiteral("reviewStars"), QJsonArray{0, 1, 0, 0, 0});
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// Used both to register the replies and to look up the requests, so the two can't drift apart.
QByteArray updatesPath(const char *appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId + "/ratings";
}

// Searches the rows shown at the moment and returns the first with an open button, or null if
// there is none, so callers check the result.
ReviewRow *rowWithButton(Reviews *reviews)
{
    for (ReviewRow *row : reviews->rows()) {
        if (row->openButton())
            return row;
    }
    return nullptr;
}

} // namespace

// QTest finds the private slots by name: the _data slot fills the table, then init() and the test
// run once for each of its rows.
class tst_RatingsUpdates : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the locale so that the texts compared below don't depend on the machine's settings.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The star filter, "All" of the countries and an opened review stay as the user left them through
    // a refresh, a tile or chip click and a switch of country or period; the page stays on screen
    // (no spinner) while another country or period loads, and an equal payload touches no widget.
    void userStateSurvives_data()
    {
        // The value picks both the fake's later reply and the branch that acts. The last branch is
        // a plain else, so a trigger with no branch of its own would run as "period".
        QTest::addColumn<QString>("trigger");
        QTest::newRow("same payload again") << QStringLiteral("equal");
        QTest::newRow("a new review arrives") << QStringLiteral("changed");
        QTest::newRow("the average tile") << QStringLiteral("tile");
        QTest::newRow("an app chip") << QStringLiteral("chip");
        QTest::newRow("a country row") << QStringLiteral("country");
        QTest::newRow("another period") << QStringLiteral("period");
    }

    void userStateSurvives()
    {
        QFETCH(QString, trigger);
        PageStoreFake f;
        // The fake answers in turn: the first load, then every later one.
        f.fake.on("GET", updatesPath("a1"), FakeReply::json(updatesFirstApp(false)));
        // Differs from the first reply for "changed" alone; for the other triggers, a switch of
        // country or period included, the same figures come back.
        f.fake.on("GET", updatesPath("a1"), FakeReply::json(updatesFirstApp(trigger == QLatin1String("changed"))));
        f.fake.on("GET", updatesPath("a2"), FakeReply::json(updatesSecondApp()));
        f.make(AppSection::ratings, {trackedApp("a1", "Focus"), trackedApp("a2", "Notes")});
        f.page->resize(1200, 2400);
        auto &section = f.shown<RatingsSection>();
        RatingsContent *content = section.content();
        // The blocks appear once the first answers are in. The order of the checks keeps a missing
        // arrivals row from being dereferenced.
        QTRY_VERIFY(content->reviews() && content->arrivalsRow() && content->arrivalsRow()->byCountry());

        // The user filters to five stars, shows every country and opens the long review.
        const QPointer<Reviews> reviews = content->reviews();
        reviews->starRows().at(0)->click();
        // Of r1, long and three, the first two have five stars and stay.
        QCOMPARE(reviews->rows().size(), 2);
        // A QPointer turns null when its widget is deleted, so the comparisons at the end can't
        // match a stale address.
        const QPointer<ByCountry> byCountry = content->arrivalsRow()->byCountry();
        QVERIFY(byCountry->toggle());
        QCOMPARE(byCountry->toggle()->text(), QStringLiteral("All 10"));
        byCountry->toggle()->click();
        QCOMPARE(byCountry->rows().size(), 10);
        const QPointer<ByCountryRowButton> firstCountry = byCountry->rows().at(0);
        // The count is text with a plus sign, such as "+20". toInt() gives 0 for text it can't
        // read, which the next check catches.
        const int firstCount = firstCountry->row().count.toInt();
        QVERIFY(firstCount > 0);
        const QPointer<ReviewRow> opened = rowWithButton(reviews);
        QVERIFY(opened);
        opened->openButton()->click();
        QCOMPARE(opened->openButton()->text(), QStringLiteral("Less"));
        // Widgets dropped by the clicks above must be gone before the census starts, or they would
        // be counted as lost to the trigger. Deferred deletions need the explicit second call, as
        // a plain sendPostedEvents() leaves them waiting here.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        WidgetCensus census(&section);
        const qsizetype asked = f.fake.requests("GET", updatesPath("a1")).size();
        LoadingState *loading = section.remote()->findChild<LoadingState *>();
        const auto staysOnScreen = [&] {
            // Holds only between the request and its answer, so this is called straight after the
            // click or setPeriod(), before any wait lets events run.
            QCOMPARE(section.remote()->state(), RemoteLoader::State::Refreshing);
            QVERIFY(content->isVisible());
            QVERIFY(!loading->isVisible());
        };
        // A refresh: the store's copies go stale and the loader asks again.
        const auto refresh = [&] {
            f.store->invalidate(QStringLiteral("a1"), QStringLiteral("ratings"));
            f.store->invalidate(QStringLiteral("a2"), QStringLiteral("ratings"));
            section.remote()->reload();
        };
        if (trigger == QLatin1String("equal")) {
            refresh();
            // An equal answer changes nothing on screen to wait for, so the wait is for one
            // request more than before.
            QTRY_COMPARE(f.fake.requests("GET", updatesPath("a1")).size(), asked + 1);
        } else if (trigger == QLatin1String("changed")) {
            refresh();
            // "fresh" has five stars and passes the filter, taking the rows from two to three.
            QTRY_COMPARE(reviews->rows().size(), 3);
        } else if (trigger == QLatin1String("tile")) {
            GrowthTileView *average = nullptr;
            for (GrowthTileView *view : content->tiles()->views()) {
                if (view->tile().id == QLatin1String("average"))
                    average = view;
            }
            QVERIFY(average);
            QTest::mouseClick(average, Qt::LeftButton);
            QTRY_COMPARE(content->tiles()->selected(), std::optional<QString>(QStringLiteral("average")));
        } else if (trigger == QLatin1String("chip")) {
            content->chips()->findChildren<RDFilterChip *>().at(1)->click();
            QTRY_COMPARE(section.viewState().appFilter, std::optional<QString>(QStringLiteral("a1")));
            QCoreApplication::sendPostedEvents();
            // The chip is looked up again after the posted events, so the check holds even if the
            // chips were remade.
            QVERIFY(content->chips()->findChildren<RDFilterChip *>().at(1)->isOn());
        } else if (trigger == QLatin1String("country")) {
            // Read before the click, while the row is certain to be there. For a row of "de" the
            // query expected below is country=de&period=month.
            const QString code = byCountry->rows().at(2)->row().code;
            byCountry->rows().at(2)->click();
            staysOnScreen();
            QTRY_COMPARE(f.fake.requests("GET", updatesPath("a1")).last().query, QByteArray("country=" + code.toLatin1() + "&period=month"));
            QTRY_COMPARE(section.remote()->state(), RemoteLoader::State::Content);
        } else {
            section.setPeriod(OverviewPeriod::week);
            staysOnScreen();
            QTRY_COMPARE(f.fake.requests("GET", updatesPath("a1")).last().query, QByteArray("period=week"));
            QTRY_COMPARE(section.remote()->state(), RemoteLoader::State::Content);
        }
        // Every app's answer dealt with (an equal one is not presented again) and drawn.
        QTRY_VERIFY_WITH_TIMEOUT(!section.remote()->isLoading() && !section.renderRequested(), 10000);
        // Flushes once more, so that a widget merely scheduled for deletion counts as gone in the
        // checks below.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(content->reviews(), reviews.data());
        QCOMPARE(reviews->starFilter(), std::optional<int>(5));
        // This tooltip belongs to a star row whose filter is on, so it shows that the row still
        // displays the filter as well as the card holding it.
        QCOMPARE(reviews->starRows().at(0)->toolTip(), QStringLiteral("Show every review"));
        QCOMPARE(rowWithButton(reviews), opened.data());
        QVERIFY(opened->isVisible());
        QCOMPARE(opened->openButton()->text(), QStringLiteral("Less"));
        QCOMPARE(content->arrivalsRow()->byCountry(), byCountry.data());
        QCOMPARE(byCountry->toggle()->text(), QStringLiteral("Fewer"));
        QCOMPARE(byCountry->rows().size(), 10);
        if (trigger == QLatin1String("equal")) {
            QCOMPARE(census.gone(), QStringList());
            QCOMPARE(census.born(), QStringList());
        }
        if (trigger == QLatin1String("changed")) {
            // Only the new review's row is made among the rows; the kept rows keep their order.
            QCOMPARE(census.born().filter(QStringLiteral("ReviewRow")).filter(QRegularExpression(QStringLiteral("ReviewRow$"))).size(), 1);
            // The $ limits the match to paths that end in the row itself and leaves out the
            // widgets inside it.
            QCOMPARE(census.gone().filter(QRegularExpression(QStringLiteral("ReviewRow$"))), QStringList());
            // With the filter on, the order is fresh, r1, long, so the opened review stays last.
            QCOMPARE(reviews->rows().constLast(), opened.data());
            // Every other block takes its new figures in place: the country's row shows its new count,
            // and nothing outside the reviews card is made or goes.
            QCOMPARE(byCountry->rows().at(0), firstCountry.data());
            // Only the first app's figure for this country rose, by five: "+20" would become "+25"
            // in the same widget.
            QCOMPARE(firstCountry->row().count, QLatin1Char('+') + QString::number(firstCount + 5));
            // Keeps the paths that don't run through the reviews card, where a new row is expected
            // to add widgets.
            const auto outsideReviews = [&](const QStringList &paths) {
                QStringList outside;
                for (const QString &path : paths) {
                    if (!path.contains(QStringLiteral("Reviews#ratingsReviews")))
                        outside.append(path);
                }
                return outside;
            };
            QCOMPARE(outsideReviews(census.gone()), QStringList());
            QCOMPARE(outsideReviews(census.born()), QStringList());
        }
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included below for the test
// to link.
VELMORA_TEST_MAIN(tst_RatingsUpdates)
#include "tst_RatingsUpdates.moc"

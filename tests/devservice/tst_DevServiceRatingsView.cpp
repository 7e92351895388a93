#include "DemoClient.h"
#include "DevService.h"
#include "pages/ratings/RatingsData.h"
#include "platform/CurlTransport.h"
#include "support/TestMain.h"

#include <QDate>
#include <QTest>

using namespace velmora;

namespace ratings_view_test {

struct RatingsService : test::DemoClient
{
    std::optional<ratings::Payload> fetch(const QString &appId, const QString &query)
    {
        const HttpResponse answer = view(appId, QStringLiteral("ratings"), query);
        if (answer.status != 200)
            return std::nullopt;
        const auto decoded = decodeJson<ratings::Payload>(answer.body);
        if (!decoded)
            qWarning("%s", qPrintable(decoded.error().text()));
        return decoded ? std::optional<ratings::Payload>(*decoded) : std::nullopt;
    }
};

} // namespace ratings_view_test

using namespace ratings_view_test;

// The development service's "ratings" view, read by the page's strict decoder.
class TestDevServiceRatingsView : public QObject
{
    Q_OBJECT

private slots:
    // Every own app answers every period with the figures the page's cards draw, dated back from today.
    void everyOwnAppHasRatings()
    {
        RatingsService service;
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        for (const char *id : {"demo-app-1", "demo-app-2", "demo-app-3"}) {
            for (const char *period : {"week", "month", "quarter", "year", "all"}) {
                const std::optional<ratings::Payload> ratings = service.fetch(QLatin1String(id), QStringLiteral("period=") + QLatin1String(period));
                QVERIFY2(ratings, id);
                QVERIFY(ratings->count && ratings->average && ratings->range);
                QVERIFY(ratings->range->countries.size() > 8);
                QVERIFY(ratings->words.size() > 8);
                QVERIFY(!ratings->selected);
                for (const ratings::Arrival &arrival : ratings->arrivals) {
                    QVERIFY(arrival.date < today);
                    QVERIFY(arrival.date >= ratings->range->start);
                }
            }
        }
    }

    // Over three weeks some days arrive from several countries, one is a removal, and the first app's
    // rivals give the rival card its rows.
    void arrivalsCarryCountries()
    {
        RatingsService service;
        const std::optional<ratings::Payload> ratings = service.fetch(QStringLiteral("demo-app-1"), QStringLiteral("period=month"));
        QVERIFY(ratings);
        QVERIFY(ratings->rivals.size() >= 2);
        bool several = false, removal = false;
        for (const ratings::Arrival &arrival : ratings->arrivals) {
            several = several || (arrival.countries && arrival.countries->size() >= 2);
            removal = removal || arrival.added < 0;
        }
        QVERIFY(several);
        QVERIFY(removal);
    }

    // Together the own apps have a rating count and a period, so "All apps" reads real figures.
    void allAppsMergeHasCountAndRange()
    {
        RatingsService service;
        std::vector<std::pair<QString, ratings::Payload>> pairs;
        for (const char *id : {"demo-app-1", "demo-app-2", "demo-app-3"}) {
            const std::optional<ratings::Payload> ratings = service.fetch(QLatin1String(id), QStringLiteral("period=month"));
            QVERIFY(ratings);
            pairs.emplace_back(QLatin1String(id), *ratings);
        }
        const std::optional<ratings::Payload> merged = ratings::Payload::merged(pairs);
        QVERIFY(merged && merged->count && merged->range && merged->range->average);
        QCOMPARE(*merged->count, *pairs[0].second.count + *pairs[1].second.count + *pairs[2].second.count);
    }

    // A picked country comes back as `selected` and narrows the period's countries to it.
    void pickedCountryIsAnswered()
    {
        RatingsService service;
        const std::optional<ratings::Payload> ratings = service.fetch(QStringLiteral("demo-app-2"), QStringLiteral("period=month&country=de"));
        QVERIFY(ratings);
        QCOMPARE(ratings->selected, std::optional<QString>(QStringLiteral("de")));
        QCOMPARE(ratings->range->countries.size(), std::size_t(1));
        QCOMPARE(ratings->range->countries.front().country, QStringLiteral("de"));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDevServiceRatingsView)
#include "tst_DevServiceRatingsView.moc"

// The A/B tests page's heavy steps: decoding a 120-day "pages" answer (against the bare parse of the same
// bytes), turning it into variants, the variant table's figures and both charts' points, and laying out and
// painting a running test's card drawn from them.
#include "PageBench.h"
#include "pages/abtests/ABInsight.h"
#include "pages/abtests/ABPerformanceModel.h"
#include "pages/abtests/ABTestCard.h"
#include "pages/abtests/ABVariant.h"
#include "pages/abtests/PageTitles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


using namespace velmora;
using namespace velmora::abtests;

namespace {

// The first day of the test. The payload's dates, the test's start and kNow are all counted from
// it, so they move together when it changes.
const QDate kStart(2024, 1, 1);
// The second and third titles are spelled exactly as the treatments in runningTest, since the
// titles are what ties the payload's rows to the test. Change them in both places.
const QStringList kTitles { QStringLiteral("Default Product Page"), QStringLiteral("Bold icon"), QStringLiteral("Dark") };

// Builds three lists: totals per page, daily rows per page, and daily rows for the app as a whole.
// For 120 days that is 3 totals, 3 * 120 = 360 page rows and 28 + 120 = 148 overall rows.
QByteArray pagesPayload(int days)
{
    QJsonArray pages, daily, overall;
    for (const QString &title : kTitles)
        pages.append(QJsonObject { { QStringLiteral("page_title"), title }, { QStringLiteral("impressions"), 120000 },
            { QStringLiteral("page_views"), 36000 }, { QStringLiteral("downloads"), 4100 }, { QStringLiteral("redownloads"), 300 } });
    // The overall rows begin 28 days before the test, on 2023-12-04, and their impressions climb
    // by one a day from 2972 to 3119.
    for (int i = -28; i < days; ++i) {
        const QString day = kStart.addDays(i).toString(Qt::ISODate);
        overall.append(QJsonObject { { QStringLiteral("date"), day }, { QStringLiteral("impressions"), 3000 + i },
            { QStringLiteral("store_page_views"), 900.5 }, { QStringLiteral("other_page_views"), 120 }, { QStringLiteral("downloads"), 101 } });
        // No page has rows from before the test started, so negative days end here, after the
        // overall row has been added.
        if (i < 0)
            continue;
        for (const QString &title : kTitles)
            daily.append(QJsonObject { { QStringLiteral("date"), day }, { QStringLiteral("page_title"), title },
                { QStringLiteral("impressions"), 1000 + i }, { QStringLiteral("page_views"), 300 }, { QStringLiteral("downloads"), 34 },
                { QStringLiteral("redownloads"), 2.5 } });
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("pages"), pages }, { QStringLiteral("days"), daily }, { QStringLiteral("overall"), overall } })
        .toJson(QJsonDocument::Compact);
}

// Makes a new test on each call. buildFigures calls it too, so making the test is a small part of
// the timed model step.
ABTest runningTest()
{
    ABTest test;
    test.id = QStringLiteral("e1");
    test.appId = QStringLiteral("a1");
    test.name = QStringLiteral("Bolder icon");
    test.state = QStringLiteral("APPROVED");
    test.trafficProportion = 50;
    test.startDate = QDateTime(kStart, QTime(15, 0), Qt::UTC);
    test.treatments = { QStringLiteral("Bold icon"), QStringLiteral("Dark") };
    return test;
}

// Noon on 2024-05-01. The last day in a 120-day payload is kStart plus 119, 2024-04-29, so the
// data ends two days before this moment. It must stay below kStart, as globals in one file are
// initialized in order.
const QDateTime kNow(kStart.addDays(121), QTime(12, 0), Qt::UTC);

// What one card draws from: the variants, each row's conversion, lift and chance, and both charts.
struct CardFigures
{
    PageTitles titles;
    std::optional<QList<ABVariant>> variants;
    QList<PerformancePoint> tapThrough;
    QList<PerformancePoint> conversion;
};

// This is the model step of the ABTests page. Conversion, lift and chance are computed and
// dropped, with DoNotOptimize keeping the calls alive, while the variants and both point lists are
// returned. It reads the variants and the control without testing them, so the payload has to fit
// runningTest.
CardFigures buildFigures(const PageTitles &titles)
{
    const ABTest test = runningTest();
    CardFigures figures { titles, variantsOf(test, &titles), {}, {} };
    const ABVariant *control = controlOf(*figures.variants);
    // The loop covers the whole list and does not skip the control.
    for (const ABVariant &variant : *figures.variants) {
        benchmark::DoNotOptimize(conversionOf(variant));
        benchmark::DoNotOptimize(liftOverControl(*control, variant));
        benchmark::DoNotOptimize(chanceToBeatOriginal(*control, variant));
    }
    // The fixed kNow is handed in as the current time, so the input does not change with the day
    // the benchmark runs.
    const PerformanceInput input { test, figures.variants, titles, kNow };
    figures.tapThrough = input.points(Metric::tapThrough);
    figures.conversion = input.points(Metric::conversion);
    benchmark::DoNotOptimize(winnerOf(figures.variants));
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, [] {
        pagebench::registerPage(
            "ABTests", pagesPayload(120),
            [](const QByteArray &bytes) -> std::optional<PageTitles> {
                // Returning nullopt is how a failed decode reaches the decode case, which then
                // reports an error instead of a time.
                auto decoded = decodeJson<PageTitles>(bytes);
                return decoded ? std::optional<PageTitles>(std::move(*decoded)) : std::nullopt;
            },
            &buildFigures,
            [](const CardFigures &figures) {
                // The card receives the titles and the test, not the variants or points that
                // buildFigures worked out. Whatever it derives from them is therefore timed with
                // the layout and paint cases.
                auto card = std::make_unique<ABTestCard>(CardActions {}, nullptr);
                card->setInput(CardInput { runningTest(), {}, figures.titles, std::nullopt, kNow });
                return card;
            },
            QSize(960, 520));

        // A card fed the same test again, or with its insight arriving and leaving in turn.
        static const CardInput plain = [] {
            // Being static, these inputs can be used by the stored lambdas without a capture and
            // outlive the registration. If the decode fails, the card is fed without titles and
            // the refresh cases still run.
            auto titles = decodeJson<PageTitles>(pagesPayload(120));
            return CardInput { runningTest(), {}, titles ? std::optional<PageTitles>(*titles) : std::nullopt, std::nullopt, kNow };
        }();
        static const CardInput withInsight = [] {
            // Starts as a copy of plain, so the insight is the one difference between the two
            // inputs and the refresh has nothing else to react to.
            CardInput in = plain;
            in.insight = insightStateFromAnswer(R"({"state":"none","reason":"budget"})");
            return in;
        }();
        pagebench::registerRefreshCases(
            "ABTests",
            [] {
                // The card starts with plain, so the equal case never feeds it anything new, and
                // the first changed feed brings the insight in. The feed lambda's cast is valid
                // because this function makes an ABTestCard.
                auto card = std::make_unique<ABTestCard>(CardActions {}, nullptr);
                card->setInput(plain);
                return std::unique_ptr<QWidget>(std::move(card));
            },
            [](QWidget &card, bool changed) { static_cast<ABTestCard &>(card).setInput(changed ? withInsight : plain); }, QSize(960, 520));

        // A card with six screenshots a side, fed the same again, or with the written insight (a note for
        // each screenshot) arriving and leaving in turn: the screenshot rows are fed, not made again.
        static const CardInput withShots = [] {
            CardInput in = plain;
            QStringList originals, bold;
            // The file names count from 0, giving o0.png to o5.png for the original and b0.png to
            // b5.png for the treatment.
            for (int i = 0; i < 6; ++i) {
                originals << QStringLiteral("https://127.0.0.1:1/o%1.png").arg(i);
                bold << QStringLiteral("https://127.0.0.1:1/b%1.png").arg(i);
            }
            // The second key has to match a treatment of runningTest. The treatment "Dark" gets no
            // screenshots.
            in.test.shots = VariantShots { { kOriginal, originals }, { QStringLiteral("Bold icon"), bold } };
            return in;
        }();
        static const CardInput withNotes = [] {
            CardInput in = withShots;
            QByteArray notes;
            // Positions count from 1, one for each of the six screenshots. A comma goes before
            // each object but the first, so the pieces join into valid JSON: {...},{...}.
            for (int i = 1; i <= 6; ++i)
                notes += QStringLiteral(R"(%1{"position":%2,"same":false,"original":"Plain","treatment":"Bold","likely_effect":"More taps"})")
                             .arg(i > 1 ? QStringLiteral(",") : QString())
                             .arg(i)
                             .toUtf8();
            // The notes go inside the open screenshots array; the closing characters then end the
            // array, the insight and the whole answer.
            in.insight = insightStateFromAnswer(R"({"state":"done","insight":{"headline":"Bolder wins","read":"R","next_test":"N","screenshots":[)"
                                                + notes + "]}}");
            return in;
        }();
        pagebench::registerRefreshCases(
            "ABTestsShots",
            [] {
                auto card = std::make_unique<ABTestCard>(CardActions {}, nullptr);
                card->setInput(withShots);
                return std::unique_ptr<QWidget>(std::move(card));
            },
            [](QWidget &card, bool changed) { static_cast<ABTestCard &>(card).setInput(changed ? withNotes : withShots); },
            QSize(960, 1400));
    });
}

/*
 * Renders the revenue page and the month chart from fixture data and saves the pictures to the
 * gallery, once per appearance row. Both tests choose the appearance, feed the widget, size it,
 * wait until it is exposed and only then save. Few values are compared; apart from the hover
 * check, the result is the saved image.
 */
#include "pages/revenue/RevenueContent.h"
#include "pages/shared/paying/MonthChart.h"
#include "RevenueFixture.h"
#include "support/FixtureLoader.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QMouseEvent>
#include <QTest>

using namespace velmora;
using namespace velmora::paying;
using namespace velmora::revenue;

namespace {

RevenueData payload(const QJsonObject &json)
{
    return test::loadFixture<RevenueData>(QJsonValue(json));
}

} // namespace

class tst_RevenueGallery : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test row and pins the default locale, so that text formatted with it does
    // not vary with the machine's settings.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void page_data() { test::addAppearanceRows(); }

    void page()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        const QList<TrackedApp> apps { test::trackedApp("a1", "Focus: Deep Work Timer"), test::trackedApp("a2", "Notes") };
        QJsonObject second = test::revenuePayload();
        second.insert(QStringLiteral("homeCountry"), QStringLiteral("de"));

        for (int count : { 1, 2 }) {
            // Both payloads are supplied even when count is 1; the app list passed to revenuePage
            // is what gets cut down.
            QHash<QString, RevenueData> payloads { { QStringLiteral("a1"), payload(test::revenuePayload()) },
                                                   { QStringLiteral("a2"), payload(second) } };
            const RevenuePage page = *revenuePage(apps.mid(0, count), payloads);
            RevenueContent content([] {});
            content.setInput({ page, OverviewPeriod::month, std::nullopt });
            content.resize(1180, 400);
            // The width is set first, so that the height hint is asked for when the content is
            // already 1180 wide.
            content.resize(1180, content.sizeHint().height());
            content.show();
            QVERIFY(QTest::qWaitForWindowExposed(&content));
            test::saveToGallery(content, QStringLiteral("revenue-%1-app%2").arg(count).arg(suffix));
        }
    }

    void monthsAtANarrowWidth_data() { test::addAppearanceRows(); }

    // A year of months in a narrow card, the pointer over the month with a giveaway and a release.
    void monthsAtANarrowWidth()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        RevenueData data = payload(test::revenuePayload());
        data.giveaways.front().start = QStringLiteral("2026-02-03");
        data.releases.push_back(RevRelease { QStringLiteral("2026-02-20"), QStringLiteral("2.0.1") });
        // The month is padded to two digits, so 4 gives 2026-04. Its single plan amount equals the
        // month's last value, from 36.0 in April to 108.0 in December.
        for (int month = 4; month <= 12; ++month)
            data.months.push_back(RevMonth { QStringLiteral("2026-%1").arg(month, 2, 10, QLatin1Char('0')),
                                             { { QStringLiteral("pro.monthly"), 9.0 * month } }, 9.0 * month });
        MonthChart chart;
        chart.setInput({ data, payingPlans(data.plans), planColors(data.plans) });
        chart.resize(420, 300);
        chart.resize(420, chart.sizeHint().height());
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        MonthBars *bars = chart.bars();
        // The band depends on the number of months, so it is computed after the loop has added
        // them, and on the bars' width, so after the final resize.
        const qreal band = (bars->width() - 48.0) / qreal(data.months.size());
        const QPointF over(48 + band / 2, bars->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, over, bars->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move before returning, so hover() can be checked at once without
        // moving the real pointer. That check also keeps an image without the hover from being
        // saved.
        QCoreApplication::sendEvent(bars, &move);
        QCOMPARE(bars->hover(), std::optional<QString>(QStringLiteral("2026-02")));
        test::saveToGallery(chart, QStringLiteral("revenue-months-narrow%1").arg(suffix));
    }
};

VELMORA_TEST_MAIN(tst_RevenueGallery)
#include "tst_RevenueGallery.moc"

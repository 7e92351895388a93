/*
 * Renders the usage page from generated data and stores a picture of it for each appearance, once
 * with one app and once with two. galleryPayload builds on the shared payload, replaces the parts
 * that matter for the look and decodes the result. The pictures are not compared with anything
 * here; the check made in this code is that the window gets exposed.
 */
#include "pages/usage/UsageContent.h"
#include "UsageFixture.h"
#include "support/FixtureLoader.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QTest>

#include <cmath>

using namespace velmora;
using namespace velmora::usage;

namespace {

// Sixty days with a weekly rhythm, a day without figures, a day missing altogether and a release with
// posts inside them.
UsageData galleryPayload(double scale)
{
    QJsonObject json = test::usagePayload();
    QJsonArray days;
    // Day 59 falls on 2026-03-10, the date the headline below names as its latest, so the two must
    // be moved together.
    const QDate first(2026, 1, 10);
    for (int i = 0; i < 60; ++i) {
        const QDate d = first.addDays(i);
        if (i == 40)
            continue;
        QJsonObject day{{QStringLiteral("date"), d.toString(Qt::ISODate)}};
        // This day keeps its date but has no figures, unlike day 40, which has no entry at all.
        if (i != 33) {
            // Saturdays and Sundays add 60. Day 0 is a Saturday, so at scale 1 it gets 260 + 60 =
            // 320 devices, from which follow 736 sessions of 110 seconds each.
            const double active = std::round(scale * (260 + 3 * i + (d.dayOfWeek() >= 6 ? 60 : 0) + 25 * std::sin(i / 3.0)));
            day.insert(QStringLiteral("activeDevices"), active);
            day.insert(QStringLiteral("sessions"), std::round(active * 2.3));
            day.insert(QStringLiteral("sessionSeconds"), std::round(active * 2.3 * (110 + i % 9)));
            day.insert(QStringLiteral("installs"), 40);
            day.insert(QStringLiteral("crashes"), i % 4);
        }
        days.append(day);
    }
    json.insert(QStringLiteral("days"), days);
    json.insert(QStringLiteral("releases"), QJsonArray{test::usageJson(R"({"date":"2026-02-20","version":"2.4"})")});
    json.insert(QStringLiteral("posts"), QJsonArray{test::usageJson(R"({"date":"2026-02-24","title":"Launch thread","platform":"reddit"})"),
                                                     test::usageJson(R"({"date":"2026-02-24","title":"Tiny demo","platform":"tiktok"})"),
                                                     test::usageJson(R"({"date":"2026-03-02","title":"Field guide","platform":"x"})")});
    // toArray returns a copy, so the extended array has to be inserted again. Appending keeps the
    // payload's own effects beside the new one.
    QJsonArray effects = json.value(QStringLiteral("effects")).toArray();
    effects.append(test::usageJson(R"({"date":"2026-02-24","endDate":"2026-02-25","posts":[{"title":"Launch thread","platform":"reddit"},
        {"title":"Tiny demo","platform":"tiktok"},{"title":"Field guide","platform":"x"}],"activeBefore":300,"activeAfter":299,
        "newPerDay":9.96,"newUsual":8,"d7Pending":true,"complete":true})"));
    json.insert(QStringLiteral("effects"), effects);
    // The stickiness agrees with the other figures: 310 / 2000 = 0.155. The month has no prev,
    // while the week has one.
    json.insert(QStringLiteral("headline"), test::usageJson(R"({"latest":"2026-03-10","daily":310,"dailyPrev":290,
        "week":{"startsOn":"2026-03-09","value":900,"prev":850},"month":{"startsOn":"2026-03-01","value":2000},
        "stickiness":0.155,"sessionsPerDevice":2.4,"avgSessionSeconds":125,"deletionsPerInstall":0.125})"));
    return test::loadFixture<UsageData>(QJsonValue(json));
}

} // namespace

class tst_UsageGallery : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row and makes number and date texts independent of the machine's
    // locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void page_data() { test::addAppearanceRows(); }

    void page()
    {
        QFETCH(bool, dark);
        // The appearance is set before any widget is built, so the page is created under it.
        const QString suffix = test::useAppearance(dark);
        for (int count : {1, 2}) {
            UsageContent content;
            const UsageData first = galleryPayload(1.0);
            if (count == 1) {
                content.setPage(first, {}, QStringLiteral("quarter"));
            } else {
                // The page gets the merged data together with the separate parts, and both use the
                // same app ids. The second app is scaled to 0.6 so that the two differ.
                const UsageParts parts{{test::trackedApp("a1", "Studio: Fieldnotes"), first}, {test::trackedApp("a2", "Crumbs"), galleryPayload(0.6)}};
                content.setPage(UsageData::merged({{QStringLiteral("a1"), parts[0].data}, {QStringLiteral("a2"), parts[1].data}}), parts,
                                QStringLiteral("quarter"));
            }
            // The width is set first so that the height hint can take it into account; the second
            // call then fits the height to the content.
            content.resize(1180, 400);
            content.resize(1180, content.sizeHint().height());
            content.show();
            QVERIFY(QTest::qWaitForWindowExposed(&content));
            test::saveToGallery(content, QStringLiteral("usage-%1-app%2").arg(count).arg(suffix));
        }
    }
};

VELMORA_TEST_MAIN(tst_UsageGallery)
#include "tst_UsageGallery.moc"

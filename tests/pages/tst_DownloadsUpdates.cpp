#include "DownloadsFixture.h"
#include "design/AppViews.h"
#include "design/ShowMoreButton.h"
#include "design/Tiles.h"
#include "pages/downloads/DownloadsContent.h"
#include "pages/shared/paying/RevenueTable.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QTest>

using namespace velmora;
using velmora::downloads::DownloadsContent;
using velmora::downloads::DownloadsData;
using velmora::downloads::DownloadsParts;
using namespace velmora::test;

namespace {

// The fixture with fourteen named referrers in the month, so "Who sent them" offers to show more.
QJsonObject downloadsUpdPayload(int usDownloads = 60)
{
    QJsonObject payload = downloadsPayload();
    QJsonObject windows = payload.value(QStringLiteral("sourceWindows")).toObject();
    QJsonObject month = windows.value(QStringLiteral("month")).toObject();
    QJsonArray referrers;
    for (int i = 0; i < 14; ++i)
        referrers.append(QJsonObject{{QStringLiteral("source"), QStringLiteral("app_referrer")},
                                     {QStringLiteral("id"), QStringLiteral("com.example.r%1").arg(i)},
                                     {QStringLiteral("name"), QStringLiteral("Referrer %1").arg(i)},
                                     {QStringLiteral("downloads"), 40 - i},
                                     {QStringLiteral("pageViews"), 50},
                                     {QStringLiteral("trials"), 0},
                                     {QStringLiteral("newPaying"), 0}});
    month.insert(QStringLiteral("referrers"), referrers);
    windows.insert(QStringLiteral("month"), month);
    payload.insert(QStringLiteral("sourceWindows"), windows);
    QJsonObject period = downloadsPeriod();
    QJsonObject countries = period.value(QStringLiteral("countries")).toObject();
    QJsonArray rows = countries.value(QStringLiteral("rows")).toArray();
    QJsonObject us = rows.at(0).toObject();
    us.insert(QStringLiteral("downloads"), usDownloads);
    rows.replace(0, us);
    countries.insert(QStringLiteral("rows"), rows);
    period.insert(QStringLiteral("countries"), countries);
    QJsonObject periods = payload.value(QStringLiteral("periods")).toObject();
    periods.insert(QStringLiteral("month"), period);
    payload.insert(QStringLiteral("periods"), periods);
    return payload;
}

struct DownloadsUpdFixture
{
    DownloadsContent content;

    DownloadsUpdFixture()
    {
        content.resize(1100, 2600);
        content.show();
        content.activateWindow();
        feed(downloadsUpdPayload());
    }
    void feed(const QJsonObject &second)
    {
        const DownloadsParts parts{{trackedApp("a1", "Focus"), loadFixture<DownloadsData>(QJsonValue(downloadsUpdPayload()))},
                                   {trackedApp("a2", "Notes"), loadFixture<DownloadsData>(QJsonValue(second))}};
        content.setPayload(DownloadsData::merged({parts[0].data, parts[1].data}), parts, std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

class tst_DownloadsUpdates : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The user picks a tile and an app and leaves the focus on the app chip; then data arrives or the
    // period changes.
    void feedsKeepTheTileTheChipAndTheFocus_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("same payload again") << 0;
        QTest::newRow("a country's figure moved") << 1;
        QTest::newRow("another period") << 2;
    }

    void feedsKeepTheTileTheChipAndTheFocus()
    {
        QFETCH(int, change);
        DownloadsUpdFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.content));
        GrowthTileRow *tiles = f.content.tileRow();
        QTest::mouseClick(tiles->views().at(1), Qt::LeftButton);
        const QString metric = tiles->views().at(1)->tile().id;
        QCOMPARE(f.content.metric(), metric);
        AppFilterChips *apps = f.content.appChips();
        RDFilterChip *notes = apps->findChildren<RDFilterChip *>().at(2);
        notes->click();
        notes->setFocus();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        WidgetCensus census(&f.content);
        if (change == 2)
            f.content.setPeriodRaw(QStringLiteral("week"));
        else
            f.feed(downloadsUpdPayload(change == 1 ? 75 : 60));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (change == 0) {
            QCOMPARE(census.gone(), QStringList());
            QCOMPARE(census.born(), QStringList());
        }
        QVERIFY(!census.gone().join(u' ').contains(QStringLiteral("AppFilterChips")));
        QCOMPARE(f.content.appChips(), apps);
        QVERIFY(notes->hasFocus());
        QCOMPARE(apps->picked(), std::optional<QString>(QStringLiteral("a2")));
        QCOMPARE(f.content.tileRow()->selected(), std::optional<QString>(metric));
        if (change == 1)
            QVERIFY(!census.gone().join(u' ').contains(QStringLiteral("GrowthHeadline"))); // the upper half shows the same
    }

    // "Show more" lengthens the table under the button the user pressed; the button keeps the focus.
    void showMoreKeepsItsButton()
    {
        DownloadsUpdFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.content));
        auto *more = f.content.findChild<ShowMoreButton *>();
        QVERIFY(more);
        auto *table = more->parentWidget()->findChild<revenue::RevenueTable *>();
        QVERIFY(table);
        const std::size_t before = table->rows().size();
        more->setFocus();
        QTest::keyClick(more, Qt::Key_Space);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.content.findChild<ShowMoreButton *>(), more);
        QVERIFY(more->hasFocus());
        QVERIFY(more->isChecked());
        QVERIFY(table->rows().size() > before);
        more->click();
        QCOMPARE(table->rows().size(), before);
    }
};

VELMORA_TEST_MAIN(tst_DownloadsUpdates)
#include "tst_DownloadsUpdates.moc"

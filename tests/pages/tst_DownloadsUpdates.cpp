#include "DownloadsFixture.h"
#include "design/AppViews.h"
#include "design/Headers.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/downloads/DownloadsContent.h"
#include "pages/shared/paying/RevenueTable.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QPointer>
#include <QTest>

using namespace velmora;
using velmora::downloads::DownloadsContent;
using velmora::downloads::DownloadsData;
using velmora::downloads::DownloadsParts;
using namespace velmora::test;

namespace {

// The fixture with fourteen named referrers in the month, so "Who sent them" offers to show more.
QJsonObject downloadsUpdPayload(int usDownloads = 60, int monthDownloads = 130)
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
    QJsonObject totals = period.value(QStringLiteral("totals")).toObject();
    totals.insert(QStringLiteral("downloads"), monthDownloads);
    period.insert(QStringLiteral("totals"), totals);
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

// The texts the headline and the tiles show.
QStringList downloadsUpdUpperTexts(const DownloadsContent &content)
{
    QStringList texts;
    for (const QWidget *block : {static_cast<const QWidget *>(content.findChild<GrowthHeadline *>()), static_cast<const QWidget *>(content.tileRow())}) {
        for (const TextLabel *label : block->findChildren<TextLabel *>()) {
            if (label->isVisibleTo(block))
                texts.append(label->text());
        }
    }
    return texts;
}

} // namespace

class tst_DownloadsUpdates : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The user picks a tile and an app and leaves the focus on the app chip or on the picked tile; then
    // data arrives or the period changes. The headline, the tiles and the chart are fed in place: no
    // widget of theirs is made or goes, whatever changed; new figures of the same period make and take
    // no block at all, and the tables take their rows in place.
    void feedsKeepTheTileTheChipAndTheFocus_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("focusOnTile");
        QTest::newRow("same payload again") << 0 << false;
        QTest::newRow("a country's figure moved") << 1 << false;
        QTest::newRow("another period") << 2 << false;
        QTest::newRow("the headline and tile figures moved, focus on the tile") << 3 << true;
    }

    void feedsKeepTheTileTheChipAndTheFocus()
    {
        QFETCH(int, change);
        QFETCH(bool, focusOnTile);
        DownloadsUpdFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.content));
        GrowthTileRow *tiles = f.content.tileRow();
        const QPointer<GrowthTileView> picked = tiles->views().at(1);
        QTest::mouseClick(picked, Qt::LeftButton);
        const QString metric = picked->tile().id;
        QCOMPARE(f.content.metric(), metric);
        AppFilterChips *apps = f.content.appChips();
        RDFilterChip *notes = apps->findChildren<RDFilterChip *>().at(2);
        notes->click();
        notes->setFocus();
        if (focusOnTile) {
            picked->setFocusPolicy(Qt::StrongFocus);
            picked->setFocus();
        }
        QCoreApplication::processEvents(); // the picks render on the next turn
        const QStringList shownBefore = downloadsUpdUpperTexts(f.content);
        const QList<paying::RevenueTable *> tablesBefore = f.content.findChildren<paying::RevenueTable *>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        WidgetCensus census(&f.content);
        if (change == 2)
            f.content.setPeriodRaw(QStringLiteral("week"));
        else
            f.feed(downloadsUpdPayload(change == 1 ? 75 : 60, change == 3 ? 150 : 130));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (change != 2) {
            // New figures are written into the blocks there are.
            QCOMPARE(census.gone(), QStringList());
            QCOMPARE(census.born(), QStringList());
            QCOMPARE(f.content.findChildren<paying::RevenueTable *>(), tablesBefore);
        }
        for (const QString &path : census.gone() + census.born()) {
            for (const char *kept : {"AppFilterChips", "GrowthHeadline", "GrowthTileRow", "GrowthMainCard"})
                QVERIFY2(!path.contains(QLatin1String(kept)), qPrintable(path));
        }
        QCOMPARE(f.content.appChips(), apps);
        QCOMPARE(apps->picked(), std::optional<QString>(QStringLiteral("a2")));
        QCOMPARE(f.content.tileRow(), tiles);
        QCOMPARE(tiles->views().at(1), picked.data());
        QVERIFY(picked->isOn());
        QCOMPARE(f.content.tileRow()->selected(), std::optional<QString>(metric));
        QVERIFY(focusOnTile ? picked->hasFocus() : notes->hasFocus());
        // The upper half describes every app: a country's figure leaves it as it was.
        const QStringList shownAfter = downloadsUpdUpperTexts(f.content);
        QCOMPARE(shownAfter == shownBefore, change == 0 || change == 1);
        if (change == 3) // both apps' month: 130 + 150
            QVERIFY2(shownAfter.contains(QStringLiteral("280")), qPrintable(shownAfter.join(u'|')));
    }

    // "Show more" lengthens the table under the button the user pressed; the button keeps the focus.
    void showMoreKeepsItsButton()
    {
        DownloadsUpdFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.content));
        auto *more = f.content.findChild<ShowMoreButton *>();
        QVERIFY(more);
        auto *table = more->parentWidget()->findChild<paying::RevenueTable *>();
        QVERIFY(table);
        const std::size_t before = table->rows().size();
        more->setFocus();
        QTest::keyClick(more, Qt::Key_Space);
        QCoreApplication::processEvents(); // the press renders on the next turn
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.content.findChild<ShowMoreButton *>(), more);
        QVERIFY(more->hasFocus());
        QVERIFY(more->isChecked());
        QVERIFY(table->rows().size() > before);
        more->click();
        QCoreApplication::processEvents();
        QCOMPARE(table->rows().size(), before);
    }

    // Two tiles and two presses of "show more" in one turn of the event loop: nothing is drawn inside the
    // clicks; the render after them feeds the chart the tile picked last, and the list is short again.
    void picksInOneTurnRenderOnce()
    {
        DownloadsUpdFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.content));
        QCoreApplication::processEvents();
        GrowthTileRow *tiles = f.content.tileRow();
        auto *chart = f.content.findChild<GrowthMainCard *>();
        auto *more = f.content.findChild<ShowMoreButton *>();
        QVERIFY(chart && more);
        auto *table = more->parentWidget()->findChild<paying::RevenueTable *>();
        const std::size_t shortList = table->rows().size();
        const GrowthMainCardInput before = chart->input();

        QTest::mouseClick(tiles->views().at(1), Qt::LeftButton);
        more->click();
        QTest::mouseClick(tiles->views().at(2), Qt::LeftButton);
        QCOMPARE(table->rows().size(), shortList);
        more->click();
        const QString last = tiles->views().at(2)->tile().id;
        QCOMPARE(f.content.metric(), last);
        QVERIFY(chart->input() == before);

        QCoreApplication::processEvents();
        QCOMPARE(f.content.findChild<GrowthMainCard *>(), chart);
        QVERIFY(chart->input().title != before.title);
        QCOMPARE(tiles->selected(), std::optional<QString>(last));
        QCOMPARE(table->rows().size(), shortList);
        QVERIFY(!more->isChecked());
    }

    // Country rows show the icons of the apps with downloads there; picking one app takes them away,
    // and once the picked app has left the page (which then reads as all apps) they come back.
    void countryIconsReturnWhenThePickedAppLeaves()
    {
        DownloadsUpdFixture f;
        const auto icons = [&f] {
            for (const paying::RevenueTable *table : f.content.findChildren<paying::RevenueTable *>()) {
                if (table->rows().empty() || table->rows().front().front().flag.isEmpty())
                    continue;
                qsizetype count = 0;
                for (const paying::TableRow &row : table->rows())
                    count += qsizetype(row.front().iconStack.size());
                return count;
            }
            return qsizetype(-1);
        };
        QVERIFY(icons() > 0);
        f.content.appChips()->findChildren<RDFilterChip *>().at(2)->click(); // Notes
        QCoreApplication::processEvents();
        QCOMPARE(icons(), qsizetype(0));

        const DownloadsParts parts{{trackedApp("a1", "Focus"), loadFixture<DownloadsData>(QJsonValue(downloadsUpdPayload()))},
                                   {trackedApp("a3", "Atlas"), loadFixture<DownloadsData>(QJsonValue(downloadsUpdPayload()))}};
        f.content.setPayload(DownloadsData::merged({parts[0].data, parts[1].data}), parts, std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(icons() > 0);
    }
};

VELMORA_TEST_MAIN(tst_DownloadsUpdates)
#include "tst_DownloadsUpdates.moc"

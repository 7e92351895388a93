#include "UsageFixture.h"
#include "design/AppViews.h"
#include "design/DataSourcesFooter.h"
#include "design/Palette.h"
#include "design/Tiles.h"
#include "design/TextLabel.h"
#include "pages/usage/ActiveChart.h"
#include "pages/usage/DayTooltip.h"
#include "pages/usage/EffectsCard.h"
#include "pages/usage/MiniStats.h"
#include "pages/usage/RetentionCard.h"
#include "pages/usage/UsageContent.h"
#include "support/FixtureLoader.h"
#include "support/LabelClashes.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTest>

using namespace velmora;
using velmora::usage::ActiveChart;
using velmora::usage::ActiveChartPlot;
using velmora::usage::EffectsCard;
using velmora::usage::MiniStats;
using velmora::usage::RetentionCard;
using velmora::usage::UsageContent;
using velmora::usage::UsageData;
using velmora::usage::UsageMetric;
using velmora::usage::UsageParts;
using velmora::usage::UsageRange;
using namespace velmora::test;

namespace {

UsageData usageUpdData(const QJsonObject &json)
{
    return loadFixture<UsageData>(QJsonValue(json));
}

// The fixture's days with the 3rd and the 6th of March edited by `edit` (left out when it returns an
// empty object).
QJsonObject usageUpdDays(const std::function<QJsonObject(QJsonObject)> &edit)
{
    QJsonObject payload = usagePayload();
    QJsonArray days;
    for (const QJsonValue &day : payload.value(QStringLiteral("days")).toArray()) {
        QJsonObject one = day.toObject();
        const QString date = one.value(QStringLiteral("date")).toString();
        if (date == QStringLiteral("2026-03-03") || date == QStringLiteral("2026-03-06"))
            one = edit(one);
        if (!one.isEmpty())
            days.append(one);
    }
    payload.insert(QStringLiteral("days"), days);
    return payload;
}

struct UsageUpdFixture
{
    UsageContent content;
    UsageParts parts;

    explicit UsageUpdFixture(bool several)
    {
        content.setNow([] { return QDateTime(QDate(2026, 3, 11), QTime(9, 0), Qt::UTC); });
        content.resize(1100, 2200);
        content.show();
        content.activateWindow();
        feed(usagePayload(), several ? usagePayload() : QJsonObject(), QStringLiteral("month"));
    }
    void feed(const QJsonObject &first, const QJsonObject &second, const QString &period)
    {
        if (second.isEmpty()) {
            parts = {};
            content.setPage(usageUpdData(first), {}, period);
        } else {
            parts = {{trackedApp("a1", "Focus"), usageUpdData(first)}, {trackedApp("a2", "Notes"), usageUpdData(second)}};
            content.setPage(UsageData::merged({{QStringLiteral("a1"), parts[0].data}, {QStringLiteral("a2"), parts[1].data}}), parts, period);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Counts the widgets made inside a block.
struct MadeInside final : QObject
{
    explicit MadeInside(QWidget *block) { block->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            ++made;
        return false;
    }
    int made = 0;
};

bool showsText(const QWidget *block, const QString &text)
{
    const QList<TextLabel *> labels = block->findChildren<TextLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(), [&](const TextLabel *label) { return label->text() == text; });
}

} // namespace

class tst_UsageUpdates : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The user picks a tile and an app and leaves the focus on the app chip; then data arrives or the
    // period changes.
    void feedsKeepTheTileTheChipAndTheFocus_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("nothingMade");
        QTest::newRow("same payload again") << 0 << true;
        QTest::newRow("the picked app's retention moved") << 1 << false;
        QTest::newRow("another period") << 2 << false;
    }

    void feedsKeepTheTileTheChipAndTheFocus()
    {
        QFETCH(int, change);
        QFETCH(bool, nothingMade);
        UsageUpdFixture f(true);
        QVERIFY(QTest::qWaitForWindowActive(&f.content));
        auto *tiles = f.content.findChild<GrowthTileRow *>();
        const QPointer<GrowthTileView> picked = tiles->views().at(2);
        QTest::mouseClick(picked, Qt::LeftButton);
        const QString metric = picked->tile().id;
        auto *apps = f.content.findChild<AppFilterChips *>();
        RDFilterChip *notes = apps->findChildren<RDFilterChip *>().at(2);
        notes->click();
        notes->setFocus();
        QCoreApplication::processEvents(); // the picks render on the next turn
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        WidgetCensus census(&f.content);
        QJsonObject second = usagePayload();
        if (change == 1)
            second.insert(QStringLiteral("retention"), QJsonArray{usageJson(R"({"group":"all","label":"Everyone else","newDevices":10,"rates":{"1":0.5}})")});
        f.feed(usagePayload(), second, change == 2 ? QStringLiteral("week") : QStringLiteral("month"));
        if (nothingMade) {
            QCOMPARE(census.gone(), QStringList());
            QCOMPARE(census.born(), QStringList());
        }
        // The chips, the headline and the tiles are the same widgets, the focus stays on the picked app,
        // and the tile stays picked.
        for (const QString &path : census.gone() + census.born()) {
            for (const char *kept : {"AppFilterChips", "GrowthHeadline", "GrowthTileRow"})
                QVERIFY2(!path.contains(QLatin1String(kept)), qPrintable(path));
        }
        QCOMPARE(f.content.findChild<GrowthTileRow *>(), tiles);
        QVERIFY(picked && picked->isOn());
        QCOMPARE(f.content.findChild<AppFilterChips *>(), apps);
        QVERIFY(notes->hasFocus());
        QCOMPARE(apps->picked(), std::optional<QString>(QStringLiteral("a2")));
        QCOMPARE(f.content.findChild<GrowthTileRow *>()->selected(), std::optional<QString>(metric));
        QCOMPARE(f.content.metric(), metric);
    }

    // Two apps picked and two tiles picked in one turn of the event loop: nothing is drawn inside the
    // clicks, and the one render after them shows the last picks, the retention card drawn once, for the
    // app picked last.
    void picksInOneTurnRenderOnce()
    {
        UsageUpdFixture f(true);
        QJsonObject second = usagePayload();
        second.insert(QStringLiteral("retention"), QJsonArray{usageJson(R"({"group":"all","label":"Everyone else","newDevices":10,"rates":{"1":0.5}})")});
        f.feed(usagePayload(), second, QStringLiteral("month"));
        QVERIFY(QTest::qWaitForWindowActive(&f.content));
        QCoreApplication::processEvents();
        const QPointer<RetentionCard> before = f.content.findChild<RetentionCard *>();
        QVERIFY(before);
        MadeInside retention(before->parentWidget());
        GrowthTileRow *tiles = f.content.findChild<GrowthTileRow *>();
        const QList<RDFilterChip *> chips = f.content.findChild<AppFilterChips *>()->findChildren<RDFilterChip *>();

        chips.at(1)->click();
        QTest::mouseClick(tiles->views().at(1), Qt::LeftButton);
        chips.at(2)->click();
        QTest::mouseClick(tiles->views().at(2), Qt::LeftButton);
        QCOMPARE(f.content.appFilter(), std::optional<QString>(QStringLiteral("a2")));
        QCOMPARE(retention.made, 0);
        QCOMPARE(f.content.findChild<RetentionCard *>(), before.data());

        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(retention.made, 1);
        QVERIFY(!before);
        QVERIFY(showsText(f.content.findChild<RetentionCard *>(), QStringLiteral("Everyone else")));
        QCOMPARE(f.content.findChild<AppFilterChips *>()->picked(), std::optional<QString>(QStringLiteral("a2")));
        QCOMPARE(tiles->selected(), std::optional<QString>(tiles->views().at(2)->tile().id));
        QCOMPARE(f.content.metric(), tiles->views().at(2)->tile().id);
    }

    // One app's page hovered on a day, fed a changed answer: the blocks stay and take the new figures;
    // only the row of an effect that left goes.
    void aChangedAnswerKeepsTheBlocks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("rowLeaves");
        QTest::newRow("headline figures moved") << "headline" << false;
        QTest::newRow("the hovered day's figure moved") << "day" << false;
        QTest::newRow("the newer effect left") << "effect" << true;
    }

    void aChangedAnswerKeepsTheBlocks()
    {
        QFETCH(QString, change);
        QFETCH(bool, rowLeaves);
        QJsonObject first = usagePayload();
        QJsonArray effects = first.value(QStringLiteral("effects")).toArray();
        effects.append(usageJson(R"({"date":"2026-03-08","endDate":"2026-03-08","posts":[{"title":"Launch thread","platform":"reddit"}],
            "activeBefore":310,"activeAfter":330,"newPerDay":40,"newUsual":30,"d7":0.3,"d7Usual":0.31,"d7Pending":false,"complete":true})"));
        first.insert(QStringLiteral("effects"), effects);
        UsageUpdFixture f(false);
        f.feed(first, QJsonObject(), QStringLiteral("month"));
        const QPointer<ActiveChart> chart = f.content.activeChart();
        const QPointer<MiniStats> stats = f.content.miniStats();
        const QPointer<EffectsCard> card = f.content.effects();
        QVERIFY(chart && stats && card);
        ActiveChartPlot *plot = chart->plot();
        const int hovered = 5;
        QCOMPARE(plot->model().days.at(hovered).date, QStringLiteral("2026-03-06"));
        plot->setHoveredIndex(hovered);
        const QString newerKey = EffectsCard::keyOf(f.content.data().effects.back());
        const QList<QWidget *> newerRow = card->rowWidgets(newerKey);
        QCOMPARE(newerRow.size(), 6);
        const QString olderKey = EffectsCard::keyOf(f.content.data().effects.front());
        const QList<QWidget *> olderRow = card->rowWidgets(olderKey);

        QJsonObject second = first;
        if (change == QStringLiteral("headline")) {
            QJsonObject headline = second.value(QStringLiteral("headline")).toObject();
            headline.insert(QStringLiteral("daily"), 420);
            headline.insert(QStringLiteral("stickiness"), 0.21);
            second.insert(QStringLiteral("headline"), headline);
        } else if (change == QStringLiteral("day")) {
            second = usageUpdDays([](QJsonObject day) {
                day.insert(QStringLiteral("activeDevices"), 999);
                return day;
            });
            second.insert(QStringLiteral("effects"), effects);
        } else {
            effects.removeLast();
            second.insert(QStringLiteral("effects"), effects);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WidgetCensus census(&f.content);
        QStringList leaving;
        for (QWidget *cell : newerRow) {
            leaving << census.pathOf(cell);
            for (QWidget *held : cell->findChildren<QWidget *>())
                leaving << census.pathOf(held);
        }
        f.feed(second, QJsonObject(), QStringLiteral("month"));

        // The tooltip of the hovered day is written again when the day's figures move; nothing else
        // is made.
        QStringList born = census.born();
        born.removeIf([](const QString &path) { return path.contains(QLatin1String("DayTooltip")); });
        QCOMPARE(born, QStringList());
        QStringList gone = census.gone();
        gone.removeIf([](const QString &path) { return path.contains(QLatin1String("DayTooltip")); });
        if (rowLeaves) {
            gone.sort();
            leaving.sort();
            QCOMPARE(gone, leaving);
            QVERIFY(card->rowWidgets(newerKey).isEmpty());
        } else {
            QCOMPARE(gone, QStringList());
            QCOMPARE(card->rowWidgets(newerKey), newerRow);
        }
        QCOMPARE(card->rowWidgets(olderKey), olderRow);
        QCOMPARE(f.content.activeChart(), chart.data());
        QCOMPARE(f.content.miniStats(), stats.data());
        QCOMPARE(f.content.effects(), card.data());
        QCOMPARE(plot->hoveredIndex(), std::optional<int>(hovered));
        QVERIFY(plot->tooltip() && plot->tooltip()->isVisible());
        // What the blocks show is the new answer's.
        const auto shows = [](const QWidget *block, const QString &text) {
            const QList<TextLabel *> labels = block->findChildren<TextLabel *>();
            return std::any_of(labels.cbegin(), labels.cend(), [&](const TextLabel *label) { return label->text() == text; });
        };
        if (change == QStringLiteral("headline"))
            QVERIFY(shows(stats, QStringLiteral("21%")));
        if (change == QStringLiteral("day"))
            QCOMPARE(plot->model().values.at(std::size_t(hovered)), std::optional<double>(999));
    }

    // Effects whose app id, version or day hold what a joined key would use as separators keep rows of
    // their own, and the row of one that stays is the same when the other leaves.
    void effectsThatWouldJoinAlikeKeepTheirOwnRows_data()
    {
        QTest::addColumn<QString>("firstApp");
        QTest::addColumn<QString>("firstRelease");
        QTest::addColumn<QString>("secondApp");
        QTest::addColumn<QString>("secondDate");
        QTest::newRow("a version holding the separator") << "a1" << "1|2" << "a1|v1" << "2";
        QTest::newRow("a day that reads like a version") << "a1" << "1.0" << "a1" << "v1.0";
    }
    void effectsThatWouldJoinAlikeKeepTheirOwnRows()
    {
        QFETCH(QString, firstApp);
        QFETCH(QString, firstRelease);
        QFETCH(QString, secondApp);
        QFETCH(QString, secondDate);
        usage::UsageEffect release;
        release.appId = firstApp;
        release.date = release.endDate = QStringLiteral("2026-03-01");
        release.release = firstRelease;
        usage::UsageEffect burst;
        burst.appId = secondApp;
        burst.date = burst.endDate = secondDate;
        burst.posts = { { QStringLiteral("Launch thread"), QStringLiteral("reddit") } };
        EffectsCard card({ release, burst }, {});
        const QList<QWidget *> releaseRow = card.rowWidgets(EffectsCard::keyOf(release));
        const QList<QWidget *> burstRow = card.rowWidgets(EffectsCard::keyOf(burst));
        QCOMPARE(releaseRow.size(), 6);
        QCOMPARE(burstRow.size(), 6);
        QVERIFY(releaseRow.first() != burstRow.first());

        card.setInput({ { burst }, {} });
        QCOMPARE(card.rowWidgets(EffectsCard::keyOf(burst)), burstRow);
        QVERIFY(card.rowWidgets(EffectsCard::keyOf(release)).isEmpty());
    }

    // A stray day in 1970 before a month of days: the dates are marked up to the newest days, the
    // last label in the axis' last fifth, and no label runs into another.
    void theChartMarksItsNewestDays()
    {
        const QJsonObject withOldDay = usageUpdDays([](QJsonObject day) {
            if (day.value(QStringLiteral("date")).toString() == QStringLiteral("2026-03-03"))
                day.insert(QStringLiteral("date"), QStringLiteral("1970-01-01"));
            return day;
        });
        ActiveChart chart(usageUpdData(withOldDay), UsageMetric::active, UsageRange::all);
        chart.resize(900, 320);
        chart.show();
        ActiveChartPlot *plot = chart.plot();
        const QRectF area = plot->plotRect();
        const QList<chart::PlacedLabel> labels = plot->placedLabels();
        double lastDate = 0;
        for (const chart::PlacedLabel &label : labels)
            if (label.rect.top() > area.bottom())
                lastDate = std::max(lastDate, label.rect.center().x());
        QVERIFY2(lastDate > area.left() + 0.8 * area.width(), qPrintable(QString::number(lastDate)));
        QCOMPARE(labelClashes(labels), QStringList());
    }

    // Days stand at their dates: a missing day and one whose date does not read leave their places
    // empty, and the later bars, marks and axis labels stay where their dates are.
    void theChartPlacesDaysByDate_data()
    {
        QTest::addColumn<QString>("gap");
        QTest::newRow("a missing day") << "missing";
        QTest::newRow("an unreadable day") << "unreadable";
    }

    void theChartPlacesDaysByDate()
    {
        QFETCH(QString, gap);
        const QJsonObject withGap = usageUpdDays([&gap](QJsonObject day) {
            if (day.value(QStringLiteral("date")).toString() != QStringLiteral("2026-03-06"))
                return day;
            if (gap == QStringLiteral("missing"))
                return QJsonObject();
            day.insert(QStringLiteral("date"), QStringLiteral("2026-03-6x"));
            return day;
        });
        ActiveChart chart(usageUpdData(withGap), UsageMetric::active, UsageRange::all);
        ActiveChart whole(usageUpdData(usagePayload()), UsageMetric::active, UsageRange::all);
        for (ActiveChart *one : {&chart, &whole}) {
            one->resize(900, 320);
            one->show();
        }
        ActiveChartPlot *plot = chart.plot();
        QCOMPARE(plot->model().days.size(), std::size_t(9));
        QCOMPARE(plot->daySlotCount(), 10);
        // The 7th (index 5 after the gap) stands where the whole chart's 7th (index 6) stands.
        QCOMPARE(plot->dayX(4), whole.plot()->dayX(4));
        QCOMPARE(plot->dayX(5), whole.plot()->dayX(6));
        QCOMPARE(plot->dayX(8), whole.plot()->dayX(9));
        // Hovering the empty place shows nothing; the day after it shows its own.
        const auto hoverAt = [plot](double x) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, plot->plotRect().center().y()), plot->mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(plot, &move);
        };
        hoverAt(whole.plot()->dayX(5));
        QVERIFY(!plot->hoveredIndex());
        hoverAt(whole.plot()->dayX(6));
        QCOMPARE(plot->hoveredIndex(), std::optional<int>(5));
        QCOMPARE(plot->model().days.at(5).date, QStringLiteral("2026-03-07"));
        // Painting with a gap draws the axis labels at their dates without stepping off the axis.
        QImage image(plot->size(), QImage::Format_ARGB32_Premultiplied);
        plot->render(&image);
    }

    // The footer's freshness is measured against the page's clock: the latest day is a day before the
    // page's today, long before the wall clock's.
    void theFooterTakesThePagesClock()
    {
        UsageContent content;
        content.setNow([] { return QDateTime(QDate(2026, 3, 11), QTime(9, 0), Qt::UTC); });
        content.resize(1100, 2200);
        content.setPage(usageUpdData(usagePayload()), {}, QStringLiteral("month"));
        content.show();
        auto *footer = content.findChild<DataSourcesFooter *>();
        QVERIFY(footer);
        // The App Store Connect card's dot: green when fresh, amber when not.
        QWidget *dot = nullptr;
        for (QWidget *child : footer->findChildren<QWidget *>()) {
            if (child->size() == QSize(6, 6) && !dot)
                dot = child;
        }
        QVERIFY(dot);
        const QImage drawn = dot->grab().toImage();
        QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2).rgb(), RDColor::good.color().rgb());
    }
};

VELMORA_TEST_MAIN(tst_UsageUpdates)
#include "tst_UsageUpdates.moc"

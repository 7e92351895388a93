// The Pairs tab fed again and again: what the user picked or unfolded stays as they left it, an equal
// feed makes and drops nothing, and a changed one drops only the blocks whose keys left.
#include "design/AppViews.h"
#include "design/ShowMoreButton.h"
#include "pages/listing/FlagCard.h"
#include "pages/listing/VariantCard.h"
#include "pages/shared/RankChip.h"
#include "pages/listing/WordingPage.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QPointer>
#include <QTest>

using namespace velmora;
using namespace velmora::listing;
using namespace velmora::test;

namespace pairs_updates {

WordingPayload::VariantGroup family(const QString &key, qint64 bestRank)
{
    WordingPayload::VariantGroup group;
    group.key = key;
    group.variants = { { key, bestRank, 40, 1, std::nullopt }, { key + QStringLiteral("s"), 20, 30, 0, std::nullopt } };
    group.pairs = { { key, key + QStringLiteral("s"), 8, bestRank, 20 } };
    group.best = key;
    group.answer = QStringLiteral("Apple reads the plural as the same search.");
    return group;
}

// An app's wording: its families by key, and a title phrase with `evidence` searches behind it.
WordingPayload wording(const QStringList &families, int evidence = 0, qint64 bestRank = 2)
{
    WordingPayload payload;
    for (const QString &key : families)
        payload.variantGroups.append(family(key, bestRank));
    payload.rules = { { QStringLiteral("plural"), QStringLiteral("Plurals"),
                        { { QStringLiteral("a"), QStringLiteral("b"), 8, std::nullopt, std::nullopt } },
                        QStringLiteral("same"), std::nullopt, std::nullopt, QStringLiteral("Plurals act as one.") } };
    if (evidence > 0) {
        WordingPayload::MetadataFlag flag;
        flag.field = QStringLiteral("title");
        flag.phrase = QStringLiteral("trail journal");
        flag.message = QStringLiteral("People type it as one word.");
        for (int i = 0; i < evidence; ++i)
            flag.evidence.append({ QStringLiteral("search %1").arg(i), i + 1, QStringLiteral("note") });
        payload.metadataFlags = { flag };
    }
    payload.asOf = QStringLiteral("2026-03-05");
    payload.keywordCount = 6;
    return payload;
}

QList<TrackedApp> threeApps()
{
    return { trackedApp("a", "Fieldnotes"), trackedApp("b", "Crumbs"), trackedApp("c", "Tally") };
}

// Payload A: three apps, the first with an eight-search flag that folds.
WordingMap payloadA()
{
    return { { QStringLiteral("a"), wording({ QStringLiteral("trail") }, 8) },
             { QStringLiteral("b"), wording({ QStringLiteral("crumb"), QStringLiteral("bread") }) },
             { QStringLiteral("c"), wording({ QStringLiteral("tally") }) } };
}

QStringList shownBlocks(const QWidget &page)
{
    QStringList ids;
    for (const QWidget *block : page.findChildren<QWidget *>()) {
        if (block->objectName().startsWith(QLatin1String("pairsBlock-")) && block->isVisibleTo(&page))
            ids.append(block->objectName().mid(11));
    }
    ids.sort();
    return ids;
}

AppFilterChips *chipsOf(const QWidget &page)
{
    return page.findChild<AppFilterChips *>(QStringLiteral("pairsFilter"));
}

void clickChip(const QWidget &page, int index) // 0 is "All apps"
{
    QTest::mouseClick(chipsOf(page)->findChildren<RDFilterChip *>().at(index), Qt::LeftButton);
}

// Delivers the queued render, then what it queued (new blocks show on the turn after they are laid
// out), then the deferred deletes.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QHash<QString, QPointer<QWidget>> blocksById(const QWidget &page)
{
    QHash<QString, QPointer<QWidget>> blocks;
    for (QWidget *block : page.findChildren<QWidget *>()) {
        if (block->objectName().startsWith(QLatin1String("pairsBlock-")))
            blocks.insert(block->objectName().mid(11), block);
    }
    return blocks;
}

} // namespace pairs_updates

using namespace pairs_updates;

class tst_PairsUpdates final : public QObject
{
    Q_OBJECT

private slots:
    void whatTheUserLeftSurvivesEveryFeed_data()
    {
        QTest::addColumn<QString>("touch");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("mayGo"); // the only object names whose widgets feed B may drop
        QTest::addColumn<QStringList>("shownAfter");

        // The headline, the tiles and the insight cards take their new figures in place.
        QTest::newRow("a picked app, then its families change")
            << QStringLiteral("pick b") << QStringLiteral("b's family changes and one is added")
            << QStringList { QStringLiteral("#family-crumb/") } << QStringList { QStringLiteral("b") };
        QTest::newRow("an unfolded, focused flag card, then another app leaves")
            << QStringLiteral("unfold") << QStringLiteral("c leaves")
            << QStringList { QStringLiteral("#pairsBlock-c"), QStringLiteral("#pairsFilter") }
            << QStringList { QStringLiteral("a"), QStringLiteral("b") };
        QTest::newRow("a picked app leaves: the page shows all")
            << QStringLiteral("pick c") << QStringLiteral("c leaves")
            << QStringList { QStringLiteral("#pairsBlock-c"), QStringLiteral("#pairsFilter") }
            << QStringList { QStringLiteral("a"), QStringLiteral("b") };
    }

    void whatTheUserLeftSurvivesEveryFeed()
    {
        QFETCH(QString, touch);
        QFETCH(QString, change);
        QFETCH(QStringList, mayGo);
        QFETCH(QStringList, shownAfter);
        WordingPage page;
        page.setPayloads(threeApps(), payloadA(), std::nullopt);
        settle();
        page.resize(1180, 1600);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QCOMPARE(shownBlocks(page), (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));

        // The user acts.
        QPointer<FlagCard> flag = page.findChild<FlagCard *>();
        QVERIFY(flag);
        if (touch == QLatin1String("unfold")) {
            QVERIFY(flag->showMore());
            flag->showMore()->setFocus();
            QTest::mouseClick(flag->showMore(), Qt::LeftButton);
            QCOMPARE(flag->shownRows(), 8);
        } else {
            clickChip(page, touch == QLatin1String("pick b") ? 2 : 3);
        }
        settle();
        const QPointer<AppFilterChips> chips = chipsOf(page);
        const std::optional<QString> picked = chips->picked();

        // The same payload again, as a refresh or a sync brings it.
        WidgetCensus census(&page);
        page.setPayloads(threeApps(), payloadA(), page.filter());
        settle();
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(census.born(), QStringList());

        // A changed payload.
        QList<TrackedApp> apps = threeApps();
        WordingMap next = payloadA();
        if (change == QLatin1String("c leaves")) {
            apps.removeLast();
            next.remove(QStringLiteral("c"));
        } else {
            next[QStringLiteral("b")] = wording({ QStringLiteral("crumb"), QStringLiteral("bread"), QStringLiteral("loaf") });
            next[QStringLiteral("b")].variantGroups.first().variants.first().rank = 9;
        }
        const QHash<QString, QPointer<QWidget>> before = blocksById(page);
        // A family whose figures change keeps its card and the row of each spelling.
        const QPointer<VariantCard> crumb = page.findChild<VariantCard *>(QStringLiteral("family-crumb"));
        const QPointer<QWidget> crumbRow = crumb ? crumb->row(QStringLiteral("crumb")) : nullptr;
        page.setPayloads(apps, next, page.filter());
        settle();
        QCOMPARE(census.goneOutside(mayGo), QStringList());
        QCOMPARE(shownBlocks(page), shownAfter);
        // A block shown before and after is the same widget.
        for (const QString &id : shownAfter) {
            if (before.contains(id))
                QCOMPARE(blocksById(page).value(id), before.value(id));
        }

        if (touch == QLatin1String("unfold")) {
            QVERIFY(flag);
            QVERIFY(flag->showsAll());
            QCOMPARE(flag->shownRows(), 8);
            QVERIFY(flag->showMore()->isChecked());
            QVERIFY(flag->showMore()->hasFocus());
        } else if (touch == QLatin1String("pick b")) {
            QCOMPARE(chipsOf(page), chips.data());
            QCOMPARE(chipsOf(page)->picked(), picked);
            QVERIFY(page.findChild<QWidget *>(QStringLiteral("family-loaf")));
            QVERIFY(crumb && crumbRow);
            QCOMPARE(page.findChild<VariantCard *>(QStringLiteral("family-crumb")), crumb.data());
            QCOMPARE(crumb->row(QStringLiteral("crumb")), crumbRow.data());
            QCOMPARE(crumbRow->findChild<RankChip *>()->rank(), std::optional<qint64>(9));
        } else {
            // The pick names an app that left: the chips say all, and the pick comes back with the app.
            QCOMPARE(chipsOf(page)->picked(), std::nullopt);
            QCOMPARE(page.filter(), std::optional<QString>(QStringLiteral("c")));
            page.setPayloads(threeApps(), payloadA(), page.filter());
            settle();
            QCOMPARE(shownBlocks(page), QStringList { QStringLiteral("c") });
            QCOMPARE(chipsOf(page)->picked(), std::optional<QString>(QStringLiteral("c")));
        }
    }

    // A chip click tells the owner of the pick and narrows the page; a pick from outside narrows it
    // without telling back.
    void aPickIsToldAndDrawnOnce()
    {
        WordingPage page;
        std::optional<QString> told;
        int tells = 0;
        page.setFilterChanged([&](const std::optional<QString> &picked) {
            told = picked;
            ++tells;
        });
        page.setPayloads(threeApps(), payloadA(), std::nullopt);
        settle();
        page.show();
        clickChip(page, 1);
        QCOMPARE(tells, 1);
        QCOMPARE(told, std::optional<QString>(QStringLiteral("a")));
        settle();
        QCOMPARE(shownBlocks(page), QStringList { QStringLiteral("a") });
        // A filter set from outside (the other tab's pick) draws without telling back.
        page.setFilter(QStringLiteral("b"));
        settle();
        QCOMPARE(shownBlocks(page), QStringList { QStringLiteral("b") });
        QCOMPARE(chipsOf(page)->picked(), std::optional<QString>(QStringLiteral("b")));
        QCOMPARE(tells, 1);
    }
};

VELMORA_TEST_MAIN(tst_PairsUpdates)
#include "tst_PairsUpdates.moc"

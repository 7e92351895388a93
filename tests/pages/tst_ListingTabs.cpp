// The Words and Pairs tabs as the window builds them: loaded from a fake service for one app and for
// several, sharing the app pick, and read-only for a competitor.
#include "design/AppViews.h"
#include "pages/PageRegistry.h"
#include "pages/listing/FieldCard.h"
#include "pages/listing/MetadataContent.h"
#include "pages/listing/MetadataSection.h"
#include "pages/listing/WordingPage.h"
#include "pages/listing/WordingSection.h"
#include "pages/shared/listing/AuditPayload.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/FakeServer.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QApplication>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::listing;
using namespace velmora::test;

namespace listing_tabs {

// Audit reply served for each app. The title uses 25 of its 30 characters, and the keywords field
// holds one word with a rank and one, "diary", that leaves bestRank out, so the tabs also load a
// word without a rank.
const QByteArray tabsAudit = R"({"sources":[
  {"source":"title","text":"Fieldnotes: Trail Journal","charCount":25,"charLimit":30,"words":[
    {"word":"Trail","verdict":"keep","matchedKeywords":[{"term":"trail journal","rank":4}],"bestRank":4,"duplicateOf":[]}]},
  {"source":"asc_keywords","text":"hiking,diary","charCount":12,"charLimit":100,"words":[
    {"word":"hiking","verdict":"optimize","matchedKeywords":[{"term":"hiking journal","rank":14}],"bestRank":14,"duplicateOf":[]},
    {"word":"diary","verdict":"needs-data","matchedKeywords":[],"duplicateOf":[]}]}],
  "duplicates":[]})";

// Wording reply with one family of two spellings. The best term repeats one variant's term letter
// for letter, and the single pair links the two with 8 shared results.
const QByteArray tabsWording = R"({"variantGroups":[
  {"key":"g1","variants":[{"term":"hiking journals","rank":12,"demandPct":64,"nameMatches":0},
     {"term":"hiking journal","rank":2,"demandPct":35,"nameMatches":3}],
   "pairs":[{"a":"hiking journal","b":"hiking journals","shared":8}],"best":"hiking journal",
   "answer":"Apple reads the plural as the same search."}],
 "rules":[{"kind":"plural","label":"plural","pairs":[{"a":"a","b":"b","shared":8}],"verdict":"same","answer":"Plurals act as one search."}],
 "metadataFlags":[],"asOf":"2026-03-05","keywordCount":4})";

// The name comes from the id, so "a" becomes "App A".
TrackedApp tabsApp(const QString &id, bool competitor = false)
{
    TrackedApp a;
    a.id = id;
    a.name = u"App "_s + id.toUpper();
    a.isCompetitor = competitor;
    return a;
}

// Stands in for the window: it owns the server, the store and the pick both tabs share. Members
// are destroyed in reverse order, so the store goes before its data folder and the server it talks
// to. Pages keep a raw store pointer and a callback into this object, so a test must declare Tabs
// before any page it opens.
struct Tabs
{
    FakeServer fake;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;
    // Empty means all apps, otherwise it holds the id of the one picked app.
    std::optional<QString> sharedPick; // what the window keeps for both tabs

    Tabs()
    {
        // The overview lists no apps, so the pages get theirs only from what a test hands to
        // open().
        fake.on("GET", "/api/v1/mac/overview", FakeReply::json(R"({"apps":[]})"));
        // The ids a, b and c serve as own apps, r as the competitor. They all get the same two
        // replies, so tests tell apps apart by block name and not by content.
        for (const char *id : { "a", "b", "c", "r" }) {
            const QByteArray base = QByteArray("/api/v1/mac/apps/") + id;
            fake.on("GET", base + "/metadata", FakeReply::json(tabsAudit));
            fake.on("GET", base + "/wording", FakeReply::json(tabsWording));
        }
        // The store is made after the replies are registered, so a request it sends early cannot
        // arrive before its answer exists.
        store = makeTestStore(fake.url(), data.path());
    }

    // Builds a tab the way the window does and hands it to the caller, who owns it. Loading may
    // still be running on return, so callers wait with QTRY before they read blocks.
    std::unique_ptr<Page> open(AppSection section, const QList<TrackedApp> &apps)
    {
        PageContext context;
        context.store = store.get();
        PageTarget target;
        target.section = section;
        target.apps = apps;
        // One app gives allApps false and takes competitor from that app. Three apps give allApps
        // true, and competitor stays false whatever the apps are.
        target.allApps = apps.size() > 1;
        target.competitor = apps.size() == 1 && apps.first().isCompetitor;
        std::unique_ptr<Page> page(makePage(context, target, PageFeed {}));
        // Binding comes before show(), so a tab opens on the pick already made. The callback
        // writes later picks back to sharedPick, which is how the next tab opened learns of them.
        if (auto *shared = dynamic_cast<SharedAppFilter *>(page.get()))
            shared->bindAppFilter(sharedPick, [this](const std::optional<QString> &picked) { sharedPick = picked; });
        page->resize(1200, 900);
        page->show();
        return page;
    }
};

// The app blocks a tab shows, by app id.
QStringList shownBlocks(const QWidget &page, const QString &prefix)
{
    QStringList ids;
    // The search goes through all descendants, so blocks are found however deeply the layout nests
    // them.
    for (const QWidget *block : page.findChildren<QWidget *>()) {
        // isVisibleTo leaves out a block that is hidden by the filter but still exists. Cutting
        // the prefix turns "wordsBlock-b" into "b".
        if (block->objectName().startsWith(prefix) && block->isVisibleTo(&page))
            ids.append(block->objectName().mid(prefix.size()));
    }
    // Sorting makes the result independent of widget creation order, so a comparison proves which
    // blocks show but not where. Expected lists must be in alphabetical order.
    ids.sort();
    return ids;
}

} // namespace listing_tabs

using namespace listing_tabs;

// A slot ending in _data fills the rows for the slot of the same name. Each test makes its own
// fixture or widget, so no pick carries over to the next.
class tst_ListingTabs final : public QObject
{
    Q_OBJECT

private slots:
    void bothTabsLoadForOneAndThreeApps_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("one app") << QStringList { u"a"_s };
        QTest::newRow("three apps") << QStringList { u"a"_s, u"b"_s, u"c"_s };
    }

    void bothTabsLoadForOneAndThreeApps()
    {
        QFETCH(QStringList, ids);
        Tabs tabs;
        QList<TrackedApp> apps;
        for (const QString &id : ids)
            apps.append(tabsApp(id));

        auto words = tabs.open(AppSection::metadata, apps);
        auto *wordsSection = qobject_cast<MetadataSection *>(words.get());
        QVERIFY(wordsSection);
        // The replies arrive through the event loop, so the state is polled. A plain compare here
        // could run while the tab is still loading.
        QTRY_COMPARE(wordsSection->loader()->state(), RemoteLoader::State::Content);
        QTRY_COMPARE(shownBlocks(*words, u"wordsBlock-"_s), ids);
        // The filter row must exist exactly when there is something to choose: one app gives no
        // row, three apps give one.
        QCOMPARE(words->findChild<AppFilterChips *>(u"wordsFilter"_s) != nullptr, ids.size() > 1);

        auto pairs = tabs.open(AppSection::wording, apps);
        QVERIFY(qobject_cast<WordingSection *>(pairs.get()));
        QTRY_COMPARE(shownBlocks(*pairs, u"pairsBlock-"_s), ids);
        QCOMPARE(pairs->findChild<AppFilterChips *>(u"pairsFilter"_s) != nullptr, ids.size() > 1);
    }

    void aPickOnOneTabHoldsOnTheOther()
    {
        Tabs tabs;
        const QList<TrackedApp> apps { tabsApp(u"a"_s), tabsApp(u"b"_s), tabsApp(u"c"_s) };
        auto words = tabs.open(AppSection::metadata, apps);
        QTRY_COMPARE(shownBlocks(*words, u"wordsBlock-"_s), (QStringList { u"a"_s, u"b"_s, u"c"_s }));
        auto *chips = words->findChild<AppFilterChips *>(u"wordsFilter"_s);
        QVERIFY(chips);
        // The spy has to be connected before the click, or the signal would be missed.
        QSignalSpy picked(chips, &AppFilterChips::pickedChanged);
        const QList<RDFilterChip *> chipButtons = chips->findChildren<RDFilterChip *>();
        QCOMPARE(chipButtons.size(), 4); // "All apps" and one per app
        // Index 0 is "All apps" and the apps follow in order, so index 2 is app b.
        QTest::mouseClick(chipButtons.at(2), Qt::LeftButton);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(tabs.sharedPick, std::optional<QString>(u"b"_s));
        QTRY_COMPARE(shownBlocks(*words, u"wordsBlock-"_s), QStringList { u"b"_s });

        // The Pairs tab opens on the same pick, and its own pick goes back to Words.
        auto pairs = tabs.open(AppSection::wording, apps);
        // Nothing was clicked on this page; it shows only b because open() handed it sharedPick.
        QTRY_COMPARE(shownBlocks(*pairs, u"pairsBlock-"_s), QStringList { u"b"_s });
        auto *pairsChips = pairs->findChild<AppFilterChips *>(u"pairsFilter"_s);
        QVERIFY(pairsChips);
        QTest::mouseClick(pairsChips->findChildren<RDFilterChip *>().at(0), Qt::LeftButton);
        QCOMPARE(tabs.sharedPick, std::nullopt);
        QTRY_COMPARE(shownBlocks(*pairs, u"pairsBlock-"_s), (QStringList { u"a"_s, u"b"_s, u"c"_s }));
        // The new page is built first and then replaces the old one, which is destroyed. The chips
        // and chipButtons pointers belong to the old page and must not be used from here on.
        words = tabs.open(AppSection::metadata, apps);
        QTRY_COMPARE(shownBlocks(*words, u"wordsBlock-"_s), (QStringList { u"a"_s, u"b"_s, u"c"_s }));
    }

    // The caller passes the same pick, b, in all three updates. Only the app list changes, so the
    // content itself has to show all apps while b is gone and return to b without a new click.
    void aPickedAppThatLeavesReadsAsAllUntilItComesBack()
    {
        const AuditPayload audit = decodeJson<AuditPayload>(QJsonDocument::fromJson(tabsAudit).object()).value();
        const QList<TrackedApp> three { tabsApp(u"a"_s), tabsApp(u"b"_s), tabsApp(u"c"_s) };
        const QList<TrackedApp> withoutB { three.at(0), three.at(2) };
        // The map keeps an audit for b throughout, so a block for b after it leaves would mean
        // blocks follow the payloads instead of the app list.
        AuditMap all;
        for (const TrackedApp &app : three)
            all.insert(app.id, audit);

        MetadataContent words(nullptr);
        words.resize(1200, 900);
        words.show();
        const std::optional<QString> pick = u"b"_s;
        // Looks the row up again on each call in case an update replaced it. A missing row gives
        // "no chips", because an empty result would pass as "All apps".
        const auto chipsPick = [&words] {
            const auto *chips = words.findChild<AppFilterChips *>(u"wordsFilter"_s);
            return chips ? chips->picked() : std::optional<QString>(u"no chips"_s);
        };

        words.setPayloads(three, all, pick);
        QTRY_COMPARE(shownBlocks(words, u"wordsBlock-"_s), QStringList { u"b"_s });
        QTRY_COMPARE(chipsPick(), pick);

        words.setPayloads(withoutB, all, pick);
        QTRY_COMPARE(shownBlocks(words, u"wordsBlock-"_s), (QStringList { u"a"_s, u"c"_s }));
        QTRY_COMPARE(chipsPick(), std::nullopt);

        words.setPayloads(three, all, pick);
        QTRY_COMPARE(shownBlocks(words, u"wordsBlock-"_s), QStringList { u"b"_s });
        QTRY_COMPARE(chipsPick(), pick);
    }

    // An app joins or leaves the Words tab: the chips of the apps that stay are the same buttons, the
    // focused one keeps the focus and shows its app's name; only the leaving app's chip goes.
    void aFocusedChipStaysWhenAnotherAppComesOrGoes_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("focused");
        QTest::newRow("the app after it leaves") << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"a"_s, u"b"_s} << u"b"_s;
        QTest::newRow("the app before it leaves") << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"b"_s, u"c"_s} << u"b"_s;
        // App c moves from the second app chip to the third here, yet it must remain the same
        // button.
        QTest::newRow("an app joins in front") << QStringList{u"b"_s, u"c"_s} << QStringList{u"a"_s, u"b"_s, u"c"_s} << u"c"_s;
    }

    // Holds guarded pointers to the chips across an update, then checks which of them survived,
    // where the focus is and how the row is ordered.
    void aFocusedChipStaysWhenAnotherAppComesOrGoes()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, focused);
        const AuditPayload audit = decodeJson<AuditPayload>(QJsonDocument::fromJson(tabsAudit).object()).value();
        const auto appsOf = [](const QStringList &ids) {
            QList<TrackedApp> apps;
            for (const QString &id : ids)
                apps.append(tabsApp(id));
            return apps;
        };
        AuditMap all;
        for (const QString &id : {u"a"_s, u"b"_s, u"c"_s})
            all.insert(id, audit);

        MetadataContent words(nullptr);
        words.resize(1200, 900);
        words.setPayloads(appsOf(before), all, std::nullopt);
        words.show();
        // Keyboard focus is only reported for an active window, so the focus checks below depend
        // on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&words));
        const QPointer<AppFilterChips> chips = words.chips();
        QVERIFY(chips);
        // QPointer turns null when its widget is deleted, which lets the test ask later whether a
        // chip is gone without touching freed memory.
        QMap<QString, QPointer<RDFilterChip>> chipOf;
        for (const QString &id : before)
            chipOf.insert(id, chips->chipFor(id));
        const QPointer<RDFilterChip> chip = chipOf.value(focused);
        chip->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), chip.data());

        QList<TrackedApp> changed = appsOf(after);
        // Renaming the focused app in the same update proves that the kept button takes new data.
        // The focused id must appear in the after list, or indexOf gives -1.
        changed[after.indexOf(focused)].name = u"Renamed "_s + focused;
        words.setPayloads(changed, all, std::nullopt);
        QCoreApplication::sendPostedEvents(); // the layout requests
        // Deferred deletes are not handled by the general call above and must be asked for by
        // type. Without this a chip removed with deleteLater would still look alive below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(words.chips(), chips.data());
        QCOMPARE(chips->chipFor(focused), chip.data());
        QCOMPARE(QApplication::focusWidget(), chip.data());
        QCOMPARE(chip->accessibleName(), u"Renamed "_s + focused);
        // With a, b, c before and a, b after, only the pointer for c may be null.
        for (const QString &id : before)
            QCOMPARE(chipOf.value(id).isNull(), !after.contains(id));
        // "All apps", then the chips in the apps' order.
        QCOMPARE(chips->findChildren<RDFilterChip *>().size(), after.size() + 1);
        int lastX = chips->findChildren<RDFilterChip *>().first()->x();
        for (const QString &id : after) {
            // Each chip must start further right than the one before it, counting from "All apps".
            QVERIFY(chips->chipFor(id)->x() > lastX);
            lastX = chips->chipFor(id)->x();
        }
        QCOMPARE(shownBlocks(words, u"wordsBlock-"_s), QStringList(after));
    }

    // The own app is checked first to show that an edit button does appear on this tab, so its
    // absence for the competitor means something.
    void aCompetitorsKeywordsFieldHasNoEdit()
    {
        Tabs tabs;
        auto own = tabs.open(AppSection::metadata, { tabsApp(u"a"_s) });
        // The wait for a first card matters: a loop over no cards would pass without checking
        // anything.
        QTRY_VERIFY(!own->findChildren<FieldCard *>().isEmpty());
        bool ownEdits = false;
        for (const FieldCard *card : own->findChildren<FieldCard *>())
            ownEdits = ownEdits || card->editButton();
        QVERIFY(ownEdits);

        auto rival = tabs.open(AppSection::metadata, { tabsApp(u"r"_s, true) });
        QTRY_VERIFY(!rival->findChildren<FieldCard *>().isEmpty());
        for (const FieldCard *card : rival->findChildren<FieldCard *>())
            QVERIFY(!card->editButton());
    }
};

// The test class with Q_OBJECT is declared in a .cpp, so the .moc include must follow it.
VELMORA_TEST_MAIN(tst_ListingTabs)
#include "tst_ListingTabs.moc"

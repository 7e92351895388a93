/*
 * Checks the matching behind quick open on plain data, with no widget involved. A query is
 * normalised into text and tokens, each item is scored against it, and quickOpenResults gathers
 * the matching items into one ordered list. Most tests start from the same two-app source, change
 * what they need, and compare item ids, so a failure shows both wrong members and wrong order. The
 * last two tests cover what an item does when it is run and how a rankings payload is decoded.
 */
#include "support/TestMain.h"
#include "window/QuickOpenMatching.h"

#include <QTest>

using namespace velmora;

namespace {

TrackedApp app(const QString &id, const QString &name)
{
    TrackedApp tracked;
    tracked.id = id;
    tracked.name = name;
    tracked.iconUrl = QStringLiteral("https://example.com/%1.png").arg(id);
    return tracked;
}

// The picked app is deliberately the second one in ownApps: results that put a2 before a1 can then
// come only from the pick, not from list order.
QuickOpenSource twoApps()
{
    QuickOpenSource source;
    source.ownApps = { app(QStringLiteral("a1"), QStringLiteral("Studio: Photo Editor")),
        app(QStringLiteral("a2"), QStringLiteral("Budget Buddy")) };
    source.pickedAppId = QStringLiteral("a2");
    source.actions = { { QStringLiteral("Add app"), QStringLiteral("plus"), QStringLiteral("Ctrl+N"), {} },
        { QStringLiteral("Settings"), QStringLiteral("gearshape"), QStringLiteral("Ctrl+,"), {} } };
    return source;
}

QStringList ids(const QList<QuickOpenItem> &items)
{
    QStringList list;
    for (const auto &item : items)
        list.append(item.id);
    return list;
}

// Keeps the relative order of the items, so order checks on one kind still hold after filtering.
QList<QuickOpenItem> ofKind(const QList<QuickOpenItem> &items, QuickOpenItem::Kind kind)
{
    QList<QuickOpenItem> list;
    for (const auto &item : items) {
        if (item.kind == kind)
            list.append(item);
    }
    return list;
}

} // namespace

class TestQuickOpen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalising()
    {
        // The space and tab in front and the no-break space behind are trimmed, and the letters
        // are lowercased. The double space inside stays in the text but yields no empty token
        // between the two words.
        const auto query = normaliseQuickOpenQuery(QStringLiteral(" \tLost  Subscribers\u00a0 "));
        QCOMPARE(query.text, QStringLiteral("lost  subscribers"));
        QCOMPARE(query.tokens, QStringList({ QStringLiteral("lost"), QStringLiteral("subscribers") }));
        QVERIFY(normaliseQuickOpenQuery(QStringLiteral("   ")).tokens.isEmpty());
        // A tab inside stays part of its token.
        QCOMPARE(normaliseQuickOpenQuery(QStringLiteral("a\tb")).tokens, QStringList({ QStringLiteral("a\tb") }));
    }

    // A lower score is a better match. Both title and appName are searched, and appName also
    // carries words the user does not see.
    void scores_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("score"); // -1: dropped
        // Normalising strips the spaces and the capital from the query, which leaves "rankings",
        // the whole title, and so the best score.
        QTest::newRow("title starts with the query") << QStringLiteral("Rankings") << QString() << QStringLiteral("  Rankings ") << 0;
        QTest::newRow("inside a word") << QStringLiteral("Rankings") << QString() << QStringLiteral("ank") << 2;
        QTest::newRow("nowhere") << QStringLiteral("Rankings") << QString() << QStringLiteral("xyz") << -1;
        // "rank" alone would match the title, but every token has to be found somewhere, so "xyz"
        // drops the item.
        QTest::newRow("one token nowhere drops the item") << QStringLiteral("Rankings") << QString() << QStringLiteral("rank xyz") << -1;
        QTest::newRow("hidden words") << QStringLiteral("All apps") << QStringLiteral("Overview Dashboard") << QStringLiteral("dashboard") << 1;
        QTest::newRow("ppo starts a hidden word") << QStringLiteral("A/B tests") << QStringLiteral("Product page optimization PPO") << QStringLiteral("ppo") << 1;
        // The letters sit inside the word, o-ppo-rtunities, so this scores worse than the row
        // above, where PPO is a word of its own.
        QTest::newRow("ppo inside opportunities") << QStringLiteral("Opportunities") << QString() << QStringLiteral("ppo") << 2;
        // The title does begin with these letters, yet the expected score is 2 and not the 0 of
        // the first row.
        QTest::newRow("a token across a separator beats a title prefix") << QStringLiteral("A/B tests") << QString() << QStringLiteral("a/b") << 2;
        QTest::newRow("accents are significant") << QStringLiteral("Café") << QString() << QStringLiteral("cafe") << -1;
        // The title spells the letter as e plus a combining accent, the query as one character.
        // Comparing raw code units would miss this match.
        QTest::newRow("canonically equal accents match") << QStringLiteral("Cafe\u0301") << QString() << QStringLiteral("caf\u00e9") << 0;
    }
    void scores()
    {
        QFETCH(QString, title);
        QFETCH(QString, appName);
        QFETCH(QString, query);
        QFETCH(int, score);
        QuickOpenItem item;
        item.title = title;
        item.appName = appName;
        const auto result = quickOpenMatchScore(item, normaliseQuickOpenQuery(query));
        // An item that does not match has no score at all; -1 can stand for that here because the
        // expected scores of matches run from 0 to 2.
        QCOMPARE(result.value_or(-1), score);
    }

    void blankQueryShowsAppsThePickedAppsFirstPagesAndActions()
    {
        const auto results = quickOpenResults(twoApps(), QStringLiteral("   "));
        // The order is the all-apps item, the picked app, the other app, four pages of the picked
        // app, then the actions in source order. No page of a1 may appear.
        QCOMPARE(ids(results),
            QStringList({ QStringLiteral("app|all"), QStringLiteral("app|a2"), QStringLiteral("app|a1"),
                QStringLiteral("goto|a2|overview"), QStringLiteral("goto|a2|releases"),
                QStringLiteral("goto|a2|stage-posts"), QStringLiteral("goto|a2|marketing"),
                QStringLiteral("action|Add app"), QStringLiteral("action|Settings") }));
        // With no picked app there is nothing to take pages from, so a blank query offers none.
        // The null string here counts as blank just like the spaces above.
        QuickOpenSource none = twoApps();
        none.pickedAppId.reset();
        QVERIFY(ofKind(quickOpenResults(none, QString()), QuickOpenItem::Kind::pages).isEmpty());
    }

    void oneAppHasNoAllAppsItem()
    {
        // Removing a2 leaves pickedAppId naming an app that is no longer listed; a1 must still
        // come out, and without an "app|all" entry beside it.
        QuickOpenSource source = twoApps();
        source.ownApps.removeLast();
        QCOMPARE(ids(quickOpenAppItems(source)), QStringList({ QStringLiteral("app|a1") }));
    }

    void pageItemsCarryCaptionsAndHiddenWords()
    {
        const auto pages = quickOpenPageItems(twoApps());
        // A fixed total for the two-app source, so a page gained or lost shows up here and the
        // number has to follow.
        QCOMPARE(pages.size(), 44);
        const auto find = [&](const QString &id) {
            return *std::find_if(pages.cbegin(), pages.cend(), [&](const QuickOpenItem &item) { return item.id == id; });
        };
        // The caption uses the part of the app name after the colon, so "Studio: Photo Editor"
        // shows as "Photo Editor". Words may stand before the dot, while the overview page has the
        // app name alone.
        QCOMPARE(find(QStringLiteral("goto|a1|stage-posts")).caption, QStringLiteral("Stage overview \u00b7 Photo Editor"));
        QCOMPARE(find(QStringLiteral("goto|a1|marketing")).caption, QStringLiteral("Post views \u00b7 Photo Editor"));
        QCOMPARE(find(QStringLiteral("goto|a1|overview")).caption, QStringLiteral("Photo Editor"));
        // The searched text keeps the full app name, prefix included, followed by the page's extra
        // words. That is what lets "studio" or "lost subscribers" find something no caption shows.
        QCOMPARE(find(QStringLiteral("goto|a1|churn")).appName,
            QStringLiteral("Studio: Photo Editor Cancellations Stopped paying Lost subscribers Paying"));
    }

    void queriesFindPagesThroughTheirWords()
    {
        const auto source = twoApps();
        // Both apps have this page and match equally well, so the picked app a2 comes first.
        const auto churn = ofKind(quickOpenResults(source, QStringLiteral("lost subscribers")), QuickOpenItem::Kind::pages);
        QCOMPARE(ids(churn), QStringList({ QStringLiteral("goto|a2|churn"), QStringLiteral("goto|a1|churn") }));

        const auto ppo = ofKind(quickOpenResults(source, QStringLiteral("ppo")), QuickOpenItem::Kind::pages);
        // Score goes before the pick: both A/B test pages, where "ppo" starts a hidden word,
        // precede both opportunities pages, where it is inside the title. Within each pair a2
        // leads.
        QCOMPARE(ids(ppo).mid(0, 2), QStringList({ QStringLiteral("goto|a2|ab-tests"), QStringLiteral("goto|a1|ab-tests") }));
        QCOMPARE(ids(ppo).mid(2, 2), QStringList({ QStringLiteral("goto|a2|opportunities"), QStringLiteral("goto|a1|opportunities") }));

        const auto sources = ofKind(quickOpenResults(source, QStringLiteral("downloads")), QuickOpenItem::Kind::pages);
        QVERIFY(ids(sources).contains(QStringLiteral("goto|a2|downloads")));

        // The prefix before the colon still matches through the full name.
        const auto studio = quickOpenResults(source, QStringLiteral("studio"));
        QCOMPARE(ids(ofKind(studio, QuickOpenItem::Kind::apps)), QStringList({ QStringLiteral("app|a1") }));
    }

    void capsAndSearchOrder()
    {
        QuickOpenSource source = twoApps();
        // Every term starts with "photo", so the match itself cannot separate them and the order
        // below comes from rank and app.
        source.searches.insert(QStringLiteral("a1"),
            { { QStringLiteral("k1"), QStringLiteral("photo unranked"), std::nullopt },
                { QStringLiteral("k2"), QStringLiteral("photo editor"), 12 },
                { QStringLiteral("k3"), QStringLiteral("photo filter"), 3 } });
        source.searches.insert(QStringLiteral("a2"), { { QStringLiteral("k4"), QStringLiteral("photo budget"), std::nullopt } });
        const auto results = quickOpenResults(source, QStringLiteral("photo"));
        // Ranked searches come first, best rank leading: 3, then 12, although both belong to the
        // app that is not picked. Among the unranked ones the picked app's k4 goes before a1's k1.
        QCOMPARE(ids(ofKind(results, QuickOpenItem::Kind::searches)),
            QStringList({ QStringLiteral("search|a1|k3"), QStringLiteral("search|a1|k2"), QStringLiteral("search|a2|k4"),
                QStringLiteral("search|a1|k1") }));
        // Every page of the app matches its name: the group is capped.
        QCOMPARE(ofKind(results, QuickOpenItem::Kind::pages).size(), 6);
        QVERIFY(results.size() <= 20);
    }

    void runsCallTheWindow()
    {
        QuickOpenSource source = twoApps();
        std::optional<QString> wentTo;
        AppSection page = AppSection::overview;
        // Set before the results are built, since run takes no arguments and has to know its
        // target already. Turning a missing id into "all" keeps such a call apart from no call,
        // which leaves wentTo empty.
        source.goTo = [&](std::optional<QString> id, AppSection section) {
            wentTo = id.value_or(QStringLiteral("all"));
            page = section;
        };
        const auto results = quickOpenResults(source, QStringLiteral("ppo"));
        // The first page for "ppo" is the picked app's A/B tests page. As page starts out as
        // overview, reaching abTests proves that the section was passed on.
        ofKind(results, QuickOpenItem::Kind::pages).first().run();
        QCOMPARE(wentTo, std::optional<QString>(QStringLiteral("a2")));
        QCOMPARE(page, AppSection::abTests);
    }

    void rankingsPayloads()
    {
        // A null rank is a valid row without a rank, and the unknown key "other" is ignored. A
        // payload without "rows", or with a row that lacks its term, is refused as a whole.
        const auto rows = decodeQuickOpenRankings(R"({"rows":[{"keywordId":"k","term":"t","currentRank":4},{"keywordId":"j","term":"u","currentRank":null}],"other":1})");
        QVERIFY(rows);
        QCOMPARE(rows->size(), 2);
        QCOMPARE(rows->at(1).currentRank, std::nullopt);
        QVERIFY(!decodeQuickOpenRankings(R"({"table":[]})"));
        QVERIFY(!decodeQuickOpenRankings(R"({"rows":[{"keywordId":"k"}]})"));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestQuickOpen)
#include "tst_QuickOpen.moc"

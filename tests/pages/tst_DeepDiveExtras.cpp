/*
 * Checks the three readers that turn raw JSON into listing words, autocomplete positions and post
 * marks, and then the loading of these parts through a MainStore. The reader tests pass bytes
 * straight to the static functions and need no server. The loading tests use ExtrasFixture, which
 * joins a fake HTTP server, a temporary data folder and a store with a real transport, and whose
 * load() turns the callback into a plain return value. A test sets the server's replies before it
 * calls load().
 */
#include "pages/keywords/DeepDiveExtras.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "support/FakeServer.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::keywords;
using namespace velmora::test;

namespace deepdiveextras {

using Words = std::optional<QSet<QString>>;
using Posts = QMap<QString, QList<DeepDiveExtras::PostMark>>;

// The subtitle source has no words and must not spoil the rest. The accent and capitals in the
// words are there to be folded away.
const QByteArray metadataBody = R"({"sources":[{"source":"title","words":[{"word":"Café"},{"word":"Notes"}]},{"source":"subtitle"}],
    "appStoreConnectKeywords":"trail,hike"})";
const QByteArray suggestionsBody = R"({"reports":[{"prefix":"fie","country":"us","lines":[{"term":"Field Notes","position":2}]}]})";
const QByteArray marketingBody = R"({"campaigns":{"events":[{"date":"2024-05-02","kind":"post","posts":[{"platform":"tiktok","title":"Clip"}]}]}})";

// Members are destroyed in reverse order, so the context and the store go before the folder and
// the server that the store uses. Keep that order when adding members.
struct ExtrasFixture
{
    FakeServer service;
    QTemporaryDir data;
    std::unique_ptr<MainStore> store;
    QObject context;

    ExtrasFixture()
    {
        // The overview lists no apps; the paths for the extras are left to the tests.
        service.on("GET", "/api/v1/mac/overview", FakeReply::json(R"({"apps":[]})"));
        StoreContext c;
        const QUrl base = service.url();
        // The URL is captured by value because the store keeps calling this function after the
        // constructor has returned.
        c.baseURL = [base] { return base; };
        c.token = [] { return std::optional<QString>(u"token-1"_s); };
        c.sentDataAt = [] { return std::optional<QDateTime>(); };
        // A folder of its own for each fixture means no saved copy carries over from one test to
        // the next.
        c.dataFolder = data.path();
        c.transport = std::make_shared<CurlTransport>();
        c.clientHeader = u"1.0 (1); Test"_s;
        c.dashboards = overview::overviewDashboardCodec();
        // The context is moved into the store, so it has to be filled in completely before this
        // line.
        store = std::make_unique<MainStore>(std::move(c));
    }

    std::optional<DeepDiveExtras> load()
    {
        std::optional<DeepDiveExtras> got;
        loadDeepDiveExtras(*store, u"a"_s, u"field notes"_s, &context, [&got](const DeepDiveExtras &extras) { got = extras; });
        // The reply arrives through the event loop, which qWaitFor keeps running for up to ten
        // seconds. Returning nullopt means the callback did not come in time, which differs from
        // extras that came back empty.
        if (!QTest::qWaitFor([&] { return got.has_value(); }, 10000))
            return std::nullopt;
        return got;
    }
};

} // namespace deepdiveextras

using namespace deepdiveextras;

class tst_DeepDiveExtras : public QObject
{
    Q_OBJECT

private slots:
    void listingWords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Words>("words");
        // The words of the sources and the comma-separated keywords end up in one set, in lower
        // case and without accents: Café becomes cafe.
        QTest::newRow("sources and keywords") << metadataBody << Words(QSet<QString> { u"cafe"_s, u"notes"_s, u"trail"_s, u"hike"_s });
        // Words() is an empty optional, not an empty set: a listing without a single word counts
        // as unknown.
        QTest::newRow("no words, no keywords") << QByteArray(R"({"sources":[{}]})") << Words();
        // Parts that are blank between the commas are dropped, so this text gives no words, the
        // same as having no keywords.
        QTest::newRow("no words, empty keywords") << QByteArray(R"({"sources":[],"appStoreConnectKeywords":" , ,"})") << Words();
        QTest::newRow("runs of commas and spaces")
            << QByteArray(R"({"sources":[],"appStoreConnectKeywords":",,Trail , ,HIKE,,"})") << Words(QSet<QString> { u"trail"_s, u"hike"_s });
        // The keywords alone are not enough; the answer must have its sources.
        QTest::newRow("no sources") << QByteArray(R"({"appStoreConnectKeywords":"trail"})") << Words();
        // A number in place of a word makes the whole answer unreadable, not just that word.
        QTest::newRow("word of the wrong type") << QByteArray(R"({"sources":[{"words":[{"word":3}]}]})") << Words();
        QTest::newRow("not JSON") << QByteArray("{") << Words();
    }

    void listingWords()
    {
        QFETCH(QByteArray, json);
        QFETCH(Words, words);
        QCOMPARE(DeepDiveExtras::readListingWords(json), words);
    }

    void autocomplete_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<DeepDiveExtras::Suggestion>>("found");
        // The listed term differs from the searched one in case and accent, and still matches.
        QTest::newRow("case and accents") << QByteArray(R"({"reports":[{"prefix":"fi","country":"us","lines":[{"term":"FIÉLD notes","position":3}]}]})")
                                          << QList<DeepDiveExtras::Suggestion> { { u"fi"_s, u"us"_s, 3 } };
        // The whole term has to match: a hyphen is not treated as a blank, and an extra word is
        // not ignored.
        QTest::newRow("hyphen or extra word") << QByteArray(R"({"reports":[{"prefix":"fi","country":"us","lines":[{"term":"field-notes","position":1},
                                                            {"term":"field notes app","position":2}]}]})")
                                              << QList<DeepDiveExtras::Suggestion> {};
        // Reports keep their order and countries are not filtered here. In the fiel report both
        // lines claim position 1, so the result comes from the matching line.
        QTest::newRow("two prefixes, other country too")
            << QByteArray(R"({"reports":[{"prefix":"fi","country":"us","lines":[{"term":"field notes","position":4}]},
                            {"prefix":"fiel","country":"us","lines":[{"term":"x","position":1},{"term":"field notes","position":1}]},
                            {"prefix":"fi","country":"de","lines":[{"term":"field notes","position":7}]}]})")
            << QList<DeepDiveExtras::Suggestion> { { u"fi"_s, u"us"_s, 4 }, { u"fiel"_s, u"us"_s, 1 }, { u"fi"_s, u"de"_s, 7 } };
        // The second line has no position, which discards the good first line too: one malformed
        // line empties the result.
        QTest::newRow("a line without position") << QByteArray(R"({"reports":[{"prefix":"fi","country":"us","lines":[{"term":"field notes","position":4},
                                                               {"term":"field"}]}]})")
                                                 << QList<DeepDiveExtras::Suggestion> {};
    }

    void autocomplete()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<DeepDiveExtras::Suggestion>, found);
        // The searched term has capitals, so folding is needed on both sides of the comparison.
        QCOMPARE(DeepDiveExtras::readAutocomplete(json, u"Field Notes"_s), found);
    }

    void postMarks_data()
    {
        const DeepDiveExtras::PostMark clip { u"tiktok"_s, u"Clip"_s, std::nullopt };
        const DeepDiveExtras::PostMark reel { u"instagram"_s, u"Reel"_s, 40 };
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Posts>("posts");
        // The time is cut off the first date, so both events share the key 2024-05-02 and their
        // posts are joined in the order of the JSON.
        QTest::newRow("time after the day, two events one day")
            << QByteArray(R"({"campaigns":{"events":[{"date":"2024-05-02T08:00:00-08:00","kind":"post","posts":[{"platform":"tiktok","title":"Clip"}]},
                            {"date":"2024-05-02","kind":"post","posts":[{"platform":"instagram","title":"Reel","views":40}]}]}})")
            << Posts { { u"2024-05-02"_s, { clip, reel } } };
        // The short date is kept as written, and an event without posts still gives its day an
        // empty list. Kinds are compared exactly: neither Post with a capital nor giveaway counts.
        QTest::newRow("short date, no posts, other kinds")
            << QByteArray(R"({"campaigns":{"events":[{"date":"2024-5-2","kind":"post"},{"date":"2024-05-03","kind":"Post","posts":[]},
                            {"date":"2024-05-04","kind":"giveaway","posts":[{"platform":"x","title":"Win"}]}]}})")
            << Posts { { u"2024-5-2"_s, {} } };
        QTest::newRow("campaigns as an array") << QByteArray(R"({"campaigns":[]})") << Posts {};
        // Views may be missing, as in the clip above, but text instead of a number leaves no posts
        // at all.
        QTest::newRow("views as text") << QByteArray(R"({"campaigns":{"events":[{"date":"2024-05-02","kind":"post","posts":[{"platform":"x","title":"t","views":"9"}]}]}})")
                                       << Posts {};
    }

    void postMarks()
    {
        QFETCH(QByteArray, json);
        QFETCH(Posts, posts);
        QCOMPARE(DeepDiveExtras::readPostMarks(json), posts);
    }

    void loadsEachViewAndFallsBackToTheStaleCopy()
    {
        ExtrasFixture f;
        // Two replies are lined up for the same path: the first load gets the body, and the fetch
        // after the invalidation gets the 503.
        f.service.on("GET", "/api/v1/mac/apps/a/metadata", FakeReply::json(metadataBody));
        f.service.on("GET", "/api/v1/mac/apps/a/metadata", FakeReply::json("{}", 503));
        // A broken "suggestions" empties only its own part.
        f.service.on("GET", "/api/v1/mac/apps/a/suggestions", FakeReply::json(R"({"reports":[{"prefix":"f"}]})"));
        f.service.on("GET", "/api/v1/mac/apps/a/marketing", FakeReply::json(marketingBody));
        f.service.on("GET", "/api/v1/mac/apps/a/marketing", FakeReply::json("{}", 503));
        // The first load has to fill the store before the stale copy can be tested.
        const std::optional<DeepDiveExtras> first = f.load();
        QVERIFY(first);
        QVERIFY(first->listingWords && first->listingWords->contains(u"cafe"_s));
        // The report lacks its country and lines, yet the other two parts are loaded as usual.
        QVERIFY(first->autocomplete.isEmpty());
        QCOMPARE(first->posts.keys(), QStringList { u"2024-05-02"_s });

        // Fresh copies are used as they are; once stale, a failed fetch gives the stale copy.
        QCOMPARE(f.load(), first);
        // Still one request after two loads, so the second was answered from the store.
        QCOMPARE(f.service.requests("GET", "/api/v1/mac/apps/a/metadata").size(), 1);
        // Marking the copies stale does not remove them, which is what the next load depends on.
        f.store->invalidate(u"a"_s, u"metadata"_s);
        f.store->invalidate(u"a"_s, u"marketing"_s);
        QCOMPARE(f.load(), first);
        // The second request shows that a fetch was tried and that the equal result is the
        // fallback, not a copy that was still taken as fresh.
        QCOMPARE(f.service.requests("GET", "/api/v1/mac/apps/a/metadata").size(), 2);
    }

    void noViewsGiveEmptyExtras()
    {
        ExtrasFixture f;
        // With no replies set for the three views, the callback must still come, carrying default
        // extras; a load that did not finish would give nullopt and fail here.
        QCOMPARE(f.load(), std::optional<DeepDiveExtras>(DeepDiveExtras {}));
    }
};

VELMORA_TEST_MAIN(tst_DeepDiveExtras)
#include "tst_DeepDiveExtras.moc"

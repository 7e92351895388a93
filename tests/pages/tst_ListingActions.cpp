// The watched-prefixes card and the keywords field editor against a loopback service: what they send,
// what they show of the answer and which cached views they leave stale.
#include "pages/listing/FieldCard.h"
#include "pages/listing/MetadataContent.h"
#include "pages/listing/WordTable.h"
#include "design/Headers.h"
#include "design/TextLabel.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/listing/AuditPayload.h"
#include "pages/shared/search/SearchSuggestionsCard.h"
#include "store/MainStore.h"
#include "store/ViewKeys.h"
#include "support/FakeServer.h"
#include "support/FakeTime.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::listing;
using namespace velmora::search;
using namespace velmora::test;

namespace listing_actions {

// The app id "a" is written into the view paths, so a card or store call that should reach these
// answers must be made for app "a". FakeServer answers and counts requests by method and path.
const QByteArray actionsPath = "/api/v1/mac/actions";
const QByteArray suggestionsPath = "/api/v1/mac/apps/a/suggestions";
const QByteArray metadataPath = "/api/v1/mac/apps/a/metadata";

// Builds one watched prefix as the service sends it. The id is given apart from the prefix, which
// lets a test prove that unwatching names the report by its id.
QJsonObject report(const QString &id, const QString &prefix, const QString &country = u"us"_s)
{
    return { { u"id"_s, id },
             { u"prefix"_s, prefix },
             { u"country"_s, country },
             { u"checkedAt"_s, u"2026-12-15T06:00:00Z"_s },
             { u"lines"_s, QJsonArray { QJsonObject { { u"term"_s, QString(prefix + u" app"_s) }, { u"position"_s, 1 }, { u"change"_s, u"new"_s },
                                                      { u"moved"_s, 0 }, { u"tracked"_s, false } } } },
             { u"dropped"_s, QJsonArray {} },
             { u"changed"_s, true } };
}

// Gives the whole suggestions view around the reports. The same bytes serve as the plain answer of
// the GET and, wrapped by actionAnswer, as the answer of a POST.
QByteArray payload(const QJsonArray &reports)
{
    return QJsonDocument(QJsonObject { { u"reports"_s, reports },
                                       { u"countries"_s, QJsonArray { u"us"_s, u"gb"_s } },
                                       { u"home"_s, u"us"_s },
                                       { u"limit"_s, 5 } })
        .toJson(QJsonDocument::Compact);
}

// Action answers carry their result under "data", unlike the view answers. The text is joined and
// not parsed, so the argument must already be valid JSON.
QByteArray actionAnswer(const QByteArray &data)
{
    return "{\"data\":" + data + "}";
}

// Sets only the id, the name and the competitor flag. Every app gets the same name, so tests tell
// apps apart by id.
TrackedApp app(const QString &id, bool competitor = false)
{
    TrackedApp a;
    a.id = id;
    a.name = u"Fieldnotes"_s;
    a.isCompetitor = competitor;
    return a;
}

// Holds everything one test needs to talk to a service. The order of the members matters: they are
// destroyed from the last to the first, so the store goes before the server, the folder and the
// clock it was made with.
struct Service
{
    FakeServer fake;
    QTemporaryDir data;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Takes the raw pointer of the clock, so the clock must be declared, and with it built, before
    // this member.
    std::shared_ptr<FakeSleeper> sleeper = std::make_shared<FakeSleeper>(clock.get());
    std::unique_ptr<MainStore> store;

    // The overview and an empty audit are registered before the store opens, so that its first
    // request already finds an answer. The suggestions have none here; a test that needs them
    // calls serveSuggestions.
    Service()
    {
        fake.on("GET", "/api/v1/mac/overview", FakeReply::json(R"({"apps":[]})"));
        fake.on("GET", metadataPath, FakeReply::json(R"({"sources":[],"duplicates":[]})"));
        openStore();
    }

    // A store as a new launch has it: nothing in memory, the disk cache of the earlier one.
    void openStore()
    {
        // Ends the old store before the new one is made. Without this line the assignment below
        // would build the second store while the first still had the same data folder open.
        store.reset();
        store = makeTestStore(fake.url(), data.path(), { .clock = clock, .sleeper = sleeper });
    }

    // The view's answers in turn, the last one for every later request.
    void serveSuggestions(std::initializer_list<FakeReply> replies)
    {
        for (const FakeReply &reply : replies)
            fake.on("GET", suggestionsPath, reply);
    }

    // Returns the bodies of the action requests in the order FakeServer lists them. A body that is
    // no JSON object becomes an empty object, so the comparison in the test fails instead of the
    // helper.
    QList<QJsonObject> actionsSent() const
    {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &request : fake.requests("POST", actionsPath))
            bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

    // Fills the store's copy of one view and waits for it. QTRY_VERIFY by default returns only
    // from the function it stands in, so after a timeout the calling test still runs on to its own
    // checks.
    void loadView(const QString &view)
    {
        auto answer = store->loadView(u"a"_s, view);
        QTRY_VERIFY(answer.isFinished());
    }
};

// A card without data and a card whose data has no reports both give an empty list.
QStringList prefixes(const SearchSuggestionsCard &card)
{
    QStringList out;
    if (card.data()) {
        for (const auto &each : card.data()->reports)
            out.append(each.prefix);
    }
    return out;
}

// Makes an audit with a title of the given words and an empty keywords field. The title's count
// follows from the joined text: "birds" and "field" give "birds field", 11 of 30. All words are
// "keep" with rank 4, so each counts as pulling its weight in the headline.
AuditPayload audit(const QStringList &titleWords)
{
    AuditPayload data;
    AuditPayload::Source title { u"title"_s, titleWords.join(u' '), titleWords.join(u' ').size(), 30, {} };
    for (const QString &word : titleWords)
        title.words.append({ word, u"keep"_s, {}, 4, {}, {} });
    data.sources = { title, AuditPayload::Source { u"asc_keywords"_s, QString(), 0, 100, {} } };
    return data;
}

// Every widget under a root, held weakly, to tell which were made and which went between two looks.
QList<QPointer<QWidget>> widgetsUnder(QWidget &root)
{
    // A widget given to deleteLater stays in the tree until its delete event is handled. Handling
    // those events first keeps widgets already given up out of the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<QWidget>> all;
    for (QWidget *widget : root.findChildren<QWidget *>())
        all.append(widget);
    return all;
}

// With a rank the word also gets one matched search of that same rank, so "notes" with 18 has
// "notes app" at 18. Without one it has neither rank nor matches.
AuditPayload::Word word(const QString &text, const QString &verdict, std::optional<qint64> rank)
{
    AuditPayload::Word made { text, verdict, {}, rank, {}, {} };
    if (rank)
        made.matchedKeywords = { { text + u" app"_s, rank } };
    return made;
}

// The shown texts of a word table's rows, each as "word: chip".
QStringList rowTexts(const WordTable &table)
{
    // Follows the order of table.rows(), so comparing the result also checks the order of the
    // words.
    QStringList texts;
    for (QWidget *row : table.rows()) {
        const auto *chip = row->findChild<CapsuleLabel *>(u"verdictChip"_s);
        // The first label found in a row must be the word itself, and there must be one, as
        // value(0) of an empty list is null. A row without a chip gives nothing after the colon,
        // which makes the comparison fail readably.
        texts.append(row->findChildren<TextLabel *>().value(0)->text() + u": "_s + (chip ? chip->text() : QString()));
    }
    return texts;
}

// Searches the app's block first, because the keywords card has the same object name in every
// block. Gives null when the app has no block or the block no such card.
FieldCard *keywordsCard(QWidget &root, const QString &appId)
{
    QWidget *block = root.findChild<QWidget *>(u"wordsBlock-"_s + appId);
    return block ? block->findChild<FieldCard *>(u"fieldCard-asc_keywords"_s) : nullptr;
}

} // namespace listing_actions

using namespace listing_actions;

// Tests that need a service build their own Service, with its own server, folder, clock and store,
// so no request count or cached view passes from one test to the next.
class tst_ListingActions final : public QObject
{
    Q_OBJECT

private slots:
    // The service answers once and hangs from the second request on. Whatever a later card shows
    // at once can therefore only be the cached copy.
    void suggestionsShowTheCachedCopyFirstAndSkipAFreshOne()
    {
        Service service;
        FakeReply hanging;
        hanging.hang = true;
        service.serveSuggestions({ FakeReply::json(payload({ report(u"p1"_s, u"hik"_s) })), hanging });
        service.loadView(u"suggestions"_s);
        QCOMPARE(service.fake.count("GET", suggestionsPath), 1);

        // A fresh copy in memory: the card shows it and asks nothing.
        {
            // The braces end this card before openStore destroys the store it points to.
            SearchSuggestionsCard card(app(u"a"_s), false, service.store.get());
            card.show();
            QCOMPARE(prefixes(card), QStringList { u"hik"_s });
            QTest::qWait(50);
            QCOMPARE(service.fake.count("GET", suggestionsPath), 1);
        }

        // After a relaunch a day later the disk copy shows at once, before the service (which now hangs)
        // answers.
        // (A copy on disk is as old as its file.)
        service.clock->setNow(QDateTime::currentDateTimeUtc().addDays(1));
        // The clock is moved on before the store is opened, so that the new store meets the copy
        // on disk as a day old and asks for a newer one.
        service.openStore();
        SearchSuggestionsCard card(app(u"a"_s), false, service.store.get());
        card.show();
        QCOMPARE(prefixes(card), QStringList { u"hik"_s });
        // Two requests in all: one from loadView above and one from this card. The second is
        // counted although it has had no answer, which shows that the copy was on screen while the
        // reload was still running.
        QTRY_COMPARE(service.fake.count("GET", suggestionsPath), 2);
        QVERIFY(!card.error());
        // Ends the held request while the card is still open. The wait that follows lets the
        // outcome reach the card; without it the last two checks would look before anything could
        // have changed.
        service.fake.releaseHangs();
        // The failed reload leaves the shown copy and says nothing.
        QTest::qWait(100);
        QCOMPARE(prefixes(card), QStringList { u"hik"_s });
        QVERIFY(!card.error());
    }

    // A storefront code the service sends a megabyte long shows cut in the picker, which measures every item.
    void aHugeCountryCodeShowsCut()
    {
        Service service;
        QJsonObject answer = QJsonDocument::fromJson(payload({ report(u"p1"_s, u"hik"_s) })).object();
        // insert replaces the list that payload wrote. The second code is 1 << 20, that is
        // 1,048,576, characters long.
        answer.insert(u"countries"_s, QJsonArray { u"us"_s, QString(1 << 20, u'x') });
        service.serveSuggestions({ FakeReply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact)) });
        service.loadView(u"suggestions"_s);
        SearchSuggestionsCard card(app(u"a"_s), false, service.store.get());
        card.show();
        QCOMPARE(prefixes(card), QStringList { u"hik"_s });
        auto *picker = card.findChild<QComboBox *>();
        QVERIFY(picker);
        QCOMPARE(picker->count(), 2);
        // Only the shown text is cut. The item's data keeps the code whole, as the next check
        // shows with the full 1,048,576 characters, so the chosen country must be read from the
        // data and not from the text.
        QVERIFY(picker->itemText(1).size() < 300);
        QCOMPARE(picker->itemData(1).toString().size(), qsizetype(1 << 20));
    }

    // Follows one watch from the typed prefix to the shown answer: the card trims the input, posts
    // the action, takes the returned view as its new data and marks the cached suggestions stale
    // without loading them again.
    void watchShowsTheAnswerAndMarksOnlySuggestionsStale()
    {
        Service service;
        service.serveSuggestions({ FakeReply::json(payload({ report(u"p1"_s, u"hik"_s) })) });
        service.loadView(u"suggestions"_s);
        // The metadata view is loaded only to be fresh beforehand. Otherwise the check at the end
        // could not tell a view that was left alone from one that was never there.
        service.loadView(u"metadata"_s);
        SearchSuggestionsCard card(app(u"a"_s), false, service.store.get());
        card.show();
        QCOMPARE(prefixes(card), QStringList { u"hik"_s });
        // Read before the action, to compare afterwards. Saving a keywords field raises this
        // number; watching a prefix must not.
        const qint64 generation = service.store->generation();

        service.fake.on("POST", actionsPath,
                        FakeReply::json(actionAnswer(payload({ report(u"p1"_s, u"hik"_s), report(u"p2"_s, u"Daily Planner"_s, u"gb"_s) }))));
        // Another country than the payload's home, "us", so that the sent arguments prove the
        // card's own choice was used.
        card.setCountry(u"gb"_s);
        // The leading space and tab and the two trailing spaces are dropped, while the inner space
        // and the capitals stay: "Daily Planner" is what arrives.
        card.setPrefix(u" \tDaily Planner  "_s);
        card.watch();
        // Looked at before the event loop runs again, so the card must be pending from the moment
        // watch() returns. The disabled button keeps a second click from sending the same action
        // twice.
        QVERIFY(card.isPending());
        QVERIFY(!card.watchButton()->isEnabled());
        QTRY_VERIFY(!card.isPending());

        const QList<QJsonObject> sent = service.actionsSent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].value(u"action"_s).toString(), u"watchPrefix"_s);
        QCOMPARE(sent[0].value(u"appId"_s).toString(), u"a"_s);
        QCOMPARE(sent[0].value(u"args"_s).toObject(),
                 (QJsonObject { { u"prefix"_s, u"Daily Planner"_s }, { u"country"_s, u"gb"_s } }));

        QCOMPARE(prefixes(card), (QStringList { u"hik"_s, u"Daily Planner"_s }));
        // A success empties the input. A failed action leaves it as typed, which the next test
        // checks.
        QVERIFY(card.prefix().isEmpty());
        QVERIFY(!card.error());
        QCOMPARE(service.store->generation(), generation);
        // The action touches watched prefixes alone, so just the suggestions need another load;
        // the metadata copy stays usable.
        QVERIFY(!service.store->isFresh(viewKey(u"a"_s, u"suggestions"_s)));
        QVERIFY(service.store->isFresh(viewKey(u"a"_s, u"metadata"_s)));
        // Nothing reloaded: the answer is what shows.
        QCOMPARE(service.fake.count("GET", suggestionsPath), 1);
    }

    // Runs three unwatches of one report on the same card: a refusal with 409, a success whose
    // data cannot be decoded, and a real success. Only the last may change what is shown.
    void aFailedUnwatchKeepsTheReportUntilALaterSuccess()
    {
        Service service;
        service.serveSuggestions({ FakeReply::json(payload({ report(u"p1"_s, u"hik"_s) })) });
        // The three unwatches' answers, in turn.
        service.fake.on("POST", actionsPath, FakeReply::json(R"({"error":"That prefix is checked right now. Try again in a minute."})", 409));
        // Has reports but neither countries, home nor limit, so it is an answer that does not
        // decode.
        service.fake.on("POST", actionsPath, FakeReply::json(actionAnswer(R"({"reports":[]})")));
        // The complete payload without reports: it decodes and leaves the card empty.
        service.fake.on("POST", actionsPath, FakeReply::json(actionAnswer(payload({}))));
        SearchSuggestionsCard card(app(u"a"_s), false, service.store.get());
        card.show();
        // No loadView came before, so the card has to fetch the view itself and the check waits
        // for it.
        QTRY_COMPARE(prefixes(card), QStringList { u"hik"_s });
        // A copy and not a reference, as the last unwatch replaces the data it was taken from.
        const SuggestionsPayload::Report shown = card.data()->reports.first();

        card.setPrefix(u"typed"_s);
        card.unwatch(shown);
        QTRY_VERIFY(!card.isPending());
        QCOMPARE(prefixes(card), QStringList { u"hik"_s });
        // The service's own sentence is shown word for word.
        QCOMPARE(card.error(), std::optional<QString>(u"That prefix is checked right now. Try again in a minute."_s));
        QCOMPARE(card.prefix(), u"typed"_s);
        // A refused action changed nothing at the service, so the cached view must not be marked
        // stale.
        QVERIFY(service.store->isFresh(viewKey(u"a"_s, u"suggestions"_s)));
        QCOMPARE(service.actionsSent().first().value(u"args"_s).toObject(), (QJsonObject { { u"id"_s, u"p1"_s } }));

        // An answer that does not decode is a failure too; the shown payload stays.
        card.unwatch(shown);
        QTRY_VERIFY(!card.isPending());
        QCOMPARE(prefixes(card), QStringList { u"hik"_s });
        QVERIFY(card.error());

        card.unwatch(shown);
        QTRY_VERIFY(!card.isPending());
        QVERIFY(prefixes(card).isEmpty());
        QVERIFY(!card.error());
    }

    void savingTheKeywordsFieldSendsTheDraftAsTyped_data()
    {
        QTest::addColumn<QString>("draft");
        // The space after the second comma and the one at the end belong to the draft. Unlike a
        // watched prefix, this text is not trimmed before it is sent.
        QTest::newRow("ordinary") << u"habit,journal, daily planner "_s;
        // Over the limit: the service judges the length, the draft goes unchanged.
        QTest::newRow("101 characters") << QString(101, u'x');
    }

    // Saves a draft and compares the request with it character by character, then checks that the
    // editor closed.
    void savingTheKeywordsFieldSendsTheDraftAsTyped()
    {
        QFETCH(QString, draft);
        Service service;
        // A save needs no data in return: null under "data" is a success here.
        service.fake.on("POST", actionsPath, FakeReply::json(R"({"data":null})"));
        AuditPayload data;
        const AuditPayload::Source keywords { u"asc_keywords"_s, QString(), 0, 100, {} };
        FieldCard card(app(u"a"_s), keywords, data, service.store.get());
        // Taken before the save. The refresh may come after isSaving has already turned false,
        // which is why the last check waits for a higher number instead of comparing at once.
        const qint64 generation = service.store->generation();
        card.startEditing();
        card.setDraft(draft);
        card.save();
        QVERIFY(card.isSaving());
        QTRY_VERIFY(!card.isSaving());

        const QList<QJsonObject> sent = service.actionsSent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].value(u"action"_s).toString(), u"updateAscKeywords"_s);
        QCOMPARE(sent[0].value(u"appId"_s).toString(), u"a"_s);
        QCOMPARE(sent[0].value(u"args"_s).toObject(), (QJsonObject { { u"text"_s, draft } }));
        QVERIFY(!card.isEditing());
        QVERIFY(!card.error());
        // A saved field refreshes every view.
        QTRY_VERIFY(service.store->generation() > generation);
    }

    // The counterpart of the test above: after a 422 the editor stays open with the typed text,
    // both in draft() and in the widget, and no view is refreshed, as nothing was saved.
    void aRefusedSaveKeepsTheDraftAndSaysWhy()
    {
        Service service;
        service.fake.on("POST", actionsPath, FakeReply::json(R"({"error":"The keywords field holds at most 100 characters."})", 422));
        AuditPayload data;
        const AuditPayload::Source keywords { u"asc_keywords"_s, QString(), 0, 100, {} };
        FieldCard card(app(u"a"_s), keywords, data, service.store.get());
        const qint64 generation = service.store->generation();
        card.startEditing();
        card.setDraft(u"habit,journal"_s);
        card.save();
        QTRY_VERIFY(!card.isSaving());
        QVERIFY(card.isEditing());
        QCOMPARE(card.draft(), u"habit,journal"_s);
        QCOMPARE(card.editor()->toPlainText(), u"habit,journal"_s);
        QCOMPARE(card.error(), std::optional<QString>(u"The keywords field holds at most 100 characters."_s));
        QCOMPARE(service.store->generation(), generation);
    }

    // A field's words fed again keep the row of every word that stays, fed its new figures in place; only
    // the rows of words that left go. A word the field holds twice has a row for each.
    void wordRowsAreKeptByWord_data()
    {
        using Words = QList<AuditPayload::Word>;
        QTest::addColumn<Words>("before");
        QTest::addColumn<Words>("after");
        QTest::addColumn<QStringList>("kept"); // the words whose rows must be the same widgets
        QTest::addColumn<QStringList>("shown");
        // Three words with three different chips: rank 4 as "keep" shows "Top 10", rank 18 as
        // "optimize" shows "Top 30", and "review" without a rank shows "Not ranking". The same
        // verdict with rank 64 shows "Below 30".
        const auto birds = word(u"birds"_s, u"keep"_s, 4);
        const auto notes = word(u"notes"_s, u"optimize"_s, 18);
        const auto field = word(u"field"_s, u"review"_s, std::nullopt);
        QTest::newRow("a word added") << Words { birds } << Words { birds, field } << QStringList { u"birds"_s }
                                      << QStringList { u"birds: Top 10"_s, u"field: Not ranking"_s };
        QTest::newRow("a word leaves from the middle")
            << Words { birds, notes, field } << Words { birds, field } << QStringList { u"birds"_s, u"field"_s }
            << QStringList { u"birds: Top 10"_s, u"field: Not ranking"_s };
        QTest::newRow("a word's rank falls") << Words { birds, notes } << Words { birds, word(u"notes"_s, u"review"_s, 64) }
                                             << QStringList { u"birds"_s, u"notes"_s }
                                             << QStringList { u"birds: Top 10"_s, u"notes: Below 30"_s };
        QTest::newRow("the words swap places") << Words { birds, notes } << Words { notes, birds }
                                               << QStringList { u"birds"_s, u"notes"_s }
                                               << QStringList { u"notes: Top 30"_s, u"birds: Top 10"_s };
        // Two rows of the same word become one. The row that row() found before must be the one
        // that stays, so the later row is the one to go.
        QTest::newRow("a repeated word loses its repeat")
            << Words { birds, birds } << Words { birds } << QStringList { u"birds"_s } << QStringList { u"birds: Top 10"_s };
    }

    // Notes the rows to be kept and all widgets in them as weak pointers, feeds the table the new
    // words, then checks that the pointers still live and that row() finds the very same widgets.
    void wordRowsAreKeptByWord()
    {
        using Words = QList<AuditPayload::Word>;
        QFETCH(Words, before);
        QFETCH(Words, after);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, shown);
        AuditPayload::Source source { u"subtitle"_s, u"words"_s, 5, 30, before };
        WordTable table(source);
        QHash<QString, QPointer<QWidget>> rows;
        for (const QString &each : kept)
            rows.insert(each, table.row(each));
        QCOMPARE(table.rows().size(), before.size());

        // Everything inside the rows that stay, to tell that they are fed and not made again.
        QList<QPointer<QWidget>> inside;
        for (const QPointer<QWidget> &row : std::as_const(rows)) {
            for (QWidget *held : row->findChildren<QWidget *>())
                inside.append(held);
        }
        source.words = after;
        table.setInput(source);
        // Handles pending deletes now. A row that was dropped instead of kept then shows as a null
        // pointer, and none lingers in the lookups below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rowTexts(table), shown);
        QCOMPARE(table.rows().size(), after.size());
        for (const QString &each : kept) {
            QVERIFY2(rows.value(each), qPrintable(each));
            QCOMPARE(table.row(each), rows.value(each).data());
        }
        QVERIFY(std::all_of(inside.cbegin(), inside.cend(), [](const QPointer<QWidget> &held) { return !held.isNull(); }));
        // A rule stands between rows (the one-point gap the column paints), none above the first: it
        // stands right under the header's rule.
        table.resize(640, table.sizeHint().height());
        table.show();
        // Lets the layout requests run, so that the positions read below are the final ones.
        QCoreApplication::sendPostedEvents();
        const auto top = [&table](const QWidget *widget) { return widget->mapTo(&table, QPoint()).y(); };
        const QList<QWidget *> now = table.rows();
        const QList<Hairline *> rules = table.findChildren<Hairline *>();
        // The header's rule is the only Hairline widget, whatever the number of rows; the ones
        // between rows are painted and cannot be found as children.
        QCOMPARE(rules.size(), 1);
        QCOMPARE(top(now.first()), top(rules.first()) + rules.first()->height());
        // The extra 1 is the painted gap: a row at y 40 that is 36 high puts the next one at 77.
        for (qsizetype i = 1; i < now.size(); ++i)
            QCOMPARE(top(now.at(i)), top(now.at(i - 1)) + now.at(i - 1)->height() + 1);
    }

    // The Words tab fed again, by a refresh or a sync, keeps the open editor: the same widget, the
    // typed draft, its caret and focus. An equal answer makes and drops nothing; a changed one drops
    // only the block of the app that left.
    void anOpenEditorSurvivesEveryFeed()
    {
        Service service;
        const QList<TrackedApp> apps { app(u"a"_s), app(u"b"_s) };
        const AuditMap first { { u"a"_s, audit({ u"birds"_s }) }, { u"b"_s, audit({ u"notes"_s }) } };
        QWidget window;
        // The window owns the content and is declared after the service, so the cards are
        // destroyed before the store they use.
        auto *content = new MetadataContent(service.store.get(), &window);
        content->setPayloads(apps, first, std::nullopt);
        window.resize(900, 1200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        FieldCard *card = keywordsCard(window, u"a"_s);
        QVERIFY(card);
        // A real click instead of startEditing, so that the editor gets its focus the way it does
        // for a user.
        QTest::mouseClick(card->editButton(), Qt::LeftButton);
        QPlainTextEdit *editor = card->editor();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        // With the caret at the end the typed text is appended, and the caret must later still
        // stand at typed.size().
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, u",birdsong"_s);
        const QString typed = editor->toPlainText();
        QVERIFY(typed.endsWith(u",birdsong"_s));

        // Taken after typing, so the editor and all it holds are part of the comparison. Equal
        // lists mean the same widgets in the same order.
        const QList<QPointer<QWidget>> before = widgetsUnder(window);
        content->setPayloads(apps, first, std::nullopt);
        const QList<QPointer<QWidget>> again = widgetsUnder(window);
        QCOMPARE(again, before);
        QVERIFY(std::all_of(again.cbegin(), again.cend(), [](const QPointer<QWidget> &w) { return !w.isNull(); }));

        QPointer<QWidget> otherBlock = window.findChild<QWidget *>(u"wordsBlock-b"_s);
        const QPointer<OverviewHeadline> headline = window.findChild<OverviewHeadline *>(u"wordsHeadline"_s);
        const QPointer<QWidget> titleCard = window.findChild<QWidget *>(u"wordsBlock-a"_s)->findChild<FieldCard *>(u"fieldCard-title"_s);
        QVERIFY(headline && titleCard && titleCard->findChild<WordTable *>());
        const QPointer<QWidget> birdsRow = titleCard->findChild<WordTable *>()->row(u"birds"_s);
        QVERIFY(birdsRow);
        const AuditMap changed { { u"a"_s, audit({ u"birds"_s, u"field"_s }) } };
        content->setPayloads({ app(u"a"_s) }, changed, std::nullopt);
        // Called just for its handling of deferred deletes, so that the block of app "b" is really
        // gone before its weak pointer is checked.
        widgetsUnder(window);
        QVERIFY(!otherBlock);
        // The summary and the title's rows are fed the new figures in place.
        QCOMPARE(window.findChild<OverviewHeadline *>(u"wordsHeadline"_s), headline.data());
        // "birds" and "field" are both "keep", and "notes" left with app "b": two words of two.
        QCOMPARE(headline->input().metric, u"2 of 2"_s);
        QCOMPARE(titleCard->findChild<WordTable *>()->row(u"birds"_s), birdsRow.data());
        QVERIFY(titleCard->findChild<WordTable *>()->row(u"field"_s));
        QCOMPARE(keywordsCard(window, u"a"_s), card);
        QCOMPARE(card->editor(), editor);
        QCOMPARE(editor->toPlainText(), typed);
        QCOMPARE(editor->textCursor().position(), typed.size());
        QVERIFY(editor->hasFocus());
    }

    // A save still running when the data is fed again shows its refusal in the editor it came from.
    void aRefusalThatLandsAfterARefreshIsShown()
    {
        Service service;
        FakeReply refusal = FakeReply::json(R"({"error":"The keywords field holds at most 100 characters."})", 422);
        // The delay keeps the save running while the second setPayloads below is carried out. With
        // an instant answer the refusal could land first and the test would lose its point.
        refusal.delay = std::chrono::milliseconds(200);
        service.fake.on("POST", actionsPath, refusal);
        const QList<TrackedApp> apps { app(u"a"_s) };
        QWidget window;
        auto *content = new MetadataContent(service.store.get(), &window);
        content->setPayloads(apps, { { u"a"_s, audit({ u"birds"_s }) } }, std::nullopt);
        window.show();
        FieldCard *card = keywordsCard(window, u"a"_s);
        QVERIFY(card);
        card->startEditing();
        card->setDraft(u"habit,journal"_s);
        card->save();
        content->setPayloads(apps, { { u"a"_s, audit({ u"birds"_s, u"song"_s }) } }, std::nullopt);
        // Had the feed built a new card, the running save would report to one that is no longer on
        // screen.
        QCOMPARE(keywordsCard(window, u"a"_s), card);
        QTRY_VERIFY(!card->isSaving());
        auto *shown = card->findChild<QWidget *>(u"saveError"_s);
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(card->error(), std::optional<QString>(u"The keywords field holds at most 100 characters."_s));
        QCOMPARE(card->editor()->toPlainText(), u"habit,journal"_s);
    }
};

// The .moc file included next holds the meta-object code of a Q_OBJECT class that is declared in a
// .cpp file; without it the program does not link.
VELMORA_TEST_MAIN(tst_ListingActions)
#include "tst_ListingActions.moc"

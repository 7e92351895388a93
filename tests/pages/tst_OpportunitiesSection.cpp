/*
 * Runs the opportunities page and its parts under Qt Test against a fake HTTP service. Page tests
 * register replies by path, build the page, wait for its loader to reach a state, then read back
 * rows, labels and picks. Widget tests feed hand-made input straight to the rival card, the
 * searches table or the row geometry functions. Rows and cards follow the loader's state by a turn
 * or more, so checks on them mostly poll. The tests that ask which widgets survive an update hold
 * QPointers or take a WidgetCensus, and flush deferred deletions before they compare.
 */
#include "design/AppViews.h"
#include "design/CrossFade.h"
#include "design/Headers.h"
#include "design/ShowMoreButton.h"
#include "design/PaintedTargets.h"
#include "design/TextLabel.h"
#include "pages/opportunities/GroupPicker.h"
#include "pages/opportunities/KeywordRow.h"
#include "pages/opportunities/OpportunitiesBody.h"
#include "pages/opportunities/OpportunitiesSection.h"
#include "pages/opportunities/SearchesTable.h"
#include "pages/opportunities/RivalMoves.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/search/SearchSuggestionsCard.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "OpportunitiesFixture.h"
#include "support/FixtureLoader.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>

using namespace velmora;
using namespace velmora::opportunities;
using namespace velmora::test;
using namespace Qt::StringLiterals;

namespace oppsection {

// The key under which a test both registers a reply and looks up recorded requests, so the two
// uses have to build identical bytes: "a1" gives /api/v1/mac/apps/a1/opportunities.
QByteArray oppPath(const char *appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId + "/opportunities";
}

// Returned by value, so a test can still adjust the reply before registering it, as
// loadsThenShowsOneApp does with its delay.
FakeReply oppReply(const QJsonObject &payload)
{
    return FakeReply::json(QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

// The first app: three searches within reach, one held, one crowded, and a pass by a rival.
QJsonObject firstPayload()
{
    // The falling scores 0.9, 0.5, 0.2 fix the order in which the tests expect the three searches
    // within reach. The one "hold" row is what the headline counts as held, and the one "crowded"
    // row gives the third pill something to list.
    return oppPayloadJson({oppRowJson(QStringLiteral("k1"), QStringLiteral("habit tracker"), QStringLiteral("opportunity"), 0.9),
                           oppRowJson(QStringLiteral("k2"), QStringLiteral("daily habits"), QStringLiteral("opportunity"), 0.5),
                           oppRowJson(QStringLiteral("k3"), QStringLiteral("streak app"), QStringLiteral("opportunity"), 0.2),
                           oppRowJson(QStringLiteral("k4"), QStringLiteral("routine"), QStringLiteral("hold")),
                           oppRowJson(QStringLiteral("k5"), QStringLiteral("habit"), QStringLiteral("crowded"))},
                          {oppMoveJson(QStringLiteral("overtook"), QStringLiteral("2026-03-04"), 7, true)});
}

// The second app tracks the same keyword id, within reach, and nothing crowded.
QJsonObject secondPayload()
{
    // The score 0.99 beats the first app's best of 0.9, so with both apps shown this row leads the
    // table. Its held row raises the headline's count to 2, and the empty move list leaves the
    // rival card without rows once the page is filtered to this app.
    return oppPayloadJson({oppRowJson(QStringLiteral("k1"), QStringLiteral("sleep sounds"), QStringLiteral("opportunity"), 0.99),
                           oppRowJson(QStringLiteral("k9"), QStringLiteral("white noise"), QStringLiteral("hold"))},
                          {}, QStringLiteral("gb"));
}

// The page made by the registry over the application's store, with a keyword opener that records.
struct OppStoreFake : PageStoreFake
{
    // Filled in click order, which rowOpensItsOwnAppsKeyword compares exactly.
    QList<QStringList> opened; // app id, keyword id, term

    // Builds and shows the page for these apps and hands back its section. Replies have to be
    // registered on the fake beforehand, because the section is already loading when this returns.
    OpportunitiesSection &make(const QList<TrackedApp> &apps)
    {
        PageContext context = pageContext();
        // The opener captures this fixture by pointer, so the page must not be used after the
        // fixture is gone.
        context.openKeyword = [this](const QString &appId, const QString &keywordId, const QString &term) { opened.append({appId, keywordId, term}); };
        show(makePage(context, target(AppSection::opportunities, apps), PageFeed{}), QSize(1280, 1000));
        return section();
    }

    // Usable only after make() has shown a page; state(), which goes through it, has the same
    // precondition.
    OpportunitiesSection &section() const { return shown<OpportunitiesSection>(); }
    RemoteLoader::State state() const { return section().remote()->state(); }
    QList<KeywordRow *> rows() const { return page->findChildren<KeywordRow *>(); }
    // Rows hidden by a filter or a collapsed group are left out. isVisibleTo asks about visibility
    // relative to the page, so the answer does not depend on the window itself being on screen.
    // The terms come in the order findChildren walks the widget tree, and the tests compare that
    // order too.
    QStringList shownTerms() const
    {
        QStringList terms;
        for (const KeywordRow *row : rows()) {
            if (row->isVisibleTo(page.get()))
                terms.append(row->row().term);
        }
        return terms;
    }
    // The texts of the visible labels under an object name.
    QStringList textsUnder(const QString &name) const
    {
        QStringList texts;
        const QWidget *root = page->findChild<QWidget *>(name);
        // An unknown object name gives an empty list, so a caller's contains() fails as a normal
        // test failure instead of dereferencing null.
        if (!root)
            return texts;
        for (const TextLabel *label : root->findChildren<TextLabel *>())
            texts.append(label->text());
        return texts;
    }
};

} // namespace oppsection

namespace oppupdates {

// The single difference between the first and the second answer in the refresh test: nothing, k3
// missing from the rows, k1 at rank 6, or the report of prefix p2 missing.
enum class Change { none, searchLeft, rankMoved, prefixLeft };

QByteArray oppPathOf(const char *appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId + "/opportunities";
}

QByteArray suggestionsPathOf(const char *appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId + "/suggestions";
}

// One watched prefix with a single suggestion line built from it: "hab" gives the term "hab app"
// at position 1. Only the id and the prefix vary, so two reports differ in nothing else a card
// could react to.
QJsonObject prefixReport(const QString &id, const QString &prefix)
{
    return { { u"id"_s, id },
             { u"prefix"_s, prefix },
             { u"country"_s, u"us"_s },
             { u"checkedAt"_s, u"2026-03-05T06:00:00Z"_s },
             { u"lines"_s, QJsonArray { QJsonObject { { u"term"_s, QString(prefix + u" app"_s) }, { u"position"_s, 1 }, { u"change"_s, u"new"_s },
                                                      { u"moved"_s, 0 }, { u"tracked"_s, false } } } },
             { u"dropped"_s, QJsonArray {} },
             { u"changed"_s, false } };
}

// The body of the suggestions GET, with the reports at its top level. The action answer in
// prefixFieldSurvivesAnAction wraps this same body in a "data" object.
FakeReply suggestionsReply(const QJsonArray &reports)
{
    return FakeReply::json(QJsonDocument(QJsonObject { { u"reports"_s, reports },
                                                       { u"countries"_s, QJsonArray { u"us"_s, u"gb"_s } },
                                                       { u"home"_s, u"us"_s },
                                                       { u"limit"_s, 5 } })
                               .toJson(QJsonDocument::Compact));
}

// The first app's rows under the given change. The scored rows keep their order and k4 stays in
// all variants, so apart from the named change the answers are equal and any other widget that
// comes or goes counts as a failure.
QJsonArray firstApprows(Change change)
{
    QJsonObject k1 = oppRowJson(u"k1"_s, u"habit tracker"_s, u"opportunity"_s, 0.9);
    // insert replaces the value already stored under the key. Without this change the refresh test
    // expects k1 at rank 10, so 6 shows that the new answer reached the row.
    if (change == Change::rankMoved)
        k1.insert(u"recentRank"_s, 6);
    QJsonArray rows { k1, oppRowJson(u"k2"_s, u"daily habits"_s, u"opportunity"_s, 0.5) };
    if (change != Change::searchLeft)
        rows.append(oppRowJson(u"k3"_s, u"streak app"_s, u"opportunity"_s, 0.2));
    rows.append(oppRowJson(u"k4"_s, u"routine"_s, u"hold"_s));
    return rows;
}

FakeReply oppReplyOf(const QJsonObject &payload)
{
    return FakeReply::json(QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

// A page store whose service can change its mind between two requests: a test calls serve(), shows
// the page, sets `change` and reloads.
struct UpdatesFake : PageStoreFake
{
    // What the service answers now; the replies read it on the server's thread.
    std::atomic<Change> change { Change::none };

    // The first app's two paths are answered by handlers that read `change` on each request, so
    // setting it affects the next GET without registering anything again. The second app's answers
    // are fixed. The handlers capture this object, so it has to outlive the requests.
    void serve()
    {
        fake.on("GET", oppPathOf("a1"), [this](const RecordedRequest &) { return oppReplyOf(oppPayloadJson(firstApprows(change))); });
        // Its one row has an id the first app does not use, so the row ids alone tell whether the
        // filter to a1 has taken effect.
        fake.on("GET", oppPathOf("a2"), oppReplyOf(oppPayloadJson({ oppRowJson(u"k9"_s, u"white noise"_s, u"opportunity"_s, 0.7) })));
        fake.on("GET", suggestionsPathOf("a1"), [this](const RecordedRequest &) {
            QJsonArray reports { prefixReport(u"p1"_s, u"hab"_s) };
            if (change != Change::prefixLeft)
                reports.append(prefixReport(u"p2"_s, u"dai"_s));
            return suggestionsReply(reports);
        });
        fake.on("GET", suggestionsPathOf("a2"), suggestionsReply({}));
    }

    OpportunitiesSection &section() const { return shown<OpportunitiesSection>(); }
    // Hands out the widgets themselves, so a test can keep a QPointer to a row and later ask
    // whether the very same row is still shown.
    QList<KeywordRow *> rowsShown() const
    {
        QList<KeywordRow *> rows;
        for (KeywordRow *row : page->findChildren<KeywordRow *>()) {
            if (row->isVisibleTo(page.get()))
                rows.append(row);
        }
        return rows;
    }
    // The ids stay the same when a row's contents change, so this comparison checks which searches
    // are listed and in what order, not what they say.
    QStringList rowIds() const
    {
        QStringList ids;
        for (const KeywordRow *row : page->findChildren<KeywordRow *>()) {
            if (row->isVisibleTo(page.get()))
                ids.append(row->row().keywordId);
        }
        return ids;
    }
};

// The last step of each widget that came or went, for the outermost ones only (a retired entry's row
// goes with it).
QStringList changedBlocks(const QStringList &names)
{
    // Compares each path with all the others, so the cost grows with the square of the list, which
    // is fine for the few widgets of one update. Given "page/entry" and "page/entry/row", the
    // second starts with "page/entry/" and is dropped, and the first comes out as "entry".
    QStringList out;
    for (const QString &name : names) {
        // The slash is part of the prefix, so "page/card" does not swallow a sibling named
        // "page/cards", and a name does not count as being inside itself.
        const bool inner = std::any_of(names.cbegin(), names.cend(), [&name](const QString &other) {
            return name.startsWith(other + u'/');
        });
        // section with index -1 takes the text after the last slash, or the whole name when there
        // is no slash.
        if (!inner)
            out.append(name.section(u'/', -1));
    }
    // Sorted so that the result does not depend on the order in which the widgets came or went.
    out.sort();
    return out;
}

} // namespace oppupdates

namespace oppface {

// A table row of many long missing words and big rivals, which do not fit their columns.
// The tracked app a1 a row's icon shows.
TrackedApp habitat()
{
    TrackedApp app;
    app.id = u"a1"_s;
    app.name = u"Habitat"_s;
    return app;
}

// Crowded here means full cells, not the verdict, which stays "opportunity". The three missing
// words and three rivals are the counts the geometry tests expect back as words and chips, and the
// seven-digit review counts make those chips wide.
QJsonObject crowdedRow()
{
    QJsonObject row = oppRowJson(u"k1"_s, u"habit tracker"_s, u"opportunity"_s);
    row.insert(u"missing"_s, QJsonArray{u"productivity"_s, u"planner"_s, u"organizer"_s});
    QJsonArray rivals;
    for (int position = 1; position <= 3; ++position)
        rivals.append(QJsonObject{{u"position"_s, position}, {u"appStoreId"_s, position}, {u"reviews"_s, 1234567}, {u"exactName"_s, false}});
    row.insert(u"rivals"_s, rivals);
    return row;
}

// A widget that asks its layout for a fixed width and takes what it is given, as labels and chips do.
class SizedPiece final : public QWidget
{
public:
    // With a Fixed policy the hint is both the least and the most the layout plans for, so a piece
    // ends up narrower only when the whole line is too short. That is the case
    // squeezedLikeABoxLayout measures.
    SizedPiece(int width, QWidget *parent) : QWidget(parent), m_width(width) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    QSize sizeHint() const override { return {m_width, 10}; }

private:
    int m_width;
};

} // namespace oppface

namespace rivalmoves {

// A pass by rival `rival` on `date`, from the payload of the tracked app a1.
AppMove pass(qint64 rival, const QString &date)
{
    // The rival's number sets its App Store id and its name, so pass(2, ...) is found again as
    // "Rival 2". The user's place falls from 4 to 6, and the row shows the latter as "#6"; a test
    // that wants a deeper pass raises ourPos.
    RivalMove move;
    move.kind = u"overtook"_s;
    move.date = date;
    move.terms = { u"habit tracker"_s };
    move.app.appStoreId = rival;
    move.app.name = u"Rival %1"_s.arg(rival);
    move.passedBy = { { u"Rival %1"_s.arg(rival), 4 } };
    move.ourPrevPos = 4;
    move.ourPos = 6;
    move.important = true;
    return { trackedApp("a1", "Habitat"), move };
}

// The row must contain a label of that name, since the result of findChild is used without a
// check.
QString textOf(const QWidget *row, const QString &name)
{
    return row->findChild<TextLabel *>(name)->text();
}

// Names in the order of the card's own row list, which is how the tests observe sorting and
// removal.
QStringList namesOf(const RivalMoves &card)
{
    QStringList names;
    for (const MoveRow *row : card.rows())
        names.append(textOf(row, u"moveName"_s));
    return names;
}

// Whether each row draws the divider above it: all but the first.
bool dividersRight(const RivalMoves &card)
{
    // Row 0 must hide its divider and later rows must show theirs, so a removed first row also has
    // to make the next one drop its line. Visibility is asked relative to the row, which lets the
    // check work on a card that was never shown. An empty card passes.
    const QList<MoveRow *> rows = card.rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->findChild<Hairline *>()->isVisibleTo(rows.at(i)) != (i > 0))
            return false;
    }
    return true;
}

// What differs in the second input given to the rival card; rivalMovesKeepTheirRows turns each
// value into one edit of that input.
enum class Feed { deeperPass, newerMove, moveAboveLeft, iconsOn };

} // namespace rivalmoves

// Stands outside the namespace, with the full name, because the macro specialises a Qt template at
// global scope. The type is used as a test data column.
Q_DECLARE_METATYPE(rivalmoves::Feed)

using RivalPlaces = QList<QPair<int, int>>; // position, App Store id

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for its
// namesake, which then runs once per row. The tests share no members; each builds its own fixture
// or widgets.
class tst_OpportunitiesSection : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The fixed locale keeps texts with formatted numbers
    // and dates the same whatever the machine is set to.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void loadsThenShowsOneApp()
    {
        using namespace oppsection;
        OppStoreFake f;
        FakeReply slow = oppReply(firstPayload());
        // The delay holds the answer back long enough for the next check to see the Loading state.
        slow.delay = std::chrono::milliseconds(300);
        f.fake.on("GET", oppPath("a1"), slow);
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat")});
        QCOMPARE(f.state(), RemoteLoader::State::Loading);
        QTRY_COMPARE_WITH_TIMEOUT(f.state(), RemoteLoader::State::Content, 10000);
        // The request carries no query string, in line with the later check that switching the
        // period does not touch this page.
        QCOMPARE(f.fake.requests("GET", oppPath("a1")).first().query, QByteArray());
        QTRY_COMPARE_WITH_TIMEOUT(f.shownTerms(), (QStringList{QStringLiteral("habit tracker"), QStringLiteral("daily habits"),
                                              QStringLiteral("streak app")}), 10000);
        // With a single app there is nothing to choose between: no filter chips, no app piece in
        // the rows and no app icons in the rival card. The same page over two apps has the chips
        // and the app piece, as filterKeepsHeadlineAndTiles checks.
        QVERIFY(!section.findChild<AppFilterChips *>());
        QVERIFY(!section.findChild<KeywordRow *>()->pieces().find(QStringLiteral("app")));
        QVERIFY(section.findChild<RivalMoves *>()->findChildren<RowAppIcon *>().isEmpty());
        QVERIFY(f.textsUnder(QStringLiteral("oppHeadline")).contains(QStringLiteral("searches you can win next, 1 held in the top 3")));
        QCOMPARE(section.prefixCards().size(), 1);
        QVERIFY(section.findChild<EmptyState *>(QStringLiteral("oppEmpty"))->isHidden());
    }

    // One app's unusable answer puts the whole section in the error state, even though the other
    // app's answer is good. The body is hidden, while the prefix cards, one per app, stay on
    // screen.
    void errorKeepsThePrefixCards()
    {
        using namespace oppsection;
        OppStoreFake f;
        QJsonObject broken = firstPayload();
        // Without the "moves" key the payload no longer has the expected shape. The reply itself
        // still succeeds, so this exercises the reading of the answer and not a failed request.
        broken.remove(QStringLiteral("moves"));
        f.fake.on("GET", oppPath("a1"), oppReply(firstPayload()));
        f.fake.on("GET", oppPath("a2"), oppReply(broken));
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat"), trackedApp("a2", "Drift")});
        QTRY_COMPARE_WITH_TIMEOUT(f.state(), RemoteLoader::State::Error, 10000);
        QCOMPARE(section.remote()->errorText(), std::optional<QString>(QStringLiteral("This view changed on the server. Update Velmora to see it.")));
        QVERIFY(!section.body()->isVisibleTo(&section));
        QCOMPARE(section.prefixCards().size(), 2);
        QVERIFY(section.prefixCards().first()->isVisibleTo(&section));
    }

    void emptyWhenNoAppHasRows()
    {
        using namespace oppsection;
        OppStoreFake f;
        f.fake.on("GET", oppPath("a1"), oppReply(oppPayloadJson({})));
        // A rival's move without any row does not count as content: the second app has one, and
        // the page still shows its empty state and hides the body.
        f.fake.on("GET", oppPath("a2"), oppReply(oppPayloadJson({}, {oppMoveJson(QStringLiteral("renamed"), QStringLiteral("2026-03-01"), 3, true)})));
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat"), trackedApp("a2", "Drift")});
        QTRY_COMPARE_WITH_TIMEOUT(f.state(), RemoteLoader::State::Content, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(section.findChild<EmptyState *>(QStringLiteral("oppEmpty"))->isVisibleTo(&section), 10000);
        QVERIFY(!section.body()->isVisibleTo(&section));
        QVERIFY(f.rows().isEmpty());
    }

    // Headline and tiles count every covered app; the filter narrows the table, the cards and the prefixes,
    // and a picked group comes back when its rows do.
    void filterKeepsHeadlineAndTiles()
    {
        using namespace oppsection;
        OppStoreFake f;
        f.fake.on("GET", oppPath("a1"), oppReply(firstPayload()));
        f.fake.on("GET", oppPath("a2"), oppReply(secondPayload()));
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat"), trackedApp("a2", "Drift")});
        QTRY_COMPARE_WITH_TIMEOUT(f.state(), RemoteLoader::State::Content, 10000);
        // Two held: "routine" from the first app and "white noise" from the second.
        const QString sentence = QStringLiteral("searches you can win next, 2 held in the top 3 across 2 apps");
        QTRY_VERIFY_WITH_TIMEOUT(f.textsUnder(QStringLiteral("oppHeadline")).contains(sentence), 10000);
        // Taken before the filter changes, to be compared as a whole afterwards.
        const QStringList tiles = f.textsUnder(QStringLiteral("oppTiles"));
        QTRY_COMPARE_WITH_TIMEOUT(f.shownTerms().value(0), QStringLiteral("sleep sounds"), 10000); // the best score across both apps
        QVERIFY(f.rows().first()->pieces().find(QStringLiteral("app")));

        // Only the first app has a crowded row, so the table shrinks to "habit". Filtering to the
        // second app then leaves the picked group without rows.
        section.body()->pick(QStringLiteral("crowded"));
        QTRY_COMPARE_WITH_TIMEOUT(f.shownTerms(), QStringList{QStringLiteral("habit")}, 10000);

        auto *chips = section.findChild<AppFilterChips *>();
        QVERIFY(chips);
        // The chips stand as all apps, first app, second app, so index 2 filters to a2 and index 0
        // further down clears the filter.
        chips->findChildren<RDFilterChip *>().at(2)->click();
        QTRY_COMPARE_WITH_TIMEOUT(section.filter(), std::optional<QString>(QStringLiteral("a2")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f.shownTerms(), QStringList{QStringLiteral("sleep sounds")}, 10000); // no crowded row: within reach instead
        QVERIFY(f.textsUnder(QStringLiteral("oppHeadline")).contains(sentence));
        QCOMPARE(f.textsUnder(QStringLiteral("oppTiles")), tiles);
        QVERIFY(f.rows().first()->pieces().find(QStringLiteral("app"))); // still several apps covered
        // The second payload has no moves, so the rival card is empty under this filter. The
        // prefix cards are hidden rather than removed: both can still be reached by index.
        QVERIFY(section.findChild<RivalMoves *>()->rows().isEmpty());
        QVERIFY(!section.prefixCards().at(0)->isVisibleTo(&section));
        QVERIFY(section.prefixCards().at(1)->isVisibleTo(&section));

        section.findChild<AppFilterChips *>()->findChildren<RDFilterChip *>().at(0)->click();
        // An empty optional stands for no filter, meaning all the covered apps.
        QTRY_COMPARE_WITH_TIMEOUT(section.filter(), std::optional<QString>(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f.shownTerms(), QStringList{QStringLiteral("habit")}, 10000);
        // The pick outlived the time its group had no rows: the table fell back to the searches
        // within reach for display, without forgetting what the user chose.
        QCOMPARE(section.body()->picked(), std::optional<QString>(QStringLiteral("crowded")));
    }

    void rowOpensItsOwnAppsKeyword()
    {
        using namespace oppsection;
        OppStoreFake f;
        f.fake.on("GET", oppPath("a1"), oppReply(firstPayload()));
        f.fake.on("GET", oppPath("a2"), oppReply(secondPayload()));
        f.make({trackedApp("a1", "Habitat"), trackedApp("a2", "Drift")});
        // The rows come a turn after the answer is on screen.
        QTRY_VERIFY_WITH_TIMEOUT(f.state() == RemoteLoader::State::Content && f.shownTerms().size() >= 2, 10000);
        // Ordered by score across the apps, so index 0 is a2's "sleep sounds" at 0.99 and index 1
        // is a1's "habit tracker" at 0.9.
        const QList<KeywordRow *> rows = f.rows();
        QCOMPARE(rows.at(0)->row().keywordId, QStringLiteral("k1"));
        QCOMPARE(rows.at(1)->row().keywordId, QStringLiteral("k1"));
        // Clicked second row first, so the recorded order, a1 then a2, comes from the clicks and
        // could not come from the table's order.
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        QTest::mouseClick(rows.at(0), Qt::LeftButton);
        // The same keyword id in two apps: each row opens its own app's search, with its own term.
        const QList<QStringList> expected{{QStringLiteral("a1"), QStringLiteral("k1"), QStringLiteral("habit tracker")},
                                          {QStringLiteral("a2"), QStringLiteral("k1"), QStringLiteral("sleep sounds")}};
        QCOMPARE(f.opened, expected);
    }

    void longGroupsCollapse()
    {
        using namespace oppsection;
        // Sixteen searches within reach, one more than a collapsed group shows, with scores
        // falling from 1.00 to 0.85 so that their order is settled. The held row adds a second
        // group and with it a second pill.
        QJsonArray rows;
        for (int i = 0; i < 16; ++i)
            rows.append(oppRowJson(QStringLiteral("k%1").arg(i), QStringLiteral("term %1").arg(i), QStringLiteral("opportunity"), 1.0 - i / 100.0));
        rows.append(oppRowJson(QStringLiteral("h"), QStringLiteral("held"), QStringLiteral("hold")));
        OppStoreFake f;
        f.fake.on("GET", oppPath("a1"), oppReply(oppPayloadJson(rows)));
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat")});
        QTRY_COMPARE_WITH_TIMEOUT(f.state(), RemoteLoader::State::Content, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f.shownTerms().size(), 15, 10000);
        auto *toggle = section.findChild<ShowMoreButton *>(QStringLiteral("rowsToggle"));
        QCOMPARE(toggle->text(), QStringLiteral("Show all 16"));
        QTRY_VERIFY_WITH_TIMEOUT(section.body()->searchesCard()->isVisible(), 10000);
        // The layouts the card is still waiting on, until it has the height its rows and footer need.
        QWidget *searches = section.body()->searchesCard();
        // The height measured next is the baseline for the growth checks, so the layout has to
        // settle first; a height taken too early would make them pass or fail by chance.
        QTRY_COMPARE_WITH_TIMEOUT(searches->height(), searches->heightForWidth(searches->width()), 10000);
        const int collapsed = searches->height();
        // The page draws the click on its next turn, before any frame of the spring can run.
        toggle->click();
        // The click only requests a render. The posted events then carry it out, and since no
        // event loop runs in between, the checks that follow see the very start of the animation.
        QVERIFY(section.renderRequested());
        QCoreApplication::sendPostedEvents();
        QVERIFY(!section.renderRequested());
        QCOMPARE(f.shownTerms().size(), 16);
        // The new row is in at once; the card grows from its old height and then sizes freely again.
        QWidget *card = section.body()->searchesCard();
        // While it grows, the card is held by its maximum height, which starts at the collapsed
        // height. QWIDGETSIZE_MAX is Qt's value for no limit, so reaching it means the spring has
        // ended and let go.
        QCOMPARE(card->maximumHeight(), collapsed);
        QTRY_COMPARE_WITH_TIMEOUT(card->maximumHeight(), QWIDGETSIZE_MAX, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(card->height() > collapsed, 10000);
        // Looked up afresh instead of through `toggle`, so the check does not depend on the button
        // surviving the render.
        QCOMPARE(section.findChild<ShowMoreButton *>(QStringLiteral("rowsToggle"))->text(), QStringLiteral("Show fewer"));

        const QList<GroupPill *> pills = section.findChild<GroupPicker *>()->pills();
        QCOMPARE(pills.size(), 2);
        QVERIFY(pills.at(0)->isSelected());
        // The pill counts the whole group, not just the rows a collapsed table lists.
        QCOMPARE(pills.at(0)->count(), 16);
        pills.at(1)->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.shownTerms(), QStringList{QStringLiteral("held")}, 10000);
        // Going back to the first group gives 15 rows again, although it was expanded when the
        // user left it: the expansion is not remembered per group.
        section.findChild<GroupPicker *>()->pills().at(0)->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.shownTerms().size(), 15, 10000); // a newly picked group starts collapsed
    }

    // A group that lists one search over and over shows it once, in its first place, with every other
    // search in its order: a hundred thousand repeats still make one row each, so they cost no widgets.
    void aRepeatedSearchIsShownOnce_data()
    {
        // The larger case makes a row widget per repeat unaffordable, so it also guards the cost
        // and not just the result.
        QTest::addColumn<int>("times");
        QTest::newRow("2,000 times") << 2000;
        QTest::newRow("100,000 times") << 100000;
    }
    void aRepeatedSearchIsShownOnce()
    {
        QFETCH(int, times);
        // Builds the table's input directly, without JSON or a page, so the time goes into the
        // table itself.
        const auto item = [](const char *keywordId, const char *term) {
            OpportunityRow row;
            row.keywordId = QString::fromLatin1(keywordId);
            row.term = QString::fromLatin1(term);
            row.verdict = QStringLiteral("opportunity");
            return OppItem { trackedApp("a1", "Habitat"), row };
        };
        const OppItem tracker = item("k1", "habit tracker");
        const OppItem sounds = item("k2", "sleep sounds");
        QList<OppItem> rows { sounds };
        // Room for the leading "sleep sounds", the repeats and the closing "mood diary".
        rows.reserve(times + 2);
        // Mixes the two searches, so the repeats are not just neighbours: after the first "sleep
        // sounds" come tracker, sounds, tracker, tracker, sounds and so on. Dropping only adjacent
        // duplicates would leave far more than three rows.
        for (int i = 0; i < times; ++i)
            rows.append(i % 3 == 1 ? sounds : tracker);
        rows.append(item("k3", "mood diary"));

        SearchesTable table({}, {});
        table.setInput(rows, false, true);
        QStringList shown;
        for (const KeywordRow *row : table.rows())
            shown.append(row->row().term);
        // "sleep sounds" leads because it was listed first, although "habit tracker" is repeated
        // more often; "mood diary", listed after all the repeats, keeps its place at the end.
        QCOMPARE(shown, (QStringList { u"sleep sounds"_s, u"habit tracker"_s, u"mood diary"_s }));
    }

    // A pick is current at once while the card springs over; a second pick mid-way ends on its group.
    void pickTakesEffectBeforeItsSpringEnds()
    {
        using namespace oppsection;
        OppStoreFake f;
        f.fake.on("GET", oppPath("a1"), oppReply(firstPayload()));
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat")});
        QTRY_COMPARE_WITH_TIMEOUT(f.state(), RemoteLoader::State::Content, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(section.body()->searchesCard() && section.body()->searchesCard()->isVisible(), 10000);

        // The pills stand as within reach, held, crowded, so index 1 is "hold" and index 2 is
        // "crowded".
        section.findChild<GroupPicker *>()->pills().at(1)->click();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(section.body()->picked(), std::optional<QString>(QStringLiteral("hold")));
        QVERIFY(section.findChild<GroupPicker *>()->pills().at(1)->isSelected());
        // The layer exists only while the card fades from one group to the other. Seeing it here
        // shows that the pick was already current during the animation, and that the next click
        // lands in the middle of it.
        QVERIFY(crossFadeLayer(section.body()->searchesCard()));

        section.findChild<GroupPicker *>()->pills().at(2)->click();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(section.body()->picked(), std::optional<QString>(QStringLiteral("crowded")));
        // Once the layer is gone the table must show the second pick, so the interrupted first
        // fade has not put its own group back.
        QTRY_VERIFY_WITH_TIMEOUT(!crossFadeLayer(section.body()->searchesCard()), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f.shownTerms(), QStringList{QStringLiteral("habit")}, 10000);
        QVERIFY(section.findChild<GroupPicker *>()->pills().at(2)->isSelected());
    }

    // The user focuses the second rival move's row; a new feed that keeps that move keeps its row, with
    // the focus, fed the new texts, and drops only the rows whose moves left.
    void rivalMovesKeepTheirRows_data()
    {
        using rivalmoves::Feed;
        // The columns are the edit to make, the rival names expected afterwards, the place shown
        // in the focused row and whether its app icon shows. The focused row is Rival 2's in all
        // four cases.
        QTest::addColumn<Feed>("feed");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("icons");
        const QStringList all { u"Rival 1"_s, u"Rival 2"_s, u"Rival 3"_s };
        QTest::newRow("its pass deepened") << Feed::deeperPass << all << u"#9"_s << false;
        // The new move is appended last but carries the latest date, so it is expected on top and
        // the focused row moves down by one.
        QTest::newRow("a newer move came") << Feed::newerMove << QStringList { u"Rival 4"_s, u"Rival 1"_s, u"Rival 2"_s, u"Rival 3"_s } << u"#6"_s
                                           << false;
        QTest::newRow("the move above left") << Feed::moveAboveLeft << QStringList { u"Rival 2"_s, u"Rival 3"_s } << u"#6"_s << false;
        QTest::newRow("app icons came on") << Feed::iconsOn << all << u"#6"_s << true;
    }

    void rivalMovesKeepTheirRows()
    {
        using namespace rivalmoves;
        QFETCH(Feed, feed);
        QFETCH(QStringList, names);
        QFETCH(QString, now);
        QFETCH(bool, icons);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        QList<AppMove> moves { pass(1, u"2026-03-05"_s), pass(2, u"2026-03-04"_s), pass(3, u"2026-03-03"_s) };
        auto *card = new RivalMoves(moves, false, 8, false, &window);
        column->addWidget(card);
        window.resize(900, 400);
        window.show();
        // QApplication::focusWidget() answers only for the active window, so the focus checks
        // would fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(namesOf(*card), (QStringList { u"Rival 1"_s, u"Rival 2"_s, u"Rival 3"_s }));
        // Guarded pointers turn null when their widget is deleted, which lets the end of the test
        // tell a kept row from a replaced one without touching freed memory.
        QPointer<MoveRow> first = card->rows().at(0);
        QPointer<MoveRow> focused = card->rows().at(1);
        // Gives the row a policy that accepts focus, so the test can put the focus on it directly.
        focused->setFocusPolicy(Qt::StrongFocus);
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused.data());

        RivalMoves::Input input { moves, false };
        switch (feed) {
        case Feed::deeperPass:
            // Changes what the move says but not whose it is, so the row is expected to stay and
            // show "#9" in place of "#6".
            input.moves[1].move.ourPos = 9;
            break;
        case Feed::newerMove:
            input.moves.append(pass(4, u"2026-03-06"_s));
            break;
        case Feed::moveAboveLeft:
            input.moves.removeFirst();
            break;
        case Feed::iconsOn:
            input.showIcons = true;
            break;
        }
        card->setInput(input);
        // Widgets dropped with deleteLater exist until their deferred deletion is delivered.
        // Sending those events now makes the count of rows and the null check below exact.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(namesOf(*card), names);
        QCOMPARE(card->findChildren<MoveRow *>().size(), names.size()); // nothing left behind
        QVERIFY(focused && card->rows().contains(focused.data()));
        QVERIFY(focused->isVisibleTo(&window));
        QCOMPARE(QApplication::focusWidget(), focused.data());
        QCOMPARE(textOf(focused, u"positionNow"_s), now);
        QCOMPARE(focused->findChildren<RowAppIcon *>().size(), icons ? 1 : 0);
        // Rival 1's row goes only when its move was removed; in the other three feeds it has to be
        // the same widget as before.
        QCOMPARE(first.isNull(), feed == Feed::moveAboveLeft);
        QVERIFY(dividersRight(*card));
    }

    // A move the service lists twice gets a row each; when one copy goes, the other keeps its row.
    void aRepeatedMoveShowsTwice()
    {
        using namespace rivalmoves;
        const AppMove twice = pass(1, u"2026-03-05"_s);
        // Newest first: the two copies dated 03-05 come before the pass of 03-04, although the
        // input lists that pass between them.
        RivalMoves card({ twice, pass(2, u"2026-03-04"_s), twice }, false, 8);
        QCOMPARE(namesOf(card), (QStringList { u"Rival 1"_s, u"Rival 1"_s, u"Rival 2"_s }));
        QVERIFY(dividersRight(card));
        const QPointer<MoveRow> kept = card.rows().at(0);
        const QPointer<MoveRow> copy = card.rows().at(1);
        QVERIFY(kept != copy);

        // With one copy left, the first of the two equal rows takes it and the second is deleted.
        // Equal moves are thus matched by how many there are, not merged into one.
        card.setInput({ { twice, pass(2, u"2026-03-04"_s) }, false });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(namesOf(card), (QStringList { u"Rival 1"_s, u"Rival 2"_s }));
        QCOMPARE(card.rows().at(0), kept.data());
        QVERIFY(copy.isNull());
    }

    // A move's row keeps every text whole: what the rival did stands beside it while the rival's name
    // fits there, and goes under it (its place before and after under that) in a narrow card.
    void moveRowsGoUnderTheRivalWhenNarrow_data()
    {
        // The same width of 700 appears with a short and a long name: whether the action stands
        // beside the rival depends on the room the name leaves, not on a fixed width.
        QTest::addColumn<bool>("icons");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<QString>("name");
        QTest::newRow("one app, wide") << false << 900 << true << u"Rival 1"_s;
        QTest::newRow("several apps, wide") << true << 900 << true << u"Rival 1"_s;
        QTest::newRow("several apps, just wide enough") << true << 700 << true << u"Rival 1"_s;
        QTest::newRow("a long name goes under") << true << 700 << false << u"Pocket Field Guide for Birders"_s;
        QTest::newRow("one app, narrow") << false << 407 << false << u"Rival 1"_s;
        QTest::newRow("several apps, narrow") << true << 407 << false << u"Pocket Field Guide"_s;
    }

    void moveRowsGoUnderTheRivalWhenNarrow()
    {
        using namespace rivalmoves;
        QFETCH(bool, icons);
        QFETCH(int, width);
        QFETCH(bool, beside);
        QFETCH(QString, name);
        AppMove passed = pass(1, u"2026-03-05"_s);
        passed.move.app.name = name;
        // A second kind of move, a new version instead of a pass, so both forms of row are
        // measured at the same width.
        AppMove shipped = pass(2, u"2026-03-04"_s);
        shipped.move.kind = u"new_version"_s;
        shipped.move.after = u"2.1"_s;
        RivalMoves card({ passed, shipped }, icons, 8);
        // Guards the setup: were the card's minimum wider than the tested width, the resize below
        // would not stand for a card that fits there.
        QVERIFY(card.minimumSizeHint().width() <= width);
        card.resize(width, card.heightForWidth(width));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // Delivers the pending layout requests, so the positions read below are the final ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(card.height(), card.heightForWidth(width));
        for (const MoveRow *row : card.rows()) {
            for (const TextLabel *label : row->findChildren<TextLabel *>()) {
                // Labels a row does not use, hidden or without text, have no size worth checking.
                if (!label->isVisibleTo(row) || label->text().isEmpty())
                    continue;
                // Mapped into the row's coordinates, since a label may sit in a nested widget.
                // Being at least as wide as its hint means its text is not cut, and lying inside
                // the row means it is not clipped.
                const QRect box(label->mapTo(row, QPoint()), label->size());
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
                QVERIFY2(QRect(QPoint(), row->size()).contains(box), qPrintable(label->text()));
            }
            const auto at = [row](const QString &piece) {
                const auto *label = row->findChild<TextLabel *>(piece);
                return QRect(label->mapTo(row, QPoint()), label->size());
            };
            // Name and detail together form the block the action is placed against, so an action
            // beside either line of it counts as beside.
            const QRect rival = at(u"moveName"_s).united(at(u"moveDetail"_s));
            const QRect action = at(u"moveAction"_s);
            // Beside means that the two blocks overlap vertically. With the rival from 0 to 29 and
            // the action from 5 to 24, 5 < 29 and 24 > 0, so they share a line; an action starting
            // at 32 lies under it.
            QCOMPARE(action.top() < rival.bottom() && action.bottom() > rival.top(), beside);
            QCOMPARE(action.top() > rival.bottom(), !beside);
            QVERIFY(at(u"moveTerms"_s).left() > action.right());
        }
        // A pass shows the user's place after the searches: on their line while it fits there, else
        // under them.
        const QRect terms(card.rows().at(0)->findChild<TextLabel *>(u"moveTerms"_s)->mapTo(&card, QPoint()),
                          card.rows().at(0)->findChild<TextLabel *>(u"moveTerms"_s)->size());
        const auto *now = card.rows().at(0)->findChild<TextLabel *>(u"positionNow"_s);
        const QRect place(now->mapTo(&card, QPoint()), now->size());
        QVERIFY(place.right() < width);
        // 500 merely divides the tested widths: 700 and 900 expect the place to the right of the
        // searches on their line, 407 expects it below them.
        QVERIFY(width > 500 ? place.left() > terms.right() && place.top() < terms.bottom() : place.top() > terms.bottom());
    }

    // Two apps; the user filters to the first, picks "Within reach", types a prefix and keeps the focus
    // in it. A refresh with the same data makes and drops nothing; a changed one drops only the blocks
    // whose keys left, and the filter, the pick, the draft, its caret and the focus are as they were.
    void refreshKeepsWhatTheUserLeft_data()
    {
        using oppupdates::Change;
        // `gone` and `born` hold the last path step of the outermost widgets that went or came, as
        // changedBlocks gives them. A departing search therefore appears as its table entry alone,
        // without the row inside it.
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("born");
        QTest::addColumn<int>("reportCells");
        const QStringList none;
        QTest::newRow("the same payloads") << Change::none << QStringList { u"k1"_s, u"k2"_s, u"k3"_s } << none << none << 2;
        QTest::newRow("a search left") << Change::searchLeft << QStringList { u"k1"_s, u"k2"_s }
                                       << QStringList { u"velmora::opportunities::SearchesTableEntry#searchEntry"_s } << none << 2;
        QTest::newRow("a rank moved") << Change::rankMoved << QStringList { u"k1"_s, u"k2"_s, u"k3"_s } << none << none << 2;
        QTest::newRow("a watched prefix left") << Change::prefixLeft << QStringList { u"k1"_s, u"k2"_s, u"k3"_s }
                                               << QStringList { u"QWidget#reportCell"_s } << none << 1;
    }

    void refreshKeepsWhatTheUserLeft()
    {
        using namespace oppupdates;
        QFETCH(Change, change);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, born);
        QFETCH(int, reportCells);
        UpdatesFake f;
        f.serve();
        f.show(makePage(f.pageContext(), f.target(AppSection::opportunities, { trackedApp("a1", "Habitat"), trackedApp("a2", "Drift") }),
                          PageFeed {}),
               QSize(1280, 1400));
        // Needed for the focus: without an active window the field could not be the application's
        // focus widget.
        QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
        OpportunitiesSection &section = f.section();
        QTRY_COMPARE_WITH_TIMEOUT(section.remote()->state(), RemoteLoader::State::Content, 10000);
        // Rows and both prefix cards must have their first data before the census starts. A late
        // first answer would otherwise be counted as widgets made by the refresh.
        QTRY_VERIFY_WITH_TIMEOUT(!f.rowIds().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(section.prefixCards().at(0)->data(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(section.prefixCards().at(1)->data(), 10000);

        // Filter to the first app, pick a group by its pill, type a prefix and keep the caret inside it.
        auto *chips = section.findChild<AppFilterChips *>(u"oppFilter"_s);
        chips->findChildren<RDFilterChip *>().at(1)->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.rowIds(), (QStringList { u"k1"_s, u"k2"_s, u"k3"_s }), 10000);
        // This group is already on show, since nothing was picked yet. The click turns the default
        // into an explicit choice, which is what the refresh has to keep.
        section.findChild<GroupPicker *>()->pills().at(0)->click();
        QTRY_VERIFY_WITH_TIMEOUT(section.body()->picked(), 10000);
        // The fade's layer is a short-lived widget of its own, and its end must not fall inside
        // the census.
        QTRY_VERIFY_WITH_TIMEOUT(!crossFadeLayer(section.body()->searchesCard()), 10000);
        search::SearchSuggestionsCard *card = section.prefixCards().at(0);
        QTRY_VERIFY_WITH_TIMEOUT(!section.prefixCards().at(1)->isVisible(), 10000);
        QLineEdit *field = card->prefixField();
        field->setFocus();
        QTest::keyClicks(field, u"strea"_s);
        // Typing leaves the caret at 5; one step left puts it at 4, a position that setting the
        // text again would not restore by itself.
        QTest::keyClick(field, Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), field);
        // Draws what the typing caused and deletes what was already on its way out, so the census
        // starts from a settled page.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<KeywordRow> k2;
        for (KeywordRow *row : f.rowsShown()) {
            if (row->row().keywordId == u"k2"_s)
                k2 = row;
        }

        // Records the widgets of the page as they are now; gone() and born() later compare against
        // this moment.
        WidgetCensus census(f.page.get());
        const qsizetype asked = f.fake.count("GET", oppPathOf("a1"));
        const qsizetype askedPrefixes = f.fake.count("GET", suggestionsPathOf("a1"));
        // Set before the reloads, so that the requests they cause are answered with the changed
        // payloads.
        f.change = change;
        // Makes both stored answers stale. The wait further down relies on this: isFresh turning
        // true again shows that a new answer arrived, not that the old one was still held.
        section.context().store->invalidate(u"a1"_s, u"opportunities"_s);
        section.context().store->invalidate(u"a1"_s, u"suggestions"_s);
        section.remote()->reload();
        card->load();
        // The counts rise when the service receives the requests, which proves that both were
        // asked again; the answers may still be on their way.
        QTRY_VERIFY_WITH_TIMEOUT(f.fake.count("GET", oppPathOf("a1")) > asked, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(f.fake.count("GET", suggestionsPathOf("a1")) > askedPrefixes, 10000);
        // Both answers dealt with and drawn, even those that change nothing: the store holds the prefix
        // card's answer fresh (the card takes it on the next turn), the loader has presented its own.
        MainStore *store = section.context().store;
        QTRY_VERIFY_WITH_TIMEOUT(store->isFresh(viewKey(u"a1"_s, u"opportunities"_s)) && store->isFresh(viewKey(u"a1"_s, u"suggestions"_s))
                                     && !section.remote()->isLoading() && !section.renderRequested(),
                                 10000);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(section.remote()->state(), RemoteLoader::State::Content);
        QTRY_COMPARE_WITH_TIMEOUT(card->findChildren<QWidget *>(u"reportCell"_s).size(), reportCells, 10000);
        // 10 is the rank the unchanged row comes with, 6 the one that the moved payload sets.
        const std::optional<qint64> k1Rank = change == Change::rankMoved ? 6 : 10;
        // Reads the shown rows anew on each poll, since the update may arrive between two of them.
        // any_of gives false while no row is shown.
        const auto showsK1Rank = [&f, k1Rank] {
            const QList<KeywordRow *> shown = f.rowsShown();
            return std::any_of(shown.cbegin(), shown.cend(), [k1Rank](const KeywordRow *row) {
                return row->row().keywordId == u"k1"_s && row->row().recentRank == k1Rank;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsK1Rank(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f.rowIds(), rows, 10000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(changedBlocks(census.gone()), gone);
        QCOMPARE(changedBlocks(census.born()), born);
        if (change == Change::none) {
            QCOMPARE(census.gone(), QStringList());
            QCOMPARE(census.born(), QStringList());
        }

        // What the user left, on the widgets they see.
        QCOMPARE(section.findChild<AppFilterChips *>(u"oppFilter"_s), chips);
        QCOMPARE(chips->picked(), std::optional<QString>(u"a1"_s));
        QVERIFY(section.findChild<GroupPicker *>()->pills().at(0)->isSelected());
        QVERIFY(!section.prefixCards().at(1)->isVisible());
        QCOMPARE(card->prefixField(), field);
        QCOMPARE(field->text(), u"strea"_s);
        QCOMPARE(field->cursorPosition(), 4);
        QCOMPARE(QApplication::focusWidget(), field);
        // The row of k2 is present in all four payloads, so it must be the same live widget and
        // not an equal one in its place.
        QVERIFY(k2 && f.rowsShown().contains(k2.data()));

        // The page's data does not depend on the period: switching it keeps everything on screen.
        WidgetCensus period(f.page.get());
        f.page->setPeriod(OverviewPeriod::week);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(period.gone(), QStringList());
        QCOMPARE(period.born(), QStringList());
        QCOMPARE(section.remote()->state(), RemoteLoader::State::Content);
    }

    // The watched-prefixes card keeps its field, the draft, the caret and the focus while an action runs
    // and when its answer lands; only the cell of the prefix no longer watched goes.
    void prefixFieldSurvivesAnAction()
    {
        using namespace oppupdates;
        UpdatesFake f;
        f.serve();
        // The answer to the action lists only p1, which is how the card learns that p2 is no
        // longer watched.
        f.fake.on("POST", "/api/v1/mac/actions", [](const RecordedRequest &) {
            FakeReply reply = suggestionsReply({ prefixReport(u"p1"_s, u"hab"_s) });
            reply.body = "{\"data\":" + reply.body + "}";
            // Keeps the action running long enough to compare the card while it is pending.
            reply.delay = std::chrono::milliseconds(200);
            return reply;
        });
        f.make(AppSection::opportunities, { trackedApp("a1", "Habitat") });
        QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
        search::SearchSuggestionsCard *card = f.section().prefixCards().at(0);
        QTRY_COMPARE_WITH_TIMEOUT(card->findChildren<QWidget *>(u"reportCell"_s).size(), 2, 10000);
        QLineEdit *field = card->prefixField();
        field->setFocus();
        QTest::keyClicks(field, u"moo"_s);
        // The caret goes to 0, where neither typing nor refilling the field would leave it.
        QTest::keyClick(field, Qt::Key_Home);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Covers the card alone, so changes elsewhere on the page do not enter into it.
        WidgetCensus census(card);
        // Index 1 is p2, the second report. The data is read before the action starts, while both
        // reports are still in it.
        card->unwatch(card->data()->reports.at(1));
        QVERIFY(card->isPending());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A pending action must not add or remove widgets, so any sign of it has to come from the
        // ones already there.
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(census.born(), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(!card->isPending(), 10000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Of the whole card only p2's cell goes, and nothing new is made: p1's cell took the new
        // answer in place.
        QCOMPARE(changedBlocks(census.gone()), QStringList { u"QWidget#reportCell"_s });
        QCOMPARE(census.born(), QStringList());
        QCOMPARE(card->prefixField(), field);
        QCOMPARE(field->text(), u"moo"_s);
        QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(QApplication::focusWidget(), field);
    }

    // Fixed-size pieces in too little room get the widths a box layout gives widgets of those sizes
    // (hidden ones and stretches counting as empty), so a crowded cell looks as it did with widgets.
    void squeezedLikeABoxLayout_data()
    {
        // A width of 0 stands for a hidden piece or a stretch. In the first row three chips of 67
        // want 201; the space of 196 less two gaps of 4 leaves 188, so 13 have to be taken from
        // them. In the last row the single gap of 3 exceeds the space of 2, so the room passed on
        // is -1.
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("space");
        QTest::newRow("three chips, a little short") << QList<int>{0, 67, 67, 67, 0} << 4 << 196;
        QTest::newRow("three chips, far too many") << QList<int>{0, 90, 60, 75, 0} << 4 << 120;
        QTest::newRow("uneven words after the plus") << QList<int>{0, 10, 0, 88, 62, 76, 0} << 4 << 168;
        QTest::newRow("one word wider than the column") << QList<int>{0, 10, 0, 240, 0} << 4 << 168;
        QTest::newRow("an icon and its count") << QList<int>{15, 48} << 3 << 50;
        QTest::newRow("nothing fits") << QList<int>{15, 48} << 3 << 2;
    }

    void squeezedLikeABoxLayout()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, gap);
        QFETCH(int, space);
        QWidget host;
        auto *line = new QHBoxLayout(&host);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(gap);
        // Keeps the layout from forcing its own minimum size on the host, which would defeat a
        // line deliberately too short.
        line->setSizeConstraint(QLayout::SetNoConstraint);
        QList<QWidget *> items;
        int shown = 0;
        for (const int width : widths) {
            auto *item = new oppface::SizedPiece(width, &host);
            // A box layout gives hidden widgets neither width nor a gap, so hiding the empty
            // pieces makes the real layout treat them as squeezedWidths is meant to.
            item->setVisible(width > 0);
            shown += width > 0;
            line->addWidget(item);
            items.append(item);
        }
        // Lays the line out directly, so no window has to be shown.
        line->setGeometry(QRect(0, 0, space, 10));
        std::vector<int> laidOut;
        for (QWidget *item : std::as_const(items))
            laidOut.push_back(item->isVisibleTo(&host) ? item->width() : 0);
        // squeezedWidths takes the room for the pieces alone, so the gaps between the shown ones
        // come off first: three shown pieces have two gaps. The max keeps a line with nothing
        // shown from counting a gap of -1.
        QCOMPARE(squeezedWidths(std::vector<int>(widths.cbegin(), widths.cend()), space - gap * std::max(shown - 1, 0)), laidOut);
    }

    // The row's sizes and places: the search and every figure stand in their columns, which begin where
    // the header's titles begin, at every width and with or without the app column; a crowded row
    // keeps its chips and words inside their columns.
    // A rival chip per rival to beat, in the order sent, known by its App Store id: two rivals sent at
    // one place are two chips, and one rival sent twice gets a second key.
    void rivalChipsByAppStoreId_data()
    {
        // Positions with ids on one side, the expected chip keys on the other. The first sending
        // of an id gives the plain id and the second adds "#2", so the keys stay distinct even
        // when ids repeat.
        QTest::addColumn<RivalPlaces>("rivals");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("two rivals at one place") << RivalPlaces{{1, 11}, {1, 12}, {3, 13}} << QStringList{u"11"_s, u"12"_s, u"13"_s};
        QTest::newRow("one rival sent twice") << RivalPlaces{{1, 11}, {2, 11}} << QStringList{u"11"_s, u"11#2"_s};
    }
    void rivalChipsByAppStoreId()
    {
        QFETCH(RivalPlaces, rivals);
        QJsonObject json = oppRowJson(u"k1"_s, u"habit tracker"_s, u"opportunity"_s);
        QJsonArray list;
        // The review count varies with the id and not with the place, so two rivals at one
        // position still differ in what they carry.
        for (const auto &[position, id] : rivals)
            list.append(QJsonObject{{u"position"_s, position}, {u"appStoreId"_s, id}, {u"reviews"_s, 100 + id}, {u"exactName"_s, false}});
        json.insert(u"rivals"_s, list);
        // Built without an app, since the icon column plays no part in the chips' keys.
        const KeywordRowFace face = keywordRowFace({loadFixture<OpportunityRow>(QJsonValue(json)), std::nullopt});
        QStringList keys;
        for (const RowRival &chip : face.rivals)
            keys.append(chip.key);
        QTEST(keys, "keys");
    }

    // Below the width the columns need, a row puts its search on a line of its own and wraps its cells
    // under it, each cell whole, and the table drops the column titles; from that width on the row
    // stands in its columns under them.
    void narrowRowsStackUnderTheSearch_data()
    {
        // Width 0 is replaced by the least width at which the columns fit, and -1 by the row's own
        // minimum, once the contents are known. Together they test the edges of the two layouts,
        // whatever the font.
        QTest::addColumn<bool>("icons");
        QTest::addColumn<bool>("crowded");
        QTest::addColumn<int>("width"); // 0: the least the columns take
        QTest::addColumn<bool>("stacked");
        QTest::newRow("one app, wide") << false << true << 1100 << false;
        QTest::newRow("several apps, at the columns' least") << true << true << 0 << false;
        QTest::newRow("several apps, narrower") << true << true << 560 << true;
        QTest::newRow("one app, a narrow window") << false << true << 367 << true;
        QTest::newRow("several apps, a narrow window") << true << false << 367 << true;
        QTest::newRow("the narrowest") << true << true << -1 << true;
    }

    void narrowRowsStackUnderTheSearch()
    {
        QFETCH(bool, icons);
        QFETCH(bool, crowded);
        QFETCH(int, width);
        QFETCH(bool, stacked);
        const TrackedApp app = oppface::habitat();
        const QJsonObject json = crowded ? oppface::crowdedRow() : oppRowJson(u"k1"_s, u"habit tracker"_s, u"opportunity"_s);
        const OppItem item{app, loadFixture<OpportunityRow>(QJsonValue(json))};
        SearchesTable table({}, {});
        table.setInput({item}, icons, false);
        KeywordRow *row = table.rows().constFirst();
        const KeywordRowFace &face = row->face();
        // The table's needs: its titles' and its row's.
        OppColumnNeeds needs = TableHeader(icons).titleNeeds();
        needs.widen(face.needs);
        if (width == 0)
            width = oppRowMinimumWidth(needs, icons);
        if (width < 0)
            width = row->minimumSizeHint().width();
        // The table must not demand more than the tested width, or the checks below would describe
        // another size.
        QVERIFY(table.minimumSizeHint().width() <= width);
        table.resize(width, table.heightForWidth(width));
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Given the height it asks for once its titles came or went at that width.
        table.resize(width, table.heightForWidth(width));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(row->width(), width);
        QCOMPARE(row->height(), row->heightForWidth(width));
        QCOMPARE(table.findChild<TableHeader *>()->isVisible(), !stacked);

        // Computed again from the same face, needs and size instead of read from the painted row,
        // so the expectations hold only if the widget uses these needs as well.
        const KeywordRowGeometry at = keywordRowGeometry(face, needs, row->size());
        const QRect whole(QPoint(), row->size());
        const QList<QRect> cells{at.rankCell, at.demandCell, at.rivalsColumn, at.exact, at.listingCell};
        for (const QRect &cell : cells)
            QVERIFY(whole.contains(cell));
        QCOMPARE(at.rivals.size(), face.rivals.size());
        // In columns a cell may be cut; once stacked it has a line to wrap on, so the term, the
        // rival chips and the demand must have their full width.
        if (stacked) {
            // Stacked, the search and every cell show whole.
            QVERIFY(at.term.width() >= face.term.sizeHint().width());
            for (std::size_t i = 0; i < at.rivals.size(); ++i)
                QCOMPARE(at.rivals[i].chip.width(), face.rivals[i].size.width());
            QVERIFY(at.demand.width() >= face.demand.sizeHint().width());
        }
        // Compares each pair of cells once, ten pairs for the five cells.
        for (qsizetype i = 0; i < cells.size(); ++i) {
            for (qsizetype j = i + 1; j < cells.size(); ++j)
                QVERIFY(!cells.at(i).intersects(cells.at(j)));
            // Tells the two layouts apart: stacked, each cell starts below the search; in columns
            // none does.
            QCOMPARE(cells.at(i).top() > at.term.bottom(), stacked);
        }
        // The crowded row carries three missing words, the plain one a single word.
        QCOMPARE(int(at.words.size()), crowded ? 3 : 1);
        for (const QRect &word : at.words)
            QVERIFY(at.listingColumn.contains(word));
    }

    void piecesStandInTheirColumns_data()
    {
        // `termWhole` tells whether the search keeps its full width. At 777 a long search fits
        // beside ordinary cells and is cut beside crowded ones, which shows that the columns'
        // widths follow their contents.
        QTest::addColumn<bool>("icons");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("crowded");
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("termWhole");
        const QString shortTerm = u"habit tracker"_s;
        const QString longTerm = u"habit tracker for daily goals"_s;
        QTest::newRow("one app, wide") << false << 1100 << false << shortTerm << true;
        QTest::newRow("several apps, wide") << true << 1100 << false << shortTerm << true;
        QTest::newRow("several apps, narrow") << true << 760 << false << shortTerm << true;
        QTest::newRow("one app, crowded") << false << 1000 << true << shortTerm << true;
        // The columns give way to their cells' needs, so the search keeps its room; cells that need
        // all of their columns leave it cut.
        QTest::newRow("several apps, narrow, a long search") << true << 777 << false << longTerm << true;
        QTest::newRow("one app, crowded, a long search") << false << 777 << true << longTerm << false;
    }

    void piecesStandInTheirColumns()
    {
        QFETCH(bool, icons);
        QFETCH(int, width);
        QFETCH(bool, crowded);
        QFETCH(QString, term);
        QFETCH(bool, termWhole);
        const TrackedApp app = oppface::habitat();
        QJsonObject json = crowded ? oppface::crowdedRow() : oppRowJson(u"k1"_s, term, u"opportunity"_s);
        // Overrides the term crowdedRow brings along, so that the long search can be combined with
        // full cells.
        json.insert(u"term"_s, term);
        // A row gets an app only when the icon column is on, matching the header built from the
        // same flag.
        const KeywordRowInput input{loadFixture<OpportunityRow>(QJsonValue(json)), icons ? std::optional<TrackedApp>(app) : std::nullopt};
        const KeywordRowFace face = keywordRowFace(input);
        TableHeader header(icons);
        OppColumnNeeds needs = header.titleNeeds();
        needs.widen(face.needs);
        // Header and row geometry must be given the same merged needs. With different ones the
        // titles would no longer stand over their columns, which is what the rest of this test
        // compares.
        header.setColumnNeeds(needs);
        header.resize(width, header.sizeHint().height());
        // Applies the layout at once, since this header is never shown and would otherwise not
        // have placed its cells yet.
        header.layout()->activate();
        QList<QWidget *> titles;
        // Direct children only, so the parts inside a title cell are not taken for cells. They
        // come in the order they were added, which the indices below read as column order.
        for (QWidget *child : header.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            titles.append(child);
        const KeywordRowGeometry at = keywordRowGeometry(face, needs, QSize(width, face.height));
        const QRect row(QPoint(), at.size);
        QCOMPARE(at.term.width() >= face.term.sizeHint().width(), termWhole);

        // The header's cells: the icon spacer when shown, then the search and the five columns.
        QCOMPARE(titles.size(), icons ? 7 : 6);
        // Skips the icon spacer, so that the same offsets reach the search and the five columns
        // with or without it.
        const qsizetype first = icons ? 1 : 0;
        if (icons)
            QCOMPARE(at.appIcon.left(), titles.at(0)->geometry().left());
        QCOMPARE(at.term.left(), titles.at(first)->geometry().left());
        QCOMPARE(at.term.right(), titles.at(first)->geometry().right());
        const QRect you = titles.at(first + 1)->geometry();
        // The rank chip is checked by its centre and the whole cell by its edges, because the cell
        // only has to lie inside the column, not fill it.
        QVERIFY(you.contains(at.rankChip.center()) && you.left() <= at.rankCell.left() && at.rankCell.right() <= you.right());
        QCOMPARE(at.dots.left(), titles.at(first + 2)->geometry().left());
        const QRect toBeat = titles.at(first + 3)->geometry();
        QCOMPARE(at.rivalsColumn.left(), toBeat.left());
        QCOMPARE(at.rivalsColumn.right(), toBeat.right());
        // A chip has to stay within its column even when three of them are squeezed, and its count
        // has to stay within the chip.
        for (const RowRivalPlace &place : at.rivals) {
            QVERIFY(toBeat.left() <= place.chip.left() && place.chip.right() <= toBeat.right());
            QVERIFY(place.chip.contains(place.count));
        }
        // This cell is compared at its right edge, while the dots before it and the listing after
        // it are compared at their left edges.
        QCOMPARE(at.exact.right(), titles.at(first + 4)->geometry().right());
        const QRect listed = titles.at(first + 5)->geometry();
        QCOMPARE(at.listingCell.left(), listed.left());
        QVERIFY(at.listingCell.right() <= listed.right());
        for (const QRect &word : at.words)
            QVERIFY(listed.left() <= word.left() && word.right() <= listed.right());
        for (const QRect &piece : {at.term, at.rankChip, at.dots, at.demand, at.exact, at.listingCell})
            QVERIFY(row.contains(piece));
        QCOMPARE(int(at.words.size()), crowded ? 3 : 1);
        // Three rivals come from crowdedRow; the plain row brings two of its own.
        QCOMPARE(int(at.rivals.size()), crowded ? 3 : 2);
    }
};

// The .moc file included after this holds the meta-object code. With Q_OBJECT used in a .cpp file,
// it has to follow the class definition.
VELMORA_TEST_MAIN(tst_OpportunitiesSection)
#include "tst_OpportunitiesSection.moc"

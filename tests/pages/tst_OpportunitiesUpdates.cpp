/*
 * Checks that search rows and the page holding them absorb new figures without being rebuilt. The
 * row tests feed a changed copy of a fixture to a live row, then compare its text, painted pieces
 * and, for the visible row, its pixels with a second row made from the same data. The page test
 * serves one payload, flips a flag and reloads, then looks at focus, scroll and widgets. A widget
 * census must be taken after setup has settled and before the update, since it is asked afterwards
 * what came and went.
 */
#include "design/PaintedTargets.h"
#include "pages/opportunities/KeywordRow.h"
#include "pages/opportunities/OpportunitiesSection.h"
#include "store/RemoteLoader.h"
#include "OpportunitiesFixture.h"
#include "support/FixtureLoader.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <atomic>
#include <optional>

using namespace velmora;
using namespace velmora::opportunities;
using namespace velmora::test;
using namespace Qt::StringLiterals;

namespace oppinplace {

using RowChange = std::function<void(QJsonObject &)>;

OpportunityRow rowOf(const QJsonObject &json)
{
    return loadFixture<OpportunityRow>(QJsonValue(json));
}

// Works on a copy, so the caller's `row` stays as it was and the two versions can be fed to a row
// one after the other.
QJsonObject changedRow(const QJsonObject &row, const RowChange &change)
{
    QJsonObject changed = row;
    change(changed);
    return changed;
}

// What a row shows: each painted piece with what assistive tools and its tooltip say of it, in reading
// order, and the level of the demand dots.
QStringList rowShows(const KeywordRow &row)
{
    QStringList shown;
    for (const PaintedTarget &piece : row.pieces().targets())
        shown.append(piece.key + u'=' + piece.name + u'?' + piece.toolTip);
    // The level is read from the face, not from the pieces, so it gets a line of its own; -1
    // stands for a row with no level.
    shown.append(u"dots="_s + QString::number(row.face().level.value_or(-1)));
    return shown;
}

// A row of `input` made in `window` at `size` (the window's width and the row's own height without
// one), the window shown at `windowSize`; null if the window is never exposed.
KeywordRow *shownRow(QWidget &window, const KeywordRow::Input &input, QSize windowSize, std::optional<QSize> size = std::nullopt)
{
    // The window owns the row as its parent, so callers never delete it, not even when null comes
    // back.
    auto *row = new KeywordRow(input, &window);
    // The window has no layout, so the row keeps exactly the size set here whatever the window's
    // own size.
    row->resize(size.value_or(QSize(windowSize.width(), row->sizeHint().height())));
    window.resize(windowSize);
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? row : nullptr;
}

QStringList pieceKeys(const KeywordRow &row)
{
    QStringList keys;
    for (const PaintedTarget &piece : row.pieces().targets())
        keys.append(piece.key);
    return keys;
}

// One-way difference in the order of `keys`: called with old and new keys it gives what went, and
// with the two swapped what came.
QStringList missingFrom(const QStringList &keys, const QStringList &others)
{
    QStringList missing;
    for (const QString &key : keys) {
        if (!others.contains(key))
            missing.append(key);
    }
    return missing;
}

// The last names of the outermost widgets a census lists.
QStringList outermost(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths) {
        // A path counts as inner if another listed path is its ancestor: with "a/b" listed,
        // "a/b/c" is dropped. The added slash keeps "a/bc" from passing as a child of "a/b".
        const bool inner = std::any_of(paths.cbegin(), paths.cend(), [&path](const QString &other) { return path.startsWith(other + u'/'); });
        if (!inner)
            names.append(path.section(u'/', -1));
    }
    names.sort();
    return names;
}

// Twelve searches within reach, best first, so that the page scrolls.
QJsonArray manyRows(qint64 k5Rank, bool withK1)
{
    // Without k1 the list holds eleven rows, k2 to k12, with their ids and values unchanged. The
    // last argument falls from 0.99 for k1 to 0.88 for k12.
    QJsonArray rows;
    for (int i = 1; i <= 12; ++i) {
        if (i == 1 && !withK1)
            continue;
        QJsonObject row = oppRowJson(u"k%1"_s.arg(i), u"search %1"_s.arg(i), u"opportunity"_s, 1.0 - i / 100.0);
        if (i == 5)
            row.insert(u"recentRank"_s, k5Rank);
        rows.append(row);
    }
    return rows;
}

} // namespace oppinplace

// Lets QTest store the callback in a data column and QFETCH read it back. It has to stand at
// global scope and ahead of the first use of the type.
Q_DECLARE_METATYPE(oppinplace::RowChange)

class tst_OpportunitiesUpdates : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so text formatted through the default locale
    // doesn't depend on the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A row fed a search's new figures shows and paints what a row made from them shows, keeps its focus
    // and every widget, and its painted pieces gain or lose only the chips, words and lines that came
    // or went.
    void rowTakesNewFiguresInPlace_data()
    {
        using oppinplace::RowChange;
        QTest::addColumn<RowChange>("change");
        // `gone` and `born` hold piece keys, not texts. A change that only alters what a piece
        // says leaves both empty, and keys are listed in painted order because the lists are
        // compared in order.
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("born");
        const QStringList none;
        QTest::newRow("the median rank moves") << RowChange([](QJsonObject &row) { row.insert(u"recentRank"_s, 3); }) << none << none;
        QTest::newRow("no rank any more") << RowChange([](QJsonObject &row) {
            row.insert(u"recentRank"_s, QJsonValue::Null);
            row.insert(u"rank"_s, QJsonValue::Null);
        }) << QStringList{u"today"_s} << none;
        QTest::newRow("demand checked again") << RowChange([](QJsonObject &row) {
            row.insert(u"demand"_s, QJsonObject{{u"typedPct"_s, 80}, {u"prefix"_s, u"habit tr"_s}, {u"position"_s, 4}, {u"checkedAt"_s, u"2026-03-06"_s}});
        }) << none << none;
        QTest::newRow("a rival gains ratings") << RowChange([](QJsonObject &row) {
            // JSON values are copies, so the edited rival must be put back into the array and the
            // array back into the row.
            QJsonArray rivals = row.value(u"rivals"_s).toArray();
            QJsonObject second = rivals.at(1).toObject();
            second.insert(u"reviews"_s, 98765);
            rivals.replace(1, second);
            row.insert(u"rivals"_s, rivals);
        }) << none << none;
        QTest::newRow("a rival leaves the top 3") << RowChange([](QJsonObject &row) {
            QJsonArray rivals = row.value(u"rivals"_s).toArray();
            rivals.removeAt(1);
            row.insert(u"rivals"_s, rivals);
        }) << QStringList{u"rival:12"_s} << none;
        QTest::newRow("no rivals any more") << RowChange([](QJsonObject &row) { row.insert(u"rivals"_s, QJsonArray{}); })
                                            << QStringList{u"rival:11"_s, u"rival:12"_s} << QStringList{u"none"_s};
        QTest::newRow("another word missing") << RowChange([](QJsonObject &row) {
            // "tracker" is already missing in the fixture, so its piece must stay and only "daily"
            // is new.
            row.insert(u"missing"_s, QJsonArray{u"tracker"_s, u"daily"_s});
        }) << none << QStringList{u"word:daily"_s};
        QTest::newRow("the listing covers it now") << RowChange([](QJsonObject &row) {
            row.insert(u"coverage"_s, 100);
            row.insert(u"missing"_s, QJsonArray{});
        }) << QStringList{u"word:tracker"_s} << none;
        QTest::newRow("more apps with it in their name") << RowChange([](QJsonObject &row) { row.insert(u"exactRivals"_s, 4); }) << none << none;
    }

    void rowTakesNewFiguresInPlace()
    {
        using namespace oppinplace;
        QFETCH(RowChange, change);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, born);
        const QJsonObject before = oppRowJson(u"k1"_s, u"habit tracker"_s, u"opportunity"_s);
        const QJsonObject after = changedRow(before, change);
        // Guards against a change that does nothing, which would let the comparisons below pass
        // without testing an update.
        QVERIFY(after != before);

        QWidget window;
        KeywordRow *row = shownRow(window, {rowOf(before), std::nullopt}, QSize(900, 60));
        QVERIFY(row);
        row->setFocus();
        QVERIFY(row->hasFocus());
        const QStringList keysBefore = pieceKeys(*row);
        WidgetCensus census(&window);
        row->setInput({rowOf(after), std::nullopt});
        // Widgets released with deleteLater() live on until this event is delivered, so without it
        // a replaced child would still exist when the census is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(census.born(), QStringList());
        QCOMPARE(missingFrom(keysBefore, pieceKeys(*row)), gone);
        QCOMPARE(missingFrom(pieceKeys(*row), keysBefore), born);
        // Asked before the second window is shown, as that window can become active and take the
        // focus with it.
        QVERIFY(row->hasFocus());
        QWidget freshWindow;
        // Given the live row's exact size, so that the two images can be compared pixel for pixel.
        KeywordRow *fresh = shownRow(freshWindow, {rowOf(after), std::nullopt}, window.size(), row->size());
        QVERIFY(fresh);
        QCOMPARE(rowShows(*row), rowShows(*fresh));
        const QImage shown = row->grab().toImage();
        const QImage made = fresh->grab().toImage();
        // Saved ahead of the comparison because a failing QCOMPARE leaves the function at once.
        // The paths are fixed, so a later mismatch overwrites the earlier images.
        if (shown != made) {
            shown.save(u"/tmp/opp-shown.png"_s);
            made.save(u"/tmp/opp-made.png"_s);
        }
        QCOMPARE(shown, made);

        // The same input again touches nothing.
        WidgetCensus again(&window);
        row->setInput({rowOf(after), std::nullopt});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(again.gone(), QStringList());
        QCOMPARE(again.born(), QStringList());
    }

    // A row fed new figures while hidden shows them once shown again, as a row made with them does.
    void aHiddenRowShowsItsNewFiguresOnceShown_data() { rowTakesNewFiguresInPlace_data(); }
    void aHiddenRowShowsItsNewFiguresOnceShown()
    {
        using namespace oppinplace;
        // Only the change is taken from the shared table; the expected piece keys play no part
        // here.
        QFETCH(RowChange, change);
        const QJsonObject before = oppRowJson(u"k1"_s, u"habit tracker"_s, u"opportunity"_s);
        const QJsonObject after = changedRow(before, change);
        QWidget window;
        KeywordRow *row = shownRow(window, {rowOf(before), std::nullopt}, QSize(900, 60));
        QVERIFY(row);
        // Hiding must come before setInput(), or the row would take the figures while visible,
        // which the test above already covers.
        window.hide();
        row->setInput({rowOf(after), std::nullopt});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QWidget freshWindow;
        KeywordRow *fresh = shownRow(freshWindow, {rowOf(after), std::nullopt}, window.size(), row->size());
        QVERIFY(fresh);
        QCOMPARE(rowShows(*row), rowShows(*fresh));
    }

    // On the page: the user focuses a row and scrolls down; a refresh in which that row's rank moves
    // and another search leaves keeps the row's widget, its focus and the scroll, and drops only the
    // place of the search that left.
    void aRefreshKeepsTheFocusedRowAndTheScroll()
    {
        using namespace oppinplace;
        PageStoreFake f;
        // Read on each request, so flipping it switches later replies from twelve rows with k5 at
        // rank 10 to eleven with k5 at 4.
        std::atomic<bool> changed{false};
        f.fake.on("GET", "/api/v1/mac/apps/a1/opportunities", [&changed](const RecordedRequest &) {
            const QJsonObject payload = oppPayloadJson(changed ? manyRows(4, false) : manyRows(10, true));
            return FakeReply::json(QJsonDocument(payload).toJson(QJsonDocument::Compact));
        });
        f.fake.on("GET", "/api/v1/mac/apps/a1/suggestions", FakeReply::json(R"({"reports":[],"countries":["us"],"home":"us","limit":5})"));
        f.make(AppSection::opportunities, {trackedApp("a1", "Habitat")});
        auto &section = f.shown<OpportunitiesSection>();
        QScrollArea area;
        area.setWidgetResizable(true);
        area.setWidget(f.page.get());
        // The scroll area would delete its widget, which the fixture also owns. Declared after the
        // area, the guard runs first and hands the page back, also when a failed check returns
        // early.
        const auto giveBack = qScopeGuard([&area] { area.takeWidget(); });
        area.resize(1280, 500);
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        QTRY_COMPARE(section.remote()->state(), RemoteLoader::State::Content);
        QTRY_COMPARE(section.findChildren<KeywordRow *>().size(), 12);
        // Turns null if the row is deleted, so the later check shows that this very widget
        // survived and doesn't touch a dangling pointer.
        QPointer<KeywordRow> k5;
        for (KeywordRow *row : section.findChildren<KeywordRow *>()) {
            if (row->row().keywordId == u"k5"_s)
                k5 = row;
        }
        QVERIFY(k5);
        k5->setFocus();
        QScrollBar *bar = area.verticalScrollBar();
        // A scroll bar clamps its value to its maximum, so the range must have grown past 200
        // before that position can be set.
        QTRY_VERIFY(bar->maximum() > 200);
        bar->setValue(200);
        // Delivers what loading left pending before the census starts. The second call is needed
        // because the first doesn't deliver deferred deletes posted at this level.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(k5->hasFocus());

        WidgetCensus census(f.page.get());
        // Counted before the reload, so that a higher count proves a new request was made.
        const qsizetype asked = f.fake.count("GET", "/api/v1/mac/apps/a1/opportunities");
        changed = true;
        section.context().store->invalidate(u"a1"_s, u"opportunities"_s);
        section.remote()->reload();
        QTRY_VERIFY(f.fake.count("GET", "/api/v1/mac/apps/a1/opportunities") > asked);
        QTRY_COMPARE(section.findChildren<KeywordRow *>().size(), 11);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The entry's children went with it, so only the outermost name is compared. A second
        // entry leaving would list the name twice and fail.
        QCOMPARE(outermost(census.gone()), QStringList{u"velmora::opportunities::SearchesTableEntry#searchEntry"_s});
        QCOMPARE(census.born(), QStringList());
        QVERIFY(k5);
        // Shows that the new payload reached the kept row: its rank was 10 before the refresh.
        QCOMPARE(k5->pieces().find(u"rank"_s)->name, u"4"_s);
        QVERIFY(k5->hasFocus());
        QCOMPARE(QApplication::focusWidget(), k5.data());
        // The content is now one search shorter, yet the position must hold.
        QCOMPARE(bar->value(), 200);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a source file, not in a
// header.
VELMORA_TEST_MAIN(tst_OpportunitiesUpdates)
#include "tst_OpportunitiesUpdates.moc"

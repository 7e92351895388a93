#include "ReleasesFixture.h"
#include "design/Appearance.h"
#include "design/Buttons.h"
#include "design/CrossFade.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/SelectableText.h"
#include "design/TextLabel.h"
#include "pages/releases/ReleaseCards.h"
#include "pages/releases/ReleasePage.h"
#include "pages/releases/ReleasesAllApps.h"
#include "pages/releases/ReleaseRows.h"
#include "pages/releases/VersionStrip.h"
#include "support/Gallery.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace velmora;
using namespace velmora::releases;
using test::releaseEventJson;
using test::WidgetCensus;
using test::releasesPayloadJson;
using test::addAppearanceRows;
using test::onPage;
using test::saveToGallery;
using test::useAppearance;

namespace {

TrackedApp releasesApp(bool competitor = false)
{
    TrackedApp app;
    app.id = QStringLiteral("fn");
    app.name = QStringLiteral("Fieldnotes");
    app.isCompetitor = competitor;
    return app;
}

// The texts under `root` that show cut: a line narrower than its text, wrapped lines lower than they
// need, or a text outside `root`. A strip that
// scrolls sideways is left out: its cards are seen by scrolling.
QStringList cutTexts(QWidget &root)
{
    QStringList cut;
    const QRect whole(QPoint(), root.size());
    for (const TextLabel *label : root.findChildren<TextLabel *>()) {
        if (!label->isVisibleTo(&root) || label->text().isEmpty())
            continue;
        bool scrolled = false;
        for (const QWidget *above = label->parentWidget(); above && above != &root; above = above->parentWidget())
            scrolled = scrolled || qobject_cast<const QScrollArea *>(above);
        if (scrolled)
            continue;
        // A text that wraps is as wide as it is given and as high as its lines need.
        const bool wraps = label->hasHeightForWidth();
        if ((wraps ? label->height() < label->heightForWidth(label->width()) : label->width() < label->sizeHint().width())
            || !whole.contains(QRect(label->mapTo(&root, QPoint()), label->size())))
            cut.append(label->text());
    }
    return cut;
}

QRect placeIn(const QWidget &root, const QWidget *widget)
{
    return QRect(widget->mapTo(&root, QPoint()), widget->size());
}

// Three releases, newest first; the middle one changed the subtitle.
ReleasesPayload threeReleases(bool competitor = false)
{
    QJsonObject middle = releaseEventJson(QStringLiteral("2025-02-01"), QStringLiteral("2.2"));
    middle.insert(QStringLiteral("changes"), QJsonArray{test::releasesJson(
        R"({"field":"subtitle","before":"Notes for the field","after":"Daily planner, notes","added":["daily","planner"],"removed":["field"]})")});
    QJsonObject payload = releasesPayloadJson(QJsonArray{releaseEventJson(QStringLiteral("2025-03-05"), QStringLiteral("2.3")), middle,
                                                         releaseEventJson(QStringLiteral("2024-12-01"), QStringLiteral("2.1"), QStringLiteral("pending"))});
    payload.insert(QStringLiteral("isCompetitor"), competitor);
    return test::decodedReleases(payload);
}

// Twelve releases, v3.12 on 2025-12-10 down to v3.1 on 2025-01-10, newest first; v3.6 moved twelve
// searches, so its rank moves open with "All 12".
QJsonArray twelveReleases()
{
    QJsonArray events;
    for (int i = 12; i >= 1; --i) {
        QJsonObject event = releaseEventJson(QStringLiteral("2025-%1-10").arg(i, 2, 10, QLatin1Char('0')),
                                             QStringLiteral("3.%1").arg(i));
        if (i == 6) {
            QJsonObject impact = event.value(QStringLiteral("impact")).toObject();
            QJsonArray keywords;
            for (int k = 0; k < 12; ++k)
                keywords.append(QJsonObject{{QStringLiteral("keywordId"), QStringLiteral("m%1").arg(k)},
                                            {QStringLiteral("term"), QStringLiteral("search %1").arg(k)},
                                            {QStringLiteral("before"), QJsonObject{{QStringLiteral("rank"), 20 + k}}},
                                            {QStringLiteral("after"), QJsonObject{{QStringLiteral("rank"), 10 + k}}},
                                            {QStringLiteral("movement"), QStringLiteral("up")},
                                            {QStringLiteral("delta"), 10},
                                            {QStringLiteral("linkedWords"), QJsonArray{}}});
            impact.insert(QStringLiteral("keywords"), keywords);
            event.insert(QStringLiteral("impact"), impact);
        }
        events.append(event);
    }
    return events;
}

// The label of the strip's selected card, and the title line of the picked change's card.
QString selectedStripLabel(const ReleasePageView &page)
{
    QStringList selected;
    for (const StripCard *card : page.strip()->cards()) {
        if (card->isSelected())
            selected << card->accessibleName();
    }
    return selected.join(QLatin1Char(','));
}

bool cardShows(const QWidget *card, const QString &text)
{
    for (const TextLabel *label : card->findChildren<TextLabel *>()) {
        if (label->isVisibleTo(card) && label->text() == text)
            return true;
    }
    return false;
}

// The rank-moves rows on show, by their search's text.
int shownSearches(const QWidget *card)
{
    int shown = 0;
    for (const TextLabel *label : card->findChildren<TextLabel *>()) {
        if (label->isVisibleTo(card) && label->text().startsWith(QLatin1String("search ")))
            ++shown;
    }
    return shown;
}

// The listing lines of a row or card, top to bottom.
QList<SelectableText *> listingLines(const QWidget &root)
{
    return root.findChildren<SelectableText *>(QStringLiteral("listingText"));
}

// Two releases, newest first; the newer one changed the title to `after`, which the service sent with
// its line breaks, and the subtitle.
ReleasesPayload lineBreakReleases(const QString &after)
{
    QJsonObject newer = releaseEventJson(QStringLiteral("2025-03-05"), QStringLiteral("2.3"));
    newer.insert(QStringLiteral("changes"),
                 QJsonArray{QJsonObject{{QStringLiteral("field"), QStringLiteral("title")},
                                        {QStringLiteral("before"), QStringLiteral("Fieldnotes")},
                                        {QStringLiteral("after"), after},
                                        {QStringLiteral("added"), QJsonArray{QStringLiteral("timer"), QStringLiteral("planner")}},
                                        {QStringLiteral("removed"), QJsonArray{QStringLiteral("fieldnotes")}}},
                            QJsonObject{{QStringLiteral("field"), QStringLiteral("subtitle")},
                                        {QStringLiteral("before"), QStringLiteral("Notes for the field")},
                                        {QStringLiteral("after"), QStringLiteral("Notes for the field and the trail")},
                                        {QStringLiteral("added"), QJsonArray{QStringLiteral("trail")}},
                                        {QStringLiteral("removed"), QJsonArray{}}}});
    return test::decodedReleases(releasesPayloadJson(
        QJsonArray{newer, releaseEventJson(QStringLiteral("2025-02-01"), QStringLiteral("2.2"))}));
}

std::vector<ReleaseRivalMark> rivalMarks()
{
    return {{QStringLiteral("Later"), QStringLiteral("5.0"), QStringLiteral("2024-04-01"), std::nullopt},
            {QStringLiteral("Same day"), QStringLiteral("4.0"), QStringLiteral("2024-03-05"), std::nullopt},
            {QStringLiteral("Earlier"), QStringLiteral("3.0"), QStringLiteral("2024-01-01"), std::nullopt}};
}

} // namespace

class tst_ReleasesWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Changes give the page proper; no changes give the empty state over the timeline, whose rivals
    // are only those after the top date, ending with the baseline when there is one.
    void pageOrTimeline()
    {
        ReleasesContent content(releasesApp(), {}, QStringLiteral("Velmora"));
        content.setRivals(rivalMarks());
        content.setData(threeReleases());
        QVERIFY(content.page() && !content.emptyState() && !content.timeline());

        content.setData(test::decodedReleases(releasesPayloadJson({})));
        QVERIFY(!content.page() && content.emptyState() && content.timeline());
        QCOMPARE(content.timeline()->findChildren<RivalRow *>().size(), 1);
        QCOMPARE(content.timeline()->findChildren<BaselineRow *>().size(), 1);
        QCOMPARE(ReleasesTimeline::headerText(test::decodedReleases(releasesPayloadJson({}))),
                 QStringLiteral("0 changes \u00B7 1,234 keywords \u00B7 since Mar 5, 2024"));

        content.setData(test::decodedReleases(releasesPayloadJson({}, false)));
        QCOMPARE(content.timeline()->findChildren<RivalRow *>().size(), 3);
        QVERIFY(content.timeline()->findChildren<BaselineRow *>().isEmpty());
    }

    // The timeline is fed in place: a new count, another subtitle and the rivals moving keep the empty
    // state, the baseline and the focus and selection in its title, and show the new texts; only the
    // rows of the rival updates that came and went are made and retired.
    void timelineUpdatesInPlace()
    {
        ReleasesContent content(releasesApp(), {}, QStringLiteral("Velmora"));
        content.setRivals(rivalMarks());
        QJsonObject payload = releasesPayloadJson({});
        content.setData(test::decodedReleases(payload));
        content.resize(700, 900);
        content.show();
        QVERIFY(QTest::qWaitForWindowActive(&content));
        const QPointer<QWidget> empty = content.emptyState();
        const QPointer<ReleasesTimeline> timeline = content.timeline();
        QVERIFY(empty && timeline);
        const QList<SelectableText *> values = timeline->findChildren<SelectableText *>(QStringLiteral("baselineValue"));
        QCOMPARE(values.size(), 2);
        const QPointer<SelectableText> title = values.at(0);
        const QPointer<SelectableText> subtitle = values.at(1);
        QCOMPARE(title->text(), QStringLiteral("Fieldnotes"));
        title->setFocus();
        title->selectAll();
        QTRY_VERIFY(title->hasFocus());

        test::WidgetCensus census(&content);
        payload.insert(QStringLiteral("keywordCount"), 1300);
        QJsonObject baseline = payload.value(QStringLiteral("baseline")).toObject();
        baseline.insert(QStringLiteral("subtitle"), QStringLiteral("Notes for the trail"));
        payload.insert(QStringLiteral("baseline"), baseline);
        content.setData(test::decodedReleases(payload));
        // "Later" leaves, "Newer" comes.
        std::vector<ReleaseRivalMark> rivals = rivalMarks();
        rivals.front() = ReleaseRivalMark{QStringLiteral("Newer"), QStringLiteral("6.0"), QStringLiteral("2024-05-01"), std::nullopt};
        content.setRivals(rivals);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const auto inRivalRow = [](const QString &path) { return path.contains(QLatin1String("RivalRow")); };
        QVERIFY(!census.gone().isEmpty() && !census.born().isEmpty());
        for (const QString &path : census.gone() + census.born())
            QVERIFY2(inRivalRow(path), qPrintable(path));
        QCOMPARE(content.emptyState(), empty.data());
        QCOMPARE(content.timeline(), timeline.data());
        QVERIFY(title && subtitle);
        QVERIFY(title->hasFocus());
        QCOMPARE(title->selectedText(), QStringLiteral("Fieldnotes"));
        QCOMPARE(subtitle->text(), QStringLiteral("Notes for the trail"));
        QCOMPARE(timeline->findChild<TextLabel *>(QStringLiteral("timelineHeader"))->text(),
                 QStringLiteral("0 changes \u00B7 1,300 keywords \u00B7 since Mar 5, 2024"));
        const QList<RivalRow *> rows = timeline->findChildren<RivalRow *>();
        QCOMPARE(rows.size(), 1);
        const QList<TextLabel *> texts = rows.constFirst()->findChildren<TextLabel *>();
        QVERIFY(std::any_of(texts.cbegin(), texts.cend(), [](const TextLabel *text) { return text->text() == QLatin1String("Newer v6.0"); }));
    }

    // The baseline row: the header with its version, the day with the help of its kind, each field's
    // text to select (or a muted "Unknown"), and no keywords field for a competitor.
    void baselineRow_data()
    {
        QTest::addColumn<bool>("fromHistory");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("competitor");
        QTest::addColumn<QString>("header");
        QTest::newRow("tracking started, no version") << false << QString() << false << QStringLiteral("Tracking started");
        QTest::newRow("from history with a version")
            << true << QStringLiteral("2.3") << false << QStringLiteral("First recorded version \u00B7 v2.3");
        QTest::newRow("a competitor's") << false << QStringLiteral("1.0") << true << QStringLiteral("Tracking started \u00B7 v1.0");
    }
    void baselineRow()
    {
        QFETCH(bool, fromHistory);
        QFETCH(QString, version);
        QFETCH(bool, competitor);
        Baseline baseline;
        baseline.date = QStringLiteral("not a day");
        baseline.dateKind = QStringLiteral("first-seen");
        baseline.fromHistory = fromHistory;
        if (!version.isEmpty())
            baseline.version = version;
        baseline.title = QStringLiteral("Fieldnotes <b>Journal</b>");
        BaselineRow row(baseline, competitor, QStringLiteral("Velmora"));
        QTEST(row.findChild<TextLabel *>(QStringLiteral("baselineHeader"))->text(), "header");
        auto *date = row.findChild<TextLabel *>(QStringLiteral("baselineDate"));
        QCOMPARE(date->text(), QStringLiteral("\u2013"));
        QCOMPARE(date->toolTip(), QStringLiteral("Live date not recorded. This is the first day the daily scrape saw the change."));
        QList<SelectableText *> values = row.findChildren<SelectableText *>(QStringLiteral("baselineValue"));
        values.removeIf([](const SelectableText *value) { return value->isHidden(); });
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.first()->text(), QStringLiteral("Fieldnotes <b>Journal</b>"));
        int unknown = 0;
        for (TextLabel *label : row.findChildren<TextLabel *>())
            unknown += !label->isHidden() && label->text() == QLatin1String("Unknown");
        QCOMPARE(unknown, 1); // the missing subtitle
        QCOMPARE(row.findChild<KeywordsFieldRow *>()->isHidden(), competitor);
    }

    // The listing as tracking found it reads as one line of text too, whatever breaks it was sent with.
    void baselineLineBreaks()
    {
        Baseline baseline;
        baseline.date = QStringLiteral("2024-03-05");
        baseline.title = QStringLiteral("Fieldnotes\r\nJournal");
        baseline.subtitle = QStringLiteral("Notes\u2029for the field");
        BaselineRow row(baseline, true, QStringLiteral("Velmora"));
        QStringList values;
        for (const SelectableText *value : row.findChildren<SelectableText *>(QStringLiteral("baselineValue")))
            values << value->text();
        QCOMPARE(values, (QStringList{QStringLiteral("Fieldnotes Journal"), QStringLiteral("Notes for the field")}));
    }

    // The baseline row as a person sees it, in light and dark.
    void baselineGallery_data() { addAppearanceRows(); }
    void baselineGallery()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        Baseline baseline;
        baseline.date = QStringLiteral("2024-03-05");
        baseline.dateKind = QStringLiteral("prepared");
        baseline.fromHistory = true;
        baseline.version = QStringLiteral("2.3");
        baseline.title = QStringLiteral("Fieldnotes: Nature Journal");
        baseline.keywordsField = KeywordsFieldState{QStringLiteral("recorded"), QStringLiteral("notes,journal,birds,plants,trails"), std::nullopt};
        BaselineRow row(baseline, false, QStringLiteral("Velmora"));
        row.resize(640, row.heightForWidth(640) > 0 ? row.heightForWidth(640) : row.sizeHint().height());
        saveToGallery(row, QStringLiteral("releases-baseline") + suffix);
        AppearanceManager::instance().setChoice(AppAppearance::system);
    }

    // A listing line takes at most two lines and ends in an ellipsis when cut; its text can be selected
    // with the mouse and copied.
    void listingTextCutsAtTwoLinesAndSelects()
    {
        const QString text = QStringLiteral("Fieldnotes: a nature journal for birds, plants, trails and every walk you take outside");
        ReleaseListingRow row(std::nullopt, {text, QStringLiteral("Notes")}, std::nullopt,
                              {{QStringLiteral("title"), {QStringLiteral("journal")}}}, RDColor::good, false);
        SelectableText *view = listingLines(row).at(0);
        row.resize(260, row.heightForWidth(260) > 0 ? row.heightForWidth(260) : row.sizeHint().height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QVERIFY(view->width() < 200);
        const qreal line = QFontMetricsF(view->font()).lineSpacing();
        QVERIFY(view->heightForWidth(view->width()) <= std::ceil(2 * line) + 1);
        const QString shown = view->shownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() < text.size(), qPrintable(shown));
        QVERIFY(text.startsWith(shown.chopped(1).trimmed()));

        row.resize(2400, row.height());
        QTRY_VERIFY(view->width() > 1000);
        QCOMPARE(view->shownText(), text); // all of it where it fits

        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(1, 3));
        QMouseEvent drag(QEvent::MouseMove, QPointF(view->width() - 1, 3), view->mapToGlobal(QPointF(view->width() - 1, 3)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &drag);
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() - 1, 3));
        QCOMPARE(view->selectedText(), text);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    // A listing title or subtitle with line breaks opens on the page: its breaks read as spaces, the
    // marked words are still marked, and each line takes at most two lines however narrow the card.
    void listingWithLineBreaksOpens_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("newlines") << QStringLiteral("Focus\nTimer\nPlanner");
        QTest::newRow("paragraph separators") << QStringLiteral("Focus\u2029Timer\u2029Planner");
        QTest::newRow("many breaks") << QStringLiteral("Focus\r\n\r\nTimer") + QStringLiteral("\n").repeated(40) + QStringLiteral("Planner");
    }
    void listingWithLineBreaksOpens()
    {
        QFETCH(QString, after);
        ReleasePageView page(releasesApp(), {}, QStringLiteral("Velmora"));
        page.setData(lineBreakReleases(after));
        page.resize(720, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QList<SelectableText *> lines = listingLines(*page.changesCard());
        QCOMPARE(lines.size(), 4); // before and after, title and subtitle
        const SelectableText *title = lines.at(2);
        QVERIFY(!title->text().contains(QLatin1Char('\n')) && !title->text().contains(QChar::ParagraphSeparator));
        QCOMPARE(title->text().simplified(), QStringLiteral("Focus Timer Planner"));
        QCOMPARE(lines.at(3)->text(), QStringLiteral("Notes for the field and the trail"));
        const int oneLine = QFontMetrics(title->font()).lineSpacing();
        for (SelectableText *line : lines) {
            for (const int width : {40, 90, 400}) {
                line->resize(width, line->heightForWidth(width));
                QVERIFY2(line->heightForWidth(width) <= 2 * oneLine + 2, qPrintable(line->text()));
                QVERIFY(!line->shownText().contains(QLatin1Char('\n')));
                line->grab(); // paints
            }
        }
    }

    // The version strip with the keyboard on an older card than the picked one, in light and dark: the
    // picked card keeps its fill, the focused one has the ring.
    void stripFocusGallery_data() { addAppearanceRows(); }
    void stripFocusGallery()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        auto *strip = new VersionStrip(threeReleases(), std::size_t(0), [](std::size_t) {});
        std::unique_ptr<QWidget> page(onPage(strip));
        page->resize(720, page->sizeHint().height());
        page->show();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        strip->cards()[0]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(strip->cards()[0], Qt::Key_Right);
        QVERIFY(strip->cards()[1]->hasFocus());
        saveToGallery(*page, QStringLiteral("releases-strip-focus") + suffix);
        AppearanceManager::instance().setChoice(AppAppearance::system);
    }

    // The Releases page with a title sent with line breaks, as a person sees it, in light and dark.
    void lineBreakGallery_data() { addAppearanceRows(); }
    void lineBreakGallery()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        ReleasePageView page(releasesApp(), {}, QStringLiteral("Velmora"));
        page.setData(lineBreakReleases(QStringLiteral("Fieldnotes\nFocus Timer\u2029Daily Planner for every walk, trail and field trip you take")));
        page.resize(1000, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.resize(1000, std::max(900, page.sizeHint().height()));
        QTest::qWait(50);
        saveToGallery(page, QStringLiteral("releases-line-breaks") + suffix);
        AppearanceManager::instance().setChoice(AppAppearance::system);
    }

    // The recorded keywords field can be selected and copied as it was sent, without the break hints
    // that let it wrap at its commas.
    void keywordsFieldCopiesAsRecorded()
    {
        KeywordsFieldState state;
        state.kind = QStringLiteral("recorded");
        state.value = QStringLiteral("notes,journal,daily,planner");
        KeywordsFieldRow row(state, std::nullopt, QStringLiteral("2.3"), true, QStringLiteral("Velmora"));
        auto *value = row.findChild<SelectableText *>(QStringLiteral("keywordsFieldValue"));
        QVERIFY(value);
        value->selectAll();
        QCOMPARE(value->selectedText(), QStringLiteral("notes,journal,daily,planner"));
    }

    // A competitor gets no keywords-field row and no next step; an own app gets both.
    void competitorPage()
    {
        for (const bool competitor : {false, true}) {
            ReleasePageView page(releasesApp(competitor), {}, QStringLiteral("Velmora"));
            page.setData(threeReleases(competitor));
            const auto *keywords = page.changesCard()->findChild<KeywordsFieldRow *>();
            QCOMPARE(!keywords || !keywords->isVisibleTo(page.changesCard()), competitor);
            bool doThis = false;
            if (page.insightRow()) {
                for (const InsightCard *card : page.insightRow()->findChildren<InsightCard *>())
                    doThis = doThis || card->kind() == InsightKind::doThis;
            }
            QCOMPARE(doThis, !competitor);
        }
    }

    // A pick replaces both cards; chevrons and arrows stop at both ends; a reload that no longer reaches
    // the pick falls back to the latest release.
    void pickingAcrossReloads()
    {
        ReleasePageView page(releasesApp(), {}, QStringLiteral("Velmora"));
        page.setData(threeReleases());
        QCOMPARE(page.pickedIndex(), std::size_t(0));
        QVERIFY(!page.strip()->previousButton()->isEnabled());
        QVERIFY(page.strip()->nextButton()->isEnabled());
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(page.strip(), &left);
        QVERIFY(left.isAccepted());
        QCOMPARE(page.pickedIndex(), std::size_t(0));

        const QPointer<ChangesCard> oldChanges = page.changesCard();
        const QPointer<RankMovesCard> oldMoves = page.movesCard();
        VersionStrip *strip = page.strip();
        page.strip()->nextButton()->click();
        QCOMPARE(page.pickedIndex(), std::size_t(1));
        QCOMPARE(page.strip(), strip);
        QVERIFY(!strip->cards()[0]->isSelected() && strip->cards()[1]->isSelected());
        QVERIFY(strip->previousButton()->isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!oldChanges && !oldMoves);
        page.pick(2);
        QVERIFY(!page.strip()->nextButton()->isEnabled());
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(page.strip(), &right);
        QCOMPARE(page.pickedIndex(), std::size_t(2));

        QJsonObject fewer = releasesPayloadJson(QJsonArray{releaseEventJson(QStringLiteral("2025-03-05"), QStringLiteral("2.3"))});
        page.setData(test::decodedReleases(fewer));
        QCOMPARE(page.pickedIndex(), std::size_t(0));
        QVERIFY(page.changesCard());
    }

    // New data on the picked change feeds its changes card in place: new release notes and a new
    // subtitle keep the card and its listing lines, the selected and focused line keeps its selection
    // and the focus, and the changed line shows its new text.
    void newNotesKeepTheSelectionInTheChangesCard()
    {
        const auto payload = [](const QString &notes, const QString &subtitle) {
            QJsonObject middle = releaseEventJson(QStringLiteral("2025-02-01"), QStringLiteral("2.2"));
            middle.insert(QStringLiteral("releaseNotes"), notes);
            middle.insert(QStringLiteral("changes"),
                          QJsonArray{QJsonObject{{QStringLiteral("field"), QStringLiteral("subtitle")},
                                                 {QStringLiteral("before"), QStringLiteral("Notes for the field")},
                                                 {QStringLiteral("after"), subtitle},
                                                 {QStringLiteral("added"), QJsonArray{QStringLiteral("daily")}},
                                                 {QStringLiteral("removed"), QJsonArray{QStringLiteral("field")}}}});
            return test::decodedReleases(releasesPayloadJson(
                QJsonArray{releaseEventJson(QStringLiteral("2025-03-05"), QStringLiteral("2.3")), middle}));
        };
        ReleasePageView page(releasesApp(), {}, QStringLiteral("Velmora"));
        page.setData(payload(QStringLiteral("Bug fixes."), QStringLiteral("Daily notes")));
        page.pick(1);
        page.resize(1000, 900);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        const QPointer<ChangesCard> card = page.changesCard();
        const QList<SelectableText *> lines = listingLines(*card);
        QCOMPARE(lines.size(), 4); // before and after, title and subtitle
        SelectableText *beforeTitle = lines.at(0);
        SelectableText *afterSubtitle = lines.at(3);
        QCOMPARE(afterSubtitle->text(), QStringLiteral("Daily notes"));
        beforeTitle->setFocus(Qt::MouseFocusReason);
        beforeTitle->selectAll();
        const QString selected = beforeTitle->selectedText();
        QVERIFY(!selected.isEmpty());

        page.setData(payload(QStringLiteral("Bug fixes and a faster sync."), QStringLiteral("Daily notes for trips")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(card);
        QCOMPARE(page.changesCard(), card.data());
        QCOMPARE(listingLines(*card), lines);
        QCOMPARE(afterSubtitle->text(), QStringLiteral("Daily notes for trips"));
        QCOMPARE(beforeTitle->selectedText(), selected);
        QVERIFY(beforeTitle->hasFocus());
    }

    // New data keeps what the user picked and opened: equal data makes and drops no widget; a newer
    // event leaves the same event picked with its rank moves opened, and the strip scrolled and focused
    // as it was; data without the picked event picks the latest release.
    void refreshKeepsWhatTheUserLeft()
    {
        const QJsonArray a = twelveReleases();
        ReleasePageView page(releasesApp(), {}, QStringLiteral("Velmora"));
        page.setData(test::decodedReleases(releasesPayloadJson(a)));
        page.resize(900, 1200);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));

        VersionStrip *strip = page.strip();
        strip->cards()[6]->click();
        QCOMPARE(selectedStripLabel(page), QStringLiteral("v3.6"));
        QTRY_VERIFY_WITH_TIMEOUT(cardShows(page.changesCard(), QStringLiteral("Changes in v3.6")), 2000);
        page.movesCard()->toggle()->click();
        QCOMPARE(page.movesCard()->toggle()->text(), QStringLiteral("Fewer"));
        QCOMPARE(shownSearches(page.movesCard()), 12);
        QScrollBar *bar = strip->findChild<QScrollArea *>()->horizontalScrollBar();
        QTRY_VERIFY_WITH_TIMEOUT(crossFadeLayer(page.changesCard()->parentWidget()) == nullptr, 2000);
        QTest::qWait(kReleaseStripGlideMs + 50);
        QVERIFY(bar->maximum() > 200);
        bar->setValue(137);
        QVERIFY(strip->hasFocus());

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        test::WidgetCensus census(&page);
        page.setData(test::decodedReleases(releasesPayloadJson(a)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(census.born(), QStringList());

        QJsonArray b = a;
        b.prepend(releaseEventJson(QStringLiteral("2026-01-10"), QStringLiteral("3.13"), QStringLiteral("pending")));
        page.setData(test::decodedReleases(releasesPayloadJson(b)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // On the strip only the new event's cell (card, dot, day) and connector are made, and nothing goes.
        const auto onStrip = [](const QStringList &names) {
            return names.filter(QStringLiteral("VersionStrip/"));
        };
        QCOMPARE(onStrip(census.gone()), QStringList());
        QCOMPARE(onStrip(census.born()).filter(QStringLiteral("StripCard")).size(), 1);
        QCOMPARE(onStrip(census.born()).size(), 5);
        // The picked event's cards show the same, so they stay.
        const QRegularExpression pickedCards(QStringLiteral("ChangesCard|RankMovesCard"));
        QCOMPARE(census.gone().filter(pickedCards), QStringList());
        QCOMPARE(census.born().filter(pickedCards), QStringList());
        QCOMPARE(page.strip(), strip);
        QCOMPARE(strip->cards().size(), std::size_t(13));
        QCOMPARE(selectedStripLabel(page), QStringLiteral("v3.6"));
        QVERIFY(strip->cards()[7]->isSelected());
        QVERIFY(cardShows(page.changesCard(), QStringLiteral("Changes in v3.6")));
        QCOMPARE(page.movesCard()->toggle()->text(), QStringLiteral("Fewer"));
        QCOMPARE(shownSearches(page.movesCard()), 12);
        QCOMPARE(bar->value(), 137);
        QVERIFY(strip->hasFocus());
        QTest::qWait(kReleaseStripGlideMs + 50);
        QCOMPARE(bar->value(), 137);

        // A new read of the picked event shows its new numbers in the same card, with the rank moves
        // still opened and their link still focused.
        const QPointer<RankMovesCard> moves = page.movesCard();
        moves->toggle()->setFocus(Qt::TabFocusReason);
        QJsonObject reread = b[7].toObject();
        QJsonObject impact = reread.value(QStringLiteral("impact")).toObject();
        QJsonObject summary = impact.value(QStringLiteral("summary")).toObject();
        summary.insert(QStringLiteral("steady"), 6);
        impact.insert(QStringLiteral("summary"), summary);
        reread.insert(QStringLiteral("impact"), impact);
        b.replace(7, reread);
        page.setData(test::decodedReleases(releasesPayloadJson(b)));
        QCOMPARE(page.movesCard(), moves.data());
        QVERIFY(cardShows(page.movesCard(), QStringLiteral("4 up, 1 down, 6 steady")));
        QCOMPARE(page.movesCard()->toggle()->text(), QStringLiteral("Fewer"));
        QVERIFY(page.movesCard()->toggle()->hasFocus());
        QCOMPARE(shownSearches(page.movesCard()), 12);
        QCOMPARE(selectedStripLabel(page), QStringLiteral("v3.6"));

        QJsonArray c = b;
        c.removeAt(7);
        const test::WidgetCensus beforeC(&page);
        page.setData(test::decodedReleases(releasesPayloadJson(c)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(onStrip(beforeC.born()), QStringList());
        QCOMPARE(onStrip(beforeC.gone()).size(), 5);
        QCOMPARE(page.strip(), strip);
        QCOMPARE(selectedStripLabel(page), QStringLiteral("v3.13"));
        QVERIFY(cardShows(page.changesCard(), QStringLiteral("Changes in v3.13")));
        QVERIFY(!page.movesCard()->toggle());
    }

    // A new answer feeds the headline and the insight cards in place: the best change and the next step
    // keep their widgets and show the new texts, the next step's focused button keeps the focus and
    // opens the section of its new advice, and a card whose finding leaves the data goes while the
    // others stay.
    void insightCardsUpdateInPlace()
    {
        std::optional<AppSection> opened;
        ReleasePageView page(releasesApp(), [&opened](AppSection section) { opened = section; },
                             QStringLiteral("Velmora"));
        page.setData(threeReleases());
        const auto cardOf = [&page](InsightKind kind) -> InsightCard * {
            if (!page.insightRow())
                return nullptr;
            for (InsightCard *card : page.insightRow()->findChildren<InsightCard *>()) {
                if (card->kind() == kind)
                    return card;
            }
            return nullptr;
        };
        const QPointer<InsightCard> best = cardOf(InsightKind::good);
        const QPointer<InsightCard> next = cardOf(InsightKind::doThis);
        QVERIFY(best && next);
        QWidget *row = page.insightRow();
        QVERIFY(cardShows(next, QStringLiteral("Plan the next listing change")));
        // The user tabbed to the next step's button; the headline reads the latest release.
        page.resize(1000, 900);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        const QPointer<DoThisButton> button = next->findChild<DoThisButton *>();
        QVERIFY(button);
        button->button()->setFocus(Qt::TabFocusReason);
        const QPointer<OverviewHeadline> headline = page.findChild<OverviewHeadline *>();
        QVERIFY(headline);
        const OverviewHeadline::Input headlineBefore = headline->input();

        // The subtitle's climb grows, and the latest release's read starts over.
        QJsonObject latest = releaseEventJson(QStringLiteral("2025-03-05"), QStringLiteral("2.3"), QStringLiteral("pending"));
        QJsonObject middle = releaseEventJson(QStringLiteral("2025-02-01"), QStringLiteral("2.2"));
        middle.insert(QStringLiteral("changes"), QJsonArray{test::releasesJson(
            R"({"field":"subtitle","before":"Notes for the field","after":"Daily planner, notes","added":["daily","planner"],"removed":["field"]})")});
        QJsonObject impact = middle.value(QStringLiteral("impact")).toObject();
        QJsonArray keywords = impact.value(QStringLiteral("keywords")).toArray();
        QJsonObject climb = keywords[0].toObject();
        climb.insert(QStringLiteral("after"), QJsonObject{{QStringLiteral("rank"), 2}});
        climb.insert(QStringLiteral("delta"), 10);
        keywords.replace(0, climb);
        impact.insert(QStringLiteral("keywords"), keywords);
        middle.insert(QStringLiteral("impact"), impact);
        QJsonArray events{latest, middle,
                            releaseEventJson(QStringLiteral("2024-12-01"), QStringLiteral("2.1"), QStringLiteral("pending"))};
        page.setData(test::decodedReleases(releasesPayloadJson(events)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(page.insightRow(), row);
        QCOMPARE(cardOf(InsightKind::good), best.data());
        QCOMPARE(cardOf(InsightKind::doThis), next.data());
        QVERIFY(cardShows(best, QStringLiteral("daily planner: #12 to #2 after v2.2, Feb 1")));
        QVERIFY(!cardShows(next, QStringLiteral("Plan the next listing change")));
        QVERIFY(cardShows(next, QStringLiteral("Let v2.3 settle until Mar 19")));
        const auto buttons = next->findChildren<DoThisButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.front(), button.data());
        QCOMPARE(buttons.front()->button()->text(), QStringLiteral("Open Rankings"));
        QVERIFY(button->button()->hasFocus());
        // The headline is fed the latest release's new read in place.
        QCOMPARE(page.findChildren<OverviewHeadline *>(), QList<OverviewHeadline *>{headline.data()});
        QVERIFY(headline->input() != headlineBefore);
        buttons.front()->button()->click();
        QCOMPARE(opened, std::optional<AppSection>(AppSection::rankings));

        // Without a linked word there is no best change; the next step stays.
        climb.insert(QStringLiteral("linkedWords"), QJsonArray{});
        keywords.replace(0, climb);
        impact.insert(QStringLiteral("keywords"), keywords);
        middle.insert(QStringLiteral("impact"), impact);
        events.replace(1, middle);
        page.setData(test::decodedReleases(releasesPayloadJson(events)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!best);
        QCOMPARE(cardOf(InsightKind::doThis), next.data());
    }

    // Without a pick a newer release takes the page; clicking the shown latest release holds it.
    void clickedLatestStaysPicked()
    {
        const QJsonArray a{releaseEventJson(QStringLiteral("2025-03-05"), QStringLiteral("2.3")),
                           releaseEventJson(QStringLiteral("2025-02-01"), QStringLiteral("2.2"))};
        QJsonArray b = a;
        b.prepend(releaseEventJson(QStringLiteral("2025-04-01"), QStringLiteral("2.4")));
        for (const bool clicked : {false, true}) {
            ReleasePageView page(releasesApp(), {}, QStringLiteral("Velmora"));
            page.setData(test::decodedReleases(releasesPayloadJson(a)));
            if (clicked)
                page.strip()->cards()[0]->click();
            page.setData(test::decodedReleases(releasesPayloadJson(b)));
            QCOMPARE(selectedStripLabel(page), clicked ? QStringLiteral("v2.3") : QStringLiteral("v2.4"));
        }
    }

    // On screen a pick swaps the cards at once while the old pair fades out over them, and the rail
    // glides the picked card to its middle.
    void pickOnScreen()
    {
        QJsonArray events;
        for (int i = 0; i < 12; ++i)
            events.append(releaseEventJson(QStringLiteral("2025-%1-10").arg(12 - i, 2, 10, QLatin1Char('0')),
                                           QStringLiteral("3.%1").arg(12 - i)));
        ReleasePageView page(releasesApp(), {}, QStringLiteral("Velmora"));
        page.setData(test::decodedReleases(releasesPayloadJson(events)));
        page.resize(900, 1200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const ChangesCard *before = page.changesCard();

        page.pick(6);
        QCOMPARE(page.pickedIndex(), std::size_t(6));
        QVERIFY(page.changesCard() != before);
        QWidget *host = page.changesCard()->parentWidget();
        const QPointer<QWidget> fade = crossFadeLayer(host);
        QVERIFY(fade);
        QTRY_VERIFY_WITH_TIMEOUT(!fade, 2000);

        auto *scroll = page.strip()->findChild<QScrollArea *>();
        const QWidget *cell = page.strip()->cards()[6]->parentWidget();
        QTRY_COMPARE_WITH_TIMEOUT(scroll->horizontalScrollBar()->value(),
                                  std::clamp(cell->geometry().center().x() - scroll->viewport()->width() / 2, 0,
                                             scroll->horizontalScrollBar()->maximum()),
                                  2000);
        QVERIFY(scroll->horizontalScrollBar()->value() > 0);
    }

    // Two listing changes on one day, neither with a version, are two strip cells: picking the second
    // shows the second change, and a reload keeps it picked.
    void sameDayChangesAreTwoCells()
    {
        const auto listingChange = [](const char *field, const char *before, const char *after) {
            QJsonObject event = releaseEventJson(QStringLiteral("2025-03-05"), std::nullopt);
            event.insert(QStringLiteral("changes"),
                         QJsonArray{QJsonObject{{QStringLiteral("field"), QString::fromLatin1(field)},
                                                {QStringLiteral("before"), QString::fromLatin1(before)},
                                                {QStringLiteral("after"), QString::fromLatin1(after)},
                                                {QStringLiteral("added"), QJsonArray{}},
                                                {QStringLiteral("removed"), QJsonArray{}}}});
            return event;
        };
        const QJsonArray events{listingChange("subtitle", "Notes for the field", "Daily planner for walks"),
                                listingChange("title", "Fieldnotes", "Fieldnotes Journal"),
                                releaseEventJson(QStringLiteral("2025-02-01"), QStringLiteral("2.2"))};
        const ReleasesPayload data = test::decodedReleases(releasesPayloadJson(events));
        ReleasePageView page(releasesApp(), {}, QStringLiteral("Velmora"));
        page.setData(data);
        page.resize(900, 1000);
        page.show();
        const std::vector<StripCard *> cards = page.strip()->cards();
        QCOMPARE(cards.size(), 3);
        QVERIFY(cards[0] != cards[1]);
        const auto afterTexts = [&] {
            QStringList texts;
            for (const SelectableText *line : listingLines(*page.changesCard()))
                texts << line->text();
            return texts;
        };

        QTest::mouseClick(cards[1], Qt::LeftButton);
        QCOMPARE(page.pickedIndex(), std::size_t(1));
        QVERIFY(cards[1]->isSelected() && !cards[0]->isSelected());
        QVERIFY2(afterTexts().contains(QStringLiteral("Fieldnotes Journal")), qPrintable(afterTexts().join(u'|')));
        QVERIFY(!afterTexts().contains(QStringLiteral("Daily planner for walks")));

        QTest::mouseClick(cards[0], Qt::LeftButton);
        QCOMPARE(page.pickedIndex(), std::size_t(0));
        QVERIFY(afterTexts().contains(QStringLiteral("Daily planner for walks")));

        page.pick(1);
        QJsonArray newer = events;
        newer.prepend(releaseEventJson(QStringLiteral("2025-04-01"), QStringLiteral("2.4")));
        page.setData(test::decodedReleases(releasesPayloadJson(newer)));
        QCOMPARE(page.pickedIndex(), std::size_t(2));
        QCOMPARE(page.strip()->cards().size(), 4);
        QVERIFY(page.strip()->cards()[2]->isSelected());
    }

    // Rows whose read states differ in length still line up their Moves and Top 10 columns.
    void allAppsColumnsLineUp()
    {
        TrackedApp other = releasesApp();
        other.id = QStringLiteral("cr");
        other.name = QStringLiteral("Crumbs");
        QHash<QString, ReleasesPayload> data;
        const auto oneRelease = [](const QString &status) {
            return test::decodedReleases(releasesPayloadJson(
                QJsonArray{releaseEventJson(QStringLiteral("2025-03-01"), QStringLiteral("1.0"), status)}));
        };
        data.insert(QStringLiteral("fn"), oneRelease(QStringLiteral("pending")));
        data.insert(QStringLiteral("cr"), oneRelease(QStringLiteral("early")));
        ReleasesAllAppsCards cards({releasesApp(), other}, data, {});
        cards.resize(1100, cards.sizeHint().height());
        cards.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cards));
        QList<int> columns;
        for (const TextLabel *label : cards.findChildren<TextLabel *>()) {
            if (label->text() == QLatin1String("Moves") || label->text() == QLatin1String("Top 10"))
                columns << label->mapTo(&cards, QPoint(0, 0)).x();
        }
        QCOMPARE(columns.size(), 4);
        // The early read's status is wider than the narrowest status column, so unequal columns would show.
        const QList<QWidget *> statuses = cards.findChildren<QWidget *>(QStringLiteral("releasesStatusColumn"));
        QCOMPARE(statuses.size(), 2);
        QVERIFY(statuses.front()->width() > 190);
        std::sort(columns.begin(), columns.end());
        QCOMPARE(columns[0], columns[1]);
        QCOMPARE(columns[2], columns[3]);
    }

    // An app's page keeps every text whole: the strip's count beside its title and the rank moves
    // beside the changes while they fit, and each under the other in a narrow window.
    void releasePageStacksWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("wide") << 1000 << true;
        QTest::newRow("narrow") << 415 << false;
    }

    void releasePageStacksWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        ReleasePageView page(releasesApp(), {}, QStringLiteral("Velmora"));
        page.setData(threeReleases());
        QVERIFY(page.minimumSizeHint().width() <= width);
        page.resize(width, 1600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(cutTexts(page), QStringList());
        const QRect changes = placeIn(page, page.changesCard());
        const QRect moves = placeIn(page, page.movesCard());
        QCOMPARE(moves.left() > changes.right(), beside);
        QCOMPARE(moves.top() > changes.bottom(), !beside);
        const TextLabel *title = nullptr;
        const TextLabel *count = nullptr;
        for (const TextLabel *label : page.strip()->findChildren<TextLabel *>()) {
            if (label->text() == QLatin1String("Every change"))
                title = label;
            else if (label->text().contains(QLatin1String(" changes")))
                count = label;
        }
        QVERIFY(title && count);
        QCOMPARE(placeIn(page, count).top() > placeIn(page, title).bottom(), !beside);
    }

    // Each app's row keeps its name, figures and status whole: beside one another on a wide row, the
    // figures under the app and the status under them on a narrow one.
    void allAppsRowsStackWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("wide") << 1000 << true;
        QTest::newRow("narrow") << 380 << false;
    }

    void allAppsRowsStackWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        QHash<QString, ReleasesPayload> data;
        data.insert(QStringLiteral("fn"), threeReleases());
        ReleasesAllAppsCards cards({releasesApp()}, data, {});
        QVERIFY(cards.minimumSizeHint().width() <= width);
        cards.resize(width, cards.heightForWidth(width));
        cards.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cards));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto *row = cards.findChild<QWidget *>(QStringLiteral("releaseRow-fn"));
        QVERIFY(row);
        QCOMPARE(cutTexts(*row), QStringList());
        const TextLabel *name = nullptr;
        const TextLabel *moves = nullptr;
        for (const TextLabel *label : row->findChildren<TextLabel *>()) {
            if (label->text() == QLatin1String("Fieldnotes"))
                name = label;
            else if (label->text() == QLatin1String("Moves"))
                moves = label;
        }
        QVERIFY(name && moves);
        const QRect status = placeIn(*row, row->findChild<QWidget *>(QStringLiteral("releasesStatusColumn")));
        QCOMPARE(placeIn(*row, moves).top() > placeIn(*row, name).bottom(), !beside);
        QCOMPARE(status.top() > placeIn(*row, moves).bottom(), !beside);
    }

    // The all-apps rows fed again: an equal feed makes and drops nothing; a changed release redraws
    // only its own row's inside, and an app that leaves takes only its row away. The row the user
    // focused is the same button, focused, either way.
    void allAppsRowsKeepWhatTheUserLeft_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("mayGo"); // object names the changed feed may drop widgets under
        const QStringList summary{QStringLiteral("#headlineBlock/"), QStringLiteral("#adviceBlock/")};
        QTest::newRow("another app's latest release changes")
            << QStringLiteral("newer") << (summary + QStringList{QStringLiteral("#releaseRow-cr/")});
        QTest::newRow("another app leaves") << QStringLiteral("leaves") << (summary + QStringList{QStringLiteral("#releaseRow-cr")});
    }

    void allAppsRowsKeepWhatTheUserLeft()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, mayGo);
        TrackedApp other = releasesApp();
        other.id = QStringLiteral("cr");
        other.name = QStringLiteral("Crumbs");
        const auto releasesOn = [](const QString &date, const QString &version, const QString &status) {
            return test::decodedReleases(releasesPayloadJson(QJsonArray{releaseEventJson(date, version, status)}));
        };
        QHash<QString, ReleasesPayload> data;
        data.insert(QStringLiteral("fn"), releasesOn(QStringLiteral("2025-03-01"), QStringLiteral("1.0"), QStringLiteral("pending")));
        data.insert(QStringLiteral("cr"), releasesOn(QStringLiteral("2025-02-20"), QStringLiteral("2.0"), QStringLiteral("early")));
        const QList<TrackedApp> apps{releasesApp(), other};
        ReleasesAllAppsCards cards(apps, data, {});
        cards.resize(1100, 900);
        cards.show();
        cards.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&cards));
        auto *row = cards.findChild<QWidget *>(QStringLiteral("releaseRow-fn"));
        QVERIFY(row);
        const QPointer<QAbstractButton> button = row->findChild<QAbstractButton *>();
        button->setFocus();
        QVERIFY(button->hasFocus());

        test::WidgetCensus census(&cards);
        cards.setData(apps, data);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(census.born(), QStringList());

        QList<TrackedApp> nextApps = apps;
        if (change == QLatin1String("leaves")) {
            nextApps.removeLast();
            data.remove(QStringLiteral("cr"));
        } else {
            data.insert(QStringLiteral("cr"), releasesOn(QStringLiteral("2025-03-08"), QStringLiteral("2.1"), QStringLiteral("ready")));
        }
        cards.setData(nextApps, data);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!census.gone().isEmpty());
        QCOMPARE(census.goneOutside(mayGo), QStringList());
        QVERIFY(button);
        QCOMPARE(cards.findChild<QWidget *>(QStringLiteral("releaseRow-fn"))->findChild<QAbstractButton *>(), button.data());
        QVERIFY(button->hasFocus());
        QCOMPARE(cards.findChild<QWidget *>(QStringLiteral("releaseRow-cr")) != nullptr, change != QLatin1String("leaves"));
    }

    // More than eight moves show eight with "All N"; the link shows them all, then "Fewer".
    void rankMovesCap()
    {
        ChangeEvent event = threeReleases().events.front();
        event.impact.keywords.clear();
        for (int i = 0; i < 12; ++i) {
            KeywordImpact keyword;
            keyword.keywordId = keyword.term = QStringLiteral("k%1").arg(i);
            keyword.movement = QStringLiteral("up");
            keyword.delta = i + 1;
            event.impact.keywords.push_back(keyword);
        }
        RankMovesCard card(event);
        QCOMPARE(card.shownRows(), 8);
        QCOMPARE(card.toggle()->text(), QStringLiteral("All 12"));
        card.toggle()->click();
        QCOMPARE(card.shownRows(), 12);
        QCOMPARE(card.toggle()->text(), QStringLiteral("Fewer"));

        // On screen the rows change at once and the card's height follows, then sizes freely again.
        card.resize(420, card.sizeHint().height());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const int tall = card.sizeHint().height();
        card.toggle()->click();
        QCOMPARE(card.shownRows(), 8);
        QCOMPARE(card.sizeHint().height(), tall);
        QTRY_VERIFY_WITH_TIMEOUT(card.sizeHint().height() < tall, 2000);
        event.impact.keywords.resize(8);
        QVERIFY(!RankMovesCard(event).toggle());
    }
};

VELMORA_TEST_MAIN(tst_ReleasesWidgets)
#include "tst_ReleasesWidgets.moc"

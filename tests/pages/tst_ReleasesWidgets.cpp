#include "ReleasesFixture.h"
#include "design/Buttons.h"
#include "design/CrossFade.h"
#include "design/InsightCard.h"
#include "design/TextLabel.h"
#include "pages/releases/ReleaseCards.h"
#include "pages/releases/ReleasePage.h"
#include "pages/releases/ReleasesAllApps.h"
#include "pages/releases/ReleaseRows.h"
#include "pages/releases/VersionStrip.h"
#include "support/TestMain.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QTest>

using namespace velmora;
using namespace velmora::releases;
using test::releaseEventJson;
using test::releasesPayloadJson;

namespace {

TrackedApp releasesApp(bool competitor = false)
{
    TrackedApp app;
    app.id = QStringLiteral("fn");
    app.name = QStringLiteral("Fieldnotes");
    app.isCompetitor = competitor;
    return app;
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

    // A competitor gets no keywords-field row and no next step; an own app gets both.
    void competitorPage()
    {
        for (const bool competitor : {false, true}) {
            ReleasePageView page(releasesApp(competitor), {}, QStringLiteral("Velmora"));
            page.setData(threeReleases(competitor));
            QCOMPARE(page.changesCard()->findChildren<KeywordsFieldRow *>().isEmpty(), competitor);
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

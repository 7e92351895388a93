/*
 * Renders the rankings page with canned service answers and saves pictures of it, once per
 * appearance row. Each shot builds its own RankingsFixture, registers the replies before f.make
 * creates the page, switches mode or competitor, waits until the content is shown, and only then
 * sizes and saves. One test saves the whole page in four arrangements, the other only the card of
 * a single app whose baseline was swapped by comparedWith. The pictures are written, not compared,
 * so the checks that can fail here are the waits.
 */
#include "RankingsFixture.h"
#include "support/FixtureLoader.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace velmora;
using namespace velmora::rankings;
using namespace velmora::test;

namespace rankings_gallery {

// The one-app payloads compared with the middle day (so that day's column is the compared one), or,
// for the chart, with each search's best rank.
QByteArray comparedWith(const QJsonObject &against, bool wholeRankings)
{
    // toObject returns a copy, so the changed compare block has to be inserted back into the
    // payload. Without that second insert the whole-rankings answer would still carry the old
    // baseline.
    QJsonObject payload = QJsonDocument::fromJson(rankingsPayload("k")).object();
    QJsonObject compare = payload.value(QStringLiteral("compare")).toObject();
    compare.insert(QStringLiteral("against"), against);
    payload.insert(QStringLiteral("compare"), compare);
    // The rankings path gets the full payload, while the compare path gets the compare block
    // alone.
    return QJsonDocument(wholeRankings ? payload : compare).toJson(QJsonDocument::Compact);
}

const QJsonObject kYesterday { { QStringLiteral("key"), QStringLiteral("day") }, { QStringLiteral("label"), QStringLiteral("Yesterday") },
                               { QStringLiteral("kind"), QStringLiteral("time") }, { QStringLiteral("date"), QStringLiteral("2025-03-04") } };
const QJsonObject kBest { { QStringLiteral("key"), QStringLiteral("best") }, { QStringLiteral("label"), QStringLiteral("Best") },
                          { QStringLiteral("kind"), QStringLiteral("best") } };

} // namespace rankings_gallery

class tst_RankingsGallery : public QObject
{
    Q_OBJECT

private slots:
    // Dates and numbers in the pictures follow the default locale, so it is fixed before each test
    // function.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void page_data() { addAppearanceRows(); }
    void page()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        struct Shot
        {
            const char *name;
            int apps;
            bool competitor;
            bool chart;
        };
        for (const Shot &shot : { Shot { "rankings-table", 1, false, false }, Shot { "rankings-allapps", 2, false, false },
                                  Shot { "rankings-competitor", 1, true, false }, Shot { "rankings-chart", 2, false, true } }) {
            RankingsFixture f;
            if (shot.competitor) {
                // With a competitor asked for, the answer carries its ranks.
                f.fake.on("GET", RankingsFixture::path("a1", "compare"), FakeReply::json(comparePayload("k")));
                // The reply is chosen per request: the page first asks without a competitor and
                // asks again once one is picked, and only the second target contains
                // "competitor=".
                f.fake.on("GET", RankingsFixture::path("a1", "rankings"), [](const RecordedRequest &request) {
                    return FakeReply::json(request.target.contains("competitor=") ? rankingsWithRivalPayload("k") : rankingsPayload("k"));
                });
            } else {
                f.serve("a1", "k");
            }
            // Registered in every shot, though only the shots with two apps track a2.
            f.serve("a2", "m");
            QList<TrackedApp> apps { trackedApp("a1", "Focus: Habit Tracker") };
            if (shot.apps == 2)
                apps << trackedApp("a2", "Notes");
            RankingsSection &page = f.make(apps);
            if (shot.chart)
                page.setMode(RankingsMode::chart);
            QTRY_VERIFY(f.contentShown());
            if (shot.competitor) {
                // The choices arrive with the first answer, so the rival can be picked only after
                // they are filled.
                QTRY_VERIFY(!page.competitorChoices().isEmpty());
                page.setCompareId(QStringLiteral("rival"));
                // The page shown before keeps showing until the rival's answer lands: wait for the duel.
                QTRY_VERIFY(page.findChild<QWidget *>(QStringLiteral("headToHead")));
            }
            QTest::qWait(200);
            // The height is read once the last answer's layout requests have climbed to the page.
            for (int turn = 0; turn < 3; ++turn)
                QCoreApplication::processEvents();
            // The height follows the content, so it is set last, with 40 pixels to spare.
            page.resize(1100, page.sizeHint().height() + 40);
            saveToGallery(page, QString::fromLatin1(shot.name) + suffix);
        }
    }

    // The card of one app: the table with its compared day, and the chart against each search's best
    // with its legend.
    void comparedCard_data() { addAppearanceRows(); }
    void comparedCard()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        for (const bool chart : { false, true }) {
            RankingsFixture f;
            f.fake.on("GET", RankingsFixture::path("a1", "rankings"), FakeReply::json(rankings_gallery::comparedWith(rankings_gallery::kYesterday, true)));
            f.fake.on("GET", RankingsFixture::path("a1", "compare"), FakeReply::json(rankings_gallery::comparedWith(rankings_gallery::kBest, false)));
            RankingsSection &page = f.make({ trackedApp("a1", "Focus: Habit Tracker") });
            if (chart)
                page.setMode(RankingsMode::chart);
            QTRY_VERIFY(f.contentShown());
            QTest::qWait(200);
            // The loader's parent is the card, and only that widget is saved. The page around it
            // is still resized, because the card takes its width from the page's layout.
            QWidget *card = page.loader()->parentWidget();
            page.resize(900, page.sizeHint().height() + 40);
            saveToGallery(*card, (chart ? QStringLiteral("rankings-chart-best") : QStringLiteral("rankings-compared-day")) + suffix);
        }
    }
};

VELMORA_TEST_MAIN(tst_RankingsGallery)
#include "tst_RankingsGallery.moc"

#include "RankingsFixture.h"
#include "support/FixtureLoader.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::rankings;
using namespace velmora::test;

class tst_RankingsGallery : public QObject
{
    Q_OBJECT

private slots:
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
                f.fake.on("GET", RankingsFixture::path("a1", "rankings"), [](const RecordedRequest &request) {
                    return FakeReply::json(request.target.contains("competitor=") ? rankingsWithRivalPayload("k") : rankingsPayload("k"));
                });
            } else {
                f.serve("a1", "k");
            }
            f.serve("a2", "m");
            QList<TrackedApp> apps { trackedApp("a1", "Focus: Habit Tracker") };
            if (shot.apps == 2)
                apps << trackedApp("a2", "Notes");
            RankingsSection &page = f.make(apps);
            if (shot.chart)
                page.setMode(RankingsMode::chart);
            QTRY_VERIFY(f.contentShown());
            if (shot.competitor) {
                QTRY_VERIFY(!page.competitorChoices().isEmpty());
                page.setCompareId(QStringLiteral("rival"));
                QTRY_VERIFY(f.contentShown());
            }
            QTest::qWait(200);
            page.resize(1100, page.sizeHint().height() + 40);
            saveToGallery(page, QString::fromLatin1(shot.name) + suffix);
        }
    }
};

VELMORA_TEST_MAIN(tst_RankingsGallery)
#include "tst_RankingsGallery.moc"

/*
 * Renders the opportunities page body with sample data and saves each result as a gallery image,
 * with no comparison of pixels. The payload builder derives each row's verdict, rank, coverage and
 * demand from the row's index plus a shift, so one short term list shows many states and two apps
 * differ from each other. For each appearance row, body() draws the page once with one app and
 * once with two.
 */
#include "pages/opportunities/OpportunitiesBody.h"
#include "OpportunitiesFixture.h"
#include "support/FixtureLoader.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::opportunities;
using namespace velmora::test;

namespace oppgallery {

// Searches of every verdict with varied evidence, and rival moves of every kind.
OpportunitiesPayload galleryPayload(const QStringList &terms, int shift, const QString &country)
{
    static const QStringList verdicts{QStringLiteral("opportunity"), QStringLiteral("opportunity"), QStringLiteral("hold"),
                                      QStringLiteral("incumbents"), QStringLiteral("opportunity"), QStringLiteral("crowded"),
                                      QStringLiteral("no_demand"), QStringLiteral("pending"), QStringLiteral("other_language")};
    QJsonArray rows;
    for (int i = 0; i < terms.size(); ++i) {
        // The shift moves the whole pattern along. With shift 1 and nine terms, k runs from 1 to
        // 9, so each of the nine verdict entries is used once.
        const int k = i + shift;
        QJsonObject row = oppRowJson(QStringLiteral("k%1").arg(i), terms.at(i), verdicts.at(k % verdicts.size()), 0.95 - i * 0.03);
        // Ranks stay between 4 and 43: k = 6 gives 4 + 42 % 40 = 6.
        row.insert(QStringLiteral("rank"), 4 + (k * 7) % 40);
        if (k % 3 == 0)
            row.remove(QStringLiteral("recentRank"));
        row.insert(QStringLiteral("coverage"), k % 4);
        row.insert(QStringLiteral("missing"), QJsonArray{QStringLiteral("planner"), QStringLiteral("daily"), QStringLiteral("goals"),
                                                         QStringLiteral("streak")});
        row.insert(QStringLiteral("exactRivals"), k % 5);
        if (k % 5 == 1)
            row.insert(QStringLiteral("demand"), oppJson(R"({"checkedAt":"2026-03-05","lastHit":{"typedPct":80,"prefix":"stre","position":4,"checkedAt":"2026-02-10"}})"));
        if (k % 5 == 2)
            row.insert(QStringLiteral("demand"), oppJson(R"({"typedPct":55,"position":3,"level":4,"checkedAt":"2026-03-05"})"));
        // Rows with k = 3 or 10 lose their demand entirely. Neither was given a replacement above,
        // since 3 % 5 is 3 and 10 % 5 is 0.
        if (k % 7 == 3)
            row.remove(QStringLiteral("demand"));
        rows.append(row);
    }
    QJsonArray moves;
    const QStringList kinds{QStringLiteral("overtook"), QStringLiteral("entered_top5"), QStringLiteral("renamed"),
                            QStringLiteral("new_version"), QStringLiteral("overtook")};
    for (int i = 0; i < 10; ++i) {
        // The day is padded to two digits, so i = 9 gives 2026-03-03.
        QJsonObject move = oppMoveJson(kinds.at((i + shift) % kinds.size()), QStringLiteral("2026-03-%1").arg(12 - i, 2, 10, QLatin1Char('0')),
                                       100 + i % 4, i % 3 != 2);
        // Index 4 is an overtook move for shift 0 and shift 1 alike, because the kinds list starts
        // and ends with it. The second passer has no name on purpose, to show that state too.
        if (i == 4)
            move.insert(QStringLiteral("passedBy"), QJsonArray{oppJson(R"({"name":"Streaks","pos":3})"), oppJson(R"({"pos":5})")});
        if (i == 2)
            move.insert(QStringLiteral("before"), QStringLiteral("Old Name: Habits"));
        if (i == 3)
            move.insert(QStringLiteral("after"), QStringLiteral("4.2"));
        moves.append(move);
    }
    return loadFixture<OpportunitiesPayload>(QJsonValue(oppPayloadJson(rows, moves, country)));
}

} // namespace oppgallery

class tst_OpportunitiesGallery : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void body_data() { addAppearanceRows(); }

    void body()
    {
        using namespace oppgallery;
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        QStringList terms;
        for (const char *term : {"habit tracker", "daily planner", "routine", "streak app", "habit builder", "goal tracker",
                                 "mood journal", "self care", "gewohnheiten", "morning routine", "focus timer",
                                 "productivity planner", "water reminder", "to do list with a very long name that wraps"})
            terms.append(QString::fromLatin1(term));
        const QList<TrackedApp> apps{trackedApp("a1", "Studio: Habitat"), trackedApp("a2", "Drift")};
        for (int count : {1, 2}) {
            QHash<QString, OpportunitiesPayload> all{{QStringLiteral("a1"), galleryPayload(terms, 0, QStringLiteral("us"))}};
            if (count == 2)
                all.insert(QStringLiteral("a2"), galleryPayload(terms.mid(0, 9), 1, QStringLiteral("gb")));
            OpportunitiesBody body({});
            body.setInput({ apps.mid(0, count), all, OppViewState{} });
            body.resize(1180, 900);
            // The width is set first, so the size hint is read at 1180 pixels and the window then
            // grows to the full height.
            body.resize(1180, body.sizeHint().height());
            body.show();
            // The window must be on screen before its image is saved.
            QVERIFY(QTest::qWaitForWindowExposed(&body));
            saveToGallery(body, QStringLiteral("opportunities-%1app").arg(count) + suffix);
        }
    }
};

VELMORA_TEST_MAIN(tst_OpportunitiesGallery)
#include "tst_OpportunitiesGallery.moc"

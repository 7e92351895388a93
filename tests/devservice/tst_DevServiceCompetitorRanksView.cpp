#include "DemoClient.h"
#include "pages/rankings/RankCompareData.h"
#include "pages/rankings/RankingsData.h"
#include "platform/Json.h"
#include "support/TestMain.h"

#include <QDate>
#include <QTest>

#include <algorithm>

using namespace velmora;
using namespace velmora::rankings;

namespace competitorranksview {

QString yesterdayText()
{
    return QDate::currentDate().addDays(-1).toString(Qt::ISODate);
}

QStringList searchTerms(const QList<dev::DemoKeyword> &keywords)
{
    QStringList terms;
    for (const dev::DemoKeyword &keyword : keywords)
        terms.append(keyword.term);
    return terms;
}

QStringList rowTerms(const RankingsData &data)
{
    QStringList terms;
    for (const RankingsData::Row &row : data.rows)
        terms.append(row.term);
    return terms;
}

bool ranksSomewhere(const RankingsData &data)
{
    return std::any_of(data.rows.cbegin(), data.rows.cend(), [](const RankingsData::Row &row) {
        return std::any_of(row.ranksByDate.cbegin(), row.ranksByDate.cend(), [](const std::optional<qint64> &rank) { return rank.has_value(); });
    });
}

} // namespace competitorranksview

using namespace competitorranksview;

// A competitor's Rankings page asks the "rankings" and "compare" views with the competitor's id: the
// service answers with the competitor's ranks on the searches of the own app it competes with.
class TestDevServiceCompetitorRanksView : public QObject
{
    Q_OBJECT

private slots:
    void competitorRanksOnOwnSearches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("minColumns");
        QTest::newRow("days") << QStringLiteral("window=30d") << 30;
        QTest::newRow("weeks") << QStringLiteral("group=week") << 13;
        QTest::newRow("months") << QStringLiteral("group=month") << 12;
    }
    void competitorRanksOnOwnSearches()
    {
        QFETCH(QString, query);
        QFETCH(int, minColumns);
        test::DemoClient demo;
        const dev::DemoAccount account = demo.service.account();
        qsizetype competitors = 0;
        for (const dev::TrackedDemoApp &rival : account.apps) {
            if (!rival.competitor)
                continue;
            ++competitors;
            const QList<dev::DemoKeyword> searches = account.keywordsOf(rival.competesWith);
            QVERIFY(!searches.isEmpty());
            const auto data = decodeJson<RankingsData>(demo.view(rival.id, QStringLiteral("rankings"), query).body);
            QVERIFY2(data, qPrintable(data ? QString() : data.error().text()));
            QCOMPARE(rowTerms(*data), searchTerms(searches));
            QVERIFY2(ranksSomewhere(*data), qPrintable(rival.app.name));
            QVERIFY(data->dates.size() >= minColumns);
            QVERIFY(data->dates.last() <= yesterdayText());
            // Nothing to star, no rival of a rival, no posts of someone else's.
            for (const RankingsData::Row &row : data->rows)
                QVERIFY(!row.isStarred());
            QVERIFY(!data->competitors || data->competitors->isEmpty());
            QVERIFY(!data->postsByDate || data->postsByDate->isEmpty());
            QVERIFY(data->compare);
            QCOMPARE(data->compare->moves.compared, qint64(searches.size()));
        }
        QVERIFY(competitors > 0);
    }

    // The competitor's own page shows the same ranks as the head-to-head on its own app's page.
    void sameRanksAsHeadToHead()
    {
        test::DemoClient demo;
        const dev::DemoAccount account = demo.service.account();
        const auto rival = std::find_if(account.apps.cbegin(), account.apps.cend(), [](const dev::TrackedDemoApp &a) { return a.competitor; });
        QVERIFY(rival != account.apps.cend());
        const QString window = QStringLiteral("window=30d");
        const auto theirs = decodeJson<RankingsData>(demo.view(rival->id, QStringLiteral("rankings"), window).body);
        const auto duel = decodeJson<RankingsData>(
            demo.view(rival->competesWith, QStringLiteral("rankings"), window + QStringLiteral("&competitor=") + rival->id).body);
        QVERIFY(theirs && duel);
        QCOMPARE(theirs->dates, duel->dates);
        QCOMPARE(theirs->rows.size(), duel->rows.size());
        for (qsizetype i = 0; i < theirs->rows.size(); ++i) {
            const RankingsData::Row &mine = duel->rows.at(i);
            QCOMPARE(theirs->rows.at(i).keywordId, mine.keywordId);
            QVERIFY(mine.competitorRanksByDate);
            for (const QString &date : theirs->dates)
                QCOMPARE(theirs->rows.at(i).ranksByDate.value(date), mine.competitorRanksByDate->value(date));
        }
    }

    void compareCountsOwnSearches()
    {
        test::DemoClient demo;
        const dev::DemoAccount account = demo.service.account();
        for (const dev::TrackedDemoApp &rival : account.apps) {
            if (!rival.competitor)
                continue;
            const auto compare = decodeJson<RankCompareData>(demo.view(rival.id, QStringLiteral("compare"), QStringLiteral("against=month")).body);
            QVERIFY2(compare, qPrintable(compare ? QString() : compare.error().text()));
            QCOMPARE(compare->against->key, QStringLiteral("month"));
            QCOMPARE(compare->ranks->size(), account.keywordsOf(rival.competesWith).size());
        }
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDevServiceCompetitorRanksView)
#include "tst_DevServiceCompetitorRanksView.moc"

// Every page reads the service's days through the one reader, each with its own rule: strictly (a real
// calendar day or a dash), leniently with a calendar (a day past a month's end runs on into the next),
// or as parts without a calendar (the numbers as sent, the month checked). One row per caller, so a
// change to the shared reader cannot change what a page shows unseen.
#include "CompetitorsFixtures.h"
#include "pages/allappsoverview/AllAppsOverviewModel.h"
#include "pages/competitors/CompetitorsModel.h"
#include "pages/competitors/CompetitorsSection.h"
#include "pages/shared/overview/AppOverviewModel.h"
#include "pages/shared/overview/MoneyRowModel.h"
#include "pages/shared/overview/OverTimeTexts.h"
#include "pages/shared/overview/YesterdayModel.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/top10/ColumnHeader.h"
#include "design/InsightCard.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

#include <functional>

using namespace velmora;
using namespace velmora::test;
using namespace Qt::StringLiterals;

namespace {

using DayCaller = std::function<QString(const QString &day)>;

// The detail of the competitors page's "Rival update" card, for an overview whose one update ships
// on `day`.
QString rivalUpdateDetail(const QString &day)
{
    QByteArray overview = kCompetitorsOverview;
    overview.replace(QByteArray("\"on\": \"2025-03-07\""), QByteArray(QByteArray("\"on\": \"") + day.toUtf8() + QByteArray("\"")));
    CompetitorsFixture f(overview);
    if (!f.load())
        return u"(no overview)"_s;
    PageTarget target;
    target.section = AppSection::competitors;
    target.apps = { *f.store->app(u"a"_s) };
    PageFeed feed;
    feed.ownApps = f.store->ownApps();
    competitors::CompetitorsSection page(f.context(), target, feed);
    for (const InsightCard *card : page.findChildren<InsightCard *>()) {
        if (card->input().label == u"Rival update"_s)
            return card->input().detail.value_or(QString());
    }
    return u"(no card)"_s;
}

} // namespace

Q_DECLARE_METATYPE(DayCaller)

class tst_DayReadings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each caller on a real day, on a day past the month's end and on month 13.
    void eachCallerReadsByItsRule_data()
    {
        QTest::addColumn<DayCaller>("caller");
        QTest::addColumn<QString>("realDay");
        QTest::addColumn<QString>("pastMonthEnd");
        QTest::addColumn<QString>("month13");

        // Parts without a calendar, the text as it is when they do not make a day.
        QTest::newRow("competitors: rival card's release line")
            << DayCaller([](const QString &day) { return competitors::shippedText({ u"2.1"_s, day }); })
            << u"Shipped v2.1 on Mar 7"_s << u"Shipped v2.1 on Feb 30"_s << u"Shipped v2.1 on 2025-13-01"_s;
        QTest::newRow("competitors: Rival update") << DayCaller(rivalUpdateDetail) << u"Shipped Mar 7"_s << u"Shipped Feb 30"_s
                                                   << u"Shipped 2025-13-01"_s;

        // Parts without a calendar, a dash when they do not make a day.
        QTest::newRow("over time: edge label") << DayCaller([](const QString &day) { return overview::OverTimeTexts::edgeLabel(day); })
                                               << u"Mar 7"_s << u"Feb 30"_s << u"\u2013"_s;
        QTest::newRow("money row: end label") << DayCaller([](const QString &day) { return overview::moneyEndLabel(day); }) << u"Mar 7"_s
                                              << u"Feb 30"_s << u"\u2013"_s;
        QTest::newRow("yesterday row: date line") << DayCaller([](const QString &day) {
            overview::DayGlance glance;
            glance.date = day;
            return overview::yesterday::dateLine(glance).section(u", "_s, 1);
        }) << u"Mar 7 \u00B7 vs last Fri"_s << u"Feb 30 \u00B7 vs last Sun"_s << u"\u2013 \u00B7 vs last Thu"_s;
        QTest::newRow("all apps: what moved, a release") << DayCaller([](const QString &day) {
            overview::HomeData::ChangeItem item;
            item.kind = u"release"_s;
            item.version = u"2.1"_s;
            item.on = day;
            return allappsoverview::changeReleaseText(item);
        }) << u"Version 2.1 shipped Mar 7"_s << u"Version 2.1 shipped Feb 30"_s << u"Version 2.1 shipped \u2013"_s;
        QTest::newRow("app overview: release card") << DayCaller([](const QString &day) {
            return overview::releaseCardTexts({ u"2.1"_s, day, false }, std::nullopt, nullptr).line1;
        }) << u"Version 2.1, Mar 7"_s << u"Version 2.1, Feb 30"_s << u"Version 2.1, \u2013"_s;

        // Strict: a real calendar day or a dash.
        QTest::newRow("top 10: column header") << DayCaller([](const QString &day) {
            top10::ReleaseColumn column;
            column.date = day;
            return top10::columnDateText(column);
        }) << u"Mar 7"_s << u"\u2013"_s << u"\u2013"_s;

        // Lenient with a calendar: the numbers run on into the next month or year.
        QTest::newRow("revenue: recurring change since") << DayCaller([](const QString &day) {
            RevenueData data;
            RevRange range;
            range.from = day;
            range.mrrAtStart = 100;
            data.range = range;
            data.recurring.monthly = 150;
            const auto change = paying::mrrChange(data);
            return change ? change->text.section(u"since "_s, 1) : QString();
        }) << u"Mar 7"_s << u"Mar 2"_s << u"Jan 1"_s;
    }
    void eachCallerReadsByItsRule()
    {
        QFETCH(DayCaller, caller);
        QTEST(caller(u"2025-03-07"_s), "realDay");
        QTEST(caller(u"2025-02-30"_s), "pastMonthEnd");
        QTEST(caller(u"2025-13-01"_s), "month13");
    }
};

VELMORA_TEST_MAIN(tst_DayReadings)
#include "tst_DayReadings.moc"

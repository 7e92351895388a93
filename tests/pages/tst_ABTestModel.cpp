/*
 * Checks how an A/B test's state and dates turn into a phase, a day count, a sort order and the
 * short texts and addresses shown for it. Small builders make tests whose dates are offsets from
 * one fixed instant, and that instant is passed into the calls that depend on the time, so results
 * don't vary with the clock. Table slots list inputs with expected outputs, and the slot of the
 * same name without `_data` runs once for each row. The slots share no changing state, so they can
 * run alone or in any order.
 */
#include "pages/abtests/ABTest.h"
#include "pages/abtests/ABTestOrder.h"
#include "pages/abtests/ABTexts.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;
using namespace velmora::abtests;

namespace {

// Offsets in the tables below are seconds from this instant. Moving it leaves the offset rows
// valid, since they depend on distance and not on the calendar.
const QDateTime kNow(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);

// An invalid QVariant stands for a missing date. Zero is a real value here and means exactly
// `kNow`, which the boundary rows rely on.
std::optional<QDateTime> at(const QVariant &offsetSeconds)
{
    if (!offsetSeconds.isValid())
        return std::nullopt;
    return kNow.addSecs(offsetSeconds.toLongLong());
}

// The app id "a1" has to match the tracked apps built in `appStoreConnectAddresses` and
// `metaLineParts`, which look the test's app up by it.
ABTest testWith(const QString &state, const QVariant &start, const QVariant &end)
{
    ABTest test;
    test.id = QStringLiteral("e1");
    test.appId = QStringLiteral("a1");
    test.name = QStringLiteral("Icons");
    test.state = state;
    test.startDate = at(start);
    test.endDate = at(end);
    return test;
}

constexpr qint64 kDay = 86'400;

// Gives each test its own id, because the ordering slot compares lists by id alone.
ABTest named(const QString &id, const QString &state, const QVariant &start, const QVariant &end)
{
    ABTest test = testWith(state, start, end);
    test.id = id;
    return test;
}

QStringList ids(const QList<ABTest> &tests)
{
    QStringList out;
    for (const ABTest &test : tests)
        out.append(test.id);
    return out;
}

} // namespace

// Qt Test runs the private slots. A `_data` slot must add columns with the same names and types
// that its partner fetches, or the fetch fails when the test runs.
class tst_ABTestModel : public QObject
{
    Q_OBJECT

private slots:
    // The `phase` column holds the enum's integer value: 0 is running, 1 waiting for review, 2 not
    // started (draft, approved or rejected), 3 finished. Reordering the enum breaks these rows.
    void phaseLabelAndColour_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colour");
        const QVariant none;
        // A final state beats the dates: the end is still a day ahead, yet the test counts as
        // finished.
        QTest::newRow("stopped before its end") << u"STOPPED"_s << QVariant(-kDay) << QVariant(kDay) << 3 << u"Stopped"_s << u"muted"_s;
        QTest::newRow("completed") << u"COMPLETED"_s << none << none << 3 << u"Completed"_s << u"muted"_s;
        QTest::newRow("approved, start ahead") << u"APPROVED"_s << QVariant(kDay) << none << 2 << u"Approved"_s << u"accent"_s;
        QTest::newRow("approved, started") << u"APPROVED"_s << QVariant(-kDay) << none << 0 << u"Running"_s << u"good"_s;
        QTest::newRow("accepted, no dates") << u"ACCEPTED"_s << none << none << 2 << u"Approved"_s << u"accent"_s;
        // The end passed one second ago, but a rejected test stays in phase 2 and doesn't move to
        // finished.
        QTest::newRow("rejected whatever the dates") << u"REJECTED"_s << QVariant(-kDay) << QVariant(-1) << 2 << u"Rejected"_s << u"bad"_s;
        QTest::newRow("prepare for submission") << u"PREPARE_FOR_SUBMISSION"_s << none << none << 2 << u"Draft"_s << u"accent"_s;
        // With an empty state the dates decide: an end in the past means completed, and the next
        // row shows that no dates at all means draft.
        QTest::newRow("empty state, all past") << u""_s << QVariant(-2 * kDay) << QVariant(-kDay) << 3 << u"Completed"_s << u"muted"_s;
        QTest::newRow("empty state, no dates") << u""_s << none << none << 2 << u"Draft"_s << u"accent"_s;
        // Review states also outrank dates, so neither a past end here nor a past start in the
        // next row moves the test on.
        QTest::newRow("in review after its end") << u"IN_REVIEW"_s << QVariant(-2 * kDay) << QVariant(-kDay) << 1 << u"Waiting for review"_s << u"warn"_s;
        QTest::newRow("ready for review after start") << u"READY_FOR_REVIEW"_s << QVariant(-kDay) << none << 1 << u"Waiting for review"_s << u"warn"_s;
        // Both limits are inclusive: an end equal to now has already ended, and a start equal to
        // now has already begun.
        QTest::newRow("end equals now") << u"APPROVED"_s << QVariant(-kDay) << QVariant(0) << 3 << u"Completed"_s << u"muted"_s;
        QTest::newRow("start equals now") << u"APPROVED"_s << QVariant(0) << QVariant(kDay) << 0 << u"Running"_s << u"good"_s;
        // Lower case doesn't match "COMPLETED", so the state counts as unknown, and with a start
        // still ahead the result is a draft.
        QTest::newRow("state compared exactly") << u"completed"_s << QVariant(kDay) << none << 2 << u"Draft"_s << u"accent"_s;
    }

    void phaseLabelAndColour()
    {
        QFETCH(QString, state);
        QFETCH(QVariant, start);
        QFETCH(QVariant, end);
        QFETCH(int, phase);
        QFETCH(QString, label);
        QFETCH(QString, colour);
        const ABTest test = testWith(state, start, end);
        QCOMPARE(int(test.phase(kNow)), phase);
        QCOMPARE(test.phaseLabel(kNow), label);
        // The table carries colours as plain names, and this map turns them into the real ones. A
        // new name in the table needs an entry here, since `value` returns a default colour for an
        // unknown key.
        const QMap<QString, DynamicColor> colours { { u"muted"_s, RDColor::muted }, { u"accent"_s, RDColor::accent },
            { u"good"_s, RDColor::good }, { u"bad"_s, RDColor::bad }, { u"warn"_s, RDColor::warn } };
        QVERIFY(test.phaseColor(kNow) == colours.value(colour));
    }

    // The day number is the count of whole days elapsed plus one: 36 hours is 1.5 days, so day 2.
    // The planned length is the distance from start to end rounded to the nearest day, at least 1,
    // and 90 when either date is missing.
    void dayNumberAndPlannedLength_data()
    {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<QVariant>("day");
        QTest::addColumn<qint64>("planned");
        const QVariant none;
        QTest::newRow("starts now") << QVariant(0) << none << QVariant(1) << qint64(90);
        QTest::newRow("one second short of a day") << QVariant(-(kDay - 1)) << none << QVariant(1) << qint64(90);
        QTest::newRow("exactly a day") << QVariant(-kDay) << none << QVariant(2) << qint64(90);
        QTest::newRow("36 hours") << QVariant(-36 * 3600) << none << QVariant(2) << qint64(90);
        // Counting stops at the end date: 10 full days ran, so the day is 11, although 30 days
        // have passed since the start.
        QTest::newRow("ended after 10 of 30 days") << QVariant(-30 * kDay) << QVariant(-20 * kDay) << QVariant(11) << qint64(10);
        QTest::newRow("no start") << none << QVariant(kDay) << none << qint64(90);
        QTest::newRow("starts tomorrow") << QVariant(kDay) << QVariant(3 * kDay) << none << qint64(2);
        // `27 * kDay / 2` is whole-number arithmetic and gives exactly 13.5 days, so the row sits
        // right on the rounding limit.
        QTest::newRow("13.5 days rounds up") << QVariant(-kDay) << QVariant(-kDay + 27 * kDay / 2) << QVariant(2) << qint64(14);
        QTest::newRow("13.49 days rounds down") << QVariant(-kDay) << QVariant(-kDay + qint64(13.49 * kDay)) << QVariant(2) << qint64(13);
        // A quarter of a day would round to 0, so the lower limit of 1 applies. The next row
        // reaches the same limit with a negative length.
        QTest::newRow("six hours plans a day") << QVariant(-kDay) << QVariant(-kDay + 6 * 3600) << QVariant(1) << qint64(1);
        QTest::newRow("end before start") << QVariant(-kDay) << QVariant(-2 * kDay) << QVariant(1) << qint64(1);
    }

    void dayNumberAndPlannedLength()
    {
        QFETCH(QVariant, start);
        QFETCH(QVariant, end);
        QFETCH(QVariant, day);
        QFETCH(qint64, planned);
        const ABTest test = testWith(QString(), start, end);
        const std::optional<qint64> expected = day.isValid() ? std::optional<qint64>(day.toLongLong()) : std::nullopt;
        QCOMPARE(test.dayNumber(kNow), expected);
        QCOMPARE(test.plannedDays(), planned);
    }

    // Days are cut at Pacific midnight, eight hours behind UTC on these dates. 05:00 UTC on 1
    // March is 21:00 on 29 February, and 07:30 UTC on 5 March is 23:30 on 4 March.
    void dayRangeUsesPacificDays()
    {
        ABTest test;
        test.startDate = QDateTime(QDate(2024, 3, 1), QTime(5, 0), Qt::UTC);
        const QDateTime now(QDate(2024, 3, 5), QTime(7, 30), Qt::UTC);
        QCOMPARE(test.dayRange(now), (std::pair { QStringLiteral("2024-02-29"), QStringLiteral("2024-03-04") }));
        // With an end date, the range closes at the earlier of the end and now; here that is noon
        // Pacific on 3 March.
        test.endDate = QDateTime(QDate(2024, 3, 3), QTime(20, 0), Qt::UTC);
        QCOMPARE(test.dayRange(now)->second, QStringLiteral("2024-03-03"));
        // A start even a minute ahead gives no range at all, rather than an empty or reversed one.
        test.startDate = now.addSecs(60);
        QCOMPARE(test.dayRange(now), std::nullopt);
    }

    void internetDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc"); // empty: rejected
        QTest::newRow("zulu") << u"2024-05-01T07:00:00Z"_s << u"2024-05-01T07:00:00.000"_s;
        QTest::newRow("fraction") << u"2024-05-01T07:00:00.123Z"_s << u"2024-05-01T07:00:00.123"_s;
        // 09:30 at two and a half hours ahead of UTC is 07:00 UTC. The next row crosses midnight:
        // 23:00 on 30 April, eight hours behind, is 07:00 on 1 May.
        QTest::newRow("offset") << u"2024-05-01T09:30:00+02:30"_s << u"2024-05-01T07:00:00.000"_s;
        QTest::newRow("negative offset") << u"2024-04-30T23:00:00-08:00"_s << u"2024-05-01T07:00:00.000"_s;
        QTest::newRow("bare day") << u"2024-05-01"_s << u""_s;
        QTest::newRow("no zone") << u"2024-05-01T07:00:00"_s << u""_s;
        QTest::newRow("no such day") << u"2024-02-30T07:00:00Z"_s << u""_s;
        QTest::newRow("hour 24") << u"2024-05-01T24:00:00Z"_s << u""_s;
        QTest::newRow("space for T") << u"2024-05-01 07:00:00Z"_s << u""_s;
    }

    void internetDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        const std::optional<QDateTime> parsed = parseInternetDate(text);
        if (utc.isEmpty()) {
            QCOMPARE(parsed, std::nullopt);
            return;
        }
        QVERIFY(parsed);
        // Converting to UTC lets rows with different offsets share one expected form, and printing
        // milliseconds shows that the fraction was kept.
        QCOMPARE(parsed->toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")), utc);
    }

    // Unset optional fields must be left out of the JSON, not written as null, and decoding must
    // give back an equal test.
    void fixtureFormRoundTrips()
    {
        ABTest test = testWith(QStringLiteral("APPROVED"), QVariant(-kDay), QVariant());
        test.trafficProportion = 30;
        test.treatments = { QStringLiteral("Bold") };
        test.shots = VariantShots { { kOriginal, { QStringLiteral("https://a/1.png") } } };
        const QJsonObject json = test.toJson();
        QVERIFY(!json.contains(QStringLiteral("endDate")));
        QVERIFY(!json.contains(QStringLiteral("locale")));
        const auto back = decodeJson<ABTest>(QJsonValue(json));
        QVERIFY(back);
        QCOMPARE(*back, test);

        // A start date without a time makes the whole test fail to decode; it isn't quietly
        // dropped as if it were missing.
        QJsonObject badDate = json;
        badDate.insert(QStringLiteral("startDate"), QStringLiteral("2024-05-01"));
        QVERIFY(!decodeJson<ABTest>(QJsonValue(badDate)));
    }

    // Active tests sort by phase first, then newest start: "review" began 30 days ago yet precedes
    // "draft" from 9 days ago. "run-a" and "run-b" start together and keep their input order.
    // Finished tests sort by newest end, and a missing date goes last within its group.
    void ordersKeepTiesAndPutMissingDatesLast()
    {
        const QVariant none;
        const QList<ABTest> tests {
            named(u"draft"_s, u"PREPARE_FOR_SUBMISSION"_s, QVariant(-9 * kDay), none),
            named(u"run-nostart"_s, u""_s, none, none), // no dates: a draft, not running
            named(u"run-a"_s, u"APPROVED"_s, QVariant(-3 * kDay), none),
            named(u"review"_s, u"IN_REVIEW"_s, QVariant(-30 * kDay), none),
            named(u"run-b"_s, u"APPROVED"_s, QVariant(-3 * kDay), none),
            named(u"run-new"_s, u"APPROVED"_s, QVariant(-kDay), none),
            named(u"done-old"_s, u"COMPLETED"_s, none, QVariant(-20 * kDay)),
            named(u"done-noend"_s, u"STOPPED"_s, none, none),
            named(u"done-new"_s, u""_s, QVariant(-9 * kDay), QVariant(-kDay)),
        };
        QCOMPARE(ids(activeTests(tests, kNow)),
            QStringList({ u"run-new"_s, u"run-a"_s, u"run-b"_s, u"review"_s, u"draft"_s, u"run-nostart"_s }));
        QCOMPARE(ids(finishedTests(tests, kNow)), QStringList({ u"done-new"_s, u"done-old"_s, u"done-noend"_s }));
    }

    // The new height keeps the proportions: 696 * 960 / 392 is 1704.49, so 1704, and 2796 * 960 /
    // 1290 is 2080.74, so 2081. Addresses that don't end in the expected size and suffix come back
    // unchanged.
    void sizedScreenshotURL_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<QString>("expected");
        const QString base = QStringLiteral("https://is1.example.com/image/thumb/Purple/v4/ab/");
        QTest::newRow("png rounds down") << base + u"392x696bb.png"_s << qint64(960) << base + u"960x1704bb.png"_s;
        QTest::newRow("jpg rounds up") << base + u"1290x2796bb.jpg"_s << qint64(960) << base + u"960x2081bb.jpg"_s;
        QTest::newRow("webp untouched") << base + u"392x696bb.webp"_s << qint64(960) << base + u"392x696bb.webp"_s;
        QTest::newRow("query after png untouched") << base + u"392x696bb.png?x=1"_s << qint64(960) << base + u"392x696bb.png?x=1"_s;
        QTest::newRow("old width 0") << base + u"0x696bb.png"_s << qint64(960) << base + u"0x696bb.png"_s;
        // A 400-digit height is beyond the range of a double, so the address is left as it was.
        QTest::newRow("height too long to fit") << base + u"1x"_s + QString(400, u'9') + u"bb.png"_s << qint64(960)
                                                << base + u"1x"_s + QString(400, u'9') + u"bb.png"_s;
        // Thirty digits don't fit a 64-bit integer, yet the width is still accepted; the scaled
        // height is then so small that it rounds to 0.
        QTest::newRow("width of many digits") << base + QString(30, u'1') + u"x2bb.png"_s << qint64(960) << base + u"960x0bb.png"_s;
        QTest::newRow("no suffix") << QString(u"https://a.example/shot.png"_s) << qint64(960) << QString(u"https://a.example/shot.png"_s);
    }

    void sizedScreenshotURL()
    {
        QFETCH(QString, url);
        QFETCH(qint64, width);
        QFETCH(QString, expected);
        // The namespace is needed because this slot has the same name and would hide the function.
        QCOMPARE(abtests::sizedScreenshotURL(url, width), expected);
    }

    void appStoreConnectAddresses()
    {
        TrackedApp app;
        app.id = QStringLiteral("a1");
        app.appStoreId = 123456;
        ABTest test = testWith(QString(), QVariant(), QVariant());
        QCOMPARE(appStoreConnectURL(&test, { app }).toString(), QStringLiteral("https://appstoreconnect.apple.com/apps/123456/distribution"));
        QCOMPARE(appStoreConnectURL(nullptr, { app }).toString(), QStringLiteral("https://appstoreconnect.apple.com/apps"));
        // An app id that matches no tracked app falls back to the general apps page, the same as a
        // null test.
        test.appId = QStringLiteral("gone");
        QCOMPARE(appStoreConnectURL(&test, { app }).toString(), QStringLiteral("https://appstoreconnect.apple.com/apps"));
    }

    void metaLineParts_data()
    {
        QTest::addColumn<int>("apps");
        QTest::addColumn<QVariant>("proportion");
        QTest::addColumn<int>("treatments");
        QTest::addColumn<QString>("expected");
        const QString dates = QStringLiteral("– to –");
        QTest::newRow("one app, two treatments") << 1 << QVariant(50) << 2 << dates + u" · 50 / 25 / 25"_s;
        // The original keeps 100 - 50, and the 50 is shared by integer division: 50 / 3 gives 16
        // each, so the shown parts add up to 98.
        QTest::newRow("three treatments drop the remainder") << 1 << QVariant(50) << 3 << dates + u" · 50 / 16 / 16 / 16"_s;
        QTest::newRow("one treatment") << 1 << QVariant(20) << 1 << dates + u" · 80 / 20"_s;
        // No treatments is handled as one, which avoids dividing by zero.
        QTest::newRow("no treatment") << 1 << QVariant(20) << 0 << dates + u" · 80 / 20"_s;
        QTest::newRow("no proportion") << 1 << QVariant() << 2 << dates;
        QTest::newRow("several apps name the app") << 2 << QVariant() << 1 << u"Streaks · "_s + dates;
        // Subtracting this value from 100 would overflow a 64-bit integer, so no split is shown.
        QTest::newRow("lowest proportion has no split") << 1 << QVariant(std::numeric_limits<qint64>::min()) << 1 << dates;
    }

    void metaLineParts()
    {
        QFETCH(int, apps);
        QFETCH(QVariant, proportion);
        QFETCH(int, treatments);
        QFETCH(QString, expected);
        ABTest test = testWith(QString(), QVariant(), QVariant());
        if (proportion.isValid())
            test.trafficProportion = proportion.toLongLong();
        for (int i = 0; i < treatments; ++i)
            test.treatments.append(QStringLiteral("T%1").arg(i));
        TrackedApp first;
        first.id = QStringLiteral("a1");
        first.name = QStringLiteral("Habit Lab: Streaks");
        TrackedApp second;
        second.id = QStringLiteral("a2");
        QList<TrackedApp> list { first };
        // The test belongs to the first app; the second only makes the list longer than one, which
        // brings in the app name, shortened to the part after the colon.
        if (apps > 1)
            list.append(second);
        QCOMPARE(metaLine(test, list), expected);
    }

    void dayCounterAndBar()
    {
        QCOMPARE(dayCounterText(12, 90), QStringLiteral("Day 12/90"));
        // A day past the planned length is shown as the last day, and the bar likewise stops at
        // its full width.
        QCOMPARE(dayCounterText(31, 30), QStringLiteral("Day 30/30"));
        // 300 * 1 / 90 is 3.33, below the smallest fill of 4, so an early day still shows.
        QCOMPARE(dayProgressFill(300, 1, 90), 4.0);
        QCOMPARE(dayProgressFill(300, 31, 30), 300.0);
        QCOMPARE(dayProgressFill(300, 45, 90), 150.0);
        QCOMPARE(noNumbersText(2), QStringLiteral("Numbers arrive a day or two after a day ends"));
        QCOMPARE(noNumbersText(std::nullopt), QStringLiteral("Numbers arrive a day or two after a day ends"));
        QCOMPARE(noNumbersText(6), QStringLiteral("Apple hasn't split this test's numbers yet"));
    }
};

// The class is declared in a source file, so its moc output has to be included here, after the
// class definition.
VELMORA_TEST_GUILESS_MAIN(tst_ABTestModel)
#include "tst_ABTestModel.moc"

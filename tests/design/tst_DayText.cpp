/*
 * Checks how day strings become short labels, using tables whose rows pair an input with the texts
 * expected from it. A slot ending in _data fills the table, and the slot of the same name then
 * runs once for each row. Three readings are held apart: a strict English one, a lenient one in
 * the default locale, and one that reads the parts without a calendar. February 30 or 31 shows the
 * difference: a dash from the first, a day in March from the second, "Feb 30" from the third. The
 * default locale is shared by the whole process, so tests set it before they ask for a text.
 */
#include "design/DayText.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

using OptText = std::optional<QString>;

// An en dash, not the hyphen found in the inputs; the expected text wherever a day cannot be read.
const QString kDash = QStringLiteral("\u2013");
const QLocale kUS(QLocale::English, QLocale::UnitedStates);
const QLocale kGB(QLocale::English, QLocale::UnitedKingdom);
const QLocale kDE(QLocale::German, QLocale::Germany);
const QLocale kFR(QLocale::French, QLocale::France);

} // namespace

class tst_DayText : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function and every table row, failed ones included, so a
    // German or French default cannot leak into the next row.
    void cleanup() { QLocale::setDefault(kUS); }

    // The strict English day of the pages ("Mar 5", "Mar 5, 2025"), and the lenient one in the user's
    // locale, where a month reads as its first day.
    void dayTexts_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QLocale>("locale");
        // Optional, so that a row can tell an absent day from one that is present but empty; both
        // give the dash.
        QTest::addColumn<OptText>("day");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("withYear");

        QTest::newRow("day") << false << kUS << OptText(u"2025-03-04"_s) << u"Mar 4"_s << u"Mar 4, 2025"_s;
        QTest::newRow("january") << false << kUS << OptText(u"2025-01-05"_s) << u"Jan 5"_s << u"Jan 5, 2025"_s;
        QTest::newRow("last day of the year") << false << kUS << OptText(u"2024-12-31"_s) << u"Dec 31"_s << u"Dec 31, 2024"_s;
        QTest::newRow("leap day") << false << kUS << OptText(u"2024-02-29"_s) << u"Feb 29"_s << u"Feb 29, 2024"_s;
        QTest::newRow("with a time") << false << kUS << OptText(u"2025-03-04T10:00:00Z"_s) << u"Mar 4"_s << u"Mar 4, 2025"_s;
        // The day as written, not moved to another zone.
        QTest::newRow("time late on the day") << false << kUS << OptText(u"2024-03-05T23:30:00-08:00"_s) << u"Mar 5"_s
                                              << u"Mar 5, 2024"_s;
        QTest::newRow("absent") << false << kUS << OptText() << kDash << kDash;
        QTest::newRow("empty") << false << kUS << OptText(QString()) << kDash << kDash;
        QTest::newRow("one character") << false << kUS << OptText(u"5"_s) << kDash << kDash;
        QTest::newRow("month only") << false << kUS << OptText(u"2025-03"_s) << kDash << kDash;
        QTest::newRow("unpadded") << false << kUS << OptText(u"2024-3-5"_s) << kDash << kDash;
        // Exactly ten characters, so a check of the length alone would let it through.
        QTest::newRow("unpadded before more text") << false << kUS << OptText(u"2025-3-4xx"_s) << kDash << kDash;
        QTest::newRow("no such day") << false << kUS << OptText(u"2024-02-30"_s) << kDash << kDash;
        QTest::newRow("no such day or month") << false << kUS << OptText(u"2025-13-45"_s) << kDash << kDash;
        QTest::newRow("month zero") << false << kUS << OptText(u"2025-00-01"_s) << kDash << kDash;
        QTest::newRow("empty piece") << false << kUS << OptText(u"2025--03-07"_s) << kDash << kDash;
        // Number parsers such as QString::toInt accept "+3", so the strict reading has to refuse
        // the sign itself. The part labels further down accept it.
        QTest::newRow("sign in a field") << false << kUS << OptText(u"2025-+3-07"_s) << kDash << kDash;
        QTest::newRow("not a number piece") << false << kUS << OptText(u"20x5-03-07"_s) << kDash << kDash;
        QTest::newRow("no dashes") << false << kUS << OptText(u"2025030712"_s) << kDash << kDash;
        QTest::newRow("a word") << false << kUS << OptText(u"yesterday"_s) << kDash << kDash;
        // Arabic-Indic digits count as digits for QChar::isDigit, yet only 0 to 9 may pass here.
        QTest::newRow("other digits") << false << kUS << OptText(u"\u0662\u0660\u0662\u0665-03-04"_s) << kDash << kDash;
        // The emoji takes two UTF-16 units, which brings this text to ten as well.
        QTest::newRow("emoji") << false << kUS << OptText(u"2025-03-\U0001F600"_s) << kDash << kDash;
        // The strict text stays English even when the default locale is another.
        QTest::newRow("English in German") << false << kDE << OptText(u"2024-03-05"_s) << u"Mar 5"_s << u"Mar 5, 2024"_s;
        QTest::newRow("English in French") << false << kFR << OptText(u"2025-05-01"_s) << u"May 1"_s << u"May 1, 2025"_s;

        QTest::newRow("local: day") << true << kUS << OptText(u"2024-05-03"_s) << u"May 3"_s << u"May 3, 2024"_s;
        QTest::newRow("local: day with a time") << true << kUS << OptText(u"2024-05-03T10:00:00Z"_s) << u"May 3"_s << u"May 3, 2024"_s;
        QTest::newRow("local: no leading zeros") << true << kUS << OptText(u"2025-3-5"_s) << u"Mar 5"_s << u"Mar 5, 2025"_s;
        // Empty pieces between hyphens are skipped, leaving 2025, 3 and 5.
        QTest::newRow("local: doubled hyphens within ten characters") << true << kUS << OptText(u"2025--3--5"_s) << u"Mar 5"_s
                                                               << u"Mar 5, 2025"_s;
        QTest::newRow("local: month only") << true << kUS << OptText(u"2024-05"_s) << u"May 1"_s << u"May 1, 2024"_s;
        // Only the first ten characters count: here they hold a month.
        QTest::newRow("local: doubled hyphens cut at ten characters") << true << kUS << OptText(u"2025--03--05"_s) << u"Mar 1"_s
                                                               << u"Mar 1, 2025"_s;
        QTest::newRow("local: extra fields") << true << kUS << OptText(u"2024-05-03-07"_s) << u"May 3"_s << u"May 3, 2024"_s;
        // A year alone is too little: the day may be missing and becomes 1, but the month may not.
        QTest::newRow("local: year only") << true << kUS << OptText(u"2024"_s) << kDash << kDash;
        QTest::newRow("local: absent") << true << kUS << OptText() << kDash << kDash;
        QTest::newRow("local: empty") << true << kUS << OptText(QString()) << kDash << kDash;
        QTest::newRow("local: a word") << true << kUS << OptText(u"soon"_s) << kDash << kDash;
        // A piece that is not a number is skipped and the others move up: here year 2024, month 5.
        QTest::newRow("local: non-numeric field") << true << kUS << OptText(u"2024-xx-05"_s) << u"May 1"_s << u"May 1, 2024"_s;
        // The calendar composes what the numbers name.
        QTest::newRow("local: no such day") << true << kUS << OptText(u"2024-02-31"_s) << u"Mar 2"_s << u"Mar 2, 2024"_s;
        // Month 13 of 2024 runs on into January 2025, just as February 31 above runs two days past
        // the 29 of that leap year.
        QTest::newRow("local: month 13") << true << kUS << OptText(u"2024-13-01"_s) << u"Jan 1"_s << u"Jan 1, 2025"_s;
        // The locale decides the order of day and month and the punctuation, not only the month's
        // name.
        QTest::newRow("local: en_GB") << true << kGB << OptText(u"2024-03-05"_s) << u"5 Mar"_s << u"5 Mar 2024"_s;
        QTest::newRow("local: de") << true << kDE << OptText(u"2024-05-03"_s) << u"3. Mai"_s << u"3. Mai 2024"_s;
        QTest::newRow("local: de, March") << true << kDE << OptText(u"2024-03-05"_s) << u"5. M\u00e4rz"_s << u"5. M\u00e4rz 2024"_s;
    }
    void dayTexts()
    {
        QFETCH(bool, local);
        QFETCH(QLocale, locale);
        QFETCH(OptText, day);
        // Has to come before the calls below, since the local text follows the default locale at
        // the time of the call.
        QLocale::setDefault(locale);
        // QTEST compares with the named column of the current row. Without a DayYear argument both
        // functions leave the year out.
        QTEST(local ? localDayText(day) : dayText(day), "shortText");
        QTEST(local ? localDayText(day, DayYear::shown) : dayText(day, DayYear::shown), "withYear");
    }

    // An invalid date gives the dash with and without year and locale. Under a German default,
    // only the call that asks for the user's locale turns German; the plain call still gives "Mar
    // 5", which pins the default arguments to English without a year.
    void dateTextOfAnInvalidDate()
    {
        QCOMPARE(dateText(QDate()), kDash);
        QCOMPARE(dateText(QDate(), DayYear::shown, DayLocale::user), kDash);
        QLocale::setDefault(kDE);
        QCOMPARE(dateText(QDate(2025, 3, 5), DayYear::hidden, DayLocale::user), u"5. M\u00e4rz"_s);
        QCOMPARE(dateText(QDate(2025, 3, 5)), u"Mar 5"_s);
    }

    // The day's parts read without a calendar: the day number as sent, the month checked. The short
    // label wants ten characters and prints a dash otherwise; the other takes any length and gives
    // back what it cannot read.
    void dayPartLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("orAsIs");
        QTest::newRow("day") << u"2025-03-07"_s << u"Mar 7"_s << u"Mar 7"_s;
        QTest::newRow("with a time") << u"2025-12-31T09:00:00Z"_s << u"Dec 31"_s << u"Dec 31"_s;
        // Only the month is checked against a range, so a day that no calendar has is printed as
        // sent.
        QTest::newRow("day past the month's end") << u"2025-02-30"_s << u"Feb 30"_s << u"Feb 30"_s;
        QTest::newRow("day past any month") << u"2025-02-99"_s << u"Feb 99"_s << u"Feb 99"_s;
        // The first ten characters are "2025--03-0"; with the empty piece skipped, the numbers are
        // 2025, 3 and 0.
        QTest::newRow("empty piece, cut at ten") << u"2025--03-07"_s << u"Mar 0"_s << u"Mar 0"_s;
        QTest::newRow("month 13") << u"2025-13-01"_s << kDash << u"2025-13-01"_s;
        QTest::newRow("month 0") << u"2025-00-01"_s << kDash << u"2025-00-01"_s;
        QTest::newRow("sign before a number") << u"2025-+3-07"_s << u"Mar 7"_s << u"Mar 7"_s;
        // Eight characters: too short for the first label, while the second still finds its three
        // numbers.
        QTest::newRow("short, no leading zeros") << u"2025-3-7"_s << kDash << u"Mar 7"_s;
        // Long enough, but the cut at ten leaves "5T0" as the last piece, which is no number, so
        // only two numbers remain.
        QTest::newRow("short before a time") << u"2025-3-5T08:00"_s << kDash << u"2025-3-5T08:00"_s;
        QTest::newRow("two numbers") << u"2025-03"_s << kDash << u"2025-03"_s;
        // Ten characters, so the length passes; the label needs exactly three numbers and refuses
        // a fourth.
        QTest::newRow("four numbers") << u"2025-3-5-1"_s << kDash << u"2025-3-5-1"_s;
        QTest::newRow("a word") << u"yesterday"_s << kDash << u"yesterday"_s;
        QTest::newRow("empty") << QString() << kDash << QString();
    }
    void dayPartLabels()
    {
        QFETCH(QString, text);
        QLocale::setDefault(kFR); // English month names whatever the locale
        QTEST(shortDayLabel(text), "label");
        QTEST(shortDayLabelOrAsIs(text), "orAsIs");
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_DayText)
#include "tst_DayText.moc"

/*
 * Checks four text helpers on input where UTF-16 units, code points and visible characters differ.
 * Trimming removes horizontal blanks and leaves line breaks alone; counting and cutting work on
 * whole visible characters; word normalizing lowercases and strips punctuation, blanks and emoji
 * from the ends. The literals use escapes because many of these characters are invisible or look
 * alike in an editor.
 */
#include "service/TextTrim.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

class tst_TextTrim : public QObject
{
    Q_OBJECT

private slots:
    void trimBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");

        QTest::newRow("empty") << QString() << QString();
        // The no-break space counts as a blank like the space and the tab, so nothing remains.
        QTest::newRow("only blanks") << QStringLiteral(" \t\u00a0 ") << QString();
        QTest::newRow("spaces and tabs") << QStringLiteral(" \tABC123 \t") << QStringLiteral("ABC123");
        QTest::newRow("no-break and wide spaces")
            << QStringLiteral("\u00a0\u3000de\u2009") << QStringLiteral("de");
        QTest::newRow("inner blanks stay")
            << QStringLiteral("  fitness  app ") << QStringLiteral("fitness  app");
        // Only the outer spaces go. The line breaks count as content, so trimming stops at them on
        // both sides.
        QTest::newRow("line breaks stay") << QStringLiteral(" \nkey\r\n ") << QStringLiteral("\nkey\r\n");
        QTest::newRow("other vertical space stays") << QStringLiteral("\u000b\u000c\u0085x\u2028\u2029")
                                                    << QStringLiteral("\u000b\u000c\u0085x\u2028\u2029");
    }

    void trimBlanks()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(velmora::trimBlanks(text), trimmed);
    }

    void characterCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("count");
        QTest::newRow("empty") << QString() << qsizetype(0);
        QTest::newRow("one letter") << QStringLiteral("a") << qsizetype(1);
        // A flag is two regional indicators, each stored as a surrogate pair: four UTF-16 units,
        // one character.
        QTest::newRow("flag") << QStringLiteral("\U0001F1EF\U0001F1F5") << qsizetype(1);
        // Five code units but four characters, since the combining accent belongs to the e before
        // it.
        QTest::newRow("combining accent") << QStringLiteral("Cafe\u0301") << qsizetype(4);
        // Three people joined by zero-width joiners make one character, and the space, g and o add
        // three more, giving 4.
        QTest::newRow("family emoji") << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 go") << qsizetype(4);
        // A carriage return followed by a line feed is a single character, so a, the pair and b
        // make 3.
        QTest::newRow("line break pair") << QStringLiteral("a\r\nb") << qsizetype(3);
    }
    void characterCount()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, count);
        QCOMPARE(velmora::characterCount(text), count);
    }

    void firstCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<QString>("cut");
        const QString smile = QStringLiteral("\U0001F600");
        QTest::newRow("empty") << QString() << qsizetype(3) << QString();
        QTest::newRow("none asked") << QStringLiteral("abc") << qsizetype(0) << QString();
        // A negative count is treated like zero. It must not mean "the whole text", as it does for
        // some Qt string functions.
        QTest::newRow("negative count") << QStringLiteral("abc") << qsizetype(-1) << QString();
        QTest::newRow("one") << QStringLiteral("abc") << qsizetype(1) << QStringLiteral("a");
        QTest::newRow("exactly as long") << QStringLiteral("abc") << qsizetype(3) << QStringLiteral("abc");
        QTest::newRow("shorter than asked") << QStringLiteral("ab") << qsizetype(5) << QStringLiteral("ab");
        // The emoji takes two UTF-16 units. Cutting after two units would keep a and half of the
        // emoji, while cutting after two characters keeps three units.
        QTest::newRow("emoji kept whole") << QStringLiteral("a") + smile + QStringLiteral("b") << qsizetype(2)
                                          << QStringLiteral("a") + smile;
        QTest::newRow("accent stays on its letter") << QStringLiteral("Cafe\u0301s") << qsizetype(4)
                                                    << QStringLiteral("Cafe\u0301");
        // Four regional indicators in a row form two flags. The cut has to fall between the pairs,
        // or a lone indicator would be left.
        QTest::newRow("flag not split") << QStringLiteral("\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7") << qsizetype(1)
                                        << QStringLiteral("\U0001F1EF\U0001F1F5");
        QTest::newRow("joined family is one") << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 go") << qsizetype(1)
                                              << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    }
    void firstCharacters()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, count);
        QFETCH(QString, cut);
        QCOMPARE(velmora::firstCharacters(text, count), cut);
    }

    void normalizedWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one letter") << QStringLiteral("A") << QStringLiteral("a");
        // A word made of nothing but punctuation ends up empty, so callers have to expect an empty
        // result from non-empty input.
        QTest::newRow("punctuation only") << QStringLiteral("\u2014!") << QString();
        QTest::newRow("capitals and !") << QStringLiteral("Timer!") << QStringLiteral("timer");
        QTest::newRow("quotes and brackets") << QStringLiteral("(\u201CFocus\u201D)") << QStringLiteral("focus");
        // Stripping works from the ends inward: the comma goes, while the hyphen and the
        // apostrophe have letters on both sides and stay.
        QTest::newRow("inner punctuation stays") << QStringLiteral("to-do's,") << QStringLiteral("to-do's");
        QTest::newRow("emoji stuck to a word") << QStringLiteral("Focus\U0001F525") << QStringLiteral("focus");
        QTest::newRow("emoji in front") << QStringLiteral("\U0001F525Focus") << QStringLiteral("focus");
        // The skin tone is a code point of its own after the hand. Both must go, or the modifier
        // would be left hanging on the word.
        QTest::newRow("emoji with a skin tone") << QStringLiteral("Go\U0001F44D\U0001F3FD") << QStringLiteral("go");
        // The variation selector is invisible, so leaving it behind would make two words that look
        // the same compare as different.
        QTest::newRow("emoji with a variation selector") << QStringLiteral("\u2764\uFE0FLove") << QStringLiteral("love");
        QTest::newRow("joined emoji") << QStringLiteral("Team\U0001F468\u200D\U0001F469\u200D\U0001F467") << QStringLiteral("team");
        QTest::newRow("flag") << QStringLiteral("Paris\U0001F1EB\U0001F1F7") << QStringLiteral("paris");
        // The full stop goes but the accent before it stays. A rule that strips whatever is not a
        // letter would wrongly take the accent too.
        QTest::newRow("accent at the end stays") << QStringLiteral("cafe\u0301.") << QStringLiteral("cafe\u0301");
        QTest::newRow("blanks and tabs") << QStringLiteral("\t\u00A0word\u3000") << QStringLiteral("word");
        QTest::newRow("line break stays") << QStringLiteral("word\n") << QStringLiteral("word\n");
        // Lowercasing leaves ß as it is. Full case folding would turn it into ss and change the
        // word.
        QTest::newRow("letters of another script") << QStringLiteral("\u00ABStra\u00DFe\u00BB") << QStringLiteral("stra\u00DFe");
    }
    void normalizedWord()
    {
        QFETCH(QString, word);
        QFETCH(QString, normalized);
        QCOMPARE(velmora::normalizedWord(word), normalized);
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_TextTrim)
#include "tst_TextTrim.moc"

#include "design/AppViews.h"
#include "design/MenuPicker.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/RunsLabel.h"
#include "design/TextLabel.h"
#include "support/TestMain.h"

#include <QFontMetrics>
#include <QMenu>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

using namespace velmora;

class TestPlainText : public QObject
{
    Q_OBJECT

private slots:
    void showsTextAsItStands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain name") << QStringLiteral("Fieldnotes: Daily Journal");
        QTest::newRow("ampersand") << QStringLiteral("Tom & Jerry");
        QTest::newRow("markup") << QStringLiteral("<b>Fit</b> <img src=\"https://example.com/x.png\">");
        QTest::newRow("document tag") << QStringLiteral("<qt>Ada");
        QTest::newRow("markup over lines") << QStringLiteral("<i>one</i>\ntwo");
    }

    void showsTextAsItStands()
    {
        QFETCH(QString, text);
        const QString tip = plainToolTip(text);
        // What the tooltip shows: rich text rendered, or the text itself.
        QString shown = tip;
        if (Qt::mightBeRichText(tip)) {
            QTextDocument document;
            document.setHtml(tip);
            shown = document.toPlainText();
        }
        QCOMPARE(shown, text);
    }

    // Names from outside on the kit's buttons: no '&' makes a keyboard shortcut, and the button draws and
    // names the text as it stands.
    void outsideTextOnButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ampersand") << QStringLiteral("Tom & Jerry");
        QTest::newRow("ampersand before a letter") << QStringLiteral("R&D Notes");
        QTest::newRow("two ampersands") << QStringLiteral("A && B");
        QTest::newRow("markup") << QStringLiteral("<b>x</b>");
        QTest::newRow("markup and ampersand") << QStringLiteral("<b>Q&A</b>");
    }

    void outsideTextOnButtons()
    {
        QFETCH(QString, name);
        MenuPicker picker(QStringLiteral("App"), { { name, QStringLiteral("a"), false } }, QStringLiteral("a"));
        QCOMPARE(picker.shownText(), name);
        QVERIFY(QKeySequence::mnemonic(picker.text()).isEmpty());
        QAction *entry = picker.menu()->actions().first();
        QVERIFY(QKeySequence::mnemonic(entry->text()).isEmpty());
        QCOMPARE(entry->iconText(), name);
        picker.setShownText(name + QStringLiteral(" &more"));
        QCOMPARE(picker.shownText(), name + QStringLiteral(" &more"));
        QVERIFY(QKeySequence::mnemonic(picker.text()).isEmpty());

        RDFilterChip chip(name, std::nullopt, false);
        QVERIFY(QKeySequence::mnemonic(chip.text()).isEmpty());
        QCOMPARE(chip.accessibleName(), name);
        // The chip is as wide as the name as it reads, not as its escaped form.
        QCOMPARE(chip.sizeHint().width(), 11 + QFontMetrics(chip.font()).horizontalAdvance(name) + 11);
        // A megabyte for a name is measured as it is shown: cut.
        const QString huge = name.repeated((1 << 20) / int(name.size()));
        chip.setLook(huge, std::nullopt);
        QCOMPARE(chip.sizeHint().width(), 11 + QFontMetrics(chip.font()).horizontalAdvance(velmora::boundedText(huge)) + 11);
    }

    // Outside text is laid out no longer than the bound, counted in code points (a pictograph counts as
    // several), and a cut never splits a surrogate pair or a character made of several code points.
    void boundedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("kept"); // UTF-16 units kept before the ellipsis; -1: the text whole
        const qsizetype n = kLongestShownText;
        const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"); // one code point, two units
        const QString flag = QString::fromUtf8("\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8"); // two code points, one character
        const QString acute(QChar(0x0301));
        const QString ideograph = QString::fromUtf8("\xF0\xA0\x80\x80"); // one code point, two units, no pictograph
        const QString check(QChar(0x2705));                                 // a pictograph in one unit
        QTest::newRow("empty") << QString() << qsizetype(-1);
        QTest::newRow("a name") << QStringLiteral("Fieldnotes: Daily Journal") << qsizetype(-1);
        QTest::newRow("a 4,000-character review") << QString(4000, u'r') << qsizetype(-1);
        QTest::newRow("a review with its emoji") << QString(QString(4000, u'r') + grin.repeated(50)) << qsizetype(-1);
        QTest::newRow("ideographs past the bound in units, within it in code points") << ideograph.repeated(n) << qsizetype(-1);
        QTest::newRow("emoji at the bound") << grin.repeated(n / kPictographCost) << qsizetype(-1);
        QTest::newRow("emoji past the bound") << grin.repeated(n) << 2 * (n / kPictographCost);
        QTest::newRow("pictographs of one unit past the bound") << check.repeated(n) << n / kPictographCost;
        QTest::newRow("exactly the bound") << QString(n, u'a') << qsizetype(-1);
        QTest::newRow("one past the bound") << QString(n + 1, u'a') << n;
        QTest::newRow("a megabyte") << QString(1 << 20, u'a') << n;
        QTest::newRow("cut after a surrogate pair") << QString(QString(n - 1, u'a') + ideograph.repeated(3)) << n + 1;
        QTest::newRow("a pictograph past the bound") << QString(QString(n - 1, u'a') + grin) << n - 1;
        QTest::newRow("cut inside a flag") << QString(QStringLiteral("a") + flag.repeated(n)) << 1 + 4 * ((n - 1) / kPictographCost / 2);
        QTest::newRow("cut between a letter and its accent") << QString(QStringLiteral("x") + QString(QStringLiteral("e") + acute).repeated(n)) << n - 1;
        QTest::newRow("one character longer than the bound") << QString(QStringLiteral("a") + acute.repeated(2 * n)) << n;
        QTest::newRow("a lone high surrogate at the cut") << QString(QString(n - 1, u'a') + QChar(0xD83D) + QString(5, u'b')) << n;
    }

    void boundedText()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, kept);
        const QString shown = velmora::boundedText(text);
        if (kept < 0) {
            QCOMPARE(shown, text);
            return;
        }
        QCOMPARE(shown.size(), kept + 1);
        QVERIFY(text.startsWith(shown.chopped(1)));
        QCOMPARE(shown.back(), QChar(0x2026));
        QVERIFY(shown.chopped(1).toUcs4().size() <= kLongestShownText);
        QVERIFY(shownTextCost(shown.chopped(1)) <= kLongestShownText);
    }

    // Runs of differing weight and colour (a month's line of releases) are cut as their joined text
    // would be: the runs before the cut whole, the one it falls in cut with the ellipsis, none after.
    void runsAreBoundedTogether_data()
    {
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<QStringList>("shown");
        const qsizetype n = kLongestShownText;
        const QString flags = QString::fromUtf8("\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8 ").repeated((1 << 20) / 5);
        QTest::newRow("short runs") << QStringList { QStringLiteral("Released "), QStringLiteral("2.4") }
                                    << QStringList { QStringLiteral("Released "), QStringLiteral("2.4") };
        QTest::newRow("a megabyte in the middle run")
            << QStringList { QStringLiteral("Released "), flags, QStringLiteral(" on Mar 3") }
            << QStringList { QStringLiteral("Released "), velmora::boundedText(QStringLiteral("Released ") + flags).mid(9) };
        QTest::newRow("the cut at a run's end")
            << QStringList { QString(n - 3, u'a'), QStringLiteral("bcd"), QStringLiteral("efg") }
            << QStringList { QString(n - 3, u'a'), QString(QStringLiteral("bcd") + QChar(0x2026)) };
    }
    void runsAreBoundedTogether()
    {
        QFETCH(QStringList, runs);
        QFETCH(QStringList, shown);
        RunsLabel label(QFont(QStringLiteral("Sans"), 12));
        std::vector<RunsLabel::Run> given;
        for (const QString &text : std::as_const(runs))
            given.push_back({ text, RDColor::ink, QFont::DemiBold });
        label.setRuns(given);
        QStringList texts;
        for (const RunsLabel::Run &run : label.runs()) {
            texts << run.text;
            QCOMPARE(run.weight, QFont::DemiBold);
        }
        QCOMPARE(texts, shown);
        QVERIFY(label.text().toUcs4().size() <= kLongestShownText + 1);
        QVERIFY(label.heightForWidth(300) > 0);
    }

    // A line elided from a text cut to its width reads as Qt's elision of the whole text.
    void elidedLineReadsAsTheWholeTextElided_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        const QString flag = QString::fromUtf8("\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8");
        const QString acute = QString(QChar(0x0301));
        QTest::newRow("a name that fits") << QStringLiteral("Fieldnotes") << 300;
        QTest::newRow("a long name") << QStringLiteral("Fieldnotes: a daily journal for hikers and birders") << 120;
        QTest::newRow("20,000 letters") << QString(20000, u'w') << 200;
        QTest::newRow("thin letters") << QString(20000, u'i') << 200;
        QTest::newRow("flags") << flag.repeated(4000) << 150;
        QTest::newRow("accented letters") << QString(QStringLiteral("e") + acute).repeated(5000) << 90;
        QTest::newRow("no room") << QString(5000, u'a') << 0;
    }
    void elidedLineReadsAsTheWholeTextElided()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        const QFont font(QStringLiteral("Sans"), 12);
        const QFontMetricsF metricsF(font);
        const QFontMetrics metrics(font);
        QCOMPARE(elidedLine(metricsF, text, width), metricsF.elidedText(text, Qt::ElideRight, width));
        QCOMPARE(elidedLine(metrics, text, width), metrics.elidedText(text, Qt::ElideRight, width));
    }

    // A line break in a one-line text is drawn as a space: the label measures it so, and where the line
    // does not fit it ends in an ellipsis instead of losing its last letters at the edge.
    void oneLineTextsMeasureTheirBreaksAsDrawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("slack");
        QTest::addColumn<bool>("whole");
        for (const QString &text : { QStringLiteral("Vs a week ago\nand the one before"), QStringLiteral("Vs a week ago\u2029and the one before") }) {
            const QByteArray kind = text.contains(u'\n') ? "line break" : "paragraph break";
            QTest::newRow(QByteArray(kind + ", room for the line").constData()) << text << 1 << true;
            QTest::newRow(QByteArray(kind + ", a space short").constData()) << text << -2 << false;
        }
    }
    void oneLineTextsMeasureTheirBreaksAsDrawn()
    {
        QFETCH(QString, text);
        QFETCH(int, slack);
        QFETCH(bool, whole);
        const QFont font(QStringLiteral("Sans"), 12);
        TextLabel label(text, font, RDColor::ink);
        const int drawn = qCeil(QFontMetricsF(font).horizontalAdvance(QString(text).replace(text.contains(u'\n') ? QChar(u'\n') : QChar::ParagraphSeparator, u' ')));
        QVERIFY(label.sizeHint().width() >= drawn);
        const QString shown = label.shownText(drawn + slack);
        QCOMPARE(shown == text, whole);
        if (!whole)
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    }

    void buttonTextKeepsAmpersands()
    {
        QCOMPARE(plainButtonText(QStringLiteral("Tom & Jerry")), QStringLiteral("Tom && Jerry"));
        QCOMPARE(plainButtonText(QStringLiteral("&&")), QStringLiteral("&&&&"));
        QCOMPARE(plainButtonText(QStringLiteral("Ada")), QStringLiteral("Ada"));
    }

    // What the window system is handed as the title is the text itself.
    void windowTitleShowsTheTextAsItIs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ampersand") << QStringLiteral("Budget & Bills");
        QTest::newRow("modified mark") << QStringLiteral("Draft [*] notes");
        QTest::newRow("two marks") << QStringLiteral("[*][*]");
        QTest::newRow("plain") << QStringLiteral("Ada");
    }
    void windowTitleShowsTheTextAsItIs()
    {
        QFETCH(QString, text);
        QWidget window;
        window.setWindowTitle(plainWindowTitle(text));
        window.winId();
        QVERIFY(window.windowHandle());
        QCOMPARE(window.windowHandle()->title(), text);
    }
};

VELMORA_TEST_MAIN(TestPlainText)
#include "tst_PlainText.moc"

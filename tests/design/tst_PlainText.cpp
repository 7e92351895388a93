#include "design/AppViews.h"
#include "design/MenuPicker.h"
#include "design/PlainText.h"
#include "support/TestMain.h"

#include <QFontMetrics>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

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
    }

    void buttonTextKeepsAmpersands()
    {
        QCOMPARE(plainButtonText(QStringLiteral("Tom & Jerry")), QStringLiteral("Tom && Jerry"));
        QCOMPARE(plainButtonText(QStringLiteral("&&")), QStringLiteral("&&&&"));
        QCOMPARE(plainButtonText(QStringLiteral("Ada")), QStringLiteral("Ada"));
    }
};

VELMORA_TEST_MAIN(TestPlainText)
#include "tst_PlainText.moc"

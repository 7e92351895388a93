#include "design/PlainText.h"
#include "support/TestMain.h"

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

    void buttonTextKeepsAmpersands()
    {
        QCOMPARE(plainButtonText(QStringLiteral("Tom & Jerry")), QStringLiteral("Tom && Jerry"));
        QCOMPARE(plainButtonText(QStringLiteral("&&")), QStringLiteral("&&&&"));
        QCOMPARE(plainButtonText(QStringLiteral("Ada")), QStringLiteral("Ada"));
    }
};

VELMORA_TEST_MAIN(TestPlainText)
#include "tst_PlainText.moc"

/*
 * Holds MarkupLabel to the behaviour of a rich-text QLabel. Both get the same markup, font,
 * margins and wrapping, then their sizes, their drawn pixels and their accessible text are
 * compared. A second test changes the markup and the font of a label that has already been
 * measured, so that a height remembered from before would show up as a wrong answer.
 */
#include "design/Fonts.h"
#include "design/MarkupLabel.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace velmora;

namespace markuplabeltest {

// A rich-text label, as pages made them before the markup label.
struct Label
{
    explicit Label(const QString &markup, bool wraps = true)
    {
        // Set explicitly because QLabel otherwise guesses the format from the text, and a row
        // without tags, such as the one with the overlong word, would be laid out as plain text.
        label.setTextFormat(Qt::RichText);
        label.setWordWrap(wraps);
        label.setText(markup);
    }
    QLabel label;
};

// Draws the widget at the given size on a transparent image. DrawChildren without
// DrawWindowBackground leaves the window background out, so two images differ only where the
// widgets themselves draw differently.
QImage rendered(QWidget &widget, const QSize &size)
{
    widget.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Brings together what is easily laid out wrongly: nested font sizes, a translucent background,
// no-break spaces inside the highlight, and escaped tags that must be read as the literal text
// <b>today</b>.
const QString kHighlighted = QStringLiteral(
    "<span style=\"font-size:15pt; font-weight:600\">Add \u202F<span style=\"font-weight:600; background-color:rgba(100,80,200,0.12)\">"
    "calm\u00A0tides\u202F</span> <span style=\"font-size:13.5pt; font-weight:500; color:#1a9f4b\">\u219112</span> to the subtitle of "
    "the listing that most people open first &lt;b&gt;today&lt;/b&gt;</span>");

} // namespace markuplabeltest

using namespace markuplabeltest;

class TestMarkupLabel : public QObject
{
    Q_OBJECT

private slots:
    void matchesALabel_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<QFont>("font");
        QTest::newRow("a highlighted sentence that wraps") << kHighlighted << true << QMargins(0, 4, 0, 0) << uiFont(13);
        QTest::newRow("a short line") << QStringLiteral("<span style=\"font-size:12pt\">Reply to reviews</span>") << true << QMargins()
                                      << uiFont(13);
        // The four margins all differ, so swapping two sides would change the result.
        QTest::newRow("two lines broken by hand") << QStringLiteral("First line<br>and a second, longer line of words") << true
                                                  << QMargins(3, 2, 5, 1) << uiFont(11);
        // The first word offers no place to break, which tests the narrowest size as well as the
        // wrapping.
        QTest::newRow("a word longer than the width") << QStringLiteral("Supercalifragilisticexpialidocious words") << true << QMargins()
                                                      << uiFont(15, QFont::DemiBold);
        QTest::newRow("a chip on one line") << QStringLiteral("<span style=\"white-space:nowrap\">habit &lt;tracker&gt;&nbsp;&nbsp;"
                                                              "<span style=\"color:#1a9f4b\">#14 \u2192 #6</span></span>")
                                            << false << QMargins(7, 3, 7, 3) << uiFont(11);
        QTest::newRow("a sentence left unwrapped") << kHighlighted << false << QMargins() << uiFont(13);
    }

    // Heights for every width (asked in any order, and again), the drawing, and what is read out are
    // those of a rich-text QLabel showing the same markup in the same font; so are the sizes of one
    // left unwrapped, and the narrowest a wrapped one goes.
    void matchesALabel()
    {
        QFETCH(QString, markup);
        QFETCH(bool, wraps);
        QFETCH(QMargins, margins);
        QFETCH(QFont, font);
        Label reference(markup, wraps);
        reference.label.setFont(font);
        reference.label.setContentsMargins(margins);
        MarkupLabel label(markup);
        // Wrapping, font and margins are set after the markup was handed over, so they must still
        // affect the layout.
        label.setWordWrap(wraps);
        label.setFont(font);
        label.setContentsMargins(margins);

        const int natural = reference.label.sizeHint().width();
        // 250 and 900 come back after other widths, which would expose a remembered height
        // returned for the wrong width. The values one below and one above the natural width sit
        // around the point where a line starts to wrap.
        QList<int> widths { 900, 20, 250, 120, natural, natural - 1, natural + 1, 0, 250, 900, 61 };
        for (const int width : widths)
            QVERIFY2(label.heightForWidth(width) == reference.label.heightForWidth(width), qPrintable(QString::number(width)));
        QCOMPARE(label.hasHeightForWidth(), wraps);
        QCOMPARE(label.minimumSizeHint(), reference.label.minimumSizeHint());
        // A wrapped label's preferred size is not compared with QLabel's here; its heights and
        // minimum size are.
        if (!wraps)
            QCOMPARE(label.sizeHint(), reference.label.sizeHint());

        for (const int width : { 250, 120, 700, natural }) {
            // A box taller than the text: the text sits in its middle, as in a label.
            const QSize size(width, reference.label.heightForWidth(width) + 9);
            // An exact comparison, pixel by pixel. The 9 spare pixels cannot be halved evenly, so
            // rounding the text's vertical position differently would fail too.
            QCOMPARE(rendered(label, size), rendered(reference.label, size));
        }

        QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(&label);
        QAccessibleInterface *wanted = QAccessible::queryAccessibleInterface(&reference.label);
        // The query returns null for an object without an interface, so both are checked before
        // use. Qt keeps ownership of them.
        QVERIFY(shown && wanted);
        QCOMPARE(shown->role(), QAccessible::StaticText);
        QCOMPARE(shown->text(QAccessible::Name), wanted->text(QAccessible::Name));
        QCOMPARE(label.text(), wanted->text(QAccessible::Name));
    }

    // New markup, or a new font, is laid out afresh: nothing measured for the old one is kept.
    void newMarkupOrFontIsMeasuredAfresh()
    {
        MarkupLabel label(QStringLiteral("short"));
        label.setFont(uiFont(13));
        const int oneLine = label.heightForWidth(200);
        // The same width asked twice must give the same height, whether or not it is measured
        // again.
        QCOMPARE(label.heightForWidth(200), oneLine);
        label.setMarkup(kHighlighted);
        // The width stays at 200, so a height kept from the short markup would be returned here
        // unchanged.
        QVERIFY(label.heightForWidth(200) > oneLine);
        QVERIFY(label.text().contains(QStringLiteral("<b>today</b>")));
        QCOMPARE(QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Name), label.text());

        Label reference(QStringLiteral("a sentence long enough to wrap at two hundred points in a large font"));
        reference.label.setFont(uiFont(13));
        // QLabel's text() returns the string it was given, so both labels show the same sentence.
        label.setMarkup(reference.label.text());
        const int small = label.heightForWidth(200);
        QCOMPARE(small, reference.label.heightForWidth(200));
        // Only the font changes here, with markup and width as before, so the growth must come
        // from measuring again.
        label.setFont(uiFont(22));
        reference.label.setFont(uiFont(22));
        QVERIFY(label.heightForWidth(200) > small);
        QCOMPARE(label.heightForWidth(200), reference.label.heightForWidth(200));
        // The preferred size must agree with itself: its height is the one needed at its own
        // width.
        QCOMPARE(label.sizeHint().height(), label.heightForWidth(label.sizeHint().width()));
    }
};

VELMORA_TEST_MAIN(TestMarkupLabel)
#include "tst_MarkupLabel.moc"

#include "design/Fonts.h"
#include "design/SelectableText.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <cmath>

using namespace velmora;

namespace selectabletexttest {

QFont bodyFont()
{
    return uiFont(13);
}

// The height of one line of the body font, as a text layout stacks them.
qreal lineHeight()
{
    const QFontMetricsF fm(bodyFont());
    return fm.ascent() + fm.descent();
}

// Where the boundary before character `index` of a one-line text lies, in the middle of the line.
QPoint pointBefore(const QString &text, int index)
{
    return QPoint(qRound(QFontMetricsF(bodyFont()).horizontalAdvance(text.left(index))), int(lineHeight() / 2));
}

// The rows of an image that hold any ink.
std::pair<int, int> inkRows(const QImage &image)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

QImage rendered(SelectableText &text, int width)
{
    text.resize(width, text.heightForWidth(width));
    QImage image(text.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    text.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace selectabletexttest

using namespace selectabletexttest;

class TestSelectableText : public QObject
{
    Q_OBJECT

private slots:
    // The height at a width is that of the lines the text takes there: words move down whole, a line
    // break always starts a line.
    void heightIsTheLaidOutLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widthOf"); // the text the width is measured on, plus a little
        QTest::addColumn<int>("lines");
        QTest::newRow("fits on one line") << QStringLiteral("alpha beta gamma") << QStringLiteral("alpha beta gamma") << 1;
        QTest::newRow("a word a line") << QStringLiteral("alpha beta gamma") << QStringLiteral("gamma") << 3;
        QTest::newRow("two words then one") << QStringLiteral("go to work") << QStringLiteral("go to") << 2;
        QTest::newRow("newline") << QStringLiteral("one\ntwo") << QStringLiteral("one two three") << 2;
        QTest::newRow("carriage return and newline") << QStringLiteral("one\r\ntwo\rthree") << QStringLiteral("one two three") << 3;
        QTest::newRow("empty line kept") << QStringLiteral("one\n\ntwo") << QStringLiteral("one two three") << 3;
    }

    void heightIsTheLaidOutLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, widthOf);
        QFETCH(int, lines);
        SelectableText label(text, bodyFont(), RDColor::ink);
        const int width = qCeil(QFontMetricsF(bodyFont()).horizontalAdvance(widthOf)) + 4;
        const int oneLine = SelectableText(QStringLiteral("x"), bodyFont(), RDColor::ink).heightForWidth(width);
        QVERIFY(oneLine >= lineHeight() && oneLine <= lineHeight() + 2);
        QCOMPARE(label.heightForWidth(width), lines * oneLine);
        // The last line is drawn inside that height, not below it.
        const auto [first, last] = inkRows(rendered(label, width));
        QVERIFY(first >= 0);
        QVERIFY2(last > (lines - 1) * lineHeight(), qPrintable(QString::number(last)));
    }

    // A word wider than the line breaks inside itself rather than running off the edge, and every line
    // it takes is counted in the height.
    void longWordsAndEmojiWrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("long address") << QStringLiteral("see https://example.com/") + QString(120, QLatin1Char('a'));
        QTest::newRow("letters only") << QString(200, QLatin1Char('x'));
        QTest::newRow("emoji") << QStringLiteral("👍🎉🇯🇵").repeated(30);
    }

    void longWordsAndEmojiWrap()
    {
        QFETCH(QString, text);
        SelectableText label(text, bodyFont(), RDColor::ink);
        const int width = 160;
        const qreal advance = QFontMetricsF(bodyFont()).horizontalAdvance(text);
        QVERIFY(advance > 2 * width);
        const int height = label.heightForWidth(width);
        QVERIFY2(height >= std::ceil(advance / width) * lineHeight() - 1, qPrintable(QString::number(height)));
        const QImage image = rendered(label, width);
        const auto [first, last] = inkRows(image);
        QVERIFY(last > height - lineHeight());
        // The preferred width of the widget never asks for the whole word on one line.
        QVERIFY(label.minimumSizeHint().width() < width);
    }

    // Laid out, measured and painted at one width, then made wider, a text paints, selected, and
    // measures as a text laid out at the wider width from the start: on the lines its breaks make or
    // wrapped, in either script direction.
    void widerWidthLaysOutAsNew_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("narrowOf"); // the text the first width is measured on, plus a little
        QTest::newRow("fits on one line") << QStringLiteral("alpha beta gamma") << QStringLiteral("alpha beta gamma");
        QTest::newRow("trailing spaces") << QStringLiteral("alpha beta    ") << QStringLiteral("alpha beta");
        QTest::newRow("line breaks") << QStringLiteral("one\ntwo three") << QStringLiteral("two three");
        QTest::newRow("right-to-left text") << QStringLiteral("שלום עולם יפה") << QStringLiteral("שלום עולם יפה");
        QTest::newRow("wrapped when narrow") << QStringLiteral("alpha beta gamma") << QStringLiteral("alpha beta");
    }

    void widerWidthLaysOutAsNew()
    {
        QFETCH(QString, text);
        QFETCH(QString, narrowOf);
        const int narrow = qCeil(QFontMetricsF(bodyFont()).horizontalAdvance(narrowOf)) + 2;
        const int wide = narrow + 120;
        SelectableText resized(text, bodyFont(), RDColor::ink);
        (void)resized.sizeHint();
        (void)rendered(resized, narrow);
        resized.selectAll();
        SelectableText fresh(text, bodyFont(), RDColor::ink);
        fresh.selectAll();
        QCOMPARE(resized.heightForWidth(wide), fresh.heightForWidth(wide));
        QCOMPARE(rendered(resized, wide), rendered(fresh, wide));
        QCOMPARE(resized.sizeHint(), fresh.sizeHint());
    }

    // Press and drag selects by character, a double click selects the word, shift-click extends.
    void mouseSelects_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("selected");
        QTest::newRow("drag") << QStringLiteral("drag") << QStringLiteral("ick brown f");
        QTest::newRow("drag backwards") << QStringLiteral("drag back") << QStringLiteral("ick brown f");
        QTest::newRow("double click") << QStringLiteral("double") << QStringLiteral("brown");
        QTest::newRow("shift click") << QStringLiteral("shift") << QStringLiteral("ick brown fox");
    }

    void mouseSelects()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, selected);
        const QString text = QStringLiteral("The quick brown fox jumps");
        SelectableText label(text, bodyFont(), RDColor::ink);
        label.resize(600, label.heightForWidth(600));
        const int from = int(text.indexOf(QStringLiteral("ick")));
        const int to = int(text.indexOf(QStringLiteral("ox")));
        if (gesture == QStringLiteral("drag") || gesture == QStringLiteral("drag back")) {
            const bool back = gesture == QStringLiteral("drag back");
            QTest::mousePress(&label, Qt::LeftButton, {}, pointBefore(text, back ? to : from));
            QTest::mouseMove(&label, pointBefore(text, from + 4));
            QTest::mouseMove(&label, pointBefore(text, back ? from : to));
            QTest::mouseRelease(&label, Qt::LeftButton, {}, pointBefore(text, back ? from : to));
        } else if (gesture == QStringLiteral("double")) {
            const int middle = int(text.indexOf(QStringLiteral("row"))) + 1;
            QTest::mouseDClick(&label, Qt::LeftButton, {}, pointBefore(text, middle));
        } else {
            QTest::mouseClick(&label, Qt::LeftButton, {}, pointBefore(text, from));
            QTest::mouseClick(&label, Qt::LeftButton, Qt::ShiftModifier, pointBefore(text, to + 2));
        }
        QCOMPARE(label.selectedText(), selected);
    }

    // A drag over a line break selects across it; copying gives the break back as "\n".
    void dragAcrossLines()
    {
        const QString text = QStringLiteral("first line\nsecond line");
        SelectableText label(text, bodyFont(), RDColor::ink);
        label.resize(600, label.heightForWidth(600));
        const QPoint start = pointBefore(text, 6);
        QTest::mousePress(&label, Qt::LeftButton, {}, start);
        const QPoint end = pointBefore(QStringLiteral("second line"), 6) + QPoint(0, int(lineHeight()));
        QTest::mouseMove(&label, end);
        QTest::mouseRelease(&label, Qt::LeftButton, {}, end);
        QCOMPARE(label.selectedText(), QStringLiteral("line\nsecond"));
    }

    // The copy shortcut and the context menu put exactly the selection on the clipboard.
    void copiesTheSelection()
    {
        const QString text = QStringLiteral("Love it, but sync is slow");
        SelectableText label(text, bodyFont(), RDColor::ink);
        label.resize(600, label.heightForWidth(600));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        // Nothing selected: the clipboard keeps what it had.
        QTest::keySequence(&label, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        QTest::mouseDClick(&label, Qt::LeftButton, {}, pointBefore(text, int(text.indexOf(QStringLiteral("sync"))) + 1));
        QTest::keySequence(&label, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sync"));

        // Select All from the context menu, then its Copy.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(&label, &menuEvent);
        QMenu *menu = label.findChild<QMenu *>();
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 2);
        QVERIFY(actions[0]->isEnabled());
        actions[1]->trigger();
        actions[0]->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        menu->close();
    }

    // Capped with an ellipsis, a text takes at most that many lines and the last one shown ends in "…"
    // when more follows; where it all fits it is shown whole. Selecting past the ellipsis takes the rest.
    void ellipsisCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        const QString walk = QStringLiteral("a nature journal for birds, plants, trails and every walk you take outside");
        QTest::newRow("fits") << QStringLiteral("Fieldnotes") << 2 << false;
        QTest::newRow("wraps past two lines") << walk << 2 << true;
        QTest::newRow("one line") << walk << 1 << true;
        QTest::newRow("line breaks past the cap") << QStringLiteral("one\ntwo\nthree\n") + walk << 2 << true;
        QTest::newRow("one long word") << QString(300, QLatin1Char('x')) << 2 << true;
    }

    void ellipsisCut()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        const int width = 160;
        SelectableText label(text, bodyFont(), RDColor::ink);
        label.setMaxLines(lines, SelectableText::Overflow::ellipsis);
        label.resize(width, label.heightForWidth(width));
        const int oneLine = SelectableText(QStringLiteral("x"), bodyFont(), RDColor::ink).heightForWidth(width);
        QVERIFY(label.heightForWidth(width) <= lines * oneLine);
        const QString shown = label.shownText();
        if (!cut) {
            QCOMPARE(shown, text);
            return;
        }
        QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() <= text.size(), qPrintable(shown));
        QString flat = text;
        flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QString shownFlat = shown.chopped(1);
        shownFlat.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QVERIFY2(flat.startsWith(shownFlat), qPrintable(shown));
        // Every shown line is painted: ink reaches the last line.
        const auto [first, last] = inkRows(rendered(label, width));
        QVERIFY(first >= 0 && last > (lines - 1) * lineHeight());

        const QPoint end(width - 1, label.height() - 2);
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(0, 2));
        QTest::mouseMove(&label, end);
        QTest::mouseRelease(&label, Qt::LeftButton, {}, end);
        QCOMPARE(label.selectedText(), text);
        // Wide enough, the same text is shown whole again.
        label.resize(4000, label.heightForWidth(4000));
        if (!text.contains(QLatin1Char('\n')))
            QCOMPARE(label.shownText(), text);
    }

    // A mark draws its stretch in its own colour on its tint, and only that stretch; a struck mark
    // draws more ink than the same mark unstruck.
    void marksColourTheirStretch()
    {
        const QString text = QStringLiteral("plain MARKED plain");
        const int from = int(text.indexOf(QStringLiteral("MARKED")));
        const int to = from + 6;
        const DynamicColor red = fixedColor(0xFF0000);
        const DynamicColor tint = fixedColor(0x00FF00).withAlpha(0.14);
        SelectableText label(text, bodyFont(), fixedColor(0x0000FF));
        const auto redColumns = [&](const QImage &image) {
            int left = image.width(), right = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() > 128 && c.red() > 200 && c.blue() < 80) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            return std::pair{left, right};
        };
        QCOMPARE(redColumns(rendered(label, 600)).second, -1);
        label.setMarks({{from, to - from, red, tint, false}});
        const QImage marked = rendered(label, 600);
        const auto [left, right] = redColumns(marked);
        QVERIFY(right >= 0);
        QVERIFY(left >= pointBefore(text, from).x() - 1 && right <= pointBefore(text, to).x() + 1);
        // The tint fills behind the stretch, and not before it.
        const int middle = int(lineHeight() / 2);
        QVERIFY(marked.pixelColor(pointBefore(text, from).x() + 1, 1).green() > 0);
        QCOMPARE(marked.pixelColor(1, 1).alpha(), 0);

        label.setMarks({{from, to - from, red, tint, true}});
        const QImage struck = rendered(label, 600);
        int markedInk = 0, struckInk = 0;
        for (int x = pointBefore(text, from).x(); x < pointBefore(text, to).x(); ++x) {
            for (int y = middle - 3; y <= middle + 3; ++y) {
                markedInk += marked.pixelColor(x, y).red() > 200 && marked.pixelColor(x, y).alpha() > 128;
                struckInk += struck.pixelColor(x, y).red() > 200 && struck.pixelColor(x, y).alpha() > 128;
            }
        }
        QVERIFY2(struckInk > markedInk, qPrintable(QStringLiteral("%1 %2").arg(struckInk).arg(markedInk)));
        // A new text drops the marks.
        label.setText(QStringLiteral("plain MARKED plain again"));
        QCOMPARE(redColumns(rendered(label, 600)).second, -1);
    }

    // A new text starts unselected, is read out as static text, and an unchanged one keeps the selection.
    void newTextClearsTheSelection()
    {
        SelectableText label(QStringLiteral("first review"), bodyFont(), RDColor::ink);
        label.selectAll();
        label.setText(QStringLiteral("first review"));
        QCOMPARE(label.selectedText(), QStringLiteral("first review"));
        label.setText(QStringLiteral("second"));
        QVERIFY(!label.hasSelection());
        QCOMPARE(label.selectedText(), QString());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&label);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::StaticText);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("second"));
    }
};

VELMORA_TEST_MAIN(TestSelectableText)
#include "tst_SelectableText.moc"

/*
 * Checks small design widgets through their public interface: a segmented control, text labels and
 * the titles built from them, a show-more button with its helper functions, and a marker dot. Each
 * test builds its own widgets, so the one state that outlives a test is the appearance choice held
 * by the shared AppearanceManager, which the marker dot test changes and leaves at light. A test
 * with a matching _data function runs once per row of that table, fetching its columns by name.
 * Signal spies tell a user's action, which must be reported, from a change made by code, which
 * must stay silent.
 */
#include "design/Appearance.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/MarkerDot.h"
#include "design/SegmentedControl.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using namespace velmora;

namespace {
// Five labels, so valid indexes run from 0 to 4. The tests depend on that count: 4 is the last
// segment, while 5 and 7 are out of range.
QStringList periodLabels()
{
    return {QStringLiteral("7D"), QStringLiteral("30D"), QStringLiteral("3M"), QStringLiteral("1Y"), QStringLiteral("All")};
}
} // namespace

class TestKitControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void segmentsReportOnlyTheUsersPick()
    {
        SegmentedControl control(periodLabels());
        // The spy is attached before the first change made by code, so the count of 0 below proves
        // that setCurrentIndex emits nothing.
        QSignalSpy activated(&control, &SegmentedControl::activated);
        QCOMPARE(control.currentIndex(), -1);
        control.setCurrentIndex(1);
        QCOMPARE(control.currentIndex(), 1);
        QVERIFY(control.segment(1)->isChecked());
        QCOMPARE(activated.count(), 0);

        control.segment(4)->click();
        QCOMPARE(activated.count(), 1);
        // takeFirst also empties the spy, so the next count covers the second click alone.
        QCOMPARE(activated.takeFirst().at(0).toInt(), 4);
        QCOMPARE(control.currentIndex(), 4);
        QVERIFY(!control.segment(1)->isChecked());

        // Clicking the current segment keeps it and changes nothing.
        control.segment(4)->click();
        QCOMPARE(activated.count(), 0);
        QVERIFY(control.segment(4)->isChecked());

        // Out of range shows none, and a later click still works.
        control.setCurrentIndex(7);
        QCOMPARE(control.currentIndex(), -1);
        for (int i = 0; i < control.count(); ++i)
            QVERIFY(!control.segment(i)->isChecked());
        // An index one past the last gives a null segment, so callers that compute an index must
        // check the result.
        QVERIFY(!control.segment(5));
        // Going from no selection (-1) to 0 is a change, so it is reported, and the emptied spy
        // counts just this one.
        control.segment(0)->click();
        QCOMPARE(activated.count(), 1);
    }

    void segmentsMoveWithTheKeyboard_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("reported");
        QTest::newRow("right") << 1 << int(Qt::Key_Right) << 2 << true;
        QTest::newRow("left") << 1 << int(Qt::Key_Left) << 0 << true;
        // The ends do not wrap around: Left at 0 stays at 0, and since nothing changed, nothing is
        // reported.
        QTest::newRow("left stops at the first") << 0 << int(Qt::Key_Left) << 0 << false;
        QTest::newRow("right stops at the last") << 4 << int(Qt::Key_Right) << 4 << false;
        QTest::newRow("home") << 3 << int(Qt::Key_Home) << 0 << true;
        QTest::newRow("end") << 1 << int(Qt::Key_End) << 4 << true;
        QTest::newRow("other keys do nothing") << 2 << int(Qt::Key_A) << 2 << false;
    }
    void segmentsMoveWithTheKeyboard()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        QFETCH(bool, reported);
        SegmentedControl control(periodLabels());
        control.setCurrentIndex(from);
        // Created after the starting index is set, so that only the key press can add to the
        // count.
        QSignalSpy activated(&control, &SegmentedControl::activated);
        // The key goes to the control itself, not to a segment: the control is the one that takes
        // the focus and moves the choice.
        QTest::keyClick(&control, Qt::Key(key));
        QCOMPARE(control.currentIndex(), to);
        QVERIFY(control.segment(to)->isChecked());
        QCOMPARE(activated.count(), reported ? 1 : 0);
    }

    void segmentsAreNamedForAccessibility()
    {
        SegmentedControl control({QStringLiteral("Words"), QStringLiteral("Pairs")});
        control.setAccessibleName(QStringLiteral("Keywords"));
        control.show();
        // The width checks further down need a control that has been shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QVERIFY(control.focusPolicy() & Qt::TabFocus);
        QAccessibleInterface *whole = QAccessible::queryAccessibleInterface(&control);
        QVERIFY(whole);
        QCOMPARE(whole->text(QAccessible::Name), QStringLiteral("Keywords"));
        QAccessibleInterface *second = QAccessible::queryAccessibleInterface(control.segment(1));
        QVERIFY(second);
        QCOMPARE(second->text(QAccessible::Name), QStringLiteral("Pairs"));
        QVERIFY(second->state().checkable);
        // Both segments are wide enough for their label.
        QVERIFY(control.segment(0)->width() >= control.segment(0)->fontMetrics().horizontalAdvance(QStringLiteral("Words")));
        // The result is not the argument plus a constant: 10 gains 36, while 40.2 gains 24.8. A
        // fractional argument still gives a whole width.
        QCOMPARE(SegmentedControl::segmentWidth(10), 46);
        QCOMPARE(SegmentedControl::segmentWidth(40.2), 65);
    }

    // Readers hear the kit's texts as labels, named by what they show as it changes, and the titles of
    // sections and cards as headings.
    void textsReadAsLabelsAndTitlesAsHeadings()
    {
        QWidget window;
        auto *label = new TextLabel(QStringLiteral("1,204"), uiFont(13), RDColor::ink, &window);
        auto *section = new RDSectionTitle(QStringLiteral("Also tracked"), QStringLiteral("Rivals of one app."), &window);
        auto *card = new RDCardHeader(std::nullopt, QStringLiteral("Countries"), QStringLiteral("Last 7 days"), nullptr, &window);
        window.show();

        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(node->role(), QAccessible::StaticText);
        QCOMPARE(node->text(QAccessible::Name), QStringLiteral("1,204"));
        // The interface queried before the change is asked again, so the name has to come from the
        // label's current text, not from a copy taken at the query.
        label->setText(QStringLiteral("1,310"));
        QCOMPARE(node->text(QAccessible::Name), QStringLiteral("1,310"));

        // Finds the first label under the holder that shows the text. A text that no label shows
        // gives NoRole, so the comparison fails instead of reading a null pointer.
        const auto roleOf = [](QWidget *holder, const QString &text) {
            for (TextLabel *each : holder->findChildren<TextLabel *>()) {
                if (each->text() == text)
                    return QAccessible::queryAccessibleInterface(each)->role();
            }
            return QAccessible::NoRole;
        };
        QCOMPARE(roleOf(section, QStringLiteral("Also tracked")), QAccessible::Heading);
        QCOMPARE(roleOf(section, QStringLiteral("Rivals of one app.")), QAccessible::StaticText);
        QCOMPARE(roleOf(card, QStringLiteral("Countries")), QAccessible::Heading);
        QCOMPARE(roleOf(card, QStringLiteral("Last 7 days")), QAccessible::StaticText);
    }

    void showMoreTexts_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<bool>("needed");
        // A list limited to 15 entries.
        QTest::newRow("15 fit") << qint64(15) << false << QStringLiteral("Show all 15") << qint64(15) << false;
        // One entry over the limit is the first case that needs the button: collapsed it shows 15
        // of 16, expanded all 16.
        QTest::newRow("16 collapsed") << qint64(16) << false << QStringLiteral("Show all 16") << qint64(15) << true;
        QTest::newRow("16 expanded") << qint64(16) << true << QStringLiteral("Show fewer") << qint64(16) << true;
        QTest::newRow("none") << qint64(0) << false << QStringLiteral("Show all 0") << qint64(0) << false;
        QTest::newRow("thousands stay plain digits") << qint64(12345) << false << QStringLiteral("Show all 12345")
                                                     << qint64(15) << true;
    }
    void showMoreTexts()
    {
        QFETCH(qint64, total);
        QFETCH(bool, showAll);
        QFETCH(QString, text);
        QFETCH(qint64, shown);
        QFETCH(bool, needed);
        QCOMPARE(showMoreText(showAll, total), text);
        QCOMPARE(shownEntryCount(total, 15, showAll), shown);
        // Whether the button is needed does not depend on showAll. An expanded list of 16 keeps
        // it, or the user could not collapse the list again.
        QCOMPARE(needsShowMore(total, 15), needed);
    }

    void showMoreFlipsTheCallersFlag()
    {
        ShowMoreButton button(16);
        QSignalSpy flipped(&button, &QAbstractButton::clicked);
        QCOMPARE(button.text(), QStringLiteral("Show all 16"));
        QCOMPARE(button.chevronTurn(), 0.0);
        button.click();
        QCOMPARE(flipped.count(), 1);
        // The signal carries the new checked state, and checked means expanded.
        QCOMPARE(flipped.takeFirst().at(0).toBool(), true);
        QCOMPARE(button.text(), QStringLiteral("Show fewer"));
        QCOMPARE(button.chevronTurn(), 180.0); // not shown: no turn to watch, it lands at once
        // The caller resets its flag (a new group starts collapsed): the button follows without a click.
        button.setChecked(false);
        QCOMPARE(button.text(), QStringLiteral("Show all 16"));
        // clicked is emitted for clicks but not for setChecked, so a caller that resets its flag
        // is not called back.
        QCOMPARE(flipped.count(), 0);
        button.setTotal(40);
        QCOMPARE(button.text(), QStringLiteral("Show all 40"));
        QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    }

    void markerDotDrawsItsDisc()
    {
        // At this size the glyph takes 0.55 of the disc: 15 * 0.55 = 8.25.
        QCOMPARE(markerGlyphSize(15), 8.25);
        AppearanceManager::instance().setChoice(AppAppearance::dark);
        MarkerDot dot(QStringLiteral("megaphone.fill"), postMarkerColor, fixedColor(0xFFFFFF), 15);
        QCOMPARE(dot.size(), QSize(15, 15));
        // Row 7 is the middle of rows 0 to 14. A centred glyph 8.25 wide starts about 3.4 from the
        // left, so column 1 holds disc colour alone.
        const QImage image = dot.grab().toImage();
        // The disc's edge, left of the glyph, has the post colour of the appearance drawn in.
        QCOMPARE(image.pixelColor(1, 7).rgb(), QColor(0x4F, 0xD1, 0xDB).rgb());
        AppearanceManager::instance().setChoice(AppAppearance::light);
        // The same dot is drawn again, not a new one, so its colour must follow a choice made
        // after it was built.
        QCOMPARE(dot.grab().toImage().pixelColor(1, 7).rgb(), QColor(0x0B, 0x87, 0x94).rgb());

        // Without a symbol the disc stays plain: its centre has the fill, not a glyph.
        MarkerDot plain(QString(), postMarkerColor, fixedColor(0xFFFFFF), 15);
        // The light choice from above still holds here, hence the same colour as the disc's edge
        // had.
        QCOMPARE(plain.grab().toImage().pixelColor(7, 7).rgb(), QColor(0x0B, 0x87, 0x94).rgb());
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output must be included after the class
// definition.
VELMORA_TEST_MAIN(TestKitControls)
#include "tst_KitControls.moc"

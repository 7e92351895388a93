/*
 * Checks spring and ease-out timing curves, values that glide toward a target, and fades laid over
 * a widget while its content changes. The curves are tested as plain functions. Glides and fades
 * need a window on screen, so those tests show one, wait until it is exposed and let the event
 * loop run the animation. Hidden widgets, blocks scrolled out of sight and reduced motion are the
 * cases where the change must land at once. Reduced motion outlives a single test, so it is
 * switched off again after each one.
 */
#include "design/AnimatedValue.h"
#include "design/CrossFade.h"
#include "design/Motion.h"
#include "design/MotionCurve.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;

namespace kitmotiontest {

// A shown window, so that glides and fades run as they do on screen.
struct ShownBlock
{
    // Declared before the label because members are built in this order and the label takes the
    // window as its parent. The window owns the label and deletes it.
    QWidget window;
    QLabel *label;
    ShownBlock() : label(new QLabel(QStringLiteral("before"), &window))
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(label);
        window.resize(200, 80);
        window.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }
};

// A block 40 times as tall as the scroll area showing it, painted in bands of 100 px whose shade
// tells how far down a pixel is.
class BandedBlock final : public QWidget
{
public:
    // Each 100 px band has its own shade of blue: y = 250 is in band 2 and gives 6, and the last
    // row, 7999, gives 237. The cap at 255 is not reached at this height.
    static QColor bandAt(int y) { return QColor(0, 0, std::min(255, y / 100 * 3)); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QRect dirty = event->rect();
        // Starts at the top of the band holding the first dirty row, so 250 becomes 200. QRect's
        // bottom() is the last row inside the rectangle, hence the <=.
        for (int top = dirty.top() / 100 * 100; top <= dirty.bottom(); top += 100)
            painter.fillRect(QRect(0, top, width(), 100), bandAt(top));
    }
};

struct ScrolledBlock
{
    // The area takes ownership of the block in setWidget(), so the pointer below is only for
    // reaching it.
    QScrollArea area;
    BandedBlock *block = new BandedBlock;
    ScrolledBlock()
    {
        block->setFixedSize(300, 8000);
        area.setWidget(block);
        area.resize(320, 200);
        area.show();
    }
    // The block's part inside the viewport, in the block's coordinates.
    QRect shown() const
    {
        // Mapping the viewport's origin into the block gives the scroll offset, for example y =
        // 3050. The intersection drops the strip where the viewport is wider than the 300 px
        // block.
        const QWidget *viewport = area.viewport();
        return QRect(block->mapFrom(viewport, QPoint(0, 0)), viewport->size()) & block->rect();
    }
};

} // namespace kitmotiontest

using kitmotiontest::BandedBlock;
using kitmotiontest::ScrolledBlock;
using kitmotiontest::ShownBlock;

class TestKitMotion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, even a failed one, so a test
    // that turned motion off cannot stop the next one from animating.
    void cleanup() { setReduceMotion(false); }

    void springCurveFollowsTheSpring_data()
    {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::addColumn<double>("overshoot"); // at most
        // The last column is how far past 1 the curve may go. A damped spring at 0.85 passes its
        // target by about 0.6 %, at 0.5 by about 16 %, and from 1.0 upward not at all.
        QTest::newRow("page spring") << 0.5 << 0.85 << 0.01;
        QTest::newRow("critical") << 0.3 << 1.0 << 0.0;
        QTest::newRow("overdamped") << 0.5 << 1.5 << 0.0;
        QTest::newRow("bouncy") << 0.5 << 0.5 << 0.2;
    }
    void springCurveFollowsTheSpring()
    {
        QFETCH(double, response);
        QFETCH(double, damping);
        QFETCH(double, overshoot);
        const MotionCurve motion = springMotion(response, damping);
        QVERIFY(motion.durationMs > 0 && motion.durationMs < 10000);
        // The easing runs over progress 0 to 1 but the spring over seconds. With a duration of 800
        // ms, progress 0.5 is compared with the spring at 0.4 s.
        const double seconds = motion.durationMs / 1000.0;
        QCOMPARE(motion.easing.valueForProgress(0), 0.0);
        QCOMPARE(motion.easing.valueForProgress(1), 1.0);
        double highest = 0;
        for (int i = 1; i < 100; ++i) {
            const double progress = i / 100.0;
            const double eased = motion.easing.valueForProgress(progress);
            QVERIFY2(std::abs(eased - springPosition(response, damping, progress * seconds)) < 0.01, qPrintable(QString::number(progress)));
            highest = std::max(highest, eased);
        }
        QVERIFY(highest <= 1 + overshoot + 0.001);
        // Settled by the end: within a thousandth over the last stretch.
        QVERIFY(std::abs(1 - springPosition(response, damping, seconds)) <= 0.001);
    }

    // At or before time zero the spring is still at its start, and a response of zero puts it at
    // its target. A damping that is not a number must still give a finite position, and an endless
    // response a usable duration.
    void springPositionOfOddInput()
    {
        QCOMPARE(springPosition(0.5, 0.85, 0), 0.0);
        QCOMPARE(springPosition(0.5, 0.85, -1), 0.0);
        QCOMPARE(springPosition(0, 0.85, 0.1), 1.0);
        QVERIFY(std::isfinite(springPosition(0.5, qQNaN(), 0.2)));
        QVERIFY(springMotion(qInf(), 0.85).durationMs > 0);
    }

    void easeOutIsQuickFirst()
    {
        const MotionCurve motion = easeOutMotion();
        QCOMPARE(motion.durationMs, 150);
        QCOMPARE(motion.easing.valueForProgress(0), 0.0);
        QCOMPARE(motion.easing.valueForProgress(1), 1.0);
        // A linear curve would be at 0.5 here.
        QVERIFY(motion.easing.valueForProgress(0.5) > 0.6);
    }

    void hiddenOwnerTakesTargetsAtOnce()
    {
        QWidget owner;
        AnimatedValue value(&owner, easeOutMotion(), 0);
        value.setTarget(1);
        QVERIFY(!value.isRunning());
        QCOMPARE(value.value(), 1.0);
    }

    void reducedMotionTakesTargetsAtOnce()
    {
        ShownBlock block;
        QVERIFY(block.exposed());
        // Set only once the window is exposed, so that the missing glide and the empty capture
        // come from this setting and not from a hidden window.
        setReduceMotion(true);
        AnimatedValue value(&block.window, pageSpring(), 0);
        value.setTarget(3);
        QCOMPARE(value.value(), 3.0);
        QVERIFY(crossFadeCapture(&block.window).isNull());
    }

    void glideEndsOnTheLastTarget()
    {
        ShownBlock block;
        QVERIFY(block.exposed());
        AnimatedValue value(&block.window, easeOutMotion(), 0);
        QSignalSpy finished(&value, &AnimatedValue::finished);
        value.setTarget(1);
        QVERIFY(value.isRunning());
        QCOMPARE(value.target(), 1.0);
        QTRY_VERIFY(value.value() > 0);
        // A second target mid-glide leaves from where the glide is and ends on the new target.
        const double midway = value.value();
        // No events run between reading the midway value and the check after this call, so the two
        // must be equal: retargeting may not move the value by itself.
        value.setTarget(0.25);
        QCOMPARE(value.value(), midway);
        QTRY_VERIFY(!value.isRunning());
        QCOMPARE(value.value(), 0.25);
        // The glide to 1 was redirected, not finished, so only the arrival at 0.25 counts.
        QCOMPARE(finished.count(), 1);

        value.jumpTo(-2);
        QCOMPARE(value.value(), -2.0);
        QVERIFY(!value.isRunning());
    }

    void crossFadeShowsTheNewStateAtOnce()
    {
        ShownBlock block;
        QVERIFY(block.exposed());
        // The change runs inside this call, which is why the label can be checked on the next
        // line. Only the layer on top fades.
        crossFadeChange(&block.window, easeOutMotion(), [&] { block.label->setText(QStringLiteral("after")); });
        QCOMPARE(block.label->text(), QStringLiteral("after"));
        QWidget *layer = crossFadeLayer(&block.window);
        QVERIFY(layer);
        QVERIFY(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(layer->geometry(), block.window.rect());

        // A second change mid-fade replaces the layer; one fade runs and then leaves.
        crossFadeChange(&block.window, easeOutMotion(), [&] { block.label->setText(QStringLiteral("again")); });
        // The old pointer is compared but not dereferenced, as its layer may already be deleted.
        QVERIFY(crossFadeLayer(&block.window) && crossFadeLayer(&block.window) != layer);
        QTRY_VERIFY(!crossFadeLayer(&block.window));
        QCOMPARE(block.label->text(), QStringLiteral("again"));
    }

    // A block far taller than its scroll area is captured only where the viewport shows it, and the
    // fade lies over that part, wherever the block is scrolled to.
    void aTallBlockFadesOnlyItsShownPart_data()
    {
        QTest::addColumn<int>("scrolledTo");
        QTest::newRow("top") << 0;
        QTest::newRow("middle") << 3050;
        // Far past the end on purpose: the scroll bar limits the value to its maximum, which shows
        // the block's last rows.
        QTest::newRow("bottom") << 100000;
    }
    void aTallBlockFadesOnlyItsShownPart()
    {
        QFETCH(int, scrolledTo);
        ScrolledBlock scrolled;
        QVERIFY(QTest::qWaitForWindowExposed(&scrolled.area));
        scrolled.area.verticalScrollBar()->setValue(scrolledTo);
        const QRect shown = scrolled.shown();
        // Fewer than 400 of the 8000 rows may be in view. Otherwise a capture of the whole block
        // could pass the checks below.
        QVERIFY(!shown.isEmpty() && shown.height() < scrolled.block->height() / 20);

        const CrossFadeShot shot = crossFadeCapture(scrolled.block);
        QCOMPARE(shot.at, shown.topLeft());
        // The pixmap may hold more pixels than its size in points on a high-density screen, so the
        // size is compared without the device pixel ratio.
        QCOMPARE(shot.look.deviceIndependentSize().toSize(), shown.size());
        const QImage look = shot.look.toImage();
        // The shades show that the right rows were captured, not just the right number of them.
        // Scrolled to 3050, the first row lies in band 30 and has blue 90.
        QCOMPARE(look.pixelColor(0, 0), BandedBlock::bandAt(shown.top()));
        QCOMPARE(look.pixelColor(0, look.height() - 1), BandedBlock::bandAt(shown.bottom()));

        crossFadeFrom(scrolled.block, shot, easeOutMotion());
        QWidget *layer = crossFadeLayer(scrolled.block);
        QVERIFY(layer);
        QCOMPARE(layer->geometry(), shown);
        // Both corners are mapped to the scroll area, their common ancestor, so the layer must lie
        // exactly over the viewport on screen too.
        QCOMPARE(layer->mapTo(&scrolled.area, QPoint(0, 0)), scrolled.area.viewport()->mapTo(&scrolled.area, QPoint(0, 0)));

        // The change fades the same part.
        crossFadeChange(scrolled.block, easeOutMotion(), [] { });
        QVERIFY(crossFadeLayer(scrolled.block) && crossFadeLayer(scrolled.block) != layer);
        QCOMPARE(crossFadeLayer(scrolled.block)->geometry(), shown);
    }

    void aBlockScrolledOutOfSightDoesNotFade()
    {
        ScrolledBlock scrolled;
        auto *below = new QWidget(scrolled.block);
        // Rows 7000 to 7499 of the block, while the viewport is still at the top. The widget
        // counts as visible to Qt, so only its clipped position can rule out a fade.
        below->setGeometry(0, 7000, 300, 500);
        // A child added to a parent that is already shown stays hidden until it is shown itself.
        below->show();
        QVERIFY(QTest::qWaitForWindowExposed(&scrolled.area));
        QVERIFY(crossFadeCapture(below).isNull());
        crossFadeChange(below, easeOutMotion(), [] { });
        QVERIFY(!crossFadeLayer(below));
    }

    void hiddenBlockChangesWithoutFade()
    {
        QWidget hidden;
        auto *label = new QLabel(QStringLiteral("before"), &hidden);
        // The change must still be applied when there is nothing to fade.
        crossFadeChange(&hidden, easeOutMotion(), [&] { label->setText(QStringLiteral("after")); });
        QCOMPARE(label->text(), QStringLiteral("after"));
        QVERIFY(!crossFadeLayer(&hidden));
    }
};

VELMORA_TEST_MAIN(TestKitMotion)
#include "tst_KitMotion.moc"

#include "design/AnimatedValue.h"
#include "design/CrossFade.h"
#include "design/Motion.h"
#include "design/MotionCurve.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;

namespace kitmotiontest {

// A shown window, so that glides and fades run as they do on screen.
struct ShownBlock
{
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

} // namespace kitmotiontest

using kitmotiontest::ShownBlock;

class TestKitMotion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { setReduceMotion(false); }

    void springCurveFollowsTheSpring_data()
    {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::addColumn<double>("overshoot"); // at most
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
        value.setTarget(0.25);
        QCOMPARE(value.value(), midway);
        QTRY_VERIFY(!value.isRunning());
        QCOMPARE(value.value(), 0.25);
        QCOMPARE(finished.count(), 1);

        value.jumpTo(-2);
        QCOMPARE(value.value(), -2.0);
        QVERIFY(!value.isRunning());
    }

    void crossFadeShowsTheNewStateAtOnce()
    {
        ShownBlock block;
        QVERIFY(block.exposed());
        crossFadeChange(&block.window, easeOutMotion(), [&] { block.label->setText(QStringLiteral("after")); });
        QCOMPARE(block.label->text(), QStringLiteral("after"));
        QWidget *layer = crossFadeLayer(&block.window);
        QVERIFY(layer);
        QVERIFY(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(layer->geometry(), block.window.rect());

        // A second change mid-fade replaces the layer; one fade runs and then leaves.
        crossFadeChange(&block.window, easeOutMotion(), [&] { block.label->setText(QStringLiteral("again")); });
        QVERIFY(crossFadeLayer(&block.window) && crossFadeLayer(&block.window) != layer);
        QTRY_VERIFY(!crossFadeLayer(&block.window));
        QCOMPARE(block.label->text(), QStringLiteral("again"));
    }

    void hiddenBlockChangesWithoutFade()
    {
        QWidget hidden;
        auto *label = new QLabel(QStringLiteral("before"), &hidden);
        crossFadeChange(&hidden, easeOutMotion(), [&] { label->setText(QStringLiteral("after")); });
        QCOMPARE(label->text(), QStringLiteral("after"));
        QVERIFY(!crossFadeLayer(&hidden));
    }
};

VELMORA_TEST_MAIN(TestKitMotion)
#include "tst_KitMotion.moc"

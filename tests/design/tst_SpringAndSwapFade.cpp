/*
 * Tests a spring-driven height change and a cross-fade that covers swapped content with its old
 * picture. The spring's curve is checked as plain arithmetic over time. The other two tests start
 * with a widget that is off screen, where nothing may animate or be laid over it, then show a
 * window and let the event loop run the effect to its end.
 */
#include "design/HeightSpring.h"
#include "design/SwapCrossFade.h"
#include "support/TestMain.h"

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace velmora;

namespace spring_swap_test {

// A column whose wanted height is set by one fixed-height child.
struct TallBox
{
    // Declared first because the initializers below take its address; as the parent it also
    // deletes both children.
    QWidget window;
    QWidget *box = new QWidget(&window);
    QWidget *inner = new QWidget(box);

    TallBox()
    {
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(inner);
        auto *outer = new QVBoxLayout(&window);
        outer->addWidget(box);
        // Takes the spare height of the 400-pixel window, so the box is left at the 40 its child
        // asks for.
        outer->addStretch(1);
        inner->setFixedHeight(40);
        window.resize(200, 400);
    }
};

} // namespace spring_swap_test

using namespace spring_swap_test;

class tst_SpringAndSwapFade : public QObject
{
    Q_OBJECT

private slots:
    // The spring starts at rest, ends at its goal, and overshoots only while under-damped.
    void springProgress_data()
    {
        QTest::addColumn<double>("damping");
        QTest::addColumn<bool>("overshoots");
        QTest::newRow("bouncy") << 0.5 << true;
        QTest::newRow("lightly under-damped") << 0.85 << true;
        QTest::newRow("critical") << 1.0 << false;
        QTest::newRow("over-damped") << 1.6 << false;
    }
    void springProgress()
    {
        QFETCH(double, damping);
        QFETCH(bool, overshoots);
        const double response = 0.2;
        QCOMPARE(velmora::springProgress(0.0, response, damping), 0.0);
        // springSettleMs counts in milliseconds, springProgress in seconds.
        const double settle = springSettleMs(response, damping) / 1000.0;
        QVERIFY(settle > 0.0 && settle < 2.0);
        QVERIFY(std::abs(velmora::springProgress(settle, response, damping) - 1.0) < 0.002);
        double peak = 0.0;
        // A textbook spring with damping 0.5 peaks near 1 + exp(-pi * 0.5 / sqrt(0.75)) = 1.163,
        // which stays under the 1.2 limit below.
        for (int step = 1; step <= 200; ++step)
            peak = std::max(peak, velmora::springProgress(settle * step / 200.0, response, damping));
        QCOMPARE(peak > 1.0 + 1e-6, overshoots);
        QVERIFY(peak < 1.2);
    }

    // Off screen the height changes at once; on screen it starts where it was and is freed once settled.
    void heightFollowsOnlyOnScreen()
    {
        TallBox hidden;
        springHeightFrom(hidden.box, 10, 0.2, 0.85);
        QCOMPARE(hidden.box->maximumHeight(), QWIDGETSIZE_MAX);

        TallBox shown;
        shown.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        // The maximum height is what holds the box at 120, above its wanted 40; its return to
        // QWIDGETSIZE_MAX marks the end.
        springHeightFrom(shown.box, 120, 0.2, 0.85);
        QCOMPARE(shown.box->maximumHeight(), 120);
        QTRY_COMPARE_WITH_TIMEOUT(shown.box->maximumHeight(), QWIDGETSIZE_MAX, 2000);
        QCOMPARE(shown.box->minimumHeight(), 0);
        QTRY_COMPARE(shown.box->height(), 40);
    }

    // The old picture lies over the host and goes away by itself; nothing is laid without a picture.
    void snapshotFadesOut()
    {
        QWidget host;
        host.resize(120, 80);
        QVERIFY(swapSnapshot(&host).isNull());
        crossFadeFromSnapshot(&host, QPixmap(), 180);
        QVERIFY(host.findChildren<QWidget *>().isEmpty());

        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QPixmap before = swapSnapshot(&host);
        QVERIFY(!before.isNull());
        crossFadeFromSnapshot(&host, before, 180);
        crossFadeFromSnapshot(&host, before, 180);
        // findChildren also returns children still waiting on deleteLater, so two calls may not
        // leave two overlays parented even for a moment.
        const QList<QWidget *> overlays = host.findChildren<QWidget *>();
        QCOMPARE(overlays.size(), 1);
        // Turns null only when the overlay is destroyed, so merely hiding it would not end the
        // wait.
        const QPointer<QWidget> overlay = overlays.front();
        QVERIFY(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTRY_VERIFY_WITH_TIMEOUT(!overlay, 2000);
    }
};

VELMORA_TEST_MAIN(tst_SpringAndSwapFade)
#include "tst_SpringAndSwapFade.moc"

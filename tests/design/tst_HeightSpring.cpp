#include "design/HeightSpring.h"
#include "support/TestMain.h"

#include <QTest>
#include <QVBoxLayout>


using namespace velmora;

namespace height_spring_test {

// A column whose wanted height is set by one fixed-height child.
struct TallBox
{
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
        outer->addStretch(1);
        inner->setFixedHeight(40);
        window.resize(200, 400);
    }
};

} // namespace height_spring_test

using namespace height_spring_test;

class tst_HeightSpring : public QObject
{
    Q_OBJECT

private slots:
    // Off screen the height changes at once; on screen it starts where it was and is freed once settled.
    void heightFollowsOnlyOnScreen()
    {
        TallBox hidden;
        springHeightFrom(hidden.box, 10, 0.2, 0.85);
        QCOMPARE(hidden.box->maximumHeight(), QWIDGETSIZE_MAX);

        TallBox shown;
        shown.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        springHeightFrom(shown.box, 120, 0.2, 0.85);
        QCOMPARE(shown.box->maximumHeight(), 120);
        QTRY_COMPARE_WITH_TIMEOUT(shown.box->maximumHeight(), QWIDGETSIZE_MAX, 2000);
        QCOMPARE(shown.box->minimumHeight(), 0);
        QTRY_COMPARE(shown.box->height(), 40);
    }
};

VELMORA_TEST_MAIN(tst_HeightSpring)
#include "tst_HeightSpring.moc"

#include "design/Fonts.h"
#include "support/Gallery.h"
#include "support/TestMain.h"
#include "window/WindowToolbar.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace velmora::test;

namespace {

QString placedText(const QWidget *widget)
{
    const QRect r = widget->geometry();
    return QStringLiteral("%1 at %2,%3 %4x%5").arg(widget->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestWindowToolbar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDesignFonts(); }

    // However narrow the window, the toolbar's controls stay inside it and off the title: the search
    // pill gives up its words, then the period folds into one button, and the title keeps its text.
    void controlsNeverCoverTheTitle_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("country");
        QTest::addColumn<bool>("segments"); // the period as segments, else as one button
        QTest::addColumn<bool>("wordyPill");
        // 939: the page area of a 1180 window; 879: of its 1120 minimum; 475: of a window as wide as a
        // 1440 by 900 screen at twice the scale.
        QTest::newRow("default window") << 939 << true << true << true;
        QTest::newRow("smallest window") << 879 << true << true << true;
        QTest::newRow("2x screen") << 475 << true << false << false;
        QTest::newRow("2x screen, no country") << 475 << false << true << false;
    }
    void controlsNeverCoverTheTitle()
    {
        QFETCH(int, width);
        QFETCH(bool, country);
        QFETCH(bool, segments);
        QFETCH(bool, wordyPill);
        QStringList picked;
        WindowToolbar toolbar([&](const QString &raw) { picked << raw; }, [] {});
        toolbar.setTitle(QStringLiteral("Post views"), QStringLiteral("Tally: Habit Counter"));
        toolbar.setPeriod(QStringLiteral("month"), true);
        if (country)
            toolbar.setCountry(ToolbarCountry { QStringLiteral("gb"), { QStringLiteral("us"), QStringLiteral("gb") }, {} });
        toolbar.resize(width, 52);
        toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));

        auto *title = toolbar.findChild<QLabel *>(QStringLiteral("pageTitle"));
        auto *subtitle = toolbar.findChild<QLabel *>(QStringLiteral("pageSubtitle"));
        QCOMPARE(title->text(), QStringLiteral("Post views"));
        QCOMPARE(subtitle->text(), QStringLiteral("Tally: Habit Counter"));
        QVERIFY(title->width() >= title->sizeHint().width());
        QVERIFY(subtitle->width() >= subtitle->sizeHint().width());
        const QRect titles = title->geometry().united(subtitle->geometry());

        for (QWidget *control : toolbar.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible() || control == title || control == subtitle || control->objectName().startsWith(u"title"))
                continue;
            QVERIFY2(toolbar.rect().contains(control->geometry()), qPrintable(placedText(control) + QStringLiteral(" runs out")));
            QVERIFY2(!control->geometry().intersects(titles), qPrintable(placedText(control) + QStringLiteral(" covers the title")));
        }
        auto *segmentsControl = toolbar.findChild<QWidget *>(QStringLiteral("periodSegments"));
        auto *periodButton = toolbar.findChild<QToolButton *>(QStringLiteral("periodMenu"));
        QVERIFY(periodButton);
        QCOMPARE(segmentsControl->isVisible(), segments);
        QCOMPARE(periodButton->isVisible(), !segments);
        QCOMPARE(toolbar.searchButton()->width() > 28, wordyPill);

        saveToGallery(toolbar, QStringLiteral("toolbar-%1%2").arg(width).arg(country ? QString() : QStringLiteral("-no-country")));

        // The folded period still picks a period, and shows the current one.
        if (!segments) {
            QCOMPARE(periodButton->text(), QStringLiteral("30D ▾"));
            QMenu *menu = periodButton->findChild<QMenu *>();
            QVERIFY(menu);
            menu->actions().at(0)->trigger();
            QCOMPARE(picked, QStringList { QStringLiteral("week") });
        }
    }

    // A title longer than any room left gives way with an ellipsis and says itself in its tooltip.
    void aTitleWithoutRoomIsElided()
    {
        WindowToolbar toolbar([](const QString &) {}, [] {});
        const QString title = QStringLiteral("A very long page title that no narrow window has room for");
        toolbar.setTitle(title, std::nullopt);
        toolbar.resize(420, 52);
        toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
        auto *label = toolbar.findChild<QLabel *>(QStringLiteral("pageTitle"));
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        QCOMPARE(label->toolTip(), title);

        toolbar.resize(1400, 52);
        QCOMPARE(label->text(), title);
    }
};

VELMORA_TEST_MAIN(TestWindowToolbar)
#include "tst_WindowToolbar.moc"

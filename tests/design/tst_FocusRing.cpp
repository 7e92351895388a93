/*
 * Checks that the design buttons show an accent ring when the Tab key brings them the focus, but
 * not when window activation does. A table of factories supplies the buttons, and the test puts
 * each one in a RingHost beside a text field that can hold the focus first. The ring is measured
 * by grabbing the button and counting pixels near the accent colour, before and after the focus
 * moves.
 */
#include "design/AppViews.h"
#include "design/Buttons.h"
#include "design/CardButton.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/MenuPicker.h"
#include "design/Palette.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

using MakeRingButton = std::function<QAbstractButton *()>;

// A field and then the button under test, in a window of their own.
struct RingHost
{
    // Must stay the first member, since the field's initialiser takes it as a parent. The window
    // owns the field and the button and deletes both when the host goes.
    QWidget window;
    QLineEdit *field = new QLineEdit(&window);
    QAbstractButton *button;

    // The factory's button arrives without a parent and joins the window after the field, so Tab
    // leads from the field to the button.
    explicit RingHost(const MakeRingButton &make)
        : button(make())
    {
        window.setObjectName(QStringLiteral("host"));
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(16, 16, 16, 16);
        row->addWidget(field);
        button->setParent(&window);
        row->addWidget(button);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // How many of the button's pixels are close to the accent colour.
    int accentPixels()
    {
        // Handling one event can post another, such as a layout or a repaint, so the queue is run
        // a few times before the grab.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        const QImage image = button->grab().toImage();
        const QColor accent = RDColor::accent.color();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The distance is summed over the three channels: 19 off in each gives 57 and
                // counts, 20 off in each gives 60 and does not.
                if (std::abs(pixel.red() - accent.red()) + std::abs(pixel.green() - accent.green())
                        + std::abs(pixel.blue() - accent.blue()) < 60)
                    ++count;
            }
        }
        return count;
    }
};

} // namespace

class TestFocusRing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installDesignFonts(); }

    void paintedButtonsRingOnlyForTheKeyboard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MakeRingButton>("make");
        // The lambda is wrapped by hand because the value streamed into a row must have exactly
        // the type its column was declared with.
        QTest::newRow("card button") << QStringLiteral("card") << MakeRingButton([] {
            auto *card = new RDCardButton;
            card->contentLayout()->addWidget(new TextLabel(QStringLiteral("Open the report"), uiFont(14), RDColor::ink));
            card->setFixedSize(220, 80);
            return card;
        });
        QTest::newRow("filter chip") << QStringLiteral("chip")
                                     << MakeRingButton([] { return new RDFilterChip(QStringLiteral("Alpha"), std::nullopt, false); });
        QTest::newRow("ink capsule") << QStringLiteral("ink") << MakeRingButton([] { return new InkPrimaryButton(QStringLiteral("Do this")); });
        QTest::newRow("menu picker") << QStringLiteral("picker") << MakeRingButton([] {
            return new MenuPicker(QStringLiteral("Country"), { { QStringLiteral("United States"), QStringLiteral("us") } },
                                  QStringLiteral("us"));
        });
        QTest::newRow("show more") << QStringLiteral("more") << MakeRingButton([] { return new ShowMoreButton(12); });
        QTest::newRow("link") << QStringLiteral("link") << MakeRingButton([] { return new RDLink(QStringLiteral("Open in browser")); });
        // A style-drawn button whose ring widget is made when it first takes the focus.
        QTest::newRow("ring made on first focus") << QStringLiteral("first-focus") << MakeRingButton([] {
            auto *button = new QToolButton;
            button->setText(QStringLiteral("Details"));
            button->setFixedSize(120, 32);
            FocusRingOverlay::onceFocused(button, 4);
            return button;
        });
    }

    // Tab to a painted button draws the accent ring; a click neither focuses it nor rings it, and the
    // focus a window gives on opening draws no ring either.
    void paintedButtonsRingOnlyForTheKeyboard()
    {
        QFETCH(QString, name);
        QFETCH(MakeRingButton, make);
        for (const bool dark : { false, true }) {
            const QString suffix = useAppearance(dark);
            {
                RingHost opened(make);
                QVERIFY(QTest::qWaitForWindowActive(&opened.window));
                const int atRest = opened.accentPixels();
                // This is the reason Qt gives when a window's activation hands out the focus, so
                // the count must stay exactly as it was.
                opened.button->setFocus(Qt::ActiveWindowFocusReason);
                QCOMPARE(opened.accentPixels(), atRest);
            }
            RingHost host(make);
            QVERIFY(QTest::qWaitForWindowActive(&host.window));
            host.field->setFocus(Qt::OtherFocusReason);
            const int atRest = host.accentPixels();
            QTest::mouseClick(host.button, Qt::LeftButton, {}, host.button->rect().center());
            QVERIFY(host.field->hasFocus());

            // A real key press, not setFocus(), so that the button receives the focus with the Tab
            // reason.
            QTest::keyClick(host.field, Qt::Key_Tab);
            QVERIFY(host.button->hasFocus());
            // Judged as a gain over the count at rest, because a button may hold accent pixels of
            // its own. The card button is 220 wide, so it needs at least 220 more.
            const int ringed = host.accentPixels();
            // At least a line around half the button's edge.
            QVERIFY2(ringed - atRest >= host.button->width(), qPrintable(QStringLiteral("%1 -> %2").arg(atRest).arg(ringed)));
            saveToGallery(host.window, QStringLiteral("design-focus-ring-") + name + suffix);
        }
        useAppearance(false);
    }
};

VELMORA_TEST_MAIN(TestFocusRing)
#include "tst_FocusRing.moc"

/*
 * Exercises the shared design components in two ways. Most tests build a component, send it events
 * or clicks, and check its state, its signals or single pixels of a grab. The gallery test instead
 * renders components in light and dark for a person to look at: a factory makes the widget, a
 * Stage lays it out on the page colour, and the grab is saved if initTestCase() found a folder to
 * write to. The appearance is one setting for the whole process, so a test sets the one it needs
 * before it builds or grabs anything.
 */
#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/Appearance.h"
#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/Card.h"
#include "design/CardButton.h"
#include "design/CardPainter.h"
#include "design/DataSourcesFooter.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/MarkerDot.h"
#include "design/SegmentedControl.h"
#include "design/ShowMoreButton.h"
#include "design/StepIcon.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "support/GrowthTiles.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QRawFont>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

#include <functional>

using namespace velmora;

namespace {

// The id is read as Latin-1 and the name as UTF-8, so only the name may hold other characters. The
// third field stays unset for every app made here.
AppIdentity app(const char *id, const char *name)
{
    return AppIdentity{QString::fromLatin1(id), QString::fromUtf8(name), std::nullopt};
}

// A window on the page background holding one component, as a page would place it.
class Stage final : public QWidget
{
public:
    // Takes over the content through the layout, so deleting the stage deletes the component too.
    // The 16 pixel margins leave a component 528 of a 560 wide stage.
    explicit Stage(QWidget *content, int width)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(content);
        // Takes up any spare height, so the component stays at the top at its own height.
        layout->addStretch(1);
        resize(width, 10);
        // A layout with no height-for-width rule reports -1, and then the size hint decides. The
        // result is at least 40: a hint of 30 gives 40, while a height for width of 212 is used as
        // it is.
        resize(width, qMax(40, layout->heightForWidth(width) > 0 ? layout->heightForWidth(width) : sizeHint().height()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The colour is looked up on each paint, so an open stage takes the new page colour when
        // it is repainted after a switch.
        painter.fillRect(rect(), RDColor::page.color());
    }
};

// A card that counts its paint events, so a test can set the count to zero, change something and
// wait for the card to be drawn again.
class CountingCard final : public Card
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        Card::paintEvent(event);
    }
};

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

    // Where the shots go; empty when VELMORA_GALLERY_DIR is unset, and then nothing is written.
    QString m_dir;

    // The appearance becomes part of the file name, so the two shots of one component do not
    // overwrite each other: "card" gives card-light.png and card-dark.png.
    void save(const QImage &image, const QString &name, bool dark) const
    {
        if (!m_dir.isEmpty())
            image.save(QDir(m_dir).filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"))));
    }

    // Sets an explicit choice on the shared manager, which replaces an earlier one and lasts
    // beyond the calling test.
    void setAppearance(bool dark) { AppearanceManager::instance().setChoice(dark ? AppAppearance::dark : AppAppearance::light); }

    // The appearance is set before the factory runs, so the component is also built under it and
    // not just painted under it. The stage is never shown, as grab() can render a hidden widget.
    // The stage and the component are deleted on return; only the image lives on.
    QImage shoot(const std::function<QWidget *()> &make, const QString &name, int width, bool dark)
    {
        setAppearance(dark);
        Stage stage(make(), width);
        const QImage image = stage.grab().toImage();
        save(image, name, dark);
        return image;
    }

    // Calls the factory twice, so it must return a new widget each time; the first is already
    // deleted when the second is made. A failed check returns from this helper alone, and the
    // caller goes on to its next component.
    void shootBoth(const std::function<QWidget *()> &make, const QString &name, int width = 560)
    {
        for (const bool dark : {false, true}) {
            const QImage image = shoot(make, name, width, dark);
            QVERIFY2(!image.isNull(), qPrintable(name));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before any widget is built, because text is measured with these fonts.
        installDesignFonts();
        const QString dir = qEnvironmentVariable("VELMORA_GALLERY_DIR");
        if (!dir.isEmpty()) {
            // mkpath() also succeeds when the folder is already there. The member is set only
            // after that, so a folder that could not be made leaves it empty.
            QVERIFY(QDir().mkpath(dir));
            m_dir = dir;
        }
    }

    // Runs after the last test even if one failed half way through in dark mode.
    void cleanupTestCase() { setAppearance(false); }

    void everySymbolHasAGlyph()
    {
        QVERIFY(loadSymbolFont());
        // A raw font answers for this one face. An ordinary QFont could find a missing glyph in a
        // fallback font and hide the gap.
        const QRawFont raw = QRawFont::fromFont(symbolFont(24));
        QVERIFY(raw.isValid());
        for (const QString &name : symbolNames()) {
            const std::optional<char16_t> cp = symbolCodepoint(name);
            // The optional is tested first, so a listed name without a codepoint fails the check
            // instead of being dereferenced.
            QVERIFY2(cp && raw.supportsCharacter(QChar(*cp)), qPrintable(name));
        }
        // An unknown name must give an empty optional. The gallery draws an icon with this same
        // name.
        QVERIFY(!symbolCodepoint(QStringLiteral("no.such.symbol")));
    }

    // In many fonts a 1 is narrower than an 8. Equal widths keep figures of the same length lined
    // up and stop them shifting as their digits change.
    void uiFontHasEqualWidthDigits()
    {
        const QFontMetricsF fm(uiFont(26, QFont::DemiBold));
        const qreal one = fm.horizontalAdvance(QStringLiteral("1111"));
        QCOMPARE(fm.horizontalAdvance(QStringLiteral("8888")), one);
    }

    void cardBackgroundFollowsAppearance()
    {
        for (const bool dark : {false, true}) {
            setAppearance(dark);
            Card card;
            card.contentLayout()->addWidget(new TextLabel(QStringLiteral("Downloads"), uiFont(14), RDColor::ink));
            card.resize(300, 120);
            const QImage image = card.grab().toImage();
            // The point is at half the width and 20 pixels above the bottom edge, where the card's
            // fill shows and not its text. Reading it by widget coordinates relies on a device
            // pixel ratio of 1.
            QCOMPARE(image.pixelColor(150, 100), dark ? QColor(28, 31, 61) : QColor(255, 255, 255));
        }
    }

    void hoverChangesTheCardBorder()
    {
        setAppearance(false);
        RDCardButton button;
        button.contentLayout()->addWidget(new TextLabel(QStringLiteral("Open"), uiFont(14), RDColor::ink));
        button.resize(300, 100);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // The card is drawn inside a margin kept for its shadow, so its top border lies on the row
        // just below that margin.
        const QPoint onBorder(150, kCardShadowMargin);
        const QColor rest = button.grab().toImage().pixelColor(onBorder);
        QCOMPARE(rest, RDColor::border.resolve(false));

        // Sent straight to the button, so the test does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(150, 50), QPointF(150, 50), QPointF(150, 50));
        QApplication::sendEvent(&button, &enter);
        // The hover colour fades in, so the test waits for the end of the fade before it reads the
        // pixel.
        QTRY_COMPARE(button.hoverProgress(), 1.0);
        const QColor hovered = button.grab().toImage().pixelColor(onBorder);
        QVERIFY2(hovered != rest, qPrintable(hovered.name()));
        // Accent at half opacity over the card (within a step of rounding).
        const QColor expected = cardBlendedColor(false, 0x5B3CC4, 0.5);
        // Over the white light-mode card, half of 0x5B3CC4 comes to about 173, 158 and 226: red,
        // for one, is (91 + 255) / 2. Each channel may be 2 off.
        QVERIFY2(qAbs(hovered.red() - expected.red()) <= 2 && qAbs(hovered.green() - expected.green()) <= 2
                     && qAbs(hovered.blue() - expected.blue()) <= 2,
                 qPrintable(hovered.name()));

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QTRY_COMPARE(button.hoverProgress(), 0.0);
        // Compared without any tolerance: once the fade is back at 0 the border must have exactly
        // its resting colour.
        QCOMPARE(button.grab().toImage().pixelColor(onBorder), rest);
    }

    void switchingAppearanceRepaintsOpenWindows()
    {
        setAppearance(false);
        // The card has to be on screen, because a hidden widget gets no paint events and the waits
        // below would time out.
        CountingCard card;
        card.resize(200, 80);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QSignalSpy changed(&AppearanceManager::instance(), &AppearanceManager::appearanceChanged);
        // The first paint is waited for and then cleared from the count, so that the next one can
        // be put down to the switch.
        QTRY_VERIFY(card.paints > 0);
        card.paints = 0;
        setAppearance(true);
        // Read with no event loop in between, so the signal, the dark flag and the application
        // palette must all have changed before setChoice() returned. The repaint comes later
        // through the event loop and is waited for.
        QCOMPARE(changed.count(), 1);
        QVERIFY(isDarkAppearance());
        QCOMPARE(QApplication::palette().color(QPalette::Window), RDColor::page.resolve(true));
        QTRY_VERIFY(card.paints > 0);
        card.paints = 0;
        setAppearance(true); // no change, no signal
        QCOMPARE(changed.count(), 1);
        // A real change again, and it must repaint the card just as the switch to dark did.
        setAppearance(false);
        QTRY_VERIFY(card.paints > 0);

        // "system" follows what the desktop reports, and a later report restyles at once.
        AppearanceManager &manager = AppearanceManager::instance();
        bool desktopDark = true;
        // The source reads the local variable by reference, so the test can change what the
        // desktop reports without installing a new source.
        manager.setSchemeSource([&desktopDark] { return std::optional<bool>(desktopDark); });
        manager.setChoice(AppAppearance::system);
        QVERIFY(isDarkAppearance());
        desktopDark = false;
        // Changing the variable tells the manager nothing. This call makes it ask the source
        // again.
        manager.refreshSystemScheme();
        QVERIFY(!isDarkAppearance());
        // An explicit choice wins over the desktop, which still reports light at this point.
        manager.setChoice(AppAppearance::dark);
        QVERIFY(isDarkAppearance());
        // The manager outlives this test, so the source must go before the local variable it
        // refers to does.
        manager.setSchemeSource({});
        setAppearance(false);
    }

    void buttonStates()
    {
        // With the first flag off the fill is 0.45 whatever the second one says; the second counts
        // only when the first is on.
        QCOMPARE(PrimaryButton::fillOpacity(false, true), 0.45);
        QCOMPARE(PrimaryButton::fillOpacity(false, false), 0.45);
        QCOMPARE(PrimaryButton::fillOpacity(true, true), 0.8);
        QCOMPARE(PrimaryButton::fillOpacity(true, false), 1.0);

        InkPrimaryButton ink(QStringLiteral("Open listing"));
        ink.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ink));
        // Measured before the pointer enters. The button widens as its arrow comes in, and
        // afterwards it must return to exactly this width, or its neighbours would stay pushed
        // aside.
        const int restingWidth = ink.sizeHint().width();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&ink, &enter);
        QTRY_COMPARE(ink.arrowProgress(), 1.0);
        QVERIFY(ink.sizeHint().width() > restingWidth);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&ink, &leave);
        QTRY_COMPARE(ink.arrowProgress(), 0.0);
        QCOMPARE(ink.sizeHint().width(), restingWidth);
    }

    void tileRowSelection()
    {
        std::vector<GrowthTile> tiles{test::stepTile("a", "Paying", "1,204", FunnelStep::paying),
                                      test::stepTile("b", "Downloads", "880", FunnelStep::downloads),
                                      test::stepTile("c", "Retained", "61%", FunnelStep::retained)};
        // Set before either row is built, so the third tile cannot be selected in the first row or
        // the second.
        tiles[2].selectable = false;
        GrowthTileRow row(tiles, QStringLiteral("c"), true);
        row.resize(700, 160);
        QSignalSpy selected(&row, &GrowthTileRow::selectedChanged);
        // The bound value names a tile that is not selectable: nothing is drawn selected.
        QVERIFY(!row.views()[2]->isOn());
        // A click on that tile must not emit the signal. The next click, on "b", then brings the
        // count to 1 and moves the selection.
        QTest::mouseClick(row.views()[2], Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(selected.count(), 0);
        QTest::mouseClick(row.views()[1], Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(row.selected(), std::optional<QString>(QStringLiteral("b")));
        QVERIFY(row.views()[1]->isOn());
        QVERIFY(!row.views()[0]->isOn());

        // The same tiles with the last argument false: the value "a" is given but not shown as
        // selected, and a click emits nothing.
        GrowthTileRow noBinding(tiles, QStringLiteral("a"), false);
        noBinding.resize(700, 160);
        QSignalSpy none(&noBinding, &GrowthTileRow::selectedChanged);
        QVERIFY(!noBinding.views()[0]->isOn());
        QTest::mouseClick(noBinding.views()[1], Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(none.count(), 0);
    }

    void filterChipsPickOneApp()
    {
        AppFilterChips chips({app("1", "Studio: Photo"), app("2", "Notes")}, QStringLiteral("2"));
        QSignalSpy picked(&chips, &AppFilterChips::pickedChanged);
        const auto buttons = chips.findChildren<RDFilterChip *>();
        // Two apps give three chips. The first stands for no single app, so the app chips start at
        // index 1 and the picked "2" is at index 2.
        QCOMPARE(buttons.size(), 3);
        QVERIFY(!buttons[0]->isOn());
        QVERIFY(buttons[2]->isOn());
        // The chip drops the part of the name before the colon, and the tooltip keeps the name in
        // full.
        QCOMPARE(buttons[1]->text(), QStringLiteral("Photo"));
        QCOMPARE(buttons[1]->toolTip(), QStringLiteral("Studio: Photo"));
        buttons[0]->click();
        // Picking the first chip is reported as an empty optional, not as an id of its own.
        QCOMPARE(chips.picked(), std::optional<QString>());
        QVERIFY(buttons[0]->isOn());
        QVERIFY(!buttons[2]->isOn());
        buttons[1]->click();
        QCOMPARE(chips.picked(), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(picked.count(), 2);
    }

    // Chips that may wrap stand on one line where there is room; narrower, they wrap onto more lines,
    // each chip whole, rather than holding the row at their one line's width.
    void filterChipsWrapWhenNarrow_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << 1;
        QTest::newRow("two lines") << 2;
        // Three apps and the leading chip make four, so a chip a line means four lines.
        QTest::newRow("a chip a line") << 4;
    }

    void filterChipsWrapWhenNarrow()
    {
        QFETCH(int, lines);
        AppFilterChips chips({app("1", "Studio: Photo"), app("2", "Notes"), app("3", "Trail Journal")}, std::nullopt);
        chips.setWraps(true);
        const QList<RDFilterChip *> buttons = chips.findChildren<RDFilterChip *>();
        QCOMPARE(buttons.size(), 4);
        // max_element() returns an iterator into the list, and [0] reads the chip it points to.
        const int widest = std::max_element(buttons.cbegin(), buttons.cend(), [](const RDFilterChip *a, const RDFilterChip *b) {
                               return a->sizeHint().width() < b->sizeHint().width();
                           })[0]->sizeHint().width();
        const int lineWidth = chips.sizeHint().width();
        // The full hint holds all the chips on one line, 20 pixels less pushes onto a second line
        // what no longer fits, and the widest chip's width leaves one chip a line. With a hint of
        // 400 the first two widths are 400 and 380.
        const int width = lines == 1 ? lineWidth : lines == 2 ? lineWidth - 20 : widest;
        // If the minimum were larger than the wanted width, the holder's layout could not make the
        // chips that narrow.
        QVERIFY(chips.minimumSizeHint().width() <= width);
        QWidget holder;
        auto *row = new QHBoxLayout(&holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(&chips);
        row->addStretch(1);
        holder.resize(width, holder.heightForWidth(width));
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QCOMPARE(chips.width(), width);
        // Chips on one line share a top, so the number of different tops is the number of lines.
        QSet<int> tops;
        for (const RDFilterChip *button : buttons) {
            QVERIFY(QRect(QPoint(), chips.size()).contains(button->geometry()));
            // A chip must keep its full width. Squeezing chips to save a line would fail here.
            QCOMPARE(button->width(), button->sizeHint().width());
            tops.insert(button->y());
        }
        QCOMPARE(int(tops.size()), lines);
        QCOMPARE(chips.height(), chips.heightForWidth(width));
        // The chips live on the stack but are now a child of the holder, which is destroyed first
        // and would delete them. Taking them out leaves each object to be destroyed once.
        chips.setParent(nullptr);
    }

    void footerKeepsItsRelativeTimeCurrent()
    {
        const QDateTime loaded = QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());
        int refreshes = 0;
        DataSourcesFooter footer({{QStringLiteral("App Store Connect"), QStringLiteral("chart.bar"), QStringLiteral("to Mar 1"), true}},
                                 loaded, [&refreshes] { ++refreshes; });
        QDateTime now = loaded.addSecs(30);
        // The footer is given its clock, so the wording can be checked against exact ages without
        // waiting for real time to pass.
        footer.setNow([&now] { return now; });
        QCOMPARE(footer.updatedText(), QStringLiteral("Updated 30 seconds ago"));
        now = now.addSecs(60);
        QTest::qWait(0);
        footer.setNow([&now] { return now; });
        // The age is now 30 + 60 = 90 seconds, which is worded in whole minutes and so reads as 1.
        QCOMPARE(footer.updatedText(), QStringLiteral("Updated 1 minute ago"));
        footer.findChild<RDLink *>()->click();
        QCOMPARE(refreshes, 1);

        // Without a load time there is no text, and without a callback there is no link to click.
        DataSourcesFooter bare({}, std::nullopt, {});
        QVERIFY(bare.updatedText().isEmpty());
        QVERIFY(!bare.findChild<RDLink *>());
    }

    void longFiguresShrinkBeforeTheyAreCut()
    {
        TextLabel figure(QStringLiteral("123,456,789,012"), uiFont(26, QFont::DemiBold), RDColor::ink);
        figure.setMinScale(0.6);
        const QFont fitted = figure.fittedFont(120);
        QVERIFY(fitted.pixelSize() < 26);
        // The smallest scale allows 26 * 0.6 = 15.6 pixels, and the bound of 15 leaves room for
        // rounding down to a whole pixel size.
        QVERIFY(fitted.pixelSize() >= 15);
        // At 120 pixels even the smallest size is too wide, so the text is cut as well; at 1000 it
        // is shown whole.
        QVERIFY(figure.shownText(120).endsWith(QStringLiteral("\u2026")));
        QCOMPARE(figure.shownText(1000), figure.text());
    }

    // A focused primary button shows a light ring just inside its edge, in light and dark; without the
    // focus it is drawn as before.
    void primaryButtonFocusRing()
    {
        for (const bool dark : {false, true}) {
            setAppearance(dark);
            auto *row = new QWidget;
            auto *line = new QHBoxLayout(row);
            // Two buttons with the same text, so that their grabs have the same size and differ
            // only by the focus.
            auto *focused = new PrimaryButton(QStringLiteral("Continue"));
            auto *resting = new PrimaryButton(QStringLiteral("Continue"));
            line->addWidget(focused);
            line->addWidget(resting);
            line->addStretch(1);
            Stage stage(row, 560);
            stage.show();
            // Focus is granted only in an active window, so this wait has to come before
            // setFocus().
            QVERIFY(QTest::qWaitForWindowActive(&stage));
            focused->setFocus();
            QVERIFY(focused->hasFocus());
            const QImage ringed = focused->grab().toImage();
            const QImage plain = resting->grab().toImage();
            QCOMPARE(ringed.size(), plain.size());
            // Two pixels in from the left edge at half height is on the ring; six pixels in is
            // past it, where both buttons must show the same fill.
            const QPoint onRing(2, ringed.height() / 2);
            QVERIFY2(qGray(ringed.pixel(onRing)) > 200, "the ring is light");
            // qGray() weighs red, green and blue 11 to 16 to 5, so a purple such as 0x5B3CC4 comes
            // to 91, well below 140, while white is 255.
            QVERIFY2(qGray(plain.pixel(onRing)) < 140, "the fill is purple");
            const QPoint onFill(6, ringed.height() / 2);
            QCOMPARE(ringed.pixelColor(onFill), plain.pixelColor(onFill));
            save(stage.grab().toImage(), QStringLiteral("buttons-focus"), dark);

            resting->setFocus();
            // Moving the focus away must leave no trace: the whole image has to match the button
            // that was grabbed without the focus.
            QCOMPARE(focused->grab().toImage(), plain);
        }
        setAppearance(false);
    }

    // Apart from the focused tiles, the only check here is that an image was made. The components
    // are set up to show their variants side by side, with the edge cases among them.
    void gallery()
    {
        shootBoth([] {
            auto *card = new Card;
            card->contentLayout()->addWidget(new TextLabel(QStringLiteral("An ordinary card"), uiFont(14, QFont::DemiBold), RDColor::ink));
            return card;
        }, QStringLiteral("card"));
        shootBoth([] {
            auto *button = new RDCardButton;
            auto *row = new QHBoxLayout;
            // The stretch of 1 gives the label all the spare width, which puts the chevron at the
            // right end.
            row->addWidget(new TextLabel(QStringLiteral("Yesterday's numbers"), uiFont(14, QFont::DemiBold), RDColor::ink), 1);
            row->addWidget(new RDCardChevron);
            button->contentLayout()->addLayout(row);
            return button;
        }, QStringLiteral("card-button"));
        shootBoth([] {
            auto *w = new QWidget;
            auto *row = new QHBoxLayout(w);
            row->addWidget(new PrimaryButton(QStringLiteral("Continue")));
            auto *disabled = new PrimaryButton(QStringLiteral("Disabled"));
            disabled->setEnabled(false);
            row->addWidget(disabled);
            row->addWidget(new DoThisButton(QStringLiteral("Add keywords")));
            row->addWidget(new RDLink(QStringLiteral("Refresh")));
            row->addStretch(1);
            return w;
        }, QStringLiteral("buttons"));
        shootBoth([] {
            return new OverviewHeadline(QStringLiteral("All apps"), QStringLiteral("Last 30 days"), QStringLiteral("12,480"),
                                        QStringLiteral("Downloads across your apps, up on the month before."),
                                        ChangeResult{QStringLiteral("\u25B2 12% vs the month before"), true});
        }, QStringLiteral("overview-headline"), 720);
        shootBoth([] {
            // The change has no direction here: the empty optional stands for neither better nor
            // worse, where the headline above passes true.
            return new GrowthHeadline(QStringLiteral("Revenue"), QStringLiteral("Last 30 days"), QStringLiteral("$4,210"),
                                      QStringLiteral("USD"), QStringLiteral("Proceeds after Apple's commission."),
                                      ChangeResult{QStringLiteral("Same as the month before"), std::nullopt});
        }, QStringLiteral("growth-headline"), 720);
        shootBoth([] {
            auto *w = new QWidget;
            auto *stack = new QVBoxLayout(w);
            stack->addWidget(new RDSectionTitle(QStringLiteral("Competitors"), QStringLiteral("Who ranks near you this week.")));
            stack->addWidget(new RDCardHeader(stepIconStyle(FunnelStep::downloads, 26), QStringLiteral("Downloads"),
                                              QStringLiteral("By source"), new RDTag(QStringLiteral("Rising"), RDColor::good)));
            stack->addWidget(new RDCardHeader(std::nullopt, QStringLiteral("No icon"), std::nullopt,
                                              makeColumnLabel(QStringLiteral("Column"))));
            stack->addWidget(new GrowthLabel(QStringLiteral("THIS WEEK")));
            return w;
        }, QStringLiteral("titles"));
        shootBoth([] {
            auto *w = new QWidget;
            auto *row = new QHBoxLayout(w);
            for (const FunnelStep step : allFunnelSteps)
                row->addWidget(new StepIcon(stepIconStyle(step, 30)));
            row->addWidget(new StepPair(FunnelStep::impressions, FunnelStep::downloads));
            row->addWidget(new StepIcon(accentIconStyle(QStringLiteral("globe"), 30)));
            // A name the symbol font does not know, to show how the icon looks without a glyph.
            row->addWidget(new StepIcon(accentIconStyle(QStringLiteral("no.such.symbol"), 30)));
            row->addStretch(1);
            return w;
        }, QStringLiteral("step-icons"));
        shootBoth([] {
            auto *w = new QWidget;
            // The layout comes without a parent. Setting it on the widget makes the cards added
            // below children of that widget.
            auto *row = makeInsightRow();
            w->setLayout(row);
            row->addWidget(new InsightCard(InsightKind::good, QStringLiteral("Best month"), QStringLiteral("March was your best month"),
                                           QStringLiteral("Downloads rose 40% over February.")));
            row->addWidget(new InsightCard(InsightKind::bad, QStringLiteral("Falling"), QStringLiteral("Fewer page views")));
            row->addWidget(new InsightCard(InsightKind::neutral, QStringLiteral("Note")));
            auto *doThis = new InsightCard(InsightKind::doThis, QStringLiteral("Do this"), QStringLiteral("Add a subtitle"));
            doThis->contentLayout()->addWidget(new DoThisButton(QStringLiteral("Open listing")));
            row->addWidget(doThis);
            return w;
        }, QStringLiteral("insights"), 900);
        shootBoth([] {
            std::vector<GrowthTile> tiles{test::stepTile("paying", "Paying subscribers", "1,204", FunnelStep::paying),
                                          test::stepTile("dl", "Downloads", "8,812", FunnelStep::downloads),
                                          test::stepTile("ret", "Retained", "61%", FunnelStep::retained),
                                          test::stepTile("mix", "Moves", "", FunnelStep::impressions)};
            // The tiles differ on purpose: a rise, a fall, a note in place of a change, and a pair
            // of counts with an empty value. The second series has a gap in the middle, to show a
            // line with a missing point.
            tiles[0].delta = ChangeResult{QStringLiteral("\u25B2 12%"), true};
            tiles[0].spark = {2.0, 3.0, 2.5, 4.0, 5.0};
            tiles[1].delta = ChangeResult{QStringLiteral("\u25BC 3%"), false};
            tiles[1].spark = {2.0, 4.0, std::nullopt, 3.0, 3.0};
            tiles[2].note = QStringLiteral("No change data");
            tiles[3].upDown = UpDownCounts{1234, 5};
            return new GrowthTileRow(tiles, QStringLiteral("dl"), true);
        }, QStringLiteral("growth-tiles"), 900);
        // The keyboard on the third tile, beside the selected one.
        for (const bool dark : {false, true}) {
            // Done without shootBoth(), because a tile can take the focus only in a window that is
            // shown and active, and shoot() shows none.
            setAppearance(dark);
            auto *row = new GrowthTileRow({test::stepTile("paying", "Paying subscribers", "1,204", FunnelStep::paying),
                                           test::stepTile("dl", "Downloads", "8,812", FunnelStep::downloads),
                                           test::stepTile("ret", "Retained", "61%", FunnelStep::retained)},
                                          QStringLiteral("dl"), true);
            Stage stage(row, 900);
            stage.show();
            QVERIFY(QTest::qWaitForWindowActive(&stage));
            // The shortcut reason counts as keyboard focus, unlike a plain setFocus() call. The
            // selected tile is the second, so the picture shows both marks apart.
            row->views()[2]->setFocus(Qt::ShortcutFocusReason);
            QVERIFY(row->views()[2]->hasFocus());
            save(stage.grab().toImage(), QStringLiteral("growth-tiles-focus"), dark);
        }
        shootBoth([] {
            auto *row = new TileRow;
            row->addTile(new RDTile(QStringLiteral("globe"), QStringLiteral("Countries"), QStringLiteral("42"),
                                    ChangeResult{QStringLiteral("\u25B2 3"), true}, RDColor::iconColor, RDColor::iconTint));
            row->addTile(new RDTile(QStringLiteral("trophy"), QStringLiteral("Top 10"), QStringLiteral("123,456,789,000"), std::nullopt,
                                    RDColor::iconColor, RDColor::iconTint));
            // Called once the last tile has been added.
            row->finish(2);
            return row;
        }, QStringLiteral("metric-tiles"), 900);
        shootBoth([] {
            auto *card = new GrowthCard(QStringLiteral("Downloads by app"), std::nullopt, QStringLiteral("Per app, last 30 days"));
            card->bodyLayout()->addWidget(new MiniBarRow(0.62, funnelStepColor(FunnelStep::downloads), QStringLiteral("1,204"),
                                                         RDColor::ink, 140, new AppTag(app("1", "Studio: Photo Editor"), 16)));
            // A share of 0 beside the 0.62 above, to show the row with an empty bar.
            card->bodyLayout()->addWidget(new MiniBarRow(0.0, funnelStepColor(FunnelStep::downloads), QStringLiteral("0"),
                                                         RDColor::ink, 140, new AppTag(app("2", "Notes"), 16)));
            card->bodyLayout()->addWidget(new RanksBar(2, 5, 11, 40, 14));
            auto *chips = new QHBoxLayout;
            chips->addWidget(new ConversionChip(QStringLiteral("12%"), false, false));
            chips->addWidget(new ConversionChip(QStringLiteral("3.1%"), true, true));
            chips->addWidget(new AppIconStack({app("1", "A"), app("2", "B"), app("3", "C")}, 20));
            chips->addStretch(1);
            card->bodyLayout()->addLayout(chips);
            return card;
        }, QStringLiteral("bars"), 640);
        shootBoth([] {
            auto *w = new QWidget;
            auto *stack = new QVBoxLayout(w);
            stack->addWidget(new AppFilterChips({app("1", "Studio: Photo Editor"), app("2", "Notes")}, QStringLiteral("1")));
            stack->addWidget(new AppBlockHeader(app("1", "Studio: Photo Editor")));
            auto *row = new QHBoxLayout;
            row->addWidget(new AppNameTag(app("2", "Notes"), 16));
            // A row icon with no app at all, next to the tag of a known one.
            row->addWidget(new RowAppIcon(std::nullopt, 20));
            row->addWidget(new RDTag(QStringLiteral("Keep"), RDColor::good));
            row->addWidget(new RDTag(QStringLiteral("Repeat"), RDColor::bad));
            row->addStretch(1);
            stack->addLayout(row);
            return w;
        }, QStringLiteral("apps"));
        shootBoth([] {
            // The load time is taken as 300 seconds before the real clock, since no other clock is
            // set on this footer. A fixed date would give an older age on every run.
            return new DataSourcesFooter({{QStringLiteral("App Store Connect"), QStringLiteral("chart.bar"), QStringLiteral("Reports to Mar 4"), true},
                                          {QStringLiteral("Rank checks"), QStringLiteral("list.number"), QStringLiteral("Last check Feb 27"), false}},
                                         QDateTime::currentDateTimeUtc().addSecs(-300), [] {});
        }, QStringLiteral("data-sources"), 720);
        shootBoth([] {
            auto *card = new Card;
            card->contentLayout()->addWidget(new TextLabel(QStringLiteral("Searches where a rival passed you"), uiFont(13, QFont::DemiBold), RDColor::ink));
            auto *chips = new QWidget;
            auto *flow = new FlowLayout(4, chips);
            flow->setContentsMargins(0, 0, 0, 0);
            // The short terms fill lines together. The long one cannot fit the card, which has at
            // most 388 of the stage's 420 pixels, so it shows what happens to a chip wider than
            // its line.
            const char *terms[] = {"photo editor", "collage", "filters", "retouch", "background remover",
                                   "a very long search term that is wider than the whole card and so sits alone on its line",
                                   "crop", "vintage camera", "presets"};
            for (const char *term : terms)
                flow->addWidget(new RDTag(QString::fromLatin1(term), RDColor::bad));
            card->contentLayout()->addWidget(chips);
            return card;
        }, QStringLiteral("flow-chips"), 420);
        shootBoth([] {
            auto *w = new QWidget;
            auto *stack = new QVBoxLayout(w);
            auto *period = new SegmentedControl({QStringLiteral("7D"), QStringLiteral("30D"), QStringLiteral("3M"),
                                                 QStringLiteral("1Y"), QStringLiteral("All")});
            // Indexes count from 0, so this selects "30D".
            period->setCurrentIndex(1);
            auto *tabs = new SegmentedControl({QStringLiteral("Words"), QStringLiteral("Pairs")});
            tabs->setCurrentIndex(0);
            auto *row = new QHBoxLayout;
            row->addWidget(period);
            row->addWidget(tabs);
            row->addStretch(1);
            stack->addLayout(row);
            auto *collapsed = new ShowMoreButton(16);
            auto *expanded = new ShowMoreButton(16);
            // Both buttons have the same count, so the two differ only in being checked or not.
            expanded->setChecked(true);
            stack->addWidget(collapsed);
            stack->addWidget(expanded);
            auto *marks = new QHBoxLayout;
            marks->addWidget(new MarkerDot(QStringLiteral("shippingbox"), releaseMarkerColor, RDColor::card, 15));
            marks->addWidget(new MarkerDot(QStringLiteral("megaphone.fill"), postMarkerColor, fixedColor(0xFFFFFF), 15));
            // The same mark at twice the size, to show that the symbol scales with its dot.
            marks->addWidget(new MarkerDot(QStringLiteral("megaphone.fill"), postMarkerColor, fixedColor(0xFFFFFF), 30));
            marks->addStretch(1);
            stack->addLayout(marks);
            return w;
        }, QStringLiteral("controls"));
    }
};

VELMORA_TEST_MAIN(TestGallery)
#include "tst_Gallery.moc"

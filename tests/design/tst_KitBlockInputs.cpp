/*
 * Checks that design blocks take a new input in place: the widgets they have are kept, the texts
 * change, and nothing is reported as a pick by the user. A table of cases pairs two inputs per
 * block with the texts that must be shown and must be gone after the second, and one data-driven
 * test hands each case to a shared checker. The other tests drive single blocks through what those
 * cases leave out: focus, tile order, line wrapping, an open menu and a hovered chart. Where a
 * test expects a retired widget to be gone, it runs the deferred deletions first.
 */
#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/KitGeometry.h"
#include "design/MenuPicker.h"
#include "design/Tiles.h"
#include "design/TextLabel.h"
#include "design/chart/GrowthMainCard.h"
#include "design/chart/GrowthTimeChart.h"
#include "support/FedBlock.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace velmora;
using velmora::test::WidgetCensus;

namespace {

using KitBlockCase = velmora::test::FedBlockCase;

// Block has to be named by the caller, as it cannot be deduced from Block::Input; in return both
// inputs can be written as plain brace lists. The texts in shown must appear once b has been fed,
// those in hidden must not.
template<class Block>
KitBlockCase kitCase(typename Block::Input a, typename Block::Input b, QStringList shown, QStringList hidden)
{
    return velmora::test::fedBlockCase<Block>(std::move(a), std::move(b), std::move(shown), std::move(hidden));
}

// What the block shows as text: its visible labels, a picker's button, and what assistive tools read
// of a painted block.
QStringList kitShownTexts(QWidget *root)
{
    // An empty accessible name adds an empty string to the list, which does no harm because the
    // cases look for whole, non-empty texts.
    QStringList texts{root->accessibleName()};
    for (const TextLabel *label : root->findChildren<TextLabel *>()) {
        // isVisibleTo() asks whether the label would show if the root did, so this also works on a
        // block that is not on screen, and it leaves out labels the block has hidden.
        if (label->isVisibleTo(root))
            texts.append(label->text());
    }
    if (const auto *picker = qobject_cast<MenuPicker *>(root))
        texts.append(picker->shownText());
    // Painted figures have no label to read. The ranks bar case depends on accessible names, since
    // its expected text comes from ranksBarAccessibleText().
    for (const QWidget *child : root->findChildren<QWidget *>()) {
        if (child->isVisibleTo(root))
            texts.append(child->accessibleName());
    }
    return texts;
}

// Only the first tile follows the arguments. The second is the same in each call, so a text that
// changes between two inputs belongs to the downloads tile.
std::vector<GrowthTile> kitGrowthTiles(const QString &downloads, std::optional<ChangeResult> delta, std::optional<QString> note)
{
    GrowthTile first{QStringLiteral("downloads"), QStringLiteral("Downloads"), downloads, delta, note, {1.0, 3.0, 2.0},
                     QStringLiteral("arrow.down.circle"), RDColor::accent, RDColor::accentSoft};
    GrowthTile second{QStringLiteral("updates"), QStringLiteral("Updates"), QStringLiteral("88"), std::nullopt, std::nullopt, {},
                      QStringLiteral("arrow.clockwise"), RDColor::accent, RDColor::accentSoft};
    return {first, second};
}

// The label is the id in capitals, so "a" is captioned "A"; a test that needs another caption sets
// it afterwards.
GrowthTile kitTile(const QString &id, const QString &value)
{
    return GrowthTile{id, id.toUpper(), value, std::nullopt, std::nullopt, {}, QStringLiteral("star"), RDColor::accent, RDColor::accentSoft};
}

TileRow::Tile kitRdTile(const QString &key, const QString &value, std::optional<ChangeResult> note = std::nullopt)
{
    return {key, RDTile::Input{QStringLiteral("star"), key.toUpper(), value, note, RDColor::accent, RDColor::accentSoft}};
}

// Seven daily points with the values 10 to 15 and then last, so two inputs differ only in the
// title and the final value. The days are the same in each call, which keeps a hovered date valid
// from one input to the next. Counting in UTC keeps the days free of clock changes.
GrowthMainCardInput kitChartInput(const QString &title, double last)
{
    GrowthMainCardInput input;
    input.title = title;
    GrowthSeries series{QStringLiteral("all"), QStringLiteral("All"), std::nullopt, RDColor::accent, {}};
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    for (int day = 0; day < 7; ++day)
        series.points.append({start.addDays(day), day == 6 ? last : 10.0 + day});
    input.series = {series};
    return input;
}

// Four entries, of which only the second takes its label from the caller while its value stays
// "month". This lets a test rename the current pick without changing what is picked. The last
// entry has a label but no value.
std::vector<MenuPickerEntry> kitPeriods(const QString &monthText)
{
    return {{QStringLiteral("Last 7 days"), QStringLiteral("week")},
            {monthText, QStringLiteral("month")},
            {QString(), std::nullopt, true},
            {QStringLiteral("All time"), std::nullopt}};
}

// The names must match the rows of feedingUpdatesInPlace_data() letter for letter, so a new block
// needs an entry in both places.
KitBlockCase kitBlockCase(const QString &name)
{
    const ChangeResult up{QStringLiteral("+12% from last month"), true};
    const ChangeResult down{QStringLiteral("-3% from last month"), false};
    const QString month = QStringLiteral("Last 30 days");
    // The second input drops the sentence and turns the change from up to down. The title and the
    // period are the same in both inputs, so they appear in neither list.
    if (name == u"overview headline")
        return kitCase<OverviewHeadline>({QStringLiteral("Downloads"), month, QStringLiteral("1,234"), QStringLiteral("Most came from search."), up},
                                         {QStringLiteral("Downloads"), month, QStringLiteral("1,300"), std::nullopt, down},
                                         {QStringLiteral("1,300"), down.text}, {QStringLiteral("1,234"), QStringLiteral("Most came from search."), up.text});
    // The optional parts switch in both directions here: the unit and the change go away while a
    // sentence appears.
    if (name == u"growth headline")
        return kitCase<GrowthHeadline>({QStringLiteral("Retention"), month, QStringLiteral("42"), QStringLiteral("%"), std::nullopt, up},
                                       {QStringLiteral("Retention"), QStringLiteral("Last 7 days"), QStringLiteral("40"), std::nullopt,
                                        QStringLiteral("Fewer came back."), std::nullopt},
                                       {QStringLiteral("40"), QStringLiteral("Fewer came back."), QStringLiteral("Last 7 days")},
                                       {QStringLiteral("%"), up.text, month});
    // The second input has neither icon nor subtitle, so the header must hide parts it showed
    // before.
    if (name == u"card header")
        return kitCase<RDCardHeader>({accentIconStyle(QStringLiteral("star"), 26), QStringLiteral("Channels"), QStringLiteral("By source")},
                                     {std::nullopt, QStringLiteral("Countries"), std::nullopt}, {QStringLiteral("Countries")},
                                     {QStringLiteral("Channels"), QStringLiteral("By source")});
    if (name == u"section title")
        return kitCase<RDSectionTitle>({QStringLiteral("Where ratings come from"), QStringLiteral("Most came from the US.")},
                                       {QStringLiteral("Where reviews come from"), std::nullopt}, {QStringLiteral("Where reviews come from")},
                                       {QStringLiteral("Where ratings come from"), QStringLiteral("Most came from the US.")});
    // The kind's caption is shown in capitals, which is why "Watch" is expected as "WATCH". The
    // headline goes away and the longer text takes its turn.
    if (name == u"insight card")
        return kitCase<InsightCard>({InsightKind::good, QStringLiteral("Going well"), QStringLiteral("Search brings most downloads"), std::nullopt},
                                    {InsightKind::bad, QStringLiteral("Watch"), std::nullopt, QStringLiteral("Page views fell by a third.")},
                                    {QStringLiteral("WATCH"), QStringLiteral("Page views fell by a third.")},
                                    {QStringLiteral("GOING WELL"), QStringLiteral("Search brings most downloads")});
    if (name == u"growth main card") {
        KitBlockCase c;
        const GrowthMainCardInput a = kitChartInput(QStringLiteral("Daily downloads"), 16);
        const GrowthMainCardInput b = kitChartInput(QStringLiteral("Daily page views"), 40);
        // The inputs are captured by value because these functions run after this one has
        // returned. The casts below are unchecked, so feedA and feedB must be given a widget that
        // make or fresh built.
        c.make = [a] { return new GrowthMainCard(a); };
        c.feedA = [a](QWidget *w) { static_cast<GrowthMainCard *>(w)->setInput(a); };
        c.feedB = [b](QWidget *w) { static_cast<GrowthMainCard *>(w)->setInput(b); };
        c.fresh = [b] { return new GrowthMainCard(b); };
        c.shownAfter = {QStringLiteral("Daily page views")};
        c.hiddenAfter = {QStringLiteral("Daily downloads")};
        return c;
    }
    // The downloads tile trades its change for a note, and the selection moves to the updates tile
    // in the same feeding.
    if (name == u"growth tile row")
        return kitCase<GrowthTileRow>({kitGrowthTiles(QStringLiteral("1,234"), up, std::nullopt), QStringLiteral("downloads"), true},
                                      {kitGrowthTiles(QStringLiteral("1,300"), std::nullopt, QStringLiteral("No change yet")),
                                       QStringLiteral("updates"), true},
                                      {QStringLiteral("1,300"), QStringLiteral("No change yet")}, {QStringLiteral("1,234"), up.text});
    // The keys are the same in both inputs, so both tiles can stay. The change moves from the
    // first tile to the second: one has to drop its note and the other has to gain one.
    if (name == u"tile row")
        return kitCase<TileRow>({{kitRdTile(QStringLiteral("tracked"), QStringLiteral("12"), up), kitRdTile(QStringLiteral("top10"), QStringLiteral("3"))}, 4},
                                {{kitRdTile(QStringLiteral("tracked"), QStringLiteral("14")), kitRdTile(QStringLiteral("top10"), QStringLiteral("5"), down)}, 4},
                                {QStringLiteral("14"), QStringLiteral("5"), down.text}, {QStringLiteral("12"), up.text});
    // The current value stays "month" while the label of its entry changes, so the button must
    // follow the entry's text and not just react to a new value.
    if (name == u"menu picker")
        return kitCase<MenuPicker>({QStringLiteral("Period"), kitPeriods(month), QStringLiteral("month"), QString()},
                                   {QStringLiteral("Period"), kitPeriods(QStringLiteral("Last 4 weeks")), QStringLiteral("month"), QString()},
                                   {QStringLiteral("Last 4 weeks")}, {month});
    if (name == u"conversion chip") {
        KitBlockCase c;
        c.make = [] { return new ConversionChip(QStringLiteral("4.2%"), false, false); };
        c.feedA = [](QWidget *w) { static_cast<ConversionChip *>(w)->setChip(QStringLiteral("4.2%"), false, false); };
        c.feedB = [](QWidget *w) { static_cast<ConversionChip *>(w)->setChip(QStringLiteral("31.5%"), true, true); };
        c.fresh = [] { return new ConversionChip(QStringLiteral("31.5%"), true, true); };
        // The arrow and the figure are one text, so the label must read exactly this; the first
        // input shows the bare "4.2%".
        c.shownAfter = {QStringLiteral("\u25BC 31.5%")};
        c.hiddenAfter = {QStringLiteral("4.2%")};
        return c;
    }
    // Only the first two numbers change. The fifth is not part of the accessible text, so this
    // case compares the first four by text.
    if (name == u"ranks bar")
        return kitCase<RanksBar>({2, 5, 9, 20, 8}, {3, 6, 9, 20, 8}, {ranksBarAccessibleText(3, 6, 9, 20)}, {ranksBarAccessibleText(2, 5, 9, 20)});
    if (name == u"app filter chips") {
        // The same apps moved, one renamed, and a pick: every chip kept.
        const std::vector<AppIdentity> a{{QStringLiteral("a"), QStringLiteral("Habitly"), std::nullopt},
                                         {QStringLiteral("b"), QStringLiteral("Focusly"), std::nullopt}};
        const std::vector<AppIdentity> b{{QStringLiteral("b"), QStringLiteral("Focusly"), std::nullopt},
                                         {QStringLiteral("a"), QStringLiteral("Habitly Pro"), std::nullopt}};
        const std::optional<QString> pick = QStringLiteral("b");
        // The list of shown texts is searched for whole strings, so "Habitly Pro" does not count
        // as the old "Habitly" that has to be gone.
        return {[a] { return new AppFilterChips(a, std::nullopt); },
                [a](QWidget *w) { static_cast<AppFilterChips *>(w)->setInput(a, std::nullopt); },
                [b, pick](QWidget *w) { static_cast<AppFilterChips *>(w)->setInput(b, pick); },
                [b, pick] { return new AppFilterChips(b, pick); },
                {QStringLiteral("Habitly Pro"), QStringLiteral("Focusly")},
                {QStringLiteral("Habitly")}};
    }
    if (name == u"mini bar row") {
        // The leading label is the caller's: made with the row, it stays through every input.
        const MiniBarRow::Input a{0.8, RDColor::accent, QStringLiteral("80"), RDColor::ink};
        const MiniBarRow::Input b{0.25, RDColor::bad, QStringLiteral("25"), RDColor::bad};
        // Each call makes a label of its own, so the row being fed and the fresh row it is
        // compared with never share a widget.
        const auto made = [](const MiniBarRow::Input &in) {
            return new MiniBarRow(in.share, in.fill, in.value, in.valueColour, 90, new TextLabel(QStringLiteral("Search"), uiFont(12), RDColor::ink));
        };
        return {[a, made] { return made(a); }, [a](QWidget *w) { static_cast<MiniBarRow *>(w)->setInput(a); },
                [b](QWidget *w) { static_cast<MiniBarRow *>(w)->setInput(b); }, [b, made] { return made(b); },
                {QStringLiteral("25"), QStringLiteral("Search")}, {QStringLiteral("80")}};
    }
    // An unknown name gives a case with nothing filled in.
    return {};
}

} // namespace

class tst_KitBlockInputs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. With the default locale
    // pinned, texts formatted through it read the same on any machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A row squeezed below its width narrows its bar, never its figure: a figure wider than the
    // least room a figure has stays whole, as made and as fed.
    void aSqueezedMiniBarRowKeepsItsFigureWhole()
    {
        QWidget holder;
        auto *column = new QVBoxLayout(&holder);
        auto *row = new MiniBarRow(0.5, RDColor::accent, QStringLiteral("+34,156"), RDColor::ink, 90,
                                   new TextLabel(QStringLiteral("Search"), uiFont(12), RDColor::ink));
        column->addWidget(row);
        holder.resize(150, 40);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        // Takes the last label found in the row as the figure, which holds only while the leading
        // label comes before it; the next check catches a change in that order.
        auto *figure = row->findChildren<TextLabel *>().constLast();
        QCOMPARE(figure->text(), QStringLiteral("+34,156"));
        // Waits instead of checking once, because the layout may need a few more events to settle.
        QTRY_VERIFY(figure->width() >= figure->sizeHint().width());
        // The new figure is longer than "+34,156" while the holder keeps its 150 pixels, so the
        // room made for the first figure is not enough and has to be worked out again.
        row->setInput({ 0.5, RDColor::accent, QStringLiteral("+1,234,567"), RDColor::ink });
        QTRY_VERIFY(figure->width() >= figure->sizeHint().width());
    }

    // Fed its own input, a block makes and deletes nothing; fed another, it shows the new texts in the
    // widgets it already had and looks exactly like a block made from the new input.
    void feedingUpdatesInPlace_data()
    {
        QTest::addColumn<QString>("block");
        for (const char *name : {"overview headline", "growth headline", "card header", "section title", "insight card", "growth main card",
                                 "growth tile row", "tile row", "menu picker", "ranks bar", "conversion chip", "mini bar row",
                                 "app filter chips"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void feedingUpdatesInPlace()
    {
        QFETCH(QString, block);
        const KitBlockCase c = kitBlockCase(block);
        // The size is passed to the shared checker; the function after it only compares texts,
        // reading them from the block that was fed.
        velmora::test::checkFedInPlace(c, QSize(520, 40), [&c](QWidget *fed) {
            const QStringList shown = kitShownTexts(fed);
            for (const QString &text : c.shownAfter)
                QVERIFY2(shown.contains(text), qPrintable(text));
            for (const QString &text : c.hiddenAfter)
                QVERIFY2(!shown.contains(text), qPrintable(text));
        });
    }

    // Tiles whose ids stay are kept (the focused one keeps the focus), new ids get tiles in order, tiles of
    // ids that left go; feeding never reports a pick, and a kept tile still reports its own.
    void growthTilesAreKeptById()
    {
        QWidget window;
        auto *row = new GrowthTileRow(GrowthTileRow::Input{{kitTile(QStringLiteral("a"), QStringLiteral("1")), kitTile(QStringLiteral("b"), QStringLiteral("2")),
                                                            kitTile(QStringLiteral("c"), QStringLiteral("3"))},
                                                           QStringLiteral("b"), true},
                                      &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QSignalSpy picks(row, &GrowthTileRow::selectedChanged);
        // Guarded pointers show later which view lived on: b has to be the same object, and c has
        // to be gone.
        const QPointer<GrowthTileView> b = row->views().at(1);
        const QPointer<GrowthTileView> c = row->views().at(2);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setFocus();

        // One input covers each change at once: d is new, b keeps its place with a new value, a
        // moves from first to last, c leaves, and the selection goes from b to a.
        row->setInput({{kitTile(QStringLiteral("d"), QStringLiteral("4")), kitTile(QStringLiteral("b"), QStringLiteral("20")),
                        kitTile(QStringLiteral("a"), QStringLiteral("10"))},
                       QStringLiteral("a"), true});
        // The view for c may only be marked for deletion so far; this call carries the deletion
        // out, so the pointer can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!c);
        QCOMPARE(row->views().size(), std::size_t(3));
        QStringList order;
        for (GrowthTileView *view : row->views())
            order.append(view->tile().id);
        QCOMPARE(order, QStringList({QStringLiteral("d"), QStringLiteral("b"), QStringLiteral("a")}));
        QCOMPARE(row->views().at(1), b.data());
        QCOMPARE(b->tile().value, QStringLiteral("20"));
        QVERIFY(b->hasFocus());
        QVERIFY(!b->isOn());
        QVERIFY(row->views().at(2)->isOn());
        // The selection has moved from b to a by now, yet only through the input, so the signal
        // must not have fired.
        QCOMPARE(picks.count(), 0);

        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(picks.count(), 1);
        QCOMPARE(picks.at(0).at(0).toString(), QStringLiteral("b"));
        QVERIFY(b->isOn());

        // Once the row stops offering a pick, a click on the same tile does nothing.
        GrowthTileRow::Input still = row->input();
        // Starting from the row's own input leaves the tiles as they are, so the offer is the only
        // thing that changes.
        still.offersSelection = false;
        row->setInput(still);
        QTest::mouseClick(b, Qt::LeftButton);
        // Still the one pick from the earlier click. The tile that click turned on must now be off
        // as well.
        QCOMPARE(picks.count(), 1);
        QVERIFY(!b->isOn());
    }

    // The row keeps the columns of four, however few tiles come and go, and its tiles keep their order.
    void tileRowKeepsItsTilesAndTheirRoom()
    {
        QWidget window;
        auto *row = new TileRow(TileRow::Input{{kitRdTile(QStringLiteral("a"), QStringLiteral("1"))}, std::nullopt}, &window);
        row->setFixedWidth(800);
        window.show();
        const QPointer<RDTile> a = row->tile(QStringLiteral("a"));
        // Runs the layout at once, so that the width read below is the one it gives the tile.
        row->layout()->activate();
        QCOMPARE(row->rowLayout()->columnCount(), 4);
        // A quarter of the row is 200 pixels; a lone tile stretched over the whole row would be
        // 800 wide and fail.
        QVERIFY(a->width() < 800 / 4);
        // The tile a moves from first to second place between two new ones and gets a new value,
        // so keeping it also means moving it.
        row->setInput({{kitRdTile(QStringLiteral("b"), QStringLiteral("2")), kitRdTile(QStringLiteral("a"), QStringLiteral("9")),
                        kitRdTile(QStringLiteral("c"), QStringLiteral("3"))},
                       std::nullopt});
        // The order counts: retired tiles go first, then the new ones get their events and show,
        // and only then is the layout run, so the positions compared below include every tile.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(); // the new tiles show
        row->layout()->activate();
        QCOMPARE(row->rowLayout()->count(), 3);
        QCOMPARE(row->rowLayout()->columnCount(), 4);
        QCOMPARE(row->tile(QStringLiteral("a")), a.data());
        QCOMPARE(row->rowLayout()->itemAt(0)->widget(), row->tile(QStringLiteral("b")));
        QCOMPARE(row->rowLayout()->itemAt(1)->widget(), a.data());
        // The layout's item order alone does not prove the order on screen, so the positions are
        // compared too.
        QVERIFY(row->tile(QStringLiteral("b"))->x() < a->x() && a->x() < row->tile(QStringLiteral("c"))->x());
        QCOMPARE(a->input().value, QStringLiteral("9"));
        // An empty list is a valid input: it must retire the last tiles and leave no items behind
        // in the layout.
        row->setInput({{}, std::nullopt});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!a);
        QCOMPARE(row->rowLayout()->count(), 0);
    }

    // Both rows of tiles keep every caption whole from the window's default width down to the narrowest
    // a small, scaled screen leaves: they wrap onto even lines instead of cutting the captions short.
    void tileRowsKeepTheirCaptionsWhole_data()
    {
        QTest::addColumn<bool>("growth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        // Four captions fit on one line at 880 pixels and need two lines at 415, for both kinds of
        // row.
        QTest::newRow("metric tiles, the window's default width") << false << 880 << 1;
        QTest::newRow("metric tiles, a 1440 screen at twice the scale") << false << 415 << 2;
        QTest::newRow("growth tiles, the window's default width") << true << 880 << 1;
        QTest::newRow("growth tiles, a 1440 screen at twice the scale") << true << 415 << 2;
    }
    void tileRowsKeepTheirCaptionsWhole()
    {
        QFETCH(bool, growth);
        QFETCH(int, width);
        QFETCH(int, lines);
        const QStringList captions{QStringLiteral("Per 1k downloads"), QStringLiteral("Impressions"), QStringLiteral("Conversion rate"),
                                   QStringLiteral("Repeat buyers")};
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *row = nullptr;
        if (growth) {
            std::vector<GrowthTile> tiles;
            for (const QString &caption : captions) {
                GrowthTile tile = kitTile(caption, QStringLiteral("12,345"));
                // Replaces the capitals that kitTile() made from the id. The search below matches
                // labels by their exact caption, so a caption in capitals would not be found.
                tile.label = caption;
                tiles.push_back(tile);
            }
            row = new GrowthTileRow(tiles, std::nullopt, false, &window);
        } else {
            TileRow::Input input;
            for (const QString &caption : captions) {
                TileRow::Tile tile = kitRdTile(caption, QStringLiteral("1,234"));
                // Same as above: kitRdTile() has put the key in capitals, and the caption is
                // needed as written.
                tile.tile.label = caption;
                input.tiles.push_back(tile);
            }
            row = new TileRow(input, &window);
        }
        layout->addWidget(row);
        layout->addStretch(1);
        window.resize(width, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        layout->activate();
        QSet<int> tops;
        for (const TextLabel *label : row->findChildren<TextLabel *>()) {
            // Figures and hidden labels are passed over, so only the captions are measured.
            if (!label->isVisible() || !captions.contains(label->text()))
                continue;
            // Asks the label what it would show at its present width; a caption that was cut short
            // would differ from its full text.
            QVERIFY2(label->shownText(label->width()) == label->text(),
                     qPrintable(label->text() + QStringLiteral(" shows as ") + label->shownText(label->width())));
            // Tiles on the same line share their y, so the set ends up with one value per line:
            // four captions on two lines leave two values.
            tops.insert(label->parentWidget()->y());
        }
        // This also guards the loop above: if no caption had been found, the set would be empty
        // and the count 0 instead of 1 or 2.
        QCOMPARE(tops.size(), lines);
    }

    // A menu the user opened stays open through a new input: the current pick shows its new label and
    // stays checked, a new entry is there to pick, and only a pick by the user is reported.
    void openMenuSurvivesANewInput()
    {
        QWidget window;
        auto *picker = new MenuPicker(MenuPicker::Input{QStringLiteral("Period"), kitPeriods(QStringLiteral("Last 30 days")), QStringLiteral("month"), QString()},
                                      &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy picks(picker, &MenuPicker::picked);
        picker->click();
        // Kept to compare with the picker's menu after the new input, since an equal-looking
        // replacement would have closed the one the user is looking at.
        QMenu *menu = picker->menu();
        QTRY_VERIFY(menu->isVisible());

        std::vector<MenuPickerEntry> entries = kitPeriods(QStringLiteral("Last 4 weeks"));
        // Goes in after the week and the month, so the new entry has index 2 and the entries
        // behind it move down by one.
        entries.insert(entries.begin() + 2, {QStringLiteral("Last 90 days"), QStringLiteral("quarter")});
        picker->setInput({QStringLiteral("Period"), entries, QStringLiteral("month"), QString()});
        QCOMPARE(picker->menu(), menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(picker->shownText(), QStringLiteral("Last 4 weeks"));
        // Collects each checked entry, so the comparison fails on a second check mark as well as
        // on a missing one.
        QStringList checked;
        for (const QAction *action : menu->actions()) {
            if (action->isChecked())
                checked.append(action->text());
        }
        QCOMPARE(checked, QStringList{QStringLiteral("Last 4 weeks")});
        QCOMPARE(picks.count(), 0);

        // Index 2 is the entry just inserted. Triggering its action stands in for the user's
        // choice and must give exactly one report.
        menu->actions().at(2)->trigger();
        QCOMPARE(picks.count(), 1);
        // The signal carries an optional text, so the value has to be taken out as that type; an
        // entry without a value would arrive as an empty optional.
        QCOMPARE(picks.at(0).at(0).value<std::optional<QString>>(), std::optional<QString>(QStringLiteral("quarter")));

        // A current value no entry carries shows the fallback and checks nothing.
        picker->setInput({QStringLiteral("Period"), entries, QStringLiteral("year"), QStringLiteral("Custom")});
        QCOMPARE(picker->shownText(), QStringLiteral("Custom"));
        for (const QAction *action : menu->actions())
            QVERIFY(!action->isChecked());
    }

    // A main card keeps its chart (and the hover on it) and its trailing content; the legend follows the
    // series.
    void mainCardKeepsItsChart()
    {
        QWidget window;
        auto *trailing = new QWidget;
        // The trailing widget is made without a parent and handed to the card, which takes it into
        // its own widget tree.
        auto *card = new GrowthMainCard(kitChartInput(QStringLiteral("Daily"), 16), trailing, &window);
        window.show();
        GrowthTimeChart *chart = card->chart();
        // The fourth of the seven points. kitChartInput() uses the same days each time, so this
        // date is also in the next input and the hover can stay.
        const QDateTime hover = chart->input().series.front().points.at(3).date;
        chart->setHover(hover);
        // With a single series there is no legend at all, not just a hidden one.
        QVERIFY(!card->legend());

        GrowthMainCardInput two = kitChartInput(QStringLiteral("Daily"), 30);
        // A copy with an id and a label of its own, so the chart gets two distinct series over the
        // same days.
        GrowthSeries second = two.series.front();
        second.id = QStringLiteral("other");
        second.label = QStringLiteral("Other");
        two.series.append(second);
        card->setInput(two);
        QCOMPARE(card->chart(), chart);
        QCOMPARE(chart->hover(), std::optional<QDateTime>(hover));
        QCOMPARE(chart->input().series.size(), 2);
        QVERIFY(card->legend());
        QCOMPARE(card->legend()->items().size(), 2);
        // The trailing widget sits in a holder inside the card, hence the two steps up; it must
        // still be there after the feeding.
        QCOMPARE(trailing->parentWidget()->parentWidget(), card);

        // Going back to one series must take the legend away again while the trailing widget stays
        // in view.
        card->setInput(kitChartInput(QStringLiteral("Daily"), 30));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!card->legend());
        QVERIFY(trailing->isVisibleTo(card));
    }
};

VELMORA_TEST_MAIN(tst_KitBlockInputs)
#include "tst_KitBlockInputs.moc"

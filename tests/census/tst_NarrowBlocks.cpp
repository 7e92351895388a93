// Blocks of the pages checked on their own, with the census's rules, at the widths a page gives them in
// the default window and in the narrowest one (a 1440 by 900 screen scaled twice): the block asks for no
// more than that width, and laid out there it cuts no text and shortens no line.

#include "LayoutCensus.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/Card.h"
#include "design/Headers.h"
#include "design/TextLabel.h"
#include "pages/competitors/HeadToHeadCard.h"
#include "pages/shared/overview/FunnelCardHeader.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/paying/FiguresCard.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/stages/StageInsightViews.h"
#include "pages/top10/Top10ChangesCard.h"
#include "support/TestMain.h"

#include <QScrollArea>
#include <QTest>

#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

// One row's subject. The lists below hold recipes and not widgets, so each row builds a block of
// its own and nothing laid out at one width carries over to the next.
struct Block
{
    // A literal in Latin-1. With the width it makes the row's tag, as in "a pair of cards at 407",
    // so it has to be unique within its list.
    const char *name;
    // Returns a new widget without a parent. The caller takes it over; in checkBlock the scroll
    // area does.
    std::function<QWidget *()> make;
};

// The block inside a card's padding, where the page shows it.
QWidget *inCard(QWidget *inside)
{
    auto *card = new Card(16, 16);
    // The layout makes the card the parent of the block, so handing back the card hands back both.
    card->contentLayout()->addWidget(inside);
    return card;
}

QWidget *captionCard(const QString &caption)
{
    return inCard(new TextLabel(caption, QFont(), RDColor::ink));
}

// An app with only the fields the blocks here are given. Left out, the role stays empty, as it
// does for the user's own app in headToHead.
TrackedApp trackedApp(const QString &id, const QString &name, std::optional<QString> role = std::nullopt)
{
    TrackedApp app;
    app.id = id;
    app.name = name;
    app.rivalRole = std::move(role);
    return app;
}

// Two rivals against the same own app, one with the role "leader" and one with "peer", so the card
// is measured with more than one row and both roles.
competitors::HeadToHead headToHead()
{
    competitors::HeadToHead rows;
    const TrackedApp own = trackedApp(QStringLiteral("a"), QStringLiteral("Pocket Field Guide"));
    rows.rows.append({ { own, trackedApp(QStringLiteral("r1"), QStringLiteral("Stovetop Stories"), QStringLiteral("leader")), std::nullopt }, 3, 2, 5 });
    rows.rows.append({ { own, trackedApp(QStringLiteral("r2"), QStringLiteral("Lichen Notes"), QStringLiteral("peer")), std::nullopt }, 1, 3, 4 });
    // The larger of the two rows' last numbers, 5 and 4. In each row that number is the sum of the
    // two before it: 3 + 2 and 1 + 3. Keep them in step when changing a row.
    rows.scale = 5;
    return rows;
}

// The mutation runner's long texts: the text, a line break, then the text twice more.
QString longText(const QString &text)
{
    // "trail maps", 10 characters, becomes 32: the text, the break, the text, a space and the text
    // again. The census reshapes its answers in the same order, so both tests press on the layout
    // alike.
    return text + QLatin1Char('\n') + text + QLatin1Char(' ') + text;
}

// "Changes" of two apps against the comparison, one search entered and one left (the apps' names are
// the store's, and keep their length).
QWidget *top10Changes(const std::function<QString(const QString &)> &shape)
{
    // The shape is applied to the comparison's words and the searches only. Passing asItIs or
    // longText gives the same card with short or long texts.
    auto *card = new top10::Top10ChangesCard;
    const QList<TrackedApp> apps { trackedApp(QStringLiteral("a"), QStringLiteral("Pocket Field Guide")),
                                   trackedApp(QStringLiteral("b"), QStringLiteral("Campfire Notes")) };
    // The last field of each search repeats an app's id from the list above, "a" for the first and
    // "b" for the second, so both apps have a change to show.
    card->setInput({ apps, std::nullopt, shape(QStringLiteral("a week ago")),
                     { { QStringLiteral("k1"), shape(QStringLiteral("bird song app")), 14, 6, QStringLiteral("a") } },
                     { { QStringLiteral("k2"), shape(QStringLiteral("trail maps")), 8, 19, QStringLiteral("b") } },
                     false });
    return card;
}

// A stage's "Do this next" card with its button.
QWidget *nextStep(const std::function<QString(const QString &)> &shape)
{
    // All three texts go through the shape, the button's included, so the long version tests the
    // button's width as well as the wrapping of the sentences.
    return stages::makeNextStepCard({ shape(QStringLiteral("Search brought most of your downloads")), shape(QStringLiteral("Keep your keywords fresh.")),
                                      shape(QStringLiteral("Open Search keywords")) },
                                    {});
}

// The shape that changes nothing, for the builders that require one.
QString asItIs(const QString &text)
{
    return text;
}

// Blocks whose one-line texts may end in an ellipsis when the texts are long, but which never ask for
// more than the page's width.
const QList<Block> &longBlocks()
{
    // Built once and kept, since rows carry an index into this list: the data function and the
    // test must see the same order.
    static const QList<Block> list {
        { "the top 10 changes of two apps", [] { return top10Changes(longText); } },
        { "a next step card with its button", [] { return nextStep(longText); } },
    };
    return list;
}

const QList<Block> &blocks()
{
    // These are held to the stricter rule, where even an ellipsis is a fault, so their texts
    // should be of a length users really have. The last two return in longBlocks with long texts
    // and the looser rule.
    static const QList<Block> list {
        { "a headline's figure alone on its row",
          [] { return new OverviewHeadline(QStringLiteral("Competitors"), QStringLiteral("This week"), QStringLiteral("Ahead on 3 of 5")); } },
        { "a funnel card's header with its legend and mode picker",
          [] {
              const QList<overview::OverviewFunnelModel::Share> apps { { QStringLiteral("a"), QStringLiteral("Pocket Field Guide"), 0 },
                                                                        { QStringLiteral("b"), QStringLiteral("Campfire Notes"), 0 },
                                                                        { QStringLiteral("other"), QStringLiteral("Other apps"), 0 } };
              return inCard(new overview::FunnelCardHeader(QStringLiteral("snapshot"), {}, true, new overview::FunnelAppLegend(apps, {})));
          } },
        { "five all-time figures",
          [] {
              auto *card = new paying::FiguresCard(QStringLiteral("All time"), std::nullopt);
              // Five figures with captions are the widest set here, and the hard case is the 407
              // width, where they must still fit whole.
              card->setInput({ { QStringLiteral("Earned since launch"), QStringLiteral("$18,288.35"), QStringLiteral("after Apple's cut") },
                               { QStringLiteral("Paying customers"), QStringLiteral("1,204"), QStringLiteral("ever") },
                               { QStringLiteral("From search"), QStringLiteral("62%"), QStringLiteral("of the money") },
                               { QStringLiteral("Giveaways"), QStringLiteral("4"), QStringLiteral("days with free unlocks") },
                               { QStringLiteral("Refunds"), QStringLiteral("$112.00"), QStringLiteral("since launch") } });
              return card;
          } },
        { "the churn card's words and figures",
          [] {
              // The optional flag of the figures appears in each of its states: absent, false and
              // true.
              return new paying::StoppedPayingCard({ QStringLiteral("12 people stopped paying in the last 30 days."),
                                                     { { QStringLiteral("stopped"), QStringLiteral("12"), std::nullopt },
                                                       { QStringLiteral("churn rate"), QStringLiteral("4.8%"), false },
                                                       { QStringLiteral("started"), QStringLiteral("+21"), true },
                                                       { QStringLiteral("billing retry"), QStringLiteral("3"), std::nullopt } } },
                                                   {});
          } },
        { "app filter chips that wrap, in a card",
          [] {
              auto *chips = new AppFilterChips({ { QStringLiteral("a"), QStringLiteral("Pocket Field Guide"), std::nullopt },
                                                 { QStringLiteral("b"), QStringLiteral("Campfire Notes"), std::nullopt },
                                                 { QStringLiteral("c"), QStringLiteral("Stovetop Stories"), std::nullopt },
                                                 { QStringLiteral("d"), QStringLiteral("Lichen Notes"), std::nullopt } },
                                               std::nullopt);
              // Set before the chips go into the card, so the card's first measurement already
              // counts them as wrapping.
              chips->setWraps(true);
              return inCard(chips);
          } },
        { "head to head of several apps", [] { return new competitors::HeadToHeadCard(headToHead(), true, nullptr); } },
        { "a pair of cards",
          [] {
              return pairedCards(captionCard(QStringLiteral("Version 2.4 shipped Dec 13, three searches improved")),
                                 captionCard(QStringLiteral("Stovetop Stories passed you on two searches")), 260);
          } },
        { "the top 10 changes of two apps", [] { return top10Changes(asItIs); } },
        { "a next step card with its button", [] { return nextStep(asItIs); } },
    };
    return list;
}

} // namespace

class tst_NarrowBlocks : public QObject
{
    Q_OBJECT

private slots:
    void wholeAtThePagesWidths_data() { addRows(blocks()); }

    void wholeAtThePagesWidths()
    {
        QFETCH(int, block);
        QFETCH(int, width);
        checkBlock(blocks().at(block), width, Shortened::never);
    }

    void longTextsKeepToThePagesWidths_data() { addRows(longBlocks()); }

    void longTextsKeepToThePagesWidths()
    {
        QFETCH(int, block);
        QFETCH(int, width);
        checkBlock(longBlocks().at(block), width, Shortened::withEllipsis);
    }

private:
    // Adds two rows for each block, one per width: nine blocks make 18 rows, two long ones make 4.
    static void addRows(const QList<Block> &list)
    {
        // QFETCH looks columns up by name and type, so "block" and "width" must stay ints under
        // these names in both tests.
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("width");
        // What a page's column gives a block: in the default window, and in the narrowest one.
        for (qsizetype i = 0; i < list.size(); ++i) {
            for (const int width : { 880, 407 })
                QTest::newRow(qPrintable(QString::fromLatin1(list.at(i).name) + QStringLiteral(" at ") + QString::number(width))) << int(i) << width;
        }
    }

    // A failed QVERIFY returns from this function only, not from the test that called it. Both
    // tests call it last, so nothing runs on after a failure.
    static void checkBlock(const Block &block, int width, Shortened rule)
    {
        QScrollArea area;
        // A frame would take its pixels from the viewport, and the block would be checked at less
        // than the width the row names.
        area.setFrameShape(QFrame::NoFrame);
        // Lets the block follow the viewport's width, but not below its minimum. One that needs
        // more overflows sideways, which layoutFaults reports.
        area.setWidgetResizable(true);
        QWidget *shown = block.make();
        // The area now owns the block and deletes it when the function returns, on a failed check
        // too.
        area.setWidget(shown);
        area.resize(width, 900);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Checked before the faults so that a failure gives the width asked for: at 407, a hint of
        // 407 passes and 408 fails with "408" as its message.
        QVERIFY2(shown->minimumSizeHint().width() <= width, qPrintable(QString::number(shown->minimumSizeHint().width())));
        // Both readings take the area as root, so painted lines are read over all the block's
        // height, beyond the 900 pixels in view too.
        const QStringList faults = layoutFaults(&area) + shortenedLineFaults(&area, rule);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

VELMORA_TEST_MAIN(tst_NarrowBlocks)
#include "tst_NarrowBlocks.moc"

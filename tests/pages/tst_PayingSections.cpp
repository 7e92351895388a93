/*
 * Qt Test cases that build the paying widgets from a shared revenue fixture, drive them through
 * their public calls, and read back what they show: texts, rows, picks, tooltips, geometry and
 * accessibility state. The free helpers make the inputs and look up tiles, rows and visible texts;
 * the test slots then go through a feed, show, click, feed-again cycle. Much of the checking
 * concerns widgets that stay the same objects while new input arrives, so pointers are kept across
 * setInput and compared afterwards. Deferred deletions are flushed by hand before such
 * comparisons, because a slot does not return to the event loop between its steps. The revenue
 * page and stage page cases put the same sections into their real hosts, the latter with a fake
 * server behind the store.
 */
#include "pages/shared/paying/InsightRow.h"
#include "design/InsightCard.h"
#include "design/Buttons.h"
#include "design/CrossFade.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "pages/PageRegistry.h"
#include "pages/revenue/RevenueContent.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/paying/CustomerMixSection.h"
#include "pages/shared/paying/MixBar.h"
#include "pages/shared/paying/MonthChart.h"
#include "pages/shared/paying/NewPayingSection.h"
#include "pages/shared/paying/PayingTimelineSection.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "pages/shared/paying/RevenueTable.h"
#include "pages/shared/paying/RevenueTableRows.h"
#include "pages/shared/paying/RevenueTrendCard.h"
#include "pages/shared/paying/TallyCard.h"
#include "pages/shared/paying/TrialPeopleCard.h"
#include "pages/stages/StageLoad.h"
#include "pages/stages/StageOverviewPage.h"
#include "platform/CurlTransport.h"
#include "platform/Json.h"
#include "store/MainStore.h"

#include "RevenueFixture.h"
#include "StageSettled.h"
#include "support/FakeServer.h"
#include "support/FixtureLoader.h"
#include "support/TestMain.h"
#include "support/WidthHost.h"
#include "support/TestStore.h"
#include "support/WidgetCensus.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFontMetricsF>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace velmora;
using namespace velmora::paying;

namespace paying_sections {

// The counts add up to 5, the total the tests pass next to these rows. Tests rely on the order
// too: expected names and hints are compared by index.
const paying::Tally kTallyRows { { QStringLiteral("App Store search"), 3 }, { QStringLiteral("A website"), 2 } };

// Looks each row up by object name, which the card sets to the row's label, so the result follows
// the order the card shows. A label without a matching button would put a null into the list.
QList<QAbstractButton *> tallyRowsOf(const paying::TallyCard &card)
{
    QList<QAbstractButton *> rows;
    for (const QString &label : card.shownLabels())
        rows << card.findChild<QAbstractButton *>(label);
    return rows;
}


// Parses the payload again on each call, so a test may change its copy without touching another's,
// and two calls give equal but separate data.
RevenueData fixtureRevenue()
{
    return test::loadFixture<RevenueData>(QJsonValue(test::revenuePayload()));
}

// Visibility is judged relative to root, so this works whether or not root itself has been shown,
// while labels inside a hidden part of it are left out.
QStringList visibleTexts(const QWidget *root)
{
    QStringList texts;
    for (const TextLabel *label : root->findChildren<TextLabel *>()) {
        if (label->isVisibleTo(root))
            texts << label->text();
    }
    return texts;
}

// Gives null when the section has no tile of that kind. The tests dereference the result directly,
// so they ask for kinds the section is known to have.
MixKindTile *tileOf(const CustomerMixSection &section, CustomerKind kind)
{
    for (MixKindTile *tile : section.tiles()) {
        if (tile->kind() == kind)
            return tile;
    }
    return nullptr;
}

// Builds an event in March 2026, padding the day to two digits: day 1 becomes 2026-03-01. Days are
// therefore meant to run from 1 to 31, inside the date range the timeline tests pass.
RevEvent timelineEvent(const QString &type, int day, const QString &kind)
{
    RevEvent e;
    e.type = type;
    e.date = QStringLiteral("2026-03-%1").arg(day, 2, 10, QLatin1Char('0'));
    e.kind = kind;
    e.plan = QStringLiteral("Pro");
    e.country = QStringLiteral("de");
    return e;
}

// One of the paying blocks, fed from the fixtures; each feed builds its input anew, so a second feed
// hands the block an equal input, not the same object.
QWidget *makePayingBlock(const QString &name)
{
    // The caller owns the returned widget, which has no parent. A name that matches none of the
    // branches falls through to the timeline, so a mistyped name in a data row would quietly test
    // that block.
    if (name == QLatin1String("trend"))
        return new RevenueTrendCard;
    if (name == QLatin1String("months"))
        return new MonthChart;
    if (name == QLatin1String("new paying"))
        return new NewPayingSection;
    if (name == QLatin1String("customer mix"))
        return new CustomerMixSection;
    return new PayingTimelineSection({});
}

// The branch is chosen by the widget's real type; the name serves only the failure message. The
// fixture must carry both a range and a mix, since the optionals are dereferenced unchecked in the
// branches that use them.
void feedPayingBlock(QWidget *block, const QString &name)
{
    const RevenueData data = fixtureRevenue();
    if (auto *trend = qobject_cast<RevenueTrendCard *>(block))
        trend->setInput({ data, *data.range, OverviewPeriod::month });
    else if (auto *months = qobject_cast<MonthChart *>(block))
        months->setInput({ data, payingPlans(data.plans), planColors(data.plans) });
    else if (auto *newPaying = qobject_cast<NewPayingSection *>(block))
        newPaying->setInput({ *data.range, OverviewPeriod::month, {} });
    else if (auto *mix = qobject_cast<CustomerMixSection *>(block))
        mix->setInput({ *data.mix, data.customers, OverviewPeriod::month, {} });
    else if (auto *timeline = qobject_cast<PayingTimelineSection *>(block))
        timeline->setInput({ { timelineEvent(QStringLiteral("renewed"), 1, QStringLiteral("monthly")),
                               timelineEvent(QStringLiteral("converted"), 2, QStringLiteral("annual")) },
                             QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {} });
    else
        QFAIL(qPrintable(name));
}

} // namespace paying_sections

using namespace paying_sections;

// Qt Test runs the private slots as test cases. A slot ending in _data fills the table for the
// slot of the same name without that ending, which then runs once per row and reads its values
// with QFETCH, so the two names and the column names must stay in step.
class tst_PayingSections : public QObject
{
    Q_OBJECT

private slots:
    // The churn insights share the row evenly while their cards fit, and go onto lines of their own in
    // a narrow window rather than squeezing every card below its minimum.
    void insightRowWrapsInANarrowWindow_data()
    {
        // The row is always fed three cards, so the expected line counts 1, 2 and 3 stand for all
        // on one line, a split over two, and one card each.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("default window: one line") << 900 << 1;
        QTest::newRow("narrow window: two even lines") << 420 << 2;
        QTest::newRow("narrower still: one card a line") << 300 << 3;
    }

    void insightRowWrapsInANarrowWindow()
    {
        // Lines are counted by collecting the distinct top positions of the cards: three cards at
        // the same y leave one entry in the set, three stacked ones leave three. This needs the
        // cards of a line to be aligned at their tops.
        QFETCH(int, width);
        QFETCH(int, lines);
        paying::InsightRow row;
        row.setInput({ { InsightKind::bad, QStringLiteral("Stopped paying"), QStringLiteral("12 people stopped paying this month"), QStringLiteral("Most of them were on the monthly plan") },
                       { InsightKind::good, QStringLiteral("Came back"), QStringLiteral("3 people came back"), std::nullopt },
                       { InsightKind::neutral, QStringLiteral("Trials"), QStringLiteral("1 in 4 trials became paying"), std::nullopt } });
        // Checked before resizing, because a minimum wider than the tested width would make the
        // window refuse that width and the line count would then say nothing about it.
        QVERIFY(row.minimumSizeHint().width() <= width);
        row.resize(width, row.heightForWidth(width));
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QSet<int> tops;
        for (const InsightCard *card : row.findChildren<InsightCard *>()) {
            // QRect::right() is the last pixel inside, left + width - 1, so a card filling a 300
            // wide row ends at 299 and still passes the strict comparison.
            QVERIFY2(card->geometry().right() < width, qPrintable(card->objectName()));
            tops.insert(card->y());
        }
        QCOMPARE(tops.size(), lines);
    }

    // A giveaway's post line keeps within 260 points however long its title: the title widens the
    // table no more than that, and the full title stays its tooltip.
    void aGiveawaysPostLineKeepsToItsWidth()
    {
        // The two tables differ in nothing but the title, so the difference between their width
        // hints is what the post line alone adds.
        const auto tableWith = [](const std::optional<QString> &title) {
            RevGiveaway giveaway;
            giveaway.start = QStringLiteral("2025-03-05");
            giveaway.end = QStringLiteral("2025-03-05");
            giveaway.title = title;
            auto table = std::make_unique<RevenueTable>(paying::giveawayColumns());
            table->setRows(paying::giveawayRows({ giveaway }, {}));
            return table;
        };
        // Repeated four times so that the uncut title would be far wider than the 260 points
        // allowed.
        const QString longTitle = QStringLiteral("A giveaway post with a title long enough to run far past the card ").repeated(4);
        const auto untitled = tableWith(std::nullopt);
        const auto titled = tableWith(longTitle);
        QVERIFY2(titled->sizeHint().width() - untitled->sizeHint().width() <= 260,
                 qPrintable(QStringLiteral("%1 against %2").arg(titled->sizeHint().width()).arg(untitled->sizeHint().width())));
        // The tooltip is compared with the whole title, which proves that the cut applies to the
        // drawn text and not to what the cell remembers.
        QCOMPARE(titled->rows().front().front().tooltip, std::optional<QString>(longTitle));
    }

    // Qt Test calls this before each test function and each data row. Expected texts are written
    // in US English, so without a fixed default locale, numbers and dates formatted by it would
    // follow the machine's settings.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Tiles open their kind's list under the card, switch it and close it again; an empty kind's tile
    // cannot be clicked.
    void mixTilesOpenSwitchAndClose()
    {
        // Adds an annual customer while setting the annual count to zero, so that the two sources
        // disagree. The tile must go by the count in the mix: it stays disabled although the
        // customer list has somebody of that kind.
        RevenueData data = fixtureRevenue();
        RevCustomer annual = data.customers.front();
        annual.kind = QStringLiteral("annual");
        annual.what = QStringLiteral("Pro Annual");
        data.customers.push_back(annual);
        RevMix mix = *data.mix;
        mix.annual.count = 0;
        CustomerMixSection section;
        section.setInput({ mix, data.customers, OverviewPeriod::month, {} });
        section.resize(900, 600);
        section.show();

        // The total leaves out the annual customers zeroed above. With the mix untouched, the same
        // payload gives 10 in the paying stage test further down.
        QCOMPARE(section.totalText(), QStringLiteral("9"));
        QCOMPARE(section.billingRetryText(), QStringLiteral("1 billing retry"));
        QCOMPARE(section.tiles().size(), 4);
        QCOMPARE(tileOf(section, CustomerKind::oneTime)->labelText(), QStringLiteral("Lifetime"));
        QCOMPARE(tileOf(section, CustomerKind::trial)->addedText(), QStringLiteral("+1 new"));
        QCOMPARE(tileOf(section, CustomerKind::monthly)->addedText(), QString());
        QVERIFY(!tileOf(section, CustomerKind::annual)->isEnabled());
        // The bar keeps a part for each of the four kinds, the empty annual one included.
        QCOMPARE(section.bar()->parts().size(), 4u);

        // The first click opens a list, and the next two switch it without closing it in between.
        // The list widget is fetched anew from the section after each click, since another kind
        // may be shown by another widget.
        tileOf(section, CustomerKind::monthly)->click();
        QCOMPARE(section.picked(), std::optional<CustomerKind>(CustomerKind::monthly));
        QVERIFY(section.pickedList());
        QVERIFY(visibleTexts(section.pickedList()).contains(QStringLiteral("Monthly customers")));
        QCOMPARE(section.pickedList()->findChild<paying::RevenueTable *>()->rows().size(), 1u);

        tileOf(section, CustomerKind::oneTime)->click();
        QVERIFY(visibleTexts(section.pickedList()).contains(QStringLiteral("Lifetime customers")));

        // Trials are shown by a card type of their own, not by the table card of the paying kinds,
        // hence the cast before the table is read.
        tileOf(section, CustomerKind::trial)->click();
        auto *trials = qobject_cast<TrialPeopleCard *>(section.pickedList());
        QVERIFY(trials && trials->table());
        QCOMPARE(trials->table()->rows().size(), 1u);

        // New input keeps the open list.
        section.setInput({ mix, data.customers, OverviewPeriod::week, {} });
        // Only the period changed from month to week in the new input; a pick belongs to the user
        // and must outlive such a feed.
        QCOMPARE(section.picked(), std::optional<CustomerKind>(CustomerKind::trial));
        QVERIFY(qobject_cast<TrialPeopleCard *>(section.pickedList()));

        // Clicking the tile that is already picked undoes the pick, and the list has to go with
        // it.
        tileOf(section, CustomerKind::trial)->click();
        QVERIFY(!section.picked());
        QVERIFY(!section.pickedList());
        // click() on a disabled button does nothing, so the section stays without a pick.
        tileOf(section, CustomerKind::annual)->click();
        QVERIFY(!section.picked());
    }

    // The open trial list takes another list of people in place: the same card and table, the new rows;
    // emptied, it says so in the same card, and filled again it lists them.
    void trialListTakesNewPeopleInPlace()
    {
        // The section is fed four times here: with the fixture's people, with one more, with none,
        // and with a single one. The card must be the same object throughout, while its table may
        // come and go with the people.
        const RevenueData data = fixtureRevenue();
        RevMix mix = *data.mix;
        QVERIFY(!mix.trial.people.empty());
        CustomerMixSection section;
        section.setInput({ mix, data.customers, OverviewPeriod::month, {} });
        section.resize(900, 600);
        section.show();
        section.toggle(CustomerKind::trial);
        // A QPointer turns null once its object is destroyed. If the section replaced the card
        // instead of updating it, the comparisons below would fail rather than read a dangling
        // pointer or match a new object at a reused address.
        const QPointer<TrialPeopleCard> trials = qobject_cast<TrialPeopleCard *>(section.pickedList());
        QVERIFY(trials && trials->table());
        const QPointer<paying::RevenueTable> table = trials->table();
        // Taken as a number before the second feed, because the table is updated in place and its
        // row count changes under the pointer.
        const std::size_t before = table->rows().size();

        RevTrialPerson another = mix.trial.people.front();
        another.country = QStringLiteral("de");
        mix.trial.people.push_back(another);
        section.setInput({ mix, data.customers, OverviewPeriod::month, {} });
        // Objects given to deleteLater() are still alive until their event is delivered.
        // Delivering it now makes a card that was replaced really disappear, so that the checks
        // after it can notice.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(section.pickedList(), trials.data());
        QCOMPARE(trials->table(), table.data());
        QCOMPARE(table->rows().size(), before + 1);

        mix.trial.people.clear();
        section.setInput({ mix, data.customers, OverviewPeriod::month, {} });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(section.pickedList(), trials.data());
        // With nobody to list the card has no table at all, which is what table() returning null
        // means here, and the explanation takes its place.
        QVERIFY(!trials->table());
        QVERIFY(visibleTexts(trials).contains(QStringLiteral("Apple's subscriber report doesn't list them yet.")));

        mix.trial.people.push_back(another);
        section.setInput({ mix, data.customers, OverviewPeriod::month, {} });
        QCOMPARE(section.pickedList(), trials.data());
        QVERIFY(trials->table());
        // A table that exists but was left hidden from the emptied state would still hold the
        // right rows, so its visibility is checked separately.
        QVERIFY(trials->table()->isVisibleTo(trials));
        QCOMPARE(trials->table()->rows().size(), 1u);
        QVERIFY(!visibleTexts(trials).contains(QStringLiteral("Apple's subscriber report doesn't list them yet.")));
    }

    // The trial count is 2 while the list of people is empty: the count and the list are separate
    // facts, and a count alone must lead to the explanation rather than to an empty table. A mix
    // without billing retries gives an empty text, not a zero.
    void mixWithoutRetryOrTrialPeople()
    {
        RevMix mix;
        mix.trial.count = 2;
        CustomerMixSection section;
        section.setInput({ mix, {}, OverviewPeriod::month, {} });
        QCOMPARE(section.billingRetryText(), QString());
        section.toggle(CustomerKind::trial);
        auto *trials = qobject_cast<TrialPeopleCard *>(section.pickedList());
        QVERIFY(trials && !trials->table());
        QVERIFY(visibleTexts(trials).contains(QStringLiteral("Apple's subscriber report doesn't list them yet.")));
    }

    // Assistive tools read the picked tile or chip as the selected one, and none once the pick is undone.
    void pickedTileAndChipReadAsSelected_data()
    {
        // One flag picks which of the two widgets is tested, because tiles and chips share the
        // same rule and the same sequence of clicks.
        QTest::addColumn<bool>("timeline");
        QTest::newRow("customer mix tiles") << false;
        QTest::newRow("timeline chips") << true;
    }

    // Both sections are built in either case, but only the chosen one is shown and supplies the
    // buttons. From there on the test knows them just as abstract buttons with an accessible
    // state.
    void pickedTileAndChipReadAsSelected()
    {
        QFETCH(bool, timeline);
        const RevenueData data = fixtureRevenue();
        CustomerMixSection mix;
        std::vector<RevEvent> events { timelineEvent(QStringLiteral("renewed"), 1, QStringLiteral("monthly")),
                                       timelineEvent(QStringLiteral("converted"), 2, QStringLiteral("annual")) };
        PayingTimelineSection chips({ events, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {} });
        QList<QAbstractButton *> buttons;
        QWidget *shown = nullptr;
        if (timeline) {
            for (PayKindChip *chip : chips.chips())
                buttons << chip;
            shown = &chips;
        } else {
            mix.setInput({ *data.mix, data.customers, OverviewPeriod::month, {} });
            for (MixKindTile *tile : mix.tiles())
                buttons << tile;
            shown = &mix;
        }
        shown->resize(1000, 700);
        shown->show();
        // The second button is the one clicked, so at least two are needed; with two or more it
        // also shows that the others stay unselected.
        QVERIFY(buttons.size() >= 2);
        // Returns an empty list as soon as one button has no accessible interface or is not
        // selectable. Such a list can equal none of the expected ones, which have an entry per
        // button, so a missing role fails the comparison instead of passing as unselected.
        const auto selected = [&buttons] {
            QList<bool> states;
            for (QAbstractButton *button : std::as_const(buttons)) {
                QAccessibleInterface *node = QAccessible::queryAccessibleInterface(button);
                if (!node || !node->state().selectable)
                    return QList<bool> {};
                states << bool(node->state().selected);
            }
            return states;
        };
        QList<bool> none(buttons.size(), false);
        QCOMPARE(selected(), none);
        // The button at index 1 has to be enabled, otherwise the click would be ignored and the
        // expected list with only its second entry set could not match.
        buttons.at(1)->click();
        QList<bool> second = none;
        second[1] = true;
        QCOMPARE(selected(), second);
        buttons.at(1)->click();
        QCOMPARE(selected(), none);
    }

    // The "+N new" badge carries its own tooltip; the rest of the tile has none.
    void newBadgeCarriesTheTooltip()
    {
        // The tooltip's wording depends on the period: month reads as the last 30 days, all reads
        // as since launch.
        const RevenueData data = fixtureRevenue();
        CustomerMixSection section;
        section.setInput({ *data.mix, data.customers, OverviewPeriod::month, {} });
        MixKindTile *trial = tileOf(section, CustomerKind::trial);
        QCOMPARE(trial->addedText(), QStringLiteral("+1 new"));
        QCOMPARE(trial->addedBadge()->toolTip(), QStringLiteral("Started in the last 30 days"));
        QCOMPARE(trial->toolTip(), QString());
        // With this attribute set, mouse events would pass through the badge to the tile behind
        // it, and the badge's own tooltip would not come up on hover.
        QVERIFY(!trial->addedBadge()->testAttribute(Qt::WA_TransparentForMouseEvents));
        section.setInput({ *data.mix, data.customers, OverviewPeriod::all, {} });
        // Uses the tile pointer from before the second feed, so the tile and its badge must be
        // kept and updated, not made again.
        QCOMPARE(trial->addedBadge()->toolTip(), QStringLiteral("Started since launch"));
        // The monthly tile has nobody new in the fixture, and a badge without text must not carry
        // a tooltip either.
        QCOMPARE(tileOf(section, CustomerKind::monthly)->addedBadge()->toolTip(), QString());
    }

    // A chip filters the chart's rows and the table while the chips and the date range stay as they were.
    void timelineChipsFilter()
    {
        // Thirteen events: ten monthly renewals and one annual each of trial, converted and
        // stopped. That makes four lanes and three chips, and is one event more than the table
        // lists before it is asked for all.
        std::vector<RevEvent> events;
        for (int day = 1; day <= 10; ++day)
            events.push_back(timelineEvent(QStringLiteral("renewed"), day, QStringLiteral("monthly")));
        events.push_back(timelineEvent(QStringLiteral("trial"), 11, QStringLiteral("annual")));
        events.push_back(timelineEvent(QStringLiteral("converted"), 12, QStringLiteral("annual")));
        events.push_back(timelineEvent(QStringLiteral("stopped"), 13, QStringLiteral("annual")));
        PayingTimelineSection section({ events, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {} });
        section.resize(1000, 900);
        section.show();

        QCOMPARE(section.chips().size(), 3);
        // The chips have a fixed order, so the annual one is last here. A trial belongs to the
        // trial chip whatever plan it is for, which is why annual later counts two events and not
        // three.
        PayKindChip *annual = section.chips()[2];
        QCOMPARE(annual->kind(), CustomerKind::annual);
        const QStringList annualTexts = annual->texts();
        QVERIFY(annualTexts.contains(QStringLiteral("+1")));
        // The loss is written with the real minus sign, U+2212, not with a hyphen; a plain "-1"
        // would not match.
        QVERIFY(annualTexts.contains(QStringLiteral("\u22121")));
        QCOMPARE(section.chart()->lanes().size(), 4u);
        // Stored before the pick because the chart is resized in place. Dropping from four lanes
        // to two must make it shorter.
        const int fullHeight = section.chart()->height();
        QCOMPARE(section.tableTitle(), QStringLiteral("Every event"));
        // Shows 12 of the 13 events, and the button for the rest is there because one is held
        // back.
        QCOMPARE(section.table()->table()->rows().size(), 12u);
        QVERIFY(section.table()->showAllButton()->isVisibleTo(&section));

        annual->click();
        QCOMPARE(section.pick(), std::optional<CustomerKind>(CustomerKind::annual));
        QCOMPARE(section.tableTitle(), QStringLiteral("Annual events"));
        QCOMPARE(section.table()->table()->rows().size(), 2u);
        // A pick leaves out lanes that would be empty: the annual kind has one converted and one
        // stopped event, so those two lanes remain.
        QCOMPARE(section.chart()->lanes(), (std::vector<PayLane> { PayLane::converted, PayLane::stopped }));
        QVERIFY(section.chart()->height() < fullHeight);
        // The chips count over all events and not over the filtered ones, so a pick must not alter
        // their figures.
        QCOMPARE(annual->texts(), annualTexts);

        annual->click();
        QVERIFY(!section.pick());
        section.table()->showAllButton()->click();
        QCOMPARE(section.table()->table()->rows().size(), 13u);
        // The show-all flag survives a pick.
        section.toggle(CustomerKind::monthly);
        // The second toggle undoes the first, leaving the full list of 13. Had the flag been reset
        // on the way, the table would be back at 12 rows.
        section.toggle(CustomerKind::monthly);
        QCOMPARE(section.table()->table()->rows().size(), 13u);
    }

    // New events reach the kept section in place: the pick and the show-all flag stay while the
    // picked kind is still among the events; a pick whose kind left reads as none.
    void timelineTakesNewEventsInPlace()
    {
        // Fourteen monthly renewals at indexes 0 to 13 and one annual event at index 14. The
        // monthly rows alone exceed the 12 shown at first, so the show-all button has work to do
        // while monthly is picked.
        std::vector<RevEvent> events;
        for (int day = 1; day <= 14; ++day)
            events.push_back(timelineEvent(QStringLiteral("renewed"), day, QStringLiteral("monthly")));
        events.push_back(timelineEvent(QStringLiteral("converted"), 15, QStringLiteral("annual")));
        PayingTimelineSection section({ events, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {} });
        section.resize(1000, 900);
        section.show();
        section.toggle(CustomerKind::monthly);
        section.table()->showAllButton()->click();
        // Held as a QPointer to tell an updated chart from a replaced one after the next feed.
        const QPointer<PayingTimelineChart> chart = section.chart();

        events.push_back(timelineEvent(QStringLiteral("renewed"), 16, QStringLiteral("monthly")));
        section.setInput({ events, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {} });
        QCOMPARE(section.pick(), std::optional<CustomerKind>(CustomerKind::monthly));
        QCOMPARE(section.chips().size(), 2);
        QVERIFY(section.chips().first()->isPicked());
        // Fourteen monthly events plus the new one, all listed; with the flag lost there would be
        // 12, and with the pick lost 16.
        QCOMPARE(section.table()->table()->rows().size(), 15u);
        QVERIFY(section.table()->showsAll());
        QCOMPARE(section.chart(), chart.data());

        // Moves the pick to the annual kind, whose only event is removed next.
        section.toggle(CustomerKind::annual);
        // Takes the event of day 16 off the end first, so that index 14 is then the last element
        // and the erase below leaves the fourteen monthly events.
        events.pop_back();
        events.erase(events.begin() + 14); // the annual event leaves
        section.setInput({ events, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {} });
        QVERIFY(!section.pick());
        QCOMPARE(section.chips().size(), 1);
        QCOMPARE(section.tableTitle(), QStringLiteral("Every event"));
        // All 14 rows are listed, so the show-all flag has outlived the loss of the pick; the
        // first batch alone would be 12.
        QCOMPARE(section.table()->table()->rows().size(), 14u);
    }

    // The dates under the timeline stay whole inside the chart, the last one on its right edge too, and
    // never run into each other.
    void timelineDatesStayInsideTheChart_data()
    {
        // Five end dates at two widths make ten rows. Moving the end a day at a time shifts how
        // the last date falls against the label before it, which is where two labels could meet.
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("width");
        for (const int day : { 27, 28, 29, 30, 31 }) {
            const QString to = QStringLiteral("2026-03-%1").arg(day);
            QTest::addRow("to Mar %d, wide", day) << to << 1000;
            QTest::addRow("to Mar %d, at the window's size", day) << to << 853;
        }
    }
    // The last event is on March 27, so it lies inside the range for each of the end dates, and on
    // its very edge for the earliest.
    void timelineDatesStayInsideTheChart()
    {
        QFETCH(QString, to);
        QFETCH(int, width);
        const std::vector<RevEvent> events { timelineEvent(QStringLiteral("trial"), 1, QStringLiteral("monthly")),
                                             timelineEvent(QStringLiteral("renewed"), 27, QStringLiteral("monthly")) };
        PayingTimelineSection section({ events, QStringLiteral("2026-03-01"), to, {} });
        section.resize(width, 700);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        const PayingTimelineChart *chart = section.chart();
        const QList<chart::PlacedLabel> labels = chart->placedLabels();
        QVERIFY(labels.size() >= 3);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QVERIFY2(QRectF(chart->rect()).contains(labels.at(i).rect), qPrintable(labels.at(i).text));
            // The rectangle must be at least as wide as the text measured in the font used here.
            // Otherwise a label could lie inside the chart by its rectangle and still have its
            // text cut off.
            QVERIFY(QFontMetricsF(uiFont(10)).horizontalAdvance(labels.at(i).text) <= labels.at(i).rect.width());
            // Each label is checked against the one before it, so the first has nothing to be
            // compared with.
            if (i > 0)
                QVERIFY2(!chart::labelsMeet(labels.at(i - 1).rect, labels.at(i).rect), qPrintable(labels.at(i).text));
        }
    }

    // Ten events share March 4 and one falls on March 20. Pointing between days must land on a day
    // that has events, and the detail for a crowded day must be paintable.
    void timelineHoverFindsTheNearestDay()
    {
        std::vector<RevEvent> events;
        for (int i = 0; i < 10; ++i)
            events.push_back(timelineEvent(QStringLiteral("renewed"), 4, QStringLiteral("monthly")));
        events.push_back(timelineEvent(QStringLiteral("trial"), 20, QStringLiteral("monthly")));
        PayingTimelineSection section({ events, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), {} });
        section.resize(1000, 700);
        section.show();
        PayingTimelineChart *chart = section.chart();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        // Read after the window is exposed, because the plot's size comes from the layout, and a
        // position computed from an earlier one would point elsewhere.
        const QRectF plot = chart->plotRect();
        // Along an even axis from March 1 to March 31, 15% is 0.15 × 30 = 4.5 days in, so between
        // March 5 and 6. March 4 is under two days away and March 20 about two weeks, so the hover
        // belongs to March 4.
        chart->hoverAt(QPointF(plot.left() + plot.width() * 0.15, plot.center().y()));
        QCOMPARE(chart->hoveredDay(), std::optional<QDateTime>(QDate(2026, 3, 4).startOfDay()));
        chart->grab(); // paints the detail of ten events without trouble
        chart->clearHover();
        QVERIFY(!chart->hoveredDay());
    }

    // The revenue page places the mix card while the mix has a customer; its open list survives new data.
    void revenuePageShowsTheMix()
    {
        // The app's id is also the key of the revenue data handed to revenuePage, so the two must
        // match for the page to find its figures.
        const QList<TrackedApp> apps { TrackedApp { QStringLiteral("a1"), QStringLiteral("Focus") } };
        RevenueData data = fixtureRevenue();
        revenue::RevenueContent content({});
        content.setInput({ *paying::revenuePage(apps, { { QStringLiteral("a1"), data } }), OverviewPeriod::month, std::nullopt });
        content.resize(1100, 800);
        content.show();
        QVERIFY(content.customerMix()->isVisibleTo(&content));
        content.customerMix()->toggle(CustomerKind::monthly);
        // The page is built anew from the same data with another period. The content widget must
        // route it into the existing mix card, or the monthly pick made above would be lost.
        content.setInput({ *paying::revenuePage(apps, { { QStringLiteral("a1"), data } }), OverviewPeriod::week, std::nullopt });
        QCOMPARE(content.customerMix()->picked(), std::optional<CustomerKind>(CustomerKind::monthly));

        // Without a mix the customers make one; with nobody in it the card goes.
        data.mix.reset();
        // Both sources have to be emptied: the number in trial, and the customers, who no longer
        // count once their status is ended. The content then has no mix card at all, so
        // customerMix() is null and not merely hidden.
        data.recurring.inTrial = 0;
        for (RevCustomer &c : data.customers)
            c.status = QStringLiteral("ended");
        content.setInput({ *paying::revenuePage(apps, { { QStringLiteral("a1"), data } }), OverviewPeriod::month, std::nullopt });
        QVERIFY(!content.customerMix());
    }

    // The paying stage page hosts the mix card and the timeline from the app's revenue view.
    void payingStageShowsBothSections()
    {
        // The server and the temporary folder are declared before the store, and the page after
        // it. Locals are destroyed in reverse order, so the page goes first and the store still
        // has its server address and folder while it shuts down.
        test::FakeServer fake;
        QTemporaryDir data;
        const std::unique_ptr<MainStore> heldStore = test::makeTestStore(fake.url(), data.path(), test::TestStoreOptions { .token = QStringLiteral("token") });
        MainStore &store = *heldStore;
        // The overview of all apps answers with an error, so what the page shows has to come from
        // the replies for the single app below.
        fake.on("GET", "/api/v1/mac/overview", test::FakeReply::json("{}", 500));
        // The id in these paths, "a", is the id of the tracked app in the page target; with
        // another one the page's requests would not meet these replies.
        fake.on("GET", "/api/v1/mac/apps/a/overview",
                test::FakeReply::json(R"({"app":{"id":"a","name":"App a","shortName":"Sa"},"period":"month","storeTo":"2026-03-07",
                    "moves":{"compared":0,"climbing":[],"slipping":[],"headline":""}})"));
        fake.on("GET", "/api/v1/mac/apps/a/downloads", test::FakeReply::json(R"({"periods":{}})"));
        fake.on("GET", "/api/v1/mac/apps/a/revenue", test::FakeReply::json(QJsonDocument(test::revenuePayload()).toJson(QJsonDocument::Compact)));

        PageContext pageContext;
        pageContext.store = &store;
        PageTarget target;
        target.section = AppSection::stagePaying;
        target.apps << TrackedApp { QStringLiteral("a"), QStringLiteral("App a") };
        PageFeed feed;
        feed.period = OverviewPeriod::month;
        // The feed carries the store's current generation, read after the store is set up and
        // before the page is made from it.
        feed.generation = store.generation();
        std::unique_ptr<Page> page(makePage(pageContext, target, feed));
        auto *stagePage = qobject_cast<stages::StageOverviewPage *>(page.get());
        QVERIFY(stagePage);
        page->resize(1100, 1400);
        page->show();
        // The replies arrive asynchronously, so the sections exist only after the page has
        // settled; looking for them earlier would depend on timing.
        QVERIFY(test::stagePageSettled(stagePage));
        const QStringList names = stagePage->body()->sectionNames();
        QVERIFY2(names.contains(QStringLiteral("customerMix")) && names.contains(QStringLiteral("payingTimeline")), qPrintable(names.join(u',')));
        // Sections are found by object name as well as by type, and those names are the same as
        // the ones in sectionNames().
        auto *mix = stagePage->body()->findChild<CustomerMixSection *>(QStringLiteral("customerMix"));
        QVERIFY(mix);
        QCOMPARE(mix->totalText(), QStringLiteral("10"));
        auto *timeline = stagePage->body()->findChild<PayingTimelineSection *>(QStringLiteral("payingTimeline"));
        QVERIFY(timeline);
        QCOMPARE(timeline->table()->table()->rows().size(), 1u);
    }

    // What assistive tools read from each row: its label and count, what a click does, and which row is
    // picked.
    void rowsSayWhatAClickDoes_data()
    {
        // Hints and selected states have one entry per row of kTallyRows, in its order. The picked
        // row's hint offers to undo the pick, the other's to narrow the table.
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("clickable");
        QTest::addColumn<QStringList>("hints");
        QTest::addColumn<QList<bool>>("selected");

        const QString only = QStringLiteral("Shows only these in the table");
        const QString everyone = QStringLiteral("Shows everyone again");
        QTest::newRow("nothing picked") << QString() << true << QStringList { only, only } << QList<bool> { false, false };
        QTest::newRow("first picked") << "App Store search" << true << QStringList { everyone, only } << QList<bool> { true, false };
        QTest::newRow("second picked") << "A website" << true << QStringList { only, everyone } << QList<bool> { false, true };
        // A pick may name something that is not among the rows; both rows then behave as if
        // nothing were picked.
        QTest::newRow("a pick no row carries") << "Browse" << true << QStringList { only, only } << QList<bool> { false, false };
        // Names a row as picked on purpose: in a card that cannot be clicked, even that row must
        // read as neither selected nor selectable, and no hint may promise an action.
        QTest::newRow("not clickable") << "App Store search" << false << QStringList { QString(), QString() } << QList<bool> { false, false };
    }

    void rowsSayWhatAClickDoes()
    {
        QFETCH(QString, picked);
        QFETCH(bool, clickable);
        QFETCH(QStringList, hints);
        QFETCH(QList<bool>, selected);

        QStringList toggled;
        paying::TallyCard::Toggle toggle;
        // Left empty when the card should not be clickable. The absence of a callback is the whole
        // switch; nothing else tells the card.
        if (clickable)
            toggle = [&toggled](const QString &label) { toggled << label; };
        paying::TallyCard card(QStringLiteral("How"), toggle);
        // An empty string in the data table stands for no pick, because the card takes an optional
        // label.
        card.setRows(kTallyRows, 5, picked.isEmpty() ? std::nullopt : std::optional<QString>(picked));
        card.show();

        const QList<QAbstractButton *> rows = tallyRowsOf(card);
        QCOMPARE(rows.size(), 2);
        const QStringList names { QStringLiteral("App Store search, 3"), QStringLiteral("A website, 2") };
        // The first row is pressed before the second is examined, yet the expected states stay
        // those of the input. The card only reports the press; its pick changes when setRows is
        // called with another one.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QAccessibleInterface *row = QAccessible::queryAccessibleInterface(rows.at(i));
            QVERIFY(row);
            QCOMPARE(row->text(QAccessible::Name), names.at(i));
            QCOMPARE(row->text(QAccessible::Description), hints.at(i));
            QCOMPARE(bool(row->state().selected), selected.at(i));
            QCOMPARE(bool(row->state().selectable), clickable);
            if (clickable) {
                QAccessibleActionInterface *actions = row->actionInterface();
                QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
                actions->doAction(QAccessibleActionInterface::pressAction());
            }
        }
        // Pressing through assistive tools reports the row as a click does; the pick stays the owner's.
        const QStringList pressed = clickable ? QStringList({ QStringLiteral("App Store search"), QStringLiteral("A website") }) : QStringList();
        QCOMPARE(toggled, pressed);
    }

    // New rows are drawn into the rows in place: the widgets stay, their labels, picks and clicks follow.
    // A cell's outside text (a customer's country and its flag, a plan's name) is cut to the kit's
    // bound before the table measures it, so a megabyte string costs what its first lines cost.
    void megabyteCellsAreCutBeforeTheyAreMeasured_data()
    {
        // One row for each text of a cell that can come from outside, because each could be
        // measured or drawn separately and needs its own bound.
        QTest::addColumn<QString>("field");
        QTest::newRow("text") << QStringLiteral("text");
        QTest::newRow("second line") << QStringLiteral("sub");
        QTest::newRow("flag") << QStringLiteral("flag");
    }
    void megabyteCellsAreCutBeforeTheyAreMeasured()
    {
        QFETCH(QString, field);
        // Three characters 350,000 times make 1,050,000 characters. The spaces matter as well,
        // since they give a line breaker as many places to try.
        const QString huge = QStringLiteral("GB ").repeated(350000);
        paying::TableCell cell;
        (field == QLatin1String("text") ? cell.text : field == QLatin1String("sub") ? cell.sub : cell.flag) = huge;
        paying::RevenueTable table({ paying::TableColumn { QStringLiteral("Country") } });
        table.setRows({ paying::TableRow { cell } });

        // Reads the cell back from the table, so the cut must already be in what the table stores
        // and not just in what it paints.
        const paying::TableCell &kept = table.rows().front().front();
        // Lengths are compared in code points through toUcs4(), since size() counts UTF-16 units
        // and would count a character such as a flag's letter twice. All three texts are checked,
        // though two of them are empty.
        for (const QString &text : { kept.text, kept.sub, kept.flag })
            QVERIFY2(text.toUcs4().size() <= kLongestShownText + 1, qPrintable(QString::number(text.size()))); // and its "…"
        // Guards against a cut that passes the length check by dropping the text altogether.
        QVERIFY(!(field == QLatin1String("text") ? kept.text : field == QLatin1String("sub") ? kept.sub : kept.flag).isEmpty());
        // Measuring and painting have no assertion of their own; they run the paths that would
        // take very long on an uncut text.
        table.resize(600, table.heightForWidth(600));
        QImage image(table.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        table.render(&image);
    }

    // A table narrower than its texts takes the shortfall from its stretching column; far narrower, its
    // columns go onto more lines of each row, whole, rather than being cut to a few letters. Every column
    // ends inside the table, and a layout gives the table the height of its lines.
    void aNarrowTableKeepsEveryColumnInside_data()
    {
        // The middle row is the narrow case where only the stretching column may lose width. Once
        // the columns wrap, each has enough room again, so that column is expected whole both at
        // 700 and at 250.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stretchWhole");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("room for every text") << 700 << true << false;
        QTest::newRow("the stretching column gives way") << 330 << false << false;
        QTest::newRow("far too narrow: the columns wrap") << 250 << true << true;
    }
    void aNarrowTableKeepsEveryColumnInside()
    {
        QFETCH(int, width);
        QFETCH(bool, stretchWhole);
        QFETCH(bool, wraps);
        // Plan is the stretching column and Paid the one whose figures are set to the right. The
        // checks below count on Plan being at index 1 and Paid being last.
        auto *table = new paying::RevenueTable({ paying::TableColumn { QStringLiteral("First paid") }, paying::TableColumn { QStringLiteral("Plan"), false, true },
                                                 paying::TableColumn { QStringLiteral("Found through") }, paying::TableColumn { QStringLiteral("Paid"), true } });
        const auto cell = [](const QString &text) {
            paying::TableCell made;
            made.text = text;
            return made;
        };
        table->setRows({ { cell(QStringLiteral("Dec 25, 2026")), cell(QStringLiteral("Pro Monthly")), cell(QStringLiteral("App Store search")),
                           cell(QStringLiteral("$9.99")) },
                         { cell(QStringLiteral("Dec 26, 2026")), cell(QStringLiteral("Pro Annual")), cell(QStringLiteral("Reddit")),
                           cell(QStringLiteral("$19.99")) } });
        // Laid out at its own preferred width, the table gives each column the room its texts ask
        // for; those widths are the measure for the narrower layout.
        const auto natural = table->columnFrames(table->sizeHint().width());
        const auto frames = table->columnFrames(width);
        const auto lines = table->columnLines(width);
        for (std::size_t c = 0; c < frames.size(); ++c) {
            // A frame is a left edge and a width. The half point allows for rounding in fractional
            // text widths, so a column ending at 330.3 in a table 330 wide still passes.
            QVERIFY2(frames[c].first >= 0 && frames[c].first + frames[c].second <= width + 0.5, qPrintable(QString::number(c)));
            // Column 1 is exempt when it is expected to give way; the others may never be narrower
            // than their natural width.
            if (c != 1 || stretchWhole)
                QVERIFY2(frames[c].second >= natural[c].second, qPrintable(QString::number(c)));
        }
        // Lines are numbered from 0, so the highest number plus one is how many lines each row
        // takes.
        const auto lineCount = *std::max_element(lines.begin(), lines.end()) + 1;
        QCOMPARE(lineCount > 1, wraps);
        // Figures keep to the right edge of their line.
        if (wraps)
            QCOMPARE(qRound(frames.back().first + frames.back().second), width);
        // At 700 the columns fit on one line, as the first data row states, so this height is the
        // yardstick. At 330 the table must be no taller than this, and at 250 it must be.
        const int oneLine = table->heightForWidth(700);
        QCOMPARE(table->heightForWidth(width) > oneLine, wraps);

        QWidget host;
        QVERIFY(test::showAtWidth(host, table, width));
        // The height is taken from a real layout and not from a call to resize, which shows that
        // the layout asks for the height belonging to the width.
        QCOMPARE(table->height(), table->heightForWidth(width));
        // The header wraps with the rows: each title stands over its column.
        QImage image(table->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        table->render(&image);
    }

    // A pick fades only what is on screen: with a thousand new customers listed in full, the look it
    // fades from is the part inside the scroll area's viewport, laid where that part is.
    void aPickFadesOnlyWhatIsOnScreen()
    {
        // A third of the customers get another source: i % 3 is 0 for 334 of the 1000, and the
        // other 666 came by search. A pick of either source therefore really shortens the table.
        QJsonObject range = test::revenueRange();
        QJsonArray customers;
        for (int i = 0; i < 1000; ++i) {
            QJsonObject customer = test::revenueCustomer();
            customer.insert(QStringLiteral("source"), i % 3 ? QStringLiteral("search") : QStringLiteral("web_referrer"));
            customers.append(customer);
        }
        range.insert(QStringLiteral("newCustomers"), customers);
        const RevRange shown = test::loadFixture<RevRange>(QJsonValue(range));

        QScrollArea area;
        // Lets the section take the viewport's width while its height follows its content, which
        // is what makes it scroll.
        area.setWidgetResizable(true);
        area.resize(900, 600);
        auto *section = new NewPayingSection;
        area.setWidget(section);
        section->setInput({ shown, OverviewPeriod::month, {} });
        // Without this the table would hold back most of the people, and the section would not be
        // much taller than the viewport.
        section->people()->setShowsAll(true);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Scrolled away from the top so that the visible part no longer starts at the section's
        // origin. A layer placed at that origin would pass unnoticed at position 0.
        area.verticalScrollBar()->setValue(200);
        // Secures the setup: only when the section is many times the viewport does a layer of
        // viewport size say anything.
        QVERIFY(section->height() > 20 * area.viewport()->height());

        const QString label = section->card(Facet::how)->shownLabels().value(0);
        section->card(Facet::how)->clickRow(label);
        QCOMPARE(section->picks().value(Facet::how), label);
        // Fetched right after the click, while the fade is still running and its layer exists.
        const QWidget *layer = crossFadeLayer(section);
        QVERIFY(layer);
        QVERIFY2(layer->width() <= area.viewport()->width() && layer->height() <= area.viewport()->height(),
                 qPrintable(QStringLiteral("%1x%2").arg(layer->width()).arg(layer->height())));
        // Both corners are mapped into the scroll area, because the layer and the viewport have
        // different parents and their own positions cannot be compared.
        QCOMPARE(layer->mapTo(&area, QPoint(0, 0)), area.viewport()->mapTo(&area, QPoint(0, 0)));
    }

    // A block fed an input equal to the one it shows does nothing: no widget is made or goes, and the
    // texts it shows are not written again.
    void anEqualInputLeavesTheBlockAsItIs_data()
    {
        // The names are those makePayingBlock understands, and they double as the names of the
        // data rows.
        QTest::addColumn<QString>("name");
        for (const char *name : { "trend", "months", "new paying", "customer mix", "timeline" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void anEqualInputLeavesTheBlockAsItIs()
    {
        QFETCH(QString, name);
        std::unique_ptr<QWidget> block(makePayingBlock(name));
        feedPayingBlock(block.get(), name);
        block->resize(1000, 800);
        block->show();
        QVERIFY(QTest::qWaitForWindowExposed(block.get()));
        // Clears out widgets the first feed left for deletion. If they died after the census had
        // started, they would be counted against the second feed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<TextLabel *> labels = block->findChildren<TextLabel *>();
        QVERIFY(!labels.isEmpty());
        // Marks each label with a text no block would write. A block that writes its texts again,
        // even with the same values, would overwrite the mark, which comparing the real texts
        // could not reveal.
        for (TextLabel *label : labels)
            label->setText(QStringLiteral("probe"));
        // Started after the marking and just before the second feed, so births and deaths it
        // records belong to that feed.
        test::WidgetCensus census(block.get());

        feedPayingBlock(block.get(), name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.born(), QStringList());
        QCOMPARE(census.gone(), QStringList());
        for (const TextLabel *label : labels)
            QCOMPARE(label->text(), QStringLiteral("probe"));
    }

    // A row widget belongs to a place in the list, not to a label. App Store search moves from the
    // first place to the second here, and the widget at the first place takes on Another app
    // instead of moving along.
    void rowsKeepTheirPlace()
    {
        QStringList toggled;
        paying::TallyCard card(QStringLiteral("How"), [&toggled](const QString &label) { toggled << label; });
        card.setRows(kTallyRows, 5, std::nullopt);
        const QList<QAbstractButton *> before = tallyRowsOf(card);

        card.setRows({ { QStringLiteral("Another app"), 4 }, { QStringLiteral("App Store search"), 1 } }, 5, QStringLiteral("Another app"));
        const QList<QAbstractButton *> after = tallyRowsOf(card);
        // The rows are looked up by the new labels but must be the old widgets in the old order,
        // so a row's object name has to be updated together with its text.
        QCOMPARE(after, before);
        QCOMPARE(card.shownLabels(), QStringList({ QStringLiteral("Another app"), QStringLiteral("App Store search") }));
        QAccessibleInterface *first = QAccessible::queryAccessibleInterface(after.first());
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Another app, 4"));
        QVERIFY(first->state().selected);
        after.first()->click();
        // The kept button must report its present label; a click handler that had captured the
        // label when the row was made would report App Store search.
        QCOMPARE(toggled, QStringList { QStringLiteral("Another app") });

        // Fewer rows take the last places away.
        card.setRows({ { QStringLiteral("Another app"), 4 } }, 5, std::nullopt);
        // The widget at the first place is the one that stays, in keeping with the rule that rows
        // are tied to places.
        QCOMPARE(tallyRowsOf(card), QList<QAbstractButton *> { before.first() });
    }

    // Rows are made after what follows the card in its window, yet Tab runs from the heading through the
    // rows and the link under them before it leaves the card, also for rows the link shows later.
    void tabRunsThroughTheRowsBeforeWhatFollows()
    {
        // The button below is created before setRows makes any rows. Qt puts new widgets at the
        // end of the focus chain, so unless the card puts its rows in order itself, Tab would
        // reach them after that button.
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *card = new paying::TallyCard(QStringLiteral("How"), [](const QString &) { }, &window);
        column->addWidget(card);
        auto *after = new QPushButton(QStringLiteral("After"), &window);
        column->addWidget(after);
        // Six rows with a total of 6 + 5 + 4 + 3 + 2 + 1 = 21, enough to go past the four shown at
        // first and leave two for the link.
        const paying::Tally six { { QStringLiteral("a"), 6 }, { QStringLiteral("b"), 5 }, { QStringLiteral("c"), 4 },
                                  { QStringLiteral("d"), 3 }, { QStringLiteral("e"), 2 }, { QStringLiteral("f"), 1 } };
        // Returns the stops in the order Tab meets them, paired with the order wanted. The rows
        // are read afresh on each call, so the same check serves before and after more are shown.
        const auto tabOrder = [&window, card, after] {
            QList<QWidget *> stops;
            for (QAbstractButton *row : tallyRowsOf(*card))
                stops << row;
            stops << card->moreButton() << after;
            QList<QWidget *> found;
            // The focus chain is a ring, so the walk ends when it is back at the window. Other
            // widgets in the chain, such as containers and labels, are passed over.
            for (QWidget *at = window.nextInFocusChain(); at && at != &window; at = at->nextInFocusChain()) {
                if (stops.contains(at))
                    found << at;
            }
            return std::pair(found, stops);
        };
        card->setRows(six, 21, std::nullopt);
        QCOMPARE(card->shownLabels().size(), 4);
        {
            const auto [found, expected] = tabOrder();
            QCOMPARE(found, expected);
        }
        // Brings in the last two rows after the link and the following button already have their
        // places in the chain; they must be slotted in before both.
        card->moreButton()->click();
        QCOMPARE(card->shownLabels().size(), 6);
        const auto [found, expected] = tabOrder();
        QCOMPARE(found, expected);
    }
};

// Supplies the program's main function for this class. The moc file is included after it because a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same source, after the
// class definition.
VELMORA_TEST_MAIN(tst_PayingSections)
#include "tst_PayingSections.moc"

/*
 * Exercises a row that shows one day out of several, first through the plain functions in the
 * yesterday namespace and then through the widget itself. The helpers below build days from a
 * count of days back, listed oldest first, and the tests rely on that order when they address a
 * segment or a day by index. In the widget tests the shared state is the dayCardBack setting: it
 * chooses the day shown at the start, and a click on the switch writes it back. Several tests then
 * check that the switch and an open popover remain the same objects while the figures around them
 * change.
 */
#include "design/CardButton.h"
#include "pages/shared/overview/OverviewPopover.h"
#include "pages/shared/overview/YesterdayModel.h"
#include "pages/shared/overview/YesterdayRow.h"
#include "platform/Settings.h"
#include "support/TestMain.h"

#include "design/TextLabel.h"
#include "support/WidgetCensus.h"

#include <QAccessible>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::overview;

// Test data columns hold their values as QVariant, so the list type has to be a declared metatype.
// The macro must stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(QList<std::optional<qint64>>)

namespace {

// The date is counted down from June 5: back 0 gives 2024-06-05, back 2 gives 2024-06-03, and no
// value is dated like back 1, 2024-06-04. The template has room for one digit, so back must stay
// within 0 to 4 to give a real date. The day compared against is fixed and lies exactly a week
// earlier only for back 2.
DayGlance day(std::optional<qint64> back)
{
    DayGlance glance;
    glance.back = back;
    glance.date = QStringLiteral("2024-06-0%1").arg(5 - back.value_or(1));
    glance.against = QStringLiteral("2024-05-27");
    // With every state at "final" a fresh day has nothing pending, which is the baseline for the
    // mayStillChange() checks. The cast is needed because metric() gives const access; glance
    // itself is a non-const local, so it may be written.
    for (DayGlance::Key key : DayGlance::allKeys)
        const_cast<DayGlance::Metric &>(glance.metrics.metric(key)).state = QStringLiteral("final");
    return glance;
}

// A day with a figure for every key, each against a smaller one a week before.
DayGlance dayWithFigures(std::optional<qint64> back)
{
    DayGlance glance = day(back);
    for (DayGlance::Key key : DayGlance::allKeys) {
        auto &metric = const_cast<DayGlance::Metric &>(glance.metrics.metric(key));
        // 12,345 is 25% above 9,876, so a figure has both a grouped five-digit number and a change
        // to fit, which puts the width test under real pressure.
        metric.value = 12345;
        metric.before = 9876;
    }
    return glance;
}

// Keeps the order of the input, so position i in the list is also segment i of a switch built from
// it.
QList<DayGlance> days(const QList<std::optional<qint64>> &backs)
{
    QList<DayGlance> list;
    for (const auto &back : backs)
        list.append(day(back));
    return list;
}

} // namespace

class TestYesterdayRow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well as each plain test. The expected texts contain English
    // month and weekday names and a grouped 1,234, so they would depend on the machine's locale
    // without this.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void pick_data()
    {
        QTest::addColumn<QList<std::optional<qint64>>>("backs");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<qsizetype>("shown");
        QTest::addColumn<qint64>("selected"); // the switch's current days back
        using B = QList<std::optional<qint64>>;
        // The stored 0 is found at index 2, the last place, so a mix-up of index and days back
        // would show here.
        QTest::newRow("stored today") << B { 2, 1, 0 } << qint64(0) << qsizetype(2) << qint64(0);
        QTest::newRow("stored two days back") << B { 2, 1, 0 } << qint64(2) << qsizetype(0) << qint64(2);
        // No day is 5 back, so the choice falls to the day that is 1 back, at index 1, and the
        // switch reports 1 instead of the stored 5.
        QTest::newRow("stored day gone, yesterday there") << B { 2, 1, 0 } << qint64(5) << qsizetype(1) << qint64(1);
        QTest::newRow("no back counts as yesterday") << B { 2, std::nullopt } << qint64(1) << qsizetype(1) << qint64(1);
        // Neither the stored 1 nor yesterday is in the list, so the last entry, index 1 with back
        // 2, is shown. The switch value is still 1, which belongs to no day here, and so no
        // segment is selected.
        QTest::newRow("nothing matches: the newest, none selected") << B { 3, 2 } << qint64(1) << qsizetype(1) << qint64(1);
        QTest::newRow("one day shown whatever is stored") << B { 4 } << qint64(0) << qsizetype(0) << qint64(1);
    }
    void pick()
    {
        QFETCH(QList<std::optional<qint64>>, backs);
        QFETCH(qint64, stored);
        QFETCH(qsizetype, shown);
        QFETCH(qint64, selected);
        const auto list = days(backs);
        // The two results are checked apart because they may disagree: one is a position in the
        // list, the other a count of days back that need not occur in it.
        QCOMPARE(yesterday::shownDayIndex(list, stored), shown);
        QCOMPARE(yesterday::currentBack(list, stored), selected);
    }

    void texts()
    {
        // Yesterday by its count, but redated to Monday, June 3, so that it falls a week after May
        // 27. The word "Yesterday" in the texts thus comes from back and not from the date.
        DayGlance glance = day(1);
        glance.date = QStringLiteral("2024-06-03");
        // Post views are left out of the spoken text through this state. Earned has no value
        // either, but is "final", and is spoken as not in yet.
        glance.metrics.postViews.state = QStringLiteral("none");
        // The rise is 59 on 1,175, about 5.02%, spoken as 5%. Impressions and page views get no
        // earlier value, so they are expected without a change.
        glance.metrics.downloads.value = 1234;
        glance.metrics.downloads.before = 1175;
        glance.metrics.impressions.value = 10;
        glance.metrics.pageViews.value = 3;
        QCOMPARE(yesterday::spokenSummary(glance),
                 QStringLiteral("Yesterday, Jun 3: Impressions 10; Page views 3; Downloads 1,234, \u25B2 5%; Earned not in yet"));
        QCOMPARE(yesterday::dateLine(glance), QStringLiteral("Mon, Jun 3 \u00B7 vs last Mon"));
        QCOMPARE(yesterday::detailTitle(glance), QStringLiteral("Mon, Jun 3 vs May 27"));
        QCOMPARE(yesterday::segmentTooltip(glance), QStringLiteral("Yesterday, Mon Jun 3"));
        // A date that cannot be parsed leaves the weekday empty in both places and puts an en dash
        // where the day would be; the line keeps its shape.
        glance.date = QStringLiteral("soon");
        QCOMPARE(yesterday::dateLine(glance), QStringLiteral(", \u2013 \u00B7 vs last "));
        QVERIFY(!yesterday::mayStillChange(glance));
        DayGlance::AppDay app;
        app.metrics.downloads.state = QStringLiteral("early"); // only the day's totals count
        glance.apps = QList<DayGlance::AppDay> { app };
        QVERIFY(!yesterday::mayStillChange(glance));
        // One early metric among the day's own totals is enough to turn the answer.
        glance.metrics.earned.state = QStringLiteral("early");
        QVERIFY(yesterday::mayStillChange(glance));
    }

    // A click on a segment stores its day; the card and its switch follow at once.
    void switchStoresTheDay()
    {
        // Declared before the rows because they hold a pointer to it: locals are destroyed in
        // reverse order, so the settings outlive both rows.
        MemorySettings settings;
        settings.setValue(SettingKey::dayCardBack, QStringLiteral("x")); // not an integer: reads 1
        YesterdayRow row(days({ 2, 1, 0 }), {}, &settings);
        QCOMPARE(row.shownDay().daysBack(), qint64(1));
        QVERIFY(row.toggle());
        QCOMPARE(row.toggle()->labels(), (QStringList { QStringLiteral("T-2"), QStringLiteral("T-1"), QStringLiteral("T") }));
        // The argument is a segment's index, not a day count: segment 0 is T-2, hence the stored 2
        // below.
        row.toggle()->click(0);
        QCOMPARE(settings.integer(SettingKey::dayCardBack), std::optional<qint64>(2));
        QCOMPARE(row.shownDay().dayLabel(), QStringLiteral("Day before yesterday"));
        QCOMPARE(row.toggle()->currentBack(), qint64(2));

        // The setting still holds 2 from the click above. A list of one day is shown regardless,
        // and there is no switch to choose with, so toggle() is null.
        YesterdayRow single(days({ 4 }), {}, &settings);
        QVERIFY(!single.toggle());
        QCOMPARE(single.shownDay().daysBack(), qint64(4));
    }

    // Each segment is its own control: its day's tooltip, the day's name for assistive tools and a
    // selected state; a pick keeps the switch and its segments and moves the selection.
    void segmentsSpeakForTheirDay()
    {
        MemorySettings settings;
        settings.setValue(SettingKey::dayCardBack, qint64(1));
        const QList<DayGlance> list = days({ 2, 1, 0 });
        YesterdayRow row(list, {}, &settings);
        row.show();
        DayToggle *toggle = row.toggle();
        const QList<DaySegment *> segments = toggle->segments();
        QCOMPARE(segments.size(), 3);
        for (qsizetype i = 0; i < segments.size(); ++i) {
            QCOMPARE(segments.at(i)->toolTip(), yesterday::segmentTooltip(list.at(i)));
            QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(segments.at(i));
            QVERIFY(spoken);
            QCOMPARE(spoken->text(QAccessible::Name), list.at(i).dayLabel());
            QCOMPARE(bool(spoken->state().checked), i == 1);
        }
        QVERIFY(toggle->toolTip().isEmpty()); // no joined tooltip over the whole switch

        // Taken before the click, so that it can tell afterwards which widgets the change of day
        // removed.
        test::WidgetCensus census(&row);
        QTest::mouseClick(segments.at(0), Qt::LeftButton);
        // Widgets released with deleteLater() exist until this event is handled, and no event loop
        // runs here. Sending the events now makes the removals real before the pointers and the
        // census are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Compares addresses: a rebuilt switch with the same labels would fail.
        QCOMPARE(row.toggle(), toggle);
        QCOMPARE(toggle->segments(), segments);
        QVERIFY(QAccessible::queryAccessibleInterface(segments.at(0))->state().checked);
        QVERIFY(!QAccessible::queryAccessibleInterface(segments.at(1))->state().checked);
        // Only the figures of the card are drawn again for the other day.
        for (const QString &path : census.gone())
            QVERIFY2(path.contains(QStringLiteral("#dayFigures")), qPrintable(path));
    }

    // An open detail stays open, the same popover, whatever the card is fed; it shows the shown day.
    // The card keeps every title and figure whole from the widest page down to the narrowest window a
    // small, scaled screen leaves: the day goes above its figures and they wrap onto even lines.
    void figuresStayWholeAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dayAbove");
        QTest::addColumn<int>("lines");
        QTest::newRow("a wide window") << 1200 << false << 1;
        QTest::newRow("the window's default width") << 880 << false << 1;
        QTest::newRow("a 1440 screen at twice the scale") << 415 << true << 2;
        QTest::newRow("narrower still") << 300 << true << 3;
    }
    void figuresStayWholeAtEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, dayAbove);
        QFETCH(int, lines);
        MemorySettings settings;
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout gives the row to host as its child, so host deletes it. The settings are
        // declared before host and therefore outlive the row.
        auto *row = new YesterdayRow({ dayWithFigures(2), dayWithFigures(1), dayWithFigures(0) }, {}, &settings);
        layout->addWidget(row);
        // The stretch takes the spare height of the 800 pixel window, so the row is not pulled
        // taller than it needs.
        layout->addStretch(1);
        host.resize(width, 800);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Sizes are read below, so pending layout work has to be finished first; before that the
        // labels could still have provisional geometry.
        layout->activate();
        QCoreApplication::processEvents();

        const QWidget *figures = row->findChild<QWidget *>(QStringLiteral("dayFigures"));
        QVERIFY(figures);
        const QList<TextLabel *> labels = figures->findChildren<TextLabel *>();
        QVERIFY(!labels.isEmpty());
        QSet<int> tops;
        const TextLabel *dayLabel = nullptr;
        for (const TextLabel *label : labels) {
            if (!label->isVisible())
                continue;
            // A label is whole when the text it would show at its present width equals its full
            // text; a shortened one differs.
            QVERIFY2(label->shownText(label->width()) == label->text(),
                     qPrintable(test::widgetPath(row, label) + QStringLiteral(" shows \"") + label->shownText(label->width())
                                + QStringLiteral("\" of \"") + label->text() + QLatin1Char('"')));
            // Nothing is stored, so the middle day, 1 back, is the one shown, and its name locates
            // the block that holds the day.
            if (label->text() == QStringLiteral("Yesterday"))
                dayLabel = label;
        }
        QVERIFY(dayLabel);
        // All rectangles are mapped into the coordinates of figures, since positions relative to
        // different parents cannot be compared. The variable hides the helper day() from here on.
        const QRect day(dayLabel->parentWidget()->mapTo(figures, QPoint(0, 0)), dayLabel->parentWidget()->size());
        QList<QRect> cells;
        for (const TextLabel *label : labels) {
            const QWidget *cell = label->parentWidget();
            // Passes over labels that belong to the day block, directly or one level down, and
            // cells that are hidden; what remains are the figures.
            if (cell == dayLabel->parentWidget() || !cell->isVisible() || cell->parentWidget() == dayLabel->parentWidget())
                continue;
            const QRect placed(cell->mapTo(figures, QPoint(0, 0)), cell->size());
            // Labels of one figure share a parent and so yield the same rectangle, which is
            // counted once. Two figures at an identical place would also merge here, but then the
            // count after the loop falls short.
            if (cells.contains(placed))
                continue;
            for (const QRect &other : cells)
                QVERIFY2(!placed.intersects(other), "two figures overlap");
            QVERIFY2(!placed.intersects(day), "a figure covers the day");
            // Checked in both directions: on a wide page a figure has to start above the bottom of
            // the day. QRect::bottom() is the last row inside, so for a day at 0 with height 40 it
            // is 39, and a figure at 40 counts as below.
            QCOMPARE(placed.top() >= day.bottom(), dayAbove);
            cells.append(placed);
            tops.insert(placed.top());
        }
        QCOMPARE(cells.size(), dayWithFigures(1).shownKeys().size());
        // Figures on one line must share the exact top; an offset of a single pixel would count as
        // another line.
        QCOMPARE(tops.size(), lines);
    }

    void detailStaysOpenWhenFed_data()
    {
        QTest::addColumn<QList<std::optional<qint64>>>("next");
        QTest::addColumn<qint64>("downloads"); // of every day fed
        using B = QList<std::optional<qint64>>;
        QTest::newRow("the same days") << B { 1, 0 } << qint64(0);
        QTest::newRow("new figures of the shown day") << B { 1, 0 } << qint64(640);
        // The card starts on yesterday and is then fed today alone, so the open detail has to move
        // to a different day.
        QTest::newRow("the shown day leaves") << B { 0 } << qint64(0);
    }
    void detailStaysOpenWhenFed()
    {
        QFETCH(QList<std::optional<qint64>>, next);
        QFETCH(qint64, downloads);
        MemorySettings settings;
        YesterdayRow row(days({ 1, 0 }), {}, &settings);
        row.show();
        row.card()->click();
        QVERIFY(row.isDetailOpen());
        OverviewPopover *detail = row.detail();
        QList<DayGlance> fed = days(next);
        // Zero in the table means the downloads are left without a value, not that a figure of 0
        // is fed.
        for (DayGlance &day : fed) {
            if (downloads > 0)
                day.metrics.downloads.value = double(downloads);
        }
        row.setDays(fed, {});
        // Runs pending deletions first, so a popover that was closed and replaced could not pass
        // as the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(row.isDetailOpen());
        QCOMPARE(row.detail(), detail);
        // findChild() returns the first match, so the title has to be the first label found in the
        // content.
        const auto *title = detail->content()->findChild<TextLabel *>();
        QVERIFY(title);
        QCOMPARE(title->text(), yesterday::detailTitle(row.shownDay()));
        if (downloads > 0) {
            QStringList shown;
            for (const TextLabel *label : row.card()->findChildren<TextLabel *>())
                shown.append(label->text());
            QVERIFY(shown.contains(yesterday::valueText(DayGlance::Key::downloads, double(downloads))));
        }
    }

    void detailFollowsTheShownDay()
    {
        MemorySettings settings;
        YesterdayRow row(days({ 1, 0 }), {}, &settings);
        row.show();
        QVERIFY(!row.isDetailOpen());
        // Sends a real press and release to the card, 30 pixels in from its right edge at half
        // height, where the previous test calls click() directly.
        QTest::mouseClick(row.card(), Qt::LeftButton, {}, QPoint(row.card()->width() - 30, row.card()->height() / 2));
        QVERIFY(row.isDetailOpen());
        // The days are listed as 1, 0, so segment 1 is today.
        row.toggle()->click(1);
        QVERIFY(row.isDetailOpen()); // still open, now on today
        QCOMPARE(row.shownDay().daysBack(), qint64(0));
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc code included after the class; without it
// the program does not link.
VELMORA_TEST_MAIN(TestYesterdayRow)
#include "tst_YesterdayRow.moc"

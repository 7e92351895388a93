/*
 * Checks the overview pages' layout, drawing and interaction. The helpers at the top build months,
 * funnel rows and chips with known figures; table-driven tests feed such input to the layout and
 * text functions and compare plain results, while the others show a real widget, act on it as a
 * user or an assistive tool would, and read back geometry, names, pixels or signals. Tests about
 * updating hold widgets in QPointers and flush deferred deletions before looking, which tells a
 * widget that was kept from one that was rebuilt. US English is set before each test because
 * expected texts such as 1,234 depend on it.
 */
#include "design/Fonts.h"
#include "design/PaintedTargets.h"
#include "design/Palette.h"
#include "design/SegmentedControl.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/FunnelCard.h"
#include "pages/shared/overview/FunnelCardHeader.h"
#include "pages/shared/overview/FunnelViewMode.h"
#include "pages/shared/overview/GrowthSection.h"
#include "pages/shared/overview/HomeSpark.h"
#include "pages/shared/overview/LifetimeView.h"
#include "pages/shared/overview/FunnelGeometry.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/shared/overview/OverviewPopover.h"
#include "pages/shared/overview/StepMonthsModel.h"
#include "pages/shared/overview/WeightedColumns.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::overview;
using overview::AllAppsIcon;
using overview::FunnelBarColumn;
using overview::OverviewFunnelModel;
using overview::OverviewFunnelView;
using overview::OverviewPopover;

using Columns = QList<WeightedColumn>;
using Widths = std::vector<qreal>;
// Test data columns carry their values as QVariant, so the types used in them are declared as
// metatypes.
Q_DECLARE_METATYPE(Columns)
Q_DECLARE_METATYPE(Widths)
Q_DECLARE_METATYPE(velmora::overview::Funnel::StepMonths)

namespace {

// An empty rate means the month is not known, which is different from a rate of 0. The label also
// serves as the month's key, so months made with the same label share it.
overview::Funnel::Month month(const char *label, std::optional<double> rate, bool partial = false)
{
    overview::Funnel::Month out;
    out.label = QString::fromLatin1(label);
    out.month = out.label;
    out.rate = rate;
    out.partial = partial;
    return out;
}

// best is an index into months counted from 0, so 10 points at the eleventh month. The text for
// the best bar is the same whatever the rates are.
overview::Funnel::StepMonths stepWith(QList<overview::Funnel::Month> months, std::optional<qint64> best = std::nullopt)
{
    overview::Funnel::StepMonths step;
    step.name = QStringLiteral("Tap-through");
    step.unit = QStringLiteral("pct");
    step.months = std::move(months);
    step.best = best;
    step.text.bestBar = QStringLiteral("5.1%");
    return step;
}

// Rates climb in equal steps: fullMonths(12) gives 1, 2 and so on to 12, so the last month is the
// highest and month n stands at n twelfths of it.
QList<overview::Funnel::Month> fullMonths(int count, double rate = 1)
{
    QList<overview::Funnel::Month> out;
    for (int i = 0; i < count; ++i)
        out.append(month("Jan", rate * (i + 1)));
    return out;
}

// Offers a size hint and no minimum, so a layout may make it narrower than 10, while its height
// shows where the layout places it.
class FixedBox final : public QWidget
{
public:
    explicit FixedBox(int height) : m_height(height) {}
    QSize sizeHint() const override { return QSize(10, m_height); }

private:
    int m_height;
};


// A row without a value is a step whose figure is not in yet; the bar column shows a placeholder
// for it.
OverviewFunnelModel::Row funnelViewRow(FunnelStep step, std::optional<double> value, bool estimate = false)
{
    OverviewFunnelModel::Row row;
    row.step = step;
    row.value = value;
    row.estimate = estimate;
    return row;
}

// The label joins the two step titles, as in "Downloads to Retained". Assistive tools read it
// followed by the chip's text, which barsAndLabelsHaveNames() checks.
OverviewFunnelModel::Chip funnelViewChip(FunnelStep from, FunnelStep to, const QString &text)
{
    OverviewFunnelModel::Chip chip;
    chip.from = from;
    chip.to = to;
    chip.text = text;
    chip.label = funnelStepTitle(from) + QStringLiteral(" to ") + funnelStepTitle(to);
    return chip;
}

// Impressions, page views (not in yet), downloads (estimated) and retained, with a chip between each two.
OverviewFunnelModel fourStageFunnel(double downloads = 1234)
{
    OverviewFunnelModel model;
    model.rows = { funnelViewRow(FunnelStep::impressions, 48000), funnelViewRow(FunnelStep::pageViews, std::nullopt),
                   funnelViewRow(FunnelStep::downloads, downloads, true), funnelViewRow(FunnelStep::retained, 300) };
    // Chip i stands between rows i and i + 1, and tests rely on these positions: rows[2] is
    // downloads and chips[2] leads from downloads to retained. The 24% fits 300 of 1,234; it is
    // fixed text and stays when another downloads figure is passed.
    model.chips = { funnelViewChip(FunnelStep::impressions, FunnelStep::pageViews, QStringLiteral("–")),
                    funnelViewChip(FunnelStep::pageViews, FunnelStep::downloads, QStringLiteral("–")),
                    funnelViewChip(FunnelStep::downloads, FunnelStep::retained, QStringLiteral("24%")) };
    return model;
}

// Walks the children an assistive tool would be offered, in their order, and leaves out those
// marked invisible. A widget without an accessible interface gives an empty list.
QStringList accessibleChildNames(QWidget *widget)
{
    QStringList names;
    QAccessibleInterface *whole = QAccessible::queryAccessibleInterface(widget);
    for (int i = 0; whole && i < whole->childCount(); ++i) {
        if (QAccessibleInterface *child = whole->child(i); child && !child->state().invisible)
            names.append(child->text(QAccessible::Name));
    }
    return names;
}

} // namespace

class tst_HomeWidgets : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void columnWidths_data()
    {
        QTest::addColumn<Columns>("columns");
        QTest::addColumn<int>("children");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<Widths>("widths");
        // The gaps come off first, then the fixed columns, and the weights share the rest: 520
        // less two gaps of 10 and the fixed 100 leaves 400, split 1 to 3 into 100 and 300.
        const Columns mixed{WeightedColumn::flex(1), WeightedColumn::fixed(100), WeightedColumn::flex(3)};
        QTest::newRow("flex, fixed, flex at 520") << mixed << 3 << qreal(520) << Widths{100, 100, 300};
        QTest::newRow("no children") << mixed << 0 << qreal(520) << Widths{};
        // One column is described for three children, so the other two count as flexible with
        // weight 1: 240 less 20 of gaps and the fixed 20 leaves 200, or 100 each.
        QTest::newRow("extra children weigh 1") << Columns{WeightedColumn::fixed(20)} << 3 << qreal(240) << Widths{20, 100, 100};
        // Only the first description is used for a single child. There is no gap either, so it
        // gets the full 520.
        QTest::newRow("extra columns ignored") << mixed << 1 << qreal(520) << Widths{520};
        // After the gaps 70 is left, less than the fixed 100. The fixed column keeps its width and
        // runs over, and the flexible ones get 0, not a negative width.
        QTest::newRow("fixed wider than the row") << mixed << 3 << qreal(90) << Widths{0, 100, 0};
        // With a weight sum of 0 there is nothing to share by; the widths must come out as 0 and
        // not as the result of dividing by zero.
        QTest::newRow("weights all 0") << Columns{WeightedColumn::flex(0), WeightedColumn::flex(0)} << 2 << qreal(100) << Widths{0, 0};
    }
    void columnWidths()
    {
        QFETCH(Columns, columns);
        QFETCH(int, children);
        QFETCH(qreal, width);
        QFETCH(Widths, widths);
        QCOMPARE(weightedColumnWidths(columns, children, 10, width), widths);
    }

    void columnPlacement_data()
    {
        QTest::addColumn<bool>("fill");
        QTest::addColumn<bool>("top");
        QTest::addColumn<QList<QRect>>("rects");
        // Two children 20 and 40 high in a row 100 high, at x 0 and 55 (45 wide each, 10 apart).
        QTest::newRow("fill") << true << false << QList<QRect>{QRect(0, 0, 45, 100), QRect(55, 0, 45, 100)};
        // Children that fill the row have no spare height to be placed in, so top makes no
        // difference here.
        QTest::newRow("fill wins over top") << true << true << QList<QRect>{QRect(0, 0, 45, 100), QRect(55, 0, 45, 100)};
        QTest::newRow("top") << false << true << QList<QRect>{QRect(0, 0, 45, 20), QRect(55, 0, 45, 40)};
        // Each child is centred by its own height: (100 - 20) / 2 puts the first at 40 and (100 -
        // 40) / 2 the second at 30.
        QTest::newRow("centred") << false << false << QList<QRect>{QRect(0, 40, 45, 20), QRect(55, 30, 45, 40)};
    }
    void columnPlacement()
    {
        QFETCH(bool, fill);
        QFETCH(bool, top);
        QFETCH(QList<QRect>, rects);
        QWidget row;
        // No columns are described, so both children weigh 1 and get (100 - 10) / 2 = 45. The row
        // owns the layout and becomes the parent of the boxes added to it.
        auto *layout = new WeightedColumns({}, 10, fill, top, &row);
        auto *a = new FixedBox(20);
        auto *b = new FixedBox(40);
        layout->addWidget(a);
        layout->addWidget(b);
        // The row's natural height is that of its tallest child, whatever the placement flags are.
        QCOMPARE(layout->heightForWidth(100), 40);
        // The preferred width is a constant of the layout; it does not add up the children's hints
        // of 10.
        QCOMPARE(layout->sizeHint().width(), WeightedColumns::kOpenWidth);
        // The geometry is set on the layout directly, so placement is tested without showing a
        // window.
        layout->setGeometry(QRect(0, 0, 100, 100));
        QCOMPARE(a->geometry(), rects.at(0));
        QCOMPARE(b->geometry(), rects.at(1));
    }

    // With a minimum for the flexible columns, the fixed first item goes on a line of its own once they
    // would get less, and the others share the whole width under it, on further lines where one line
    // would still give them less; without a minimum, all stay on one line.
    void leadGoesAboveWhenTheFlexibleColumnsGetTooNarrow_data()
    {
        QTest::addColumn<int>("flexMinimum");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<int>("height");
        // A fixed 100 lead 30 high, then two flexible items 20 high, 10 apart; the line gap is 8.
        QTest::newRow("beside, room to spare") << 50 << 300 << QList<QRect>{QRect(0, 0, 100, 30), QRect(110, 5, 90, 20), QRect(210, 5, 90, 20)} << 30;
        // 220 less two gaps and the lead leaves 100, exactly 50 for each flexible item. Reaching
        // the minimum is enough to stay beside the lead. The shorter items are centred in the 30
        // high line, hence y 5.
        QTest::newRow("beside, flexible columns at the minimum") << 50 << 220 << QList<QRect>{QRect(0, 0, 100, 30), QRect(110, 5, 50, 20), QRect(170, 5, 50, 20)} << 30;
        // One less leaves 49.5 each, so the lead moves up. The others then share 219 - 10 = 209,
        // or 104.5 each; rounding the edges rather than the widths gives 105 and 104, which still
        // end exactly at 219. Their line starts at 30 + 8 = 38.
        QTest::newRow("one point short: above") << 50 << 219 << QList<QRect>{QRect(0, 0, 100, 30), QRect(0, 38, 105, 20), QRect(115, 38, 104, 20)} << 30 + 8 + 20;
        // Under the lead, 110 less one gap gives 50 each, again just enough for one line.
        QTest::newRow("above, the others on one line at the minimum") << 50 << 110 << QList<QRect>{QRect(0, 0, 100, 30), QRect(0, 38, 50, 20), QRect(60, 38, 50, 20)} << 30 + 8 + 20;
        // Here one line would leave (80 - 10) / 2 = 35 each, so the others are stacked, the second
        // at 38 + 20 + 8 = 66. The lead is cut to the row's 80 although its column is fixed at
        // 100.
        QTest::newRow("above, one of the others a line") << 50 << 80 << QList<QRect>{QRect(0, 0, 80, 30), QRect(0, 38, 80, 20), QRect(0, 66, 80, 20)} << 30 + 8 + 20 + 8 + 20;
        // A minimum of 0 turns the move off: the flexible items shrink to (150 - 120) / 2 = 15 and
        // stay beside the lead.
        QTest::newRow("no minimum: one line however narrow") << 0 << 150 << QList<QRect>{QRect(0, 0, 100, 30), QRect(110, 5, 15, 20), QRect(135, 5, 15, 20)} << 30;
    }
    void leadGoesAboveWhenTheFlexibleColumnsGetTooNarrow()
    {
        QFETCH(int, flexMinimum);
        QFETCH(int, width);
        QFETCH(QList<QRect>, rects);
        QFETCH(int, height);
        QWidget row;
        auto *layout = new WeightedColumns({WeightedColumn::fixed(100), WeightedColumn::flex(1), WeightedColumn::flex(1)}, 10, false, false, &row);
        layout->setLeadAboveBelow(flexMinimum, 8);
        QList<FixedBox *> boxes{new FixedBox(30), new FixedBox(20), new FixedBox(20)};
        for (FixedBox *box : boxes)
            layout->addWidget(box);
        // The expected answer is read from the second box: beside the lead its top is 5, above
        // which the lead's line is 30 high, so a top past 30 means the lead stands on its own
        // line.
        QCOMPARE(layout->leadAboveAt(width), rects.at(1).top() > 30);
        QCOMPARE(layout->heightForWidth(width), height);
        // The row gets exactly the height just checked, so no spare height can shift the boxes.
        layout->setGeometry(QRect(0, 0, width, height));
        for (qsizetype i = 0; i < boxes.size(); ++i)
            QCOMPARE(boxes.at(i)->geometry(), rects.at(i));
    }

    void monthBars_data()
    {
        QTest::addColumn<overview::Funnel::StepMonths>("step");
        QTest::addColumn<QString>("bars"); // per month: look, bar height or "?", letter colour
        QTest::addColumn<QString>("best"); // anchor x, y and side, or empty
        // A month without a rate has no bar at all, so there is no height to expect and a question
        // mark stands in its place.
        QTest::newRow("every month unknown") << stepWith({month("Jan", {}), month("Feb", {})}) << QStringLiteral("r? r? ") << QString();
        // The highest rate fills 66. A known 0 next to it would vanish, so it gets a bar of 2,
        // which sets it apart from an unknown month.
        QTest::newRow("a zero beside positives gets the minimum") << stepWith({month("Jan", 0.0), month("Feb", 0.5)})
                                                                  << QStringLiteral("r2 r66 ") << QString();
        // With no positive rate there is no scale to draw on. The bars exist with height 0, so the
        // months still count as known and show no question mark.
        QTest::newRow("all zero: no bars, no question marks") << stepWith({month("Jan", 0.0), month("Feb", 0.0)})
                                                              << QStringLiteral("r0 r0 ") << QString();
        auto thirteen = fullMonths(12);
        thirteen.append(month("Mar", 6, true));
        // The highest rate is 12, so each step of 1 adds 5.5: month 3 is 16.5 high, rounded to 17
        // here, and month 9 is 49.5, rounded to 50. The last three full months look recent and the
        // nine before them earlier. The unfinished month has a look of its own and does not take
        // one of the three recent places; its rate of 6 gives 33.
        QTest::newRow("twelve full months and one in progress")
            << stepWith(thirteen) << QStringLiteral("e6 e11 e17 e22 e28 e33 e39 e44 e50 r55 r61 r66 p33 ") << QString();
        // The best month may lack a rate. Its label then has no bar to stand on and uses the
        // baseline at y 85.
        QTest::newRow("best without a rate sits on the baseline") << stepWith({month("Jan", 0.1), month("Feb", 0.2), month("Mar", {})}, 2)
                                                                  << QStringLiteral("r33 r66 r? ") << QStringLiteral("62 85 centre");
        // The anchor is at the top of the bar, 85 - 66 = 19. In the first month the label is
        // aligned left.
        QTest::newRow("best first: leading") << stepWith({month("Jan", 0.2), month("Feb", 0.1)}, 0) << QStringLiteral("r66 r33 ")
                                             << QStringLiteral("4 19 left");
        // The anchor keeps the unrounded height: rate 11 of 12 gives 60.5, so y is 85 - 60.5 =
        // 24.5. This near the right end the label is aligned right.
        QTest::newRow("best eleventh: trailing") << stepWith(fullMonths(12), 10)
                                                 << QStringLiteral("e6 e11 e17 e22 e28 e33 e39 e44 e50 r55 r61 r66 ")
                                                 << QStringLiteral("270 24.5 right");
    }
    // Puts the whole layout into one short string, such as "r33 r66 r? ", so a failing row shows
    // all its bars at once. Each bar adds a trailing space, which the expected strings have too.
    void monthBars()
    {
        QFETCH(overview::Funnel::StepMonths, step);
        QFETCH(QString, bars);
        QFETCH(QString, best);
        const StepMonths::Layout layout = StepMonths::layout(step);
        QString got;
        for (const StepMonths::Bar &bar : layout.bars) {
            got += bar.look == StepMonths::Bar::Look::earlier ? QLatin1Char('e')
                 : bar.look == StepMonths::Bar::Look::partial ? QLatin1Char('p')
                                                              : QLatin1Char('r');
            got += bar.rect ? QString::number(qRound(bar.rect->height())) : QStringLiteral("?");
            got += QLatin1Char(' ');
            // The month's letter is in the primary colour for recent and unfinished months and
            // weaker for earlier ones, so letter and bar go together.
            QCOMPARE(bar.letterPrimary, bar.look != StepMonths::Bar::Look::earlier);
            // A bar has either a rectangle or a centre for the question mark, never both and never
            // neither. A bar of height 0 still counts as a rectangle.
            QCOMPARE(bar.unknownCentre.has_value(), !bar.rect.has_value());
        }
        QCOMPARE(got, bars);
        // Stays empty when the layout has no best label, which matches the rows that expect an
        // empty string.
        QString side;
        if (layout.best)
            side = QStringLiteral("%1 %2 %3").arg(layout.best->anchor.x()).arg(layout.best->anchor.y())
                       .arg(layout.best->alignment & Qt::AlignLeft ? QStringLiteral("left")
                            : layout.best->alignment & Qt::AlignRight ? QStringLiteral("right") : QStringLiteral("centre"));
        QCOMPARE(side, best);
    }

    // The footnote treats a missing and an empty best text alike and falls back to the sentence
    // about too few people. With both parts present it joins them with a middle dot.
    void monthTexts()
    {
        overview::Funnel::Words words;
        QCOMPARE(StepMonths::footnote(words), QStringLiteral("No full month with enough people yet"));
        words.best = QString();
        QCOMPARE(StepMonths::footnote(words), QStringLiteral("No full month with enough people yet"));
        words.best = QStringLiteral("Best: Mar");
        words.partial = QStringLiteral("March so far");
        QCOMPARE(StepMonths::footnote(words), QStringLiteral("Best: Mar · March so far"));
        QCOMPARE(StepMonths::trendSymbol(QStringLiteral("steady")), std::optional(QStringLiteral("arrow.right")));
        QCOMPARE(StepMonths::trendColour(QStringLiteral("steady")), RDColor::ink);
        // A trend may have no symbol, so callers must handle an empty result.
        QCOMPARE(StepMonths::trendSymbol(QStringLiteral("better")), std::nullopt);
        QCOMPARE(StepMonths::trendColour(QStringLiteral("slipping")), BrandColor::red);
        // The unit is pct, so the rate 0.052 is read as 5.2%. A month without a rate is spoken as
        // not known and is not left out.
        auto step = stepWith({month("Jan", 0.052), month("Feb", {})});
        QCOMPARE(StepMonths::accessibleText(step), QStringLiteral("Tap-through by month: Jan 5.2%, Feb not known"));
    }

    // The bar runs from x 10 to 26 and is 40 high, so the stripes begin at 10 - 40 = -30 and have
    // to cover 56 up to the right edge. At about 5.657 apart, which is 4 times the square root of
    // 2, 56 / 5.657 is about 9.9 and rounds up to 10 stripes. Rounding down would leave the right
    // end bare.
    void stripesCoverTheRectangle()
    {
        const QRectF bar(10, 0, 16, 40);
        const QPainterPath path = StepMonths::stripes(bar);
        QCOMPARE(path.elementAt(0).x, -30.0); // one height left of the rectangle
        const int stripes = int(std::ceil((bar.right() - (bar.left() - bar.height())) / 5.656854249492381));
        QCOMPARE(path.toSubpathPolygons().size(), stripes);
    }

    // The split position is held within 0 and the number of values, so before and now add up to 5
    // in each row. Without a split all values belong to now.
    void sparkSplit_data()
    {
        QTest::addColumn<std::optional<int>>("splitAt");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("now");
        QTest::newRow("3 of 5") << std::optional(3) << 3 << 2;
        QTest::newRow("below 0") << std::optional(-2) << 0 << 5;
        QTest::newRow("past the end") << std::optional(9) << 5 << 0;
        QTest::newRow("no split") << std::optional<int>() << 0 << 5;
    }
    void sparkSplit()
    {
        QFETCH(std::optional<int>, splitAt);
        QFETCH(int, before);
        QFETCH(int, now);
        const HomeSparkData data = HomeSparkData::split({1, 2, 3, 4, 5}, splitAt, {1});
        QCOMPARE(data.before.size(), before);
        QCOMPARE(data.now.size(), now);
        QCOMPARE(data.releases, QList<int>{1});
    }

    // The top of the scale leaves 12% of room above the highest value: 1.0 gives 1.12 and 50 gives
    // 56. The rule is 2 wide up to 60 values and 1.2 from 61 on, so the two counts test both sides
    // of that limit.
    void sparkScale()
    {
        QCOMPARE(HomeSparkData::split({0.5, 1.0}, {}, {}).top(), 1.12);
        QCOMPARE(HomeSparkData::split({10, 50}, {}, {}).top(), 50 * 1.12);
        QCOMPARE(HomeSparkData::split(QList<double>(60, 1.0), {}, {}).ruleWidth(), 2.0);
        QCOMPARE(HomeSparkData::split(QList<double>(61, 1.0), {}, {}).ruleWidth(), 1.2);
    }

    // Star i, counted from 0, is filled by the value less i, held within 0 and 1. For 3.5 the
    // fourth star gets 3.5 - 3 = 0.5 and the fifth 0. Values above 5 fill all five, and NaN must
    // give empty stars because it would pass through a plain comparison unnoticed.
    void starFill_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QList<double>>("fills");
        QTest::newRow("0") << 0.0 << QList<double>{0, 0, 0, 0, 0};
        QTest::newRow("3.5") << 3.5 << QList<double>{1, 1, 1, 0.5, 0};
        QTest::newRow("2.25") << 2.25 << QList<double>{1, 1, 0.25, 0, 0};
        QTest::newRow("above 5") << 7.0 << QList<double>{1, 1, 1, 1, 1};
        QTest::newRow("NaN") << std::nan("") << QList<double>{0, 0, 0, 0, 0};
    }
    void starFill()
    {
        QFETCH(double, value);
        QFETCH(QList<double>, fills);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(Stars::fill(value, i), fills.at(i));
    }

    void stripAxis()
    {
        // Builds an entry from two date strings. They are passed on unparsed, so a test can also
        // hand in text that is no date.
        auto entry = [](const char *launched, const char *latest) {
            LifetimeEntry out;
            out.app.id = QString::fromLatin1(launched);
            AppLifetime lifetime;
            lifetime.launched = QString::fromLatin1(launched);
            lifetime.latest = QString::fromLatin1(latest);
            out.lifetime = lifetime;
            return out;
        };
        // A fixed time stands in for the current one, so the fallback for unreadable dates can be
        // compared exactly.
        const QDateTime now(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());
        // The axis spans all apps together: its start is the second entry's launch on January 1
        // and its end the first entry's latest release on February 1, which is 31 days. The order
        // of the entries must not matter.
        auto axis = ReleaseStrip::axis({entry("2024-01-10", "2024-02-01"), entry("2024-01-01", "2024-01-20")}, now);
        QCOMPARE(axis.first.date(), QDate(2024, 1, 1));
        QCOMPARE(axis.spanSeconds, qint64(31) * 86400);
        QCOMPARE(axis.x(axis.first, 310), 0.0);
        // Launch and latest release on the same day would make a span of 0, and positions on the
        // axis are shares of the span. One day is therefore the least.
        axis = ReleaseStrip::axis({entry("2024-01-01", "2024-01-01")}, now);
        QCOMPARE(axis.spanSeconds, qint64(86400));
        // When no date can be read the axis starts now and spans one day, so it can still be
        // drawn.
        axis = ReleaseStrip::axis({entry("bad", "worse")}, now);
        QCOMPARE(axis.first, now);
        QCOMPARE(axis.spanSeconds, qint64(86400));
    }

    // The trailing content is hidden for the exact stored text overTime alone. An empty or unknown
    // value, or one in another case such as OverTime, counts as the snapshot.
    void viewModes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("trailing");
        QTest::newRow("over time hides it") << QStringLiteral("overTime") << false;
        QTest::newRow("snapshot") << QStringLiteral("snapshot") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("not a mode") << QStringLiteral("OverTime") << true;
    }
    void viewModes()
    {
        QFETCH(QString, stored);
        QFETCH(bool, trailing);
        QCOMPARE(showsSnapshotTrailing(stored), trailing);
    }

    // The header writes the pick and hides the trailing content in the over-time mode only.
    void cardHeader()
    {
        QStringList written;
        auto *legend = new QWidget;
        FunnelCardHeader header(QString(), [&](const QString &raw) { written.append(raw); }, true, legend);
        header.show();
        QVERIFY(legend->isVisible());
        // An empty stored mode selects no segment, although the header already behaves as in the
        // snapshot mode and shows its legend.
        QCOMPARE(header.picker()->currentIndex(), -1);
        // Emitting the signal stands in for the user picking the second segment. The header then
        // reports the raw value through the callback and hides the legend by itself, without
        // waiting for setMode().
        emit header.picker()->activated(1);
        QCOMPARE(written, QStringList{QStringLiteral("overTime")});
        QVERIFY(!legend->isVisible());
        header.setMode(QStringLiteral("snapshot"));
        QVERIFY(legend->isVisible());
        QCOMPARE(header.picker()->currentIndex(), 0);

        // With the picker turned off there is none to return, so picker() may be null and callers
        // have to check it.
        FunnelCardHeader plain(QStringLiteral("overTime"), {}, false);
        QVERIFY(!plain.picker());
    }

    // Both overview pages show their funnel through one card. The bars alone become a card when the
    // days come (and go back when they leave), over time swaps them for the grid; the bars and the
    // detail the user opened live through every move, and only a changed legend makes the title row again.
    void funnelCardKeepsItsBars()
    {
        QStringList picked;
        FunnelCard card(false, {}, [&](const QString &raw) { picked.append(raw); });
        card.resize(700, 500);
        card.show();
        // The bars are direct children of the FunnelCard while they stand alone; once they are in
        // a card, some inner widget is their parent. A null widget counts as not in a card.
        const auto inCard = [&](QWidget *widget) { return widget && widget->parentWidget() != &card; };
        OverTimeMetric downloads;
        downloads.id = QStringLiteral("downloads");
        downloads.label = QStringLiteral("Downloads");
        // A single day is enough for the card to offer the over-time mode.
        downloads.points = { { QStringLiteral("d1"), QStringLiteral("Mar 1"), 12, std::nullopt, std::nullopt } };
        const OverTimeMetrics days { { downloads }, {} };
        const QString snapshot = funnelViewModeRawValue(FunnelViewMode::snapshot);
        const QString overTime = funnelViewModeRawValue(FunnelViewMode::overTime);

        card.setInput({ fourStageFunnel(), {}, std::nullopt, std::nullopt, snapshot });
        // A QPointer turns null when its widget is deleted. That separates bars that were moved
        // from bars that were thrown away and built again at, perhaps, the same address.
        const QPointer<OverviewFunnelView> bars = card.view();
        QVERIFY(bars && !card.header() && !inCard(bars));
        // Opened before the days arrive, so the next step can show that moving the bars into the
        // card leaves the open detail as it was.
        bars->openRowDetail(FunnelStep::downloads);
        const auto openRow = bars->openRow();
        QVERIFY(openRow);

        card.setInput({ fourStageFunnel(), {}, std::nullopt, days, snapshot });
        const QPointer<FunnelCardHeader> header = card.header();
        QVERIFY(header && header->picker());
        QCOMPARE(card.view(), bars.data());
        QVERIFY(inCard(bars));
        QCOMPARE(bars->openRow(), openRow);

        card.setInput({ fourStageFunnel(), {}, std::nullopt, days, overTime });
        // Widgets released with deleteLater() live until their deferred delete event is handled.
        // No event loop runs here, so without this line the old bars would still exist and the
        // check below would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Changing to over time deletes the bars and does not just hide them, so view() is null in
        // this mode. The header stays the same widget.
        QVERIFY(!bars && !card.view() && card.grid());
        QCOMPARE(card.header(), header.data());
        QCOMPARE(header->mode(), overTime);
        // A mode that arrives with the input is not a pick by the user and must not be written
        // back.
        QVERIFY(picked.isEmpty());

        // The stored mode is still over time, but without days there is nothing to draw a grid
        // from. The card falls back to bars outside a card, and the header goes with its picker.
        // These bars are new, since the earlier ones were deleted.
        card.setInput({ fourStageFunnel(), {}, std::nullopt, std::nullopt, overTime });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!header && !card.grid() && card.view() && !inCard(card.view()));

        // Pages of several apps: always a card, a title row with the legend, no picker without days.
        const QPointer<OverviewFunnelView> alone = card.view();
        FunnelCard::Legend legend { { OverviewFunnelModel::Share { QStringLiteral("a1"), QStringLiteral("One"), 10 } }, {} };
        card.setInput({ fourStageFunnel(), {}, legend, std::nullopt, snapshot });
        const QPointer<FunnelCardHeader> withLegend = card.header();
        QVERIFY(withLegend && !withLegend->picker() && inCard(alone) && card.view() == alone.data());
        // Only the figures differ, so the header and the bars are kept and the bars take the new
        // model: downloads now read 2000.
        card.setInput({ fourStageFunnel(2000), {}, legend, std::nullopt, snapshot });
        QCOMPARE(card.header(), withLegend.data());
        QCOMPARE(card.view(), alone.data());
        QCOMPARE(*alone->model().row(FunnelStep::downloads)->value, 2000.0);
        // A new name in an otherwise equal legend is a changed legend, so the header is replaced.
        // The bars beneath it are still the same widget.
        legend.apps.first().name = QStringLiteral("Renamed");
        card.setInput({ fourStageFunnel(2000), {}, legend, std::nullopt, snapshot });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!withLegend && card.header() && card.view() == alone.data());
    }

    // A click anywhere in a row opens that app's Downloads page.
    void growthRowOpensDownloads()
    {
        LifetimeEntry entry;
        entry.app.id = QStringLiteral("a7");
        entry.app.name = QStringLiteral("Tally: Budget");
        // The lifetime is present but has no contents, which is enough for the app to get a row.
        entry.lifetime = AppLifetime{};
        QList<QPair<QString, AppSection>> opened;
        GrowthSection section({entry}, [&](const QString &app, AppSection page) { opened.append({app, page}); },
                              growthColumns());
        section.resize(900, 400);
        section.show();
        QCOMPARE(section.rows().size(), 1);
        GrowthRow *row = section.rows().first();
        // The name is shortened for the tooltip: "Tally: Budget" becomes "Budget".
        QCOMPARE(row->toolTip(), QStringLiteral("Open Budget's Downloads"));
        // The click lands just 2 below the row's top edge, at half its width, to show that the row
        // as a whole responds and not only a label in it.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, 2));
        QCOMPARE(opened, (QList<QPair<QString, AppSection>>{{QStringLiteral("a7"), AppSection::downloads}}));
    }
    // A conversion's detail opens beside its own chip, whichever chip it is.
    void chipDetailOpensBesideItsChip_data()
    {
        QTest::addColumn<int>("chip");
        QTest::newRow("first chip") << 0;
        QTest::newRow("last chip") << 2;
    }
    void chipDetailOpensBesideItsChip()
    {
        QFETCH(int, chip);
        OverviewFunnelView view(fourStageFunnel(), false, {}, {});
        view.resize(480, view.sizeHint().height());
        view.move(0, 0);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *bars = view.findChild<FunnelBarColumn *>();
        QVERIFY(bars);
        // A chip is addressed by the step it leads to, so chip 0 opens with page views and chip 2
        // with retained.
        view.openChipDetail(fourStageFunnel().chips.at(chip).to);
        OverviewPopover *popover = view.chipPopover();
        QVERIFY(popover && popover->isVisible());
        const QRect area = bars->chipRect(chip).toAlignedRect();
        // QRect::right() is the last column inside the rectangle, so + 1 gives the first one
        // outside it. The detail starts 6 beyond that, level with the chip's top.
        const QPoint expected = bars->mapToGlobal(QPoint(area.right() + 1 + 6, area.top()));
        QCOMPARE(popover->pos().y(), expected.y());
        QVERIFY(popover->pos().x() <= expected.x()); // left of it only when the screen's edge is near
        popover->close();
    }

    // A split bar's figure stands on a capsule of the bar's colour: the gap between two apps' parts,
    // here under the middle of the figure, does not show through it.
    void splitFiguresStandClearOfTheGaps()
    {
        OverviewFunnelModel model = fourStageFunnel();
        // Two equal shares put the gap in the middle of the bar, where the figure stands.
        model.apps = { { QStringLiteral("a1"), QStringLiteral("Birdsong"), 400 }, { QStringLiteral("a2"), QStringLiteral("Calm Tides"), 400 } };
        model.rows[2].shares = model.apps;
        FunnelBarColumn bars;
        bars.setModel(model, true);
        bars.resize(480, bars.sizeHint().height());
        // The bars are painted into an image without being shown. It is in device pixels, so the
        // lambda below multiplies positions by the pixel ratio before it reads a colour.
        const QImage image = bars.grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const auto at = [&](qreal x, qreal y) { return image.pixelColor((QPointF(x, y) * ratio).toPoint()); };
        const QRectF bar = bars.barRect(2);
        const QRectF capsule = FunnelBarColumn::valueCapsule(bar, 40);
        // The gap shows what is behind the bars, seen here above the figure.
        const QColor behind = at(bar.left() - 4, bar.center().y());
        // Halfway between the bar's top and the capsule's top, where the apps' parts and the gap
        // are visible and the capsule does not reach.
        const qreal above = bar.top() + (capsule.top() - bar.top()) / 2;
        std::optional<qreal> gap;
        // Moves on by one device pixel at a time so that a narrow gap is not stepped over, and
        // stops at the first place that shows the background.
        for (qreal x = capsule.left(); x <= capsule.right() && !gap; x += 1 / ratio) {
            if (at(x, above) == behind)
                gap = x;
        }
        QVERIFY2(gap, "no gap between the apps' parts under the figure");
        // At the x of the gap, but just inside the capsule, the background must be covered.
        QVERIFY(at(*gap, capsule.top() + 2) != behind);
    }

    // A line under a conversion reads as its app and figure, and its tooltip names the page a click
    // opens: Rankings when the service names none.
    void perAppLinesNameTheirAppAndPage()
    {
        OverviewFunnelModel model = fourStageFunnel();
        model.apps = { { QStringLiteral("a1"), QStringLiteral("Birdsong"), 500 }, { QStringLiteral("a2"), QStringLiteral("Calm Tides"), 300 } };
        model.rows[2].shares = model.apps;
        overview::HomeFunnel::Step step;
        step.from = QStringLiteral("Downloads");
        step.to = QStringLiteral("Kept");
        // The two lines differ in the page they name. The first carries downloads, which its
        // tooltip calls Sources; the second carries none and falls back to Rankings.
        step.perApp.append({ QStringLiteral("a1"), QStringLiteral("24%"), true, false, QStringLiteral("downloads") });
        step.perApp.append({ QStringLiteral("a2"), QStringLiteral("10%"), true, false, QString() });
        model.chips[2].serverStep = step;
        model.chips[2].counts = QStringLiteral("24% kept");
        OverviewFunnelView view(model, false, {}, [](const QString &, AppSection) { });
        view.resize(480, view.sizeHint().height());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.openChipDetail(FunnelStep::retained);
        QWidget *chip = view.chipPopover()->content();
        // Each app's line is found by its object name, "perApp-" and the app's id, so the id
        // format is part of what these tests rely on.
        QWidget *named = chip->findChild<QWidget *>(QStringLiteral("perApp-a1"));
        QWidget *unnamed = chip->findChild<QWidget *>(QStringLiteral("perApp-a2"));
        QVERIFY(named && unnamed);
        QCOMPARE(QAccessible::queryAccessibleInterface(named)->text(QAccessible::Name), QStringLiteral("Birdsong, 24%"));
        QCOMPARE(named->toolTip(), QStringLiteral("Open Sources"));
        QCOMPARE(unnamed->toolTip(), QStringLiteral("Open Rankings"));
        view.chipPopover()->close();
    }

    // New figures reach an open detail in place: the lines of apps that stay are the widgets they were
    // and read the new figures, the line of an app that left goes, a new app's line comes, and the line
    // the user left focused keeps the focus.
    void openDetailsTakeNewFiguresInPlace()
    {
        // Fills both places that list apps: the shares feed the detail of the downloads bar and
        // the perApp lines that of the conversion to retained. Only a1 gets the kept rate; the
        // others stay at 10%.
        auto withApps = [](QList<OverviewFunnelModel::Share> apps, const QString &kept) {
            OverviewFunnelModel model = fourStageFunnel();
            model.apps = apps;
            auto &downloads = model.rows[2];
            downloads.shares = apps;
            overview::HomeFunnel::Step step;
            step.from = QStringLiteral("Downloads");
            step.to = QStringLiteral("Kept");
            for (const auto &app : apps)
                step.perApp.append({ app.id, app.id == QLatin1String("a1") ? kept : QStringLiteral("10%"), true, false,
                                     QStringLiteral("downloads") });
            model.chips[2].serverStep = step;
            model.chips[2].counts = QStringLiteral("%1 kept").arg(kept);
            return model;
        };
        const OverviewFunnelModel::Share a1 { QStringLiteral("a1"), QStringLiteral("Birdsong"), 500 };
        const OverviewFunnelModel::Share a2 { QStringLiteral("a2"), QStringLiteral("Calm Tides"), 300 };
        const OverviewFunnelModel::Share a3 { QStringLiteral("a3"), QStringLiteral("Lichen"), 200 };
        const OverviewFunnelModel::Share a4 { QStringLiteral("a4"), QStringLiteral("Switchback"), 100 };
        // a1's icon moves and a3's arrives with the new figures; the kept lines show them.
        const QUrl a1Icon(QStringLiteral("file:///icons/a1.png"));
        const QUrl a1Moved(QStringLiteral("file:///icons/a1-2.png"));
        const QUrl a3Icon(QStringLiteral("file:///icons/a3.png"));
        OverviewFunnelView view(withApps({ a1, a2, a3 }, QStringLiteral("24%")), false,
                                { { QStringLiteral("a1"), a1Icon } }, [](const QString &, AppSection) { });
        view.resize(480, view.sizeHint().height());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The detail of a row and that of a chip are open at the same time, and both must be
        // updated by the one setModel() call below.
        view.openRowDetail(FunnelStep::downloads);
        view.openChipDetail(FunnelStep::retained);
        QPointer<QWidget> stage = view.rowPopover()->content();
        QPointer<QWidget> chip = view.chipPopover()->content();
        QPointer<QWidget> keptLine = chip->findChild<QWidget *>(QStringLiteral("perApp-a1"));
        QPointer<QWidget> focusedLine = chip->findChild<QWidget *>(QStringLiteral("perApp-a3"));
        QPointer<QWidget> leavingLine = chip->findChild<QWidget *>(QStringLiteral("perApp-a2"));
        QPointer<QWidget> keptShare = stage->findChild<QWidget *>(QStringLiteral("share-a1"));
        QPointer<QWidget> leavingShare = stage->findChild<QWidget *>(QStringLiteral("share-a2"));
        QVERIFY(keptLine && focusedLine && leavingLine && keptShare && leavingShare);
        // a3 is the line to hold the focus because it also moves, from third place to second, when
        // a2 leaves.
        focusedLine->setFocus(Qt::TabFocusReason);

        auto iconOf = [](QWidget *line) { return line->findChild<AppStoreIcon *>(); };
        QCOMPARE(iconOf(keptLine)->url(), a1Icon);
        // Without an icon URL the icon is hidden in its line. isVisibleTo() asks about the icon's
        // own state relative to the line, so the result does not depend on whether the window is
        // on screen.
        QVERIFY(!iconOf(focusedLine)->isVisibleTo(focusedLine));

        // One update covers each case: a1 stays with a new rate and icon, a2 leaves, a3 stays and
        // gets its first icon, a4 is new.
        view.setModel(withApps({ a1, a3, a4 }, QStringLiteral("31%")),
                      { { QStringLiteral("a1"), a1Moved }, { QStringLiteral("a3"), a3Icon } });
        // The lines of a2 are deleted later, not at once. Flushing those deletions lets the null
        // checks on leavingLine and leavingShare succeed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The popovers keep their content widgets. Replacing them would also close over the lines,
        // the focus and any reading position in them.
        QCOMPARE(view.rowPopover()->content(), stage.data());
        QCOMPARE(view.chipPopover()->content(), chip.data());
        QCOMPARE(chip->findChild<QWidget *>(QStringLiteral("perApp-a1")), keptLine.data());
        QCOMPARE(chip->findChild<QWidget *>(QStringLiteral("perApp-a3")), focusedLine.data());
        QVERIFY(!leavingLine && !leavingShare);
        QVERIFY(chip->findChild<QWidget *>(QStringLiteral("perApp-a4")));
        QCOMPARE(stage->findChild<QWidget *>(QStringLiteral("share-a1")), keptShare.data());
        QVERIFY(stage->findChild<QWidget *>(QStringLiteral("share-a4")));
        QCOMPARE(QApplication::focusWidget(), focusedLine.data());
        // Collects the text of every label below a widget at any depth, so the checks do not
        // depend on how a line arranges its labels.
        auto texts = [](QWidget *widget) {
            QStringList all;
            for (const TextLabel *label : widget->findChildren<TextLabel *>())
                all.append(label->text());
            return all;
        };
        QVERIFY(texts(keptLine).contains(QStringLiteral("31%")));
        QVERIFY(texts(chip).contains(QStringLiteral("31% kept")));
        QVERIFY(texts(keptShare).contains(QStringLiteral("Birdsong")));
        QCOMPARE(iconOf(keptLine)->url(), a1Moved);
        QCOMPARE(iconOf(keptShare)->url(), a1Moved);
        QVERIFY(iconOf(focusedLine)->isVisibleTo(focusedLine));
        QCOMPARE(iconOf(focusedLine)->url(), a3Icon);
        view.rowPopover()->close();
        view.chipPopover()->close();
    }

    // Assistive tools read each bar as its step and figure and each chip as its conversion and rate, in
    // the order they stand; each label as its step; a placeholder bar has no element of its own. Fed
    // again, the same elements carry the new figures.
    void barsAndLabelsHaveNames()
    {
        OverviewFunnelView view(fourStageFunnel(), false, {}, {});
        view.resize(480, view.sizeHint().height());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *bars = view.findChild<FunnelBarColumn *>();
        const QString pageViews = funnelStepTitle(FunnelStep::pageViews);
        // Four bars and three chips make six names, because the page views bar has no figure and
        // so no element. Its two chips are still read, with a dash for the rate. 48,000 is
        // shortened to 48k, and the estimated downloads carry a tilde.
        QCOMPARE(accessibleChildNames(bars),
                 (QStringList { QStringLiteral("Impressions 48k"), QStringLiteral("Impressions to ") + pageViews + QStringLiteral(" \u2013"),
                                pageViews + QStringLiteral(" to Downloads \u2013"), QStringLiteral("Downloads ~1,234"),
                                QStringLiteral("Downloads to Retained 24%"), QStringLiteral("Retained 300") }));
        // Index 4 in the order above is the chip from downloads to retained; it is chips[2] of the
        // model because bars and chips are counted together here.
        QAccessibleInterface *chip = QAccessible::queryAccessibleInterface(bars)->child(4);
        QCOMPARE(chip->text(QAccessible::Value), QStringLiteral("24%"));
        QCOMPARE(chip->role(), QAccessible::Button);
        // Accessible rectangles are in screen coordinates, so the chip's own rectangle is mapped
        // from the column before they are compared.
        QCOMPARE(chip->rect(), QRect(bars->mapToGlobal(bars->chipRect(2).toAlignedRect().topLeft()), bars->chipRect(2).toAlignedRect().size()));
        // The label buttons have the step's raw number as their object name.
        auto *label = view.findChild<QAbstractButton *>(QString::number(rawValue(FunnelStep::downloads)));
        QVERIFY(label);
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), QStringLiteral("Downloads"));

        // The same list of child widgets before and after shows that new figures are fed into
        // existing elements. Rebuilding them would make an assistive tool lose its place.
        const QList<QWidget *> before = bars->findChildren<QWidget *>();
        view.setModel(fourStageFunnel(2468), {});
        QCOMPARE(bars->findChildren<QWidget *>(), before);
        QVERIFY(accessibleChildNames(bars).contains(QStringLiteral("Downloads ~2,468")));
        QCOMPARE(view.findChild<QAbstractButton *>(QString::number(rawValue(FunnelStep::downloads))), label);
    }

    // The keyboard reaches every bar and chip: Tab comes into the column at its first control and
    // leaves it at once, the arrows go from control to control in reading order (past a placeholder),
    // Return and Space open what a click would, and coming back finds the control left.
    void keyboardWalksBarsAndChips()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        auto *bars = new FunnelBarColumn(&window);
        auto *after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(bars);
        layout->addWidget(after);
        bars->setModel(fourStageFunnel(), false);
        window.resize(480, 400);
        window.show();
        // Keyboard focus is given within an active window, so being exposed is not enough for this
        // test.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy rows(bars, &FunnelBarColumn::rowClicked);
        QSignalSpy chips(bars, &FunnelBarColumn::chipClicked);
        // Builds a control's key: "bar/" or "chip/" and the step's raw number. For a chip that is
        // the step it leads to, so the bar and the chip of one step differ only by the first part.
        const auto key = [](const char *kind, FunnelStep step) {
            return std::optional<QString>(QString::fromLatin1(kind) + u'/' + QString::number(rawValue(step)));
        };

        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bars);
        QCOMPARE(bars->targets().focused(), key("bar", FunnelStep::impressions));
        // Down and Right go forward, Up and Left back. The second step goes from one chip straight
        // to the next because the page views bar between them is a placeholder. Pressing Down at
        // the last bar stays there and does not wrap to the first.
        const QList<std::pair<Qt::Key, std::optional<QString>>> walk {
            { Qt::Key_Down, key("chip", FunnelStep::pageViews) },  { Qt::Key_Right, key("chip", FunnelStep::downloads) },
            { Qt::Key_Down, key("bar", FunnelStep::downloads) },   { Qt::Key_Down, key("chip", FunnelStep::retained) },
            { Qt::Key_Down, key("bar", FunnelStep::retained) },    { Qt::Key_Down, key("bar", FunnelStep::retained) },
            { Qt::Key_Up, key("chip", FunnelStep::retained) },     { Qt::Key_Left, key("bar", FunnelStep::downloads) },
        };
        for (const auto &[pressed, expected] : walk) {
            QTest::keyClick(bars, pressed);
            QCOMPARE(bars->targets().focused(), expected);
        }
        // The focus ring is on the same control as the focus, since the keyboard moved it there.
        QCOMPARE(bars->targets().focusRing(), key("bar", FunnelStep::downloads));
        QTest::keyClick(bars, Qt::Key_Return);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).at(0).value<FunnelStep>(), FunnelStep::downloads);
        // Up from the downloads bar reaches the chip that leads to downloads. Space on it reports
        // the same step as the bar did, and only the signal tells the two apart.
        QTest::keyClick(bars, Qt::Key_Up);
        QTest::keyClick(bars, Qt::Key_Space);
        QCOMPARE(chips.size(), 1);
        QCOMPARE(chips.at(0).at(0).value<FunnelStep>(), FunnelStep::downloads);

        // The column is a single stop for Tab: the controls after the current one are skipped and
        // the next field gets the focus.
        QTest::keyClick(bars, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        QTest::keyClick(after, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), bars);
        // Coming back restores the chip that was left, not the first control and not the last one,
        // although Backtab enters from the end.
        QCOMPARE(bars->targets().focused(), key("chip", FunnelStep::downloads));
    }

    // A click on a chip opens the conversion, even where it lies over a bar's end; a click on a bar, or
    // beside a narrow one, opens the stage; a split bar's segments read as their apps and open the stage.
    void clicksAndSegmentsOpenTheirDetail()
    {
        OverviewFunnelModel model = fourStageFunnel();
        const OverviewFunnelModel::Share birdsong { QStringLiteral("a1"), QStringLiteral("Birdsong"), 1000 };
        // 1000 and 234 add up to the 1,234 downloads of the bar.
        const OverviewFunnelModel::Share tides { QStringLiteral("a2"), QStringLiteral("Calm Tides"), 234 };
        model.apps = { birdsong, tides };
        model.rows[2].shares = { birdsong, tides };
        FunnelBarColumn bars;
        bars.setModel(model, true);
        bars.resize(480, bars.sizeHint().height());
        bars.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bars));
        QSignalSpy rows(&bars, &FunnelBarColumn::rowClicked);
        QSignalSpy chips(&bars, &FunnelBarColumn::chipClicked);

        const QRect lastChip = bars.chipRect(2).toAlignedRect();
        // Makes sure the overlap this case is about exists. Without it the click below would prove
        // nothing about which of the two comes first.
        QVERIFY(bars.barRect(3).intersects(bars.chipRect(2))); // the chip lies over the retained bar's top
        // Hits the chip near its bottom, on the side where it lies over the bar. One chip signal
        // and no row signal show that the chip takes the click alone.
        QTest::mouseClick(&bars, Qt::LeftButton, {}, QPoint(lastChip.center().x(), lastChip.bottom() - 1));
        QCOMPARE(chips.size(), 1);
        QCOMPARE(chips.at(0).at(0).value<FunnelStep>(), FunnelStep::retained);
        QCOMPARE(rows.size(), 0);
        const QRect retained = bars.barRect(3).toAlignedRect();
        // The retained bar is narrow and starts to the right of x 4, so the click at x 2 is beside
        // it and still opens its stage.
        QVERIFY(retained.left() > 4);
        QTest::mouseClick(&bars, Qt::LeftButton, {}, QPoint(2, retained.center().y()));
        QTest::mouseClick(&bars, Qt::LeftButton, {}, retained.center() + QPoint(0, 8));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).at(0).value<FunnelStep>(), FunnelStep::retained);

        // A part of a split bar has the key "segment/", the step's raw number and the app's id.
        const PaintedTarget *segment = bars.targets().find(QStringLiteral("segment/%1/a2").arg(rawValue(FunnelStep::downloads)));
        QVERIFY(segment);
        QVERIFY(segment->name.startsWith(QStringLiteral("Calm Tides: ")));
        // The name ends in the value, so an assistive tool reads the app first and then its
        // figure.
        QVERIFY(!segment->value.isEmpty() && segment->name.endsWith(segment->value));
        QVERIFY(bars.barRect(2).contains(QRectF(segment->rect).center()));
        QTest::mouseClick(&bars, Qt::LeftButton, {}, segment->rect.center());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(2).at(0).value<FunnelStep>(), FunnelStep::downloads);
        // The bar keeps a target of its own next to those of its segments.
        QVERIFY(bars.targets().find(QStringLiteral("bar/%1").arg(rawValue(FunnelStep::downloads))));
    }

    // Each icon of the stack wears its card-coloured rim inside its own square, and the second icon
    // lies over the first, rim and all.
    void stackedIconRimsSitInsideTheirIcons()
    {
        AllAppsIcon icon({ std::nullopt, std::nullopt }, 64);
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        const QImage image = icon.grab().toImage();
        const QColor card = RDColor::card.color();
        // Allows each colour channel to be off by 8, since smoothed edges do not give the exact
        // card colour.
        auto isCard = [&](QPoint at) {
            const QColor seen = image.pixelColor(at);
            return std::abs(seen.red() - card.red()) <= 8 && std::abs(seen.green() - card.green()) <= 8
                && std::abs(seen.blue() - card.blue()) <= 8;
        };
        // The icons are 38 points wide, at (2, 2) and (24, 24).
        QVERIFY(isCard({ 24, 50 })); // the second icon's own left edge
        QVERIFY(isCard({ 50, 24 })); // and its top edge
        // The first icon covers 2 to 40 both ways, so y 39 is its last row, and x 32 lies within
        // the second icon, which starts at 24. Seeing the card colour here would mean that the
        // first rim shows through.
        QVERIFY(!isCard({ 32, 39 })); // the first icon's bottom rim, under the second icon
        // x 23 is the column just left of the second icon. A rim drawn around the icon and not
        // inside it would colour this pixel.
        QVERIFY(!isCard({ 23, 50 })); // nothing outside the second icon
    }
};

VELMORA_TEST_MAIN(tst_HomeWidgets)
#include "tst_HomeWidgets.moc"

/*
 * Builds strips and headers for funnel stages from in-memory figures and checks their texts,
 * tooltips and widths. The helpers skip JSON: stage() fills one row, numbers() turns rows into a
 * shared model, and month() is the full example that most tests reuse, so changing its values
 * changes expectations across the class. Each strip picks its own figure, change and conversion
 * chip out of that model by its stage. The last test saves pictures of both widgets in light and
 * dark, and runs only when a folder is given.
 */
#include "design/Palette.h"
#include "support/TestMain.h"
#include "window/StageViews.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLocale>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

using namespace velmora;

namespace {

const QString dash = QStringLiteral("\u2013");

overview::HomeFunnel::Stage stage(const char *key, double value, bool estimate = false, std::optional<qint64> pct = std::nullopt)
{
    overview::HomeFunnel::Stage s;
    s.key = QLatin1String(key);
    s.value = value;
    s.estimate = estimate;
    // Tests that a percentage was passed, not that it is nonzero: 0 still sets a change, which is
    // what the "Same" row relies on.
    if (pct)
        s.change = overview::HomeFunnel::Change { QStringLiteral("pct"), pct, std::nullopt };
    return s;
}

// Hands back a shared pointer because the strip takes one, where null stands for figures not
// loaded yet. Without a focusStep the funnel has no steps at all.
std::shared_ptr<const StageNumbers> numbers(QList<overview::HomeFunnel::Stage> stages, std::optional<double> pageViews = std::nullopt,
                                            const char *focusStep = nullptr)
{
    overview::HomeFunnel funnel;
    funnel.stages = std::move(stages);
    if (focusStep) {
        overview::HomeFunnel::Step step;
        step.key = QLatin1String(focusStep);
        step.focus = true;
        funnel.steps.append(step);
    }
    return std::make_shared<const StageNumbers>(StageNumbers { stageFunnelModel(funnel, pageViews) });
}

// A typical month: page views known, a rise in downloads, paid conversion singled out.
std::shared_ptr<const StageNumbers> month()
{
    // The conversions follow from these numbers: 48200 / 304000 = 15.9%, shown as 16%, and 3100 /
    // 12345 = 25.1%, shown as 25%. 4 / 3100 is about 0.1%, too small for a useful percentage, so
    // counts are shown.
    return numbers({ stage("posts", 5200), stage("seen", 304000, false, 18), stage("downloads", 12345, false, -6),
                     stage("kept", 3100, true, 0), stage("paid", 4) },
                   48200, "downloads_paid");
}

} // namespace

class TestStageViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void stripFigures_data()
    {
        QTest::addColumn<std::shared_ptr<const StageNumbers>>("numbers");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("change"); // empty: none
        QTest::addColumn<QString>("chip"); // empty: none
        QTest::addColumn<bool>("suffix");
        using S = FunnelStep;
        const auto none = std::shared_ptr<const StageNumbers>();
        // Without a model the strip must still draw, with the dash as its figure and neither
        // change nor chip.
        QTest::newRow("not loaded") << none << int(S::downloads) << dash << QString() << QString() << false;
        QTest::newRow("no row for the stage") << numbers({ stage("seen", 10) }) << int(S::downloads) << dash << QString()
                                              << QString() << false;
        // The zero estimate has no sample, so the figure is a dash and the 5% passed in is held
        // back. A conversion from 0 to 3 has no rate either, so the chip is there but reads as a
        // dash.
        QTest::newRow("too early shows no change")
            << numbers({ stage("downloads", 0, true, 5), stage("kept", 3) }) << int(S::downloads) << dash << QString() << dash << false;
        QTest::newRow("percent chip with its target")
            << month() << int(S::impressions) << QStringLiteral("304k") << QStringLiteral("\u25B2 18%") << QStringLiteral("16%") << true;
        // The sign of -6 moves into the arrow and the number is shown without it.
        QTest::newRow("fall") << month() << int(S::downloads) << QStringLiteral("12.3k") << QStringLiteral("\u25BC 6%")
                              << QStringLiteral("25%") << true;
        // Only percentage chips take the suffix; "4 of 3,100" already names both counts.
        QTest::newRow("no change of zero percent: same")
            << month() << int(S::retained) << QStringLiteral("~3,100") << QStringLiteral("Same") << QStringLiteral("4 of 3,100") << false;
        QTest::newRow("last stage has no chip") << month() << int(S::paying) << QStringLiteral("4") << QString() << QString() << false;
    }
    void stripFigures()
    {
        // The fetched variables hide the helpers numbers() and stage() inside this method.
        QFETCH(std::shared_ptr<const StageNumbers>, numbers);
        QFETCH(int, stage);
        QFETCH(QString, figure);
        QFETCH(QString, change);
        QFETCH(QString, chip);
        QFETCH(bool, suffix);
        const StageStrip strip(FunnelStep(stage), numbers, OverviewPeriod::month, false);
        QCOMPARE(strip.figureText(), figure);
        // An absent change and an empty text compare alike here, which is why the data rows use an
        // empty string for none.
        QCOMPARE(strip.change() ? strip.change()->text : QString(), change);
        QCOMPARE(strip.chip() ? strip.chip()->text : QString(), chip);
        // Rows without a chip never reach the suffix check, so their suffix column has no effect.
        if (strip.chip()) {
            QCOMPARE(strip.chip()->from, FunnelStep(stage));
            QCOMPARE(StageStrip::showsChipSuffix(strip.chip()->text), suffix);
        }
    }

    // month() puts the focus on downloads_paid, and the flag is expected on the chip that leads
    // into paying. That chip belongs to the retained strip, not to the downloads one.
    void worstChipIsFlagged()
    {
        const StageStrip strip(FunnelStep::retained, month(), OverviewPeriod::month, false);
        QVERIFY(strip.chip()->worst);
        const StageStrip other(FunnelStep::downloads, month(), OverviewPeriod::month, false);
        QVERIFY(!other.chip()->worst);
    }

    // A narrow page narrows the strip down to what its figures and conversion need (the period gives
    // way there, then the stage's icon), so the strip never makes a page wider than a narrow window's.
    void stripNarrowsToItsFigures_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("opens");
        QTest::newRow("with a conversion, a button") << int(FunnelStep::downloads) << true;
        QTest::newRow("with a conversion, plain") << int(FunnelStep::impressions) << false;
        QTest::newRow("the last stage, no conversion") << int(FunnelStep::paying) << true;
        QTest::newRow("the first stage, a button") << int(FunnelStep::posts) << true;
        QTest::newRow("retained, a button") << int(FunnelStep::retained) << true;
    }
    void stripNarrowsToItsFigures()
    {
        QFETCH(int, stage);
        QFETCH(bool, opens);
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        // With any margin the page would need more than the strip's own minimum, and the width
        // comparisons below would fail.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *strip = new StageStrip(FunnelStep(stage), month(), OverviewPeriod::month, opens, &page);
        layout->addWidget(strip);
        const int least = strip->minimumSizeHint().width();
        // The page of a 1440 by 900 screen scaled twice.
        QVERIFY2(least <= 415, qPrintable(QString::number(least)));
        QCOMPARE(page.minimumSizeHint().width(), least);
        page.resize(least, 200);
        page.show();
        // Applies the layout at once, so the strip's width can be read without waiting for events.
        layout->activate();
        QCOMPARE(strip->width(), least);
        // The last stage has no conversion block, so there is no edge to check.
        if (const auto block = strip->conversionRect())
            QVERIFY(block->right() <= least);
    }

    // Over the conversion block the tooltip is the conversion's counts; elsewhere it is the card's own.
    void conversionBlockTooltip()
    {
        StageStrip strip(FunnelStep::downloads, month(), OverviewPeriod::month, true);
        // The block's place depends on the strip's size, so the size is set before
        // conversionRect() is asked.
        strip.resize(900, strip.sizeHint().height());
        strip.show();
        // Rules out empty counts first; otherwise the tooltip comparison could match on two empty
        // strings.
        QVERIFY(strip.chip() && !strip.chip()->counts.isEmpty());
        const auto block = strip.conversionRect();
        QVERIFY(block && QRectF(strip.rect()).contains(*block));
        const QPoint inside = block->center().toPoint();
        QCOMPARE(strip.toolTipAt(inside), strip.chip()->counts);
        QCOMPARE(strip.toolTipAt(QPoint(8, strip.height() / 2)), QStringLiteral("Downloads overview"));
        // Just left of the block the card's own tooltip returns, so the block's area does not
        // spill over.
        QCOMPARE(strip.toolTipAt(QPoint(qRound(block->left()) - 20, strip.height() / 2)), QStringLiteral("Downloads overview"));

        // Sends a real tooltip event, because toolTipAt() alone would not show that the strip's
        // event handling uses it.
        QHelpEvent help(QEvent::ToolTip, inside, strip.mapToGlobal(inside));
        QApplication::sendEvent(&strip, &help);
        QTRY_COMPARE(QToolTip::text(), strip.chip()->counts);
        // The tooltip is shared by the whole application and would otherwise stay up for later
        // tests.
        QToolTip::hideText();

        // A strip that is not a button still explains its conversion; the last stage has none.
        StageStrip plain(FunnelStep::impressions, month(), OverviewPeriod::month, false);
        plain.resize(900, plain.sizeHint().height());
        QCOMPARE(plain.toolTipAt(plain.conversionRect()->center().toPoint()), plain.chip()->counts);
        QCOMPARE(plain.toolTipAt(QPoint(8, 8)), QString());
        const StageStrip last(FunnelStep::paying, month(), OverviewPeriod::month, true);
        QVERIFY(!last.conversionRect());
    }

    void onlyAnOpeningStripIsAButton()
    {
        const StageStrip plain(FunnelStep::downloads, month(), OverviewPeriod::all, false);
        QVERIFY(plain.toolTip().isEmpty());
        const StageStrip opening(FunnelStep::downloads, month(), OverviewPeriod::all, true);
        QCOMPARE(opening.toolTip(), QStringLiteral("Downloads overview"));
        // The header has a tooltip even with no figure to show.
        const StageHeader header(FunnelStep::impressions, std::nullopt, false);
        QCOMPARE(header.toolTip(), QStringLiteral("Impressions overview"));
    }

    void gallery()
    {
        const QString folder = qEnvironmentVariable("VELMORA_GALLERY_DIR");
        if (folder.isEmpty())
            QSKIP("VELMORA_GALLERY_DIR is not set");
        QDir().mkpath(folder);
        for (bool dark : { false, true }) {
            // Comes before the palette is built, since the card colour is read once per pass and
            // has to belong to the current appearance.
            setDarkAppearance(dark);
            const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");

            QWidget strips;
            strips.setAutoFillBackground(true);
            QPalette palette = strips.palette();
            palette.setColor(QPalette::Window, RDColor::card.color());
            strips.setPalette(palette);
            auto *column = new QVBoxLayout(&strips);
            column->setContentsMargins(24, 24, 24, 24);
            column->setSpacing(16);
            column->addWidget(new StageStrip(FunnelStep::impressions, month(), OverviewPeriod::month, true, &strips));
            column->addWidget(new StageStrip(FunnelStep::downloads, month(), OverviewPeriod::quarter, true, &strips));
            column->addWidget(new StageStrip(FunnelStep::retained, month(), OverviewPeriod::all, true, &strips));
            column->addWidget(new StageStrip(FunnelStep::paying, month(), OverviewPeriod::year, false, &strips));
            // A null model puts the not loaded look into the picture as well.
            column->addWidget(new StageStrip(FunnelStep::pageViews, nullptr, OverviewPeriod::week, true, &strips));
            strips.resize(900, strips.sizeHint().height());
            strips.show();
            QVERIFY(strips.grab().save(folder + QStringLiteral("/stage-strips-%1.png").arg(mode)));

            QWidget headers;
            headers.setAutoFillBackground(true);
            headers.setPalette(palette);
            auto *list = new QVBoxLayout(&headers);
            list->setContentsMargins(12, 12, 12, 12);
            list->setSpacing(6);
            const auto figures = month();
            // Each stage appears twice, once for either value of the header's flag, to compare the
            // two looks side by side.
            for (FunnelStep step : allFunnelSteps) {
                list->addWidget(new StageHeader(step, stageValueText(*figures, step), false, &headers));
                list->addWidget(new StageHeader(step, stageValueText(*figures, step), true, &headers));
            }
            list->addWidget(new StageHeader(FunnelStep::downloads, std::nullopt, false, &headers));
            headers.resize(240, headers.sizeHint().height());
            headers.show();
            QVERIFY(headers.grab().save(folder + QStringLiteral("/stage-headers-%1.png").arg(mode)));
        }
        // The appearance is global, so the tests end in light as they should leave it for others.
        setDarkAppearance(false);
    }
};

VELMORA_TEST_MAIN(TestStageViews)
#include "tst_StageViews.moc"

/*
 * Pins the values that the design helpers return: colours for the light and dark appearance,
 * blended shades, icon and bar sizes, sparkline points, texts, short names and icon addresses. The
 * checks call the helpers directly and paint nothing. Table-driven tests pair a `_data` function,
 * which fills the rows, with a function of the same name that runs once for each row. The
 * process-wide appearance is the state that tests can leave behind, so it goes back to light after
 * every run.
 */
#include "design/AppIdentity.h"
#include "design/Appearance.h"
#include "design/FunnelStep.h"
#include "design/InsightKind.h"
#include "design/KitGeometry.h"
#include "design/MarkerDot.h"
#include "design/Palette.h"
#include "design/StepIcon.h"
#include "support/TestMain.h"

#include <QTest>

#include <cmath>

using namespace velmora;

// Lets the colour travel through the test table, which stores each cell by its metatype.
Q_DECLARE_METATYPE(velmora::DynamicColor)

class TestPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every row, even one that a failed comparison left early while the appearance was
    // still dark.
    void cleanup() { setDarkAppearance(false); }

    void coloursResolvePerAppearance_data()
    {
        QTest::addColumn<DynamicColor>("colour");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        QTest::newRow("card") << RDColor::card << QColor(0xFF, 0xFF, 0xFF) << QColor(28, 31, 61);
        QTest::newRow("page") << RDColor::page << QColor(0xF6, 0xF6, 0xF9) << QColor(0x12, 0x14, 0x2B);
        QTest::newRow("icon colour is the accent") << RDColor::iconColor << QColor(0x5B, 0x3C, 0xC4) << QColor(0xA9, 0x93, 0xFF);
        QTest::newRow("icon tint is the soft accent") << RDColor::iconTint << QColor(0xEF, 0xEB, 0xFA) << QColor(0x2A, 0x24, 0x56);
        // A fixed colour has equal light and dark values, so this row fails if someone gives it a
        // dark variant.
        QTest::newRow("brand purple is fixed") << RDColor::brandPurple << QColor(0x5B, 0x3C, 0xC4) << QColor(0x5B, 0x3C, 0xC4);
        QTest::newRow("alert red is fixed") << RDColor::alertRed << QColor(0xC3, 0x3B, 0x3B) << QColor(0xC3, 0x3B, 0x3B);
        // The same pair as the icon colour above, written in decimal: 91, 60, 196 is 5B, 3C, C4.
        QTest::newRow("ube") << BrandColor::ube << QColor(91, 60, 196) << QColor(169, 147, 255);
        QTest::newRow("brand green is fixed") << BrandColor::green << QColor(31, 157, 85) << QColor(31, 157, 85);
        QTest::newRow("paying colour") << funnelStepColor(FunnelStep::paying) << QColor(0xB9, 0x89, 0x00) << QColor(0xFF, 0xCC, 0x33);
        QTest::newRow("paying tint") << funnelStepTint(FunnelStep::paying) << QColor(0xFF, 0xF6, 0xD6) << QColor(0x3A, 0x33, 0x19);
        // Shares its light value with the icon colour but has a dark value of its own, so the two
        // can't be merged.
        QTest::newRow("neutral insight accent") << insightAccent(InsightKind::neutral) << QColor(0x5B, 0x3C, 0xC4)
                                                << QColor(0xBB, 0xA9, 0xFF);
        QTest::newRow("post marks") << postMarkerColor << QColor(0x0B, 0x87, 0x94) << QColor(0x4F, 0xD1, 0xDB);
        QTest::newRow("release marks are muted") << releaseMarkerColor << QColor(0x6F, 0x72, 0x90) << QColor(0x92, 0x95, 0xB5);
        QTest::newRow("do-this border") << insightBorder(InsightKind::doThis) << QColor(0xF2, 0xDC, 0x8A)
                                        << QColor(0x6B, 0x5A, 0x1C);
    }
    void coloursResolvePerAppearance()
    {
        QFETCH(DynamicColor, colour);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        // Asks for each appearance explicitly first, so a wrong colour value is told apart from a
        // wrong reading of the process-wide setting.
        QCOMPARE(colour.resolve(false), light);
        QCOMPARE(colour.resolve(true), dark);
        // The process-wide appearance decides at the time of the call.
        setDarkAppearance(true);
        QCOMPARE(colour.color(), dark);
        setDarkAppearance(false);
        QCOMPARE(colour.color(), light);
    }

    void shadowVanishesInTheDark()
    {
        const QColor light = RDColor::shadow.resolve(false);
        // `rgb()` reports full opacity in its top byte, so the mask removes it before the
        // comparison.
        QCOMPARE(light.rgb() & 0xFFFFFF, QRgb(0x12142B));
        // The tolerance leaves room for an alpha rounded to eight bits: 15/255 is about 0.0588.
        QVERIFY(std::abs(light.alphaF() - 0.06) < 0.005);
        QCOMPARE(RDColor::shadow.resolve(true).alpha(), 0);
    }

    void cardBlendedColour()
    {
        // Opacity 1 gives the colour itself and opacity 0 the card of that appearance: white in
        // light, 28, 31, 61 in dark.
        QCOMPARE(cardBlendedColor(false, 0x2F6FE4, 1.0), QColor(0x2F, 0x6F, 0xE4));
        QCOMPARE(cardBlendedColor(false, 0x2F6FE4, 0.0), QColor(255, 255, 255));
        QCOMPARE(cardBlendedColor(true, 0x2F6FE4, 0.0), QColor(28, 31, 61));
        QCOMPARE(cardBlendedColor(true, 0x000000, 0.5), QColor(14, 16, 31)); // 15.5 rounds up, 30.5 up
        // Half of 255 is 127.5, which rounds up to 128.
        QCOMPARE(cardBlendedColor(false, 0x000000, 0.5), QColor(128, 128, 128));
    }

    void appShadesByPosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("opacity");
        QTest::newRow("first app") << 0 << 1.0;
        QTest::newRow("second") << 1 << 0.55;
        QTest::newRow("third") << 2 << 0.30;
        QTest::newRow("fourth") << 3 << 0.18;
        QTest::newRow("later apps share the last shade") << 9 << 0.18;
        QTest::newRow("a negative position counts as the first") << -1 << 1.0;
    }
    void appShadesByPosition()
    {
        QFETCH(int, position);
        QFETCH(double, opacity);
        QCOMPARE(appShadeOpacity(position), opacity);
    }

    void funnelSteps()
    {
        // Raw values 0 to 5 are the valid steps; the neighbours on both sides must give no value
        // instead of being clamped.
        for (int raw = 0; raw < 6; ++raw)
            QCOMPARE(funnelStepFromRaw(raw).has_value(), true);
        QVERIFY(!funnelStepFromRaw(6));
        QVERIFY(!funnelStepFromRaw(-1));
        QCOMPARE(allFunnelSteps.front(), FunnelStep::posts);
        QCOMPARE(allFunnelSteps.back(), FunnelStep::paying);
        QCOMPARE(funnelStepFromRaw(2), std::optional(FunnelStep::pageViews));
        QCOMPARE(funnelStepTitle(FunnelStep::posts), QStringLiteral("Post views"));
        QCOMPARE(funnelStepSymbol(FunnelStep::downloads), QStringLiteral("arrow.down.circle"));
        QCOMPARE(stepPairAccessibleName(FunnelStep::retained, FunnelStep::paying), QStringLiteral("Retained to Paying"));
        // The symbol takes half of the icon's side and the corner radius three tenths, so 30 gives
        // 15 and 9.
        QCOMPARE(stepIconSymbolSize(30), 15.0);
        QCOMPARE(stepIconCornerRadius(30), 9.0);
        QCOMPARE(stepIconSymbolSize(20), 10.0);
        QCOMPARE(stepIconCornerRadius(20), 6.0);
        QCOMPARE(insightSymbol(InsightKind::good), QStringLiteral("arrow.up"));
        QCOMPARE(insightSymbol(InsightKind::neutral), QStringLiteral("scope"));
    }

    void appearanceChoiceReadsLeniently_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("choice");
        QTest::newRow("light") << "light" << int(AppAppearance::light);
        QTest::newRow("dark") << "dark" << int(AppAppearance::dark);
        QTest::newRow("system") << "system" << int(AppAppearance::system);
        // Matching is case-sensitive, so a capital letter is enough to fall back to the system
        // choice.
        QTest::newRow("unknown") << "Dark" << int(AppAppearance::system);
        QTest::newRow("missing") << "" << int(AppAppearance::system);
    }
    void appearanceChoiceReadsLeniently()
    {
        QFETCH(QString, text);
        QFETCH(int, choice);
        QCOMPARE(int(appAppearanceFromText(text)), choice);
    }

    void sparklineGeometry()
    {
        using Values = std::vector<std::optional<double>>;
        // The gap at index 2 splits the values into two runs, 0 to 1 and 3 to 4, which keep their
        // original indexes.
        const Values values{2.0, 4.0, std::nullopt, 3.0, 3.0};
        const auto runs = miniLineRuns(values);
        QCOMPARE(runs.size(), std::size_t(2));
        QCOMPARE(runs[0].front().first, 0);
        QCOMPARE(runs[0].back().first, 1);
        QCOMPARE(runs[1].front().first, 3);
        const double top = miniLineTop(values);
        QCOMPARE(top, 4.0);
        const double w = 100, h = 22;
        // Five values make four steps, so index 1 lies at 100 / 4 = 25. A value equal to the top
        // sits 1 below the upper edge.
        QCOMPARE(miniLinePoint(1, 4.0, 5, top, w, h), QPointF(25, 1));
        // Height falls by the missing share of 0.92 * h: 2 of 4 misses half, giving 0.46 * 22 + 1
        // = 11.12.
        QCOMPARE(miniLinePoint(0, 2.0, 5, top, w, h), QPointF(0, 0.46 * h + 1));
        QCOMPARE(miniLinePoint(4, 3.0, 5, top, w, h).x(), 100.0);

        // A value without a direct neighbour forms no run, yet two separate values still count as
        // enough to show the sparkline.
        QVERIFY(miniLineRuns({1.0, std::nullopt, 2.0}).empty());
        QVERIFY(showsSparkline({1.0, std::nullopt, 2.0}));
        QVERIFY(!showsSparkline({1.0, std::nullopt}));
        // The tiny floor keeps the later division by the top defined when every value is zero;
        // such values then land on the baseline.
        QCOMPARE(miniLineTop({0.0, 0.0}), 1e-9);
        QCOMPARE(miniLinePoint(0, 0.0, 2, 1e-9, w, h).y(), 0.92 * h + 1);
        QCOMPARE(miniLineTop({std::nullopt}), 1.0);
        QCOMPARE(miniLinePoint(0, 5.0, 1, 5.0, w, h).x(), 0.0); // one value: steps never 0
    }

    void barGeometry()
    {
        // Shares are clamped to 0 to 1 and the fill never gets narrower than 3, so zero, negative
        // and NaN shares all give that minimum.
        QCOMPARE(miniBarFillWidth(0, 200), 3.0);
        QCOMPARE(miniBarFillWidth(-1, 200), 3.0);
        QCOMPARE(miniBarFillWidth(std::nan(""), 200), 3.0);
        QCOMPARE(miniBarFillWidth(2, 200), 200.0);
        QCOMPARE(miniBarFillWidth(0.25, 200), 50.0);

        using Widths = std::vector<std::optional<double>>;
        // The counts are cumulative, so each segment takes the difference from the one before: 2,
        // 5 - 2 = 3 and 11 - 5 = 6 of 40, over a width of 400.
        QCOMPARE(ranksBarSegmentWidths(2, 5, 11, 40, 400), (Widths{20.0, 30.0, 60.0}));
        QCOMPARE(ranksBarSegmentWidths(0, 0, 0, 0, 400), (Widths{std::nullopt, std::nullopt, std::nullopt}));
        // A total of 0 is treated as 1, giving 3 * 10 = 30. The second difference, 1 - 3, is
        // negative and gets no segment; the sum may exceed the bar's width.
        QCOMPARE(ranksBarSegmentWidths(3, 1, 4, 0, 10), (Widths{30.0, std::nullopt, 30.0}));
        // 1 of 1000 over 300 would be 0.3 wide, so a segment that isn't empty is raised to 2.
        QCOMPARE(ranksBarSegmentWidths(1, 1, 1, 1000, 300), (Widths{2.0, std::nullopt, std::nullopt}));
        QCOMPARE(ranksBarAccessibleText(2, 5, 11, 40), QStringLiteral("2 in the top 3, 5 in the top 10, 11 in the top 50 of 40 tracked"));
        QCOMPARE(tileRowFillers(1), 3);
        QCOMPARE(tileRowFillers(4), 0);
        // Fillers only complete a first row of four; six tiles give 0, not the 2 that would
        // complete a second row.
        QCOMPARE(tileRowFillers(6), 0);
    }

    void appNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("after colon") << "Studio: Photo Editor " << "Photo Editor";
        QTest::newRow("no colon") << "Photo Editor" << "Photo Editor";
        QTest::newRow("nothing after colon") << "Studio:" << "Studio:";
        // Whether anything follows the colon is decided before trimming, so blanks alone give an
        // empty name, unlike a bare colon, which keeps the whole name.
        QTest::newRow("only blanks after colon") << "Studio: \t" << "";
        QTest::newRow("first colon only") << "A: B: C" << "B: C";
        QTest::newRow("no-break space trimmed") << "A:\u00a0B\u00a0" << "B";
    }
    void appNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QCOMPARE(shortAppName(name), shortName);
    }

    void iconAddresses()
    {
        QVERIFY(!appIconUrl(std::nullopt));
        // Text that can't be parsed gives no value at all, so callers needn't check for an invalid
        // URL inside the optional.
        QVERIFY(!appIconUrl(QStringLiteral("http://exa mple.com/%zz")));
        QCOMPARE(appIconUrl(QStringLiteral("https://example.com/i.png")), std::optional(QUrl(QStringLiteral("https://example.com/i.png"))));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestPalette)
#include "tst_Palette.moc"

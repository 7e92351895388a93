/*
 * Draws the growth and trend charts with made-up data and saves each one as a PNG in light and
 * dark, for looking at by eye. The picture tests check only that an image was made and saved;
 * separate tests cover colour changes, heights and pointer hover. Fixtures describe how to make a
 * widget, and the free render function lays it out off screen, paints it and deletes it. The
 * appearance is a setting shared by all tests, so a test that depends on it sets it first.
 */
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/chart/GrowthMainCard.h"
#include "design/chart/GrowthTimeChart.h"
#include "design/chart/TrendChart.h"
#include "support/TestMain.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using namespace velmora;

namespace {

// A fixed start in UTC keeps the dates in the pictures the same on every run, and no clock change
// can make a day shorter or longer.
const QDateTime kStart(QDate(2026, 1, 5), QTime(0, 0), Qt::UTC);

// Makes a slow sine of 60% of the base with a rise over each seven days on top. With base 120 and
// phase 0, day 0 gives 120 and day 1 gives 120 + 14.3 + 6, rounded to 140. For a positive base the
// value before rounding never drops below 40% of it.
GrowthSeries wave(const QString &id, const QString &label, DynamicColor colour, int days, double base, double phase,
                  bool gaps = false)
{
    GrowthSeries s{id, label, std::nullopt, colour, {}};
    for (int d = 0; d < days; ++d) {
        std::optional<double> value = std::round(base + base * 0.6 * std::sin(d / 5.0 + phase) + (d % 7) * base * 0.05);
        // A gap keeps its date and loses only its value. Days 12 and 13 make a gap of two and day
        // 30 a gap of one, so a series needs at least 31 days to show both.
        if (gaps && (d == 12 || d == 13 || d == 30))
            value.reset();
        s.points.append({kStart.addDays(d), value});
    }
    return s;
}

// Holds a recipe and not a widget, so listing the fixtures creates no widgets. Each call of make
// returns a new widget that the caller has to take over; the render function does so.
struct Fixture
{
    QString name;
    std::function<QWidget *()> make;
    int width = 640;
};

// Renders a widget on the page colour the way a page shows it.
QImage render(QWidget *widget, int width)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    // The margins take 32 pixels, so a fixture 640 wide leaves 608 for the widget.
    layout->setContentsMargins(16, 16, 16, 16);
    // The layout makes the widget a child of the holder, so deleting the holder at the end frees
    // both.
    layout->addWidget(widget);
    // The width has to be fixed before the height is read, because the size hint may depend on it.
    // The holder is never shown, so the layout is activated by hand to place the widget before
    // painting.
    holder->setFixedWidth(width);
    holder->adjustSize();
    holder->resize(width, holder->sizeHint().height());
    layout->activate();
    QImage image(holder->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and DrawChildren alone leaves out the holder's own
    // background, so the page colour has to be filled in first.
    image.fill(RDColor::page.color());
    holder->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    delete holder;
    return image;
}

// The list is built anew on each call, and the render test picks a fixture by its index, so the
// order must not change from call to call.
QList<Fixture> fixtures()
{
    // Days 9 and 10 are neighbours: at 608 pixels for 42 days they lie about 14 pixels apart at
    // most, so their labels compete for room. Day 41 is the last day of the 42-day series, which
    // puts a label at the right edge.
    const QList<GrowthMarker> markers{{kStart.addDays(9), QStringLiteral("2.3")},
                                      {kStart.addDays(10), QStringLiteral("2.3.1")},
                                      {kStart.addDays(41), QStringLiteral("v3.0")}};
    // Returns a maker for the same three-series chart with a given hover time. The maker holds
    // copies of the markers and the time, because it runs after this function has returned.
    const auto stacked = [markers](std::optional<QDateTime> hover) {
        return [markers, hover]() -> QWidget * {
            GrowthChartInput in;
            in.series = {wave(QStringLiteral("search"), QStringLiteral("App Store search"), RDColor::accent, 42, 120, 0),
                         wave(QStringLiteral("browse"), QStringLiteral("Browse"), RDColor::good, 42, 60, 1.5),
                         wave(QStringLiteral("web"), QStringLiteral("Web referrer"), RDColor::warn, 42, 30, 3)};
            in.series[0].icon = QUrl(QStringLiteral("https://example.com/icon.png"));
            in.markers = markers;
            auto *chart = new GrowthTimeChart(in);
            chart->setHover(hover);
            return chart;
        };
    };
    QList<Fixture> list;
    list.append({QStringLiteral("growth-bars"), stacked(std::nullopt)});
    // The hover time lies an hour before the first point, and the hover-end fixture uses day 60,
    // well past the last point on day 41. Between them, day 10 falls exactly on a release marker.
    list.append({QStringLiteral("growth-bars-hover-start"), stacked(kStart.addSecs(-3600))});
    list.append({QStringLiteral("growth-bars-hover-release"), stacked(kStart.addDays(10))});
    list.append({QStringLiteral("growth-bars-hover-end"), stacked(kStart.addDays(60))});
    list.append({QStringLiteral("growth-line-gaps-compare"), [markers]() -> QWidget * {
                     GrowthChartInput in;
                     in.style = GrowthChartStyle::line;
                     in.series = {wave(QStringLiteral("rating"), QStringLiteral("Rating"), RDColor::accent, 42, 4.2,
                                       0, true)};
                     // Only the points are used, so the id, label and colour passed to wave don't
                     // matter here.
                     in.compare = wave(QStringLiteral("prev"), QString(), RDColor::muted, 42, 3.5, 2).points;
                     in.markers = markers;
                     in.height = 180;
                     in.format = [](double v) { return QString::number(v, 'f', 1); };
                     auto *chart = new GrowthTimeChart(in);
                     // Day 20 has a value, as the gaps are on days 12, 13 and 30.
                     chart->setHover(kStart.addDays(20));
                     return chart;
                 }});
    list.append({QStringLiteral("growth-lines-monthly"), []() -> QWidget * {
                     GrowthChartInput in;
                     in.style = GrowthChartStyle::line;
                     in.unit = chart::TimeUnit::month;
                     for (const auto &[id, colour, base] :
                          {std::tuple{QStringLiteral("a"), RDColor::accent, 4000.0},
                           std::tuple{QStringLiteral("b"), RDColor::bad, 2500.0}}) {
                         GrowthSeries s{id, QStringLiteral("App ") + id.toUpper(), std::nullopt, colour, {}};
                         // Fourteen months run past the end of the year. The values climb by 300 a
                         // month with a step that restarts every third month: series a has 5500 at
                         // month 2 and falls back to 4900 at month 3.
                         for (int m = 0; m < 14; ++m)
                             s.points.append({kStart.addMonths(m), base + 300.0 * m + (m % 3) * 450.0});
                         in.series.append(s);
                     }
                     in.seriesLabel = [](const GrowthSeries &s) -> QString { return s.label; };
                     auto *chart = new GrowthTimeChart(in);
                     chart->setHover(kStart.addMonths(7));
                     return chart;
                 }});
    list.append({QStringLiteral("growth-empty"), []() -> QWidget * { return new GrowthTimeChart(GrowthChartInput{}); }});
    // The full card: two series, one of them with a long name and the other with an icon, plus a
    // comparison line and release markers.
    list.append({QStringLiteral("growth-main-card"), [markers]() -> QWidget * {
                     GrowthMainCardInput in;
                     in.step = FunnelStep::downloads;
                     in.title = QStringLiteral("Downloads by source");
                     in.series = {wave(QStringLiteral("search"), QStringLiteral("App Store search with a long name"),
                                       RDColor::accent, 42, 120, 0),
                                  wave(QStringLiteral("browse"), QStringLiteral("Browse"), RDColor::good, 42, 60, 1.5)};
                     in.series[1].icon = QUrl(QStringLiteral("https://example.com/icon.png"));
                     in.compare = wave(QStringLiteral("prev"), QString(), RDColor::muted, 42, 170, 2).points;
                     in.compareLabel = QStringLiteral("Previous period");
                     in.markers = markers;
                     return new GrowthMainCard(in);
                 }});
    // The plain counterpart: one line over 90 days, without comparison or markers, in the colour
    // of its funnel step.
    list.append({QStringLiteral("growth-main-card-single"), []() -> QWidget * {
                     GrowthMainCardInput in;
                     in.step = FunnelStep::paying;
                     in.title = QStringLiteral("Paying customers");
                     in.style = GrowthChartStyle::line;
                     in.series = {wave(QStringLiteral("paying"), QStringLiteral("Paying"), funnelStepColor(FunnelStep::paying),
                                       90, 40, 0)};
                     in.height = 210;
                     return new GrowthMainCard(in);
                 }});
    list.append({QStringLiteral("growth-main-card-empty"), []() -> QWidget * {
                     GrowthMainCardInput in;
                     in.title = QStringLiteral("Downloads");
                     return new GrowthMainCard(in);
                 }});
    list.append({QStringLiteral("trend"), []() -> QWidget * {
                     TrendChartInput in;
                     // Thirty values fit the date labels below, as Dec 6 to Jan 4 is 30 days
                     // counting both ends. The labels are plain text, so a change to the number of
                     // days needs a change to them as well.
                     for (int d = 0; d < 30; ++d) {
                         in.before.append(900 + 200 * std::sin(d / 4.0));
                         in.now.append(1100 + 300 * std::sin(d / 5.0 + 1) + d * 12);
                     }
                     in.releases = {{4, QStringLiteral("2.3")}, {21, QStringLiteral("2.4")}};
                     in.color = RDColor::accent;
                     in.firstDate = QStringLiteral("Dec 6");
                     in.lastDate = QStringLiteral("Jan 4");
                     return new TrendChart(in);
                 }, 360});
    // Values below 1, no earlier period, no releases and no first date, in a chart only 80 high.
    list.append({QStringLiteral("trend-small-no-before"), []() -> QWidget * {
                     TrendChartInput in;
                     in.now = {0.2, 0.4, 0.1, 0.9, 0.6};
                     in.color = RDColor::good;
                     in.height = 80;
                     in.lastDate = QStringLiteral("Yesterday");
                     return new TrendChart(in);
                 }, 300});
    // Holds a single value, which is too little to draw a line between points.
    list.append({QStringLiteral("trend-empty"), []() -> QWidget * {
                     TrendChartInput in;
                     in.now = {5};
                     in.firstDate = QStringLiteral("Mar 1");
                     return new TrendChart(in);
                 }, 300});
    return list;
}

} // namespace

class TestChartGallery : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other tests. Fonts and locale are set here so that text and number
    // formats in the pictures don't follow the machine's own settings.
    void initTestCase()
    {
        installDesignFonts();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_dir = QString::fromLocal8Bit(qgetenv("VELMORA_GALLERY_DIR"));
        // An unset variable reads as empty and leads to a folder in the temp directory. The charts
        // subfolder is added in both cases, so a setting of /tmp/out saves into /tmp/out/charts.
        if (m_dir.isEmpty())
            m_dir = QDir::temp().filePath(QStringLiteral("velmora-gallery"));
        m_dir = QDir(m_dir).filePath(QStringLiteral("charts"));
        // mkpath also succeeds when the folder is already there, so a repeated run passes and
        // writes to the same place. If it fails, QtTest skips the other tests.
        QVERIFY(QDir().mkpath(m_dir));
    }

    // The last picture rows and the colour test leave the dark appearance on, so light is put back
    // at the end.
    void cleanupTestCase() { setDarkAppearance(false); }

    // Gives each fixture two rows, so 13 fixtures make 26 pictures. A row carries the index
    // instead of the Fixture itself, and the row names match the PNG names, such as
    // growth-bars-dark.
    void render_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("dark");
        const QList<Fixture> all = fixtures();
        for (qsizetype i = 0; i < all.size(); ++i)
            for (const bool dark : {false, true})
                QTest::newRow(qPrintable(all.at(i).name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light"))))
                    << int(i) << dark;
    }
    void render()
    {
        QFETCH(int, index);
        QFETCH(bool, dark);
        // Set before the widget is made, so that both its construction and its painting happen in
        // the wanted appearance.
        setDarkAppearance(dark);
        const Fixture fixture = fixtures().at(index);
        // The leading colons are needed: inside this class the name render means the test slot,
        // which hides the free function.
        const QImage image = ::render(fixture.make(), fixture.width);
        QVERIFY(!image.isNull());
        const QString name = fixture.name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
        QVERIFY(image.save(QDir(m_dir).filePath(name)));
    }

    void darkAndLightDiffer()
    {
        // Colours are resolved while painting, so the same widget repaints in the other appearance.
        GrowthChartInput in;
        in.series = {wave(QStringLiteral("a"), QStringLiteral("A"), RDColor::accent, 20, 50, 0)};
        GrowthTimeChart chart(in);
        // Data and size stay the same for both grabs, so a difference between the images can come
        // only from the appearance.
        chart.resize(400, 200);
        setDarkAppearance(false);
        const QImage light = chart.grab().toImage();
        setDarkAppearance(true);
        const QImage dark = chart.grab().toImage();
        QVERIFY(light != dark);
    }

    // Without series the chart is 60 high whatever height the input asks for, here 300. Setting an
    // input with data must bring the asked height back on the existing widget. A trend chart
    // without data shrinks to 1.
    void emptyStateHeight()
    {
        GrowthChartInput in;
        in.height = 300;
        GrowthTimeChart chart(in);
        QCOMPARE(chart.height(), 60);
        in.series = {wave(QStringLiteral("a"), QStringLiteral("A"), RDColor::accent, 3, 5, 0)};
        chart.setInput(in);
        QCOMPARE(chart.height(), 300);
        TrendChart trend(TrendChartInput{});
        QCOMPARE(trend.height(), 1);
    }

    void pointerHoverAndLeave()
    {
        GrowthChartInput in;
        in.series = {wave(QStringLiteral("a"), QStringLiteral("A"), RDColor::accent, 10, 5, 0)};
        GrowthTimeChart chart(in);
        chart.resize(400, 200);
        chart.show();
        // The pointer move needs a window that is really on screen, so the test waits for that
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // The pointer goes to the last pixel column of a chart 400 wide. The series ends on day 9,
        // so the hover time must be later than day 8; the check leaves room for where exactly the
        // plot area ends.
        QTest::mouseMove(&chart, QPoint(399, 100));
        // The move may arrive through the event loop, so this check is tried again until it holds
        // or times out. The leave event below is delivered directly by sendEvent, which is why a
        // plain check is enough there.
        QTRY_VERIFY(chart.hover().has_value());
        QVERIFY(*chart.hover() > kStart.addDays(8));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&chart, &leave);
        QVERIFY(!chart.hover());
    }

private:
    // Set once by initTestCase and only read by the picture rows afterwards.
    QString m_dir;
};

VELMORA_TEST_MAIN(TestChartGallery)
#include "tst_ChartGallery.moc"

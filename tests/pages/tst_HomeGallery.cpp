/*
 * Draws the home page's overview components in light and dark and saves each picture to the
 * gallery, so most of what it shows is judged by eye. The checks in code cover the sample JSON
 * decoding to the expected shape and the over-time charts reacting to the pointer. A test switches
 * the appearance first, then decodes its sample, builds the widgets and puts them on a HomeStage,
 * which fits its height to them. The picture's name ends in what test::useAppearance returns.
 * Light appearance and the C locale are restored after each row.
 */
#include "design/Palette.h"
#include "pages/shared/overview/LifetimeView.h"
#include "pages/shared/overview/MilestonesCard.h"
#include "pages/shared/overview/OverTimeTile.h"
#include "pages/shared/overview/StepMonthsView.h"
#include "support/Gallery.h"
#include "support/HomeSamples.h"
#include "support/TestMain.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::overview;

namespace {

// A window on the page background holding one component, as a page would place it.
class HomeStage final : public QWidget
{
public:
    // Adding the content to the layout makes it a child of the stage, so it is deleted together
    // with the stage.
    HomeStage(QWidget *content, int width)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(content);
        layout->addStretch(1);
        // The width comes first and the 10 is a placeholder height. The real height is asked for
        // at this width, since wrapped content grows taller as it gets narrower, and it is never
        // less than 40.
        resize(width, 10);
        const int height = layout->hasHeightForWidth() ? layout->heightForWidth(width) : layout->sizeHint().height();
        resize(width, std::max(40, height));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), RDColor::page.color());
    }
};

// Takes the first withData apps, which must be 0 to 3, and with waiting adds a fourth whose
// figures are all zero. A sample that does not decode gives an empty list, which lifetime()
// notices by its size check.
QList<LifetimeEntry> entries(int withData, bool waiting)
{
    const QList<test::SampleLifetimeApp> apps{
        {QStringLiteral("a1"), QStringLiteral("Quenwick: Fieldnotes"), {}, 412, 24, 0.45},
        {QStringLiteral("a2"), QStringLiteral("Trailbook"), {}, 200, 40, 0.1},
        {QStringLiteral("a3"), QStringLiteral("Pocket Field Guide"), {}, 45, 6, 1.2},
    };
    QList<test::SampleLifetimeApp> chosen = apps.first(withData);
    if (waiting)
        chosen.append({QStringLiteral("a4"), QStringLiteral("Campfire Notes"), {}, 0, 0, 0});
    const auto decoded = decodeJson<QList<LifetimeEntry>>(QJsonValue(test::lifetimeSample(chosen, QDate(2026, 3, 14))));
    return decoded ? *decoded : QList<LifetimeEntry>{};
}

// The stage is local, so the content is gone when this returns and a caller must not touch it
// again. Setting the appearance once more changes nothing; the call is here for the name ending it
// returns.
void render(QWidget *content, int width, const QString &name, bool dark)
{
    HomeStage stage(content, width);
    stage.show();
    test::saveToGallery(stage, name + test::useAppearance(dark));
}

} // namespace

class tst_HomeGallery : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup()
    {
        test::useAppearance(false);
        QLocale::setDefault(QLocale::c());
    }

    void stepMonths_data() { test::addAppearanceRows(); }
    void stepMonths()
    {
        QFETCH(bool, dark);
        test::useAppearance(dark);
        const auto months = decodeJson<overview::Funnel::Months>(QJsonValue(test::funnelMonthsSample(QDate(2026, 3, 14), 12)));
        // Both steps are read by index below, so the count is checked before that.
        QVERIFY(months && months->steps.size() == 2);
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->addWidget(new StepMonthsView(months->steps.at(0), false));
        layout->addWidget(new StepMonthsView(months->steps.at(1), true));
        render(column, 400, QStringLiteral("home-step-months"), dark);
    }

    void overTime_data() { test::addAppearanceRows(); }
    void overTime()
    {
        QFETCH(bool, dark);
        test::useAppearance(dark);
        const auto series = decodeJson<FunnelSeries>(QJsonValue(test::funnelSeriesSample(QDate(2026, 1, 1), 120)));
        QVERIFY(series);
        const auto metrics = OverTimeModel::metrics(*series, QStringLiteral("2026-03-31"), OverviewPeriod::month, true, true);
        QVERIFY(metrics);
        auto *grid = new FunnelOverTimeGrid(metrics->counts, metrics->rates);
        HomeStage stage(grid, 960);
        stage.show();
        // Handles the events that showing the window left behind, so the charts have their size
        // before the pointer position is worked out from it.
        QCoreApplication::processEvents();
        // The pointer over the impressions tile and over a rate with many points.
        for (OverTimeTile *tile : grid->tiles()) {
            if (tile->metric().id != QLatin1String("seen") && tile->metric().id != QLatin1String("page"))
                continue;
            OverTimeChart *chart = tile->chart();
            const QPointF at(chart->width() * 0.4, chart->height() / 2.0);
            // The move goes straight to the chart, 40% across and halfway down, so the picture
            // does not depend on where the real pointer is.
            QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(chart, &move);
            QVERIFY(chart->hovered());
        }
        test::saveToGallery(stage, QStringLiteral("home-over-time") + test::useAppearance(dark));
    }

    void lifetime_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("apps");
        for (const int apps : {1, 3}) {
            QTest::addRow("%d app(s), light", apps) << false << apps;
            QTest::addRow("%d app(s), dark", apps) << true << apps;
        }
    }
    void lifetime()
    {
        QFETCH(bool, dark);
        QFETCH(int, apps);
        test::useAppearance(dark);
        // Only the larger case has an app still waiting for data: 3 apps give 4 entries, 1 app
        // gives 1.
        const QList<LifetimeEntry> list = entries(apps, apps > 1);
        QCOMPARE(list.size(), apps > 1 ? apps + 1 : apps);
        render(new LifetimeView(list, {}), 1120, QStringLiteral("home-lifetime-%1").arg(apps), dark);
        auto *card = new MilestonesCard(list, {});
        render(card, 900, QStringLiteral("home-milestones-card-%1").arg(apps), dark);
    }
};

VELMORA_TEST_MAIN(tst_HomeGallery)
#include "tst_HomeGallery.moc"

/*
 * Renders the overview page and its smaller parts from sample replies and passes each picture to
 * saveToGallery, once for each appearance row. The page test loads a fixture and waits for a
 * settled state before it takes the shot, while the details test decodes the sample body itself
 * and builds single widgets from it. The checks only ensure that there is something to draw; the
 * look itself is not compared.
 */
#include "OverviewFixture.h"
#include "design/Fonts.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/overview/FunnelDetails.h"
#include "pages/shared/overview/MoneyRow.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/shared/overview/YesterdayRow.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora;
using namespace velmora::test;
using allappsoverview::OverviewState;

namespace {

// Empty if decoding fails or the payload has no home part, so a caller must check it first. The
// data is returned as its own object, because the payload ends with this function.
std::optional<overview::OverviewData> sampleData()
{
    const auto payload = overview::decodeOverview(overviewSampleBody(), DashboardPeriod::Month);
    return payload && payload->home() ? std::optional<overview::OverviewData>(*payload->home()) : std::nullopt;
}

} // namespace

class TestOverviewGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fonts come before any widget, since text widths and size hints depend on them.
    void initTestCase() { installDesignFonts(); }

    void page_data() { addAppearanceRows(); }
    void page()
    {
        QFETCH(bool, dark);
        // The suffix ends every picture's name and keeps the appearances apart.
        const QString suffix = useAppearance(dark);
        OverviewFixture f;
        f.replies.insert("month", FakeReply::json(overviewSampleBody()));
        f.replies.insert("all", FakeReply::json(lifetimeSampleBody()));
        QVERIFY(f.loadApps());
        for (auto period : { OverviewPeriod::week, OverviewPeriod::month, OverviewPeriod::all }) {
            auto section = f.page(period);
            section->resize(1180, 1100);
            section->show();
            // Loading is asynchronous, and a page may settle in either of two states, so both end
            // the wait.
            QVERIFY(QTest::qWaitFor([&] {
                return section->state() == OverviewState::ready || section->state() == OverviewState::sinceLaunch;
            }, 10000));
            // As tall as the page, as the window's scroll area would let it be.
            QWidget *shot = onPage(section.release());
            shot->resize(1220, 1140);
            shot->show();
            // Lets the layout settle first, because the size hint read next depends on it. The
            // height then only grows: a hint of 1500 gives 1500, one of 900 keeps 1140.
            QCoreApplication::processEvents();
            shot->resize(1220, std::max(1140, shot->sizeHint().height()));
            saveToGallery(*shot, QStringLiteral("overview-") + overviewPeriodRawValue(period) + suffix);
            // The section was released from its unique_ptr above, so the shot is deleted by hand
            // before the next period.
            delete shot;
        }
    }

    void details_data() { addAppearanceRows(); }
    void details()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        const auto data = sampleData();
        QVERIFY(data && data->home && data->home->funnel);
        // No page views are passed, so impressions lead straight to downloads.
        const auto model = overview::buildFunnelModel(*data->home->funnel, data->funnel->all, data->funnel->apps, std::nullopt,
                                                      {}, std::nullopt, {});
        const auto *seen = model.row(FunnelStep::impressions);
        QVERIFY(seen && !model.chips.isEmpty());
        std::unique_ptr<QWidget> stage(onPage(new overview::StageDetail(*seen, {})));
        stage->show();
        saveToGallery(*stage, QStringLiteral("overview-stage-detail") + suffix);
        // The apps' names as the funnel view hands them to its details.
        QHash<QString, QString> names;
        for (const auto &app : model.apps)
            names.insert(app.id, app.name);
        // The chip detail is drawn for a chip with a service step, so the first such chip is
        // picked and the test fails if the sample has none.
        const auto withStep = std::find_if(model.chips.cbegin(), model.chips.cend(), [](const auto &c) { return c.serverStep.has_value(); });
        QVERIFY(withStep != model.chips.cend());
        std::unique_ptr<QWidget> chip(onPage(new overview::ChipDetail(*withStep, names, {}, [](const QString &, AppSection) { })));
        chip->show();
        saveToGallery(*chip, QStringLiteral("overview-chip-detail") + suffix);
        // Index 1 needs at least two days in the sample.
        const auto days = overview::glanceDays(data->days, data->yesterday);
        std::unique_ptr<QWidget> detail(onPage(new overview::YesterdayDetail(days.at(1), names)));
        detail->show();
        saveToGallery(*detail, QStringLiteral("overview-yesterday-detail") + suffix);

        std::unique_ptr<QWidget> moneyShot(onPage(new overview::MoneyRow(*data->money, OverviewPeriod::month)));
        moneyShot->resize(1040, 180);
        moneyShot->show();
        // onPage returns the surrounding page, so the row has to be looked up inside it.
        auto *row = moneyShot->findChild<overview::MoneyRow *>();
        // The chart gets its real width only once the layout has run; half of it puts the hover in
        // the middle.
        QCoreApplication::processEvents();
        row->chart()->hoverAt(row->chart()->width() * 0.5);
        saveToGallery(*moneyShot, QStringLiteral("overview-money-hover") + suffix);

        auto *marks = new QWidget;
        auto *line = new QHBoxLayout(marks);
        line->addWidget(new overview::AllAppsIcon({ std::nullopt, std::nullopt }, 28));
        line->addWidget(new overview::AllAppsIcon({ std::nullopt, std::nullopt }, 56));
        auto *spark = new overview::MiniSpark({ 3, 5, 4, 8, 6, 9 }, RDColor::accent);
        spark->setFixedSize(80, 24);
        line->addWidget(spark);
        line->addWidget(new overview::StillChangingIcon(14));
        // Takes up the spare width so that the marks keep their sizes at the left.
        line->addStretch(1);
        std::unique_ptr<QWidget> marksShot(onPage(marks));
        marksShot->resize(260, 70);
        marksShot->show();
        saveToGallery(*marksShot, QStringLiteral("overview-marks") + suffix);
    }
};

VELMORA_TEST_MAIN(TestOverviewGallery)
#include "tst_OverviewGallery.moc"

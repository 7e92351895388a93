/*
 * Renders the marketing views from one sample payload at fixed widths and saves each picture to
 * the gallery, once per appearance. Each view is wrapped in a GalleryPage, which galleryShot
 * shows, sizes and saves. Each page has its own block, so it is destroyed together with its view
 * before the next one is built. A few checks on the way pin the initially picked event and the
 * chart's hover tooltip.
 */
#include "design/Palette.h"
#include "pages/posts/CampaignImpact.h"
#include "pages/posts/EventDetail.h"
#include "pages/posts/Growth.h"
#include "pages/posts/GrowthChart.h"
#include "pages/posts/PostsTable.h"
#include "MarketingViewFixture.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::posts;

namespace mktgallery {

// The page background around one view, as the window shows it.
class GalleryPage final : public QWidget
{
public:
    // The page becomes the view's parent and so deletes it, which lets the test create views with
    // plain new. The stretch takes the spare height, so a short view stays at the top.
    explicit GalleryPage(QWidget *view)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 20);
        view->setParent(this);
        layout->addWidget(view);
        layout->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), RDColor::page.color());
    }
};

void galleryShot(GalleryPage &page, int width, const QString &name)
{
    page.resize(width, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // A new size can cause another layout pass, so the height is worked out again over three
    // turns. heightForWidth() is -1 when height does not depend on width, and the size hint is
    // used then; 300 is the floor, so a height of 180 becomes 300.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        page.resize(width, std::max(300, page.heightForWidth(width) > 0 ? page.heightForWidth(width) : page.sizeHint().height()));
    }
    test::saveToGallery(page, name);
}

} // namespace mktgallery

using namespace mktgallery;

class tst_MarketingGallery : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the locale so that numbers and dates do not follow the machine's settings.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void views_data() { test::addAppearanceRows(); }

    void views()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        const Payload sample = test::mktGallerySample();

        {
            auto *card = new CampaignImpact(sample.campaigns);
            GalleryPage page(card);
            galleryShot(page, 1000, QStringLiteral("marketing-events") + suffix);
            // Nothing was clicked, so this is the card's own initial choice.
            QCOMPARE(card->pickedEventId(), std::optional<QString>(QStringLiteral("e1")));
        }
        {
            auto *detail = new EventDetail({ sample.campaigns.events.at(3), sample.campaigns.crowding });
            GalleryPage page(detail);
            galleryShot(page, 640, QStringLiteral("marketing-event-detail") + suffix);
        }
        {
            auto *growth = new Growth(sample.growth, QStringLiteral("2026-02-01"), QStringLiteral("2026-03-20"));
            // Pins today to the day after the range ends, so the picture does not follow the
            // clock.
            growth->setToday(QDate(2026, 3, 21));
            GalleryPage page(growth);
            galleryShot(page, 1100, QStringLiteral("marketing-growth") + suffix);
            GrowthChart *chart = growth->chart();
            QVERIFY(chart);
            QWidget *plot = chart->barPlot();
            // The day's position is measured in the chart, but the event goes to the plot, so the
            // plot's offset comes off: 500 in the chart with the plot at 48 gives 452.
            const QPointF at(chart->dayX(QDate(2026, 3, 12)) - plot->x(), 120);
            QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            // sendEvent() delivers before it returns, so the tooltip can be checked at once.
            QCoreApplication::sendEvent(plot, &move);
            QVERIFY(chart->tooltip());
            test::saveToGallery(page, QStringLiteral("marketing-growth-hover") + suffix);
        }
        {
            auto *table = new PostsTable(sample.growth.posts, QStringLiteral("2026-02-01"), QStringLiteral("2026-03-20"), sample.growth.impact);
            GalleryPage page(table);
            galleryShot(page, 760, QStringLiteral("marketing-posts-narrow") + suffix);
        }
    }
};

VELMORA_TEST_MAIN(tst_MarketingGallery)
#include "tst_MarketingGallery.moc"

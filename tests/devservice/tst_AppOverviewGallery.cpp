/*
 * Draws an own app's overview body for the week, year and all periods, each in light and dark,
 * checks which blocks it shows and saves a picture of every combination. The data does not come
 * over HTTP: the service's view function is called directly, its JSON is serialised to bytes and
 * the client's decodeJson reads them back. A shape the client cannot decode therefore fails the
 * row before anything is drawn.
 */
#include "DemoState.h"
#include "pages/appoverview/AppOverviewBody.h"
#include "support/Gallery.h"
#include "support/TestMain.h"
#include "views/Views.h"

#include <QJsonDocument>
#include <QScrollArea>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// One own app's overview as the development service sends it for a period.
std::optional<overview::AppOverviewData> sampleOverview(const QString &period, TrackedApp &app)
{
    const QString base = QStringLiteral("http://127.0.0.1:3000");
    const dev::DemoState state(base);
    // The view gets a fixed day rather than today's date. The query string carries only the
    // period, as in "period=week".
    dev::views::ViewContext context { QDate(2026, 6, 15), base, state.snapshot(), QUrlQuery(QStringLiteral("period=") + period) };
    for (const dev::TrackedDemoApp &demo : context.account.apps) {
        if (demo.competitor)
            continue;
        // Points into context's own copy of the account, so the view has to run while context is
        // alive.
        context.app = &demo;
        app = TrackedApp { demo.id, demo.app.name };
        const QByteArray bytes = QJsonDocument(dev::views::appViews().value(QStringLiteral("overview"))(context)).toJson();
        auto decoded = decodeJson<overview::AppOverviewData>(bytes);
        return decoded ? std::optional(std::move(*decoded)) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

class tst_AppOverviewGallery : public QObject
{
    Q_OBJECT

private slots:
    void body_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("period");
        for (const char *period : { "week", "year", "all" }) {
            QTest::addRow("%s-light", period) << false << QString::fromLatin1(period);
            QTest::addRow("%s-dark", period) << true << QString::fromLatin1(period);
        }
    }
    void body()
    {
        QFETCH(bool, dark);
        QFETCH(QString, period);
        const QString suffix = useAppearance(dark);
        TrackedApp app;
        auto data = sampleOverview(period, app);
        QVERIFY(data);
        const auto chosen = overviewPeriodFromRaw(period);
        QVERIFY(chosen);
        appoverview::AppOverviewBody body(PageContext {}, app, std::move(*data), *chosen);
        body.resize(900, body.sizeHint().height());
        // The first resize fixes the width at 900; the height is then taken for that width. A
        // widget without height-for-width reports -1, and the size hint is used instead.
        body.resize(900, body.heightForWidth(900) > 0 ? body.heightForWidth(900) : body.sizeHint().height());
        const QStringList blocks = body.blockNames();
        for (const char *always : { "day", "funnel", "money", "whatMoved", "footer" })
            QVERIFY2(blocks.contains(QLatin1String(always)), always);
        // Compares presence with the period, so absence is checked too: the year rows must show
        // neither nextAction nor milestones.
        QCOMPARE(blocks.contains(QStringLiteral("nextAction")), period == QLatin1String("week"));
        QCOMPARE(blocks.contains(QStringLiteral("milestones")), period == QLatin1String("all"));
        saveToGallery(body, QStringLiteral("app-overview-") + period + suffix);
    }
};

VELMORA_TEST_MAIN(tst_AppOverviewGallery)
#include "tst_AppOverviewGallery.moc"

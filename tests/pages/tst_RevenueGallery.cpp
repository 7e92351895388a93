#include "pages/revenue/RevenueContent.h"
#include "RevenueFixture.h"
#include "support/FixtureLoader.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::revenue;

namespace {

RevenueData payload(const QJsonObject &json)
{
    return test::loadFixture<RevenueData>(QJsonValue(json));
}

} // namespace

class tst_RevenueGallery : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void page_data() { test::addAppearanceRows(); }

    void page()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        const QList<TrackedApp> apps { test::trackedApp("a1", "Focus: Deep Work Timer"), test::trackedApp("a2", "Notes") };
        QJsonObject second = test::revenuePayload();
        second.insert(QStringLiteral("homeCountry"), QStringLiteral("de"));

        for (int count : { 1, 2 }) {
            QHash<QString, RevenueData> payloads { { QStringLiteral("a1"), payload(test::revenuePayload()) },
                                                   { QStringLiteral("a2"), payload(second) } };
            const RevenuePage page = *revenuePage(apps.mid(0, count), payloads);
            RevenueContent content([] {});
            content.setInput({ page, OverviewPeriod::month, std::nullopt });
            content.resize(1180, 400);
            content.resize(1180, content.sizeHint().height());
            content.show();
            QVERIFY(QTest::qWaitForWindowExposed(&content));
            test::saveToGallery(content, QStringLiteral("revenue-%1-app%2").arg(count).arg(suffix));
        }
    }
};

VELMORA_TEST_MAIN(tst_RevenueGallery)
#include "tst_RevenueGallery.moc"

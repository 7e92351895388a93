/*
 * Renders the competitors page and its sheets into gallery images, once for each appearance row.
 * One test captures the section for one app, for all own apps and for an own app without
 * competitors. The other walks the add sheet through its suggestions, results, country picker and
 * link preview, then captures the settings sheet for an own app and a rival. Replies are scripted
 * up front, and a state that depends on a reply is waited for in the sheet's model before it is
 * saved. The images are not compared with anything here; the checks cover loading and waiting.
 */
#include "CompetitorsFixtures.h"
#include "pages/competitors/AddAppSheet.h"
#include "pages/competitors/AppSettingsSheet.h"
#include "pages/competitors/CompetitorsSection.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QTest>

using namespace velmora;
using namespace velmora::competitors;
using namespace velmora::test;

namespace {

// Builds one store entry by joining raw JSON text. Nothing is escaped, so name and category must
// hold no quotes or backslashes.
QByteArray galleryResult(qint64 id, const char *name, const char *category)
{
    return R"({"trackId":)" + QByteArray::number(id) + R"(,"trackName":")" + name + R"(","sellerName":"Quen Labs","averageUserRating":4.5,)"
           + R"("userRatingCount":120,"primaryGenreName":")" + category + R"(","formattedPrice":"Free",)"
           + R"("supportedDevices":["iPhone15-iPhone15","iPadAir5-iPadAir5"],"screenshotUrls":["http://127.0.0.1:1/a.png","http://127.0.0.1:1/b.png",)"
           + R"("http://127.0.0.1:1/c.png","http://127.0.0.1:1/d.png","http://127.0.0.1:1/e.png"]})";
}

void scriptGalleryStore(CompetitorsFixture &f)
{
    // The entries are joined without outer brackets; the reply below adds them, and its
    // resultCount of 3 has to follow the number of entries here.
    const QByteArray results = galleryResult(555, "Fit Coach", "Health & Fitness") + "," + galleryResult(100, "Fit Pro", "Health & Fitness") + ","
                               + galleryResult(556, "Fitness Journal with a rather long name that has to be cut", "Lifestyle");
    f.appStore.server().on("GET", "/search", FakeReply::json(R"({"resultCount":3,"results":[)" + results + "]}"));
    f.appStore.onLookup(FakeReply::json(R"({"resultCount":1,"results":[)" + galleryResult(123456, "Linked Tracker", "Health & Fitness") + "]}"));
    // The suggestions carry less and less data: 7 has a developer, shared keywords and an average
    // rank, 8 has shared keywords, 9 just a name. One image thus covers rows with missing fields.
    f.answerActions({ { QStringLiteral("suggestedCompetitors"),
                        FakeReply::json(R"({"data":[{"appStoreId":7,"name":"Habit Hero","developer":"Hero Labs","sharedKeywords":7,"avgRank":12.5},
                                                     {"appStoreId":8,"name":"Streaks Daily","sharedKeywords":3},{"appStoreId":9,"name":"Plain One"}]})") } });
}

} // namespace

class TestCompetitorsGallery final : public QObject
{
    Q_OBJECT

private slots:
    void page_data() { addAppearanceRows(); }
    void page()
    {
        QFETCH(bool, dark);
        // The appearance is set before any widget is built, and the suffix keeps the images of
        // different rows apart.
        const QString suffix = useAppearance(dark);
        {
            // The inner block ends this fixture before the one for the empty page is created.
            CompetitorsFixture f;
            QVERIFY(f.load());
            for (const bool all : { false, true }) {
                PageTarget target;
                target.section = AppSection::competitors;
                target.allApps = all;
                target.apps = all ? f.store->ownApps() : QList<TrackedApp> { *f.store->app(QStringLiteral("a")) };
                PageFeed feed;
                feed.ownApps = f.store->ownApps();
                CompetitorsSection page(f.context(), target, feed);
                page.resize(1100, page.sizeHint().height() + 200);
                page.show();
                saveToGallery(page, (all ? QStringLiteral("competitors-all-apps") : QStringLiteral("competitors-one-app")) + suffix);
            }
        }
        CompetitorsFixture empty(R"({"apps":[{"id":"a","name":"Fit","app_store_id":1,"country":"us","is_competitor":false}]})");
        QVERIFY(empty.load());
        PageTarget target;
        target.section = AppSection::competitors;
        target.apps = empty.store->ownApps();
        CompetitorsSection page(empty.context(), target, PageFeed {});
        page.resize(900, 420);
        page.show();
        saveToGallery(page, QStringLiteral("competitors-empty") + suffix);
    }

    void sheets_data() { addAppearanceRows(); }
    void sheets()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        // Declared before the sheets, so it is destroyed after them: they are all built on its
        // context and store.
        CompetitorsFixture f;
        QVERIFY(f.load());
        scriptGalleryStore(f);

        AddAppSheet suggestions(f.context(), AddAppKind::competitorOf(*f.store->app(QStringLiteral("a"))));
        suggestions.show();
        QVERIFY(QTest::qWaitFor([&] { return !suggestions.model()->suggested().isEmpty(); }, 5000));
        // 7 is the App Store id of the first scripted suggestion, so the image shows that row
        // picked.
        suggestions.model()->pickRow(7);
        QTest::qWait(20);
        saveToGallery(suggestions, QStringLiteral("add-competitor-suggestions") + suffix);

        // Two recent storefronts, the first of them the sheet's: the picker shows a picked row.
        f.settings.setValue(SettingKey::addAppRecentCountries, QStringList { QStringLiteral("us"), QStringLiteral("de") });
        AddAppSheet results(f.context(), AddAppKind::ownApp());
        results.show();
        results.field()->setText(QStringLiteral("fit"));
        f.fireTimers();
        QVERIFY(QTest::qWaitFor([&] { return !results.model()->hits().isEmpty(); }, 5000));
        saveToGallery(results, QStringLiteral("add-app-results") + suffix);
        results.setCountryMenuOpen(true);
        saveToGallery(results, QStringLiteral("add-app-country-picker") + suffix);
        results.setCountryMenuOpen(false);

        AddAppSheet preview(f.context(), AddAppKind::ownApp());
        preview.show();
        // The id in this link, 123456, is the one the scripted lookup answers with.
        preview.field()->setText(QStringLiteral("https://apps.apple.com/us/app/linked/id123456"));
        f.fireTimers();
        QVERIFY(QTest::qWaitFor([&] { return preview.model()->preview().has_value(); }, 5000));
        saveToGallery(preview, QStringLiteral("add-app-preview") + suffix);

        AppSettingsSheet own(f.context(), *f.store->app(QStringLiteral("a")), [] { }, nullptr);
        own.show();
        saveToGallery(own, QStringLiteral("app-settings-own") + suffix);
        AppSettingsSheet rival(f.context(), *f.store->app(QStringLiteral("r1")), [] { }, nullptr);
        rival.show();
        saveToGallery(rival, QStringLiteral("app-settings-competitor") + suffix);
    }
};

// The Q_OBJECT class is declared in this .cpp, so its moc output has to be included by hand after
// it.
VELMORA_TEST_MAIN(TestCompetitorsGallery)
#include "tst_CompetitorsGallery.moc"

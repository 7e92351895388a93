/*
 * Draws the recommendations page in each appearance and saves the pictures: one app with its stale
 * notice, one app without angles, and the cards of all apps. Each picture is taken at a fixed
 * width and at the height its content asks for, with a suffix for the appearance in its name.
 */
#include "pages/recommendations/ListingAllApps.h"
#include "pages/recommendations/RecommendationsContent.h"
#include "RecommendationsFixture.h"
#include "RecommendationsStore.h"
#include "support/FixtureLoader.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QTest>

using namespace velmora;
using namespace velmora::recommendations;
using namespace velmora::test;

namespace {

RecommendationsPayload recGalleryPayload(const std::function<void(QJsonObject &)> &edit = {})
{
    QJsonObject json = recommendationsFixture();
    // The default argument is an empty function, and calling one would throw.
    if (edit)
        edit(json);
    return loadFixture<RecommendationsPayload>(recommendationsBytes(json));
}

void recGallerySave(QWidget &widget, const QString &name)
{
    // The width is set and the widget shown first, and the wait lets the layout settle. The height
    // hint is read only then, because wrapped text needs a different height at each width.
    widget.resize(1100, 400);
    widget.show();
    QTest::qWait(50);
    widget.resize(1100, widget.sizeHint().height());
    saveToGallery(widget, name);
}

} // namespace

class tst_RecommendationsGallery final : public QObject
{
    Q_OBJECT

private slots:
    // Fixes how dates and numbers are written, so the pictures do not depend on the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void pages_data() { addAppearanceRows(); }

    void pages()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        RecommendationsStore fake;
        fake.server().onPrefix("GET", "/api/v1/mac/apps/", [](const RecordedRequest &) {
            return FakeReply::json(R"({"keywordsStale":{"version":"3.2","liveOn":"2026-11-20","savedOn":"2026-09-02"}})");
        });
        {
            RecommendationsContent content(fake.store.get());
            content.setData(QStringLiteral("a1"), recGalleryPayload());
            content.resize(1100, 400);
            content.show();
            // The notice comes with the metadata reply, after the content is shown; saving earlier
            // would leave it out.
            QTRY_VERIFY(content.stale());
            recGallerySave(content, QStringLiteral("listing-1-app") + suffix);
        }
        {
            RecommendationsContent content(nullptr);
            content.setData(QStringLiteral("a1"), recGalleryPayload([](QJsonObject &json) { json.insert(QStringLiteral("angles"), QJsonArray()); }));
            recGallerySave(content, QStringLiteral("listing-no-angles") + suffix);
        }
        {
            const RecommendationsPayload keeps = recGalleryPayload([](QJsonObject &json) {
                // Keeps only the third angle, the one that changes nothing, so this app has no
                // change to make.
                json.insert(QStringLiteral("angles"), QJsonArray{json.value(QStringLiteral("angles")).toArray().at(2)});
                json.remove(QStringLiteral("ranksCheckedAt"));
            });
            ListingAllApps all({{trackedApp("a1", "Habitly: Goals"), keeps}, {trackedApp("a2", "Focusly: Deep Work Timer"), recGalleryPayload()},
                                {trackedApp("a3", "Tides"), recGalleryPayload([](QJsonObject &json) { json.insert(QStringLiteral("angles"), QJsonArray()); })}},
                               {});
            recGallerySave(all, QStringLiteral("listing-all-apps") + suffix);
        }
    }
};

VELMORA_TEST_MAIN(tst_RecommendationsGallery)
#include "tst_RecommendationsGallery.moc"

// The Releases pages on the development service's sample: the first own app, one of its competitors
// (its timeline) and two own apps together, in light and dark.
#include "DevService.h"
#include "pages/PageRegistry.h"
#include "pages/releases/ReleasesAllApps.h"
#include "pages/releases/ReleasesSection.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/EventLoopWait.h"
#include "support/Gallery.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace releases_gallery {

// Renders the Releases page for three kinds of target, each in light and dark, and saves every
// picture to the gallery. pages_data() supplies the rows. For each row, pages() starts a service,
// loads a store from it, builds the matching target and lets makePage() pick the widget, then
// waits for that widget's loader before saving. No picture is compared here: a row fails when
// data, page or loader doesn't arrive. The order of these values matters, because they also index
// the file names at the end of pages().
enum class Shown { app, competitor, allApps };

} // namespace releases_gallery

using namespace releases_gallery;

class tst_ReleasesGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void pages_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("shown");
        for (const auto &[name, shown] : { std::pair { "app", Shown::app }, std::pair { "competitor", Shown::competitor },
                                           std::pair { "all-apps", Shown::allApps } }) {
            // The enum travels as an int to fit the column type, so "all-apps-dark" carries true
            // and 2.
            QTest::addRow("%s-light", name) << false << int(shown);
            QTest::addRow("%s-dark", name) << true << int(shown);
        }
    }

    void pages()
    {
        QFETCH(bool, dark);
        QFETCH(int, shown);
        const QString suffix = useAppearance(dark);

        dev::DevService service { 0 };
        QTemporaryDir data;
        // Locals are destroyed in reverse order, so the page goes before the store, and the store
        // before its directory and service.
        const std::unique_ptr<MainStore> owned =
            makeTestStore(service.server().url(), data.path(), { .token = QStringLiteral("dev-token-demo"), .runningTests = true });
        MainStore &store = *owned;
        QVERIFY(waitFor(store.loadApps(false), 60000));
        // The combined page takes two own apps, and the competitor case calls first(), which needs
        // a non-empty list.
        QVERIFY(store.ownApps().size() >= 2);

        PageContext context;
        context.store = &store;
        PageTarget target;
        target.section = AppSection::releases;
        switch (Shown(shown)) {
        case Shown::app:
            target.apps = store.ownApps().mid(0, 1);
            break;
        case Shown::competitor: {
            const QList<TrackedApp> rivals = store.competitors(store.ownApps().first().id);
            QVERIFY(!rivals.isEmpty());
            target.apps = rivals.mid(0, 1);
            target.competitor = true;
            break;
        }
        case Shown::allApps:
            target.apps = store.ownApps().mid(0, 2);
            target.allApps = true;
            break;
        }
        PageFeed feed;
        feed.period = OverviewPeriod::month;
        feed.ownApps = store.ownApps();
        feed.generation = store.generation();
        std::unique_ptr<Page> page(makePage(context, target, feed));
        QVERIFY(page);
        RemoteLoader *loader = nullptr;
        // The two page classes are tried in turn for their loader; any other page leaves it null
        // and fails the check below.
        if (auto *one = qobject_cast<releases::ReleasesSection *>(page.get()))
            loader = one->remote();
        else if (auto *all = qobject_cast<releases::ReleasesAllApps *>(page.get()))
            loader = all->remote();
        QVERIFY(loader);
        page->resize(1180, 900);
        page->show();
        QVERIFY(QTest::qWaitFor([&] { return loader->state() == RemoteLoader::State::Content; }, 60000));
        QTest::qWait(200);
        // Grows the page to its full content but never below 900: a hint of 1400 gives 1180 by
        // 1400, a hint of 600 stays at 900.
        page->resize(1180, std::max(900, page->sizeHint().height()));
        // Must keep the order of Shown: competitor is 1 and picks "releases-competitor".
        const QString names[] = { QStringLiteral("releases-app"), QStringLiteral("releases-competitor"),
                                  QStringLiteral("releases-all-apps") };
        saveToGallery(*page, names[shown] + suffix);
    }
};

VELMORA_TEST_MAIN(tst_ReleasesGallery)
#include "tst_ReleasesGallery.moc"

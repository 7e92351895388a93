/*
 * Takes pictures of the whole main window, page after page, in one demo window that loads its
 * account once. The outer loop picks the scope and the inner one walks the sidebar's sections.
 * Each page must settle before it is saved, under a name made of the scope, the section's raw
 * value and the appearance.
 */
#include "DemoWindow.h"
#include "design/Appearance.h"
#include "pages/shared/AppSection.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::test;

class TestWindowGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { AppearanceManager::instance().setChoice(AppAppearance::system); }

    // Every page as a new window shows it, 1180 by 780, on the development service's demo account: all
    // apps and the first own app, each page in light and dark.
    void everyPageAtTheWindowsSize()
    {
        // Checked before the demo window is made, so a run without a gallery folder skips without
        // loading anything.
        if (qEnvironmentVariable("VELMORA_GALLERY_DIR").isEmpty())
            QSKIP("VELMORA_GALLERY_DIR is not set");
        DemoWindow demo;
        MainWindowView &view = *demo.view;
        QVERIFY(demo.showAndLoad());
        MainStore *store = demo.store.get();

        const QList<std::pair<QString, std::optional<QString>>> scopes {
            { QStringLiteral("all-apps"), std::nullopt },
            { QStringLiteral("one-app"), store->ownApps().first().id },
        };
        for (const auto &[scope, appId] : scopes) {
            for (const AppSection section : sidebarOrder()) {
                view.openPage(section, appId);
                const QString name = QStringLiteral("window-") + scope + u'-' + rawValue(section);
                QVERIFY2(QTest::qWaitFor([&] { return demo.pageSettled(); }, 60000), qPrintable(name + QStringLiteral(" never settled")));
                QTest::qWait(50);
                for (const bool dark : { false, true })
                    saveToGallery(view, name + useAppearance(dark));
                // The loop above ends in dark, so this makes the next page open and settle in
                // light.
                useAppearance(false);
            }
        }
    }
};

VELMORA_TEST_MAIN(TestWindowGallery)
#include "tst_WindowGallery.moc"

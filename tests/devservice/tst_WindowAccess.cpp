#include "AccessCensus.h"
#include "DemoWindow.h"
#include "pages/shared/AppSection.h"
#include "support/TestMain.h"
#include "window/QuickOpenPalette.h"

#include <QApplication>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

class TestWindowAccess : public QObject
{
    Q_OBJECT

    struct Surface
    {
        QString name;
        QStringList problems;
    };

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Every page of All apps and of one app in the real window on the development service's demo
    // account, with the sidebar and the toolbar around it: every control the mouse can use is reached
    // by the keyboard, shows it has the focus, has a name for a reader, and Tab follows the screen.
    void everyPageByKeyboardAndReader()
    {
        DemoWindow demo;
        MainWindowView &view = *demo.view;
        QVERIFY(demo.showAndLoad());
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));
        MainStore *store = demo.store.get();

        const QList<std::pair<QString, std::optional<QString>>> scopes {
            { QStringLiteral("all apps"), std::nullopt },
            { QStringLiteral("one app"), store->ownApps().first().id },
        };
        QStringList problems;
        QSet<QString> seen;
        for (const auto &[scope, appId] : scopes) {
            for (const AppSection section : sidebarOrder()) {
                view.openPage(section, appId);
                const QString name = scope + u' ' + rawValue(section);
                QVERIFY2(demo.settlePage(), qPrintable(name + QStringLiteral(" never settled")));
                for (const QString &problem : accessProblems(view, view.page())) {
                    // The chrome's faults show on every page: each is told once.
                    if (!seen.contains(problem)) {
                        seen.insert(problem);
                        problems.append(name + QStringLiteral(": ") + problem);
                    }
                }
            }
        }
        // Quick open over the last page: its rows are picked as list items are, each read by its name.
        view.setQuickOpen(true);
        QVERIFY(view.palette());
        QCoreApplication::processEvents();
        NamelessWalk walk;
        walk.visit(QAccessible::queryAccessibleInterface(view.palette()), 0);
        for (const QString &problem : std::as_const(walk.nameless))
            problems.append(QStringLiteral("quick open: ") + problem);
        const QList<QWidget *> rows = view.palette()->findChildren<QWidget *>(QStringLiteral("quickOpenRow"));
        QVERIFY(!rows.isEmpty());
        for (QWidget *row : rows) {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(row);
            if (!a11yInteractive(node->role()) || !node->actionInterface())
                problems.append(QStringLiteral("quick open: a row that reads as no control: %1 (role %2)").arg(whereIs(row)).arg(int(node->role()), 0, 16));
        }
        view.setQuickOpen(false);

        for (const QString &problem : std::as_const(problems))
            qWarning().noquote() << problem;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(problems.size())));
    }
};

VELMORA_TEST_MAIN(TestWindowAccess)
#include "tst_WindowAccess.moc"

#include "AccessCensus.h"
#include "DemoWindow.h"
#include "pages/shared/AppSection.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Faults the census still finds, by what it reports and the control it names (its
// class, and for plain widgets the start of its object name). Each entry goes with its fault.
const QList<std::pair<QString, QString>> kStillToFix {
    // Competitors: the also-tracked grid, made before the chips and rival cards above it, keeps its
    // place ahead of them in the Tab chain.
    { QStringLiteral("Tab goes up"), QStringLiteral("velmora::RDFilterChip") },
    { QStringLiteral("Tab goes up"), QStringLiteral("velmora::competitors::RivalMoreButton") },
};

bool stillToFix(const QString &problem)
{
    QString control = problem.section(QStringLiteral(" / "), -1);
    control = control.section(QStringLiteral(" (role"), 0, 0);
    return std::any_of(kStillToFix.cbegin(), kStillToFix.cend(), [&](const auto &entry) {
        return problem.startsWith(entry.first) && control.startsWith(entry.second);
    });
}

} // namespace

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
                    if (!seen.contains(problem) && !stillToFix(problem)) {
                        seen.insert(problem);
                        problems.append(name + QStringLiteral(": ") + problem);
                    }
                }
            }
        }
        for (const QString &problem : std::as_const(problems))
            qWarning().noquote() << problem;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(problems.size())));
    }
};

VELMORA_TEST_MAIN(TestWindowAccess)
#include "tst_WindowAccess.moc"

#include "platform/DesktopColorScheme.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

class TestDesktopColorScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portalValues_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected"); // -1 none, 0 light, 1 dark
        QTest::newRow("no preference") << 0 << -1;
        QTest::newRow("dark") << 1 << 1;
        QTest::newRow("light") << 2 << 0;
        QTest::newRow("unknown") << 7 << -1;
        QTest::newRow("negative") << -1 << -1;
    }
    void portalValues()
    {
        QFETCH(int, value);
        QFETCH(int, expected);
        const auto scheme = DesktopColorScheme::fromPortalValue(value);
        QCOMPARE(scheme.has_value() ? int(*scheme) : -1, expected);
    }

    void withoutAPortalThereIsNoPreference()
    {
        // The test bus has no desktop portal: the reader must answer at once with no preference.
        DesktopColorScheme scheme;
        QCOMPARE(scheme.prefersDark(), std::nullopt);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDesktopColorScheme)
#include "tst_DesktopColorScheme.moc"

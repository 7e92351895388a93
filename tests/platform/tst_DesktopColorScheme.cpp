#include "platform/DesktopColorScheme.h"
#include "support/FakeDesktopPortal.h"
#include "support/PrivateSessionBus.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using velmora::test::FakeDesktopPortal;
using velmora::test::PrivateSessionBus;

namespace {

// -1 none, 0 light, 1 dark
int encoded(std::optional<bool> dark)
{
    return dark.has_value() ? int(*dark) : -1;
}

} // namespace

class TestDesktopColorScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every case speaks to a bus of its own process, with no portal but the fake's.
    void initTestCase() { QVERIFY(m_bus.start()); }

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
        QCOMPARE(encoded(DesktopColorScheme::fromPortalValue(value)), expected);
    }

    void withoutAPortalThereIsNoPreference()
    {
        // The test bus has no desktop portal: the read fails and the reader states no preference.
        DesktopColorScheme scheme;
        QCOMPARE(scheme.prefersDark(), std::nullopt);
        QList<int> seen;
        connect(&scheme, &DesktopColorScheme::changed, this, [&] { seen.append(encoded(scheme.prefersDark())); });
        // A portal that appears later is heard from its first change on.
        FakeDesktopPortal portal(1);
        QVERIFY(portal.start());
        portal.setScheme(1);
        QTRY_COMPARE(seen, QList<int>({ 1 }));
    }

    void followsThePortal_data()
    {
        QTest::addColumn<uint>("first");
        QTest::addColumn<int>("expected");
        QTest::newRow("dark") << 1u << 1;
        QTest::newRow("light") << 2u << 0;
        QTest::newRow("no preference") << 0u << -1;
    }
    void followsThePortal()
    {
        QFETCH(uint, first);
        QFETCH(int, expected);
        FakeDesktopPortal portal(first);
        QVERIFY(portal.start());

        DesktopColorScheme scheme;
        QList<int> seen;
        connect(&scheme, &DesktopColorScheme::changed, this, [&] { seen.append(encoded(scheme.prefersDark())); });
        // The constructor waits for nothing: the answer comes through the event loop.
        QCOMPARE(scheme.prefersDark(), std::nullopt);
        QTRY_COMPARE(portal.reads(), 1);
        QTRY_COMPARE(encoded(scheme.prefersDark()), expected);

        // Another setting's change is not the colour scheme's; a change to what is known says nothing.
        portal.signalOtherSetting();
        portal.setScheme(first);
        const uint other = first == 1u ? 2u : 1u;
        portal.setScheme(other);
        const int otherExpected = other == 1u ? 1 : 0;
        QTRY_COMPARE(encoded(scheme.prefersDark()), otherExpected);
        QList<int> expectedSeen;
        if (expected != -1)
            expectedSeen.append(expected);
        expectedSeen.append(otherExpected);
        QCOMPARE(seen, expectedSeen);
        QCOMPARE(portal.reads(), 1);
    }

    void aChangeBeforeTheReadsAnswerWins()
    {
        FakeDesktopPortal portal(1);
        QVERIFY(portal.start());
        portal.holdReads(true);
        DesktopColorScheme scheme;
        QList<int> seen;
        connect(&scheme, &DesktopColorScheme::changed, this, [&] { seen.append(encoded(scheme.prefersDark())); });
        QTRY_COMPARE(portal.reads(), 1);

        portal.setScheme(2);
        QTRY_COMPARE(seen, QList<int>({ 0 }));
        // The read saw the scheme from before the change; its late answer must not undo it. The
        // portal's next signal comes after that answer on the bus, so once it is heard the answer was too.
        portal.releaseReads();
        portal.setScheme(0);
        QTRY_COMPARE(encoded(scheme.prefersDark()), -1);
        QCOMPARE(seen, QList<int>({ 0, -1 }));
    }

private:
    PrivateSessionBus m_bus;
};

VELMORA_TEST_GUILESS_MAIN(TestDesktopColorScheme)
#include "tst_DesktopColorScheme.moc"

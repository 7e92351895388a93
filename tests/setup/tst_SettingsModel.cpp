#include "platform/Settings.h"
#include "setup/SettingsModel.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace velmora;
using Pane = SettingsPane;
using Groups = QList<QList<SettingsPane>>;

class TestSettingsModel : public QObject
{
    Q_OBJECT

private slots:
    void visiblePanes_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("developer");
        QTest::addColumn<Groups>("groups");
        const Groups everyPane { { Pane::Account }, { Pane::Apps, Pane::AppStoreConnect, Pane::Sync },
                                 { Pane::Appearance, Pane::Assistants } };
        QTest::newRow("empty") << QString() << false << everyPane;
        QTest::newRow("blanks only") << QStringLiteral(" \t ") << false << everyPane;
        QTest::newRow("empty, developer shown") << QString() << true << (Groups(everyPane) << QList<Pane> { Pane::Developer });
        QTest::newRow("KEY") << QStringLiteral("KEY") << false << Groups { { Pane::AppStoreConnect } };
        QTest::newRow("connect") << QStringLiteral("connect") << false
                                 << Groups { { Pane::AppStoreConnect }, { Pane::Assistants } };
        QTest::newRow("app") << QStringLiteral(" app") << true
                             << Groups { { Pane::Apps, Pane::AppStoreConnect }, { Pane::Appearance } };
        QTest::newRow("inside a word") << QStringLiteral("ate") << false << Groups { { Pane::Sync } };
        QTest::newRow("two adjacent words") << QStringLiteral("sign in") << false << Groups { { Pane::Account } };
        QTest::newRow("words not adjacent") << QStringLiteral("dark mode") << false << Groups {};
        QTest::newRow("developer hidden") << QStringLiteral("developer") << false << Groups {};
        QTest::newRow("developer shown") << QStringLiteral("Developer") << true << Groups { { Pane::Developer } };
    }
    void visiblePanes()
    {
        QFETCH(QString, query);
        QFETCH(bool, developer);
        QTEST(SettingsPanes::visible(query, developer), "groups");
    }

    void keepingTheOpenPane()
    {
        QCOMPARE(SettingsPanes::keepVisible(SettingsPanes::visible(QStringLiteral("key"), false), Pane::Account),
                 Pane::AppStoreConnect);
        QCOMPARE(SettingsPanes::keepVisible(SettingsPanes::visible(QStringLiteral("connect"), false), Pane::Assistants),
                 std::nullopt);
        // Nothing listed: the open pane stays.
        QCOMPARE(SettingsPanes::keepVisible({}, Pane::Sync), std::nullopt);
    }

    void paneRawValues()
    {
        for (Pane pane : SettingsPanes::all())
            QCOMPARE(settingsPaneFromRawValue(settingsPaneRawValue(pane)), pane);
        QCOMPARE(settingsPaneRawValue(Pane::AppStoreConnect), QStringLiteral("appStoreConnect"));
        QVERIFY(!settingsPaneFromRawValue(u"Account"));
    }

    void checklist_data()
    {
        using State = ChecklistItem::State;
        QTest::addColumn<std::optional<KeyAccess>>("access");
        QTest::addColumn<std::optional<QString>>("vendor");
        QTest::addColumn<QList<State>>("states");
        QTest::addColumn<QStringList>("notes");
        const std::optional<QString> vendor = QStringLiteral("85012345");
        QTest::newRow("no check yet, no vendor") << std::optional<KeyAccess>() << std::optional<QString>()
                                                 << QList<State> { State::Off, State::Off, State::Off }
                                                 << QStringList { QStringLiteral("Add your vendor number"), QStringLiteral("Needs the Sales role"),
                                                                  QStringLiteral("Needs the Customer Support role") };
        QTest::newRow("no check yet, vendor") << std::optional<KeyAccess>() << vendor
                                              << QList<State> { State::Off, State::Off, State::Off }
                                              << QStringList { QStringLiteral("Needs the Sales role"), QStringLiteral("Needs the Sales role"),
                                                               QStringLiteral("Needs the Customer Support role") };
        QTest::newRow("everything") << std::optional<KeyAccess>(KeyAccess { true, true, AnalyticsAccess::On }) << vendor
                                    << QList<State> { State::On, State::On, State::On }
                                    << QStringList { QString(), QStringLiteral("Apple's reports start a day or two after they're switched on"),
                                                     QString() };
        QTest::newRow("needs admin") << std::optional<KeyAccess>(KeyAccess { true, false, AnalyticsAccess::NeedsAdmin }) << vendor
                                     << QList<State> { State::On, State::Pending, State::Off }
                                     << QStringList { QString(), QStringLiteral("Needs an Admin key once"),
                                                      QStringLiteral("Needs the Customer Support role") };
        QTest::newRow("sales false, analytics off") << std::optional<KeyAccess>(KeyAccess { false, std::nullopt, AnalyticsAccess::Off })
                                                    << std::optional<QString>()
                                                    << QList<State> { State::Off, State::Off, State::Off }
                                                    << QStringList { QStringLiteral("Add your vendor number"),
                                                                     QStringLiteral("Needs the Sales role"),
                                                                     QStringLiteral("Needs the Customer Support role") };
    }
    void checklist()
    {
        QFETCH(std::optional<KeyAccess>, access);
        QFETCH(std::optional<QString>, vendor);
        QFETCH(QList<ChecklistItem::State>, states);
        QFETCH(QStringList, notes);
        const auto items = Checklist::items(access, vendor);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].label, QStringLiteral("Downloads, proceeds and subscribers"));
        QCOMPARE(items[2].label, QStringLiteral("Reviews from every country, with your replies"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(items[i].state, states[i]);
            QCOMPARE(items[i].note.value_or(QString()), notes[i]);
        }
    }

    void checklistFooter()
    {
        QCOMPARE(Checklist::footer({ QStringLiteral("One"), QStringLiteral("Two") }),
                 QStringLiteral("Syncing One, Two. The first sync brings in up to a year of history."));
        QVERIFY(Checklist::footer({}).startsWith(QStringLiteral("None of the apps you track in Velmora")));
        QVERIFY(Checklist::footer({}).contains(ServiceAddresses::webHost() + QStringLiteral(", then check again.")));
    }

    void serverAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("accepted");
        QTest::newRow("https") << QStringLiteral("https://api.example.com") << QStringLiteral("https://api.example.com");
        QTest::newRow("blanks trimmed") << QStringLiteral(" \thttp://localhost:3000 ") << QStringLiteral("http://localhost:3000");
        QTest::newRow("with a path") << QStringLiteral("https://example.com/base/") << QStringLiteral("https://example.com/base/");
        QTest::newRow("ftp") << QStringLiteral("ftp://example.com") << QString();
        QTest::newRow("capital scheme") << QStringLiteral("HTTPS://example.com") << QString();
        QTest::newRow("no host") << QStringLiteral("https:///path") << QString();
        QTest::newRow("no scheme") << QStringLiteral("example.com") << QString();
        QTest::newRow("empty") << QStringLiteral("  ") << QString();
        QTest::newRow("line break is not trimmed") << QStringLiteral("https://example.com\n") << QString();
    }
    void serverAddress()
    {
        QFETCH(QString, text);
        const auto url = ServiceAddresses::acceptServerText(text);
        QTEST(url ? url->toString() : QString(), "accepted");
    }

    void assistantAddresses()
    {
        const QUrl mcp = ServiceAddresses::mcpAddress();
        QCOMPARE(mcp.scheme(), QStringLiteral("https"));
        QCOMPARE(mcp.path(), QStringLiteral("/mcp"));
        QCOMPARE(ServiceAddresses::claudeCodeCommand(),
                 QStringLiteral("claude mcp add --transport http velmora ") + mcp.toString());
        QVERIFY(!ServiceAddresses::claudeCodeCommand().endsWith(QLatin1Char('\n')));
        QCOMPARE(ServiceAddresses::claudeConnectorPage().path(), QStringLiteral("/customize/connectors"));
        QCOMPARE(ServiceAddresses::claudeConnectorPage().query(), QStringLiteral("modal=add-custom-connector"));
        QCOMPARE(ServiceAddresses::appending(QUrl(QStringLiteral("http://localhost:3000")), QStringLiteral("connect")).toString(),
                 QStringLiteral("http://localhost:3000/connect"));
        QCOMPARE(ServiceAddresses::appending(QUrl(QStringLiteral("https://x.example/base/")), QStringLiteral("dashboard/settings")).toString(),
                 QStringLiteral("https://x.example/base/dashboard/settings"));
    }

    void glanceChange_data()
    {
        QTest::addColumn<std::optional<qint64>>("last7");
        QTest::addColumn<std::optional<qint64>>("prev7");
        QTest::addColumn<QString>("text");
        using O = std::optional<qint64>;
        QTest::newRow("first sample") << O(270) << O(167) << QStringLiteral("+61%");
        QTest::newRow("second sample") << O(112) << O(71) << QStringLiteral("+57%");
        QTest::newRow("level") << O(100) << O(100) << QStringLiteral("+0%");
        QTest::newRow("up 10") << O(110) << O(100) << QStringLiteral("+10%");
        QTest::newRow("halved") << O(50) << O(100) << QStringLiteral("-50%");
        QTest::newRow("a third") << O(1) << O(3) << QStringLiteral("-66%");
        QTest::newRow("cut toward zero") << O(90) << O(100) << QStringLiteral("-9%");
        QTest::newRow("no earlier week") << O(90) << O(0) << QString();
        QTest::newRow("earlier absent") << O(90) << O() << QString();
        QTest::newRow("last absent") << O() << O(10) << QString();
    }
    void glanceChange()
    {
        QFETCH(std::optional<qint64>, last7);
        QFETCH(std::optional<qint64>, prev7);
        QTEST(Glance::changeText(last7, prev7).value_or(QString()), "text");
    }

    void glanceMarksAndBars()
    {
        QCOMPARE(Glance::rankText(std::nullopt), QStringLiteral("200+"));
        QCOMPARE(Glance::rankText(3), QStringLiteral("#3"));
        QCOMPARE(Glance::changeMark(0), std::nullopt);
        QCOMPARE(Glance::changeMark(std::nullopt), std::nullopt);
        QCOMPARE(Glance::changeMark(2), QStringLiteral("▲2"));
        QCOMPARE(Glance::changeMark(-3), QStringLiteral("▼3"));
        QCOMPARE(Glance::downloadsText(std::nullopt), QStringLiteral("–"));

        using O = std::optional<qint64>;
        QCOMPARE(Glance::barHeights({ O(), O() }), (QList<double> { 3, 3 }));
        QCOMPARE(Glance::barHeights({ O(0), O(0) }), (QList<double> { 3, 3 }));
        QCOMPARE(Glance::barHeights({ O(1), O(0), O() }), (QList<double> { 120, 3, 3 }));
        QCOMPARE(Glance::barHeights({ O(10), O(40), O(1) }), (QList<double> { 30, 120, 3 }));
    }

    void sampleGlance()
    {
        const Glance &sample = Glance::sampleTwoApps();
        QCOMPARE(sample.apps.size(), 2);
        const GlanceApp &first = sample.apps[0];
        QCOMPARE(first.name, QStringLiteral("Your app"));
        QCOMPARE(first.last7, 270);
        QCOMPARE(first.prev7, 167);
        QCOMPARE(sample.apps[1].last7, 112);
        QCOMPARE(sample.apps[1].prev7, 71);
        QCOMPARE(first.downloads.size(), 14);
        QCOMPARE(first.downloads[13].date, QStringLiteral("d13"));
        QList<std::optional<qint64>> days;
        for (const auto &day : first.downloads)
            days.append(day.downloads);
        const auto heights = Glance::barHeights(days);
        QCOMPARE(heights.last(), 120.0);
        QVERIFY(qAbs(heights.first() - 18.0 * 120 / 52) < 1e-9);
        QCOMPARE(first.keywords.first().term, QStringLiteral("habit tracker"));
        QCOMPARE(Glance::changeMark(first.keywords.last().change), std::nullopt);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSettingsModel)
#include "tst_SettingsModel.moc"

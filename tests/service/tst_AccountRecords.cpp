#include "service/AccountRecords.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

namespace {

QString text(std::optional<bool> value)
{
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("-");
}

QString text(const KeyAccess &access)
{
    return text(access.sales) + u' ' + text(access.reviews) + u' '
        + (access.analytics ? analyticsAccessRawValue(*access.analytics) : QStringLiteral("-"));
}

} // namespace

class TestAccountRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyAccessDecodes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected"); // "sales reviews analytics", or the failing path

        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("- - -");
        QTest::newRow("null counts as absent") << QByteArray(R"({"sales":null,"reviews":true})")
                                               << QStringLiteral("- true -");
        QTest::newRow("all three") << QByteArray(R"({"sales":false,"reviews":true,"analytics":"off"})")
                                   << QStringLiteral("false true off");
        QTest::newRow("needs admin") << QByteArray(R"({"analytics":"needs_admin"})") << QStringLiteral("- - needs_admin");
        QTest::newRow("on") << QByteArray(R"({"analytics":"on","extra":1})") << QStringLiteral("- - on");
        QTest::newRow("capital letter") << QByteArray(R"({"analytics":"Needs_admin"})") << QStringLiteral("$.analytics");
        QTest::newRow("case name is not a value") << QByteArray(R"({"analytics":"needsAdmin"})")
                                                  << QStringLiteral("$.analytics");
        QTest::newRow("sales as text") << QByteArray(R"({"sales":"true"})") << QStringLiteral("$.sales");
        QTest::newRow("analytics as bool") << QByteArray(R"({"analytics":true})") << QStringLiteral("$.analytics");
    }
    void keyAccessDecodes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const auto access = decodeJson<KeyAccess>(json);
        QCOMPARE(access ? text(*access) : access.error().path, expected);
    }

    void keyAccessEncodesOnlyWhatIsDecided_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray("{}");
        QTest::newRow("partial") << QByteArray(R"({"reviews":false})");
        QTest::newRow("full") << QByteArray(R"({"analytics":"needs_admin","reviews":false,"sales":true})");
    }
    void keyAccessEncodesOnlyWhatIsDecided()
    {
        QFETCH(QByteArray, json);
        const auto access = decodeJson<KeyAccess>(json);
        QVERIFY(access);
        QCOMPARE(encodeJson(access->toJson()), json);
    }

    void keyAccessEqualityTellsAbsentFromFalse()
    {
        const KeyAccess empty;
        const KeyAccess salesFalse { false, std::nullopt, std::nullopt };
        QVERIFY(empty.isEmpty());
        QVERIFY(!(empty == salesFalse));
        QVERIFY(!(salesFalse == KeyAccess { true, std::nullopt, std::nullopt }));
        QVERIFY(salesFalse == (KeyAccess { false, std::nullopt, std::nullopt }));
        QVERIFY(!(KeyAccess { std::nullopt, std::nullopt, AnalyticsAccess::On }
            == KeyAccess { std::nullopt, std::nullopt, AnalyticsAccess::Off }));
    }

    void analyticsRawValuesAreExact()
    {
        for (auto access : { AnalyticsAccess::On, AnalyticsAccess::NeedsAdmin, AnalyticsAccess::Off })
            QCOMPARE(analyticsAccessFromRawValue(analyticsAccessRawValue(access)), access);
        for (const char *other : { "ON", "needs-admin", "needsAdmin", " on", "" })
            QCOMPARE(analyticsAccessFromRawValue(QString::fromLatin1(other)), std::nullopt);
    }

    void deviceCodeDecodes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        const QByteArray base = R"("device_code":"d","user_code":"ABCD-1234","verification_uri":"https:\/\/v.example\/device")";
        QTest::newRow("with complete link")
            << "{" + base + R"(,"verification_uri_complete":"https:\/\/v.example\/device?c=1","expires_in":900,"interval":5})"
            << QStringLiteral("d ABCD-1234 https://v.example/device https://v.example/device?c=1 900 5");
        QTest::newRow("without complete link") << "{" + base + R"(,"expires_in":900,"interval":5})"
                                               << QStringLiteral("d ABCD-1234 https://v.example/device - 900 5");
        QTest::newRow("interval zero kept") << "{" + base + R"(,"expires_in":900,"interval":0})"
                                            << QStringLiteral("d ABCD-1234 https://v.example/device - 900 0");
        QTest::newRow("negative numbers kept") << "{" + base + R"(,"expires_in":-1,"interval":-3})"
                                               << QStringLiteral("d ABCD-1234 https://v.example/device - -1 -3");
        QTest::newRow("no interval") << "{" + base + R"(,"expires_in":900})" << QStringLiteral("$.interval");
        QTest::newRow("fractional expiry") << "{" + base + R"(,"expires_in":1.5,"interval":5})"
                                           << QStringLiteral("$.expires_in");
        QTest::newRow("no user code") << QByteArray(R"({"device_code":"d","verification_uri":"v","expires_in":1,"interval":1})")
                                      << QStringLiteral("$.user_code");
    }
    void deviceCodeDecodes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const auto code = decodeJson<DeviceCode>(json);
        if (!code) {
            QCOMPARE(code.error().path, expected);
            return;
        }
        QCOMPARE(QStringList({ code->deviceCode, code->userCode, code->verificationUri,
                                 code->verificationUriComplete.value_or(QStringLiteral("-")),
                                 QString::number(code->expiresIn), QString::number(code->interval) })
                     .join(u' '),
            expected);
    }

    void deviceTokenDecodes()
    {
        const auto bare = decodeJson<DeviceToken>(QByteArray(R"({"token":"t-1"})"));
        QVERIFY(bare);
        QCOMPARE(bare->token, QStringLiteral("t-1"));
        QCOMPARE(bare->email, std::nullopt);
        QCOMPARE(bare->deviceName, std::nullopt);
        QCOMPARE(bare->scopes, std::nullopt);

        const auto full = decodeJson<DeviceToken>(QByteArray(
            R"({"token":"t-2","email":"ann@example.com","device_name":"Ann laptop","scopes":["sync","views"]})"));
        QVERIFY(full);
        QCOMPARE(full->email, std::optional<QString>(QStringLiteral("ann@example.com")));
        QCOMPARE(full->deviceName, std::optional<QString>(QStringLiteral("Ann laptop")));
        QCOMPARE(full->scopes, std::optional<QStringList>({ QStringLiteral("sync"), QStringLiteral("views") }));

        QCOMPARE(decodeJson<DeviceToken>(QByteArray(R"({"email":"a@b"})")).error().path, QStringLiteral("$.token"));
        QCOMPARE(decodeJson<DeviceToken>(QByteArray(R"({"token":"t","scopes":"sync"})")).error().path, QStringLiteral("$.scopes"));
    }

    void macAccountDecodes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << QByteArray(R"({"firstName":"Ann","email":"ann@example.com"})")
                              << QStringLiteral("Ann ann@example.com");
        QTest::newRow("null first name") << QByteArray(R"({"firstName":null})") << QStringLiteral("- -");
        QTest::newRow("extra keys ignored") << QByteArray(R"({"email":"a@b","plan":"pro","first_name":"X"})")
                                            << QStringLiteral("- a@b");
        QTest::newRow("wrong type") << QByteArray(R"({"firstName":7})") << QStringLiteral("$.firstName");
    }
    void macAccountDecodes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const auto account = decodeJson<MacAccount>(json);
        QCOMPARE(account ? account->firstName.value_or(QStringLiteral("-")) + u' '
                         + account->email.value_or(QStringLiteral("-"))
                         : account.error().path,
            expected);
    }

    void macAccountEquality()
    {
        const MacAccount ann { QStringLiteral("Ann"), std::nullopt };
        QVERIFY(ann == (MacAccount { QStringLiteral("Ann"), std::nullopt }));
        QVERIFY(!(ann == MacAccount { QStringLiteral("Ann"), QStringLiteral("ann@example.com") }));
        QVERIFY(!(MacAccount {} == MacAccount { QString(), std::nullopt }));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestAccountRecords)
#include "tst_AccountRecords.moc"

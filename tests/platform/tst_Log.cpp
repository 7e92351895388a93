#include "platform/Log.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

class TestLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a peer quotes back loses its credentials; ordinary sentences, numbers and names stay.
    void redactedForLog_data()
    {
        QTest::addColumn<QString>("outside");
        QTest::addColumn<QString>("logged");
        const QString cut(QChar(0x2026));
        QTest::newRow("plain sentence") << QStringLiteral("Invalid vendor number 85012345 for 2026-03-01")
                                        << QStringLiteral("Invalid vendor number 85012345 for 2026-03-01");
        QTest::newRow("long word without digits") << QStringLiteral("api.appstoreconnect.apple.com refused it")
                                                  << QStringLiteral("api.appstoreconnect.apple.com refused it");
        QTest::newRow("bearer token") << QStringLiteral("Token Bearer abc.def rejected")
                                      << QStringLiteral("Token Bearer ") + cut + QStringLiteral(" rejected");
        QTest::newRow("bearer in any case") << QStringLiteral("bearer x1") << QStringLiteral("bearer ") + cut;
        QTest::newRow("signed query") << QStringLiteral("GET https://s.example/f.gz?X-Amz-Signature=ab12&X-Amz-Date=1 failed")
                                      << QStringLiteral("GET https://s.example/f.gz?") + cut + QStringLiteral(" failed");
        QTest::newRow("relative path with query") << QStringLiteral("for /v1/salesReports?filter[a]=b")
                                                  << QStringLiteral("for /v1/salesReports?") + cut;
        QTest::newRow("bare JWT") << QStringLiteral("jwt eyJhbGciOiJFUzI1NiJ9.eyJpc3MiOiJ4In0.c2lnbmF0dXJlMTIz end")
                                  << QStringLiteral("jwt ") + cut + QStringLiteral(" end");
        QTest::newRow("bare service token") << QStringLiteral("vlm_bi1kYltactWa7cOb8Kpdx9xcY0HQbG79 is not allowed")
                                            << cut + QStringLiteral(" is not allowed");
        QTest::newRow("PEM line") << QStringLiteral("key MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg bad")
                                  << QStringLiteral("key ") + cut + QStringLiteral(" bad");
        QTest::newRow("question without a query") << QStringLiteral("Why? Nobody knows.") << QStringLiteral("Why? Nobody knows.");
    }
    void redactedForLog()
    {
        QFETCH(QString, outside);
        QFETCH(QString, logged);
        QCOMPARE(velmora::redactedForLog(outside), logged);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestLog)
#include "tst_Log.moc"

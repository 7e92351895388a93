/*
 * Pins down the exact bytes of an upload body and of the items placed in it. Items are encoded to
 * bytes first, and the envelope then inserts those bytes unchanged between its own members, so
 * both halves are compared as raw bytes rather than as parsed JSON: a change in member order,
 * spacing or escaping fails. The envelope's top-level members have a fixed order of their own,
 * while the objects inside it and the encoded items list their keys alphabetically. The size
 * reserved for an envelope without items is checked too.
 */
#include "support/TestMain.h"
#include "sync/ReportItem.h"
#include "sync/UploadEnvelope.h"

#include <QTest>

using namespace velmora;

namespace {

// Covers a slash, which stays unescaped, quotes, which are escaped, and a null SKU, which is
// written as an empty string instead of being left out.
QList<UploadApp> twoApps()
{
    return { UploadApp { 1234567890, QStringLiteral("SKU/1"), QStringLiteral("Pal \"Plus\"") },
        UploadApp { 42, QString(), QStringLiteral("Zeta") } };
}

} // namespace

class TestUploadEnvelope : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesMembersInOrder_data()
    {
        QTest::addColumn<QList<UploadApp>>("apps");
        QTest::addColumn<KeyAccess>("access");
        // No value and an empty list differ: the first leaves the member out, the second writes
        // "problems":[].
        QTest::addColumn<std::optional<QStringList>>("problems");
        QTest::addColumn<bool>("finish");
        QTest::addColumn<QList<QByteArray>>("items");
        QTest::addColumn<QByteArray>("expected");

        // Written with escapes: moc misreads backslashes inside raw strings.
        const QByteArray apps = "[{\"id\":1234567890,\"name\":\"Pal \\\"Plus\\\"\",\"sku\":\"SKU/1\"},"
                                "{\"id\":42,\"name\":\"Zeta\",\"sku\":\"\"}]";
        // Items are copied verbatim, even spacing and key order that an encoder would change.
        const QList<QByteArray> items { R"({"type":"sales"})", R"({ "z":1, "a":[2] })" };

        // The access values are given as sales, reviews, analytics but come out sorted by key.
        QTest::newRow("batch: no problems member, items verbatim")
            << twoApps() << KeyAccess { true, false, AnalyticsAccess::NeedsAdmin } << std::optional<QStringList>()
            << false << items
            << (R"({"asc_apps":)" + apps
                   + R"(,"access":{"analytics":"needs_admin","reviews":false,"sales":true},"finish":false,)"
                     R"("items":[{"type":"sales"},{ "z":1, "a":[2] }]})");
        // Access answers that are unset are left out, so a default KeyAccess becomes {}. The inner
        // QStringList {} is needed to make the optional hold an empty list instead of nothing.
        QTest::newRow("finishing upload without problems has an empty list")
            << QList<UploadApp>() << KeyAccess {} << std::optional<QStringList>(QStringList {}) << true
            << QList<QByteArray>() << QByteArray(R"({"asc_apps":[],"access":{},"problems":[],"finish":true,"items":[]})");
        QTest::newRow("finishing upload with problems and an item")
            << QList<UploadApp>() << KeyAccess { false, std::nullopt, std::nullopt }
            << std::optional<QStringList>(QStringList { QStringLiteral("Fix \"this\"/that."), QStringLiteral("Ünï") })
            << true << QList<QByteArray> { R"({"type":"subscription_summary"})" }
            << QByteArray("{\"asc_apps\":[],\"access\":{\"sales\":false},\"problems\":[\"Fix \\\"this\\\"/that.\",\"Ünï\"],"
                          "\"finish\":true,\"items\":[{\"type\":\"subscription_summary\"}]}");
    }
    void writesMembersInOrder()
    {
        QFETCH(QList<UploadApp>, apps);
        QFETCH(KeyAccess, access);
        QFETCH(std::optional<QStringList>, problems);
        QFETCH(bool, finish);
        QFETCH(QList<QByteArray>, items);
        QFETCH(QByteArray, expected);
        QCOMPARE(UploadEnvelope::write(apps, access, problems, finish, items), expected);
    }

    void overheadIsTheEmptyEnvelopePlusMargin()
    {
        const KeyAccess access { true, true, AnalyticsAccess::On };
        const QByteArray empty = UploadEnvelope::write(twoApps(), access, std::nullopt, false, {});
        // The margin is a flat 4096 bytes on top of the real size, so it does not grow with the
        // app list; the list itself is already counted in the empty envelope.
        QCOMPARE(UploadEnvelope::overhead(twoApps(), access, std::nullopt), empty.size() + 4096);
    }

    void encodesEachItemKind_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QByteArray>("expected");

        using ReportItem::AnalyticsItem;
        using ReportItem::FileItem;
        // Bytes whose Base64 holds "/" and "+", which must stay unescaped.
        const QByteArray binary("\xff\xef\xfe\x00\x01", 5);
        // The first three bytes, ff ef fe, split into the 6-bit values 63, 62, 63, 62 and give
        // "/+/+"; the remaining 00 01 give "AAE=" with one padding character.
        QTest::newRow("sales rows inline")
            << FileItem { QStringLiteral("sales"), QStringLiteral("2026-03-01"), QStringLiteral("rows"), binary,
                   std::nullopt }
                   .encode()
            << QByteArray(R"({"data":"/+/+AAE=","date":"2026-03-01","status":"rows","type":"sales"})");
        // Rows that were stored elsewhere carry storage_path in place of data.
        QTest::newRow("subscriber rows stored")
            << FileItem { QStringLiteral("subscriber"), QStringLiteral("2026-03-02"), QStringLiteral("rows"),
                   std::nullopt, QStringLiteral("uploads/a/b.gz") }
                   .encode()
            << QByteArray(R"({"date":"2026-03-02","status":"rows","storage_path":"uploads/a/b.gz","type":"subscriber"})");
        // With neither data nor a path, both members are left out; no null is written for them.
        QTest::newRow("summary none")
            << FileItem { QStringLiteral("subscription_summary"), QStringLiteral("2026-03-03"), QStringLiteral("none"),
                   std::nullopt, std::nullopt }
                   .encode()
            << QByteArray(R"({"date":"2026-03-03","status":"none","type":"subscription_summary"})");
        // Each segment is Base64-encoded on its own and the list order is kept, so "ab" becomes a
        // separate "YWI=" with its own padding.
        QTest::newRow("analytics inline")
            << AnalyticsItem { 1234567890, QStringLiteral("downloads"), QStringLiteral("DAILY"), QStringLiteral("r-1"),
                   true, QStringLiteral("2026-03-01"), QList<QByteArray> { binary, QByteArray("ab") }, std::nullopt }
                   .encode()
            << QByteArray(R"({"app_store_id":1234567890,"granularity":"DAILY","ongoing":true,)"
                          R"("processing_date":"2026-03-01","report":"downloads","request_id":"r-1",)"
                          R"("segments":["/+/+AAE=","YWI="],"type":"analytics"})");
        QTest::newRow("analytics stored, snapshot")
            << AnalyticsItem { 7, QStringLiteral("usage"), QStringLiteral("WEEKLY"), QStringLiteral("r-2"), false,
                   QStringLiteral("2026-02-23"), std::nullopt,
                   QStringList { QStringLiteral("u/1.gz"), QStringLiteral("u/2.gz") } }
                   .encode()
            << QByteArray(R"({"app_store_id":7,"granularity":"WEEKLY","ongoing":false,)"
                          R"("processing_date":"2026-02-23","report":"usage","request_id":"r-2",)"
                          R"("segment_paths":["u/1.gz","u/2.gz"],"type":"analytics"})");
        // The page is never parsed: its own spacing and key order survive.
        const QByteArray page = "{ \"data\": [ {\"id\":\"r1\"} ],\n \"links\": {\"self\":\"https://x/y\"} }";
        // The page goes in as it is, line break included, so the caller has to pass valid JSON for
        // the item to be valid.
        QTest::newRow("review page, not last")
            << ReportItem::reviewPage(1234567890, page, false)
            << (R"({"app_store_id":1234567890,"last":false,"page":)" + page + R"(,"type":"reviews"})");
        QTest::newRow("review page, last")
            << ReportItem::reviewPage(5, "{}", true)
            << QByteArray(R"({"app_store_id":5,"last":true,"page":{},"type":"reviews"})");
    }
    void encodesEachItemKind()
    {
        QFETCH(QByteArray, item);
        QFETCH(QByteArray, expected);
        // Encoding already ran while the rows were built, so only finished bytes are compared
        // here.
        QCOMPARE(item, expected);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestUploadEnvelope)
#include "tst_UploadEnvelope.moc"

#include "SyncRoutes.h"

#include <QUrlQuery>

#include <array>

namespace velmora::dev {

using test::FakeReply;
using test::RecordedRequest;

namespace {

constexpr const char *kAppId = "6444000001";

quint32 crc32(const QByteArray &bytes)
{
    static const auto table = [] {
        std::array<quint32, 256> entries {};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendLittleEndian(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// A gzip file with one stored (uncompressed) deflate block: the demo's files are tiny, and the
// development service has no compression library of its own.
QByteArray gzipStored(const QByteArray &plain)
{
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    out += char(0x01); // final block, stored
    appendLittleEndian(out, quint32(plain.size()), 2);
    appendLittleEndian(out, quint32(~plain.size()) & 0xFFFF, 2);
    out += plain;
    appendLittleEndian(out, crc32(plain), 4);
    appendLittleEndian(out, quint32(plain.size()), 4);
    return out;
}

QByteArray collection(const QByteArray &data)
{
    return R"({"data":[)" + data + R"(],"links":{}})";
}

QString queryValue(const RecordedRequest &request, const QString &name)
{
    // Brackets in the keys may come percent-encoded ("filter%5BreportDate%5D") or raw.
    return QUrlQuery(QUrl::fromPercentEncoding(request.query)).queryItemValue(name);
}

} // namespace

void addSyncRoutes(test::FakeServer &server)
{
    const QByteArray app = kAppId;
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(server.port());
    server.on("GET", "/appstoreconnect/v1/apps",
        FakeReply::json(collection(R"({"type":"apps","id":")" + app
            + R"(","attributes":{"name":"Fieldnotes","bundleId":"com.example.fieldnotes","sku":"FIELDNOTES"}})")));

    server.on("GET", "/appstoreconnect/v1/salesReports", [](const RecordedRequest &request) {
        const QByteArray day = queryValue(request, QStringLiteral("filter[reportDate]")).toLatin1();
        const QByteArray type = queryValue(request, QStringLiteral("filter[reportType]")).toLatin1();
        const QByteArray rows = "Provider\tSKU\tTitle\tUnits\tBegin Date\tReport Type\n"
                                "APPLE\tFIELDNOTES\tFieldnotes\t12\t"
            + day + '\t' + type + '\n';
        return FakeReply::text(gzipStored(rows), 200, "application/a-gzip");
    });

    server.on("GET", "/appstoreconnect/v1/apps/" + app + "/customerReviews",
        FakeReply::json(collection(R"({"type":"customerReviews","id":"dev-review-1","attributes":{"rating":5,)"
                                   R"("title":"Lovely","body":"Does what it says.","reviewerNickname":"demo",)"
                                   R"("createdDate":"2026-03-01T10:00:00-08:00","territory":"USA"}})")));

    server.on("GET", "/appstoreconnect/v1/apps/" + app + "/analyticsReportRequests", [](const RecordedRequest &request) {
        if (queryValue(request, QStringLiteral("filter[accessType]")) != QLatin1String("ONGOING"))
            return FakeReply::json(collection({}));
        return FakeReply::json(collection(
            R"({"type":"analyticsReportRequests","id":"dev-request-1","attributes":{"accessType":"ONGOING","stoppedDueToInactivity":false}})"));
    });
    server.on("GET", "/appstoreconnect/v1/analyticsReportRequests/dev-request-1/reports",
        FakeReply::json(collection(R"({"type":"analyticsReports","id":"dev-report-1","attributes":{"name":"App Downloads Standard","category":"COMMERCE"}})")));
    server.on("GET", "/appstoreconnect/v1/analyticsReports/dev-report-1/instances",
        FakeReply::json(collection(R"({"type":"analyticsReportInstances","id":"dev-instance-1","attributes":{"granularity":"DAILY","processingDate":"2026-03-01"}})")));
    server.on("GET", "/appstoreconnect/v1/analyticsReportInstances/dev-instance-1/segments",
        FakeReply::json(collection(R"({"type":"analyticsReportSegments","id":"dev-segment-1","attributes":{"url":")" + base
            + R"(/appstoreconnect-segments/dev-segment-1.gz","sizeInBytes":120}})")));
    server.on("GET", "/appstoreconnect-segments/dev-segment-1.gz",
        FakeReply::text(gzipStored("Date\tApp Name\tApp Apple Identifier\tCounts\n2026-03-01\tFieldnotes\t" + app + "\t40\n"), 200,
            "application/octet-stream"));
}

} // namespace velmora::dev

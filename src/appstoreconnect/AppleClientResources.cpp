// The App Store Connect resources on top of AppleClient's request core.
#include "appstoreconnect/AppleClient.h"

#include <QJsonObject>

namespace velmora {

namespace {

// Also ends a walk whose "next" links lead round in a circle.
constexpr int kMaxPages = 100;

// An id placed into a path stays one segment whatever it holds.
QString segment(const QString &id)
{
    // A slash or question mark in the id is encoded too: "a/b" becomes "a%2Fb" and can't add a
    // path level or start a query.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// Joins the items as name=value pairs in their given order. Brackets in names and brackets and
// commas in values stay readable, as in "fields[apps]=name,bundleId,sku"; an "&" or "=" inside a
// value is encoded, so it can't split the query.
QString encodedQuery(const QueryItems &items)
{
    QStringList parts;
    for (const auto &[name, value] : items)
        parts.append(QString::fromLatin1(
            QUrl::toPercentEncoding(name, "[]") + '=' + QUrl::toPercentEncoding(value, "[],")));
    return parts.join(QLatin1Char('&'));
}

AppleResult<JSONValue> parseDocument(const QByteArray &body)
{
    // A success without a body reads as an empty object rather than as a JSON error.
    if (body.isEmpty())
        return JSONValue(JSONValue::Object {});
    auto parsed = JSONValue::parse(body);
    if (!parsed)
        return Unexpected(parsed.error());
    return std::move(*parsed);
}

// Runs the reader over each element and keeps what it could read. An element for which it returns
// nothing is dropped without an error, so the result may be shorter than the input; the order is
// kept.
template<class T, class Read> QList<T> readEach(const QList<JSONValue> &elements, Read read)
{
    QList<T> records;
    for (const JSONValue &element : elements) {
        if (std::optional<T> record = read(element))
            records.append(std::move(*record));
    }
    return records;
}

} // namespace

AppleResult<JSONValue> AppleClient::getJSON(const QString &path, std::stop_token stop)
{
    auto body = getData(path, "GET", std::nullopt, stop);
    if (!body)
        return Unexpected(body.error());
    return parseDocument(*body);
}

// Follows the "links.next" addresses from page to page and gathers the "data" elements in the
// order they arrive. A failed request or unreadable JSON on a later page fails the whole call and
// drops the pages before it; the other ways out of the loop return what has been gathered.
AppleResult<QList<JSONValue>> AppleClient::getAll(
    const QString &path, const QueryItems &items, std::stop_token stop)
{
    QUrl page = resolve(path);
    QueryItems all { { QStringLiteral("limit"), QStringLiteral("200") } };
    all.append(items);
    // A query already in the path is kept and the new items go after it: "/x?a=1" becomes
    // "/x?a=1&limit=200". The text is percent-encoded already, so it is set in strict mode, as it
    // stands.
    const QString existing = page.query(QUrl::FullyEncoded);
    page.setQuery(existing.isEmpty() ? encodedQuery(all) : existing + QLatin1Char('&') + encodedQuery(all),
        QUrl::StrictMode);

    QList<JSONValue> elements;
    for (int pages = 1;; ++pages) {
        auto body = fetch(page, "GET", std::nullopt, stop);
        if (!body)
            return Unexpected(body.error());
        auto document = parseDocument(*body);
        if (!document)
            return Unexpected(document.error());
        // JSON that parses but isn't an object has neither data nor links, so the walk ends here
        // without an error.
        if (!document->object())
            break;
        // A page without a "data" array adds nothing, but its next link is still followed.
        if (const auto data = (*document)[QStringLiteral("data")]; data && data->array())
            elements.append(*data->array());

        const auto links = (*document)[QStringLiteral("links")];
        // Each step may be absent: no "links", no "next" or a "next" that isn't text all mean this
        // was the last page.
        const auto next = links ? (*links)[QStringLiteral("next")] : std::nullopt;
        const auto nextText = next ? next->toString() : std::nullopt;
        if (!nextText || pages >= kMaxPages)
            break;
        // An absolute next address is used as it is and has to carry its own query; the limit and
        // the items are not added again.
        page = resolve(*nextText);
        // A next page elsewhere would get the key's token; what was read so far stands.
        if (!mayAuthorize(page))
            break;
    }
    return elements;
}

AppleResult<QList<ASCApp>> AppleClient::apps(std::stop_token stop)
{
    // Asks for just the named fields, which keeps the pages small.
    auto elements = getAll(QStringLiteral("/apps"),
        { { QStringLiteral("fields[apps]"), QStringLiteral("name,bundleId,sku") } }, stop);
    if (!elements)
        return Unexpected(elements.error());
    return readEach<ASCApp>(*elements, &ASCApp::fromResource);
}

// Calls send directly instead of going through fetch: the report isn't JSON, and a 404 has to be
// told apart by its body before it may count as a failure. The filters are the whole query, and
// there is no paging.
AppleResult<SalesReportAnswer> AppleClient::salesReport(
    const QString &vendorNumber, const QString &reportDate, SalesReportKind kind, std::stop_token stop)
{
    const SalesReportFilters filters = salesReportFilters(kind);
    QUrl url = resolve(QStringLiteral("/salesReports"));
    url.setQuery(encodedQuery({
                     { QStringLiteral("filter[frequency]"), QStringLiteral("DAILY") },
                     { QStringLiteral("filter[reportType]"), filters.reportType },
                     { QStringLiteral("filter[reportSubType]"), filters.reportSubType },
                     { QStringLiteral("filter[version]"), filters.version },
                     { QStringLiteral("filter[vendorNumber]"), vendorNumber },
                     { QStringLiteral("filter[reportDate]"), reportDate },
                 }),
        QUrl::StrictMode);
    HttpRequest request;
    request.url = url;
    request.setHeader("Accept", "application/a-gzip");
    auto answer = send(std::move(request), true, stop);
    if (!answer)
        return Unexpected(answer.error());
    // The body is handed on as it was received; nothing is unpacked here.
    if (answer->status >= 200 && answer->status <= 299)
        return SalesReportAnswer::fromReport(std::move(answer->body));
    if (answer->status == 404) {
        // Apple answers 404 both for a day without sales and for a day it has no report for yet.
        if (QString::fromUtf8(answer->body).contains(QLatin1String("no sales"), Qt::CaseInsensitive))
            return SalesReportAnswer::noSales();
        return SalesReportAnswer::notAvailable();
    }
    return Unexpected(errorFor(*answer));
}

AppleResult<QList<ReportRequest>> AppleClient::reportRequests(
    qint64 appId, bool ongoing, std::stop_token stop)
{
    auto elements = getAll(QStringLiteral("/apps/%1/analyticsReportRequests").arg(appId),
        { { QStringLiteral("filter[accessType]"),
            ongoing ? QStringLiteral("ONGOING") : QStringLiteral("ONE_TIME_SNAPSHOT") } },
        stop);
    if (!elements)
        return Unexpected(elements.error());
    // The flag that chose the filter is also passed to the reader, so the lambda has to carry it
    // along with each element.
    return readEach<ReportRequest>(*elements,
        [ongoing](const JSONValue &element) { return ReportRequest::fromResource(element, ongoing); });
}

// Posts a JSON:API document that names the access type and points to the app through a
// relationship. Any status in 200–299 counts as done; the body of the answer isn't read, so the
// new request's id has to come from reportRequests.
AppleResult<Done> AppleClient::createReportRequest(qint64 appId, bool ongoing, std::stop_token stop)
{
    // JSON:API ids are strings, so the number is written as text.
    const QJsonObject app {
        { QStringLiteral("data"),
            QJsonObject { { QStringLiteral("type"), QStringLiteral("apps") },
                { QStringLiteral("id"), QString::number(appId) } } },
    };
    const QJsonObject document {
        { QStringLiteral("data"),
            QJsonObject {
                { QStringLiteral("type"), QStringLiteral("analyticsReportRequests") },
                { QStringLiteral("attributes"),
                    QJsonObject { { QStringLiteral("accessType"),
                        ongoing ? QStringLiteral("ONGOING") : QStringLiteral("ONE_TIME_SNAPSHOT") } } },
                { QStringLiteral("relationships"), QJsonObject { { QStringLiteral("app"), app } } },
            } },
    };
    auto answer = getData(QStringLiteral("/analyticsReportRequests"), "POST", encodeJson(document), stop);
    if (!answer)
        return Unexpected(answer.error());
    return Done {};
}

AppleResult<QList<NamedResource>> AppleClient::reports(
    const QString &requestId, const QString &category, std::stop_token stop)
{
    // The id is encoded as a path segment here, while getAll encodes the category as a query
    // value; encoding the category here as well would do it twice.
    auto elements = getAll(
        QStringLiteral("/analyticsReportRequests/") + segment(requestId) + QStringLiteral("/reports"),
        { { QStringLiteral("filter[category]"), category } }, stop);
    if (!elements)
        return Unexpected(elements.error());
    return readEach<NamedResource>(*elements, &NamedResource::fromResource);
}

AppleResult<QList<ReportInstanceRef>> AppleClient::instances(
    const QString &reportId, const QString &granularity, std::stop_token stop)
{
    auto elements
        = getAll(QStringLiteral("/analyticsReports/") + segment(reportId) + QStringLiteral("/instances"),
            { { QStringLiteral("filter[granularity]"), granularity } }, stop);
    if (!elements)
        return Unexpected(elements.error());
    return readEach<ReportInstanceRef>(*elements, &ReportInstanceRef::fromResource);
}

// Collects the "attributes.url" text of each segment. An element without attributes or without a
// textual url is skipped, so the list can be shorter than the number of segments, and an empty
// list is not a failure.
AppleResult<QStringList> AppleClient::segments(const QString &instanceId, std::stop_token stop)
{
    auto elements = getAll(
        QStringLiteral("/analyticsReportInstances/") + segment(instanceId) + QStringLiteral("/segments"), {},
        stop);
    if (!elements)
        return Unexpected(elements.error());
    QStringList urls;
    for (const JSONValue &element : *elements) {
        const auto attributes = element[QStringLiteral("attributes")];
        const auto *members = attributes ? attributes->object() : nullptr;
        if (!members || members->isEmpty())
            continue;
        // The address is taken over unchanged, because altering a pre-signed address would break
        // its signature.
        if (const auto url = (*attributes)[QStringLiteral("url")]; url && url->toString())
            urls.append(*url->toString());
    }
    return urls;
}

} // namespace velmora

/*
 * Plays both sides of the demo's store checks: the public App Store that a checker queries, and
 * the service that hands it plans and takes its uploads. Store requests enter through appStore,
 * which picks a handler by path; the plan functions list what to query, and the accept functions
 * answer with counts taken from the upload, without keeping it. Both sides draw on the same demo
 * catalogue. They meet in trackedAppId, which search places in every result list and acceptRanks
 * looks for in the uploaded ones.
 */
#include "CheckRoutes.h"

#include "DemoApps.h"

#include "platform/Json.h"
#include "views/ViewKit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrlQuery>

#include <algorithm>
#include <iterator>

namespace velmora::dev {

using test::FakeReply;
using test::RecordedRequest;

namespace {

// The app the rank checks are about: the first own app.
qint64 trackedAppId()
{
    // Needs at least one own demo app, as first() must not be called on an empty list.
    return ownDemoApps().first().id;
}

QString queryValue(const RecordedRequest &request, const QString &key)
{
    // A missing key gives an empty string, which the callers turn into no result or a default.
    // Percent escapes are decoded, but QUrlQuery leaves a plus sign as it is, so spaces must
    // arrive as %20.
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(key, QUrl::FullyDecoded);
}

// Puts a backslash before quotes and backslashes, so a name containing them does not end the JSON
// string lookupResult is writing. Line breaks are not escaped.
QByteArray jsonText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += '\\';
        out += QString(c).toUtf8();
    }
    return out;
}

FakeReply search(const RecordedRequest &request)
{
    // The checked searches are the first own app's: it and its rivals come up, the app at a place
    // that moves with the term, so different searches show different ranks.
    const QString term = queryValue(request, QStringLiteral("term"));
    const qint64 tracked = trackedAppId();
    QList<qint64> ids;
    for (const DemoApp &app : demoApps()) {
        if (app.rivalOf == tracked)
            ids.append(app.id);
    }
    // The remainder by size + 1 covers every place, including after the last rival. With four
    // rivals and a hash of 13, 13 % 5 = 3 puts the app fourth. Lowering the case first gives
    // "Field Notes" and "field notes" the same rank.
    ids.insert(qsizetype(views::stableHash(term.toLower()) % quint64(ids.size() + 1)), tracked);
    QByteArray items;
    for (const qint64 id : ids)
        items += (items.isEmpty() ? "" : ",") + QByteArray("{\"id\":\"") + QByteArray::number(id) + "\"}";
    // The ids are written as JSON strings here, while acceptRanks counts only numbers, so the
    // checker has to convert them before it uploads.
    return FakeReply::json("{\"bubbles\":[{\"name\":\"software\",\"results\":[" + items + "]}]}");
}

FakeReply hints(const RecordedRequest &request)
{
    const QString prefix = queryValue(request, QStringLiteral("term")).toLower();
    QByteArray dicts;
    for (const char *ending : { "", " notes", " journal", " app" }) {
        // The term comes from the request and goes into XML, so characters such as & and < must be
        // escaped for the list to stay parseable.
        const QString term = QString(prefix + QString::fromLatin1(ending)).toHtmlEscaped();
        dicts += "<dict><key>term</key><string>" + term.toUtf8() + "</string></dict>";
    }
    return FakeReply::text("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>hints</key><array>" + dicts
                               + "</array></dict></plist>",
                           200, "text/xml");
}

// One app as the public lookup and search answer it, with its icon, devices and five screenshots.
QByteArray lookupResult(const DemoApp &app, const QByteArray &base)
{
    // base is the service's own store address, so the icon and screenshot links lead back to the
    // picture branches in appStore. The rating count is derived from the id to differ between
    // apps: 6444000012 gives 12 * 37 = 444.
    const QByteArray id = QByteArray::number(app.id);
    QByteArray shots;
    for (int i = 1; i <= 5; ++i)
        shots += (i > 1 ? "," : "") + QByteArray("\"") + base + "/screenshot/" + id + "-" + QByteArray::number(i) + ".bmp\"";
    return QByteArray("{\"wrapperType\":\"software\",\"trackId\":") + id + ",\"trackName\":\"" + jsonText(app.name) + "\",\"sellerName\":\""
           + jsonText(app.seller) + "\",\"version\":\"" + jsonText(app.version) + "\",\"averageUserRating\":4.6,\"userRatingCount\":"
           + QByteArray::number(app.id % 1000 * 37) + ",\"artworkUrl512\":\"" + base + "/icon/" + id + ".bmp\",\"description\":\""
           + jsonText(app.subtitle) + ".\",\"primaryGenreName\":\"Productivity\",\"formattedPrice\":\"Free\","
           + "\"supportedDevices\":[\"iPhone15-iPhone15\",\"iPadAir5-iPadAir5\"],\"screenshotUrls\":[" + shots + "]}";
}

QByteArray appStoreBase(const RecordedRequest &request)
{
    // Taken from the Host header, so the picture links use the same address and port by which the
    // client reached the service.
    return "http://" + request.header("Host") + "/appstore";
}

FakeReply lookup(const RecordedRequest &request)
{
    QByteArray results;
    // Takes several ids separated by commas. Empty pieces and ids outside the catalogue are passed
    // over, so the answer can hold fewer apps than were asked for.
    for (const QString &idText : queryValue(request, QStringLiteral("id")).split(u',', Qt::SkipEmptyParts)) {
        if (const DemoApp *app = findDemoApp(idText.toLongLong()))
            results += (results.isEmpty() ? "" : ",") + lookupResult(*app, appStoreBase(request));
    }
    return FakeReply::json("{\"resultCount\":0,\"results\":[" + results + "]}");
}

// The public search by name: every catalogue app whose name or subtitle holds the term, up to the limit.
FakeReply nameSearch(const RecordedRequest &request)
{
    const QString term = queryValue(request, QStringLiteral("term")).trimmed();
    // A missing, unreadable, zero or negative limit becomes 1, so such a search returns at most
    // one app.
    const int limit = std::max(1, queryValue(request, QStringLiteral("limit")).toInt());
    QByteArray results;
    int count = 0;
    for (const DemoApp &app : demoApps()) {
        // Tested before each app is looked at, so the loop stops once the limit is reached. An
        // empty term has to stop it too, because contains() is true for an empty string and would
        // match the whole catalogue.
        if (count == limit || term.isEmpty())
            break;
        if (app.name.contains(term, Qt::CaseInsensitive) || app.subtitle.contains(term, Qt::CaseInsensitive)) {
            results += (results.isEmpty() ? "" : ",") + lookupResult(app, appStoreBase(request));
            ++count;
        }
    }
    return FakeReply::json("{\"resultCount\":" + QByteArray::number(count) + ",\"results\":[" + results + "]}");
}

FakeReply reviews(int page)
{
    QByteArray entries;
    // Later pages, and a page number that cannot be read, get an empty entry list with a normal
    // reply, so a client paging through comes to an end rather than to an error.
    if (page == 1) {
        for (int i = 1; i <= 3; ++i) {
            entries += (i > 1 ? "," : "") + QByteArray("{\"id\":{\"label\":\"demo-review-") + QByteArray::number(i)
                       + "\"},\"im:rating\":{\"label\":\"5\"},\"title\":{\"label\":\"Just what I needed\"},\"content\":{\"label\":\"Works offline on the trail.\"}}";
        }
    }
    return FakeReply::json("{\"feed\":{\"entry\":[" + entries + "]}}");
}

FakeReply productPage(qint64 id)
{
    // An id outside the catalogue gets a 404 page. Otherwise the name and subtitle are escaped for
    // HTML, and the class names on the two headings are what a reader of the page can find them
    // by.
    const DemoApp *app = findDemoApp(id);
    if (!app)
        return FakeReply::text("<html><body>Not Found</body></html>", 404, "text/html");
    return FakeReply::text(QByteArray("<!doctype html><html><body><h1 class=\"product-header__title\">") + app->name.toHtmlEscaped().toUtf8()
                               + "</h1><h2 class=\"product-header__subtitle\">" + app->subtitle.toHtmlEscaped().toUtf8() + "</h2></body></html>",
                           200, "text/html; charset=utf-8");
}

// A 16 by 16 picture, uncompressed (BMP), whose colour and light and dark parts depend on the id.
QByteArray icon(qint64 id)
{
    constexpr int side = 16;
    // 16 * 3 = 48 is already a multiple of four, so these rows need no BMP padding; a side that
    // breaks this would need it. The image takes 768 bytes and the file 822.
    const int rowBytes = side * 3;
    const int imageBytes = rowBytes * side;
    QByteArray bmp;
    // Appends a number low byte first, as BMP headers need, in as many bytes as the field has:
    // le(24, 2) gives 18 00 in hex.
    auto le = [&bmp](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp += char((value >> (8 * i)) & 0xff);
    };
    bmp += "BM";
    le(54 + imageBytes, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(side, 4);
    le(side, 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(imageBytes, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    // A colour of its own per app, so that icons side by side tell the apps apart.
    static const quint32 colours[] { 0x2e7d32, 0xef6c00, 0x0277bd, 0x6a1b9a, 0xc62828, 0x00838f, 0x9e9d24,
                                     0x4e342e, 0xad1457, 0x283593, 0x558b2f, 0x37474f, 0xf9a825, 0x00695c };
    const quint32 colour = colours[id % qint64(std::size(colours))];
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Remainders 2, 3 and 4 are light and 0 and 1 dark, so about three pixels in five are
            // light. Adding the id shifts the pattern, so two apps with the same colour can still
            // look different.
            const bool light = ((x * 7 + y * 3 + id) % 5) > 1;
            for (const int shift : { 0, 8, 16 }) { // blue, green, red
                const int channel = int((colour >> shift) & 0xff);
                // Dark pixels keep the hue at a third of the brightness: a channel of 144 becomes
                // 48.
                bmp += char(light ? channel : channel / 3);
            }
        }
    }
    return bmp;
}

FakeReply appStore(const RecordedRequest &request)
{
    // sizeof counts the closing null, so minus one gives the 9 characters of "/appstore". The
    // slash after it stays, and the comparisons below rely on that.
    const QByteArray path = request.path.mid(int(sizeof("/appstore")) - 1);
    if (path == "/WebObjects/MZStore.woa/wa/search")
        return search(request);
    if (path == "/WebObjects/MZSearchHints.woa/wa/hints")
        return hints(request);
    if (path == "/lookup")
        return lookup(request);
    if (path == "/search")
        return nameSearch(request);
    // The leading slash makes the first part empty, so the country is parts[1] and
    // "/us/app/id6444000001" has four parts. The part count is tested first in each branch below,
    // which keeps the indexes after it within the list.
    const QList<QByteArray> parts = path.split('/');
    // "/us/rss/customerreviews/page=1/id=6444000001/sortby=mostrecent/json"
    if (parts.size() == 8 && parts[2] == "rss" && parts[4].startsWith("page="))
        return reviews(parts[4].mid(5).toInt());
    // "/us/app/id6444000001"
    if (parts.size() == 4 && parts[2] == "app" && parts[3].startsWith("id"))
        return productPage(parts[3].mid(2).toLongLong());
    // "/icon/6444000001.bmp"
    if (parts.size() == 3 && parts[1] == "icon" && parts[2].endsWith(".bmp"))
        return FakeReply::text(icon(parts[2].chopped(4).toLongLong()), 200, "image/bmp");
    // "/screenshot/6444000001-2.bmp": a picture per app and place
    if (parts.size() == 3 && parts[1] == "screenshot" && parts[2].endsWith(".bmp")) {
        // Id and place are added up to choose the picture: "6444000001-2" is drawn as the icon of
        // 6444000003. Neighbouring places therefore differ, though one app's screenshot can equal
        // another's icon.
        const QList<QByteArray> idAndPlace = parts[2].chopped(4).split('-');
        return FakeReply::text(icon(idAndPlace.first().toLongLong() + idAndPlace.last().toLongLong()), 200, "image/bmp");
    }
    return FakeReply::json("{}", 404);
}

struct DemoCountry
{
    const char *code;
    qint64 storeFront;
};

// lookupsPlan uses entries 0 and 1 by index, so the list needs at least two and their order
// matters. The countries for ratings are written out there separately and do not follow a change
// made here.
const QList<DemoCountry> &demoCountries()
{
    static const QList<DemoCountry> countries { { "us", 143441 }, { "gb", 143444 } };
    return countries;
}

// A few keywords and watched prefixes, each checked in every demo country.
const QList<const char *> &demoKeywords()
{
    static const QList<const char *> keywords { "field notes", "hiking journal", "nature guide" };
    return keywords;
}

const QList<const char *> &demoPrefixes()
{
    static const QList<const char *> prefixes { "fie", "hik", "nat" };
    return prefixes;
}

// The own apps and their starting rivals, the apps whose ratings are looked up.
QJsonArray followedAppIds()
{
    QJsonArray ids;
    for (const DemoApp &app : demoApps()) {
        // A rivalOf of 0 means the app is no one's rival. Catalogue apps that are neither own nor
        // a rival are left out.
        if (app.own || app.rivalOf != 0)
            ids.append(app.id);
    }
    return ids;
}

QJsonArray ownAppLookups()
{
    QJsonArray apps;
    // Two review pages are asked for, of which the reviews handler fills only the first, so a
    // check also meets an empty page.
    for (const DemoApp &app : ownDemoApps())
        apps.append(QJsonObject { { QStringLiteral("app_store_id"), app.id }, { QStringLiteral("country"), app.country }, { QStringLiteral("reviews_pages"), 2 } });
    return apps;
}

// Each own app's starting rivals, looked up in its storefront.
QJsonArray rivalLookups()
{
    QJsonArray rivals;
    for (const DemoApp &own : ownDemoApps()) {
        QJsonArray ids;
        for (const DemoApp &app : demoApps()) {
            if (app.rivalOf == own.id)
                ids.append(app.id);
        }
        // An own app without rivals still gets an entry, with an empty id list.
        rivals.append(QJsonObject { { QStringLiteral("country"), own.country }, { QStringLiteral("app_store_ids"), ids } });
    }
    return rivals;
}

FakeReply jsonReply(const QJsonObject &object)
{
    return FakeReply::json(encodeJson(object));
}

FakeReply queryPlan(const QByteArray &day, const char *listKey, const char *queryKey, const QList<const char *> &queries)
{
    // Every query is paired with every country, country by country: three keywords in two
    // countries make six entries. Ranks and suggestions share this layout and differ only in the
    // two key names passed in.
    QJsonArray planned;
    for (const DemoCountry &country : demoCountries()) {
        for (const char *query : queries) {
            planned.append(QJsonObject { { QLatin1String(queryKey), QLatin1String(query) },
                                         { QStringLiteral("country"), QLatin1String(country.code) },
                                         { QStringLiteral("store_front"), country.storeFront } });
        }
    }
    // Nothing remains beyond the plan: the checker's next plan repeats it, brings nothing new and ends the run.
    return jsonReply({ { QStringLiteral("date"), QString::fromUtf8(day) },
                  { QStringLiteral("pace_ms"), 600 },
                  { QLatin1String(listKey), planned },
                  { QStringLiteral("remaining"), 0 } });
}

std::optional<QJsonObject> uploadedObject(const RecordedRequest &request)
{
    // Malformed JSON gives a null document and an array is not an object, so both end as nullopt,
    // which the accept functions answer with a 400.
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

qsizetype entries(const QJsonObject &body, const char *key)
{
    // A missing key or a value that is not an array counts as 0, so a partial upload is still
    // accepted.
    return body.value(QLatin1String(key)).toArray().size();
}

FakeReply notAnUpload()
{
    return FakeReply::json(R"({"error":"The upload is not a JSON object."})", 400);
}

} // namespace

void addAppStoreRoutes(test::FakeServer &server)
{
    // The closing slash matters: without it this prefix would also match "/appstoreconnect/",
    // where the App Store Connect routes live.
    server.onPrefix("GET", "/appstore/", appStore);
}

FakeReply ranksPlan(const QByteArray &day)
{
    return queryPlan(day, "searches", "term", demoKeywords());
}

FakeReply suggestionsPlan(const QByteArray &day)
{
    return queryPlan(day, "prefixes", "prefix", demoPrefixes());
}

FakeReply lookupsPlan(const QByteArray &day)
{
    // Each entry pairs a term with a short and a long prefix, to be asked in one country. The long
    // one must be the term's first word and the second word one of the endings in hints: "field"
    // brings up "field notes", while "fi" brings up "fi notes".
    const auto demand = [](const char *term, const DemoCountry &country, const char *shortPrefix, const char *longPrefix) {
        return QJsonObject { { QStringLiteral("term"), QLatin1String(term) },
                             { QStringLiteral("country"), QLatin1String(country.code) },
                             { QStringLiteral("store_front"), country.storeFront },
                             { QStringLiteral("prefixes"), QJsonArray { QLatin1String(shortPrefix), QLatin1String(longPrefix) } } };
    };
    return jsonReply({
        { QStringLiteral("date"), QString::fromUtf8(day) },
        { QStringLiteral("pace_ms"), 500 },
        { QStringLiteral("apps"), ownAppLookups() },
        { QStringLiteral("rivals"), rivalLookups() },
        { QStringLiteral("ratings"),
          QJsonObject { { QStringLiteral("app_store_ids"), followedAppIds() },
                        { QStringLiteral("countries"), QJsonArray { QStringLiteral("us"), QStringLiteral("gb") } } } },
        // The hints of a prefix are the prefix with " notes", " journal" or " app": only the longer prefix finds the term.
        { QStringLiteral("demand"),
          QJsonArray { demand("field notes", demoCountries()[0], "fi", "field"), demand("trail journal", demoCountries()[1], "tr", "trail") } },
    });
}

FakeReply acceptRanks(const RecordedRequest &request)
{
    const auto body = uploadedObject(request);
    if (!body)
        return notAnUpload();
    // A rank is kept for each search that found the tracked app.
    const QJsonArray results = body->value(QStringLiteral("results")).toArray();
    // Counted apart from "saved", which is the number of results sent, including those with an
    // empty list or without the app.
    qint64 ranks = 0;
    for (const QJsonValue &result : results) {
        const QJsonArray ids = result.toObject().value(QStringLiteral("ordered_ids")).toArray();
        // toInteger gives 0 for anything that is not a JSON number, so an id sent as a string does
        // not match. Each result adds at most 1, even if the app is listed twice.
        ranks += std::any_of(ids.begin(), ids.end(), [](const QJsonValue &id) { return id.toInteger() == trackedAppId(); });
    }
    return jsonReply({ { QStringLiteral("saved"), results.size() }, { QStringLiteral("ranks"), ranks } });
}

FakeReply acceptSuggestions(const RecordedRequest &request)
{
    const auto body = uploadedObject(request);
    if (!body)
        return notAnUpload();
    // Only the number of results is reported; what they contain is not checked.
    return jsonReply({ { QStringLiteral("saved"), entries(*body, "results") } });
}

FakeReply acceptLookups(const RecordedRequest &request)
{
    const auto body = uploadedObject(request);
    if (!body)
        return notAnUpload();
    // Each section is counted by itself under the key it has in the plan, so an upload that leaves
    // one out gets 0 for it rather than an error.
    return jsonReply({ { QStringLiteral("saved"),
                    QJsonObject { { QStringLiteral("apps"), entries(*body, "apps") },
                                  { QStringLiteral("rivals"), entries(*body, "rivals") },
                                  { QStringLiteral("ratings"), entries(*body, "ratings") },
                                  { QStringLiteral("demand"), entries(*body, "demand") } } } });
}

} // namespace velmora::dev

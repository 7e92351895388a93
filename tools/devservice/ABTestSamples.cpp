/*
 * Fills the scripted App Store Connect account with product page experiments for the own demo
 * apps, draws the screenshots they point at, and answers the action that interprets a test's
 * result. addABTestSamples takes its data from sampleExperiments and registers a chain of JSON
 * collections in which each id is built from its parent's, ending in image addresses on the same
 * server. Requests for those addresses come back to its "/abtests/shots/" handler, which turns the
 * path into the arguments of drawnScreenshot. abInsightAction stands apart from this chain and
 * works only from the arguments of its call.
 */
#include "ABTestSamples.h"

#include "AppStoreConnectRoutes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace velmora::dev {

namespace {

// Positions run from 0 to 4 and travel in the image path as a single digit, which is all the
// "/abtests/shots/" pattern takes, so this must not go above 10.
constexpr int kShots = 5;

// The hour is fixed at 15:00 UTC, so the text depends only on the day: -12 gives the date twelve
// days before today, ending in "T15:00:00Z".
QString sampleDate(QDate today, int days)
{
    return QDateTime(today.addDays(days), QTime(15, 0), QTimeZone::utc()).toString(Qt::ISODate);
}

// Every object gets the same type name, so a reader has to tell these samples apart by path and
// id, not by type.
QJsonObject resource(const QString &id, const QJsonObject &attributes)
{
    return FakeAppStoreConnect::resource(QStringLiteral("resources"), id, attributes);
}

// The screenshot set of a localization: kShots drawn images, the treatment's differing in the first two.
void addScreenshots(FakeAppStoreConnect &asc, const QByteArray &setsPath, const QString &setId, const QString &base, bool treatment)
{
    // The set does not hold its images. A reader follows its id to the collection registered at
    // the end of this function, so both must use the same setId.
    asc.setCollection(setsPath, { resource(setId, { { QStringLiteral("screenshotDisplayType"), QStringLiteral("APP_IPHONE_67") } }) });
    QList<QJsonValue> shots;
    for (int i = 0; i < kShots; ++i) {
        const bool differs = treatment && i < 2;
        const QString name = QStringLiteral("%1/%2").arg(differs ? QStringLiteral("treatment") : QStringLiteral("original")).arg(i);
        // The {w}, {h} and {f} stay in the address for the client to fill in. With 300, 650 and
        // png, the treatment's first shot ends in "treatment/0/300x650bb.png", which the pattern
        // in addABTestSamples accepts. base is joined on directly, so it must end with a slash.
        const QJsonObject asset { { QStringLiteral("templateUrl"), QString(base + QStringLiteral("abtests/shots/") + name + QStringLiteral("/{w}x{h}bb.{f}")) },
            { QStringLiteral("width"), 1290 }, { QStringLiteral("height"), 2796 } };
        shots.append(resource(setId + QString::number(i), { { QStringLiteral("imageAsset"), asset } }));
    }
    asc.setCollection("/v1/appScreenshotSets/" + setId.toLatin1() + "/appScreenshots", shots);
}

// BMP headers are little-endian, so the low byte goes first whatever the host's byte order: 24
// becomes 18 00 in hex.
void put16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

// Same order as put16, in four bytes: 54 becomes 36 00 00 00 in hex.
void put32(QByteArray &out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

} // namespace

QList<SampleExperiment> sampleExperiments(const DemoApp &app)
{
    // The app's id in the prefix keeps experiments of different apps apart, since the paths made
    // from these ids carry no app of their own. The offsets are relative, so the first test always
    // began 12 days ago and ends in 18.
    const QString prefix = QStringLiteral("exp-%1-").arg(app.id);
    return {
        { prefix + u'1', QStringLiteral("Bolder icon"), QStringLiteral("APPROVED"), -12, 18, QStringLiteral("Bold icon"), 0.32 },
        { prefix + u'2', QStringLiteral("Shorter subtitle"), QStringLiteral("READY_FOR_REVIEW"), 3, 33, QStringLiteral("Short subtitle"), 0 },
        { prefix + u'3', QStringLiteral("Dark screenshots"), QStringLiteral("COMPLETED"), -70, -40, QStringLiteral("Dark"), 0.24 },
        { prefix + u'4', QStringLiteral("Review quotes"), QStringLiteral("STOPPED"), -50, -36, QStringLiteral("Quotes"), 0.01 },
    };
}

void addABTestSamples(FakeAppStoreConnect &asc, test::FakeServer &server, QDate today)
{
    const QString base = server.url().toString();
    for (const DemoApp &app : ownDemoApps()) {
        const QByteArray appPath = "/v1/apps/" + QByteArray::number(app.id);
        QList<QJsonValue> experiments;
        for (const SampleExperiment &sample : sampleExperiments(app)) {
            QJsonObject attributes { { QStringLiteral("name"), sample.name }, { QStringLiteral("state"), sample.state },
                { QStringLiteral("trafficProportion"), 50 }, { QStringLiteral("startDate"), sampleDate(today, sample.startDay) } };
            // This tests whether an end day is set, not its value, so an end day of 0 (today) is
            // still sent; without one the attribute is left out.
            if (sample.endDay)
                attributes.insert(QStringLiteral("endDate"), sampleDate(today, *sample.endDay));
            experiments.append(resource(sample.id, attributes));
            // Each level adds a suffix to the id above it: "exp-7-1" leads to the treatment
            // "exp-7-1-t", its localization "exp-7-1-t-en", the set "exp-7-1-t-en-set" and the
            // images "exp-7-1-t-en-set0" to "exp-7-1-t-en-set4". Unique experiment ids therefore
            // keep all the paths below them unique.
            const QString treatmentId = sample.id + QStringLiteral("-t");
            // The fake serves version 1 only; the treatments live under version 2.
            const QJsonObject treatments { { QStringLiteral("data"), QJsonArray { resource(treatmentId, { { QStringLiteral("name"), sample.treatment } }) } } };
            // Registered on the server itself, so the service prefix has to be added here. It ends
            // with a slash, which is why "v2" has none in front, unlike the "/v1" paths given to
            // asc.
            server.on("GET", QByteArray(kAppStoreConnectPrefix) + "v2/appStoreVersionExperiments/" + sample.id.toLatin1() + "/appStoreVersionExperimentTreatments",
                test::FakeReply::json(QJsonDocument(treatments).toJson(QJsonDocument::Compact)));
            const QString localization = treatmentId + QStringLiteral("-en");
            asc.setCollection("/v1/appStoreVersionExperimentTreatments/" + treatmentId.toLatin1() + "/appStoreVersionExperimentTreatmentLocalizations",
                { resource(localization, { { QStringLiteral("locale"), QStringLiteral("en-US") } }) });
            addScreenshots(asc, "/v1/appStoreVersionExperimentTreatmentLocalizations/" + localization.toLatin1() + "/appScreenshotSets",
                localization + QStringLiteral("-set"), base, true);
        }
        asc.setCollection(appPath + "/appStoreVersionExperimentsV2", experiments);

        // The live version gives the experiments something to be compared with: the same chain of
        // localization, set and images, but with the original pictures at all five positions.
        const QString version = QStringLiteral("ver-%1").arg(app.id);
        asc.setCollection(appPath + "/appStoreVersions",
            { resource(version, { { QStringLiteral("versionString"), app.version }, { QStringLiteral("appVersionState"), QStringLiteral("READY_FOR_DISTRIBUTION") } }) });
        const QString localization = version + QStringLiteral("-en");
        asc.setCollection("/v1/appStoreVersions/" + version.toLatin1() + "/appStoreVersionLocalizations",
            { resource(localization, { { QStringLiteral("locale"), QStringLiteral("en-US") } }) });
        addScreenshots(asc, "/v1/appStoreVersionLocalizations/" + localization.toLatin1() + "/appScreenshotSets",
            localization + QStringLiteral("-set"), base, false);
    }

    // The handler captures nothing, so it stays valid after this function's locals are gone. The
    // extension only has to match the pattern; the answer is a BMP for png and jpg alike.
    server.onPrefix("GET", "/abtests/shots/", [](const test::RecordedRequest &request) {
        static const QRegularExpression path(QStringLiteral("^/abtests/shots/(original|treatment)/([0-9])/([0-9]{1,4})x([0-9]{1,4})bb\\.(png|jpg)$"));
        const QRegularExpressionMatch match = path.match(QString::fromLatin1(request.path));
        if (!match.hasMatch())
            return test::FakeReply::text("No such screenshot.", 404);
        // The pattern allows up to 9999 and also 0. Clamping keeps at least one pixel and holds
        // the largest picture to 1400 by 3200, about 13 MB uncompressed.
        const int width = std::clamp(match.captured(3).toInt(), 1, 1400);
        const int height = std::clamp(match.captured(4).toInt(), 1, 3200);
        return test::FakeReply::text(drawnScreenshot(width, height, match.captured(1) == u"treatment", match.captured(2).toInt()), 200,
            "image/bmp");
    });
}

QByteArray drawnScreenshot(int width, int height, bool treatment, int position)
{
    struct Rgb
    {
        int r, g, b;
    };
    const Rgb background = treatment ? Rgb { 0x3A, 0x1F, 0x5C } : Rgb { 0xEC, 0xEE, 0xF6 };
    const Rgb band = treatment ? Rgb { 0xA4, 0x3F, 0xC2 } : Rgb { 0x8A, 0x8F, 0xA8 };
    const Rgb card = treatment ? Rgb { 0xF6, 0xEA, 0xFA } : Rgb { 0xFF, 0xFF, 0xFF };
    // BMP rows are padded to a multiple of four bytes: a width of 1290 needs 3870 bytes and gets
    // 3872. The sizes in the header must use this padded length, or readers would find the rows
    // shifted.
    const int rowBytes = (width * 3 + 3) & ~3;
    QByteArray bmp;
    bmp.reserve(54 + rowBytes * height);
    bmp.append("BM");
    // The 54 bytes before the pixels are a 14-byte file header and a 40-byte info header. The
    // fields follow in the fixed order of the format, so none can be moved or dropped.
    put32(bmp, quint32(54 + rowBytes * height));
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, quint32(width));
    put32(bmp, quint32(height));
    put16(bmp, 1);
    put16(bmp, 24);
    put32(bmp, 0);
    put32(bmp, quint32(rowBytes * height));
    put32(bmp, 2835);
    put32(bmp, 2835);
    put32(bmp, 0);
    put32(bmp, 0);
    // A headline band, then a card whose height moves with the position; rows run bottom-up.
    const int bandEnd = height * 22 / 100;
    // At a height of 2796 the card starts at row 838 for position 0 and at 1398 for position 4,
    // and ends at 2460. Even position 9, the highest the route lets through, starts at 75%, above
    // the card's end at 88%.
    const int cardTop = height * (30 + 5 * position) / 100, cardBottom = height * 88 / 100;
    for (int y = height - 1; y >= 0; --y) {
        // Starting from a zeroed row of the padded length leaves the padding bytes at zero, as the
        // loop writes only width * 3 of them.
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            const bool inCard = y >= cardTop && y < cardBottom && x >= width / 10 && x < width * 9 / 10;
            const Rgb pixel = y < bandEnd ? band : inCard ? card : background;
            // 24-bit BMP pixels are stored blue, green, red.
            row[x * 3] = char(pixel.b);
            row[x * 3 + 1] = char(pixel.g);
            row[x * 3 + 2] = char(pixel.r);
        }
        bmp.append(row);
    }
    return bmp;
}

ActionReply abInsightAction(DemoAccount &, const ActionCall &call)
{
    const QString name = call.args.value(QStringLiteral("test_name")).toString();
    const QJsonArray variants = call.args.value(QStringLiteral("variants")).toArray();
    QString treatment = QStringLiteral("the treatment");
    double lift = 0, confidence = 0;
    // The first variant not marked as the original is taken as the treatment and later ones are
    // ignored. If there is none, the defaults stay, and a confidence of 0 leads to the undecided
    // headline.
    for (const QJsonValue &variant : variants) {
        const QJsonObject entry = variant.toObject();
        if (entry.value(QStringLiteral("original")).toBool())
            continue;
        treatment = entry.value(QStringLiteral("name")).toString();
        lift = entry.value(QStringLiteral("lift")).toDouble();
        confidence = entry.value(QStringLiteral("confidence")).toDouble();
        break;
    }
    // Confidence is a fraction, so a win needs at least 90%. Lift plays no part: a confident
    // negative lift also counts as won here, while the "read" text calls it worse.
    const bool won = confidence >= 0.9;
    QJsonObject insight {
        { QStringLiteral("headline"), won ? QStringLiteral("%1 is pulling ahead").arg(treatment) : QStringLiteral("%1: too close to call yet").arg(name) },
        { QStringLiteral("screenshots"), QJsonArray {
              QJsonObject { { QStringLiteral("position"), 1 }, { QStringLiteral("same"), false }, { QStringLiteral("original"), QStringLiteral("Light headline on a pale card") },
                  { QStringLiteral("treatment"), QStringLiteral("Bold purple headline band") }, { QStringLiteral("likely_effect"), QStringLiteral("Stands out in search results") } },
              QJsonObject { { QStringLiteral("position"), 2 }, { QStringLiteral("same"), false }, { QStringLiteral("original"), QStringLiteral("Feature list") },
                  { QStringLiteral("treatment"), QStringLiteral("One feature, large") }, { QStringLiteral("likely_effect"), QStringLiteral("Easier to read at a glance") } } } },
        { QStringLiteral("differences"), QJsonArray {} },
        { QStringLiteral("read"), QStringLiteral("%1 converts %2% %3 than the original so far.")
                                      .arg(treatment).arg(qRound(std::abs(lift) * 100)).arg(lift >= 0 ? QStringLiteral("better") : QStringLiteral("worse")) },
        { QStringLiteral("next_test"), QStringLiteral("Try the winning headline band on screenshots 3 to 5.") },
    };
    // "winner" and "why" are left out entirely for an undecided test, so their presence marks a
    // decided one.
    if (won) {
        insight.insert(QStringLiteral("winner"), treatment);
        insight.insert(QStringLiteral("why"), QStringLiteral("The first two screenshots, the ones shown in search, are clearer."));
    }
    return ActionReply::ok(QJsonObject { { QStringLiteral("state"), QStringLiteral("ready") }, { QStringLiteral("insight"), insight } });
}

} // namespace velmora::dev

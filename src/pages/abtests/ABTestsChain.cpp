/*
 * Turns App Store Connect's answers into ABTest values through a chain of blocking requests: an
 * app's experiments, then for each one its treatments, the live version's screenshots and each
 * treatment's screenshots. The lookups below the experiments list return either a value, perhaps
 * empty, or Stopped, which each caller passes straight up until fetchABTests turns it into a
 * Cancelled failure. So a part that could not be read costs only that part, while a stop drops the
 * whole run. The stop token goes into each request.
 */
#include "pages/abtests/ABTestsChain.h"

#include "design/TextFormat.h"
#include "platform/Saturating.h"

#include <array>
#include <cmath>

namespace velmora::abtests {

namespace {

// Counts the entries looked at, not the addresses found.
constexpr int kMaxShots = 10;

// A failed lookup that only leaves a part out, unless it failed because the run was stopped.
struct Stopped
{ };
// Callers test for Stopped before std::get<0>, which throws when the variant holds the other
// alternative.
template<class T> using Lookup = std::variant<T, Stopped>;

QString pathSegment(const QString &id)
{
    // Encoding leaves only ASCII, so the Latin-1 conversion loses nothing, and a slash inside an
    // id cannot start a new path segment: "a/b" becomes "a%2Fb".
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

std::optional<JSONValue> member(const JSONValue &value, const QString &key)
{
    return value[key];
}

std::optional<QString> stringAt(const JSONValue &value, const QString &key)
{
    const auto found = member(value, key);
    // A missing key and a value that gives no string both end as none, so callers have one case to
    // handle.
    return found ? found->toString() : std::nullopt;
}

// A non-empty "attributes" object, else none.
std::optional<JSONValue> attributesOf(const JSONValue &item)
{
    auto attributes = member(item, QStringLiteral("attributes"));
    if (!attributes || !attributes->object() || attributes->object()->isEmpty())
        return std::nullopt;
    return attributes;
}

std::optional<QString> attribute(const JSONValue &item, const QString &key)
{
    const auto attributes = attributesOf(item);
    return attributes ? stringAt(*attributes, key) : std::nullopt;
}

// An integer, or a number with a fraction truncated toward zero; none when it does not fit.
std::optional<qint64> wholeNumber(const std::optional<JSONValue> &value)
{
    if (!value)
        return std::nullopt;
    // The integer is tried first because a double holds whole numbers exactly only up to 2^53;
    // 50.7 fails here and becomes 50 below.
    if (const auto whole = value->toInt())
        return whole;
    const auto number = value->toDouble();
    return number ? truncatedInt64(*number) : std::nullopt;
}

// Turns a failed list into an empty one, so that callers carry on without that part. The stop
// token is asked as well as the error, because a request may fail in another way while the run is
// being stopped.
Lookup<QList<JSONValue>> listOrNothing(AppleClient &client, const QString &path, const QueryItems &items, std::stop_token stop)
{
    auto list = client.getAll(path, items, stop);
    if (list)
        return *list;
    if (isCancelled(list.error()) || stop.stop_requested())
        return Stopped {};
    return QList<JSONValue> {};
}

// Tries the wanted locale over the whole list before en-US, so the order of the list matters only
// for the last resort, its first entry. The result points into the given list, which must outlive
// it; it is null for an empty list.
const JSONValue *pickLocalization(const QList<JSONValue> &localizations, const QString &locale)
{
    for (const QString &wanted : { locale, QStringLiteral("en-US") }) {
        for (const JSONValue &item : localizations) {
            if (attribute(item, QStringLiteral("locale")) == wanted)
                return &item;
        }
    }
    return localizations.isEmpty() ? nullptr : &localizations.first();
}

// Picks the screenshot set by display type. The result points into `sets` and is null when no set
// is for an iPhone, so sets of other devices are never shown.
const JSONValue *pickSet(const QList<JSONValue> &sets)
{
    static const std::array<QString, 6> preferred { QStringLiteral("APP_IPHONE_67"), QStringLiteral("APP_IPHONE_69"),
        QStringLiteral("APP_IPHONE_65"), QStringLiteral("APP_IPHONE_61"), QStringLiteral("APP_IPHONE_58"),
        QStringLiteral("APP_IPHONE_55") };
    // The preferred types form the outer loop, so their order beats that of the list: given
    // APP_IPHONE_55 and then APP_IPHONE_65, the second is taken.
    for (const QString &type : preferred) {
        for (const JSONValue &set : sets) {
            if (attribute(set, QStringLiteral("screenshotDisplayType")) == type)
                return &set;
        }
    }
    // An iPhone type outside the preferred ones still serves, the first in the list winning.
    for (const JSONValue &set : sets) {
        if (attribute(set, QStringLiteral("screenshotDisplayType")).value_or(QString()).startsWith(u"APP_IPHONE"))
            return &set;
    }
    return nullptr;
}

// The screenshots of the localization list at `path`: the wanted locale's, else en-US's, else the first.
Lookup<QStringList> localizationScreenshots(AppleClient &client, const QString &path, const QString &setsPrefix,
    const QString &locale, std::stop_token stop)
{
    // Three requests in a row, each needing the id found by the one before: localizations, the
    // screenshot sets of one, the screenshots of one set. A missing id ends the chain with an
    // empty list, which means "nothing to show" and not a failure.
    auto localizations = listOrNothing(client, path, {}, stop);
    if (std::holds_alternative<Stopped>(localizations))
        return Stopped {};
    const JSONValue *localization = pickLocalization(std::get<0>(localizations), locale);
    const auto localizationId = localization ? stringAt(*localization, QStringLiteral("id")) : std::nullopt;
    if (!localizationId)
        return QStringList {};

    // `setsPrefix` must end with a slash, as the id is joined straight onto it.
    auto sets = listOrNothing(client, setsPrefix + pathSegment(*localizationId) + QStringLiteral("/appScreenshotSets"), {}, stop);
    if (std::holds_alternative<Stopped>(sets))
        return Stopped {};
    const JSONValue *set = pickSet(std::get<0>(sets));
    const auto setId = set ? stringAt(*set, QStringLiteral("id")) : std::nullopt;
    if (!setId)
        return QStringList {};

    auto shots = listOrNothing(client, QStringLiteral("/appScreenshotSets/") + pathSegment(*setId) + QStringLiteral("/appScreenshots"),
        { { QStringLiteral("fields[appScreenshots]"), QStringLiteral("imageAsset") } }, stop);
    if (std::holds_alternative<Stopped>(shots))
        return Stopped {};
    QStringList urls;
    const QList<JSONValue> &list = std::get<0>(shots);
    // An entry without a usable address still takes up one of the ten places: of 12 entries with
    // the third unusable, nine addresses are returned.
    for (qsizetype i = 0; i < std::min<qsizetype>(list.size(), kMaxShots); ++i) {
        if (const auto url = screenshotURL(list[i]))
            urls.append(*url);
    }
    return urls;
}

// Finds the app's version on sale and reads its screenshots, which stand for the original variant
// of a test.
Lookup<QStringList> liveVersionScreenshots(AppleClient &client, const TrackedApp &app, const QString &locale, std::stop_token stop)
{
    auto versions = listOrNothing(client, QStringLiteral("/apps/") + QString::number(app.appStoreId) + QStringLiteral("/appStoreVersions"),
        { { QStringLiteral("filter[platform]"), QStringLiteral("IOS") },
            { QStringLiteral("fields[appStoreVersions]"), QStringLiteral("versionString,appVersionState") } },
        stop);
    if (std::holds_alternative<Stopped>(versions))
        return Stopped {};
    for (const JSONValue &version : std::get<0>(versions)) {
        if (attribute(version, QStringLiteral("appVersionState")) != u"READY_FOR_DISTRIBUTION")
            continue;
        const auto id = stringAt(version, QStringLiteral("id"));
        // The first version in the right state decides; without an id, later versions are not
        // tried.
        if (!id)
            return QStringList {};
        return localizationScreenshots(client, QStringLiteral("/appStoreVersions/") + pathSegment(*id) + QStringLiteral("/appStoreVersionLocalizations"),
            QStringLiteral("/appStoreVersionLocalizations/"), locale, stop);
    }
    return QStringList {};
}

// Builds a whole address from the client's API root, where the other requests here pass only a
// path.
QString treatmentsAddress(const AppleClient &client, const QString &experimentId)
{
    QString root = client.settings().apiRoot.toString(QUrl::FullyEncoded);
    // Slashes at the end of the root are cut, since the path added below begins with one.
    while (root.endsWith(u'/'))
        root.chop(1);
    return root + QStringLiteral("/v2/appStoreVersionExperiments/") + pathSegment(experimentId)
        + QStringLiteral("/appStoreVersionExperimentTreatments");
}

// Missing attributes, a missing date and a text that does not parse all give none, which the rest
// of the page treats as "no date".
std::optional<QDateTime> dateAttribute(const std::optional<JSONValue> &attributes, const QString &key)
{
    const auto text = attributes ? stringAt(*attributes, key) : std::nullopt;
    return text ? parseInternetDate(*text) : std::nullopt;
}

// Builds one test from its experiment and the further lookups. The requests come first and the
// plain fields last, so a stop returns before the rest is filled in.
Lookup<ABTest> buildTest(AppleClient &client, const TrackedApp &app, const JSONValue &experiment, const QString &id, std::stop_token stop)
{
    QList<JSONValue> treatments;
    // A failed request or an answer without a "data" array leaves the test with no treatments;
    // only a stop gives up the test.
    if (auto document = client.getJSON(treatmentsAddress(client, id), stop)) {
        if (const auto data = member(*document, QStringLiteral("data")); data && data->array())
            treatments = *data->array();
    } else if (isCancelled(document.error()) || stop.stop_requested()) {
        return Stopped {};
    }

    ABTest test;
    // Set before the lookups because each of them dereferences it to choose a localization.
    test.locale = englishLocale(app.country);
    VariantShots shots;
    auto live = liveVersionScreenshots(client, app, *test.locale, stop);
    if (std::holds_alternative<Stopped>(live))
        return Stopped {};
    // Variants without screenshots get no entry, so a reader of the map never meets an empty list.
    if (!std::get<0>(live).isEmpty())
        shots.insert(kOriginal, std::get<0>(live));

    for (const JSONValue &treatment : treatments) {
        const auto name = attribute(treatment, QStringLiteral("name"));
        // The name is the key of a treatment's screenshots, so a treatment without one is left out
        // entirely. One with a name but no id is still listed, just without screenshots.
        if (!name)
            continue;
        test.treatments.append(*name);
        const auto treatmentId = stringAt(treatment, QStringLiteral("id"));
        if (!treatmentId)
            continue;
        auto urls = localizationScreenshots(client,
            QStringLiteral("/appStoreVersionExperimentTreatments/") + pathSegment(*treatmentId)
                + QStringLiteral("/appStoreVersionExperimentTreatmentLocalizations"),
            QStringLiteral("/appStoreVersionExperimentTreatmentLocalizations/"), *test.locale, stop);
        if (std::holds_alternative<Stopped>(urls))
            return Stopped {};
        if (!std::get<0>(urls).isEmpty())
            shots.insert(*name, std::get<0>(urls));
    }

    const std::optional<JSONValue> attributes = member(experiment, QStringLiteral("attributes"));
    test.id = id;
    test.appId = app.id;
    // A test without a name is called "Test" and one without a state gets an empty state, so
    // neither drops out of the list.
    test.name = attributes ? stringAt(*attributes, QStringLiteral("name")).value_or(QStringLiteral("Test")) : QStringLiteral("Test");
    test.state = attributes ? stringAt(*attributes, QStringLiteral("state")).value_or(QString()) : QString();
    test.trafficProportion = attributes ? wholeNumber(member(*attributes, QStringLiteral("trafficProportion"))) : std::nullopt;
    test.startDate = dateAttribute(attributes, QStringLiteral("startDate"));
    test.endDate = dateAttribute(attributes, QStringLiteral("endDate"));
    // Left unset when no variant has a screenshot, so a set value always holds at least one.
    if (!shots.isEmpty())
        test.shots = shots;
    return test;
}

} // namespace

// A missing key never counts as a stop, so the page reports it.
bool isStopped(const ABTestsFailure &failure)
{
    const AppleFailure *apple = std::get_if<AppleFailure>(&failure);
    return apple && isCancelled(*apple);
}

QString describeABTestsFailure(const ABTestsFailure &failure)
{
    // The checks run from the most specific cause to the least, and the last sentence catches
    // whatever is left.
    const AppleFailure *apple = std::get_if<AppleFailure>(&failure);
    if (!apple)
        return ABTestError::noKeyText();
    if (std::holds_alternative<AppleTokenError>(*apple))
        return QStringLiteral("Your App Store Connect key can't sign requests. Add it again in Settings.");
    if (const AppleError *error = appleErrorOf(*apple)) {
        if (error->status == 401)
            return QStringLiteral("App Store Connect refused your key. Check it in Settings.");
        if (error->status == 403)
            return QStringLiteral("Your App Store Connect key isn't allowed to read A/B tests.");
        if (error->status == 0)
            return QStringLiteral("App Store Connect can't be reached right now.");
        // Other statuses show the service's own words when it sent some: a 500 with a detail shows
        // that detail, a 500 without one falls through to the general sentence.
        if (!error->detail.isEmpty())
            return error->detail;
    }
    return QStringLiteral("App Store Connect sent an answer that can't be read.");
}

// The country is lowered first, so "GB" and "gb" both give en-GB; an empty or other country, such
// as "de", gives en-US.
QString englishLocale(const QString &country)
{
    const QString code = country.toLower();
    if (code == u"gb")
        return QStringLiteral("en-GB");
    if (code == u"au")
        return QStringLiteral("en-AU");
    if (code == u"ca")
        return QStringLiteral("en-CA");
    return QStringLiteral("en-US");
}

std::optional<QString> screenshotURL(const JSONValue &resource)
{
    const auto attributes = member(resource, QStringLiteral("attributes"));
    const auto asset = attributes ? member(*attributes, QStringLiteral("imageAsset")) : std::nullopt;
    if (!asset)
        return std::nullopt;
    const auto templateUrl = stringAt(*asset, QStringLiteral("templateUrl"));
    const auto width = wholeNumber(member(*asset, QStringLiteral("width")));
    const auto height = wholeNumber(member(*asset, QStringLiteral("height")));
    // The width is the divisor below, so zero or less is refused here.
    if (!templateUrl || !width || !height || *width <= 0)
        return std::nullopt;
    // Keeps the proportions at a width of 400: an asset of 1200 by 2400 gives 2400 * 400 / 1200 =
    // 800. Working in doubles keeps the product from overflowing an integer.
    const std::optional<std::int64_t> scaled = roundedWhole(double(*height) * 400.0 / double(*width));
    if (!scaled)
        return std::nullopt;
    QString url = *templateUrl;
    url.replace(QStringLiteral("{w}"), QStringLiteral("400"));
    url.replace(QStringLiteral("{h}"), QString::number(*scaled));
    url.replace(QStringLiteral("{f}"), QStringLiteral("png"));
    return url;
}

// Keeps the order of the apps and, within an app, that of the service. One app's failed list also
// discards the tests already read for the apps before it.
ABTestsResult fetchABTests(AppleClient &client, const QList<TrackedApp> &apps, std::stop_token stop)
{
    QList<ABTest> tests;
    for (const TrackedApp &app : apps) {
        auto experiments = client.getAll(
            QStringLiteral("/apps/") + QString::number(app.appStoreId) + QStringLiteral("/appStoreVersionExperimentsV2"), {}, stop);
        // After a stop the failure is reported as Cancelled whatever the request said, so
        // isStopped() recognises it and no error is shown.
        if (!experiments)
            return Unexpected(ABTestsFailure(stop.stop_requested() ? AppleFailure(Cancelled {}) : experiments.error()));
        for (const JSONValue &experiment : *experiments) {
            // An entry that is no object, is empty or has no id is skipped, because the page keys
            // cards, numbers and insights by that id.
            if (!experiment.object() || experiment.object()->isEmpty())
                continue;
            const auto id = stringAt(experiment, QStringLiteral("id"));
            if (!id)
                continue;
            auto test = buildTest(client, app, experiment, *id, stop);
            if (std::holds_alternative<Stopped>(test))
                return Unexpected(ABTestsFailure(AppleFailure(Cancelled {})));
            tests.append(std::move(std::get<ABTest>(test)));
        }
    }
    return tests;
}

ABTestsResult fetchABTests(const AppleClientMaker &makeClient, const QList<TrackedApp> &apps, std::stop_token stop)
{
    // An empty std::function throws when called, so it is tested first; an empty maker and a maker
    // that returns null end alike. The client lives until the blocking call below returns.
    std::unique_ptr<AppleClient> client = makeClient ? makeClient() : nullptr;
    if (!client)
        return Unexpected(ABTestsFailure(NoAppleKey {}));
    return fetchABTests(*client, apps, stop);
}

} // namespace velmora::abtests

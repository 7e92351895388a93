/*
 * Reads the JSON of an app's views into the small records the stage pages use. Each fromJson
 * starts from a default record, returns it as it is when the value is not an object, and otherwise
 * fills the fields key by key, with nested records read by their own fromJson. Problems are
 * reported through the JsonReader, not the return value, so a record alone does not tell a failed
 * read from an empty one.
 */
#include "pages/stages/StagePayloads.h"

namespace velmora::stages {

// The key and label must be there, while the three figures may be absent. An absent figure stays
// an empty optional and so remains distinct from a measured 0.
StageDownloads::Row StageDownloads::Row::fromJson(const JsonReader &in)
{
    Row row;
    if (!in.expectObject())
        return row;
    row.key = in["key"].required<QString>();
    row.label = in["label"].required<QString>();
    row.impressions = in["impressions"].optional<double>();
    row.pageViews = in["pageViews"].optional<double>();
    row.downloads = in["downloads"].optional<double>();
    return row;
}

StageDownloads::Search StageDownloads::Search::fromJson(const JsonReader &in)
{
    Search search;
    if (!in.expectObject())
        return search;
    search.top10 = in["top10"].optional<double>();
    search.prevTop10 = in["prevTop10"].optional<double>();
    return search;
}

// Unlike a traffic source row, a country has to bring its downloads: the field is a plain double,
// so a gap could not be told from 0 afterwards.
StageDownloads::Country StageDownloads::Country::fromJson(const JsonReader &in)
{
    Country country;
    if (!in.expectObject())
        return country;
    country.country = in["country"].required<QString>();
    country.downloads = in["downloads"].required<double>();
    return country;
}

// The rows are required once the object exists; a period without country data leaves out the whole
// object, which Window reads as optional.
StageDownloads::Countries StageDownloads::Countries::fromJson(const JsonReader &in)
{
    Countries countries;
    if (in.expectObject())
        countries.rows = in["rows"].required<QList<Country>>();
    return countries;
}

// All four parts are optional, so an empty object is a valid window with nothing in it.
StageDownloads::Window StageDownloads::Window::fromJson(const JsonReader &in)
{
    Window window;
    if (!in.expectObject())
        return window;
    window.funnel = in["funnel"].optional<QList<Row>>();
    window.prevFunnel = in["prevFunnel"].optional<QList<Row>>();
    window.search = in["search"].optional<Search>();
    window.countries = in["countries"].optional<Countries>();
    return window;
}

// Gives nullptr both when the view had no periods at all and when the name is not among them: with
// only "month" held, window("week") is nullptr. The pointer leads into this record's own map, so
// it must not outlive the record or a change to periods.
const StageDownloads::Window *StageDownloads::window(const QString &period) const
{
    if (!periods)
        return nullptr;
    const auto found = periods->constFind(period);
    return found == periods->cend() ? nullptr : &found.value();
}

StageDownloads StageDownloads::fromJson(const JsonReader &in)
{
    StageDownloads downloads;
    if (in.expectObject())
        downloads.periods = in["periods"].optional<QMap<QString, Window>>();
    return downloads;
}

CountriesLite::Row CountriesLite::Row::fromJson(const JsonReader &in)
{
    Row row;
    if (!in.expectObject())
        return row;
    row.country = in["country"].required<QString>();
    row.top10 = in["top10"].optional<qint64>();
    row.ranked = in["ranked"].optional<qint64>();
    return row;
}

// The list is required, so an app that tracks no countries has to send an empty list rather than
// omit the key.
CountriesLite CountriesLite::fromJson(const JsonReader &in)
{
    CountriesLite lite;
    if (in.expectObject())
        lite.tracked = in["tracked"].required<QList<Row>>();
    return lite;
}

// Both fields are optional, so a row with neither still counts as an element of rows.
OpportunitiesLite::Row OpportunitiesLite::Row::fromJson(const JsonReader &in)
{
    Row row;
    if (!in.expectObject())
        return row;
    row.verdict = in["verdict"].optional<QString>();
    row.rank = in["rank"].optional<qint64>();
    return row;
}

OpportunitiesLite OpportunitiesLite::fromJson(const JsonReader &in)
{
    OpportunitiesLite lite;
    if (in.expectObject())
        lite.rows = in["rows"].required<QList<Row>>();
    return lite;
}

// The verdict is required here, whereas an opportunity row may come without one.
MetadataLite::Word MetadataLite::Word::fromJson(const JsonReader &in)
{
    Word word;
    if (in.expectObject())
        word.verdict = in["verdict"].required<QString>();
    return word;
}

MetadataLite::Source MetadataLite::Source::fromJson(const JsonReader &in)
{
    Source source;
    if (!in.expectObject())
        return source;
    source.source = in["source"].required<QString>();
    source.words = in["words"].required<QList<Word>>();
    return source;
}

MetadataLite MetadataLite::fromJson(const JsonReader &in)
{
    MetadataLite lite;
    if (in.expectObject())
        lite.sources = in["sources"].required<QList<Source>>();
    return lite;
}

// An absent recommended stays apart from an explicit false, so code that reads it has to decide
// what absence means.
ListingLite::Angle ListingLite::Angle::fromJson(const JsonReader &in)
{
    Angle angle;
    if (!in.expectObject())
        return angle;
    angle.name = in["name"].required<QString>();
    angle.recommended = in["recommended"].optional<bool>();
    return angle;
}

ListingLite::Fix ListingLite::Fix::fromJson(const JsonReader &in)
{
    Fix fix;
    if (in.expectObject())
        fix.text = in["text"].required<QString>();
    return fix;
}

// The two lists are independent, and for each a missing list (empty optional) differs from one
// sent with no elements.
ListingLite ListingLite::fromJson(const JsonReader &in)
{
    ListingLite lite;
    if (!in.expectObject())
        return lite;
    lite.angles = in["angles"].optional<QList<Angle>>();
    lite.fixes = in["fixes"].optional<QList<Fix>>();
    return lite;
}

RatingsLite RatingsLite::fromJson(const JsonReader &in)
{
    RatingsLite lite;
    if (!in.expectObject())
        return lite;
    lite.count = in["count"].optional<qint64>();
    lite.average = in["average"].optional<double>();
    lite.added30 = in["added30"].optional<qint64>();
    lite.added90 = in["added90"].optional<qint64>();
    return lite;
}

// The daily figure can be absent at two levels: no headline in the view, or a headline without
// daily. Check both before reading it.
UsageLite::Headline UsageLite::Headline::fromJson(const JsonReader &in)
{
    Headline headline;
    if (in.expectObject())
        headline.daily = in["daily"].optional<double>();
    return headline;
}

UsageLite::Group UsageLite::Group::fromJson(const JsonReader &in)
{
    Group group;
    if (!in.expectObject())
        return group;
    group.group = in["group"].required<QString>();
    group.newDevices = in["newDevices"].required<qint64>();
    // Read by hand because the keys of this object are not fixed in advance, unlike those of the
    // other records.
    const JsonReader rates = in["rates"];
    // Absent covers a missing key and a null one; the message keeps them apart. The group returned
    // here already holds its name and device count, with rates empty.
    if (rates.isAbsent()) {
        rates.fail(rates.isMissing() ? QStringLiteral("is missing") : QStringLiteral("is null"));
        return group;
    }
    if (!rates.expectObject())
        return group;
    // A null rate is inserted too: {"a": 0.4, "b": null} gives two entries, the second an empty
    // optional. Finding a key therefore does not mean there is a number under it.
    for (const QString &key : rates.keys())
        group.rates.insert(key, rates[key].optional<double>());
    return group;
}

UsageLite UsageLite::fromJson(const JsonReader &in)
{
    UsageLite lite;
    if (!in.expectObject())
        return lite;
    // Kept as the text that was sent; no date is parsed or checked here.
    lite.retentionFrom = in["retentionFrom"].optional<QString>();
    lite.headline = in["headline"].optional<Headline>();
    lite.retention = in["retention"].optional<QList<Group>>();
    return lite;
}

RevenueLite::Totals RevenueLite::Totals::fromJson(const JsonReader &in)
{
    Totals totals;
    if (!in.expectObject())
        return totals;
    totals.last30 = in["last30"].optional<double>();
    totals.prev30 = in["prev30"].optional<double>();
    totals.allTime = in["allTime"].optional<double>();
    totals.paidPurchases = in["paidPurchases"].optional<qint64>();
    return totals;
}

// An object without totals leaves the optional empty, while an empty totals object gives a Totals
// whose four figures are all absent. Neither case reads as zero revenue.
RevenueLite RevenueLite::fromJson(const JsonReader &in)
{
    RevenueLite lite;
    if (in.expectObject())
        lite.totals = in["totals"].optional<Totals>();
    return lite;
}

} // namespace velmora::stages

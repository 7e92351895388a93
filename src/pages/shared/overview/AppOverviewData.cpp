/*
 * Turns the service's JSON answer into an AppOverviewData tree. Decoding runs from the top down:
 * the outermost fromJson reads its own fields, and each typed read of a nested block goes through
 * that type's fromJson. Larger blocks start from default values that are overwritten field by
 * field, while the two-string records are built in one step. How far a fault spreads is decided at
 * the outermost level, where a lenient read confines it to one block and a required or optional
 * read lets it fail the answer. No state is kept here between calls; the key names and the reader
 * are all the functions share.
 */
#include "pages/shared/overview/AppOverviewData.h"

#include "pages/shared/overview/PayloadRecords.h"

namespace velmora::overview {

// decodeStringPair takes the two key names in order, and the braces below fill Span by position.
// The key order must therefore match the member order in the header: changing only one of them
// would swap from and to without a compile error.
AppOverviewData::Span AppOverviewData::Span::fromJson(const JsonReader &in)
{
    auto [from, to] = decodeStringPair(in, "from", "to");
    // The bindings name a local copy of the pair, so its strings can be moved out instead of
    // copied.
    return { std::move(from), std::move(to) };
}

AppOverviewData::Version AppOverviewData::Version::fromJson(const JsonReader &in)
{
    Version version;
    // Without an object there are no keys to read, so the default goes back: two empty strings and
    // inWindow false. The same early return guards the other blocks that are filled field by
    // field.
    if (!in.expectObject())
        return version;
    version.version = in["version"].required<QString>();
    version.on = in["on"].required<QString>();
    version.inWindow = in["inWindow"].required<bool>();
    return version;
}

// Filled by position like Span, date first and version second. Both strings would compile the
// other way round. The releases of Top10 and of Downloads are lists of this record.
AppOverviewData::Marker AppOverviewData::Marker::fromJson(const JsonReader &in)
{
    auto [date, version] = decodeStringPair(in, "date", "version");
    return { std::move(date), std::move(version) };
}

// Only change, since, against and dimBefore may be absent. A fault in one of the other fields
// costs this whole block, but no more than that, since the outermost fromJson reads top10
// leniently.
AppOverviewData::Top10 AppOverviewData::Top10::fromJson(const JsonReader &in)
{
    Top10 top;
    if (!in.expectObject())
        return top;
    top.now = in["now"].required<qint64>();
    top.change = in["change"].optional<qint64>();
    top.since = in["since"].optional<QString>();
    top.against = in["against"].optional<QString>();
    top.tracked = in["tracked"].required<qint64>();
    top.top3 = in["top3"].required<qint64>();
    top.top50 = in["top50"].required<qint64>();
    top.points = in["points"].required<QList<Point>>();
    top.dimBefore = in["dimBefore"].optional<qint64>();
    top.releases = in["releases"].required<QList<Marker>>();
    return top;
}

AppOverviewData::Downloads AppOverviewData::Downloads::fromJson(const JsonReader &in)
{
    Downloads downloads;
    if (!in.expectObject())
        return downloads;
    downloads.total = in["total"].required<qint64>();
    downloads.before = in["before"].optional<qint64>();
    downloads.change = in["change"].optional<qint64>();
    downloads.points = in["points"].required<QList<Point>>();
    downloads.dimBefore = in["dimBefore"].optional<qint64>();
    downloads.releases = in["releases"].required<QList<Marker>>();
    // An absent key leaves paid empty, and downloadsExtraLines then omits the paying line
    // altogether. That differs from a conversion with no payers, which prints "none yet".
    downloads.paid = in["paid"].optional<overview::OverviewData::Conversion>();
    return downloads;
}

// The rate, its earlier value and the direction may be absent while seen and got may not, so the
// block can carry its two figures without a rate. appFunnelModel later borrows parts for the
// impressions row.
AppOverviewData::Seen AppOverviewData::Seen::fromJson(const JsonReader &in)
{
    Seen seen;
    if (!in.expectObject())
        return seen;
    seen.rate = in["rate"].optional<double>();
    seen.before = in["before"].optional<double>();
    seen.direction = in["direction"].optional<QString>();
    seen.seen = in["seen"].required<double>();
    seen.got = in["got"].required<double>();
    seen.parts = in["parts"].required<QList<overview::Funnel::Part>>();
    return seen;
}

AppOverviewData::Move AppOverviewData::Move::fromJson(const JsonReader &in)
{
    Move move;
    // Assigns only the RankMover part of the object. The note is not a RankMover field here, so it
    // is read separately from the same reader.
    static_cast<RankMover &>(move) = RankMover::fromJson(in);
    move.note = in["note"].optional<QString>();
    return move;
}

// Decoded under a required read, so a fault in one of these fields reaches the whole answer. The
// two counts and the two "all" lists may be absent; compared, climbing, slipping and headline may
// not.
AppOverviewData::Moves AppOverviewData::Moves::fromJson(const JsonReader &in)
{
    Moves moves;
    if (!in.expectObject())
        return moves;
    moves.compared = in["compared"].required<qint64>();
    moves.climbed = in["climbed"].optional<qint64>();
    moves.slipped = in["slipped"].optional<qint64>();
    moves.climbing = in["climbing"].required<QList<Move>>();
    moves.slipping = in["slipping"].required<QList<Move>>();
    moves.allClimbing = in["allClimbing"].optional<QList<Move>>();
    moves.allSlipping = in["allSlipping"].optional<QList<Move>>();
    moves.headline = in["headline"].required<QString>();
    return moves;
}

AppOverviewData::ReleaseCard AppOverviewData::ReleaseCard::fromJson(const JsonReader &in)
{
    ReleaseCard card;
    if (!in.expectObject())
        return card;
    card.title = in["title"].required<QString>();
    card.text = in["text"].required<QString>();
    card.inWindow = in["inWindow"].required<bool>();
    return card;
}

// views, before and best may each be absent beside the count, so a period can report its number of
// posts without any figures about them.
AppOverviewData::Posts AppOverviewData::Posts::fromJson(const JsonReader &in)
{
    Posts posts;
    if (!in.expectObject())
        return posts;
    posts.count = in["count"].required<qint64>();
    posts.views = in["views"].optional<double>();
    posts.before = in["before"].optional<double>();
    posts.best = in["best"].optional<Best>();
    return posts;
}

// Positional again: rival first, then term. rivalsHeadline counts distinct rival values, so
// swapping the two would make it count search terms.
AppOverviewData::Rivals::Passed AppOverviewData::Rivals::Passed::fromJson(const JsonReader &in)
{
    auto [rival, term] = decodeStringPair(in, "rival", "term");
    return { std::move(rival), std::move(term) };
}

AppOverviewData::Rivals::Row AppOverviewData::Rivals::Row::fromJson(const JsonReader &in)
{
    Row row;
    if (!in.expectObject())
        return row;
    row.appId = in["appId"].required<QString>();
    row.name = in["name"].required<QString>();
    row.iconUrl = in["iconUrl"].optional<QString>();
    row.ahead = in["ahead"].required<qint64>();
    row.shared = in["shared"].required<qint64>();
    return row;
}

AppOverviewData::Rivals AppOverviewData::Rivals::fromJson(const JsonReader &in)
{
    Rivals rivals;
    if (!in.expectObject())
        return rivals;
    rivals.tracked = in["tracked"].required<qint64>();
    rivals.passed = in["passed"].required<QList<Passed>>();
    rivals.rows = in["rows"].required<QList<Row>>();
    return rivals;
}

// The three nested blocks are required, so a fault in one takes the whole ship block with it. The
// model copes with that: releaseCardTexts falls back to the version and its day, and dataSources
// leaves out the posts entry.
AppOverviewData::Ship AppOverviewData::Ship::fromJson(const JsonReader &in)
{
    Ship ship;
    if (!in.expectObject())
        return ship;
    ship.headline = in["headline"].required<QString>();
    ship.release = in["release"].required<ReleaseCard>();
    ship.posts = in["posts"].required<Posts>();
    ship.rivals = in["rivals"].required<Rivals>();
    return ship;
}

// Shared by Brief and Why. All four fields are required, with no partial form of a cause.
AppOverviewData::Cause AppOverviewData::Cause::fromJson(const JsonReader &in)
{
    Cause cause;
    if (!in.expectObject())
        return cause;
    cause.event = in["event"].required<QString>();
    cause.direction = in["direction"].required<QString>();
    cause.searches = in["searches"].required<QStringList>();
    cause.insight = in["insight"].required<QString>();
    return cause;
}

AppOverviewData::Brief AppOverviewData::Brief::fromJson(const JsonReader &in)
{
    Brief brief;
    if (!in.expectObject())
        return brief;
    brief.causes = in["causes"].required<QList<Cause>>();
    brief.next_step = in["next_step"].required<QString>();
    brief.next_searches = in["next_searches"].required<QStringList>();
    return brief;
}

AppOverviewData::Why AppOverviewData::Why::fromJson(const JsonReader &in)
{
    Why why;
    if (!in.expectObject())
        return why;
    why.up = in["up"].required<QList<Cause>>();
    why.down = in["down"].required<QList<Cause>>();
    why.other = in["other"].required<QList<Cause>>();
    return why;
}

AppOverviewData AppOverviewData::fromJson(const JsonReader &in)
{
    AppOverviewData data;
    if (!in.expectObject())
        return data;
    data.app = in["app"].required<App>();
    data.period = in["period"].required<QString>();
    data.window = in["window"].optional<Span>();
    data.ranksTo = in["ranksTo"].optional<QString>();
    data.storeTo = in["storeTo"].optional<QString>();
    data.version = in["version"].lenient<Version>();
    data.top10 = in["top10"].lenient<Top10>();
    data.downloads = in["downloads"].lenient<Downloads>();
    data.seen = in["seen"].lenient<Seen>();
    data.funnel = in["funnel"].lenient<overview::HomeFunnel>();
    // Required among lenient neighbours because moves is a plain member with no empty state. A
    // default Moves put in its place would read like a real answer in which nothing was compared.
    data.moves = in["moves"].required<Moves>();
    data.ship = in["ship"].lenient<Ship>();
    data.brief = in["brief"].lenient<Brief>();
    data.why = in["why"].lenient<Why>();
    data.money = in["money"].lenient<overview::OverviewMoney>();
    data.yesterday = in["yesterday"].lenient<overview::DayGlance>();
    data.days = in["days"].lenient<QList<overview::DayGlance>>();
    data.lifetime = in["lifetime"].lenient<QList<overview::LifetimeEntry>>();
    return data;
}

} // namespace velmora::overview

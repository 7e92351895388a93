/*
 * Turns the home page's JSON into typed values. HomeData::fromJson reads the top level and names a
 * type for each block, whose own fromJson reads the next level, down to single shares and text
 * segments. Each reader here first checks that it has an object and otherwise returns its value as
 * default-constructed. After that, the choice between required and optional states which keys the
 * data must have and which a user of the value has to test for.
 */
#include "pages/shared/overview/HomeData.h"

namespace velmora::overview {

// The earlier and the current days come as two separate lists, and both keys are required. The
// same shape serves the search and downloads blocks and the two figures of an app row.
HomeData::Series HomeData::Series::fromJson(const JsonReader &in)
{
    Series series;
    if (!in.expectObject())
        return series;
    series.before = in["before"].required<QList<Day>>();
    series.now = in["now"].required<QList<Day>>();
    return series;
}

// The count and its change are optional independently of each other, so an app can be listed with
// a count and no change, or with neither.
HomeData::Search::SearchApp HomeData::Search::SearchApp::fromJson(const JsonReader &in)
{
    SearchApp app;
    if (!in.expectObject())
        return app;
    app.id = in["id"].required<QString>();
    app.name = in["name"].required<QString>();
    app.now = in["now"].optional<qint64>();
    app.change = in["change"].optional<qint64>();
    return app;
}

// The total must be there, but its change may be absent; an absent change is not the same as a
// change of 0.
HomeData::Search HomeData::Search::fromJson(const JsonReader &in)
{
    Search search;
    if (!in.expectObject())
        return search;
    search.title = in["title"].required<QString>();
    search.total = in["total"].required<qint64>();
    search.change = in["change"].optional<qint64>();
    search.apps = in["apps"].required<QList<SearchApp>>();
    search.series = in["series"].required<Series>();
    search.releases = in["releases"].required<QList<Release>>();
    return search;
}

// An app without a download count stays in the list with an empty value, which must not be read as
// 0 downloads.
HomeData::Downloads::DownloadApp HomeData::Downloads::DownloadApp::fromJson(const JsonReader &in)
{
    DownloadApp app;
    if (!in.expectObject())
        return app;
    app.id = in["id"].required<QString>();
    app.name = in["name"].required<QString>();
    app.downloads = in["downloads"].optional<qint64>();
    return app;
}

// The earlier total and the percentage are read separately, and neither is derived from the other
// here. Code that shows both has to test both.
HomeData::Downloads HomeData::Downloads::fromJson(const JsonReader &in)
{
    Downloads downloads;
    if (!in.expectObject())
        return downloads;
    downloads.title = in["title"].required<QString>();
    downloads.total = in["total"].required<qint64>();
    downloads.before = in["before"].optional<qint64>();
    downloads.pct = in["pct"].optional<qint64>();
    downloads.payers = in["payers"].optional<qint64>();
    downloads.apps = in["apps"].required<QList<DownloadApp>>();
    downloads.series = in["series"].required<Series>();
    downloads.releases = in["releases"].required<QList<Release>>();
    return downloads;
}

HomeData::Segment HomeData::Segment::fromJson(const JsonReader &in)
{
    Segment segment;
    if (!in.expectObject())
        return segment;
    segment.text = in["text"].required<QString>();
    // An optional bool has three states: true, false and not given.
    segment.term = in["term"].optional<bool>();
    return segment;
}

HomeData::Action::Target HomeData::Action::Target::fromJson(const JsonReader &in)
{
    Target target;
    if (!in.expectObject())
        return target;
    target.appId = in["appId"].required<QString>();
    // The section is kept as plain text and is not checked against known pages at this point.
    target.section = in["section"].required<QString>();
    return target;
}

HomeData::Action HomeData::Action::fromJson(const JsonReader &in)
{
    Action action;
    if (!in.expectObject())
        return action;
    // The action itself may name no app, while its target must name one. Code that opens the page
    // should therefore take the id from the target.
    action.appId = in["appId"].optional<QString>();
    action.source = in["source"].optional<QString>();
    // The sentence arrives in pieces, so their order in the list is the reading order.
    action.action = in["action"].required<QList<Segment>>();
    action.reason = in["reason"].required<QString>();
    action.target = in["target"].required<Target>();
    action.button = in["button"].required<QString>();
    return action;
}

// Only the wording for the earlier period may be absent; the other two are required.
HomeData::AppRows::Words HomeData::AppRows::Words::fromJson(const JsonReader &in)
{
    Words words;
    if (!in.expectObject())
        return words;
    words.before = in["before"].optional<QString>();
    words.now = in["now"].required<QString>();
    words.click = in["click"].required<QString>();
    return words;
}

HomeData::AppRows::Version HomeData::AppRows::Version::fromJson(const JsonReader &in)
{
    Version version;
    if (!in.expectObject())
        return version;
    version.text = in["text"].required<QString>();
    version.shipped = in["shipped"].required<bool>();
    return version;
}

// The series is required even when the count and the change are absent, so a row can have a curve
// without a number.
HomeData::AppRows::Top10 HomeData::AppRows::Top10::fromJson(const JsonReader &in)
{
    Top10 top10;
    if (!in.expectObject())
        return top10;
    top10.now = in["now"].optional<qint64>();
    top10.change = in["change"].optional<qint64>();
    top10.series = in["series"].required<Series>();
    return top10;
}

// Here the count is required, unlike in Top10. An app without download figures is expressed one
// level up, by a row that has no downloads block.
HomeData::AppRows::RowDownloads HomeData::AppRows::RowDownloads::fromJson(const JsonReader &in)
{
    RowDownloads downloads;
    if (!in.expectObject())
        return downloads;
    downloads.now = in["now"].required<qint64>();
    downloads.pct = in["pct"].optional<qint64>();
    downloads.series = in["series"].required<Series>();
    return downloads;
}

// Either end of the move may be absent. A move with an after of 8 and no before keeps before
// empty, which differs from a before of 0.
HomeData::AppRows::Move HomeData::AppRows::Move::fromJson(const JsonReader &in)
{
    Move move;
    if (!in.expectObject())
        return move;
    move.term = in["term"].required<QString>();
    move.before = in["before"].optional<qint64>();
    move.after = in["after"].optional<qint64>();
    return move;
}

HomeData::AppRows::Row HomeData::AppRows::Row::fromJson(const JsonReader &in)
{
    Row row;
    if (!in.expectObject())
        return row;
    row.id = in["id"].required<QString>();
    row.name = in["name"].required<QString>();
    row.iconUrl = in["iconUrl"].optional<QString>();
    row.version = in["version"].optional<Version>();
    // The top-10 block must be present in each row, while version, downloads and move may be left
    // out as a whole. When one of those is present, its own required keys apply.
    row.top10 = in["top10"].required<Top10>();
    row.downloads = in["downloads"].optional<RowDownloads>();
    row.move = in["move"].optional<Move>();
    row.moreMoves = in["moreMoves"].optional<qint64>();
    row.releases = in["releases"].required<QList<Release>>();
    return row;
}

HomeData::AppRows HomeData::AppRows::fromJson(const JsonReader &in)
{
    AppRows rows;
    if (!in.expectObject())
        return rows;
    rows.answer = in["answer"].required<QString>();
    rows.words = in["words"].required<Words>();
    // The label for a move and the text for having none are both optional, so neither can be
    // counted on when a row has no move.
    rows.moveLabel = in["moveLabel"].optional<QString>();
    rows.noMove = in["noMove"].optional<QString>();
    rows.rows = in["rows"].required<QList<Row>>();
    return rows;
}

// One type covers the different kinds of change, so only `kind` is required. The other fields
// depend on the item and each needs a test before use; `kind` itself is stored as given, without a
// check against known values.
HomeData::ChangeItem HomeData::ChangeItem::fromJson(const JsonReader &in)
{
    ChangeItem item;
    if (!in.expectObject())
        return item;
    item.kind = in["kind"].required<QString>();
    item.appId = in["appId"].optional<QString>();
    item.term = in["term"].optional<QString>();
    item.from = in["from"].optional<qint64>();
    item.to = in["to"].optional<qint64>();
    item.note = in["note"].optional<QString>();
    item.version = in["version"].optional<QString>();
    item.on = in["on"].optional<QString>();
    return item;
}

HomeData::Changes HomeData::Changes::fromJson(const JsonReader &in)
{
    Changes changes;
    if (!in.expectObject())
        return changes;
    changes.headline = in["headline"].required<QString>();
    // Both lists are required, so a side with nothing to report is an empty list rather than an
    // absent key.
    changes.wins = in["wins"].required<QList<ChangeItem>>();
    changes.watch = in["watch"].required<QList<ChangeItem>>();
    return changes;
}

HomeData::Posts::Share HomeData::Posts::Share::fromJson(const JsonReader &in)
{
    Share share;
    if (!in.expectObject())
        return share;
    share.label = in["label"].required<QString>();
    // The percentage is a whole number taken as sent; nothing here makes the shares add up to 100.
    share.pct = in["pct"].required<qint64>();
    return share;
}

HomeData::Posts HomeData::Posts::fromJson(const JsonReader &in)
{
    Posts posts;
    if (!in.expectObject())
        return posts;
    posts.count = in["count"].required<qint64>();
    // Views are read as a double, while the number of posts is a whole number.
    posts.views = in["views"].required<double>();
    posts.shares = in["shares"].required<QList<Share>>();
    posts.best = in["best"].optional<Best>();
    return posts;
}

HomeData HomeData::fromJson(const JsonReader &in)
{
    HomeData home;
    if (!in.expectObject())
        return home;
    // Period, subtitle and apps are the only keys this level asks for with required.
    home.period = in["period"].required<QString>();
    home.subtitle = in["subtitle"].required<QString>();
    home.anchor = in["anchor"].optional<QString>();
    home.from = in["from"].optional<QString>();
    home.apps = in["apps"].required<QList<App>>();
    // The seven content blocks from here on are read with lenient instead of required, which sets
    // them apart from the fields above. The strictness inside a block still comes from its own
    // reader: a search block, for instance, asks for its title and total with required.
    home.search = in["search"].lenient<Search>();
    home.downloads = in["downloads"].lenient<Downloads>();
    home.actions = in["actions"].lenient<QList<Action>>();
    home.appRows = in["appRows"].lenient<AppRows>();
    home.funnel = in["funnel"].lenient<Funnel>();
    home.changes = in["changes"].lenient<Changes>();
    home.posts = in["posts"].lenient<Posts>();
    return home;
}

} // namespace velmora::overview

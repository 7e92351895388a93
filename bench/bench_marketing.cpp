// The marketing page: decoding a year of days, 300 posts and 60 events of three 40-keyword groups
// against the bare parse of the same bytes, merging three apps, and the chart's bars and lanes and the
// posts table's order.
#include "PageBench.h"
#include "pages/posts/GrowthModel.h"
#include "pages/posts/MarketingRecords.h"
#include "pages/posts/PostsTableModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::posts;

namespace {

// Splits the count with integer division: 40 measured gives 13 up, 10 down and 13 steady. The
// entered and dropped counts stay the same for any input.
QJsonObject benchSummary(int measured)
{
    return QJsonObject{{QStringLiteral("measured"), measured}, {QStringLiteral("up"), measured / 3}, {QStringLiteral("down"), measured / 4},
                       {QStringLiteral("entered"), 2}, {QStringLiteral("dropped"), 1}, {QStringLiteral("steady"), measured / 3},
                       {QStringLiteral("medianDelta"), 1.5}};
}

// Builds one event's keyword group. The salt goes into the keyword ids, so the three groups of an
// event share no id, while the same group has the same 40 ids in every event.
QJsonObject benchGroup(int event, int salt)
{
    QJsonArray keywords;
    for (int k = 0; k < 40; ++k) {
        // The remainder is 0 to 20, so delta lies between -10 and 10. For k = 4, event 1 and salt
        // 1 it is 30 % 21 - 10 = -1: the rank goes from 34 to 35 and the move is "down". A
        // positive delta means a smaller rank number. The rank during the event is at least 20, so
        // it never reaches zero.
        const int delta = (k * 7 + event + salt) % 21 - 10;
        keywords.append(QJsonObject{{QStringLiteral("keywordId"), QStringLiteral("kw-%1-%2").arg(salt).arg(k)},
                                    {QStringLiteral("term"), QStringLiteral("search term %1").arg(k)},
                                    {QStringLiteral("before"), QJsonObject{{QStringLiteral("rank"), 30 + k}}},
                                    {QStringLiteral("during"), QJsonObject{{QStringLiteral("rank"), 30 + k - delta}}},
                                    {QStringLiteral("after"), QJsonObject{}},
                                    {QStringLiteral("duringMove"), delta >= 0 ? QStringLiteral("up") : QStringLiteral("down")},
                                    {QStringLiteral("afterMove"), QStringLiteral("steady")},
                                    {QStringLiteral("duringDelta"), delta}});
    }
    // The summaries are made from the count alone and not tallied from the deltas above; a change
    // to the loop's length has to be repeated here.
    return QJsonObject{{QStringLiteral("keywords"), keywords}, {QStringLiteral("during"), benchSummary(40)},
                       {QStringLiteral("after"), benchSummary(40)}};
}

// Assembles the answer as JSON objects and serialises it at the end. Fixed formulas and a fixed
// first day make the bytes the same on each run, so timings can be compared.
QByteArray marketingBytes()
{
    // 365 days from here end on 2026-02-28. The posts table benchmark below names both dates as
    // text, so they have to change together.
    const QDate first(2025, 3, 1);
    const auto day = [](const QDate &d) { return d.toString(Qt::ISODate); };
    QJsonArray days, posts, events, releases;
    QJsonObject impact, crowding;
    for (int i = 0; i < 365; ++i) {
        // Runs from 50 to 89 and starts over. It is a double because the sources below take
        // fractions of it: 0.5, 0.2, 0.2 and 0.1 add up to the day's downloads, for example 25,
        // 10, 10 and 5 of 50. The null source adds a key without a number.
        const double n = 50 + i % 40;
        days.append(QJsonObject{{QStringLiteral("date"), day(first.addDays(i))}, {QStringLiteral("downloads"), qint64(n)},
                                {QStringLiteral("paidPurchases"), i % 3}, {QStringLiteral("promoRedemptions"), i % 5 == 0 ? 2 : 0},
                                {QStringLiteral("salesUsd"), 4.99 * (i % 3)}, {QStringLiteral("proceedsUsd"), 4.24 * (i % 3)},
                                {QStringLiteral("sources"), QJsonObject{{QStringLiteral("search"), n * 0.5}, {QStringLiteral("web_referrer"), n * 0.2},
                                                                        {QStringLiteral("browse"), n * 0.2}, {QStringLiteral("unavailable"), n * 0.1},
                                                                        {QStringLiteral("app_referrer"), QJsonValue::Null}}}});
    }
    const QStringList platforms{QStringLiteral("tiktok"), QStringLiteral("reddit"), QStringLiteral("instagram"), QStringLiteral("lemon8")};
    // One post a day from the first day on, so the last of the 300 falls on 2025-12-25, inside the
    // year. The platforms take turns, which gives each of them 75 posts.
    for (int i = 0; i < 300; ++i) {
        const QString id = QStringLiteral("post-%1").arg(i);
        posts.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("platform"), platforms.at(i % 4)},
                                 {QStringLiteral("title"), QStringLiteral("A post about the app, number %1").arg(i)},
                                 {QStringLiteral("postedOn"), day(first.addDays(i))}, {QStringLiteral("url"), QStringLiteral("https://example.com/%1").arg(id)},
                                 {QStringLiteral("views"), 100 + (i * 37) % 5000}, {QStringLiteral("campaignToken"), QStringLiteral("c%1").arg(i)},
                                 {QStringLiteral("latestStats"), QJsonObject{{QStringLiteral("views"), 100.0}, {QStringLiteral("likes"), 9.0}}}});
        // Keyed by the post's id, which is how an impact is matched to its post. The estimates
        // repeat every 17 posts, so sorting by impact meets many equal values.
        impact.insert(id, QJsonObject{{QStringLiteral("estimated"), double(i % 17)},
                                      {QStringLiteral("tracked"), QJsonObject{{QStringLiteral("downloads"), double(i % 9)}, {QStringLiteral("pageViews"), 40.0}}}});
    }
    // Events start every six days, the last on day 354. Its after window ends on day 363, still
    // inside the 365 days, while the before window of the first event reaches back past the first
    // day. More events or a wider step would run off the end of the year.
    for (int e = 0; e < 60; ++e) {
        const QDate on = first.addDays(e * 6);
        events.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("ev-%1").arg(e)}, {QStringLiteral("date"), day(on)},
                                  {QStringLiteral("kind"), QStringList{QStringLiteral("post"), QStringLiteral("giveaway"), QStringLiteral("release")}.at(e % 3)},
                                  {QStringLiteral("posts"), QJsonArray()}, {QStringLiteral("overlaps"), QJsonArray()},
                                  {QStringLiteral("status"), QStringLiteral("ready")},
                                  {QStringLiteral("windows"), QJsonObject{{QStringLiteral("before"), QJsonObject{{QStringLiteral("start"), day(on.addDays(-7))}, {QStringLiteral("end"), day(on.addDays(-1))}}},
                                                                          {QStringLiteral("during"), QJsonObject{{QStringLiteral("start"), day(on)}, {QStringLiteral("end"), day(on.addDays(2))}}},
                                                                          {QStringLiteral("after"), QJsonObject{{QStringLiteral("start"), day(on.addDays(3))}, {QStringLiteral("end"), day(on.addDays(9))}}}}},
                                  {QStringLiteral("duringDays"), 3}, {QStringLiteral("afterDays"), 7},
                                  {QStringLiteral("niche"), benchGroup(e, 1)}, {QStringLiteral("crowded"), benchGroup(e, 2)},
                                  {QStringLiteral("unclassified"), benchGroup(e, 3)}});
        // Index 2 in the list of kinds is "release", so these 20 events also get a release record
        // on the same date, with versions from 1.2 to 1.59.
        if (e % 3 == 2)
            releases.append(QJsonObject{{QStringLiteral("date"), day(on)}, {QStringLiteral("version"), QStringLiteral("1.%1").arg(e)}});
    }
    // The ids repeat those benchGroup makes with salt 2, the "crowded" group, so each entry
    // belongs to a keyword that occurs in the events. The keywordCount of 120 below is the three
    // groups of 40.
    for (int k = 0; k < 40; ++k)
        crowding.insert(QStringLiteral("kw-2-%1").arg(k), QJsonObject{{QStringLiteral("crowded"), true}, {QStringLiteral("exactRivals"), QJsonArray{QStringLiteral("Rival")}}});
    const QJsonObject payload{
        {QStringLiteral("campaigns"), QJsonObject{{QStringLiteral("events"), events}, {QStringLiteral("patterns"), QJsonArray()},
                                                  {QStringLiteral("crowding"), crowding}, {QStringLiteral("keywordCount"), 120}}},
        {QStringLiteral("growth"), QJsonObject{{QStringLiteral("days"), days}, {QStringLiteral("posts"), posts}, {QStringLiteral("impact"), impact},
                                               {QStringLiteral("releases"), releases}}}};
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// Turns the decoder's result into a plain optional, moving the payload out instead of copying it.
// A failed decode becomes nullopt, which the decode case reports as false.
std::optional<Payload> benchDecoded(const QByteArray &bytes)
{
    auto decoded = decodeJson<Payload>(bytes);
    return decoded ? std::optional<Payload>(std::move(*decoded)) : std::nullopt;
}

void registerMarketing()
{
    const QByteArray bytes = marketingBytes();
    pagebench::registerDecodeCase("MarketingRecords/decode", bytes, [](const QByteArray &b) { return benchDecoded(b).has_value(); });
    // The lambda holds the bytes by value because it runs after registerMarketing has returned.
    // QByteArray shares its data, so the copy is cheap.
    benchmark::RegisterBenchmark("MarketingRecords/merge3", [bytes](benchmark::State &state) {
        const Payload one = *benchDecoded(bytes);
        // The same payload stands under three app ids, so the merge meets equal days, post ids and
        // events in all its parts. The decode and these copies are made before the loop and are
        // not timed.
        const std::vector<AppPayload> parts{{QStringLiteral("a1"), one}, {QStringLiteral("a2"), one}, {QStringLiteral("a3"), one}};
        for (auto _ : state)
            benchmark::DoNotOptimize(Payload::merged(parts));
    })->Unit(benchmark::kMillisecond);
    // Times the page's derived values for a single app, on a payload decoded once before the loop.
    benchmark::RegisterBenchmark("MarketingRecords/bars_lanes_posts", [bytes](benchmark::State &state) {
        const Payload data = *benchDecoded(bytes);
        for (auto _ : state) {
            benchmark::DoNotOptimize(growthBars(data.growth.days));
            benchmark::DoNotOptimize(laneMarks(data.growth.days, data.growth.posts, data.growth.releases));
            // The two dates are the first and last day of the sample, so the range leaves out none
            // of the 300 posts and the sort handles them all.
            benchmark::DoNotOptimize(postsTableRows(data.growth.posts, QStringLiteral("2025-03-01"), QStringLiteral("2026-02-28"),
                                                    data.growth.impact, PostsTableSort::impact, true));
        }
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerMarketing);
}

/*
 * Assembles a "revenue" answer from parts that can also be used alone: a customer, the range block
 * and the mix block. The payload builder parses its own literal and then inserts the three, with
 * the same customer appearing both in the full list and among the range's new ones. Several totals
 * are meant to add up across blocks, so a test that edits one figure may have to edit its
 * partners.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A "revenue" payload with every block present, for the revenue tests to vary.
namespace velmora::test {

// An unparsable literal ends up as an empty object, so members go missing without an error.
inline QJsonObject revenueJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

inline QJsonObject revenueCustomer()
{
    // The sums agree: 2 payments of 4.25 make the proceeds of 8.5.
    return revenueJson(R"({"country":"de","what":"Pro Monthly","source":"search","downloadedOn":"2026-02-20",
        "firstPaidOn":"2026-02-27","payments":2,"proceeds":8.5,"status":"paying","subscription":true,
        "monthly":4.25,"kind":"monthly"})");
}

inline QJsonObject revenueRange()
{
    // Both windows last 30 days: 2026-02-14 to 2026-03-15, and before it 2026-01-15 to 2026-02-13.
    // The last trend day, with 12 paying and an mrr of 48.5, equals the payload's "recurring"
    // block, and the proceeds of 120.5 against 100 equal its "last30" and "prev30".
    QJsonObject range = revenueJson(R"({"period":"month","from":"2026-02-14","to":"2026-03-15","prevFrom":"2026-01-15",
        "proceeds":120.5,"prevProceeds":100,"payments":12,
        "plans":[{"id":"pro.monthly","name":"Pro Monthly","subscription":true,"paid":10,"free":2,"proceeds":90}],
        "sources":[{"group":"search","label":"App Store search","customers":3,"proceeds":80,"free":1,"per1000":2.5,"downloads":400}],
        "countries":[{"country":"us","customers":2,"proceeds":70,"free":0}],
        "prevNew":2,"churned":[{"country":"us","what":"Pro Monthly","payments":3,"proceeds":12,"status":"ended",
            "firstPaidOn":"2025-12-01","endedOn":"2026-03-01","monthly":4}],
        "prevChurned":1,"payingAtStart":10,"mrrAtStart":40,"bucket":"day",
        "trend":[{"date":"2026-03-14","paying":11,"mrr":44,"started":1,"stopped":0,"proceeds":4.25},
                 {"date":"2026-03-15","paying":12,"mrr":48.5,"started":1,"stopped":0,"proceeds":4.25}],
        "trialStarts":[{"date":"2026-03-14","count":2}],
        "events":[{"type":"converted","date":"2026-03-14","kind":"monthly","plan":"Pro Monthly","country":"de","usd":4.25}]})");
    // This customer first paid on 2026-02-27, inside the range, so the entry fits a list of new
    // customers.
    range.insert(QStringLiteral("newCustomers"), QJsonArray { revenueCustomer() });
    return range;
}

inline QJsonObject revenueMix()
{
    // "added" comes in three forms: a number for trials, null for monthly, and absent for annual
    // and one-time.
    return revenueJson(R"({"trial":{"count":2,"added":1,"annual":1,"monthly":1,
            "people":[{"kind":"monthly","plan":"Pro Monthly","country":"fr","trialStartedOn":"2026-03-10"}]},
        "monthly":{"count":3,"added":null,"mrr":12.75},"annual":{"count":1,"mrr":2.5},
        "oneTime":{"count":4,"proceeds":30,"free":5,"lifetime":true},"billingRetry":1})");
}

inline QJsonObject revenuePayload()
{
    // The J delimiter is needed because the label "Links (posts, web, other apps)" contains a
    // parenthesis followed by a quote, which would end a plain raw string. All-time proceeds of
    // 2400 are the sum of the plans (2000 + 400), of the sources (1500 + 900) and of the countries
    // (1400 + 1000). Of 20 trials, 8 paid, 5 run and 7 lapsed; the rate of 0.533 is 8 / (8 + 7),
    // leaving out those still running. March includes a negative plan amount: 110 - 10 = 100.
    QJsonObject payload = revenueJson(R"J({"homeCountry":"us",
        "totals":{"last30":120.5,"prev30":100,"allTime":2400,"allTimeSales":3400,"paidPurchases":310.5,"firstPaidOn":"2024-05-02"},
        "recurring":{"monthly":48.5,"paying":12,"inTrial":2,"billingRetry":1},
        "plans":[{"id":"pro.monthly","name":"Pro Monthly","subscription":true,"paid":280.5,"free":40,"proceeds":2000},
                 {"id":"lifetime","name":"Lifetime","subscription":false,"paid":30,"free":0,"proceeds":400}],
        "sources":[{"group":"search","label":"App Store search","customers":50,"proceeds":1500,"free":12,"per1000":3.2,"downloads":9000},
                   {"group":"web_referrer","label":"Links (posts, web, other apps)","customers":20,"proceeds":900,"free":3,"downloads":30}],
        "per1000":2.9,
        "countries":[{"country":"us","customers":40,"proceeds":1400,"free":10},{"country":"de","customers":30,"proceeds":1000,"free":5}],
        "trials":{"started":20,"paid":8,"inTrial":5,"lapsed":7,"billingRetry":0,"rate":0.533,"medianDaysToTrial":1.5},
        "giveaways":[{"start":"2025-11-03","end":"2025-11-05","title":"Launch week","unlocks":1234.4,"abroad":0.42,
            "topCountries":[{"country":"us","unlocks":700},{"country":"de","unlocks":56}],"payingCustomers":3,"proceeds":25}],
        "months":[{"month":"2026-02","byPlan":{"pro.monthly":100,"lifetime":20},"total":120},
                  {"month":"2026-03","byPlan":{"pro.monthly":110,"lifetime":-10},"total":100}],
        "releases":[{"date":"2026-03-14","version":"2.1"}]})J");
    payload.insert(QStringLiteral("customers"), QJsonArray { revenueCustomer() });
    // The blocks are whole objects under their own keys, so a test can replace or remove one
    // without parsing the rest again.
    payload.insert(QStringLiteral("range"), revenueRange());
    payload.insert(QStringLiteral("mix"), revenueMix());
    return payload;
}

} // namespace velmora::test

/*
 * Builds the JSON for one app's ranks by country from demo figures. countriesView() takes the
 * app's searches and its extra storefronts from the account and has countryStat() sum up each
 * storefront, which in turn asks countryRank() for one search on one day. startedWith() decides
 * which extra storefronts already have results; the others get a row of zeros and count as
 * pending. When the account holds a scan for the app, countryStat() runs again over at most ten
 * searches and a fixed list of storefronts.
 */
#include "service/CountryFlag.h"
#include "views/ViewKit.h"

#include <algorithm>

namespace velmora::dev::views {

namespace countries_view {

// The storefronts a one-time scan covers: where English searches are common.
const QStringList &scanStorefronts()
{
    // The order matters to countriesView(): while a scan is still running, the last three codes
    // (ng, my, ae) are the unchecked ones, and the first scanned code supplies the name in the
    // headline.
    static const QStringList codes { QStringLiteral("ca"), QStringLiteral("gb"), QStringLiteral("au"), QStringLiteral("nz"),
                                     QStringLiteral("ie"), QStringLiteral("in"), QStringLiteral("sg"), QStringLiteral("ph"),
                                     QStringLiteral("za"), QStringLiteral("ng"), QStringLiteral("my"), QStringLiteral("ae") };
    return codes;
}

// A search's rank in a storefront: the home one as the rankings view has it, others seeded by code and
// a little weaker.
std::optional<qint64> countryRank(const DemoApp &app, const QString &term, const QString &country, QDate day, QDate today)
{
    if (country == app.country)
        return figures::rank(app, term, day, today);
    const std::optional<qint64> rank = figures::rank(app, term + QLatin1Char('@') + country, day, today);
    // The weaker rank still has to fit in the top 100: a seeded rank of 96 becomes 100 and is
    // kept, while 97 would become 101 and counts as not ranked.
    if (!rank || *rank + 4 > 100)
        return std::nullopt;
    return *rank + 4;
}

// Filled by position at the call sites, so the field order must stay country, kind, checked. The
// kind is "home", "tracked" or "scan" and is copied into the JSON.
struct StatInput
{
    QString country;
    QString kind;
    bool checked = true;
};

QJsonObject countryStat(const ViewContext &context, const StatInput &in, const QList<DemoKeyword> &keywords)
{
    const DemoApp &app = context.app->app;
    const QDate yesterday = context.today.addDays(-1);
    QJsonObject stat { { QStringLiteral("country"), in.country }, { QStringLiteral("name"), regionName(in.country) },
                       { QStringLiteral("flag"), countryFlag(in.country) }, { QStringLiteral("kind"), in.kind } };
    // An unchecked storefront gets zero counts and an empty best list, but neither checkedOn nor
    // medianRank, so those two keys are missing rather than null.
    if (!in.checked) {
        for (const char *key : { "checked", "ranked", "top10", "top3", "aheadOfHome" })
            stat.insert(QLatin1String(key), 0);
        stat.insert(QStringLiteral("best"), QJsonArray {});
        return stat;
    }
    qint64 ranked = 0, top10 = 0, top3 = 0, ahead = 0;
    QList<qint64> week;
    QList<QPair<qint64, QString>> best;
    for (const DemoKeyword &keyword : keywords) {
        const std::optional<qint64> rank = countryRank(app, keyword.term, in.country, yesterday, context.today);
        // The seven days ending yesterday feed only the median. They are gathered before the skip
        // below, so a search with no rank yesterday still adds the ranks it had earlier in the
        // week.
        for (QDate day = yesterday.addDays(-6); day <= yesterday; day = day.addDays(1)) {
            if (const auto r = countryRank(app, keyword.term, in.country, day, context.today))
                week.append(*r);
        }
        if (!rank)
            continue;
        ++ranked;
        top10 += *rank <= 10 ? 1 : 0;
        top3 += *rank <= 3 ? 1 : 0;
        const std::optional<qint64> home = figures::rank(app, keyword.term, yesterday, context.today);
        // Outside the home storefront a search is ahead when its rank number is lower than at
        // home, or when it has no home rank at all. Rank 8 here against 12 at home counts; 12
        // against 12 does not.
        ahead += (in.kind != QLatin1String("home") && (!home || *rank < *home)) ? 1 : 0;
        best.append({ *rank, keyword.term });
    }
    // Pairs sort by rank first and then by term, so equal ranks always come out in the same order
    // before the first three are taken.
    std::sort(best.begin(), best.end());
    QJsonArray bestJson;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, best.size()); ++i)
        bestJson.append(QJsonObject { { QStringLiteral("term"), best[i].second }, { QStringLiteral("rank"), best[i].first } });
    std::sort(week.begin(), week.end());
    stat.insert(QStringLiteral("checkedOn"), day(yesterday));
    stat.insert(QStringLiteral("checked"), qint64(keywords.size()));
    stat.insert(QStringLiteral("ranked"), ranked);
    stat.insert(QStringLiteral("top10"), top10);
    stat.insert(QStringLiteral("top3"), top3);
    // The median is over every rank of every search in the week, not one value per search. With an
    // even count it takes the upper middle one: 5, 8, 12, 20 gives index 2, so 12. The list must
    // be sorted by now, and an empty one has no index 0 to read.
    if (!week.isEmpty())
        stat.insert(QStringLiteral("medianRank"), week.at(week.size() / 2));
    stat.insert(QStringLiteral("aheadOfHome"), ahead);
    stat.insert(QStringLiteral("best"), bestJson);
    return stat;
}

// What the account started with, so that a storefront added since has not been checked yet.
bool startedWith(const DemoAccount &account, const QString &appId, const QString &country)
{
    const QList<TrackedDemoApp> own = account.ownApps();
    // The empty check has to come first, because first() needs at least one element. Only the
    // account's first own app starts with ca and de; gb counts as checked for any app.
    const bool first = !own.isEmpty() && own.first().id == appId;
    return country == QLatin1String("gb") || (first && (country == QLatin1String("ca") || country == QLatin1String("de")));
}

} // namespace countries_view

// How an app ranks in its home storefront and the ones checked daily for it, every search by country,
// and the last one-time scan of its ten best searches in twelve storefronts.
QJsonObject countriesView(const ViewContext &context)
{
    using namespace countries_view;
    const TrackedDemoApp &tracked = *context.app;
    const DemoApp &app = tracked.app;
    const QList<DemoKeyword> keywords = context.account.keywordsOf(tracked.id);
    const QStringList extra = context.account.countries.value(tracked.id);

    // The home row goes in first and is always checked, so the array is never empty and its size,
    // used in the headline, includes the home storefront.
    QJsonArray trackedJson { countryStat(context, { app.country, QStringLiteral("home"), true }, keywords) };
    qint64 pending = 0;
    for (const QString &country : extra) {
        const bool checked = startedWith(context.account, tracked.id, country);
        pending += checked ? 0 : 1;
        trackedJson.append(countryStat(context, { country, QStringLiteral("tracked"), checked }, keywords));
    }

    QJsonArray grid;
    const QDate yesterday = context.today.addDays(-1);
    for (const DemoKeyword &keyword : keywords) {
        QJsonObject ranks;
        for (const QString &country : QStringList { app.country } + extra) {
            // A storefront still waiting for its check gets no key in ranks, while one that was
            // checked without finding the search gets null.
            if (country != app.country && !startedWith(context.account, tracked.id, country))
                continue;
            const std::optional<qint64> rank = countryRank(app, keyword.term, country, yesterday, context.today);
            ranks.insert(country, rank ? QJsonValue(*rank) : QJsonValue(QJsonValue::Null));
        }
        grid.append(QJsonObject { { QStringLiteral("keywordId"), keyword.id }, { QStringLiteral("term"), keyword.term }, { QStringLiteral("ranks"), ranks } });
    }

    QJsonObject view { { QStringLiteral("homeCountry"), app.country }, { QStringLiteral("tracked"), trackedJson }, { QStringLiteral("grid"), grid },
                       { QStringLiteral("pendingChecks"), pending }, { QStringLiteral("keywordCount"), qint64(keywords.size()) } };
    // Finding the app in the list also guarantees that first() below has an element to return.
    if (context.account.countryScans.contains(tracked.id)) {
        // The starting scan ran two days ago; one asked for today is still checking its last storefronts.
        const bool startingScan = context.account.countryScans.first() == tracked.id;
        const QDate createdAt = startingScan ? context.today.addDays(-2) : context.today;
        // Takes the first ten in the account's order, or all of them when there are fewer.
        const QList<DemoKeyword> best = keywords.mid(0, 10);
        QJsonArray scanned;
        const QStringList storefronts = scanStorefronts();
        for (qsizetype i = 0; i < storefronts.size(); ++i) {
            if (storefronts[i] == app.country)
                continue;
            // The index runs over the full list, so skipping the home storefront does not move the
            // limit: with twelve codes, indexes 0 to 8 are done and 9 to 11 are pending.
            const bool checked = startingScan || i < storefronts.size() - 3;
            scanned.append(countryStat(context, { storefronts[i], QStringLiteral("scan"), checked }, best));
        }
        // The home row is worked out again over the scanned searches only, so that it compares
        // with the scan rows.
        view.insert(QStringLiteral("scan"), QJsonObject { { QStringLiteral("createdAt"), QString(day(createdAt) + QStringLiteral("T08:30:00Z")) },
                                                          { QStringLiteral("home"), countryStat(context, { app.country, QStringLiteral("home"), true }, best) },
                                                          { QStringLiteral("countries"), scanned },
                                                          { QStringLiteral("keywordCount"), qint64(best.size()) } });
        view.insert(QStringLiteral("nextScanAt"), day(createdAt.addDays(7)));
        const QString ahead = scanned.isEmpty() ? QString() : scanned.at(0).toObject().value(QStringLiteral("name")).toString();
        view.insert(QStringLiteral("headline"), QStringLiteral("%1 ranks in %2 storefronts; the scan suggests %3 next.")
                                                    .arg(app.name).arg(trackedJson.size()).arg(ahead));
    }
    return view;
}

} // namespace velmora::dev::views

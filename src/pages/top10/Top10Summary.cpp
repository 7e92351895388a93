/*
 * Works out the Top 10 page's texts, figures and bars from one set of inputs. The compare view
 * supplies each search's rank before and now, while the releases view supplies the terms and the
 * counts by release; appChanges() joins the two for one app. The headline and the tiles cover all
 * the page's apps whatever the filter, whereas the insights and the release bars keep to the shown
 * apps. Results are worked out anew on each call from m_in, so the methods can be called in any
 * order.
 */
#include "pages/top10/Top10Summary.h"
#include "platform/Saturating.h"

#include "design/DayText.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace velmora::top10 {

namespace {

// |a − b| without overflow, capped at the largest value.
std::int64_t top10AbsDifference(std::int64_t a, std::int64_t b)
{
    return saturatedMagnitude(saturatedDifference(a, b));
}

// Only a count of exactly 1 takes the singular; 0 reads "searches".
QString top10Plural(std::int64_t count, const char *one, const char *many)
{
    return QLatin1String(count == 1 ? one : many);
}

} // namespace

Top10Summary::Top10Summary(Top10Inputs inputs) : m_in(std::move(inputs)) { }

QString Top10Summary::rankOrDash(const std::optional<std::int64_t> &rank)
{
    return rank ? QString(QStringLiteral("#") + plainIntegerText(*rank)) : text::dash;
}

QList<TrackedApp> Top10Summary::shownApps() const
{
    // No filter means all apps, but a filter whose id is not in the list gives an empty list, and
    // the insights and bars then have nothing to draw on.
    if (!m_in.filter)
        return m_in.apps;
    QList<TrackedApp> shown;
    for (const TrackedApp &app : m_in.apps) {
        if (app.id == *m_in.filter)
            shown.append(app);
    }
    return shown;
}

QHash<QString, QString> Top10Summary::keywordTerms(const QString &appId) const
{
    const auto found = m_in.releases.constFind(appId);
    return found == m_in.releases.constEnd() ? QHash<QString, QString> {} : found->keywordTerms();
}

std::optional<TrackedApp> Top10Summary::appWithId(const QString &id) const
{
    for (const TrackedApp &app : m_in.apps) {
        if (app.id == id)
            return app;
    }
    return std::nullopt;
}

// The result is empty both for an app without a comparison and for a comparison without ranks.
// Where the difference matters, as in hasSummary(), the comparison itself has to be asked.
QHash<QString, RankPair> Top10Summary::ranksOf(const QString &appId) const
{
    QHash<QString, RankPair> ranks;
    const auto found = m_in.compare.constFind(appId);
    if (found == m_in.compare.constEnd() || !found->ranks)
        return ranks;
    for (auto it = found->ranks->cbegin(); it != found->ranks->cend(); ++it)
        ranks.insert(it.key(), RankPair { it.value().before, it.value().after });
    return ranks;
}

Top10Changes Top10Summary::appChanges(const QString &appId) const
{
    return makeTop10Changes(ranksOf(appId), keywordTerms(appId), appId);
}

// Goes over m_in.apps and not shownApps(), which keeps the headline and the tiles unchanged when
// the user narrows the page to one app.
Top10Changes Top10Summary::allChanges() const
{
    std::vector<Top10Changes> perApp;
    for (const TrackedApp &app : m_in.apps)
        perApp.push_back(appChanges(app.id));
    return mergeTop10Changes(perApp);
}

Top10Changes Top10Summary::shownChanges() const
{
    std::vector<Top10Changes> perApp;
    for (const TrackedApp &app : shownApps())
        perApp.push_back(appChanges(app.id));
    return mergeTop10Changes(perApp);
}

QList<ReleasePoint> Top10Summary::releasePoints(const QString &appId) const
{
    QList<ReleasePoint> points;
    const auto found = m_in.releases.constFind(appId);
    if (found == m_in.releases.constEnd())
        return points;
    // The columns' order, oldest first, is kept: sinceInsight() and releaseBars() take the latest
    // releases from the end. A column of version 2.1 with ranks 3, 10 and 12 becomes "v2.1" with a
    // count of 2.
    for (const ReleaseColumn &column : found->releaseColumns) {
        points.append(ReleasePoint { column.version ? QString(QStringLiteral("v") + *column.version) : QStringLiteral("Change"), column.date,
                                     std::int64_t(column.top10Ids().size()) });
    }
    return points;
}

QString Top10Summary::comparisonLabel() const
{
    QString label = QStringLiteral("A week ago");
    for (const TrackedApp &app : m_in.apps) {
        const auto found = m_in.compare.constFind(app.id);
        // The first app in page order that has a baseline names it for the whole page; the default
        // stays only when no app has one.
        if (found != m_in.compare.constEnd() && found->against) {
            label = found->against->label;
            break;
        }
    }
    // The label is used inside a sentence, as in "Vs a week ago", so its first letter goes to
    // lower case. An empty label has no first letter to read and is left as it is.
    if (!label.isEmpty())
        label[0] = label.at(0).toLower();
    return label;
}

// One app with ranks or with a release column is enough. Ranks count by being present, even when
// they hold no search.
bool Top10Summary::hasSummary() const
{
    for (const TrackedApp &app : m_in.apps) {
        const auto compare = m_in.compare.constFind(app.id);
        if (compare != m_in.compare.constEnd() && compare->ranks)
            return true;
        const auto releases = m_in.releases.constFind(app.id);
        if (releases != m_in.releases.constEnd() && !releases->releaseColumns.isEmpty())
            return true;
    }
    return false;
}

Top10Headline Top10Summary::headline() const
{
    const Top10Changes all = allChanges();
    const QString label = comparisonLabel();
    const std::int64_t e = std::int64_t(all.entered.size());
    const std::int64_t l = std::int64_t(all.left.size());
    const std::int64_t d = saturatedDifference(all.now, all.then);
    Top10Headline h;
    h.caption = QStringLiteral("Vs ") + label;
    std::optional<QString> latest;
    // Keeps the latest date among the apps. The dates are compared as strings, which follows the
    // calendar only while they are written year first with fixed widths.
    for (const TrackedApp &app : m_in.apps) {
        const auto found = m_in.compare.constFind(app.id);
        if (found != m_in.compare.constEnd() && found->latest && (!latest || *found->latest > *latest))
            latest = found->latest;
    }
    if (latest)
        h.caption += QStringLiteral(" · ranks to ") + dayText(latest);
    h.metric = signedCountText(d);
    // With 3 entered, 1 left, two apps and 1 added this reads "3 searches entered the top 10 and 1
    // left across 2 apps, plus 1 new search".
    h.sentence = groupedIntegerText(e) + QLatin1Char(' ') + top10Plural(e, "search", "searches") + QStringLiteral(" entered the top 10 and ")
                 + plainIntegerText(l) + QStringLiteral(" left");
    if (m_in.apps.size() >= 2)
        h.sentence += QStringLiteral(" across ") + plainIntegerText(m_in.apps.size()) + QStringLiteral(" apps");
    if (all.added >= 1)
        h.sentence += QStringLiteral(", plus ") + plainIntegerText(all.added) + QStringLiteral(" new ") + top10Plural(all.added, "search", "searches");
    // Equal counts carry no verdict. Otherwise d cannot be 0, and its sign picks both the arrow
    // and the verdict: 12 now against 9 gives the up mark, "12 in the top 10 now, 9 a week ago"
    // and true.
    if (all.now == all.then) {
        h.delta = { plainIntegerText(all.now) + QStringLiteral(" in the top 10 now, the same as ") + label, std::nullopt };
    } else {
        h.delta = { (d < 0 ? text::down : text::up) + QLatin1Char(' ') + plainIntegerText(all.now) + QStringLiteral(" in the top 10 now, ")
                        + plainIntegerText(all.then) + QLatin1Char(' ') + label,
                    d > 0 };
    }
    return h;
}

std::vector<Top10Tile> Top10Summary::tiles() const
{
    const Top10Changes all = allChanges();
    const QString label = comparisonLabel();
    const std::int64_t d = saturatedDifference(all.now, all.then);
    std::vector<Top10Tile> tiles;

    Top10Tile entered { QStringLiteral("Entered"), groupedIntegerText(std::int64_t(all.entered.size())), std::nullopt };
    // The note quotes the first move of the merged list, so it depends on the order
    // mergeTop10Changes() leaves. An empty list has no front to read and gets no note.
    if (!all.entered.empty())
        entered.note = ChangeResult { all.entered.front().term + QStringLiteral(" #") + (all.entered.front().to ? plainIntegerText(*all.entered.front().to) : text::dash), true };
    tiles.push_back(entered);

    Top10Tile left { QStringLiteral("Left"), groupedIntegerText(std::int64_t(all.left.size())), std::nullopt };
    if (!all.left.empty())
        left.note = ChangeResult { all.left.front().term + QLatin1Char(' ') + rankOrDash(all.left.front().to), false };
    tiles.push_back(left);

    Top10Tile now { QStringLiteral("In top 10"), groupedIntegerText(all.now), std::nullopt };
    if (const std::optional<QString> move = rankMoveText(d))
        now.note = ChangeResult { *move + QStringLiteral(" vs ") + label, d > 0 };
    tiles.push_back(now);

    // Each app adds the higher of its best release count and its count now. With counts 4 and 7
    // and 5 now for one app, and 3 and 6 now for another, the tile shows 7 + 6 = 13, though the
    // two peaks may lie at different times.
    std::int64_t bestEver = 0;
    std::optional<ReleasePoint> onlyBest;
    std::int64_t onlyNow = 0;
    for (const TrackedApp &app : m_in.apps) {
        std::optional<ReleasePoint> best;
        for (const ReleasePoint &point : releasePoints(app.id)) {
            // Only a higher count replaces the pick, so of equal releases the oldest is named.
            if (!best || point.count > best->count)
                best = point;
        }
        const std::int64_t appNow = appChanges(app.id).now;
        bestEver = saturatedSum(bestEver, std::max(best ? best->count : 0, appNow));
        // Overwritten on every turn, so these two hold a usable answer only when the page has a
        // single app, the one case in which they are read below.
        onlyBest = best;
        onlyNow = appNow;
    }
    Top10Tile ever { QStringLiteral("Best ever"), groupedIntegerText(bestEver), std::nullopt };
    // A single app's note says "Now" when the present count equals or beats its best release, or
    // when it has no release; otherwise it names that release and its date. A page without apps
    // gets no note.
    if (m_in.apps.size() > 1)
        ever.note = ChangeResult { QStringLiteral("Each app's best"), std::nullopt };
    else if (m_in.apps.size() == 1)
        ever.note = ChangeResult { !onlyBest || onlyNow >= onlyBest->count ? QStringLiteral("Now")
                                                                           : QString(onlyBest->label + QStringLiteral(" · ") + dayText(onlyBest->date)),
                                   std::nullopt };
    tiles.push_back(ever);
    return tiles;
}

std::optional<Top10Insight> Top10Summary::sinceInsight() const
{
    const QList<TrackedApp> shown = shownApps();
    struct Since
    {
        TrackedApp app;
        ReleasePoint last;
        std::int64_t before = 0;
        std::int64_t now = 0;
    };
    std::optional<Since> pick;
    for (const TrackedApp &app : shown) {
        const QList<ReleasePoint> points = releasePoints(app.id);
        // The count before the last release comes from the column ahead of it, so an app needs two
        // columns to be compared.
        if (points.size() < 2)
            continue;
        // Release counts 3, 5 and 8 with 9 now give a before of 5, and the insight reads "4 more
        // in the top 10".
        const Since record { app, points.last(), points.at(points.size() - 2).count, appChanges(app.id).now };
        // The app with the largest change in either direction wins; on a tie the earlier app in
        // page order stays.
        if (!pick || top10AbsDifference(record.now, record.before) > top10AbsDifference(pick->now, pick->before))
            pick = record;
    }
    if (pick) {
        const std::int64_t d = saturatedDifference(pick->now, pick->before);
        const std::int64_t size = top10AbsDifference(pick->now, pick->before);
        Top10Insight insight;
        insight.kind = d > 0 ? InsightKind::good : d < 0 ? InsightKind::bad : InsightKind::neutral;
        insight.label = QStringLiteral("Since ") + pick->last.label;
        insight.headline = d == 0 ? QStringLiteral("Same top 10 count")
                                  : QString(plainIntegerText(size) + (d > 0 ? QStringLiteral(" more") : QStringLiteral(" fewer")) + QStringLiteral(" in the top 10"));
        insight.detail = plainIntegerText(pick->before) + QStringLiteral(" before ") + dayText(pick->last.date) + QStringLiteral(", ")
                         + plainIntegerText(pick->now) + QStringLiteral(" now");
        // The tag depends on how many apps the page has, not on how many are shown, so it stays
        // when a filter leaves one app.
        if (m_in.apps.size() >= 2)
            insight.tagAppId = pick->app.id;
        return insight;
    }
    // Reached only when no shown app has two columns. Just the first shown app is asked, and only
    // its oldest column can say that it dates from the start of tracking.
    if (!shown.isEmpty()) {
        const auto found = m_in.releases.constFind(shown.first().id);
        if (found != m_in.releases.constEnd() && !found->releaseColumns.isEmpty() && found->releaseColumns.first().sinceTracking) {
            return Top10Insight { InsightKind::neutral, QStringLiteral("Tracking"),
                                  QStringLiteral("Since ") + dayText(found->releaseColumns.first().window.start),
                                  QStringLiteral("Your next release adds a column"), std::nullopt, {} };
        }
    }
    return std::nullopt;
}

std::optional<Top10Insight> Top10Summary::closestInsight() const
{
    std::vector<Top10Move> near;
    for (const TrackedApp &app : shownApps()) {
        const std::vector<Top10Move> moves = nearTop10Moves(ranksOf(app.id), keywordTerms(app.id), app.id);
        near.insert(near.end(), moves.begin(), moves.end());
    }
    if (near.empty())
        return std::nullopt;
    // The moves were gathered app by app, so they must be sorted across apps before the headline
    // takes the front one and the bars take the first three.
    sortByNewRank(near);
    Top10Insight insight;
    insight.label = QStringLiteral("Closest");
    insight.headline = near.front().term + QStringLiteral(" is ") + rankOrDash(near.front().to);
    insight.detail = near.size() == 1 ? QStringLiteral("One push from the top 10")
                                      : QString(plainIntegerText(std::int64_t(near.size())) + QStringLiteral(" searches at #11 to #15"));
    for (std::size_t i = 0; i < std::min<std::size_t>(3, near.size()); ++i) {
        const Top10Move &move = near[i];
        // The bar grows as the rank nears 10: #11 gives 5/5 = 1.0, #13 gives 0.6 and #15 gives
        // 0.2. The clamp holds the share between 0 and 1 for ranks outside 11 to 16, and a missing
        // rank gives 0.
        const double share = move.to ? double(16 - std::clamp<std::int64_t>(*move.to, 11, 16)) / 5.0 : 0.0;
        insight.bars.push_back(Top10Bar { move.term, share, rankOrDash(move.to), move.appId });
    }
    return insight;
}

Top10Insight Top10Summary::movesInsight() const
{
    const Top10Changes all = allChanges();
    QStringList shownIds;
    for (const TrackedApp &app : shownApps())
        shownIds.append(app.id);
    // Narrows the merged moves of all apps to the shown ones by the app id each move carries,
    // keeping their order.
    const auto kept = [&](const std::vector<Top10Move> &moves) {
        std::vector<Top10Move> out;
        for (const Top10Move &move : moves) {
            if (shownIds.contains(move.appId.value_or(QString())))
                out.push_back(move);
        }
        return out;
    };
    const auto biggest = [](const std::vector<Top10Move> &moves) {
        const Top10Move *pick = nullptr;
        // Starting below 0 lets even a move of size 0 be picked, so the pointer is set whenever
        // the list has an entry. The list must not be empty; both calls below check that first.
        std::int64_t pickSize = -1;
        for (const Top10Move &move : moves) {
            // A missing rank counts as 201 here, so a move from no rank to #9 measures 192 and
            // beats one from #14 to #9, which measures 5. Of equal moves the first stays.
            const std::int64_t size = top10AbsDifference(move.from.value_or(201), move.to.value_or(201));
            if (size > pickSize) {
                pick = &move;
                pickSize = size;
            }
        }
        return *pick;
    };
    const auto insightFor = [&](InsightKind kind, const QString &label, const Top10Move &move) {
        Top10Insight insight { kind, label, move.term, rankOrDash(move.from) + QStringLiteral(" to ") + rankOrDash(move.to), std::nullopt, {} };
        if (m_in.apps.size() >= 2 && appWithId(move.appId.value_or(QString())))
            insight.tagAppId = move.appId;
        return insight;
    };
    const std::vector<Top10Move> entered = kept(all.entered);
    // A climb goes before a fall whatever their sizes; falls are looked at only when no shown app
    // had a search enter.
    if (!entered.empty())
        return insightFor(InsightKind::good, QStringLiteral("Biggest climb"), biggest(entered));
    const std::vector<Top10Move> left = kept(all.left);
    if (!left.empty())
        return insightFor(InsightKind::bad, QStringLiteral("Biggest fall"), biggest(left));
    return Top10Insight { InsightKind::neutral, QStringLiteral("Rank moves"), QStringLiteral("No change in the top 10"),
                          QStringLiteral("Vs ") + comparisonLabel(), std::nullopt, {} };
}

ReleaseBars Top10Summary::releaseBars() const
{
    ReleaseBars result;
    std::int64_t largest = 0;
    for (const TrackedApp &app : shownApps()) {
        const QList<ReleasePoint> points = releasePoints(app.id);
        // An app without releases gets no row at all, not even its "Now" bar.
        if (points.isEmpty())
            continue;
        ReleaseBarsRow row { app, {} };
        // At most the last six releases are taken: with 8 points the loop starts at 2 and, with
        // "Now" added after it, the row has 7 bars. The lower bound of 0 covers apps with fewer
        // than six.
        for (qsizetype i = std::max<qsizetype>(0, points.size() - 6); i < points.size(); ++i)
            row.bars.push_back({ points.at(i).label + QStringLiteral(" · ") + dayText(points.at(i).date), points.at(i).count });
        row.bars.push_back({ QStringLiteral("Now"), appChanges(app.id).now });
        // The maximum runs over all rows, "Now" included, so the apps' bars share one scale and
        // can be compared with each other.
        for (const auto &bar : row.bars)
            largest = std::max(largest, bar.second);
        result.rows.push_back(std::move(row));
    }
    // The bars divide their counts by this scale, so it must not be 0 when no search ranked in the
    // top 10.
    result.scale = largest < 2 ? 1 : largest;
    return result;
}

} // namespace velmora::top10

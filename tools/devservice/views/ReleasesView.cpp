/*
 * Builds an app's change history, newest first, and measures what each change did to ranks and,
 * for an app that is not a competitor, to downloads and conversion. releasesView first collects
 * releases and invented subtitle changes in date order, then walks them backwards, handing each to
 * impactOf together with the date of the change after it. That date order is what lets a later
 * change cut off an earlier one's measuring window. The helpers live in a named namespace that
 * ReleaseColumnsView.cpp also uses, so their signatures must not clash with the ones there.
 */
#include "views/ViewKit.h"

#include <QJsonArray>

#include <cmath>

namespace velmora::dev::views {

namespace releases_view {

QJsonObject rangeOf(QDate from, QDate to)
{
    return {{QStringLiteral("start"), day(from)}, {QStringLiteral("end"), day(to)}};
}

// Average per day, rounded to one decimal: 100 downloads over 7 days give 14.3. The range includes
// both ends and must not be empty, since a start one day after the end would divide by zero.
double dailyDownloads(const DemoApp &app, QDate from, QDate to)
{
    return std::round(figures::sum(from, to, [&app](QDate d) { return figures::downloads(app, d); })
                      / double(from.daysTo(to) + 1) * 10) / 10;
}

// Downloads per page view as a fraction with four decimals, so 1 download from 3 views is 0.3333.
// Without views it returns 0 rather than dividing by zero.
double conversion(const DemoApp &app, QDate from, QDate to)
{
    const double views = figures::sum(from, to, [&app](QDate d) { return figures::pageViews(app, d); });
    const double downloads = figures::sum(from, to, [&app](QDate d) { return figures::downloads(app, d); });
    return views > 0 ? std::round(downloads / views * 10000) / 10000 : 0;
}

// The read of a change on `on`: 7 days before against days 3 to 16 after, cut at the next change.
QJsonObject impactOf(const ViewContext &context, const DemoApp &app, QDate on, std::optional<QDate> next,
                     bool firstEver, const QStringList &added, const QStringList &removed, const QString &field)
{
    const QDate yesterday = context.today.addDays(-1);
    // The day of the change counts as day 1, so adding 2 and 15 gives days 3 and 16, fourteen days
    // when complete.
    const QDate afterStart = on.addDays(2);
    const QDate completeOn = on.addDays(15);
    QDate afterEnd = std::min(completeOn, yesterday);
    bool cut = false;
    // Compares with the end already limited to yesterday, so only a next change that really
    // shortens the window sets the flag. For a change on 1 May and the next on 10 May, seen on 20
    // May, the end moves from 16 to 9 May and 7 days remain.
    if (next && next->addDays(-1) < afterEnd) {
        afterEnd = next->addDays(-1);
        cut = true;
    }
    const qint64 afterDays = std::max<qint64>(0, afterStart.daysTo(afterEnd) + 1);
    // The order of these tests matters: a first release has nothing to compare with, however many
    // days have passed, and a window without days is pending even if it was cut. A cut window with
    // days left counts as ready, because waiting adds nothing to it; an uncut one is early until
    // its last day is over.
    QString status = QStringLiteral("ready");
    if (firstEver)
        status = QStringLiteral("no-baseline");
    else if (afterDays <= 0)
        status = QStringLiteral("pending");
    else if (afterEnd < completeOn && !cut)
        status = QStringLiteral("early");

    // The keys also decide which movements are counted: a movement without a key here, such as
    // "unranked", is passed over by the contains check below. Renaming a key therefore silently
    // stops its count.
    QJsonObject summary{{QStringLiteral("up"), 0}, {QStringLiteral("down"), 0}, {QStringLiteral("steady"), 0},
                        {QStringLiteral("entered"), 0}, {QStringLiteral("dropped"), 0},
                        {QStringLiteral("top10Before"), 0}, {QStringLiteral("top10After"), 0}};
    const auto bump = [&summary](const char *key) {
        summary.insert(QLatin1String(key), summary.value(QLatin1String(key)).toInt() + 1);
    };
    QJsonArray keywords;
    for (const DemoKeyword &keyword : context.account.keywordsOf(context.app->id)) {
        // Each rank is read on a single day, three days before the change and on the last day of
        // the after window. The ranges returned at the end describe the windows; ranks are not
        // averaged over them.
        const auto before = firstEver ? std::nullopt : figures::rank(app, keyword.term, on.addDays(-3), context.today);
        const auto after = status == QLatin1String("pending") || status == QLatin1String("no-baseline")
            ? std::nullopt
            : figures::rank(app, keyword.term, afterEnd, context.today);
        QJsonObject row{{QStringLiteral("keywordId"), keyword.id}, {QStringLiteral("term"), keyword.term}};
        // A missing "before" means there was no earlier period, while a null rank inside it means
        // the search was looked up and did not rank. "after" follows the same pattern.
        if (!firstEver)
            row.insert(QStringLiteral("before"), QJsonObject{{QStringLiteral("rank"), before ? QJsonValue(*before) : QJsonValue()}});
        if (after || status == QLatin1String("ready") || status == QLatin1String("early"))
            row.insert(QStringLiteral("after"), QJsonObject{{QStringLiteral("rank"), after ? QJsonValue(*after) : QJsonValue()}});
        QString movement = QStringLiteral("unknown");
        if (status == QLatin1String("ready") || status == QLatin1String("early")) {
            if (before && after) {
                // A smaller rank is better, so before minus after is positive for a climb: from 12
                // to 7 gives 5 and "up".
                const qint64 delta = *before - *after;
                movement = delta > 0 ? QStringLiteral("up") : (delta < 0 ? QStringLiteral("down") : QStringLiteral("steady"));
                row.insert(QStringLiteral("delta"), delta);
            } else if (after) {
                movement = QStringLiteral("entered");
            } else if (before) {
                movement = QStringLiteral("dropped");
            } else {
                movement = QStringLiteral("unranked");
            }
            // The temporary byte array lives until the end of this statement, so the pointer stays
            // valid for the whole call to bump.
            if (summary.contains(movement))
                bump(movement.toLatin1().constData());
            if (before && *before <= 10)
                bump("top10Before");
            if (after && *after <= 10)
                bump("top10After");
        }
        row.insert(QStringLiteral("movement"), movement);
        QJsonArray links;
        // Links need whole words to match, ignoring case: an added "plan" does not link to the
        // search "meal planner".
        const QStringList words = keyword.term.toLower().split(u' ', Qt::SkipEmptyParts);
        for (const QString &word : added) {
            if (words.contains(word.toLower()))
                links.append(QJsonObject{{QStringLiteral("word"), word}, {QStringLiteral("field"), field}, {QStringLiteral("kind"), QStringLiteral("added")}});
        }
        for (const QString &word : removed) {
            if (words.contains(word.toLower()))
                links.append(QJsonObject{{QStringLiteral("word"), word}, {QStringLiteral("field"), field}, {QStringLiteral("kind"), QStringLiteral("removed")}});
        }
        row.insert(QStringLiteral("linkedWords"), links);
        keywords.append(row);
    }
    // For a pending change the after range is shown as its first day only, so that it does not run
    // backwards; afterDays of 0 tells that no day has been measured yet.
    return {{QStringLiteral("status"), status},
            {QStringLiteral("beforeRange"), rangeOf(on.addDays(-7), on.addDays(-1))},
            {QStringLiteral("afterRange"), rangeOf(afterStart, std::max(afterStart, afterEnd))},
            {QStringLiteral("afterDays"), afterDays},
            {QStringLiteral("completeOn"), day(completeOn)},
            {QStringLiteral("cutByNextChange"), cut},
            {QStringLiteral("summary"), summary},
            {QStringLiteral("keywords"), keywords}};
}

// One point in the history, either a release or a listing change. A release leaves both subtitles
// empty and a listing change leaves the version empty, and the code below tells them apart by
// exactly that.
struct ReleasesChange
{
    QDate on;
    QString version; // empty for a listing change without a release
    QString subtitleBefore, subtitleAfter;
};

} // namespace releases_view

// Every release of the app (the overview's releases) and, between some of them, a subtitle change, with
// the service's read of each; a competitor's page reads ranks only.
QJsonObject releasesView(const ViewContext &context)
{
    using namespace releases_view;
    const DemoApp &app = context.app->app;
    const QList<figures::Release> list = figures::releases(app, context.today);
    const QDate launched = figures::launch(app, context.today);
    // Subtitle wording over time, oldest first; each listing change swaps in the next.
    // The middle wording brings in a word of the app's first tracked search, so that its moves link to it.
    const QList<DemoKeyword> tracked = context.account.keywordsOf(context.app->id);
    const QString searchWord = tracked.isEmpty() ? QStringLiteral("daily") : tracked.first().term.section(u' ', 0, 0);
    // Three wordings allow two changes at most. The oldest also becomes the baseline's subtitle,
    // and the last is the app's present one.
    const QStringList subtitles{app.subtitle + QStringLiteral(" for every day"), QStringLiteral("Simple ") + searchWord + QLatin1Char(' ') + app.subtitle.toLower(),
                                app.subtitle};
    std::vector<ReleasesChange> changes;
    int subtitleStep = 0;
    // The list is newest first, so counting down yields the oldest release first, and list.at(i -
    // 1) is the release that follows.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        changes.push_back({list.at(i).on, list.at(i).version, {}, {}});
        // A listing change 12 days after every third release, when it is in the past.
        const QDate listingDay = list.at(i).on.addDays(12);
        // The index counts from the newest release, so with eight releases the candidates are 7, 4
        // and 1. The listing day has to fall before the next release, or the changes would no
        // longer be in date order and the windows in impactOf would be cut at the wrong day.
        if (i % 3 == 1 && subtitleStep + 1 < subtitles.size() && listingDay < context.today.addDays(-1)
            && (i == 0 || listingDay < list.at(i - 1).on)) {
            changes.push_back({listingDay, {}, subtitles.at(subtitleStep), subtitles.at(subtitleStep + 1)});
            ++subtitleStep;
        }
    }
    QJsonArray events;
    // The index is unsigned, so the loop tests before it decrements and stops after 0 without
    // wrapping round.
    for (std::size_t k = changes.size(); k-- > 0;) {
        const ReleasesChange &change = changes[k];
        // The newest change has no successor, so its window is limited only by yesterday.
        const std::optional<QDate> next = k + 1 < changes.size() ? std::optional<QDate>(changes[k + 1].on) : std::nullopt;
        QStringList added, removed;
        QJsonArray fieldChanges;
        if (!change.subtitleAfter.isEmpty()) {
            // Words are compared without case or position. With the subtitle "Plan your day",
            // going from "Plan your day for every day" to "Simple journal plan your day" adds
            // "simple" and "journal" and removes "for" and "every"; "day" stands in both and is
            // not listed.
            const QStringList before = change.subtitleBefore.toLower().split(u' ', Qt::SkipEmptyParts);
            const QStringList after = change.subtitleAfter.toLower().split(u' ', Qt::SkipEmptyParts);
            for (const QString &w : after)
                if (!before.contains(w))
                    added << w;
            for (const QString &w : before)
                if (!after.contains(w))
                    removed << w;
            fieldChanges.append(QJsonObject{{QStringLiteral("field"), QStringLiteral("subtitle")},
                                            {QStringLiteral("before"), change.subtitleBefore},
                                            {QStringLiteral("after"), change.subtitleAfter},
                                            {QStringLiteral("added"), QJsonArray::fromStringList(added)},
                                            {QStringLiteral("removed"), QJsonArray::fromStringList(removed)}});
        }
        // Only the oldest change can lack a baseline, and only when it is not later than the
        // launch; otherwise there were days before it to compare with.
        const bool firstEver = k == 0 && change.on <= launched;
        QJsonObject event{{QStringLiteral("date"), day(change.on)},
                          {QStringLiteral("dateKind"), change.version.isEmpty() ? QStringLiteral("first-seen") : QStringLiteral("live")},
                          {QStringLiteral("versionChanged"), !change.version.isEmpty()},
                          {QStringLiteral("changes"), fieldChanges},
                          {QStringLiteral("impact"), impactOf(context, app, change.on, next, firstEver, added, removed,
                                                              QStringLiteral("subtitle"))}};
        if (!change.version.isEmpty()) {
            event.insert(QStringLiteral("version"), change.version);
            event.insert(QStringLiteral("releaseNotes"), QStringLiteral("Fixes and small improvements."));
            // Recorded and missing keywords texts alternate by position in the combined history,
            // so listing changes shift the pattern too. A competitor's event gets no such key at
            // all.
            if (!context.app->competitor)
                event.insert(QStringLiteral("keywordsField"),
                             k % 2 == 0 ? QJsonObject{{QStringLiteral("kind"), QStringLiteral("recorded")},
                                                      {QStringLiteral("value"), QString(app.name.toLower() + QStringLiteral(",notes,journal,daily,planner"))},
                                                      {QStringLiteral("previousRecorded"), QJsonValue(k > 1)}}
                                        : QJsonObject{{QStringLiteral("kind"), QStringLiteral("missing")}});
        }
        if (!context.app->competitor) {
            const QDate beforeFrom = change.on.addDays(-7), beforeTo = change.on.addDays(-1);
            // Ends on day 16 or yesterday. Unlike the window in impactOf, it is not shortened by
            // the next change.
            const QDate afterFrom = change.on.addDays(2), afterTo = std::min(change.on.addDays(15), context.today.addDays(-1));
            QJsonObject downloads{{QStringLiteral("before"), dailyDownloads(app, beforeFrom, beforeTo)}};
            QJsonObject conversionPair{{QStringLiteral("before"), conversion(app, beforeFrom, beforeTo)}};
            // Without a finished day after the change, "after" is left out of both pairs. The
            // check also keeps an empty range away from dailyDownloads, which divides by the
            // number of days.
            if (afterFrom <= afterTo) {
                // A release nudges downloads a little after it, stable per app and release.
                const double lift = 1.0 + 0.04 * double((app.id + qint64(k) * 7) % 9) - 0.12;
                // With non-negative ids the remainder is 0 to 8 and the lift runs from 0.88 to
                // 1.20; app id 5 and k 2 give 19 % 9 = 1, so 0.92. Both figures are rounded again,
                // since the multiplication brings back extra decimals.
                downloads.insert(QStringLiteral("after"), std::round(dailyDownloads(app, afterFrom, afterTo) * lift * 10) / 10);
                conversionPair.insert(QStringLiteral("after"), std::round(conversion(app, afterFrom, afterTo) * lift * 10000) / 10000);
            }
            event.insert(QStringLiteral("traffic"), QJsonObject{{QStringLiteral("downloads"), downloads},
                                                                {QStringLiteral("conversion"), conversionPair}});
        }
        events.append(event);
    }
    // Describes the listing at launch, before the events, and so uses the oldest subtitle wording
    // with the app's present name.
    QJsonObject baseline{{QStringLiteral("date"), day(launched)},
                         {QStringLiteral("dateKind"), QStringLiteral("live")},
                         {QStringLiteral("fromHistory"), true},
                         {QStringLiteral("title"), app.name},
                         {QStringLiteral("subtitle"), subtitles.first()}};
    return {{QStringLiteral("baseline"), baseline},
            {QStringLiteral("events"), events},
            {QStringLiteral("isCompetitor"), context.app->competitor},
            {QStringLiteral("keywordCount"), context.account.keywordsOf(context.app->id).size()}};
}

} // namespace velmora::dev::views

/*
 * Turns a deep dive into two pieces of finished text: who stands above the user's app, and what
 * came shortly before its biggest move. Both functions keep no state: they pick one day or one
 * move from the data handed in, build the sentences from it, and return nothing when there is no
 * such day or move. For the second, App Store updates and posts go through one shared test, so the
 * one nearest to the move becomes the cause.
 */
#include "pages/keywords/DeepDiveInsights.h"

#include "design/DayText.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/keywords/DeepDiveChart.h"
#include "pages/keywords/DeepDiveContent.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <algorithm>
#include <limits>

namespace velmora::keywords {

namespace {

QString movedItDays(qint64 gap)
{
    return QString::number(gap) + (gap == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

struct MovedItCause
{
    qint64 gap = 0;
    QString text;
};

} // namespace

std::optional<AboveYou> deepDiveAboveYou(const DeepDive &dive, const QDate &today)
{
    const DeepDive::Day *chosen = nullptr;
    // Walks back from the end, so the days must run oldest first for the newest one to win. A
    // missed day, or one whose places are all unknown, is passed over.
    for (qsizetype i = dive.days.size() - 1; i >= 0 && !chosen; --i) {
        const DeepDive::Day &day = dive.days.at(i);
        if (!day.missed && std::any_of(day.topAppIds.cbegin(), day.topAppIds.cend(), [](const auto &id) { return id.has_value(); }))
            chosen = &day;
    }
    if (!chosen)
        return std::nullopt;
    QList<qint64> known;
    std::optional<qsizetype> own;
    for (qsizetype i = 0; i < chosen->topAppIds.size(); ++i) {
        const std::optional<qint64> &id = chosen->topAppIds.at(i);
        if (!id)
            continue;
        if (*id == dive.app.appStoreId) {
            own = i;
            break;
        }
        known.append(*id);
    }
    AboveYou above;
    // The own index counts from 0, so it equals the number of places above. With three known apps
    // and the user's at index 3, the headline is "3 apps above you" and the detail names the third
    // app at #3.
    if (own) {
        if (known.isEmpty())
            return AboveYou { QStringLiteral("You're #1"), QStringLiteral("Nobody is above you ") + relativeDayLabel(chosen->date, today) + QLatin1Char('.'), {} };
        above.headline = QString::number(known.size()) + (known.size() == 1 ? QStringLiteral(" app") : QStringLiteral(" apps")) + QStringLiteral(" above you");
        above.detail = QStringLiteral("Next up: ") + deepDiveAppName(dive, known.last()) + QStringLiteral(" at #") + QString::number(*own);
        above.ids = known;
        return above;
    }
    above.ids.clear();
    for (const std::optional<qint64> &id : chosen->topAppIds) {
        if (id)
            above.ids.append(*id);
    }
    // The user's app is not in this day's top, so the count comes from its rank: rank 15 gives "14
    // apps above you". Without a rank the headline gives no number.
    const std::optional<qint64> rank = dive.ranksByDate.value(chosen->date);
    // rank − 1 stops at the end of 64 bits rather than wrapping.
    above.headline = rank ? plainIntegerText(saturatedDifference(*rank, 1)) + QStringLiteral(" apps above you") : QStringLiteral("The top 10 is all other apps");
    above.detail = QStringLiteral("#10 is ") + deepDiveAppName(dive, above.ids.last());
    return above;
}

std::optional<WhatMovedIt> deepDiveWhatMovedIt(const DeepDive &dive, const DeepDiveExtras &extras)
{
    const std::optional<DeepDive::Move> move = dive.biggestMove();
    if (!move)
        return std::nullopt;
    WhatMovedIt result;
    result.climbed = move->delta > 0;
    // Negated as unsigned, so even the lowest 64-bit delta has a size: for -8 the subtraction
    // wraps round to 8.
    const quint64 size = move->delta < 0 ? quint64(0) - quint64(move->delta) : quint64(move->delta);
    result.headline = (result.climbed ? QStringLiteral("Up ") : QStringLiteral("Down ")) + QString::number(size) + QStringLiteral(" on ")
        + dayText(move->day) + QStringLiteral(", ") + deepDiveRankLabel(move->from, dive.rankFloor) + QStringLiteral(" to ")
        + deepDiveRankLabel(move->to, dive.rankFloor);

    std::optional<MovedItCause> cause;
    // A cause is replaced only by a strictly nearer one, so a tie keeps the first offered. Updates
    // are offered before posts and win at the same gap.
    const auto consider = [&](qint64 gap, const QString &text) {
        if (!cause || gap < cause->gap)
            cause = MovedItCause { gap, text };
    };
    for (auto it = dive.eventsByDate.cbegin(); it != dive.eventsByDate.cend(); ++it) {
        // Counts from the event to the move: an update on May 2 and a move on May 4 give 2. A
        // negative gap means the event came after the move and can't be its cause.
        const std::optional<qint64> gap = daysBetween(it.key(), move->day);
        if (!gap || *gap < 0 || *gap > 3)
            continue;
        QString text;
        if (it->version)
            text = *gap == 0 ? QString(QStringLiteral("The day ") + versionLabel(*it->version) + QStringLiteral(" shipped"))
                             : QString(movedItDays(*gap) + QStringLiteral(" after ") + versionLabel(*it->version) + QStringLiteral(" shipped"));
        else
            text = *gap == 0 ? QStringLiteral("The day of an App Store update")
                             : movedItDays(*gap) + QStringLiteral(" after the ") + dayText(it.key()) + QStringLiteral(" App Store update");
        consider(*gap, text);
    }
    for (auto it = extras.posts.cbegin(); it != extras.posts.cend(); ++it) {
        const std::optional<qint64> gap = daysBetween(it.key(), move->day);
        if (!gap || *gap < 0 || *gap > 3)
            continue;
        const QString posts = it->size() == 1 ? QStringLiteral("a post") : QString::number(it->size()) + QStringLiteral(" posts");
        consider(*gap, *gap == 0 ? QString(QStringLiteral("The day of ") + posts)
                                 : QString(movedItDays(*gap) + QStringLiteral(" after ") + posts + QStringLiteral(" on ") + dayText(it.key())));
    }
    result.cause = cause ? cause->text : QStringLiteral("No post or App Store update in the 3 days before.");
    return result;
}

} // namespace velmora::keywords

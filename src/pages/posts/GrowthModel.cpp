/*
 * Turns day, post and release records into what the growth view shows: tile texts, the axis
 * domain, bars, lanes, marks and tooltip texts. The functions keep no state and hand back new
 * values, so each can be called alone. Dates arrive as text; those that place something on the
 * axis go through growthDay, and records it cannot read are skipped, while range filters and
 * tooltip matches compare the text itself. Series and lanes are tied together by their labels and
 * list positions, so growthSeriesLabels, growthLanes and the code that builds bars and marks must
 * change together.
 */
#include "pages/posts/GrowthModel.h"

#include "design/DayText.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/posts/MarketingWords.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velmora::posts {

namespace {

std::optional<QDate> growthDay(const QString &text)
{
    // Shorter text is no day, and anything after the tenth character is ignored.
    if (text.size() < 10)
        return std::nullopt;
    return mktDayFormatter().parse(QStringView(text).left(10));
}

bool growthInRange(const QString &day, const QString &first, const QString &last)
{
    // Plain string order equals calendar order only while the texts are year first with padded
    // months and days. Both ends are included.
    return first <= day && day <= last;
}

} // namespace

std::vector<Day> daysInRange(const std::vector<Day> &days, const QString &first, const QString &last)
{
    std::vector<Day> out;
    std::copy_if(days.cbegin(), days.cend(), std::back_inserter(out),
                 [&](const Day &d) { return growthInRange(d.date, first, last); });
    return out;
}

std::vector<Post> postsInRange(const std::vector<Post> &posts, const QString &first, const QString &last)
{
    std::vector<Post> out;
    std::copy_if(posts.cbegin(), posts.cend(), std::back_inserter(out),
                 [&](const Post &p) { return growthInRange(p.postedOn, first, last); });
    return out;
}

std::vector<MktTileText> growthTiles(const GrowthTotals &totals)
{
    // Without a share the tile shows a dash and says why, instead of a misleading zero percent.
    const bool hasShare = totals.searchShare.has_value();
    return {
        {QStringLiteral("First-time downloads"), groupedIntegerText(totals.downloads), std::nullopt, std::nullopt},
        {QStringLiteral("From App Store search"), hasShare ? mktPercentText(totals.searchShare) : text::dash,
         hasShare ? QStringLiteral("Of days with a source split") : QStringLiteral("No source split in this range"), std::nullopt},
        {QStringLiteral("Proceeds"), mktDollarsText(totals.proceeds),
         groupedIntegerText(totals.paid) + QStringLiteral(" paid ")
             + (totals.paid == 1 ? QStringLiteral("purchase") : QStringLiteral("purchases")) + QStringLiteral(", ")
             + mktDollarsText(totals.sales) + QStringLiteral(" before Apple's cut"),
         QStringLiteral("What Apple pays you, in US dollars at each day's exchange rate, refunds taken out")},
        {QStringLiteral("Free or offer-code unlocks"), groupedIntegerText(totals.promo), std::nullopt, std::nullopt},
    };
}

QString downloadsSentence(const GrowthTotals &totals)
{
    // Only a count of exactly 1 takes the singular, so zero reads "0 downloads".
    QString out = groupedIntegerText(totals.downloads)
        + (totals.downloads == 1 ? QStringLiteral(" download") : QStringLiteral(" downloads"));
    if (!totals.searchShare)
        return out + QLatin1Char('.');
    return out + QStringLiteral(", ") + mktPercentText(totals.searchShare) + QStringLiteral(" from App Store search.");
}

QString noSourceSplitLabel()
{
    return QStringLiteral("No source split");
}

QStringList growthSeriesLabels()
{
    QStringList out;
    // A label's position here serves as the colour index in the legend, the bars and the tooltip.
    // The extra label therefore goes last, after the groups, and leaves their positions unchanged.
    for (const GrowthSourceGroup &group : growthSourceGroups())
        out << group.label;
    out << noSourceSplitLabel();
    return out;
}

GrowthDomain growthDomain(const std::vector<Day> &days, const QDate &today)
{
    std::optional<QDate> earliest, latest;
    // Looks at each readable day rather than trusting the first and last record, since the input
    // may be in any order.
    for (const Day &day : days) {
        const std::optional<QDate> date = growthDay(day.date);
        if (!date)
            continue;
        if (!earliest || *date < *earliest)
            earliest = date;
        if (!latest || *date > *latest)
            latest = date;
    }
    if (!earliest)
        return {today, today.addDays(1)};
    // The end is exclusive: days from 3 to 5 March give 3 to 6 March. A single day therefore still
    // has a column one day wide. Both optionals were set by the same first readable day.
    return {*earliest, latest->addDays(1)};
}

std::vector<GrowthBar> growthBars(const std::vector<Day> &days)
{
    std::vector<GrowthBar> out;
    for (const Day &day : days) {
        const std::optional<QDate> date = growthDay(day.date);
        if (!date)
            continue;
        if (day.sources) {
            for (const GrowthSourceGroup &group : growthSourceGroups()) {
                const double amount = sourceGroupAmount(group, day);
                // Zero, negative and NaN amounts fail the first test and infinity the second, so
                // none of them can spoil the stack heights or the axis. A day whose groups all
                // fail gets no bar at all, whatever its download count.
                if (amount > 0 && std::isfinite(amount))
                    out.push_back({day.date + group.label, *date, group.label, amount});
            }
        } else if (day.downloads >= 1) {
            out.push_back({day.date, *date, noSourceSplitLabel(), double(day.downloads)});
        }
    }
    return out;
}

std::vector<GrowthRelease> releaseRules(const std::vector<GrowthRelease> &releases, const GrowthDomain &domain)
{
    std::vector<GrowthRelease> out;
    for (const GrowthRelease &release : releases) {
        const std::optional<QDate> date = growthDay(release.date);
        if (date && domain.contains(*date))
            out.push_back(release);
    }
    return out;
}

QString postChannel(const QString &platform)
{
    // The comparison is case-sensitive, and platforms not named here fall to "Other posts".
    // growthLanes and laneMarks compare these returned texts literally, so a renamed channel must
    // be renamed there too.
    if (platform == u"tiktok" || platform == u"lemon8")
        return QStringLiteral("TikTok");
    if (platform == u"reddit")
        return QStringLiteral("Reddit");
    return QStringLiteral("Other posts");
}

QStringList growthLanes(const std::vector<Post> &posts)
{
    // TikTok and Reddit keep their lanes even without posts, so the chart has four lanes, or five
    // with other posts.
    QStringList lanes{QStringLiteral("TikTok"), QStringLiteral("Reddit")};
    const bool other = std::any_of(posts.cbegin(), posts.cend(),
                                   [](const Post &p) { return postChannel(p.platform) == u"Other posts"; });
    if (other)
        lanes << QStringLiteral("Other posts");
    lanes << QStringLiteral("Releases") << QStringLiteral("Purchases");
    return lanes;
}

double postMarkSize(std::optional<std::int64_t> largestViews)
{
    // An unknown view count is drawn as if it were 300, a middling size, and the floor of 10 keeps
    // log10 away from zero.
    const double views = largestViews ? std::max(double(*largestViews), 10.0) : 300.0;
    // The radius grows with the logarithm, so a huge post does not drown the others. 1,000 views
    // give 3 * 1.1 + 2 = 5.3 and an area of about 44.9; from roughly 35,000 views on, the radius
    // stays at 7 and the area at 78.4.
    const double r = std::clamp(std::log10(views) * 1.1 + 2, 3.0, 7.0);
    return r * r * 1.6;
}

double purchaseMarkSize(std::int64_t purchases)
{
    // One purchase gives a radius of 2.5 and an area of 10, ten give 4.5 and 32.4. The cap of 7 is
    // reached at about 178 purchases, and counts below 1 are treated as 1 so that log10 stays
    // defined.
    const double r = std::min(2 * std::log10(double(std::max<std::int64_t>(purchases, 1))) + 2.5, 7.0);
    return r * r * 1.6;
}

std::vector<LaneMark> laneMarks(const std::vector<Day> &days, const std::vector<Post> &posts,
                                const std::vector<GrowthRelease> &releases)
{
    const QStringList lanes = growthLanes(posts);
    std::vector<LaneMark> out;

    // Posts of one day and channel share a mark, sized by the most viewed of them.
    struct PostGroup
    {
        QString day;
        QString lane;
        std::optional<std::int64_t> largest;
    };
    // The vector keeps the groups in order of first appearance, which the hash alone would lose;
    // the hash only maps a key to its index.
    std::vector<PostGroup> groups;
    QHash<QString, std::size_t> slot;
    for (const Post &post : posts) {
        const QString lane = postChannel(post.platform);
        const QString key = post.postedOn + QLatin1Char('|') + lane;
        const auto found = slot.constFind(key);
        // A new group will sit at the current size, so this is already the right index if the key
        // is not found.
        std::size_t index = groups.size();
        if (found != slot.constEnd()) {
            index = *found;
        } else {
            slot.insert(key, index);
            groups.push_back({post.postedOn, lane, std::nullopt});
        }
        PostGroup &group = groups[index];
        // Views of none, 120 and 80 leave 120. If no post in the group has a count, it stays empty
        // and postMarkSize uses its default.
        if (post.views && (!group.largest || *post.views > *group.largest))
            group.largest = post.views;
    }
    for (const PostGroup &group : groups) {
        const std::optional<QDate> date = growthDay(group.day);
        if (!date)
            continue;
        // Starts with the look of "Other posts", a secondary circle; the two named channels then
        // change what differs.
        LaneMark mark{group.day + QLatin1Char('|') + group.lane, *date, group.lane, postMarkSize(group.largest),
                      LaneColour::secondary, chart::Symbol::circle};
        if (group.lane == u"Reddit") {
            mark.colour = LaneColour::ube;
            mark.symbol = chart::Symbol::square;
        } else if (group.lane == u"TikTok") {
            mark.colour = LaneColour::ink;
        }
        out.push_back(mark);
    }
    for (const GrowthRelease &release : releases) {
        // Releases carry no amount to scale by, so their marks share one fixed size.
        if (const std::optional<QDate> date = growthDay(release.date))
            out.push_back({QStringLiteral("rel") + release.date, *date, QStringLiteral("Releases"), 40, LaneColour::muted,
                           chart::Symbol::diamond});
    }
    for (const Day &day : days) {
        const std::optional<QDate> date = growthDay(day.date);
        // Paid purchases and redemptions are counted together for the size, and the colour tells
        // whether any were paid. 3 paid and 7 redeemed give the size for ten in ube; a single
        // redemption gives the smallest mark in secondary.
        const std::int64_t purchases = saturatedSum(day.paidPurchases, day.promoRedemptions);
        if (!date || purchases <= 0)
            continue;
        out.push_back({QStringLiteral("buy") + day.date, *date, QStringLiteral("Purchases"), purchaseMarkSize(purchases),
                       day.paidPurchases >= 1 ? LaneColour::ube : LaneColour::secondary, chart::Symbol::circle});
    }
    // Uses the same lane list the chart shows, so each mark left has a lane to be painted in.
    std::erase_if(out, [&](const LaneMark &mark) { return !lanes.contains(mark.lane); });
    return out;
}

std::optional<std::size_t> selectedDayIndex(const std::vector<Day> &days, const QDate &picked)
{
    if (!picked.isValid())
        return std::nullopt;
    for (std::size_t i = 0; i < days.size(); ++i) {
        // An unreadable date is an empty optional and equals no day. If two records share a date
        // the first one wins, although the bars stack both.
        if (growthDay(days[i].date) == picked)
            return i;
    }
    return std::nullopt;
}

GrowthTooltipText growthTooltipText(const Day &day, const std::vector<Post> &posts,
                                    const std::vector<GrowthRelease> &releases)
{
    GrowthTooltipText out;
    out.title = dayText(day.date, DayYear::shown);
    out.downloads = groupedIntegerText(day.downloads) + QStringLiteral(" first-time downloads");
    if (day.sources) {
        const std::vector<GrowthSourceGroup> &groups = growthSourceGroups();
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const double amount = sourceGroupAmount(groups[i], day);
            // The group's index travels with the text so that the tooltip can give the row the
            // colour of its bar.
            if (amount > 0)
                out.sources.push_back({int(i), groups[i].label + QStringLiteral(": ") + formatWholeNumber(amount)});
        }
    } else {
        out.noSplit = QStringLiteral("No source split for this day");
    }
    // Either kind is enough for the line, so a day with two redemptions alone reads "Purchases: 0
    // paid, 2 free or offer code".
    if (day.paidPurchases >= 1 || day.promoRedemptions >= 1) {
        QString line = QStringLiteral("Purchases: ") + plainIntegerText(day.paidPurchases) + QStringLiteral(" paid");
        // Tests for nonzero rather than positive, so an amount below zero is shown as well.
        if (day.proceedsUsd != 0)
            line += QStringLiteral(" (") + mktDollarsText(day.proceedsUsd) + QStringLiteral(" to you)");
        if (day.promoRedemptions >= 1)
            line += QStringLiteral(", ") + plainIntegerText(day.promoRedemptions) + QStringLiteral(" free or offer code");
        out.purchases = line;
    }
    for (const GrowthRelease &release : releases) {
        // Compares the full date texts, not the parsed days, and stops at the first match.
        if (release.date == day.date) {
            out.release = QStringLiteral("Release ") + release.version
                + (release.title ? QStringLiteral(": ") + *release.title : QString());
            break;
        }
    }
    std::int64_t count = 0;
    for (const Post &post : posts) {
        if (post.postedOn != day.date)
            continue;
        // Goes on counting after the fifth post instead of stopping, because the closing line
        // needs the total: seven posts give five lines and "and 2 more".
        if (++count > 5)
            continue;
        QString line = mktLabel(mktPlatformLabels(), post.platform) + QStringLiteral(": ") + post.title;
        if (post.views)
            line += QStringLiteral(" (") + groupedIntegerText(*post.views) + QStringLiteral(" views)");
        out.posts << line;
    }
    if (count > 5)
        out.morePosts = QStringLiteral("and ") + plainIntegerText(count - 5) + QStringLiteral(" more");
    return out;
}

} // namespace velmora::posts

/*
 * Turns figures worked out elsewhere into the short texts of the repeat cards. The functions keep
 * no state of their own: they read the pattern or model passed in and return a string, or for
 * climbEntries a list. A figure that is absent or can't be rounded becomes a dash, a question mark
 * or a fixed phrase, so callers needn't test for it first. Two paths have steps: kindHeadline
 * joins kindName with repeatKindChange, and climbEntries picks the rows that climbSharesText then
 * formats.
 */
#include "pages/posts/PostsRepeatTexts.h"

#include "pages/posts/MarketingWords.h"

namespace velmora::posts {

namespace {

QString repeatKindChange(const KindLiftRow &row)
{
    // A zero or negative base gives no meaningful percent change, so it gets the dash before the
    // division is reached.
    if (!(row.before > 0))
        return text::dash;
    const std::optional<std::int64_t> percent = roundedWhole((row.during - row.before) / row.before * 100);
    if (!percent)
        return text::dash;
    // The test is on the rounded figure: a change of 0.3 percent reads "Same" with no arrow, while
    // 20 before and 27 during give (27 - 20) / 20 * 100 = 35 and the up arrow.
    if (*percent == 0)
        return QStringLiteral("Same");
    return (*percent > 0 ? text::up : text::down) + QStringLiteral(" ") + percentMagnitudeText(*percent);
}

} // namespace

// Needs at least one row, because front() is read without a check; the first row's platform is the
// one named.
QString platformHeadline(const PlatformPattern &pattern)
{
    return platformLabel(pattern.rows.front().platform) + QStringLiteral(", ") + multipleText(1, pattern.ratio) + QStringLiteral(" per post");
}

QString hitsHeadline(const HitsPattern &pattern)
{
    if (pattern.hits.empty())
        return QStringLiteral("No hits yet");
    const auto n = std::int64_t(pattern.hits.size());
    return plainIntegerText(n) + QStringLiteral(" ") + plural(n, QStringLiteral("post"), QStringLiteral("posts")) + QStringLiteral(", ")
           + percentText(pattern.share) + QStringLiteral(" of views");
}

// Takes a percentage on the 0 to 100 scale, not a fraction: 35.0 gives ", 35% from search".
QString fromSearchSuffix(double percent)
{
    const std::optional<std::int64_t> whole = roundedWhole(percent);
    return QStringLiteral(", ") + (whole ? plainIntegerText(*whole) : text::dash) + QStringLiteral("% from search");
}

QString hitsChipText(const HitsPattern &pattern, const PlatformCount &count)
{
    QString chip = plainIntegerText(count.count) + QStringLiteral(" on ") + platformLabel(count.platform);
    // The search share belongs to TikTok alone, so chips of other platforms stay without the
    // suffix even when the pattern has the figure.
    if (count.platform == QLatin1String("tiktok") && pattern.tiktokSearch)
        chip += fromSearchSuffix(*pattern.tiktokSearch);
    return chip;
}

QString bucketHelp(const QString &name, const BucketStat &bucket)
{
    return name + QStringLiteral(": ") + plainIntegerText(bucket.n) + QStringLiteral(" ") + plural(bucket.n, QStringLiteral("post"), QStringLiteral("posts"))
           + QStringLiteral(", median ") + (bucket.median ? compactNumber(*bucket.median) : text::dash) + QStringLiteral(" views");
}

QString bigQuietHeadline(const BigQuiet &pattern)
{
    return QStringLiteral("Big days ") + multipleText(2, pattern.big.lift()) + QStringLiteral(", quiet ") + multipleText(2, pattern.quiet.lift());
}

QString kindName(const QString &kind)
{
    const auto &titles = posts::mktKindTitles();
    const auto it = titles.constFind(kind);
    // A kind without a title is shown under its raw key rather than dropped.
    return it != titles.constEnd() ? *it : kind;
}

QString kindVerdict(const std::vector<KindLiftRow> &rows)
{
    if (rows.empty())
        return QStringLiteral("No events");
    QStringList counts;
    for (const KindLiftRow &row : rows)
        counts << plainIntegerText(row.events);
    if (counts.size() == 1)
        return counts.first() + QStringLiteral(" events");
    // The last count is taken off so that it can follow "and" instead of a comma: 3, 2, 5 becomes
    // "3, 2" plus "5".
    const QString last = counts.takeLast();
    return counts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last + QStringLiteral(" events");
}

QString kindHeadline(const std::vector<KindLiftRow> &rows)
{
    if (rows.empty())
        return QStringLiteral("Not measured yet");
    std::vector<KindLiftRow> described;
    for (const KindLiftRow &row : rows) {
        if (row.kind != QLatin1String("giveaway"))
            described.push_back(row);
    }
    // Giveaways are left out only while two other kinds remain. Posts, giveaways and releases give
    // posts and releases; posts and giveaways alone fall back to the full list, so both are shown.
    if (described.size() < 2)
        described = rows;
    QStringList parts;
    for (std::size_t i = 0; i < described.size() && i < 2; ++i) {
        const QString name = i == 0 ? kindName(described[i].kind) : kindName(described[i].kind).toLower();
        parts << name + QStringLiteral(" ") + repeatKindChange(described[i]);
    }
    return parts.join(QStringLiteral(", "));
}

std::vector<ClimbEntry> climbEntries(const PostsModel &model, bool niche)
{
    std::vector<ClimbEntry> entries;
    for (const Pattern &pattern : model.patterns) {
        if (pattern.events <= 0)
            continue;
        // The climbed share decides whether a pattern gets an entry; the kept share may still be
        // absent and is passed on as it is.
        const std::optional<double> climbed = niche ? pattern.nicheClimbed : pattern.crowdedClimbed;
        if (climbed)
            entries.push_back({pattern.kind, climbed, niche ? pattern.nicheKept : pattern.crowdedKept});
    }
    return entries;
}

QString climbSharesText(const std::vector<ClimbEntry> &entries, bool kept)
{
    QStringList parts;
    for (const ClimbEntry &entry : entries)
        parts << kindName(entry.kind) + QStringLiteral(" ") + percentText(kept ? entry.kept : entry.climbed);
    return parts.join(QStringLiteral(", "));
}

QString sortedText(const PostsModel &model)
{
    return plainIntegerText(model.crowdingCount) + QStringLiteral(" of ")
           + (model.keywordCount ? plainIntegerText(*model.keywordCount) : QStringLiteral("?")) + QStringLiteral(" sorted");
}

QString tiktokVerdict(const PostsModel &model)
{
    // Tests that the count is present, not that it is above zero, so a count of 0 still reads "0
    // posts read".
    if (model.tiktok && model.tiktok->postsRead)
        return plainIntegerText(*model.tiktok->postsRead) + QStringLiteral(" posts read");
    return QString();
}

QString tiktokHeadline(const PostsModel &model)
{
    const double views = model.searchViews();
    if (views > 0)
        return compactNumber(views) + QStringLiteral(" search views");
    return QStringLiteral("No search views in these days");
}

} // namespace velmora::posts

/*
 * Turns lifetime records into the wording and small models of the since-launch tiles, growth rows
 * and milestones. The sums, merging and pace come from the LifetimeFigures functions; the code
 * here picks the words and decides what to show when a figure is absent: a dash, a fallback phrase
 * or a field left unset. An entry without a record is passed over, except that growthRowTexts
 * still names its app. Where the newest or leading item is sought, comparisons are strict, so the
 * earlier entry in the list wins a tie.
 */
#include "pages/shared/overview/LifetimeTexts.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/FunnelStep.h"
#include "design/TextFormat.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <QStringList>

#include <algorithm>

namespace velmora::overview {

namespace {

const QString kSinceLaunch = QStringLiteral("Since launch");
// Starts with a space because it is appended directly to a figure.
const QString kLastThirtyDays = QStringLiteral(" in the last 30 days");

// Only exactly 1 takes the singular, so zero reads "0 releases". The words are read as Latin-1.
QString plural(qint64 count, const char *one, const char *many)
{
    return QLatin1String(count == 1 ? one : many);
}

} // namespace

// Takes the largest count and not the sum, as two apps can be rated in the same countries: 30 and
// 45 give 45. A largest value below 1 counts as none, and the tile then has no footer.
std::optional<qint64> maxRatingCountries(const QList<AppLifetime> &lifetimes)
{
    std::optional<qint64> largest;
    for (const AppLifetime &lifetime : lifetimes) {
        if (lifetime.ratings)
            largest = std::max(largest.value_or(lifetime.ratings->countries), lifetime.ratings->countries);
    }
    if (!largest || *largest < 1)
        return std::nullopt;
    return largest;
}

// Finds the release with the greatest date text, which for "yyyy-MM-dd" is the newest. The two
// pointers refer into the caller's list and move together, so the version and the app name belong
// to the same entry.
std::optional<QString> latestReleaseText(const QList<LifetimeEntry> &entries)
{
    const LifetimeEntry *newestEntry = nullptr;
    const AppLifetime::Release *newest = nullptr;
    for (const LifetimeEntry &entry : entries) {
        if (!entry.lifetime)
            continue;
        for (const AppLifetime::Release &release : entry.lifetime->releases) {
            if (!newest || release.date > newest->date) {
                newest = &release;
                newestEntry = &entry;
            }
        }
    }
    if (!newest)
        return std::nullopt;
    // The app is named once the list has two or more entries, even if only one of them has a
    // record.
    const QString app = entries.size() >= 2 ? shortAppName(newestEntry->app.name) + QLatin1Char(' ') : QString();
    return app + QLatin1Char('v') + newest->version + QStringLiteral(", ") + dayText(newest->date);
}

// The merged series feeds the sparklines, the release positions and the pace, so those three agree
// on the days. The big values come from the records' own totals and not from the end of the
// series.
LifetimeTilesModel lifetimeTilesModel(const QList<LifetimeEntry> &entries)
{
    const QList<AppLifetime> lifetimes = lifetimesOf(entries);
    QList<QList<AppLifetime::RunningDay>> running;
    QList<AppLifetime::Release> releases;
    qint64 downloads = 0;
    qint64 returning = 0;
    double earned = 0;
    double paid = 0;
    for (const AppLifetime &lifetime : lifetimes) {
        running.append(lifetime.running);
        releases.append(lifetime.releases);
        // Counts are added with saturation, so a huge total stops at the limit instead of wrapping
        // to a negative number. The dollar sums are doubles and need no such guard.
        downloads = saturatedSum(downloads, lifetime.totals.downloads);
        returning = saturatedSum(returning, lifetime.totals.redownloads);
        earned += lifetime.totals.proceeds;
        paid += lifetime.totals.sales;
    }
    const QList<AppLifetime::RunningDay> merged = mergeRunningDays(running);
    QList<QString> days;
    LifetimeTilesModel model;
    days.reserve(merged.size());
    // `days` and both sparklines grow in step, one item per merged day. That is what lets a
    // release position serve as an index into the sparkline points.
    for (const AppLifetime::RunningDay &day : merged) {
        days.append(day.date);
        model.downloadsSpark.append(double(day.downloads));
        model.proceedsSpark.append(day.proceeds);
    }
    // A release on a date outside the series gets no position, and two on one day share one, so
    // there can be fewer positions than the release count shown below.
    model.releasePositions = releaseDayIndices(days, releases);
    const std::optional<RecentPace> pace = recentPace(merged);
    const RatingsOverall ratings = ratingsOverall(lifetimes);

    LifetimeTileTexts &d = model.downloads;
    d.label = QStringLiteral("Downloads");
    // Three cases: no pace yet gives "Since launch", a pace whose difference did not fit 64 bits
    // gives a dash, and otherwise the 30-day count is shown.
    d.title = !pace ? kSinceLaunch
                    : (pace->downloads ? groupedIntegerText(*pace->downloads) : text::dash) + kLastThirtyDays;
    if (pace)
        d.titleDelta = pace->downloadsChange;
    if (returning >= 1)
        d.footer = QLatin1Char('+') + groupedIntegerText(returning) + QStringLiteral(" returning downloads");
    d.value = groupedIntegerText(downloads);
    d.words = QStringLiteral("first-time downloads");

    LifetimeTileTexts &e = model.earned;
    e.label = QStringLiteral("Earned");
    // Proceeds are a plain double within the pace, so unlike downloads they need no dash case
    // here.
    e.title = pace ? formatUSD(pace->proceeds) + kLastThirtyDays : kSinceLaunch;
    if (pace)
        e.titleDelta = pace->proceedsChange;
    if (paid > 0)
        e.footer = formatUSD(paid) + QStringLiteral(" paid by customers");
    e.value = formatUSD(earned);
    e.words = QStringLiteral("after Apple's cut");

    LifetimeTileTexts &r = model.ratings;
    r.label = QStringLiteral("Ratings");
    r.title = ratings.average ? formatDecimal(ratings.average, 1) + QStringLiteral(" stars on average")
                              : QStringLiteral("No ratings yet");
    if (const std::optional<qint64> countries = maxRatingCountries(lifetimes))
        r.footer = QStringLiteral("From ") + plainIntegerText(*countries) + QStringLiteral(" App Store ")
            + plural(*countries, "country", "countries");
    r.value = groupedIntegerText(ratings.count);
    r.words = QStringLiteral("ratings");
    // The stars get the unrounded average, while the title shows one decimal.
    model.stars = ratings.average;

    LifetimeTileTexts &v = model.releases;
    v.label = QStringLiteral("Releases");
    // Takes the entries and not `lifetimes`, because the text may need the app's name.
    const std::optional<QString> latest = latestReleaseText(entries);
    v.title = latest ? QStringLiteral("Latest: ") + *latest : QStringLiteral("No releases yet");
    v.value = groupedIntegerText(releases.size());
    v.words = plural(releases.size(), "release", "releases");
    return model;
}

// No record gives an empty text, one gives a sentence such as "1,680 downloads in 412 days.", and
// more give the leaders in downloads and in proceeds.
QString growthAnswer(const QList<LifetimeEntry> &entries)
{
    const QList<LifetimeEntry> withData = entriesWithLifetime(entries);
    if (withData.isEmpty())
        return {};
    if (withData.size() == 1) {
        const AppLifetime &only = *withData.first().lifetime;
        return groupedIntegerText(only.totals.downloads) + QStringLiteral(" downloads in ")
            + groupedIntegerText(daysLive(only)) + QStringLiteral(" days.");
    }
    // The pointers refer into `withData`, which must therefore live until the names are read. Both
    // start at the first entry, so there is a leader even when all totals are zero.
    const LifetimeEntry *downloadsLeader = &withData.first();
    const LifetimeEntry *earningsLeader = &withData.first();
    for (const LifetimeEntry &entry : withData) {
        if (entry.lifetime->totals.downloads > downloadsLeader->lifetime->totals.downloads)
            downloadsLeader = &entry;
        if (entry.lifetime->totals.proceeds > earningsLeader->lifetime->totals.proceeds)
            earningsLeader = &entry;
    }
    const QString downloadsName = shortAppName(downloadsLeader->app.name);
    const QString earningsName = shortAppName(earningsLeader->app.name);
    if (downloadsName == earningsName)
        return downloadsName + QStringLiteral(" leads in downloads and earnings.");
    return downloadsName + QStringLiteral(" has the most downloads. ") + earningsName + QStringLiteral(" earns the most.");
}

// Builds an opening paragraph, one for an app that has ratings or top 10 data to date, and a
// closing one on earned against paid. An app with neither adds nothing, so no name is left
// standing before an empty list.
QString growthInfo(const QList<LifetimeEntry> &entries)
{
    QStringList paragraphs{QStringLiteral("Running totals from launch day to the latest day Apple has reported, one point per day.")};
    for (const LifetimeEntry &entry : entries) {
        if (!entry.lifetime)
            continue;
        const AppLifetime &lifetime = *entry.lifetime;
        QStringList lines;
        if (lifetime.ratings && !lifetime.ratings->series.isEmpty()) {
            const AppLifetime::Ratings &ratings = *lifetime.ratings;
            // The first item is taken as the start of the data, so the series has to be oldest
            // first; the same holds for `top10` below.
            const QString since = dayText(ratings.series.first().date, DayYear::shown);
            // The count spans several countries while the line follows one store, so both are
            // named when known. Without a home store or a country count only the start day is
            // given.
            if (ratings.home && ratings.countries > 0)
                lines.append(QStringLiteral("ratings count ") + plainIntegerText(ratings.countries) + QLatin1Char(' ')
                             + plural(ratings.countries, "country", "countries") + QStringLiteral(", the line is the ")
                             + ratings.home->toUpper() + QStringLiteral(" store since ") + since);
            else
                lines.append(QStringLiteral("ratings since ") + since);
        }
        if (!lifetime.top10.isEmpty())
            lines.append(QStringLiteral("top 10 counts since ") + dayText(lifetime.top10.first().date, DayYear::shown)
                         + QStringLiteral(", when rank tracking began"));
        if (!lines.isEmpty())
            paragraphs.append(shortAppName(entry.app.name) + QStringLiteral(": ") + lines.join(QStringLiteral("; "))
                              + QLatin1Char('.'));
    }
    paragraphs.append(QStringLiteral("Earned is what Apple pays you; paid is what customers paid before Apple's cut."));
    return paragraphs.join(QStringLiteral("\n\n"));
}

// `days` is the number of readings, and one reading has nothing to compare with. A first count of
// 12 and a last of 9 give a change of -3: a down arrow with 3, false for a rise, and " since "
// with the first day.
std::optional<Top10Change> top10ChangeText(const std::optional<AppLifetime::DayCount> &first,
                                           const std::optional<AppLifetime::DayCount> &last, qsizetype days)
{
    if (days < 2 || !first || !last)
        return std::nullopt;
    const std::optional<qint64> change = checkedDifference(last->count, first->count);
    if (!change)
        return std::nullopt;
    const QString since = dayText(first->date);
    // No arrow text comes before these words, so they have no leading space, unlike the " since "
    // below.
    if (*change == 0)
        return Top10Change{{}, false, QStringLiteral("same since ") + since};
    // A fall is negated through checkedDifference because the lowest 64-bit value has no positive
    // counterpart. In that case there is no text at all.
    const std::optional<qint64> size = *change > 0 ? change : checkedDifference(0, *change);
    if (!size)
        return std::nullopt;
    return Top10Change{(*change > 0 ? QStringLiteral("\u2191") : QStringLiteral("\u2193")) + plainIntegerText(*size),
                       *change > 0, QStringLiteral(" since ") + since};
}

// The name and the help text are set before the record is checked, so an app still waiting for its
// data gets a usable row. The remaining fields then keep their defaults.
GrowthRowTexts growthRowTexts(const LifetimeEntry &entry)
{
    GrowthRowTexts row;
    row.name = shortAppName(entry.app.name);
    row.help = QStringLiteral("Open ") + row.name + QStringLiteral("'s Downloads");
    if (!entry.lifetime)
        return row;
    const AppLifetime &lifetime = *entry.lifetime;
    row.since = QStringLiteral("Since ") + dayText(lifetime.launched, DayYear::shown);
    row.lived = groupedIntegerText(daysLive(lifetime)) + QStringLiteral(" days \u00B7 ")
        + plainIntegerText(lifetime.releases.size()) + QLatin1Char(' ')
        + plural(lifetime.releases.size(), "release", "releases");
    row.downloads = groupedIntegerText(lifetime.totals.downloads);
    // The notes are set only when there is something to say; a zero leaves them unset instead of
    // showing "+0 returning".
    if (lifetime.totals.redownloads >= 1)
        row.downloadsNote = QLatin1Char('+') + groupedIntegerText(lifetime.totals.redownloads) + QStringLiteral(" returning");
    row.earned = formatUSD(lifetime.totals.proceeds);
    if (lifetime.totals.sales > 0)
        row.earnedNote = formatUSD(lifetime.totals.sales) + QStringLiteral(" paid");
    row.ratings = lifetime.ratings ? groupedIntegerText(lifetime.ratings->count) : text::dash;
    if (lifetime.ratings && lifetime.ratings->average)
        row.ratingsNote = QStringLiteral("\u2605 ") + formatDecimal(lifetime.ratings->average, 1);
    // The dash stands for no readings, which differs from a last reading of 0. The check also
    // guards the first() and last() calls, which need a non-empty list.
    if (lifetime.top10.isEmpty()) {
        row.top10 = text::dash;
    } else {
        row.top10 = groupedIntegerText(lifetime.top10.last().count);
        row.top10Note = top10ChangeText(lifetime.top10.first(), lifetime.top10.last(), lifetime.top10.size());
    }
    return row;
}

// Picks the milestone with the greatest date text across the apps, then words it by its key. A key
// without its own sentence falls through to the general form of name, label and day, so a new key
// still gives a readable line.
QString latestMilestoneText(const QList<LifetimeEntry> &entries)
{
    const LifetimeEntry *chosenEntry = nullptr;
    const AppLifetime::Milestone *chosen = nullptr;
    for (const LifetimeEntry &entry : entries) {
        if (!entry.lifetime)
            continue;
        for (const AppLifetime::Milestone &milestone : entry.lifetime->milestones) {
            if (!chosen || chosen->date < milestone.date) {
                chosen = &milestone;
                chosenEntry = &entry;
            }
        }
    }
    if (!chosen)
        return QStringLiteral("Nothing yet. Launch day is the first.");
    const QString name = shortAppName(chosenEntry->app.name);
    const QString day = dayText(chosen->date, DayYear::shown);
    const QString &key = chosen->key;
    if (key == QLatin1String("launch"))
        return name + QStringLiteral(" launched on ") + day + QLatin1Char('.');
    // The label is placed in mid-sentence after "passed", so it has to read as a noun phrase
    // there.
    if (key == QLatin1String("downloads"))
        return name + QStringLiteral(" passed ") + chosen->label + QStringLiteral(" on ") + day + QLatin1Char('.');
    if (key == QLatin1String("first-money"))
        return name + QStringLiteral(" earned its first money on ") + day + QLatin1Char('.');
    // The detail is optional; without it the sentence closes right after the day.
    if (key == QLatin1String("best-day"))
        return name + QStringLiteral(" had its best day on ") + day
            + (chosen->detail ? QStringLiteral(": ") + *chosen->detail + QLatin1Char('.') : QStringLiteral("."));
    if (key == QLatin1String("first-1"))
        return name + QStringLiteral(" first reached #1 on ") + day + QLatin1Char('.');
    return name + QStringLiteral(": ") + chosen->label + QStringLiteral(", ") + day + QLatin1Char('.');
}

QString milestoneSymbol(const QString &key)
{
    // Built on the first call and shared by later ones. A key not listed gets the plain circle.
    static const QMap<QString, QString> symbols{
        {QStringLiteral("launch"), QStringLiteral("flag.fill")},
        {QStringLiteral("downloads"), QStringLiteral("arrow.down")},
        {QStringLiteral("first-money"), QStringLiteral("dollarsign")},
        {QStringLiteral("best-day"), QStringLiteral("star.fill")},
        {QStringLiteral("ranks-start"), QStringLiteral("list.number")},
        {QStringLiteral("first-1"), QStringLiteral("trophy.fill")},
    };
    return symbols.value(key, QStringLiteral("circle.fill"));
}

bool milestoneDotIsYellow(const QString &key)
{
    return key == QLatin1String("first-1");
}

// Chooses symbol and colours by key. "downloads" and "best-day" share the colours of the downloads
// funnel step, "first-money" takes those of the paying step, and the rank keys take the accent
// style. The last return serves "launch" as well as unknown keys.
StepIconStyle milestoneIcon(const QString &key, qreal size)
{
    if (key == QLatin1String("downloads"))
        return {QStringLiteral("arrow.down.circle"), funnelStepColor(FunnelStep::downloads), funnelStepTint(FunnelStep::downloads), size};
    if (key == QLatin1String("best-day"))
        return {QStringLiteral("star.fill"), funnelStepColor(FunnelStep::downloads), funnelStepTint(FunnelStep::downloads), size};
    if (key == QLatin1String("first-money"))
        return {QStringLiteral("dollarsign.circle"), funnelStepColor(FunnelStep::paying), funnelStepTint(FunnelStep::paying), size};
    if (key == QLatin1String("first-1"))
        return accentIconStyle(QStringLiteral("trophy.fill"), size);
    if (key == QLatin1String("first-top10") || key == QLatin1String("ranks-start"))
        return accentIconStyle(QStringLiteral("list.number"), size);
    return {QStringLiteral("flag.fill"), funnelStepColor(FunnelStep::impressions), funnelStepTint(FunnelStep::impressions), size};
}

// Groups by the first four characters of the date, so "2024-05-01" falls under "2024". QMap
// iterates by ascending key, which puts the oldest year first.
QMap<QString, QList<AppLifetime::Milestone>> milestonesByYear(const QList<AppLifetime::Milestone> &milestones)
{
    QMap<QString, QList<AppLifetime::Milestone>> years;
    for (const AppLifetime::Milestone &milestone : milestones)
        years[milestone.date.left(4)].append(milestone);
    // The reference is needed to sort the stored lists and not copies. The sort is stable, so
    // milestones of the same day keep their incoming order.
    for (auto &list : years)
        std::stable_sort(list.begin(), list.end(),
                         [](const AppLifetime::Milestone &a, const AppLifetime::Milestone &b) { return a.date < b.date; });
    return years;
}

QString milestoneHelp(const AppLifetime::Milestone &milestone)
{
    return milestone.detail ? milestone.label + QStringLiteral(", ") + *milestone.detail : milestone.label;
}

} // namespace velmora::overview

/*
 * Produces the short texts of a stage page, the bar lengths of its small funnel and its list of
 * data sources. The headline is put together from a fixed phrase per stage plus an optional second
 * clause, taken from the row's parts or, for page views, from the model's chips. Percent texts
 * pass through triangleChange, which rounds first and then chooses the sign and tone from the
 * rounded number. Missing values become a dash, a plain fallback phrase or nullopt, depending on
 * whether the text can stand without them.
 */
#include "pages/stages/StageTexts.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "pages/stages/StageFunnel.h"
#include "platform/Saturating.h"
#include "platform/SystemInfo.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace velmora::stages {

using overview::OverviewFunnelModel;

QString stageSubjectName(const StageInputs &in)
{
    if (in.apps.size() > 1)
        return QStringLiteral("your apps");
    if (!in.apps.isEmpty()) {
        const QString name = in.shortNames().value(in.apps.first().id);
        // An app whose short name is missing or empty falls through to the generic wording.
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("your app");
}

QString stagePeriodLabel(const StageInputs &in)
{
    const overview::Funnel *funnel = periodServerFunnel(in.dashboard);
    // The whole-time period shows its title alone even when a funnel with dates is there.
    if (!funnel || in.period == OverviewPeriod::all)
        return overviewPeriodTitle(in.period);
    return overviewPeriodTitle(in.period) + QStringLiteral(" \u00B7 ") + shortDayLabel(funnel->from) + QStringLiteral(" to ")
        + shortDayLabel(funnel->to);
}

QString stageRowValueText(const OverviewFunnelModel::Row &row)
{
    if (!row.value)
        return text::dash;
    return (row.estimate ? QStringLiteral("~") : QString()) + overview::formatCompactCount(*row.value);
}

std::optional<OverviewFunnelModel::ChangeText> stageRowChangeText(const OverviewFunnelModel::Row &row, OverviewPeriod period)
{
    // The phrase is looked up first, so a period without one before it shows no change at all,
    // even if the row has one.
    const auto phrase = overviewPeriodBeforePhrase(period);
    if (!phrase)
        return std::nullopt;
    auto change = row.changeText();
    // A neutral change stays as it is, without the comparison added.
    if (change && change->tone != OverviewFunnelModel::Tone::neutral)
        change->text += QStringLiteral(" vs ") + *phrase;
    return change;
}

QString stageSourcePhrase(const QString &key, const QString &label)
{
    if (key == QLatin1String("search") || key == QLatin1String("browse") || key == QLatin1String("links"))
        return key;
    if (key == QLatin1String("other") || key == QLatin1String("unknown"))
        return QStringLiteral("unknown sources");
    return label;
}

namespace {

std::optional<QString> stageSourceClause(FunnelStep stage, const QList<overview::Funnel::Part> &parts)
{
    if (parts.isEmpty())
        return std::nullopt;
    double total = 0;
    // `leading` points into the caller's list and is used only within this call. On a tie the
    // earlier part stays in front.
    const overview::Funnel::Part *leading = &parts.first();
    for (const overview::Funnel::Part &part : parts) {
        total += part.value;
        if (part.value > leading->value)
            leading = &part;
    }
    // The floor of 1 prevents a division by zero when all parts are 0, which then reads as 0%.
    // Parts of 70, 20 and 10 give 70%.
    total = std::max(total, 1.0);
    const auto share = roundedWhole(leading->value / total * 100);
    if (!share)
        return std::nullopt;
    return plainIntegerText(*share) + QStringLiteral("% ") + (stage == FunnelStep::posts ? QStringLiteral("on") : QStringLiteral("from"))
        + QLatin1Char(' ') + stageSourcePhrase(leading->key, leading->label);
}

QString joinedClauses(const QString &first, const std::optional<QString> &second)
{
    return second ? first + QStringLiteral(", ") + *second : first;
}

// Downloads cut toward zero and grouped; "–" when they are not a whole number that fits.
QString stageDownloadsCount(double downloads)
{
    // Infinity and NaN are sorted out before the cut. A finite 1234.9 becomes 1234, not 1235.
    if (!std::isfinite(downloads))
        return text::dash;
    return wholeNumberText(std::trunc(downloads));
}

} // namespace

std::optional<QString> stageHeadlineSentence(const StageInputs &in, const OverviewFunnelModel &model, const OverviewFunnelModel::Row *row)
{
    if (!row)
        return std::nullopt;
    // A missing row gives no sentence, while a row without a value still gets this one.
    if (!row->value)
        return QStringLiteral("Too early to say");
    const auto source = stageSourceClause(in.stage, row->parts);
    switch (in.stage) {
    case FunnelStep::posts: {
        QString first = QStringLiteral("post views");
        if (in.apps.size() >= 2)
            first += QStringLiteral(" across ") + QString::number(in.apps.size()) + QStringLiteral(" apps");
        return joinedClauses(first, source);
    }
    case FunnelStep::impressions:
        return joinedClauses(QStringLiteral("people saw ") + stageSubjectName(in) + QStringLiteral(" in the App Store"), source);
    case FunnelStep::pageViews: {
        std::optional<QString> tap;
        // Only the first chip that leads to page views is used; without one the sentence ends
        // after its first clause.
        for (const OverviewFunnelModel::Chip &chip : model.chips) {
            if (chip.to == FunnelStep::pageViews) {
                tap = chip.text + QStringLiteral(" of impressions tapped");
                break;
            }
        }
        return joinedClauses(QStringLiteral("product page views"), tap);
    }
    case FunnelStep::downloads:
        return joinedClauses(QStringLiteral("first-time downloads"), source);
    case FunnelStep::retained: {
        // The downloads come from the model's own row, so the sentence names the base only when
        // that row has a value.
        const OverviewFunnelModel::Row *downloads = model.row(FunnelStep::downloads);
        if (downloads && downloads->value)
            return QStringLiteral("of ") + stageDownloadsCount(*downloads->value) + QStringLiteral(" downloads back in week 2");
        return QStringLiteral("back in week 2");
    }
    case FunnelStep::paying: {
        const OverviewFunnelModel::Row *downloads = model.row(FunnelStep::downloads);
        if (downloads && downloads->value)
            return QStringLiteral("new paying customers from ") + stageDownloadsCount(*downloads->value) + QStringLiteral(" downloads");
        return QStringLiteral("new paying customers");
    }
    }
    return std::nullopt;
}

std::optional<TriangleChange> triangleChange(double percent)
{
    const auto rounded = roundedWhole(percent);
    if (!rounded)
        return std::nullopt;
    // The test uses the rounded number, so 0.4 reads "Same" and shows no direction, while -1.2
    // reads as a fall of 1%.
    if (*rounded == 0)
        return TriangleChange { QStringLiteral("Same"), std::nullopt };
    const bool rise = *rounded > 0;
    // The sign is already told by the triangle, so only the size is printed. The saturating helper
    // matters for the smallest integer, whose positive counterpart does not fit.
    return TriangleChange { (rise ? text::up : text::down) + QLatin1Char(' ') + percentMagnitudeText(saturatedMagnitude(*rounded)), rise };
}

QList<OverviewFunnelModel::Row> neighbourWindow(qsizetype index, const QList<OverviewFunnelModel::Row> &rows)
{
    if (index < 0 || index >= rows.size())
        return {};
    // Both ends are clamped, so the first and last rows get one neighbour instead of two. Of five
    // rows, index 0 gives rows 0 and 1, and index 2 gives rows 1 to 3.
    const qsizetype from = std::max<qsizetype>(index - 1, 0);
    const qsizetype to = std::min<qsizetype>(index + 1, rows.size() - 1);
    return rows.mid(from, to - from + 1);
}

double neighbourBarFraction(std::optional<double> value, double scale)
{
    // The comparisons are written as negations so that NaN, which fails every comparison, also
    // ends at the minimum.
    if (!value || !(*value > 0) || !(scale > 0))
        return 0.3;
    // Adding 1 keeps the logarithm at or above 0 for small values. A value of 9 on a scale of 99
    // gives 0.7 * 1 / 2 + 0.3 = 0.65; a value equal to the scale gives 1, and larger ones are
    // capped there.
    const double fraction = std::min(0.7 * std::log10(*value + 1) / std::log10(scale + 1) + 0.3, 1.0);
    // If value and scale are both infinite, the fraction is NaN; the comparison then fails and the
    // minimum is returned.
    return fraction >= 0.3 ? fraction : 0.3;
}

} // namespace velmora::stages

namespace velmora::stages {

QList<DataSourceItem> stageDataSources(const StageInputs &in, const QDateTime &now)
{
    // The newest day over all apps is kept for each source, so one app with recent data is enough
    // to make the source count as current. Days are compared as text, which relies on a
    // year-first, zero-padded form.
    std::optional<QString> latestStore;
    std::optional<QString> latestRanks;
    for (const TrackedApp &app : in.apps) {
        const auto found = in.overviews.constFind(app.id);
        if (found == in.overviews.cend())
            continue;
        if (found->storeTo && (!latestStore || *found->storeTo > *latestStore))
            latestStore = found->storeTo;
        if (found->ranksTo && (!latestRanks || *found->ranksTo > *latestRanks))
            latestRanks = found->ranksTo;
    }
    QList<DataSourceItem> items;
    // Logged posts have no day to check here, so their flag is fixed to true.
    if (in.stage == FunnelStep::posts)
        items.append({ QStringLiteral("Posts you logged"), QStringLiteral("megaphone"), QStringLiteral("Views by day"), true });
    if (in.stage == FunnelStep::impressions) {
        const QString line = QStringLiteral("This ") + machineNoun() + (latestRanks ? QStringLiteral(" \u00B7 ") + shortDayLabel(*latestRanks) : QString());
        // Rank checks have to be at most 2 days old, while the store numbers below are given 4.
        items.append({ QStringLiteral("Rank checks"), QStringLiteral("trophy"), line, isWithinDays(latestRanks, 2, now) });
    }
    // This entry is added for every stage and comes last. Without a known day its text simply
    // leaves the date out.
    const QString line = latestStore ? QStringLiteral("Daily numbers \u00B7 ") + shortDayLabel(*latestStore) : QStringLiteral("Daily numbers");
    items.append({ QStringLiteral("App Store Connect"), QStringLiteral("chart.bar"), line, isWithinDays(latestStore, 4, now) });
    return items;
}

} // namespace velmora::stages

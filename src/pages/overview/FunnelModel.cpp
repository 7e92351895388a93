/*
 * Turns a funnel's stages and conversion steps into display rows, chips and short texts.
 * buildFunnelModel makes the rows in the order of allFunnelSteps, leaves out stages that are
 * absent, and then makes one chip for each pair of neighbouring rows. Page views are not looked up
 * among the stages: their count comes in as an argument, and applyPageViewsTrend can later add
 * their change and daily series to the finished model. A row without a value means unknown, not
 * zero, and the texts made from it say so.
 */
#include "pages/overview/FunnelModel.h"

#include "design/TextFormat.h"

#include <cmath>

namespace velmora {

namespace {

// The key under which a stage is looked up in the funnel. Page views have none, and
// buildFunnelModel handles that step before it asks.
std::optional<QString> stageKey(FunnelStep step)
{
    switch (step) {
    case FunnelStep::posts: return QStringLiteral("posts");
    case FunnelStep::impressions: return QStringLiteral("seen");
    case FunnelStep::pageViews: return std::nullopt;
    case FunnelStep::downloads: return QStringLiteral("downloads");
    case FunnelStep::retained: return QStringLiteral("kept");
    case FunnelStep::paying: return QStringLiteral("paid");
    }
    // Reached only by a value outside the cases above; as the switch has no default, a compiler
    // can warn when a step is added.
    return std::nullopt;
}

// The key of the conversion that ends at a step.
std::optional<QString> conversionKey(FunnelStep step)
{
    // Only the end step decides, so downloads use seen_downloads whether the row before them is
    // impressions or page views. Posts and page views get no key.
    switch (step) {
    case FunnelStep::impressions: return QStringLiteral("posts_seen");
    case FunnelStep::downloads: return QStringLiteral("seen_downloads");
    case FunnelStep::retained: return QStringLiteral("downloads_kept");
    case FunnelStep::paying: return QStringLiteral("downloads_paid");
    default: return std::nullopt;
    }
}

// An unknown count reads "?", and an estimate of 1,200 reads "~1,200".
QString countText(const OverviewFunnelModel::Row &row)
{
    if (!row.value)
        return QStringLiteral("?");
    return (row.estimate ? QStringLiteral("~") : QString()) + formatCompactCount(*row.value);
}

QString chipText(const OverviewFunnelModel::Row &a, const OverviewFunnelModel::Row &b)
{
    // The test for zero or less also guards the division at the end.
    if (!a.value || !b.value || *a.value <= 0)
        return text::dash;
    // Fewer than ten payers are given as a count instead of a percentage: 3 out of 1,200 reads "3
    // of 1,200".
    if (b.step == FunnelStep::paying && *b.value < 10) {
        const auto whole = roundedWhole(*b.value).value_or(0);
        return plainIntegerText(whole) + QStringLiteral(" of ") + formatCompactCount(*a.value);
    }
    return percentText(*b.value / *a.value);
}

} // namespace

// Shortens from 10,000 upwards: 12,345 gives "12.3k" and 123,456 gives "123k". Thousands are the
// largest unit, so 1,234,567 reads "1,235k". A value that is not finite, or that roundedWhole
// cannot turn into a whole number, gives the dash.
QString formatCompactCount(double value)
{
    if (!std::isfinite(value))
        return text::dash;
    // The bands are chosen by the value itself: 9,999.5 is below 10,000 and reads "10,000", not "10k".
    if (std::fabs(value) < 10000) {
        const auto whole = roundedWhole(value);
        return whole ? groupedIntegerText(*whole) : text::dash;
    }
    const double thousands = value / 1000.0;
    if (std::fabs(value) < 100000)
        return localeDecimalText(thousands, 0, 1).value_or(text::dash) + QStringLiteral("k");
    const auto wholeThousands = roundedWhole(thousands);
    if (!wholeThousands)
        return text::dash;
    return groupedIntegerText(*wholeThousands) + QStringLiteral("k");
}

// The pointer leads into rows, so it must not be used after that list changes; null means the
// model has no such row.
const OverviewFunnelModel::Row *OverviewFunnelModel::row(FunnelStep step) const
{
    for (const Row &candidate : rows) {
        if (candidate.step == step)
            return &candidate;
    }
    return nullptr;
}

std::optional<OverviewFunnelModel::ChangeText> OverviewFunnelModel::changeText(const Row &row)
{
    // Tested first, so a missing value wins over a change the row may carry.
    if (!row.value)
        return ChangeText { QStringLiteral("Too early"), Tone::neutral };
    if (!row.change)
        return std::nullopt;
    const HomeFunnel::Change &change = *row.change;
    if (change.kind == QLatin1String("pct")) {
        // A pct change without its number reads the same as one of 0.
        if (!change.pct || *change.pct == 0)
            return ChangeText { QStringLiteral("Same"), Tone::neutral };
        const bool up = *change.pct > 0;
        // The arrow carries the sign and the number only the size, so -12 shows as a down arrow
        // with 12.
        return ChangeText { (up ? text::up : text::down) + QLatin1Char(' ') + percentMagnitudeText(*change.pct),
                            up ? Tone::up : Tone::down };
    }
    if (change.kind == QLatin1String("was")) {
        // Without the earlier figure the row gets no text at all, unlike a pct change without its
        // number.
        if (!change.was)
            return std::nullopt;
        return ChangeText { QStringLiteral("Was ") + formatCompactCount(*change.was), Tone::neutral };
    }
    if (change.kind == QLatin1String("same"))
        return ChangeText { QStringLiteral("Same"), Tone::neutral };
    return std::nullopt;
}

// Works on a model that already has its rows, and does nothing without a page views row that has a
// value. The change and the daily series are set independently, so a trend may bring one without
// the other.
void OverviewFunnelModel::applyPageViewsTrend(const std::optional<PageViewsTrend> &trend)
{
    if (!trend)
        return;
    Row *pageViews = nullptr;
    for (Row &candidate : rows) {
        if (candidate.step == FunnelStep::pageViews) {
            pageViews = &candidate;
            break;
        }
    }
    if (!pageViews || !pageViews->value)
        return;
    // Only a positive earlier count can be divided by. From 100 to 120 gives 20 and the kind pct;
    // from 1,000 to 1,004 gives 0.4, which rounds to 0 and becomes same.
    if (trend->before && *trend->before > 0) {
        const double pct = (*pageViews->value - *trend->before) / *trend->before * 100.0;
        const auto rounded = roundedWhole(pct);
        HomeFunnel::Change change;
        if (rounded && *rounded == 0) {
            change.kind = QStringLiteral("same");
        } else if (rounded) {
            change.kind = QStringLiteral("pct");
            change.pct = *rounded;
        }
        // If rounding gives no number, the row keeps the change it had.
        if (rounded)
            pageViews->change = change;
    }
    // An empty series leaves daily and its two bounds untouched, so the three stay a matching set.
    if (!trend->daily.isEmpty()) {
        pageViews->daily = trend->daily;
        pageViews->dailyFrom = trend->from;
        pageViews->dailyTo = trend->to;
    }
}

// Both steps are needed, since a left-out row brings together steps that are not normally
// neighbours. Downloads to paying, with no retained row between, has no name of its own and falls
// through to the two titles.
QString funnelChipLabel(FunnelStep from, FunnelStep to)
{
    using S = FunnelStep;
    if (from == S::posts && to == S::impressions)
        return QStringLiteral("Post reach");
    if (from == S::impressions && to == S::pageViews)
        return QStringLiteral("Tap-through");
    if (from == S::impressions && to == S::downloads)
        return QStringLiteral("Conversion");
    if (from == S::pageViews && to == S::downloads)
        return QStringLiteral("Page conversion");
    if (from == S::downloads && to == S::retained)
        return QStringLiteral("Retention");
    if (from == S::retained && to == S::paying)
        return QStringLiteral("Paid conversion");
    return funnelStepTitle(from) + QStringLiteral(" to ") + funnelStepTitle(to).toLower();
}

OverviewFunnelModel buildFunnelModel(const HomeFunnel &funnel, std::optional<double> pageViews)
{
    OverviewFunnelModel model;
    for (FunnelStep step : allFunnelSteps) {
        if (step == FunnelStep::pageViews) {
            // The change and the daily series start empty here; applyPageViewsTrend fills them.
            if (pageViews)
                model.rows.append({ step, pageViews, false, std::nullopt, {}, std::nullopt, std::nullopt });
            continue;
        }
        const auto key = stageKey(step);
        const HomeFunnel::Stage *stage = nullptr;
        for (const HomeFunnel::Stage &candidate : funnel.stages) {
            if (candidate.key == key) {
                stage = &candidate;
                break;
            }
        }
        if (!stage)
            continue;
        OverviewFunnelModel::Row row;
        row.step = step;
        // An estimate of 0 with no sampled devices says nothing, so the value stays empty and
        // reads "?"; an estimate of 0 from 40 devices stays 0.
        const bool unsampled = !stage->sample || stage->sample->devices == 0;
        if (!(stage->estimate && stage->value == 0 && unsampled))
            row.value = stage->value;
        row.estimate = stage->estimate;
        row.change = stage->change;
        model.rows.append(row);
    }
    // Chip i - 1 joins rows i - 1 and i: four rows give three chips, and a single row or none
    // gives no chip.
    for (qsizetype i = 1; i < model.rows.size(); ++i) {
        const auto &a = model.rows.at(i - 1);
        const auto &b = model.rows.at(i);
        OverviewFunnelModel::Chip chip;
        chip.from = a.step;
        chip.to = b.step;
        chip.label = funnelChipLabel(a.step, b.step);
        chip.text = chipText(a, b);
        chip.counts = countText(b) + QLatin1Char(' ') + funnelStepTitle(b.step).toLower() + QStringLiteral(" from ")
            + countText(a) + QLatin1Char(' ') + funnelStepTitle(a.step).toLower();
        if (const auto key = conversionKey(b.step)) {
            for (const HomeFunnel::Step &server : funnel.steps) {
                if (server.key == *key) {
                    chip.worst = server.focus;
                    // Needs the focus as well as the direction, so a step that goes down without
                    // the focus is not marked.
                    chip.falling = server.focus && server.direction == QStringLiteral("down");
                    break;
                }
            }
        }
        model.chips.append(chip);
    }
    return model;
}

} // namespace velmora

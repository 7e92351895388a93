/*
 * Builds the value that the funnel pages draw from the home funnel, the server funnel, the per-app
 * entries and the separately delivered page views. buildFunnelModel walks the steps in their fixed
 * order, makes a row for each step that has a figure, then a chip for each pair of neighbouring
 * rows, so the chips depend on which rows exist. Service records are found by string keys, and a
 * missing record leaves a field empty instead of failing. The page views' change and days arrive
 * later through applyPageViewsTrend, which works on the finished model. The remaining functions
 * turn steps and conversion keys into texts.
 */
#include "pages/shared/overview/OverviewFunnelModel.h"

#include "design/TextFormat.h"
#include "pages/shared/overview/OverviewTexts.h"

#include <algorithm>
#include <tuple>

namespace velmora::overview {

namespace {

using Model = OverviewFunnelModel;

// The stage key of a step in the home and server funnels; page views have none.
std::optional<QString> stageKeyOf(FunnelStep step)
{
    switch (step) {
    case FunnelStep::posts: return QStringLiteral("posts");
    case FunnelStep::impressions: return QStringLiteral("seen");
    // buildFunnelModel dereferences the result for every step other than page views, which it
    // handles earlier. A new step therefore needs either a key here or a branch of its own there.
    case FunnelStep::pageViews: return std::nullopt;
    case FunnelStep::downloads: return QStringLiteral("downloads");
    case FunnelStep::retained: return QStringLiteral("kept");
    case FunnelStep::paying: return QStringLiteral("paid");
    }
    return std::nullopt;
}

// The key of the conversion that ends at a step.
// The service's keys of the conversions between neighbouring steps.
struct ConversionKey
{
    QLatin1String key;
    FunnelStep from;
    FunnelStep to;
    QLatin1String label;
};

// Each target step occurs once, which conversionKeyOf relies on: it returns the first entry that
// ends at a step. No entry ends at page views, so a chip leading there finds no conversion of the
// service.
constexpr ConversionKey kConversionKeys[] = {
    { QLatin1String("posts_seen"), FunnelStep::posts, FunnelStep::impressions, QLatin1String("Post reach") },
    { QLatin1String("seen_downloads"), FunnelStep::impressions, FunnelStep::downloads, QLatin1String("Conversion") },
    { QLatin1String("downloads_kept"), FunnelStep::downloads, FunnelStep::retained, QLatin1String("Retention") },
    { QLatin1String("downloads_paid"), FunnelStep::downloads, FunnelStep::paying, QLatin1String("Paid conversion") },
};

const ConversionKey *conversionKey(const QString &key)
{
    for (const ConversionKey &entry : kConversionKeys) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

// The key of the conversion that leads into `step`.
std::optional<QString> conversionKeyOf(FunnelStep step)
{
    // Only the end of the conversion is compared, not its start. The chip from page views to
    // downloads thus finds "seen_downloads", and the one from retained to paying finds
    // "downloads_paid".
    for (const ConversionKey &entry : kConversionKeys) {
        if (entry.to == step)
            return QString(entry.key);
    }
    return std::nullopt;
}

// The service's lists are short; a linear search keeps the first record of a key, as the pages expect.
template<class T, class Key>
const T *firstWith(const QList<T> &list, const Key &key)
{
    // The returned pointer points into `list`, so the list must outlive it and stay unchanged
    // while it is used. Callers copy what they keep.
    const auto it = std::find_if(list.cbegin(), list.cend(), [&key](const T &item) { return item.key == key; });
    return it == list.cend() ? nullptr : &*it;
}

std::optional<Funnel::StepMonths> renamedMonths(const QList<Funnel::StepMonths> &list, const QString &key,
                                                const QString &name)
{
    const Funnel::StepMonths *found = firstWith(list, key);
    if (!found)
        return std::nullopt;
    // Works on a copy, so the name for display never reaches the service's own record.
    Funnel::StepMonths months = *found;
    months.name = name;
    return months;
}

double downloadsOf(const FunnelData::Entry &entry)
{
    const Funnel::Stage *stage = firstWith(entry.funnel.stages, QStringLiteral("downloads"));
    // An app without a downloads stage counts as 0 and so sorts behind the apps that have
    // downloads.
    return stage ? stage->value : 0;
}

QString countText(const Model::Row &row)
{
    if (!row.value)
        return QStringLiteral("?");
    // The tilde marks an estimate, so an estimated count reads "~" followed by the compact number
    // and a measured one has the number alone.
    return (row.estimate ? QStringLiteral("~") : QString()) + formatCompactCount(*row.value);
}

QString chipText(const Model::Row &a, const Model::Row &b)
{
    // Without both figures there is no rate, and a first figure of 0 would be a division by zero;
    // these cases show a dash.
    if (!a.value || !b.value || *a.value <= 0)
        return text::dash;
    // Below ten paying customers the count says more than a tiny percentage: 3 of 1,204 would be
    // about 0.2%. From 10 on the normal rate is shown, and other steps show it at any size.
    if (b.step == FunnelStep::paying && *b.value < 10) {
        const auto whole = roundedWhole(*b.value);
        return (whole ? plainIntegerText(*whole) : text::dash) + QStringLiteral(" of ") + formatCompactCount(*a.value);
    }
    // percentText is handed the fraction, not the percentage: 30 of 120 goes in as 0.25.
    return percentText(*b.value / *a.value);
}

QString displayName(const FunnelData::FunnelApp &app, const QHash<QString, QString> &names)
{
    const auto it = names.constFind(app.id);
    // A name given by the caller for the app's id wins; only without one is the service's name
    // shortened.
    return it != names.cend() ? *it : shortAppName(app.name);
}

Model::Row stageRow(FunnelStep step, const overview::HomeFunnel::Stage &stage, const std::optional<Funnel> &server,
                    const QList<const FunnelData::Entry *> &ordered, const QHash<QString, QString> &names,
                    const std::optional<Funnel::Months> &byMonth)
{
    Model::Row row;
    row.step = step;
    // A zero estimate without sampled devices means "too early to tell", not a real zero.
    const bool unsampled = !stage.sample || stage.sample->devices == 0;
    // All three conditions are needed to drop the figure. A measured 0 stays 0, and an estimate of
    // 0 with 40 sampled devices stays 0 too; an estimate of 0 with no sample leaves the value
    // empty, which later reads "Too early" in the label and "?" in the counts.
    if (!(stage.estimate && stage.value == 0 && unsampled))
        row.value = stage.value;
    row.estimate = stage.estimate;
    row.change = stage.change;
    row.detail = stage.detail;
    row.using_ = stage.using_;
    if (server) {
        if (const Funnel::Stage *daily = firstWith(server->stages, stage.key)) {
            for (const Funnel::Part &part : daily->parts) {
                if (part.value > 0)
                    row.parts.append(part);
            }
            // The days are copied together with the period of the server funnel, because the list
            // holds bare numbers whose dates follow only from that period.
            row.daily = daily->daily;
            row.dailyFrom = server->from;
            row.dailyTo = server->to;
        }
    }
    QList<Model::Share> shares;
    for (const FunnelData::Entry *entry : ordered) {
        // An app without this stage is left out rather than added with 0, so the shares can be
        // fewer than the apps in the legend. Their order is that of `ordered`, not of the values
        // of this stage.
        if (const Funnel::Stage *own = firstWith(entry->funnel.stages, stage.key))
            shares.append({ entry->app.id, displayName(entry->app, names), own->value });
    }
    row.shares = capShares(shares);
    // Only the retained step has months on the row itself; for the other steps the months hang on
    // the chips.
    if (step == FunnelStep::retained && byMonth && byMonth->more)
        row.months = renamedMonths(*byMonth->more, QStringLiteral("retained"), QStringLiteral("By month"));
    return row;
}

// Joins two neighbouring rows, `a` above `b`. The text comes from the two figures, while the
// focus, the direction and the months come from service records found by key, so a chip can have a
// rate without any of these.
Model::Chip chipBetween(const Model::Row &a, const Model::Row &b, const overview::HomeFunnel &home,
                        const std::optional<Funnel::Months> &byMonth)
{
    Model::Chip chip;
    chip.from = a.step;
    chip.to = b.step;
    chip.label = funnelChipLabel(a.step, b.step);
    chip.text = chipText(a, b);
    if (const auto key = conversionKeyOf(b.step)) {
        if (const overview::HomeFunnel::Step *server = firstWith(home.steps, *key))
            chip.serverStep = *server;
        if (byMonth)
            chip.months = renamedMonths(byMonth->steps, *key, funnelStepLabel(*key));
    }
    // Second source for the months, used only if the conversion list gave none. A chip into page
    // views has no conversion key, so this is its only source; posts to impressions tries
    // "posts_seen" first and "posts_reach" here.
    if (!chip.months && byMonth && byMonth->more) {
        std::optional<QString> moreKey;
        if (a.step == FunnelStep::impressions && b.step == FunnelStep::pageViews)
            moreKey = QStringLiteral("tap_through");
        else if (a.step == FunnelStep::posts && b.step == FunnelStep::impressions)
            moreKey = QStringLiteral("posts_reach");
        if (moreKey)
            chip.months = renamedMonths(*byMonth->more, *moreKey, chip.label);
    }
    chip.counts = countText(b) + QLatin1Char(' ') + funnelStepTitle(b.step).toLower() + QStringLiteral(" from ")
        + countText(a) + QLatin1Char(' ') + funnelStepTitle(a.step).toLower();
    chip.worst = chip.serverStep && chip.serverStep->focus;
    // Falling implies worst: a conversion that goes down without being the service's focus is not
    // marked. The check of `worst` also guards the access to serverStep.
    chip.falling = chip.worst && chip.serverStep->direction == QStringLiteral("down");
    return chip;
}

} // namespace

// The missing value is tested before the change, so a row without a figure reads "Too early" even
// if a change was sent with it. An unknown kind gives no text at all rather than a wrong one.
std::optional<Model::ChangeText> OverviewFunnelModel::Row::changeText() const
{
    if (!value)
        return ChangeText { QStringLiteral("Too early"), Tone::neutral };
    if (!change)
        return std::nullopt;
    if (change->kind == QLatin1String("pct")) {
        // A "pct" change without a number, or with 0, has no direction to show and reads as
        // unchanged.
        if (!change->pct || *change->pct == 0)
            return ChangeText { QStringLiteral("Same"), Tone::neutral };
        const bool up = *change->pct > 0;
        // The arrow carries the sign, so the number is given as a magnitude: -12 becomes the down
        // sign with 12 percent in the down tone.
        return ChangeText { (up ? text::up : text::down) + QLatin1Char(' ') + percentMagnitudeText(*change->pct),
                            up ? Tone::up : Tone::down };
    }
    if (change->kind == QLatin1String("was")) {
        if (!change->was)
            return std::nullopt;
        return ChangeText { QStringLiteral("Was ") + formatCompactCount(*change->was), Tone::neutral };
    }
    if (change->kind == QLatin1String("same"))
        return ChangeText { QStringLiteral("Same"), Tone::neutral };
    return std::nullopt;
}

const OverviewFunnelModel::Row *OverviewFunnelModel::row(FunnelStep step) const
{
    // Points into `rows`; the pointer is void once the rows change or the model is replaced.
    const auto it = std::find_if(rows.cbegin(), rows.cend(), [step](const Row &row) { return row.step == step; });
    return it == rows.cend() ? nullptr : &*it;
}

// Needs a page views row with a figure and does nothing otherwise. Change and days are handled
// apart, so a trend with only one of them leaves the other as it was.
void OverviewFunnelModel::applyPageViewsTrend(const std::optional<PageViewsTrend> &trend)
{
    if (!trend)
        return;
    const auto it = std::find_if(rows.begin(), rows.end(), [](const Row &row) { return row.step == FunnelStep::pageViews; });
    if (it == rows.end() || !it->value)
        return;
    Row &pageViews = *it;
    if (trend->before && *trend->before > 0) {
        // For 250 views after 200 this is 50 / 200 * 100 = 25. The test for a positive earlier
        // figure above keeps the division valid.
        const auto pct = roundedWhole((*pageViews.value - *trend->before) / *trend->before * 100.0);
        if (pct) {
            overview::HomeFunnel::Change change;
            // The rounded number decides the kind: a rise from 1000 to 1003 is 0.3, rounds to 0
            // and is stored as "same" without a percentage, so no arrow appears beside a zero.
            change.kind = *pct == 0 ? QStringLiteral("same") : QStringLiteral("pct");
            if (*pct != 0)
                change.pct = *pct;
            pageViews.change = change;
        }
    }
    if (!trend->daily.isEmpty()) {
        pageViews.daily = trend->daily;
        pageViews.dailyFrom = trend->from;
        pageViews.dailyTo = trend->to;
    }
}

OverviewFunnelModel buildFunnelModel(const overview::HomeFunnel &home, const std::optional<Funnel> &server,
                                     const QList<FunnelData::Entry> &entries, std::optional<double> pageViews,
                                     const QHash<QString, double> &pageViewsByApp,
                                     const std::optional<Funnel::Months> &byMonth, const QHash<QString, QString> &names)
{
    // Pointers into `entries`, sorted instead of copying the entries. They are used only during
    // this call; the model keeps copies of ids, names and values.
    QList<const FunnelData::Entry *> ordered;
    ordered.reserve(entries.size());
    for (const FunnelData::Entry &entry : entries)
        ordered.append(&entry);
    // A stable sort keeps apps with equal downloads in the order they came in, so their places and
    // shades do not swap between rebuilds from the same input.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const FunnelData::Entry *a, const FunnelData::Entry *b) { return downloadsOf(*a) > downloadsOf(*b); });

    OverviewFunnelModel model;
    for (FunnelStep step : allFunnelSteps) {
        if (step == FunnelStep::pageViews) {
            // Without a total there is no page views row, and the chip then joins impressions to
            // downloads directly.
            if (!pageViews)
                continue;
            Model::Row row;
            row.step = step;
            row.value = pageViews;
            row.detail = QStringLiteral("Product page views from every source");
            QList<Model::Share> shares;
            for (const FunnelData::Entry *entry : ordered) {
                const auto views = pageViewsByApp.constFind(entry->app.id);
                if (views != pageViewsByApp.cend())
                    shares.append({ entry->app.id, displayName(entry->app, names), *views });
            }
            row.shares = capShares(shares);
            model.rows.append(row);
            continue;
        }
        if (const overview::HomeFunnel::Stage *stage = firstWith(home.stages, *stageKeyOf(step)))
            model.rows.append(stageRow(step, *stage, server, ordered, names, byMonth));
    }
    // Starts at 1, so n rows give n - 1 chips, and no or one row gives none. Chip i lies between
    // rows i and i + 1; the view uses this index to place it.
    for (qsizetype i = 1; i < model.rows.size(); ++i)
        model.chips.append(chipBetween(model.rows.at(i - 1), model.rows.at(i), home, byMonth));
    // A single app needs no legend, so `apps` stays empty. The zeros are placeholders, since the
    // legend needs only ids, names and order.
    if (ordered.size() >= 2) {
        QList<Model::Share> legend;
        for (const FunnelData::Entry *entry : ordered)
            legend.append({ entry->app.id, displayName(entry->app, names), 0 });
        model.apps = capShares(legend);
    }
    return model;
}

QList<OverviewFunnelModel::Share> capShares(const QList<OverviewFunnelModel::Share> &shares)
{
    // Four shares stay as they are, because an "Other" standing for one app would save nothing.
    // From five on the tail is summed: 50, 30, 10, 6, 4 becomes 50, 30, 10 and Other 10. The order
    // is the caller's; nothing is sorted here.
    if (shares.size() < 5)
        return shares;
    QList<OverviewFunnelModel::Share> capped = shares.first(3);
    double rest = 0;
    for (qsizetype i = 3; i < shares.size(); ++i)
        rest += shares.at(i).value;
    capped.append({ QStringLiteral("other"), QStringLiteral("Other"), rest });
    return capped;
}

QString funnelChipLabel(FunnelStep from, FunnelStep to)
{
    using S = FunnelStep;
    // Both ends must match, unlike in conversionKeyOf. Downloads to paying is not in the list and
    // so gets the composed text, while retained to paying is "Paid conversion".
    static const QList<std::tuple<S, S, const char *>> named {
        { S::posts, S::impressions, "Post reach" },    { S::impressions, S::pageViews, "Tap-through" },
        { S::impressions, S::downloads, "Conversion" }, { S::pageViews, S::downloads, "Page conversion" },
        { S::downloads, S::retained, "Retention" },     { S::retained, S::paying, "Paid conversion" },
    };
    for (const auto &[a, b, label] : named) {
        if (a == from && b == to)
            return QLatin1String(label);
    }
    return funnelStepTitle(from) + QStringLiteral(" to ") + funnelStepTitle(to).toLower();
}

QString funnelStepLabel(const QString &key)
{
    const ConversionKey *entry = conversionKey(key);
    return entry ? QString(entry->label) : key;
}

std::pair<FunnelStep, FunnelStep> funnelStepPair(const QString &key)
{
    const ConversionKey *entry = conversionKey(key);
    return entry ? std::pair { entry->from, entry->to } : std::pair { FunnelStep::impressions, FunnelStep::downloads };
}

QString stepFellToText(const QString &key, const std::optional<QString> &rateText)
{
    // "None yet" is compared as display text, so it must stay the same as the wording callers pass
    // for a missing rate.
    const bool none = !rateText || *rateText == QLatin1String("None yet");
    return funnelStepLabel(key) + QStringLiteral(" fell to ") + (none ? QStringLiteral("none") : *rateText);
}

} // namespace velmora::overview

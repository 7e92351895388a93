/*
 * Shows effects as a grid whose rows outlive a change of input. setInput compares the whole input,
 * makes or feeds one row per effect under its key, retires rows whose key has gone, and leaves it
 * to placeRows to build a new grid in the order of m_order. The free functions turn an effect into
 * the styled runs of one cell, and both makeRow and feedRow go through them, so a new row and a
 * kept row read the same. The constructor has to make the headers, the empty text and the table
 * before it calls setInput, which touches them all.
 */
#include "pages/usage/EffectsCard.h"

#include "design/AppIdentity.h"
#include "design/DistinctKey.h"
#include "design/KeyedColumn.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/RunsLabel.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/usage/UsageModel.h"
#include "pages/usage/UsageTexts.h"
#include "store/TextFormats.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velmora::usage {

namespace {

// A small padded capsule behind a one-line text.
class EffectChip final : public QWidget
{
public:
    // The sign of maxWidth picks the look as well as the width. Above 0 the text is secondary, in
    // normal weight, and the chip is capped, as for a post title at 170. At 0 the text is medium
    // ink and the label keeps its ideal width, as for a version.
    EffectChip(const QString &text, DynamicColor fill, double opacity, int maxWidth, QWidget *parent)
        : QWidget(parent)
        , m_fill(fill)
        , m_opacity(opacity)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(5, 1, 5, 1);
        m_label = new TextLabel(text, uiFont(10, maxWidth > 0 ? QFont::Normal : QFont::Medium),
                                maxWidth > 0 ? RDColor::secondary : RDColor::ink, this);
        row->addWidget(m_label);
        if (maxWidth > 0)
            setMaximumWidth(maxWidth);
        else
            m_label->setKeepsIdealWidth(true);
    }

protected:
    // The label is a child widget, so Qt paints it after this fill and the text ends up on top of
    // the capsule.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(path, m_fill.color(m_opacity));
    }

private:
    DynamicColor m_fill;
    double m_opacity;
    TextLabel *m_label;
};

using EffectRuns = std::vector<RunsLabel::Run>;

RunsLabel::Run effectSpan(const QString &text, DynamicColor colour, bool semibold = false)
{
    return {text, colour, semibold ? QFont::DemiBold : QFont::Normal};
}

// A right-aligned cell of styled runs.
RunsLabel *effectRuns(EffectRuns runs, QWidget *parent)
{
    auto *label = new RunsLabel(uiFont(11, QFont::Normal, 0, true), parent);
    label->setAlignment(Qt::AlignRight);
    label->setRuns(std::move(runs));
    return label;
}

// The figure before is secondary and the one after is ink, so the eye lands on the current value.
// The change is a third run, present only when usageChangeText returns one.
EffectRuns dailyActiveRuns(const UsageEffect &effect)
{
    EffectRuns runs{effectSpan(usageCountText(effect.activeBefore) + QStringLiteral(" → "), RDColor::secondary),
                    effectSpan(usageCountText(effect.activeAfter), RDColor::ink)};
    // has_value() asks whether the change was judged at all, not whether it was good: a change
    // judged bad is semibold too, and one without a verdict stays in normal weight.
    if (const std::optional<ChangeResult> change = usageChangeText(usageActiveChange(effect)))
        runs.push_back(effectSpan(QLatin1Char(' ') + change->text, toneDynamicColor(change->good), change->good.has_value()));
    return runs;
}

EffectRuns newPerDayRuns(const UsageEffect &effect)
{
    return {effectSpan(usageDecimalText(effect.newPerDay), RDColor::ink),
            effectSpan(QStringLiteral(" vs ") + usageDecimalText(effect.newUsual), RDColor::secondary)};
}

// The constructor passes false because it has not looked at the effects yet; setInput then writes
// the heading's tooltip again with the real answer, so the crash sentence appears together with
// the crash column.
QString effectsInfo(bool crashes)
{
    QString info = QStringLiteral(
        "Releases, giveaways and days whose posts at least doubled new devices; posts close together share a row. Daily "
        "active is the week before vs the week from the first day. New a day and Back day 7 cover devices that downloaded "
        "on those days or the 2 after, vs the 28 days before.");
    if (crashes)
        info += QStringLiteral(" Crashes are per 1,000 sessions, 14 days either side of a release.");
    return info;
}

// Whether two effects draw the same When cell.
bool sameWhen(const UsageEffect &a, const UsageEffect &b)
{
    // The app is left out because feedRow compares it separately. A field newly drawn in
    // EffectWhen has to be compared here too, or feedRow would keep a cell with the old content.
    return a.date == b.date && a.endDate == b.endDate && a.release == b.release && a.posts == b.posts;
}

// "not yet" needs both a missing share and the pending flag. A share that is there is shown even
// while pending is set, and a missing one that is not pending goes to formatPercent as an empty
// optional.
EffectRuns backDaySevenRuns(const UsageEffect &effect)
{
    if (!effect.d7 && effect.d7Pending)
        return {effectSpan(QStringLiteral("not yet"), RDColor::secondary)};
    return {effectSpan(formatPercent(effect.d7, 0), RDColor::ink),
            effectSpan(QStringLiteral(" vs ") + formatPercent(effect.d7Usual, 0), RDColor::secondary)};
}

// An effect without a release gives no runs, so its cell exists but stays blank and the row keeps
// the same set of widgets as a release row. The figure after turns semibold when
// usageCrashRateJumped says so.
EffectRuns crashRuns(const UsageEffect &effect)
{
    if (!effect.release)
        return {};
    return {effectSpan(formatDecimal(effect.crashRateBefore, 1) + QStringLiteral(" → "), RDColor::secondary),
            effectSpan(formatDecimal(effect.crashRateAfter, 1), RDColor::ink, usageCrashRateJumped(effect))};
}

// An effect without an app and an app id absent from the list both give nullopt, and EffectWhen
// then leaves out the icon.
std::optional<TrackedApp> effectApp(const UsageEffect &effect, const QList<TrackedApp> &apps)
{
    if (!effect.appId)
        return std::nullopt;
    for (const TrackedApp &app : apps) {
        if (app.id == *effect.appId)
            return app;
    }
    return std::nullopt;
}

} // namespace

// The cell is filled here once and has no setter, so feedRow replaces the whole widget when its
// content changes.
EffectWhen::EffectWhen(const UsageEffect &effect, const std::optional<TrackedApp> &app, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    if (app) {
        auto *icon = new AppStoreIcon(appIconUrl(app->iconUrl), 16, this);
        icon->setToolTip(plainToolTip(app->name));
        row->addWidget(icon);
    }
    auto *dates = new TextLabel(usageEffectDates(effect), uiFont(11, QFont::Normal, 0, true), RDColor::secondary, this);
    dates->setKeepsIdealWidth(true);
    row->addWidget(dates);
    if (effect.release)
        row->addWidget(new EffectChip(QStringLiteral("v") + *effect.release, RDColor::track, 1.0, 0, this));
    // The first two posts get chips and the others are folded into one label. With five posts that
    // is two chips and "+3 posts", whose tooltip lists the titles of the third to the fifth, one a
    // line.
    for (std::size_t i = 0; i < effect.posts.size() && i < 2; ++i) {
        const UsageEffect::EffectPost &post = effect.posts[i];
        auto *chip = new EffectChip(QStringLiteral("📣 ") + post.title, RDColor::ink, 0.07, 170, this);
        chip->setToolTip(plainToolTip(usagePlatformName(post.platform) + QStringLiteral(": ") + post.title));
        row->addWidget(chip);
    }
    if (effect.posts.size() >= 3) {
        auto *more = new TextLabel(QStringLiteral("+%1 posts").arg(effect.posts.size() - 2), uiFont(10), RDColor::muted, this);
        more->setKeepsIdealWidth(true);
        QStringList rest;
        for (std::size_t i = 2; i < effect.posts.size(); ++i)
            rest << effect.posts[i].title;
        more->setToolTip(plainToolTip(rest.join(QLatin1Char('\n'))));
        row->addWidget(more);
    }
    // The stretch takes the spare width of the column, which keeps the icon, dates and chips
    // together at the left.
    row->addStretch();
}

EffectsCard::EffectsCard(const std::vector<UsageEffect> &effects, const QList<TrackedApp> &apps, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(QStringLiteral("Releases and campaigns"), std::nullopt, effectsInfo(false), this);
    // Looked up before m_empty is made, because m_empty is also a direct TextLabel child of the
    // card and could be found in its place. The result may be null, which setInput checks before
    // it sets the tooltip.
    m_heading = card->findChild<TextLabel *>(QString(), Qt::FindDirectChildrenOnly);
    outer->addWidget(card);
    m_empty = new TextLabel(QStringLiteral("No releases, giveaways or post spikes since usage data begins."), uiFont(13),
                            RDColor::secondary, card);
    m_empty->setLines(TextLabel::Lines::wrap);
    card->bodyLayout()->addWidget(m_empty);
    m_table = new QWidget(card);
    card->bodyLayout()->addWidget(m_table);
    // The order of the calls below is the column order: placeRows uses a header's index in
    // m_headers as its grid column. Crashes has to stay last, since placeRows drops it by
    // shortening the table from five columns to four.
    const auto header = [&](const QString &text, const std::optional<QString> &help, bool leading) {
        auto *label = new TextLabel(text, uiFont(11), RDColor::secondary, m_table);
        label->setAlignment((leading ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        // Over a narrow column the heading goes on a second line rather than being cut.
        label->setLines(TextLabel::Lines::wrap);
        if (help)
            label->setToolTip(plainToolTip(*help));
        m_headers.append(label);
    };
    header(QStringLiteral("When"), std::nullopt, true);
    header(QStringLiteral("Daily active"), QStringLiteral("Average daily active devices, the week before vs the week from the first day"), false);
    header(QStringLiteral("New a day"),
           QStringLiteral("Devices that opened the app on their download day, per day: those days and the 2 after vs the 28 days before"), false);
    header(QStringLiteral("Back day 7"), QStringLiteral("Of those new devices, the share back on day 7, vs the 28 days before"), false);
    header(QStringLiteral("Crashes"), QStringLiteral("Crashes per 1,000 sessions, 14 days before vs after a release"), false);
    // m_input is still empty here, so this first call can't return early as equal, and the grid
    // gets built even when there are no effects.
    setInput(Input{effects, apps});
}

QString EffectsCard::keyOf(const UsageEffect &effect)
{
    // A release is its app's version; any other effect is its app's day.
    const QString appId = effect.appId.value_or(QString());
    // The words "release" and "day" keep the two kinds of key apart. A day key holds the first day
    // but not the last, so an effect whose endDate moves keeps its row and only has its cells
    // updated.
    return effect.release ? partsKey({ appId, u"release", *effect.release }) : partsKey({ appId, u"day", effect.date });
}

QList<QWidget *> EffectsCard::rowWidgets(const QString &key) const
{
    const auto it = m_rows.constFind(key);
    if (it == m_rows.constEnd())
        return {};
    QList<QWidget *> widgets;
    // The casts give the braced list a single element type, which the loop needs. dailyRuns and
    // soFar are not listed because they are children of the daily cell and go with it.
    for (QWidget *cell : {it->rule.data(), it->when.data(), it->daily.data(), static_cast<QWidget *>(it->newPerDay.data()),
                          static_cast<QWidget *>(it->backDaySeven.data()), static_cast<QWidget *>(it->crashes.data())})
        widgets.append(cell);
    return widgets;
}

// The cells become children of m_table but sit in no layout yet; placeRows, which setInput calls
// last, puts them into the grid.
EffectsCard::Row EffectsCard::makeRow(const UsageEffect &effect, const std::optional<TrackedApp> &app)
{
    Row row;
    row.effect = effect;
    row.app = app;
    row.rule = new overview::HorizontalRule(m_table);
    row.when = new EffectWhen(effect, app, m_table);
    row.daily = new QWidget(m_table);
    auto *column = new QVBoxLayout(row.daily);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    row.dailyRuns = effectRuns(dailyActiveRuns(effect), row.daily);
    column->addWidget(row.dailyRuns, 0, Qt::AlignRight);
    row.soFar = new TextLabel(QStringLiteral("so far"), uiFont(10), RDColor::muted, row.daily);
    row.soFar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A hidden label takes no room in the column, so a complete effect shows its figures alone.
    row.soFar->setVisible(!effect.complete);
    column->addWidget(row.soFar, 0, Qt::AlignRight);
    row.newPerDay = effectRuns(newPerDayRuns(effect), m_table);
    row.backDaySeven = effectRuns(backDaySevenRuns(effect), m_table);
    row.crashes = effectRuns(crashRuns(effect), m_table);
    return row;
}

void EffectsCard::feedRow(Row &row, const UsageEffect &effect, const std::optional<TrackedApp> &app)
{
    if (row.effect == effect && row.app == app)
        return;
    // This test has to come before row.effect and row.app are overwritten, as it compares the old
    // content with the new. The replacement cell is outside the grid until placeRows runs at the
    // end of setInput.
    if (!sameWhen(row.effect, effect) || row.app != app) {
        retireWidget(row.when);
        row.when = new EffectWhen(effect, app, m_table);
    }
    row.effect = effect;
    row.app = app;
    row.dailyRuns->setRuns(dailyActiveRuns(effect));
    row.soFar->setVisible(!effect.complete);
    row.newPerDay->setRuns(newPerDayRuns(effect));
    row.backDaySeven->setRuns(backDaySevenRuns(effect));
    row.crashes->setRuns(crashRuns(effect));
}

void EffectsCard::setInput(const Input &input)
{
    if (m_input && *m_input == input)
        return;
    m_input = input;
    // Decided once over all the effects, so the heading's tooltip, the header and each row agree
    // on whether there is a crash column.
    const bool crashes = usageEffectsHaveCrashRates(input.effects);
    if (m_heading)
        m_heading->setToolTip(plainToolTip(effectsInfo(crashes)));
    DistinctKeys keys;
    for (const UsageEffect &effect : input.effects) {
        // The row is stored under the key that take returns, not under keyOf directly, since keyOf
        // can be equal for two effects, such as two day effects of one app with the same date.
        const QString key = keys.take(keyOf(effect));
        const std::optional<TrackedApp> app = effectApp(effect, input.apps);
        const auto it = m_rows.find(key);
        if (it == m_rows.end())
            m_rows.insert(key, makeRow(effect, app));
        else
            feedRow(*it, effect, app);
    }
    // erase returns the next iterator, so the loop steps forward by hand only for rows that stay.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (keys.contains(it.key())) {
            ++it;
            continue;
        }
        // rowWidgets looks the row up by its key, so the cells have to be retired before the row
        // is erased.
        for (QWidget *cell : rowWidgets(it.key()))
            retireWidget(cell);
        it = m_rows.erase(it);
    }
    m_order = keys.list();
    m_empty->setVisible(input.effects.empty());
    m_table->setVisible(!input.effects.empty());
    placeRows(crashes);
}

// Lays the rows out in a new grid in the order of the effects: a layout holds no widget of its own, so
// taking the old one down leaves every cell as it is.
void EffectsCard::placeRows(bool crashes)
{
    // A widget holds one layout at a time and Qt refuses a second, so the old grid has to go
    // before the new one is made. On the first call m_grid is null and the delete does nothing.
    delete m_grid;
    m_grid = new QGridLayout(m_table);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(18);
    m_grid->setVerticalSpacing(7);
    m_grid->setColumnStretch(0, 1);
    const int columns = crashes ? 5 : 4;
    for (int column = 0; column < m_headers.size(); ++column) {
        m_headers.at(column)->setVisible(column < columns);
        if (column < columns)
            m_grid->addWidget(m_headers.at(column), 0, column);
    }
    int line = 1;
    for (const QString &key : std::as_const(m_order)) {
        // The non-const operator[] would insert a blank row for an unknown key; m_order is filled
        // in the same setInput pass that made or fed the rows, so the keys match.
        const Row &row = m_rows[key];
        m_grid->addWidget(row.rule, line++, 0, 1, columns);
        m_grid->addWidget(row.when, line, 0);
        m_grid->addWidget(row.daily, line, 1, Qt::AlignRight | Qt::AlignTop);
        m_grid->addWidget(row.newPerDay, line, 2, Qt::AlignRight | Qt::AlignTop);
        m_grid->addWidget(row.backDaySeven, line, 3, Qt::AlignRight | Qt::AlignTop);
        // The crash cell is made for each row whatever the column count. Without the column it is
        // hidden as well as left out, or it would float over the table with no place in the grid.
        row.crashes->setVisible(crashes);
        if (crashes)
            m_grid->addWidget(row.crashes, line, 4, Qt::AlignRight | Qt::AlignTop);
        ++line;
    }
}

} // namespace velmora::usage

#include "pages/usage/EffectsCard.h"

#include "design/AppIdentity.h"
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

QWidget *dailyActiveCell(const UsageEffect &effect, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    EffectRuns runs{effectSpan(usageCountText(effect.activeBefore) + QStringLiteral(" → "), RDColor::secondary),
                    effectSpan(usageCountText(effect.activeAfter), RDColor::ink)};
    if (const std::optional<ChangeResult> change = usageChangeText(usageActiveChange(effect)))
        runs.push_back(effectSpan(QLatin1Char(' ') + change->text, toneDynamicColor(change->good), change->good.has_value()));
    column->addWidget(effectRuns(std::move(runs), cell), 0, Qt::AlignRight);
    if (!effect.complete) {
        auto *soFar = new TextLabel(QStringLiteral("so far"), uiFont(10), RDColor::muted, cell);
        soFar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column->addWidget(soFar, 0, Qt::AlignRight);
    }
    return cell;
}

EffectRuns backDaySevenRuns(const UsageEffect &effect)
{
    if (!effect.d7 && effect.d7Pending)
        return {effectSpan(QStringLiteral("not yet"), RDColor::secondary)};
    return {effectSpan(formatPercent(effect.d7, 0), RDColor::ink),
            effectSpan(QStringLiteral(" vs ") + formatPercent(effect.d7Usual, 0), RDColor::secondary)};
}

EffectRuns crashRuns(const UsageEffect &effect)
{
    if (!effect.release)
        return {};
    return {effectSpan(formatDecimal(effect.crashRateBefore, 1) + QStringLiteral(" → "), RDColor::secondary),
            effectSpan(formatDecimal(effect.crashRateAfter, 1), RDColor::ink, usageCrashRateJumped(effect))};
}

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
    row->addStretch();
}

EffectsCard::EffectsCard(const std::vector<UsageEffect> &effects, const QList<TrackedApp> &apps, QWidget *parent)
    : QWidget(parent)
{
    const bool crashes = usageEffectsHaveCrashRates(effects);
    QString info = QStringLiteral(
        "Releases, giveaways and days whose posts at least doubled new devices; posts close together share a row. Daily "
        "active is the week before vs the week from the first day. New a day and Back day 7 cover devices that downloaded "
        "on those days or the 2 after, vs the 28 days before.");
    if (crashes)
        info += QStringLiteral(" Crashes are per 1,000 sessions, 14 days either side of a release.");
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(QStringLiteral("Releases and campaigns"), std::nullopt, info, this);
    outer->addWidget(card);
    if (effects.empty()) {
        auto *empty = new TextLabel(QStringLiteral("No releases, giveaways or post spikes since usage data begins."), uiFont(13),
                                    RDColor::secondary, card);
        empty->setLines(TextLabel::Lines::wrap);
        card->bodyLayout()->addWidget(empty);
        return;
    }
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(7);
    grid->setColumnStretch(0, 1);
    const int columns = crashes ? 5 : 4;
    const auto header = [&](const QString &text, const std::optional<QString> &help, int column) {
        auto *label = new TextLabel(text, uiFont(11), RDColor::secondary, card);
        label->setAlignment((column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        if (help)
            label->setToolTip(plainToolTip(*help));
        grid->addWidget(label, 0, column);
    };
    header(QStringLiteral("When"), std::nullopt, 0);
    header(QStringLiteral("Daily active"), QStringLiteral("Average daily active devices, the week before vs the week from the first day"), 1);
    header(QStringLiteral("New a day"),
           QStringLiteral("Devices that opened the app on their download day, per day: those days and the 2 after vs the 28 days before"), 2);
    header(QStringLiteral("Back day 7"), QStringLiteral("Of those new devices, the share back on day 7, vs the 28 days before"), 3);
    if (crashes)
        header(QStringLiteral("Crashes"), QStringLiteral("Crashes per 1,000 sessions, 14 days before vs after a release"), 4);
    int line = 1;
    for (const UsageEffect &effect : effects) {
        grid->addWidget(new overview::HorizontalRule(card), line++, 0, 1, columns);
        grid->addWidget(new EffectWhen(effect, effectApp(effect, apps), card), line, 0);
        grid->addWidget(dailyActiveCell(effect, card), line, 1, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(effectRuns({effectSpan(usageDecimalText(effect.newPerDay), RDColor::ink),
                                    effectSpan(QStringLiteral(" vs ") + usageDecimalText(effect.newUsual), RDColor::secondary)},
                                   card),
                        line, 2, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(effectRuns(backDaySevenRuns(effect), card), line, 3, Qt::AlignRight | Qt::AlignTop);
        if (crashes)
            grid->addWidget(effectRuns(crashRuns(effect), card), line, 4, Qt::AlignRight | Qt::AlignTop);
        ++line;
    }
    card->bodyLayout()->addLayout(grid);
}

} // namespace velmora::usage

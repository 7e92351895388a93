/*
 * Builds the cards under a stage's panels and feeds them new figures without rebuilding them. A
 * finding goes from its card to the bar block inside, which shows signed changes, two rates or
 * rank moves; the by-app and day-7 cards fill their own lists. Each list update runs the same way:
 * take a key per row in display order, ensure the row for that key, feed it, then reconcile with
 * the whole key list. The setters for insight and next-step cards find their inner widgets by
 * object name, so they work just on cards made by the matching make function.
 */
#include "pages/stages/StageInsightViews.h"

#include "design/BareBoxes.h"
#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/DayText.h"
#include "design/DistinctKey.h"
#include "design/KeyedColumn.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "pages/stages/StageWidgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmora::stages {

namespace {

TextLabel *insightText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, bool mono = false)
{
    return new TextLabel(text, uiFont(size, weight, 0, mono), colour);
}

// A share of a scale as a bar fraction; nothing drawn beyond the ends.
double shareOf(double value, double scale)
{
    const double share = value / scale;
    // A zero scale makes the division infinite or NaN, which gives an empty bar. Otherwise 3 of 4
    // gives 0.75 and 5 of 4 is held at 1.
    return std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
}

// "#7" on a soft accent pill, "–" without a rank.
class RankPill final : public QWidget
{
public:
    explicit RankPill(const std::optional<qint64> &rank, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_text(rankPillText(rank))
    {
        // The size is fixed to the text, so it has to be set again whenever the text changes.
        setFixedSize(sizeHint());
    }
    void setRank(const std::optional<qint64> &rank)
    {
        const QString text = rankPillText(rank);
        if (text == m_text)
            return;
        m_text = text;
        // Ranks differ in width, "#7" against "#120", so the pill is resized along with its text.
        setFixedSize(sizeHint());
        update();
    }
    QSize sizeHint() const override
    {
        // The font must be the one paintEvent uses, or the measured width no longer fits the drawn
        // text. The 12 added leaves 6 on each side of it.
        return { int(std::ceil(QFontMetricsF(uiFont(11, QFont::DemiBold, 0, true)).horizontalAdvance(m_text))) + 12, 20 };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, RDColor::accentSoft.color());
        painter.setPen(RDColor::accent.color());
        painter.setFont(uiFont(11, QFont::DemiBold, 0, true));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    }

private:
    QString m_text;
};

// The small chevron at the end of a line that opens something.
class LineChevron final : public QWidget
{
public:
    explicit LineChevron(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(10, 14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(rect()), 11, RDColor::muted.color());
    }
};

// One search's rank move: the term, its rank before and after, and the change.
class RankMoveRow final : public QWidget
{
    static constexpr int kWholeTermWidth = 120;

public:
    explicit RankMoveRow(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        // The widgets below are created without a parent; the layout hands them to this row, which
        // then owns them.
        auto *layout = bareRow(this, 6);
        m_term = insightText(QString(), 12, QFont::Normal, RDColor::secondary);
        layout->addWidget(m_term, 1);
        layout->addSpacing(6);
        m_before = new RankPill(std::nullopt);
        layout->addWidget(m_before);
        layout->addWidget(insightText(QStringLiteral("\u2192"), 10, QFont::Normal, RDColor::muted));
        m_after = new RankPill(std::nullopt);
        layout->addWidget(m_after);
        m_change = insightText(QString(), 11.5, QFont::DemiBold, RDColor::bad, true);
        // A fixed width keeps the pills of stacked rows in line whatever the change text is.
        m_change->setFixedWidth(36);
        m_change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(m_change);
    }

    void setMove(const overview::AppOverviewData::Move &move)
    {
        // The text is set before the minimum width, which is measured from it: a term 90 wide gets
        // a minimum of 90, one 200 wide gets 120.
        m_term->setText(move.term);
        m_term->setToolTip(plainToolTip(move.term));
        // A search of a few words is never cut: the row, and a line of cards holding it, wraps first. A
        // longer one still ends in an ellipsis.
        m_term->setMinimumWidth(std::min(m_term->sizeHint().width(), kWholeTermWidth));
        m_before->setRank(move.before);
        m_after->setRank(move.after);
        m_change->setText(moveChangeText(move));
        // The colour comes from the same move as the text, so a search that entered the ranks is
        // shown as good and one that dropped out as bad.
        m_change->setColour(moveImproved(move) ? RDColor::good : RDColor::bad);
    }

private:
    TextLabel *m_term;
    RankPill *m_before;
    RankPill *m_after;
    TextLabel *m_change;
};

// The bars under an insight card's words, an inset of 6 points, rows 6 apart: the signed change bars,
// the now and before bars of a rate, or the rank moves. Each row is kept for its label or search; the
// block hides while it has no rows.
class InsightBars final : public QWidget
{
public:
    // The stage is fixed for the life of the block and only colours the now and before bars.
    InsightBars(FunnelStep stage, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_stage(stage)
    {
        // The class has no meta-object of its own, so setStageInsight finds it as a plain QWidget
        // by this name. Changing the name here means changing it there.
        setObjectName(QStringLiteral("insightBars"));
        auto *column = bareColumn(this, 6);
        column->setContentsMargins(0, 6, 0, 0);
        m_rows.setPlacer(boxPlacer(column));
    }

    // Shows one kind of content, tried in order: changes, then now and before, then rank moves.
    // The key prefixes keep the kinds apart, which the casts below depend on: "climbing" and
    // "slipping" keys hold rank rows, the others hold bar rows. A new prefix must not mix the two.
    void setInput(const StageInsight &insight)
    {
        DistinctKeys keys;
        const auto bar = [&](const QString &id, const QString &label, const MiniBarRow::Input &input) {
            const QString key = keys.take(id);
            // Tells a row built in this call from a kept one. A new row already got its input
            // through the constructor, so only a kept row is fed again.
            bool made = false;
            QWidget *row = m_rows.ensure(key, [&] {
                made = true;
                // A long name takes a second line in its narrow column.
                TextLabel *name = insightText(label, 12, QFont::Normal, RDColor::secondary);
                name->setLines(TextLabel::Lines::wrap);
                return new MiniBarRow(input.share, input.fill, input.value, input.valueColour, 70, name, this);
            });
            if (!made)
                static_cast<MiniBarRow *>(row)->setInput(input);
        };
        const auto move = [&](const QString &direction, const overview::AppOverviewData::Move &shown) {
            // The direction is part of the key, so a term that climbs for one app and slips for
            // another gets a row in each group.
            const QString key = keys.take(direction + shown.term);
            static_cast<RankMoveRow *>(m_rows.ensure(key, [this] { return new RankMoveRow(this); }))->setMove(shown);
        };
        if (!insight.changes.isEmpty()) {
            for (const ChangeEntry &entry : insight.changes) {
                const DynamicColor colour = entry.change >= 0 ? RDColor::good : RDColor::bad;
                // The length uses the size of the change and the colour its sign. With changes of
                // 30 and -60 on a scale of 60, the first bar is half full in the good colour and
                // the second is full in the bad one.
                bar(QStringLiteral("change\n") + entry.label, entry.label,
                    {shareOf(std::abs(entry.change), insight.changeScale), colour, changeBarText(entry.change), RDColor::ink});
            }
        } else if (insight.nowBefore) {
            const NowBefore &rates = *insight.nowBefore;
            // A rate of exactly zero is put into words here, to match the "none" of the card's
            // headline.
            const QString now = rates.now == 0 ? QStringLiteral("None") : overview::formatStepRate(rates.unit, rates.now);
            bar(QStringLiteral("now"), QStringLiteral("Now"), {shareOf(rates.now, rates.scale), funnelStepColor(m_stage), now, RDColor::ink});
            // The earlier rate uses the same scale and the stage's colour at 40 percent, so the
            // two bars can be compared by length.
            bar(QStringLiteral("before"), QStringLiteral("Before"),
                {shareOf(rates.before, rates.scale), funnelStepColor(m_stage).withAlpha(0.4), overview::formatStepRate(rates.unit, rates.before), RDColor::ink});
        } else {
            // Findings without bars also end up here. With both lists empty no key is taken, and
            // the block hides below.
            for (const auto &climbing : insight.climbing)
                move(QStringLiteral("climbing\n"), climbing);
            for (const auto &slipping : insight.slipping)
                move(QStringLiteral("slipping\n"), slipping);
        }
        // This has to follow the last ensure, since the list must name every row that is still
        // shown.
        m_rows.reconcile(keys.list());
        setVisible(keys.size() > 0);
    }

private:
    FunnelStep m_stage;
    KeyedWidgets m_rows;
};

} // namespace

InsightCard *makeStageInsightCard(const StageInsight &insight, FunnelStep stage)
{
    auto *card = new InsightCard(insight.kind, insight.label, insight.headline, insight.detail);
    // The block must be inside the card before setStageInsight runs, because that searches the
    // card's children for it.
    card->contentLayout()->addWidget(new InsightBars(stage));
    setStageInsight(card, insight);
    return card;
}

void setStageInsight(InsightCard *card, const StageInsight &insight)
{
    card->setInput({insight.kind, insight.label, insight.headline, insight.detail});
    // The cast is valid because makeStageInsightCard gives this name to an InsightBars. A card
    // made in another way must not be passed in.
    static_cast<InsightBars *>(card->findChild<QWidget *>(QStringLiteral("insightBars")))->setInput(insight);
}

// The action is bound once, here. setNextStep later changes the texts but not the callback, so a
// caller that reuses the card needs a callback that still fits the new step.
InsightCard *makeNextStepCard(const NextStep &step, std::function<void()> run)
{
    auto *card = new InsightCard(InsightKind::doThis, QStringLiteral("Do this next"), step.headline, step.detail);
    card->contentLayout()->addSpacing(8);
    auto *button = new DoThisButton(step.button);
    button->setObjectName(QStringLiteral("nextStepButton"));
    // The card is the context object, so the connection ends with it. An empty function is
    // accepted and makes the click do nothing.
    QObject::connect(button, &DoThisButton::clicked, card, [run = std::move(run)] {
        if (run)
            run();
    });
    // Left alignment keeps the button at its own width instead of stretching it across the card.
    card->contentLayout()->addWidget(button, 0, Qt::AlignLeft);
    return card;
}

void setNextStep(InsightCard *card, const NextStep &step)
{
    card->setInput({InsightKind::doThis, QStringLiteral("Do this next"), step.headline, step.detail});
    card->findChild<DoThisButton *>(QStringLiteral("nextStepButton"))->setTitle(step.button);
}

// One app's line of "By app": its icon (none for "Other" or without a known icon), name, share and
// count; a click opens the app's page of the stage.
class ByAppLine final : public QPushButton
{
public:
    // The constructor settles what cannot change later: the icon slot, the stage and the click
    // target. Names and figures are left empty until setShare. The class stays outside the unnamed
    // namespace because the header declares it for ByAppCard's list.
    ByAppLine(const QString &id, bool withIcon, FunnelStep stage, const std::function<void(const QString &, AppSection)> &openApp,
              QWidget *parent = nullptr)
        : QPushButton(parent)
        , m_stage(stage)
    {
        setFlat(true);
        setObjectName(QStringLiteral("byApp-") + id);
        setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
        setCursor(Qt::PointingHandCursor);
        auto *line = bareRow(this, 10);
        line->setContentsMargins(0, 3, 0, 3);
        if (withIcon) {
            m_icon = new AppStoreIcon(std::nullopt, 22);
            line->addWidget(m_icon);
        }
        m_line = addMeterLine(line, QFont::Medium, RDColor::ink, 96, stage);
        line->addWidget(new LineChevron);
        setMinimumHeight(28);
        if (id != QLatin1String("other")) {
            // The function is captured by value, so the line keeps its own copy and does not
            // depend on the caller's argument staying alive.
            connect(this, &QAbstractButton::clicked, this, [openApp, id, stage] {
                if (openApp)
                    openApp(id, stagePage(stage));
            });
        }
    }

    // Expects a total above zero, which ByAppCard ensures, because the share is divided by it. The
    // icon is ignored on a line built without an icon slot.
    void setShare(const overview::OverviewFunnelModel::Share &share, double total, bool estimate, const std::optional<QUrl> &icon)
    {
        setToolTip(plainToolTip(QStringLiteral("Open ") + share.name + QStringLiteral("'s ") + funnelStepTitle(m_stage)));
        if (m_icon)
            m_icon->setUrl(icon);
        m_line.name->setText(share.name);
        // Read as the line shows it: the app, then its count.
        m_line.meter->setFraction(share.value / total);
        // An estimated row marks each of its counts with "~"; the accessible name below reuses
        // this finished text, so it must be set first.
        m_line.setCount((estimate ? QStringLiteral("~") : QString()) + overview::formatCompactCount(share.value));
        setAccessibleName(share.name + QStringLiteral(", ") + m_line.count->text());
    }

private:
    FunnelStep m_stage;
    AppStoreIcon *m_icon = nullptr;
    MeterLine m_line;
};

ByAppCard::ByAppCard(const overview::OverviewFunnelModel::Row &row, FunnelStep stage, const QHash<QString, QUrl> &icons,
                     std::function<void(const QString &, AppSection)> openApp, QWidget *parent)
    : Card(16, 16, parent)
    , m_stage(stage)
    , m_openApp(std::move(openApp))
{
    setObjectName(QStringLiteral("byApp"));
    contentLayout()->setSpacing(8);
    contentLayout()->addWidget(new RDCardHeader(std::nullopt, QStringLiteral("By app")));
    contentLayout()->addStretch(1);
    m_lines.setPlacer(boxPlacer(contentLayout(), 1));
    // Comes last, since building the lines needs both the placer and the stored callback.
    setInput(row, icons);
}

void ByAppCard::setInput(const overview::OverviewFunnelModel::Row &row, const QHash<QString, QUrl> &icons)
{
    double total = 0;
    for (const auto &share : row.shares)
        total += share.value;
    // Keeps the division in setShare defined when there are no shares or all are zero. Shares of
    // 30 and 10 give a total of 40 and meters of 0.75 and 0.25.
    total = std::max(total, 1.0);
    DistinctKeys keys;
    for (const auto &share : row.shares) {
        // A line with an icon and one without are laid out differently: each is kept under its own key.
        std::optional<QUrl> icon;
        // "Other" stands for no single app, so no icon is looked up for it.
        if (share.id != QLatin1String("other")) {
            if (const auto found = icons.constFind(share.id); found != icons.cend())
                icon = *found;
        }
        const QString key = keys.take(share.id + (icon ? QStringLiteral("\nicon") : QString()));
        // setShare runs for new and kept lines alike, because a new line has no texts yet.
        m_lines.ensure(key, [&] { return new ByAppLine(share.id, icon.has_value(), m_stage, m_openApp, this); })
            ->setShare(share, total, row.estimate, icon);
    }
    m_lines.reconcile(keys.list());
}

DaySevenCard::DaySevenCard(const QList<DaySevenRow> &rows, const std::optional<QString> &since, QWidget *parent)
    : Card(16, 16, parent)
    , m_header(new RDCardHeader(std::nullopt, QStringLiteral("Day 7 by source")))
{
    setObjectName(QStringLiteral("daySeven"));
    contentLayout()->setSpacing(10);
    contentLayout()->addWidget(m_header);
    contentLayout()->addStretch(1);
    m_rows.setPlacer(boxPlacer(contentLayout(), 1));
    // The header and the placer must be in place before the first rows are fed.
    setInput(rows, since);
}

void DaySevenCard::setInput(const QList<DaySevenRow> &rows, const std::optional<QString> &since)
{
    m_header->setInput({std::nullopt, QStringLiteral("Day 7 by source"), QStringLiteral("New devices since ") + (since ? shortDayLabel(*since) : text::dash)});
    // The highest rate becomes the full bar: rates of 0.2 and 0.1 draw a full and a half bar. The
    // small starting value avoids dividing by zero when no source has a rate above it.
    double scale = 0.0001;
    for (const DaySevenRow &row : rows) {
        if (row.rate)
            scale = std::max(scale, *row.rate);
    }
    DistinctKeys keys;
    for (const DaySevenRow &row : rows) {
        // The group is the key rather than the shown name, because the name holds the device count
        // and would change with new figures.
        const QString key = keys.take(row.group);
        const QString name = stageSourceLabel(row.group, row.group) + QStringLiteral(" \u00B7 ") + QString::number(row.devices) + QStringLiteral(" devices");
        // A source without a rate keeps its row, with an empty bar and a dash, so its device count
        // still shows.
        const MiniBarRow::Input bar{row.rate ? shareOf(*row.rate, scale) : 0.0, funnelStepColor(FunnelStep::retained),
                                    row.rate ? percentText(*row.rate) : text::dash, RDColor::ink};
        bool made = false;
        MiniBarRow *shown = m_rows.ensure(key, [&] {
            made = true;
            auto *leading = insightText(QString(), 12, QFont::Normal, RDColor::secondary);
            leading->setObjectName(QStringLiteral("daySevenName"));
            return new MiniBarRow(bar.share, bar.fill, bar.value, bar.valueColour, 150, leading, this);
        });
        if (!made)
            shown->setInput(bar);
        // Found by name on each update, as the row may be a kept one whose label was created in an
        // earlier call.
        auto *leading = shown->findChild<TextLabel *>(QStringLiteral("daySevenName"));
        leading->setText(name);
        leading->setToolTip(plainToolTip(name));
    }
    m_rows.reconcile(keys.list());
}

} // namespace velmora::stages

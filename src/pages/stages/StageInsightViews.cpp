#include "pages/stages/StageInsightViews.h"

#include "design/BareBoxes.h"
#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/DayText.h"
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
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override
    {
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

QWidget *rankMoveRow(const overview::AppOverviewData::Move &move)
{
    auto *line = new QWidget;
    auto *layout = bareRow(line, 6);
    auto *term = insightText(move.term, 12, QFont::Normal, RDColor::secondary);
    term->setToolTip(plainToolTip(move.term));
    layout->addWidget(term, 1);
    layout->addSpacing(6);
    layout->addWidget(new RankPill(move.before));
    layout->addWidget(insightText(QStringLiteral("\u2192"), 10, QFont::Normal, RDColor::muted));
    layout->addWidget(new RankPill(move.after));
    auto *change = insightText(moveChangeText(move), 11.5, QFont::DemiBold, moveImproved(move) ? RDColor::good : RDColor::bad, true);
    change->setFixedWidth(36);
    change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(change);
    return line;
}

// The bars under the card's words: an inset of 6 points, rows 6 apart.
QVBoxLayout *barsColumn(InsightCard *card)
{
    auto *bars = new QWidget;
    bars->setObjectName(QStringLiteral("insightBars"));
    auto *column = bareColumn(bars, 6);
    column->setContentsMargins(0, 6, 0, 0);
    card->contentLayout()->addWidget(bars);
    return column;
}

} // namespace

QWidget *makeStageInsightCard(const StageInsight &insight, FunnelStep stage)
{
    auto *card = new InsightCard(insight.kind, insight.label, insight.headline, insight.detail);
    if (!insight.changes.isEmpty()) {
        QVBoxLayout *column = barsColumn(card);
        for (const ChangeEntry &entry : insight.changes) {
            const DynamicColor colour = entry.change >= 0 ? RDColor::good : RDColor::bad;
            column->addWidget(new MiniBarRow(shareOf(std::abs(entry.change), insight.changeScale), colour, changeBarText(entry.change), RDColor::ink, 70,
                                             insightText(entry.label, 12, QFont::Normal, RDColor::secondary)));
        }
    } else if (insight.nowBefore) {
        const NowBefore &rates = *insight.nowBefore;
        QVBoxLayout *column = barsColumn(card);
        const QString now = rates.now == 0 ? QStringLiteral("None") : overview::formatStepRate(rates.unit, rates.now);
        column->addWidget(new MiniBarRow(shareOf(rates.now, rates.scale), funnelStepColor(stage), now, RDColor::ink, 70,
                                         insightText(QStringLiteral("Now"), 12, QFont::Normal, RDColor::secondary)));
        column->addWidget(new MiniBarRow(shareOf(rates.before, rates.scale), funnelStepColor(stage).withAlpha(0.4),
                                         overview::formatStepRate(rates.unit, rates.before), RDColor::ink, 70,
                                         insightText(QStringLiteral("Before"), 12, QFont::Normal, RDColor::secondary)));
    } else if (!insight.climbing.isEmpty() || !insight.slipping.isEmpty()) {
        QVBoxLayout *column = barsColumn(card);
        for (const auto &move : insight.climbing)
            column->addWidget(rankMoveRow(move));
        for (const auto &move : insight.slipping)
            column->addWidget(rankMoveRow(move));
    }
    return card;
}

QWidget *makeNextStepCard(const NextStep &step, std::function<void()> run)
{
    auto *card = new InsightCard(InsightKind::doThis, QStringLiteral("Do this next"), step.headline, step.detail);
    card->contentLayout()->addSpacing(8);
    auto *button = new DoThisButton(step.button);
    button->setObjectName(QStringLiteral("nextStepButton"));
    QObject::connect(button, &DoThisButton::clicked, card, [run = std::move(run)] {
        if (run)
            run();
    });
    card->contentLayout()->addWidget(button, 0, Qt::AlignLeft);
    return card;
}

ByAppCard::ByAppCard(const overview::OverviewFunnelModel::Row &row, FunnelStep stage, const QHash<QString, QUrl> &icons,
                     std::function<void(const QString &, AppSection)> openApp, QWidget *parent)
    : Card(16, 16, parent)
{
    setObjectName(QStringLiteral("byApp"));
    contentLayout()->setSpacing(8);
    contentLayout()->addWidget(new RDCardHeader(std::nullopt, QStringLiteral("By app")));
    double total = 0;
    for (const auto &share : row.shares)
        total += share.value;
    total = std::max(total, 1.0);
    for (const auto &share : row.shares) {
        auto *button = new QPushButton;
        button->setFlat(true);
        button->setObjectName(QStringLiteral("byApp-") + share.id);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(plainToolTip(QStringLiteral("Open ") + share.name + QStringLiteral("'s ") + funnelStepTitle(stage)));
        auto *line = bareRow(button, 10);
        line->setContentsMargins(0, 3, 0, 3);
        if (share.id != QLatin1String("other")) {
            if (const auto icon = icons.constFind(share.id); icon != icons.cend())
                line->addWidget(new AppStoreIcon(*icon, 22));
        }
        auto *name = insightText(share.name, 12.5, QFont::Medium, RDColor::ink);
        name->setFixedWidth(96);
        line->addWidget(name);
        line->addWidget(new StageMeter(share.value / total, funnelStepColor(stage), 1.0, 7), 1);
        auto *value = insightText((row.estimate ? QStringLiteral("~") : QString()) + overview::formatCompactCount(share.value), 12, QFont::DemiBold,
                                  RDColor::ink, true);
        value->setMinimumWidth(46);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(value);
        line->addWidget(new LineChevron);
        button->setMinimumHeight(28);
        if (share.id != QLatin1String("other")) {
            connect(button, &QAbstractButton::clicked, this, [openApp, id = share.id, stage] {
                if (openApp)
                    openApp(id, stagePage(stage));
            });
        }
        contentLayout()->addWidget(button);
    }
    contentLayout()->addStretch(1);
}

DaySevenCard::DaySevenCard(const QList<DaySevenRow> &rows, const std::optional<QString> &since, QWidget *parent)
    : Card(16, 16, parent)
{
    setObjectName(QStringLiteral("daySeven"));
    contentLayout()->setSpacing(10);
    contentLayout()->addWidget(new RDCardHeader(std::nullopt, QStringLiteral("Day 7 by source"),
                                                QStringLiteral("New devices since ") + (since ? dayText(*since) : text::dash)));
    double scale = 0.0001;
    for (const DaySevenRow &row : rows) {
        if (row.rate)
            scale = std::max(scale, *row.rate);
    }
    for (const DaySevenRow &row : rows) {
        const QString name = stageSourceLabel(row.group, row.group) + QStringLiteral(" \u00B7 ") + QString::number(row.devices) + QStringLiteral(" devices");
        auto *leading = insightText(name, 12, QFont::Normal, RDColor::secondary);
        leading->setToolTip(plainToolTip(name));
        contentLayout()->addWidget(new MiniBarRow(row.rate ? shareOf(*row.rate, scale) : 0.0, funnelStepColor(FunnelStep::retained),
                                                  row.rate ? percentText(*row.rate) : text::dash, RDColor::ink, 150, leading));
    }
    contentLayout()->addStretch(1);
}

} // namespace velmora::stages

#include "pages/competitors/RivalCards.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CapsuleTag.h"
#include "design/CardPainter.h"
#include "design/Fonts.h"
#include "design/HairlineRule.h"
#include "design/InsightKind.h"
#include "design/LinkPointer.h"
#include "design/MarkerDot.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/RunsLabel.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/competitors/RivalMenu.h"
#include "pages/shared/AppStoreIcon.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::competitors {

namespace {

constexpr int kPassChipsEachWay = 2;

TextLabel *roleTitleLabel(RivalRole role, QWidget *parent)
{
    return new TextLabel(roleTitle(role), uiFont(11, QFont::Bold, 0.8), RDColor::accent, parent);
}

// The release badge: a marker dot and "Shipped v… on …" on a track-coloured capsule.
class ReleaseBadge final : public QWidget
{
public:
    ReleaseBadge(const OverviewRivals::Update &update, QWidget *parent) : QWidget(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(3, 2, 8, 2);
        row->setSpacing(5);
        row->addWidget(new MarkerDot(QStringLiteral("sparkles"), RDColor::muted, RDColor::card, 13, this));
        row->addWidget(new TextLabel(shippedText(update), uiFont(11, QFont::Medium), RDColor::secondary, this));
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCapsule(painter, QRectF(rect()), RDColor::track.color());
    }
};

// A 6-high capsule in the accent colour with the competitor's lead over its leading part.
class AheadBar final : public QWidget
{
public:
    AheadBar(qreal fraction, QWidget *parent) : QWidget(parent), m_fraction(fraction)
    {
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setFraction(qreal fraction)
    {
        m_fraction = fraction;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintAheadBar(painter, QRectF(rect()), m_fraction);
    }

private:
    qreal m_fraction;
};

QWidget *chipsRow(const QList<OverviewRivals::Mover> &passedYou, const QList<OverviewRivals::Mover> &youPassed, QWidget *parent)
{
    if (passedYou.isEmpty() && youPassed.isEmpty())
        return nullptr;
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const auto &[movers, up] : { std::pair { passedYou, false }, std::pair { youPassed, true } }) {
        for (qsizetype i = 0; i < std::min<qsizetype>(movers.size(), kPassChipsEachWay); ++i) {
            auto *chip = new PassChip(movers.at(i).term, up, box);
            chip->setToolTip(plainToolTip(passHelp(movers.at(i), up)));
            row->addWidget(chip);
        }
    }
    row->addStretch(1);
    return box;
}

QVBoxLayout *cardColumn(QWidget *card, int padding, int spacing)
{
    auto *column = new QVBoxLayout(card);
    const int m = padding + kCardShadowMargin;
    column->setContentsMargins(m, m, m, m);
    column->setSpacing(spacing);
    return column;
}

} // namespace

WeekSummary::WeekSummary(const OverviewRivals::Rival &week, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_release = new DrawnBlock<std::optional<OverviewRivals::Update>>(QStringLiteral("release"), {}, this);
    column->addWidget(m_release, 0, Qt::AlignLeft);
    m_none = new TextLabel(QStringLiteral("No shared searches this week"), uiFont(11), RDColor::muted, this);
    column->addWidget(m_none);
    m_bar = new AheadBar(0, this);
    column->addWidget(m_bar);
    m_line = new RunsLabel(uiFont(11), this);
    column->addWidget(m_line);
    m_passes = new DrawnBlock<Passes>(QStringLiteral("passes"), {}, this);
    column->addWidget(m_passes);
    setInput(week);
}

void WeekSummary::setInput(const OverviewRivals::Rival &week)
{
    m_release->setInput(week.update, [](const std::optional<OverviewRivals::Update> &update, QWidget *parent) -> QWidget * {
        return update ? new ReleaseBadge(*update, parent) : nullptr;
    });
    const bool shared = week.shared >= 1;
    m_none->setVisible(!shared);
    m_bar->setVisible(shared);
    m_line->setVisible(shared);
    if (shared) {
        static_cast<AheadBar *>(m_bar)->setFraction(aheadFraction(week));
        m_bar->setToolTip(aheadBarHelp(week));
        static_cast<RunsLabel *>(m_line)->setRuns({{QStringLiteral("Ahead of you on "), RDColor::secondary},
                                                   {plainIntegerText(week.ahead), RDColor::ink, QFont::Bold},
                                                   {QStringLiteral(" of ") + plainIntegerText(week.shared) + QStringLiteral(" shared searches"),
                                                    RDColor::secondary}});
    }
    m_passes->setInput({week.passedYou.value_or(QList<OverviewRivals::Mover> {}), week.youPassed.value_or(QList<OverviewRivals::Mover> {})},
                       [](const Passes &passes, QWidget *parent) { return chipsRow(passes.passedYou, passes.youPassed, parent); });
}

PassChip::PassChip(const QString &term, bool up, QWidget *parent) : QWidget(parent), m_term(term), m_up(up)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize PassChip::sizeHint() const
{
    return passChipSize(m_term);
}

void PassChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPassChip(painter, QRectF(rect()), m_term, m_up);
}

namespace {

// Grids measure and paint many chips: one font for all of them spares a font lookup for each.
const QFont &passChipFont()
{
    static const QFont font = uiFont(11);
    return font;
}

} // namespace

QSize passChipSize(const QString &term)
{
    const QFontMetricsF metrics(passChipFont());
    return QSize(qCeil(7 + std::min(metrics.horizontalAdvance(term), 160.0) + 2 + 10 + 7), qCeil(metrics.height() + 4));
}

namespace {

QRectF passChipTextRect(const QRectF &r)
{
    return QRectF(r.left() + 7, r.top(), r.width() - 7 - 2 - 10 - 7, r.height());
}

} // namespace

QString passChipShownTerm(const QString &term, qreal chipWidth)
{
    return elidedLine(QFontMetricsF(passChipFont()), term, passChipTextRect(QRectF(0, 0, chipWidth, 0)).width());
}

void paintPassChip(QPainter &painter, const QRectF &r, const QString &term, bool up)
{
    paintShownPassChip(painter, r, passChipShownTerm(term, r.width()), up);
}

void paintShownPassChip(QPainter &painter, const QRectF &r, const QString &shown, bool up)
{
    painter.save();
    paintCapsule(painter, r, insightBackground(up ? InsightKind::good : InsightKind::bad).color());
    const QColor colour = (up ? RDColor::good : RDColor::bad).color();
    painter.setPen(colour);
    painter.setFont(passChipFont());
    const QRectF text = passChipTextRect(r);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
    drawSymbol(painter, up ? QStringLiteral("arrow.up") : QStringLiteral("arrow.down"), QRectF(text.right() + 2, r.top(), 10, r.height()), 10,
               colour);
    painter.restore();
}

void paintAheadBar(QPainter &painter, const QRectF &r, qreal fraction)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RDColor::accent.color());
    painter.drawRoundedRect(r, 3, 3);
    if (fraction > 0) {
        painter.setBrush(RDColor::muted.color(0.45));
        painter.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * fraction, r.height()), 3, 3);
    }
    painter.restore();
}

OpenButton::OpenButton(const TrackedApp &competitor, OpenCompetitor open, QWidget *parent) : QAbstractButton(parent)
{
    setText(QStringLiteral("Their ranks"));
    setToolTip(plainToolTip(QStringLiteral("See how ") + competitor.name + QStringLiteral(" ranks on your keywords")));
    linkPointer(this);
    connect(this, &QAbstractButton::clicked, this, [competitor, open = std::move(open)] {
        if (open)
            open(competitor);
    });
}

QSize OpenButton::sizeHint() const
{
    const QFontMetricsF metrics(uiFont(13, QFont::Medium));
    return QSize(qCeil(metrics.horizontalAdvance(text()) + 3 + 10), qCeil(metrics.height()));
}

void OpenButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = RDColor::accent.color(isDown() ? 0.7 : 1.0);
    painter.setPen(colour);
    painter.setFont(uiFont(13, QFont::Medium));
    const qreal textWidth = QFontMetricsF(painter.font()).horizontalAdvance(text());
    painter.drawText(QRectF(0, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(textWidth + 3, 0, 10, height()), 10, colour);
}

RivalCard::RivalCard(RivalRole role, const TrackedApp &competitor, const std::optional<OverviewRivals::Rival> &week, OpenCompetitor open,
                     const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_role(role)
    , m_competitor(competitor)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *column = cardColumn(this, 14, 10);
    auto *top = new QHBoxLayout;
    top->addWidget(roleTitleLabel(role, this));
    top->addStretch(1);
    top->addWidget(new RivalMoreButton(competitor, context, this));
    column->addLayout(top);

    auto *identity = new QHBoxLayout;
    identity->setSpacing(10);
    identity->addWidget(new AppStoreIcon(appIconUrl(competitor.iconUrl), 38, this));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *name = new TextLabel(competitor.name, uiFont(13, QFont::DemiBold), RDColor::ink, this);
    name->setLines(TextLabel::Lines::wrap);
    names->addWidget(name);
    if (competitor.autoPicked.value_or(false))
        names->addWidget(new TextLabel(QStringLiteral("Picked by Velmora"), uiFont(10.5), RDColor::secondary, this));
    identity->addLayout(names, 1);
    column->addLayout(identity);
    if (competitor.rivalReason) {
        auto *reason = new TextLabel(*competitor.rivalReason, uiFont(11), RDColor::secondary, this);
        reason->setLines(TextLabel::Lines::wrap);
        column->addWidget(reason);
    }
    column->addStretch(1);
    m_week = new WeekSummary(week.value_or(OverviewRivals::Rival {}), this);
    m_week->setObjectName(QStringLiteral("week"));
    column->addWidget(m_week);
    setWeek(week);
    column->addWidget(horizontalRule(this));
    column->addWidget(new OpenButton(competitor, std::move(open), this), 0, Qt::AlignLeft);
    attachRivalMenu(this, competitor, context);
}

void RivalCard::setWeek(const std::optional<OverviewRivals::Rival> &week)
{
    if (week)
        m_week->setInput(*week);
    // An empty place would still take the column's spacing.
    m_week->setVisible(week.has_value());
    fitWrappedHeights(this);
}

void RivalCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCard(painter, cardPanelRect(rect()), restingCardLook(16));
}

void fitWrappedHeights(QWidget *root)
{
    for (TextLabel *label : root->findChildren<TextLabel *>()) {
        if (!label->hasHeightForWidth())
            continue;
        const int needed = label->heightForWidth(label->width());
        if (label->minimumHeight() != needed)
            label->setMinimumHeight(needed);
    }
}

void RivalCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitWrappedHeights(this);
}

void EmptyRoleCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitWrappedHeights(this);
}

QString EmptyRoleCard::message(RivalRole role, bool checked)
{
    if (!checked)
        return QStringLiteral("Picked after your keywords' first daily check. Add a few keywords under Rankings to start.");
    switch (role) {
    case RivalRole::leader:
        return QStringLiteral("Not enough apps rank on your searches yet. Track more keywords to map your field.");
    case RivalRole::target:
        return QStringLiteral("Nobody in your field is a step ahead of you right now. Look at the Leader.");
    case RivalRole::peer:
        return QStringLiteral("Nobody is just behind you yet. A peer shows up once you rank on a few of your searches.");
    }
    return {};
}

EmptyRoleCard::EmptyRoleCard(RivalRole role, bool checked, QWidget *parent) : QWidget(parent), m_role(role), m_checked(checked)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *column = cardColumn(this, 12, 10);
    column->addWidget(roleTitleLabel(role, this));
    auto *text = new TextLabel(message(role, checked), uiFont(11), RDColor::secondary, this);
    text->setLines(TextLabel::Lines::wrap);
    column->addWidget(text);
    column->addStretch(1);
}

void EmptyRoleCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDashedOutline(painter, cardPanelRect(rect()), 16);
}

} // namespace velmora::competitors

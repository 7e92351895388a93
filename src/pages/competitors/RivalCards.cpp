/*
 * Builds the widgets that show one competitor role: a filled card for a role somebody holds and a
 * dashed one for a role nobody holds. RivalCard stacks title, menu button, identity, reason, week
 * and link in one column, and passes its week to a WeekSummary, which keeps a WeekDrawing that
 * measures, places and paints it. The drawing has to be laid out again after a new week or a new
 * width, while wrapped labels get their heights from fitWrappedHeights after a week change or a
 * resize. Clicking the link hands the competitor to the callback the card was given.
 */
#include "pages/competitors/RivalCards.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CardPainter.h"
#include "design/Fonts.h"
#include "design/FocusRing.h"
#include "design/HairlineRule.h"
#include "design/LinkPointer.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/PlainButton.h"
#include "design/PointToolTip.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/competitors/RivalMenu.h"
#include "pages/shared/AppStoreIcon.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::competitors {

namespace {

TextLabel *roleTitleLabel(RivalRole role, QWidget *parent)
{
    return new TextLabel(roleTitle(role), uiFont(11, QFont::Bold, 0.8), RDColor::accent, parent);
}

// The shadow margin is added to the padding because the panel is painted inside the widget's
// rectangle, so content is inset by both. The layout is installed on `card`, which must not have
// one yet.
QVBoxLayout *cardColumn(QWidget *card, int padding, int spacing)
{
    auto *column = new QVBoxLayout(card);
    const int m = padding + kCardShadowMargin;
    column->setContentsMargins(m, m, m, m);
    column->setSpacing(spacing);
    return column;
}

} // namespace

WeekSummary::WeekSummary(const OverviewRivals::Rival &week, QWidget *parent) : QWidget(parent), m_drawing(week)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    showDrawing();
}

void WeekSummary::setInput(const OverviewRivals::Rival &week)
{
    if (week == m_drawing.week())
        return;
    m_drawing = WeekDrawing(week);
    showDrawing();
}

// Height comes first because it follows from the content alone. The layout call cannot be left to
// resizeEvent: a new week of equal height causes no resize, and a fresh drawing without placed
// parts would paint nothing.
void WeekSummary::showDrawing()
{
    setFixedHeight(m_drawing.height());
    m_drawing.layout(rect());
    setAccessibleName(m_drawing.lines().join(QStringLiteral(", ")));
    update();
}

bool WeekSummary::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The help event's position is in widget coordinates, the same ones the parts were laid
        // out in, so it needs no mapping.
        return answerPointToolTip(this, help, m_drawing.toolTipAt(help->pos()));
    }
    return QWidget::event(event);
}

void WeekSummary::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_drawing.paint(painter);
}

void WeekSummary::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Chip widths and shortened texts depend on the width, so they are worked out again here and
    // not while painting.
    m_drawing.layout(rect());
}

// The text, font, gap and chevron width must match paintOpenLink, or the link is cut off or leaves
// a gap. A text 70.4 wide gives 83.4 with the gap of 3 and the chevron of 10, rounded up to 84.
QSize openLinkSize()
{
    const QFontMetricsF metrics(uiFont(13, QFont::Medium));
    return QSize(qCeil(metrics.horizontalAdvance(QStringLiteral("Their ranks")) + 3 + 10), qCeil(metrics.height()));
}

void paintOpenLink(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    const QString text = QStringLiteral("Their ranks");
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour);
    painter.setFont(uiFont(13, QFont::Medium));
    const qreal textWidth = QFontMetricsF(painter.font()).horizontalAdvance(text);
    // The text's rectangle is 1 wider than measured so that rounding does not clip the last
    // letter; the chevron is still placed from the measured width.
    painter.drawText(QRectF(rect.left(), rect.top(), textWidth + 1, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(rect.left() + textWidth + 3, rect.top(), 10, rect.height()), 10, colour);
    painter.restore();
}

OpenButton::OpenButton(const TrackedApp &competitor, OpenCompetitor open, QWidget *parent) : QAbstractButton(parent)
{
    setText(QStringLiteral("Their ranks"));
    FocusRingOverlay::onceFocused(this, 4);
    setToolTip(plainToolTip(QStringLiteral("See how ") + competitor.name + QStringLiteral(" ranks on your keywords")));
    linkPointer(this);
    // The competitor and the callback are captured by value, so a click does not depend on the
    // constructor's arguments still existing. With an empty callback the click does nothing.
    connect(this, &QAbstractButton::clicked, this, [competitor, open = std::move(open)] {
        if (open)
            open(competitor);
    });
}

QSize OpenButton::sizeHint() const
{
    return openLinkSize();
}

// Return is offered to the shared helper first; keys it does not take go on to QAbstractButton,
// which keeps Space working.
void OpenButton::keyPressEvent(QKeyEvent *event)
{
    if (!pressOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

void OpenButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintOpenLink(painter, QRectF(rect()), RDColor::accent.color(isDown() ? 0.7 : 1.0));
}

// The order matters at two points: m_week must exist before setWeek uses it, and `open` is moved
// into the link, so it must not be read after that.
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
    name->setObjectName(QStringLiteral("rivalName"));
    name->setLines(TextLabel::Lines::wrap);
    name->setMaxLines(2);
    names->addWidget(name);
    // An unset flag counts as not picked automatically.
    if (competitor.autoPicked.value_or(false))
        names->addWidget(new TextLabel(QStringLiteral("Picked by Velmora"), uiFont(10.5), RDColor::secondary, this));
    identity->addLayout(names, 1);
    column->addLayout(identity);
    if (competitor.rivalReason) {
        auto *reason = new TextLabel(*competitor.rivalReason, uiFont(11), RDColor::secondary, this);
        reason->setLines(TextLabel::Lines::wrap);
        column->addWidget(reason);
    }
    // Spare height collects here, which keeps the week, the rule and the link at the bottom of the
    // card however long the reason is.
    column->addStretch(1);
    // Without a week the summary is still created, from an empty value, so that a later setWeek
    // has a widget to fill; the setWeek call below hides it.
    m_week = new WeekSummary(week.value_or(OverviewRivals::Rival {}), this);
    m_week->setObjectName(QStringLiteral("week"));
    column->addWidget(m_week);
    setWeek(week);
    column->addWidget(horizontalRule(this));
    column->addWidget(new OpenButton(competitor, std::move(open), this), 0, Qt::AlignLeft);
    attachRivalMenu(this, competitor, context);
}

// With no week the summary is hidden but keeps its last drawing. Showing or hiding it changes how
// the column shares out its height, so the wrapped labels are fitted again.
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
    // The search goes through all descendants, so labels in nested widgets are included. The
    // minimum follows the text both ways: a label needing 45 when narrow and 30 when wide drops
    // back to 30. Setting it only on a change avoids invalidating the layout again on every
    // resize.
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
    // Qt lets the layout handle a resize before this handler runs, so the labels already have
    // their new widths when they are measured.
    fitWrappedHeights(this);
}

void EmptyRoleCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitWrappedHeights(this);
}

// The unchecked case comes before the role, since without a first check the reason is the same for
// every role. The empty text at the end covers a value that no case names.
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

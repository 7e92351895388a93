/*
 * Makes a whole card of child widgets act as one button, with a chevron that follows its hover.
 * Entering or leaving the card animates a progress from 0 to 1, which colours the border, deepens
 * the shadow and is signalled to the chevron, which repaints from it. Selectable text inside would
 * keep clicks to itself, so an event filter on it hands plain clicks to the card. For assistive
 * tools, a marked button gets an interface that gathers its name from the texts it shows.
 */
#include "design/CardButton.h"

#include "design/AnimatedValue.h"
#include "design/CardPainter.h"
#include "design/FocusRing.h"
#include "design/LinkPointer.h"
#include "design/Motion.h"
#include "design/Palette.h"
#include "design/SelectableText.h"
#include "design/Symbols.h"
#include "design/TopColumnLayout.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEasingCurve>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace velmora {

namespace {
// Blends each channel, alpha included: t = 0 gives a, t = 1 gives b, and a red of 0.2 and 0.6 at t
// = 0.5 gives 0.4.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}
} // namespace

namespace {

// Watches selectable text inside a card button and presses the card for a click that neither moved
// nor left a selection.
class TextClickRelay final : public QObject
{
public:
    explicit TextClickRelay(RDCardButton *card) : QObject(card), m_card(card) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() == Qt::LeftButton)
                m_pressedAt = press->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *release = static_cast<QMouseEvent *>(event);
            // Distance is across plus down: with a drag distance of 10, a move of 6 and 3 is still
            // a click, one of 6 and 4 is not.
            const bool still = (release->globalPosition().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance();
            if (release->button() == Qt::LeftButton && still && !selects(watched)) {
                // After the text has had its release: the click may take the card away.
                QMetaObject::invokeMethod(
                    m_card, [card = m_card] { if (card && card->isEnabled()) card->click(); }, Qt::QueuedConnection);
            }
        }
        // Events are only watched, so the text still gets them and can select.
        return false;
    }

private:
    static bool selects(const QObject *text)
    {
        if (const auto *label = qobject_cast<const QLabel *>(text))
            return label->hasSelectedText();
        if (const auto *selectable = qobject_cast<const SelectableText *>(text))
            return selectable->hasSelection();
        return false;
    }

    // The queued click holds a copy of this pointer, which turns null if the card is destroyed
    // before the click runs.
    QPointer<RDCardButton> m_card;
    QPoint m_pressedAt;
};


// The names of the innermost named nodes below a node (the texts and pictures it shows), in order.
void collectShownTexts(QAccessibleInterface *node, QStringList &texts, int depth)
{
    // A null node or a depth of 16 ends the walk, and an invisible child is skipped with all that
    // is below it.
    for (int i = 0; node && depth < 16 && i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        const QString name = child->text(QAccessible::Name).trimmed();
        // A child with children of its own is entered even if it has a name; a nameless leaf is
        // entered too, and adds nothing.
        if (child->childCount() == 0 && !name.isEmpty())
            texts.append(name);
        else
            collectShownTexts(child, texts, depth + 1);
    }
}

// The dynamic property that marks a button for the factory below; other widgets keep their usual
// interface.
constexpr char kNamedByShownTexts[] = "velmoraNamedByShownTexts";

// A button made of child widgets is one button to assistive tools, named (when no name was given) by
// the texts it shows, as a sighted user reads it, or by its tooltip; it presses as a click does.
class CardButtonAccessible final : public QAccessibleWidget
{
public:
    explicit CardButtonAccessible(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::Button) { }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !text.isEmpty())
            return text;
        QStringList shown;
        // Shown texts "Rating" and "4.5" give the name "Rating, 4.5". The cast is needed because
        // the walk takes a non-const interface; it changes nothing.
        collectShownTexts(const_cast<CardButtonAccessible *>(this), shown, 0);
        text = shown.join(QStringLiteral(", "));
        return text.isEmpty() ? QAccessibleWidget::text(QAccessible::Description) : text;
    }

    QStringList actionNames() const override { return QStringList { pressAction() } + QAccessibleWidget::actionNames(); }
    void doAction(const QString &action) override
    {
        // The cast holds because the constructor takes only a QAbstractButton. click() does
        // nothing on a disabled button.
        if (action == pressAction())
            static_cast<QAbstractButton *>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *cardButtonAccessible(const QString &, QObject *object)
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    // Null tells Qt that this factory does not handle the object, so it goes on to the others.
    return button && button->property(kNamedByShownTexts).toBool() ? new CardButtonAccessible(button) : nullptr;
}

} // namespace

void nameByShownTexts(QAbstractButton *button)
{
    // The static installs the factory once, however many buttons are named this way. Qt keeps an
    // interface once made, so a button should be marked before assistive tools first ask for it.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(cardButtonAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    button->setProperty(kNamedByShownTexts, true);
}

RDCardButton::RDCardButton(qreal padding, qreal radius, QWidget *parent)
    : QAbstractButton(parent), m_layout(new TopColumnLayout(this)), m_radius(radius), m_animation(new QVariantAnimation(this))
{
    nameByShownTexts(this);
    const int m = qRound(padding) + kCardShadowMargin;
    m_layout->setContentsMargins(m, m, m, m);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    linkPointer(this);
    setAttribute(Qt::WA_Hover);
    // Reached with Tab, never focused by a click: its ring then only shows for the keyboard.
    setFocusPolicy(Qt::TabFocus);
    m_animation->setDuration(kHoverAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toReal()); });
    connect(this, &QAbstractButton::pressed, this, &RDCardButton::updatePressedLook);
    connect(this, &QAbstractButton::released, this, &RDCardButton::updatePressedLook);
}

QSize RDCardButton::sizeHint() const
{
    return m_layout->sizeHint();
}

QSize RDCardButton::minimumSizeHint() const
{
    return m_layout->minimumSize();
}

void RDCardButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CardLook look = restingCardLook(m_radius);
    look.border = mix(RDColor::border.color(), RDColor::accent.color(0.5), m_progress);
    // The blur grows from 1 at rest to 4 at full hover, and is 2.5 halfway.
    look.shadowBlur = 1 + 3 * m_progress;
    paintCard(painter, cardPanelRect(rect()), look);
    if (showsFocusRing(this))
        paintFocusRing(painter, cardPanelRect(rect()), m_radius);
}

void RDCardButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void RDCardButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

// Only the rounded panel presses the card; its corners and the shadow margin around it do not,
// though hovering there counts.
bool RDCardButton::hitButton(const QPoint &pos) const
{
    QPainterPath shape;
    shape.addRoundedRect(cardPanelRect(rect()), m_radius, m_radius);
    return shape.contains(pos);
}

void RDCardButton::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_animation->stop();
    // Starts from the progress shown now, so a quick leave turns back without a jump. A card that
    // is not visible goes straight to the end value.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(hovered ? 1.0 : 0.0);
    if (isVisible())
        m_animation->start();
    else
        setProgress(hovered ? 1.0 : 0.0);
}

void RDCardButton::setProgress(qreal progress)
{
    // Stored before the signal, since the chevrons read it back through hoverProgress() when they
    // repaint.
    m_progress = progress;
    update();
    emit hoverProgressChanged(progress);
}

// Runs on both pressed and released. Qt also emits released when the held pointer is dragged off
// the card, so the dimming ends there too.
void RDCardButton::updatePressedLook()
{
    // The effect lives only while the button is held down, so resting cards carry none.
    if (isDown()) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.8);
        // The widget owns its effect: setting another, or null as below, deletes the one before.
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

RDCardChevron::RDCardChevron(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize RDCardChevron::sizeHint() const
{
    return QSize(16, 16);
}

// The nearest card above the chevron, or null outside a card, where the chevron keeps its resting
// look.
RDCardButton *RDCardChevron::owningCard() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *card = qobject_cast<RDCardButton *>(w))
            return card;
    }
    return nullptr;
}

void RDCardChevron::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Connected on show because the chevron may be made before it is put into a card. The unique
    // connection keeps later shows from adding another.
    if (RDCardButton *card = owningCard())
        connect(card, &RDCardButton::hoverProgressChanged, this, qOverload<>(&QWidget::update), Qt::UniqueConnection);
}

void RDCardChevron::paintEvent(QPaintEvent *)
{
    const RDCardButton *card = owningCard();
    const qreal t = card ? card->hoverProgress() : 0.0;
    const QColor colour = mix(RDColor::muted.color(), RDColor::accent.color(), t);
    const qreal dx = reduceMotion() ? 0.0 : 2.0 * t;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Turns about the widget's centre. The hover shift is drawn in the turned coordinates: at 90
    // degrees the chevron points down and moves down.
    if (const qreal degrees = shownRotation(); degrees != 0) {
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.rotate(degrees);
        painter.translate(-centre);
    }
    // Rests 2 points left of centre and reaches the centre at full hover; with reduce motion only
    // the colour changes.
    drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(rect()).translated(dx - 2, 0), 14, colour);
}

void RDCardChevron::setRotation(qreal degrees, bool animated)
{
    // Compares with the target, not the angle shown, so repeating a call during a turn leaves that
    // turn running.
    if (degrees == rotation())
        return;
    // Made on the first turn, so a chevron that never turns carries no animation.
    if (!m_rotation)
        m_rotation = new AnimatedValue(this, easeInOutMotion(150), 0);
    if (animated) {
        m_rotation->setTarget(degrees);
    } else {
        m_rotation->jumpTo(degrees);
        update();
    }
}

// The angle being turned to; shownRotation is the one painted, which may still lie between the old
// and the new.
qreal RDCardChevron::rotation() const
{
    return m_rotation ? m_rotation->target() : 0;
}

qreal RDCardChevron::shownRotation() const
{
    return m_rotation ? m_rotation->value() : 0;
}

void RDCardButton::passTextClicks()
{
    // Found by name, so repeated calls share one relay. Only texts present at the call are
    // watched: call again after adding more.
    QObject *relay = findChild<QObject *>(QStringLiteral("textClickRelay"), Qt::FindDirectChildrenOnly);
    if (!relay) {
        relay = new TextClickRelay(this);
        relay->setObjectName(QStringLiteral("textClickRelay"));
    }
    for (QLabel *label : findChildren<QLabel *>()) {
        // A plain label lets the press through to the card, so it needs no relay.
        if (label->textInteractionFlags() & Qt::TextSelectableByMouse)
            label->installEventFilter(relay);
    }
    for (SelectableText *text : findChildren<SelectableText *>())
        text->installEventFilter(relay);
}

} // namespace velmora

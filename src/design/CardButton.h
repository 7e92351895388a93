#pragma once

#include <QAbstractButton>
#include <QVBoxLayout>

class QVariantAnimation;

namespace velmora {

class AnimatedValue;

// Makes assistive tools name a button that shows its content in child widgets (and has no name of its
// own) by the texts it shows, or else by its tooltip. Every card button is named so.
void nameByShownTexts(QAbstractButton *button);

// A card that acts as a button: the whole panel takes clicks; while hovered its border turns to the
// accent at half opacity and its shadow widens (over 0.15 s); pressed, it is drawn at 0.8 opacity.
// A Tab stop (a click does not focus it) that draws the kit's focus ring while the keyboard focused it.
class RDCardButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RDCardButton(qreal padding = 16, qreal radius = 16, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_layout; }
    bool isHovered() const { return m_hovered; }
    // 0 at rest, 1 fully hovered; animated between.
    qreal hoverProgress() const { return m_progress; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Selectable text takes the mouse for itself, so a click on it would not reach the card. Called once
    // the content is built, this lets a plain click on any selectable text inside press the card, while
    // a drag still selects and a click that leaves a selection stays with the text.
    void passTextClicks();

signals:
    void hoverProgressChanged(qreal progress);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void setHovered(bool hovered);
    void setProgress(qreal progress);
    void updatePressedLook();

    QVBoxLayout *m_layout;
    qreal m_radius;
    bool m_hovered = false;
    qreal m_progress = 0;
    QVariantAnimation *m_animation;
};

// The trailing chevron of a clickable card: muted at rest, accent and nudged 2 points right while its
// card is hovered (colour only when reduce motion is on). Outside a card button it stays at rest.
class RDCardChevron final : public QWidget
{
    Q_OBJECT

public:
    explicit RDCardChevron(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    // Turns the chevron about its centre (90: pointing down), as a fold's header shows it open; animated,
    // it eases there over 0.15 s (at once while hidden or where motion is reduced).
    void setRotation(qreal degrees, bool animated = false);
    // Where the chevron is turned to; while it turns, the angle it is drawn at is shownRotation().
    qreal rotation() const;
    qreal shownRotation() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    RDCardButton *owningCard() const;

    AnimatedValue *m_rotation = nullptr; // made at the first turn
};

} // namespace velmora

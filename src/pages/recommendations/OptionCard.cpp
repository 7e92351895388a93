/*
 * Draws one angle as a button with labels inside and a background, border and focus ring painted
 * by hand. The angle is first reduced to the values that appear on the card, and comparing those
 * values decides whether the labels must be made again. A pick touches only the painted border, so
 * it asks for a repaint and leaves the labels alone. Sizes come from the inner layout with a floor
 * of 60 pixels, since the button itself holds no text to measure.
 */
#include "pages/recommendations/OptionCard.h"

#include "design/BareBoxes.h"
#include "design/ChipBackground.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/LinkPointer.h"
#include "design/PlainButton.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/recommendations/ListingWording.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/QuotedTermText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::recommendations {

namespace {

// A count of 0 is still written out, but muted in both directions, so "0 could slip" does not
// stand out in the warning colour.
QWidget *optionCountLabel(qsizetype count, bool up, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = bareRow(holder, 4);
    const DynamicColor colour = count > 0 ? (up ? RDColor::good : RDColor::bad) : RDColor::muted;
    row->addWidget(new SymbolGlyph(up ? QStringLiteral("arrow.up.right") : QStringLiteral("arrow.down.right"), 12,
                                            colour, holder),
                   0, Qt::AlignVCenter);
    auto *text = new TextLabel(plainIntegerText(count) + (up ? QStringLiteral(" could rise") : QStringLiteral(" could slip")),
                               uiFont(12, QFont::Medium), colour, holder);
    text->setKeepsIdealWidth(true);
    text->setObjectName(up ? QStringLiteral("optionRise") : QStringLiteral("optionSlip"));
    row->addWidget(text, 0, Qt::AlignVCenter);
    return holder;
}

} // namespace

OptionCard::OptionCard(const RecommendationsPayload::Angle &angle, bool picked, QWidget *parent)
    : QAbstractButton(parent), m_picked(picked), m_drawn(drawnOf(angle))
{
    setObjectName(QStringLiteral("optionCard"));
    // A button is fixed at the height of its size hint, which is the name wrapped at its widest; the
    // card takes the height its name needs at the column's width instead.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    linkPointer(this);
    // The inside has to exist before the card is measured: the size methods use layout() without a
    // null test.
    fill(m_drawn);
}

// Return is offered to pressOnReturn first; a key it does not take goes on to QAbstractButton,
// which handles Space.
void OptionCard::keyPressEvent(QKeyEvent *event)
{
    if (!pressOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

void OptionCard::setAngle(const RecommendationsPayload::Angle &angle)
{
    Drawn drawn = drawnOf(angle);
    // An angle whose fields or reasons changed but whose name, flag and two counts did not ends
    // here, and its labels stay.
    if (drawn == m_drawn)
        return;
    m_drawn = std::move(drawn);
    fill(m_drawn);
}

void OptionCard::setPicked(bool picked)
{
    if (picked == m_picked)
        return;
    m_picked = picked;
    update();
}

OptionCard::Drawn OptionCard::drawnOf(const RecommendationsPayload::Angle &angle)
{
    const OptionCounts counts = optionCounts(angle);
    return {angle.name, angle.recommended, counts.rising, counts.falling};
}

void OptionCard::fill(const Drawn &drawn)
{
    // The inside is only labels (none takes focus or the mouse), so it is simply made again.
    delete layout();
    // Deleting a layout leaves its widgets alive, so they are deleted separately. Direct children
    // are enough, as each takes its own children along; a recursive list would end up holding
    // pointers already freed. The old layout has to be gone by now because a widget refuses a
    // second one.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    // The name is drawn by a label and never set as the button's text, so assistive tools are
    // given it here.
    setAccessibleName(drawn.name);
    auto *column = bareColumn(this, 5);
    column->setContentsMargins(12, 12, 12, 12);
    auto *title = new QHBoxLayout;
    title->setSpacing(6);
    MarkupLabel *name = TermText::painted(quotedTermParts(drawn.name), false, 13, QFont::DemiBold, this);
    title->addWidget(name, 1);
    if (drawn.recommended) {
        CapsuleLabel::Look look;
        look.font = uiFont(11, QFont::Medium);
        look.text = dynamicColor(0xA43FC2, 0xD58BEA);
        look.fill = dynamicColor(0xF6EAFA, 0x33204A);
        title->addWidget(new CapsuleLabel(QStringLiteral("Recommended"), look, this), 0, Qt::AlignTop);
    }
    column->addLayout(title);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(10);
    figures->addWidget(optionCountLabel(drawn.rising, true, this));
    figures->addWidget(optionCountLabel(drawn.falling, false, this));
    figures->addStretch(1);
    column->addLayout(figures);
    column->addStretch(1);
    // The labels must let the mouse through, or a click on the name would not reach the button.
    // Children added to a widget that is already on screen stay hidden until shown, which matters
    // when setAngle() refills the card.
    for (QWidget *child : findChildren<QWidget *>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->show();
    }
    // A new name may wrap to another number of lines, so the grid around the card has to ask for
    // its height again.
    updateGeometry();
}

QSize OptionCard::sizeHint() const
{
    const QSize hint = layout()->sizeHint();
    return {hint.width(), qMax(60, hint.height())};
}

QSize OptionCard::minimumSizeHint() const
{
    const QSize hint = layout()->minimumSize();
    return {hint.width(), qMax(60, hint.height())};
}

// The height follows the wrapped name: a layout that needs 48 pixels at this width gives 60, one
// that needs 84 gives 84.
int OptionCard::heightForWidth(int width) const
{
    return qMax(60, layout()->totalHeightForWidth(width));
}

void OptionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintChipBackground(painter, QRectF(rect()), 12);
    if (m_picked) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(RDColor::accent.color(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so an inset of 0.75, half of 1.5, keeps the whole stroke
        // inside the card, and the radius shrinks with it from 12 to 11.25. The bottom is inset
        // one pixel more: on a card 60 high the path ends at 58.25 and the stroke at 59.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -1.75), 11.25, 11.25);
    }
    if (showsFocusRing(this))
        paintFocusRing(painter, QRectF(rect()), 12);
}

} // namespace velmora::recommendations

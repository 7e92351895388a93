/*
 * Shows one angle as a stack of changed fields followed by the reasons for and against the change.
 * The constructor and setInput both end in showInput, which matches field boxes to the new angle
 * by key and passes the rest to a DrawnBlock. That block calls the static drawReasons, which sees
 * nothing but its Reasons value, so anything that affects the drawing has to be part of it.
 */
#include "pages/recommendations/ListingChangeBody.h"

#include "design/BareBoxes.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/TextLabel.h"
#include "pages/recommendations/FieldChange.h"
#include "pages/shared/ListingParts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::recommendations {

namespace {

// The returned layout has no parent yet: the caller must add it to a block. The label already
// belongs to parent.
QVBoxLayout *changeReasonStack(const QString &label, QWidget *parent)
{
    auto *stack = new QVBoxLayout;
    stack->setSpacing(8);
    stack->addWidget(new GrowthLabel(label, false, parent));
    return stack;
}

QWidget *nothingShouldSlipLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("nothingShouldSlip"));
    auto *row = bareRow(line, 8);
    auto *slot = new QWidget(line);
    slot->setFixedWidth(14);
    auto *slotRow = bareRow(slot, 0);
    slotRow->addWidget(new SymbolGlyph(QStringLiteral("checkmark"), 12, RDColor::good, slot), 0, Qt::AlignCenter);
    row->addWidget(slot);
    row->addWidget(listingText(QStringLiteral("Nothing you rank for today should slip"), 13, QFont::Normal,
                                        RDColor::secondary, line, true),
                   1);
    return line;
}

} // namespace

ListingChangeBody::ListingChangeBody(const Input &input, bool copyable, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
    , m_copyable(copyable)
{
    auto *column = bareColumn(this, 16);
    // The placer is set before showInput creates the first field box, and the reasons are added to
    // the same column, below the fields.
    m_fields.setPlacer(boxPlacer(column));
    m_reasons = new DrawnBlock<Reasons>(QStringLiteral("changeReasons"), &ListingChangeBody::drawReasons, this);
    column->addWidget(m_reasons);
    showInput(input);
}

void ListingChangeBody::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput(input);
}

QList<FieldChange *> ListingChangeBody::fieldChanges() const
{
    return m_fields.widgets();
}

void ListingChangeBody::showInput(const Input &input)
{
    // A field is known by its name; an angle that names one field twice gets a box for each.
    const QList<RecommendationsPayload::FieldSuggestion> changed = changedFields(input.angle);
    DistinctKeys keys;
    for (const RecommendationsPayload::FieldSuggestion &field : changed) {
        // A new FieldChange already got the field in its constructor, so the flag limits setInput
        // to boxes kept from the previous angle.
        bool made = false;
        FieldChange *change = m_fields.ensure(keys.take(field.field), [&] {
            made = true;
            return new FieldChange(field, m_copyable, this);
        });
        if (!made)
            change->setInput(field);
    }
    m_fields.reconcile(keys.list());
    // anyChanged travels with the reasons because an angle that changes a field but gives no
    // reasons must still draw the check mark line.
    m_reasons->setInput({angleReasons(input.angle), input.scores, !changed.isEmpty()});
}

QWidget *ListingChangeBody::drawReasons(const Reasons &input, QWidget *parent)
{
    if (input.reasons.isEmpty() && !input.anyChanged)
        return nullptr;
    auto *reasons = new QWidget(parent);
    auto *block = bareColumn(reasons, 12);
    QVBoxLayout *rising = nullptr;
    QVBoxLayout *falling = nullptr;
    for (const ListingReason &reason : input.reasons) {
        // A reference to whichever pointer fits the direction, so the first reason that way
        // creates its stack and later ones join it. Reasons going up, down, up give two stacks,
        // the rising one with two rows.
        QVBoxLayout *&stack = reason.up ? rising : falling;
        if (!stack)
            stack = changeReasonStack(reason.up ? QStringLiteral("Could rise") : QStringLiteral("Could slip"), reasons);
        stack->addWidget(new ReasonRow(reason, input.scores, reasons));
    }
    if (rising)
        block->addLayout(rising);
    // Also reached when there were falling lines but angleReasons dropped them because none of
    // their searches has a rank.
    if (falling)
        block->addLayout(falling);
    else
        block->addWidget(nothingShouldSlipLine(reasons));
    return reasons;
}

} // namespace velmora::recommendations

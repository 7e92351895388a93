#include "pages/recommendations/ListingChangeBody.h"

#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/TextLabel.h"
#include "pages/recommendations/FieldChange.h"
#include "pages/shared/ListingParts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::recommendations {

namespace {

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

ListingChangeBody::ListingChangeBody(const RecommendationsPayload::Angle &angle, const SearchScores &scores, bool copyable,
                                     QWidget *parent)
    : QWidget(parent)
{
    auto *column = bareColumn(this, 16);
    const QList<RecommendationsPayload::FieldSuggestion> changed = changedFields(angle);
    for (const RecommendationsPayload::FieldSuggestion &field : changed) {
        auto *change = new FieldChange(field, copyable, this);
        m_fields.append(change);
        column->addWidget(change);
    }
    const QList<ListingReason> reasons = angleReasons(angle);
    if (reasons.isEmpty() && changed.isEmpty())
        return;
    auto *block = new QVBoxLayout;
    block->setSpacing(12);
    QVBoxLayout *rising = nullptr;
    QVBoxLayout *falling = nullptr;
    for (const ListingReason &reason : reasons) {
        QVBoxLayout *&stack = reason.up ? rising : falling;
        if (!stack)
            stack = changeReasonStack(reason.up ? QStringLiteral("Could rise") : QStringLiteral("Could slip"), this);
        auto *row = new ReasonRow(reason, scores, this);
        m_reasons.append(row);
        stack->addWidget(row);
    }
    if (rising)
        block->addLayout(rising);
    if (falling)
        block->addLayout(falling);
    else
        block->addWidget(nothingShouldSlipLine(this));
    column->addLayout(block);
}

} // namespace velmora::recommendations

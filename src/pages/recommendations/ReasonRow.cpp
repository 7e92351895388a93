/*
 * Lays out one parsed reason as a row: an arrow in a narrow slot, then a column with the searches
 * as wrapping chips above the sentence. Everything is built in the constructor from the reason and
 * the scores passed in, and there is no way to feed the row again, so changed scores need a new
 * row. A copy of the reason is kept for callers to read back.
 */
#include "pages/recommendations/ReasonRow.h"

#include "design/BareBoxes.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/search/SearchScoreBadge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::recommendations {

namespace {

QWidget *reasonSearchChip(const ListingReason::Search &search, const SearchScores &scores, QWidget *parent)
{
    auto *chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("reasonSearchChip"));
    auto *row = bareRow(chip, 5);
    auto *term = new TextLabel(search.term, uiFont(13.5, QFont::DemiBold), RDColor::ink, chip);
    term->setKeepsIdealWidth(true);
    row->addWidget(term, 0, Qt::AlignVCenter);
    CapsuleLabel::Look look;
    look.font = uiFont(11.5, QFont::Medium);
    // A missing rank is told apart twice, by the words "not ranked" and by the fainter colour.
    look.text = search.rank ? RDColor::secondary : RDColor::muted;
    look.fill = RDColor::track;
    look.padX = 5;
    look.padY = 1;
    row->addWidget(new CapsuleLabel(search.rank.value_or(QStringLiteral("not ranked")), look, chip), 0,
                   Qt::AlignVCenter);
    // Scores are looked up by the lowercased term, so a search written "Habit Tracker" finds the
    // entry "habit tracker"; a map key with capitals would not match. Without an entry, or with
    // one that draws nothing, the extra gap is left out along with the badge.
    const auto score = scores.constFind(search.term.toLower());
    if (score != scores.constEnd() && !search::SearchScoreBadge::drawsNothing(*score)) {
        row->addSpacing(2);
        row->addWidget(new search::SearchScoreBadge(*score, chip), 0, Qt::AlignVCenter);
    }
    return chip;
}

} // namespace

ReasonRow::ReasonRow(const ListingReason &reason, const SearchScores &scores, QWidget *parent)
    : QWidget(parent), m_reason(reason)
{
    auto *row = bareRow(this, 8);
    auto *slot = new QWidget(this);
    // The fixed width makes the text of rows stacked below each other start at the same place.
    slot->setFixedWidth(14);
    auto *slotColumn = bareColumn(slot, 0);
    slotColumn->addSpacing(3);
    slotColumn->addWidget(new SymbolGlyph(reason.up ? QStringLiteral("arrow.up.right") : QStringLiteral("arrow.down.right"),
                                                   12, reason.up ? RDColor::good : RDColor::bad, slot),
                          0, Qt::AlignHCenter);
    // The stretch takes up spare height, so the arrow stays at the top beside the first line.
    slotColumn->addStretch(1);
    row->addWidget(slot, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    // A reason without named searches gets no chip area at all, so its sentence moves up to the
    // top of the row. The count of further searches belongs to that area and closes the line of
    // chips.
    if (!reason.searches.isEmpty()) {
        auto *flowHolder = new QWidget(this);
        auto *flow = new FlowLayout(14, flowHolder);
        for (const ListingReason::Search &search : reason.searches)
            flow->addWidget(reasonSearchChip(search, scores, flowHolder));
        if (reason.more >= 1) {
            auto *more = new TextLabel(QStringLiteral("and ") + plainIntegerText(reason.more) + QStringLiteral(" more"),
                                       uiFont(12.5), RDColor::muted, flowHolder);
            more->setKeepsIdealWidth(true);
            flow->addWidget(more);
        }
        column->addWidget(flowHolder);
    }
    if (!reason.reason.isEmpty())
        column->addWidget(listingText(reason.reason, 12.5, QFont::Normal, RDColor::secondary, this, true));
    row->addLayout(column, 1);
}

} // namespace velmora::recommendations

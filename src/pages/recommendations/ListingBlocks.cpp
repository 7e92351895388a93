/*
 * Supplies three blocks of an app's listing page: a top line, the main card for one angle, and a
 * panel of further fixes. Each is filled in its constructor and can be fed again through setInput,
 * which keeps the widgets and changes their content. The header compares against its own stored
 * input, the main card against the input held by its body, and the fixes block leaves that to its
 * DrawnBlock.
 */
#include "pages/recommendations/ListingBlocks.h"

#include "design/BareBoxes.h"
#include "design/ChipBackground.h"
#include "design/ChunkedColumn.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/TextLabel.h"
#include "pages/recommendations/ListingChangeBody.h"
#include "pages/recommendations/ListingWording.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/QuotedTermText.h"
#include "pages/shared/SmallViews.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::recommendations {

namespace {

QWidget *listingFixRow(const RecommendationsPayload::Fix &fix, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("fixRow"));
    auto *line = bareRow(row, 12);
    line->setContentsMargins(0, 10, 0, 10);
    line->addWidget(quotedTermText(fix.text, 13, row), 1, Qt::AlignTop);
    line->addSpacing(8);
    CapsuleLabel::Look look;
    look.font = uiFont(11, QFont::Medium);
    // Text and fill share the tag's colour; the low fill opacity below is what keeps the text
    // readable on it.
    look.text = fixTagColour(fix.tag);
    look.fill = fixTagColour(fix.tag);
    look.fillOpacity = 0.14;
    line->addWidget(new CapsuleLabel(fixTagLabel(fix.tag), look, row), 0, Qt::AlignTop);
    return row;
}

// Drawn whole for each list; the column keeps thousands of rows cheap to show and paints the hairline
// between two rows.
QWidget *listingFixRows(const ListingFixes::Input &fixes, QWidget *parent)
{
    auto *rows = new ChunkedColumn(parent);
    DistinctKeys keys;
    // Rows are keyed by their text. Going through DistinctKeys gives two fixes with the same text
    // a key each, so both are shown rather than sharing one row.
    for (const RecommendationsPayload::Fix &fix : fixes)
        rows->ensure<QWidget>(keys.take(fix.text), [&](QWidget *chunk) { return listingFixRow(fix, chunk); });
    rows->reconcile(keys.list());
    return rows;
}

} // namespace

ListingHeader::ListingHeader(const Input &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
{
    auto *row = bareRow(this, 4);
    row->addWidget(listingText(QStringLiteral("Listing"), 17, QFont::DemiBold, RDColor::ink, this), 0, Qt::AlignBottom);
    row->addStretch(1);
    m_facts = listingText(input.facts, 11, QFont::Normal, RDColor::muted, this);
    m_facts->setKeepsIdealWidth(true);
    m_facts->setObjectName(QStringLiteral("headerFacts"));
    row->addWidget(m_facts, 0, Qt::AlignBottom);
    m_info = new InfoDot(input.info, false, this);
    row->addWidget(m_info, 0, Qt::AlignBottom);
}

void ListingHeader::setInput(const Input &input)
{
    // With equal input the labels are left untouched. Otherwise m_input is updated along with both
    // texts, so the next comparison is against what is on screen.
    if (input == m_input)
        return;
    m_input = input;
    m_facts->setText(input.facts);
    m_info->setInfoText(input.info);
}

ListingMainCard::ListingMainCard(const Input &input, QWidget *parent)
    : Card(20, 16, parent)
{
    contentLayout()->setSpacing(16);
    auto *head = new QVBoxLayout;
    head->setSpacing(3);
    auto *kind = new GrowthLabel(QString(), false, this);
    // GrowthLabel is searched for its inner TextLabel so that showTexts can switch the wording in
    // place. This relies on that child existing as soon as the label is constructed.
    m_kind = kind->findChild<TextLabel *>();
    head->addWidget(kind);
    m_headline = listingText(QString(), 20, QFont::Bold, RDColor::ink, this, true);
    m_headline->setObjectName(QStringLiteral("changeHeadline"));
    head->addWidget(m_headline);
    m_unchanged = listingText(QString(), 13, QFont::Normal, RDColor::secondary, this, true);
    head->addWidget(m_unchanged);
    contentLayout()->addLayout(head);
    m_body = new ListingChangeBody(input, true, this);
    contentLayout()->addWidget(m_body);
    // The labels start empty and are filled here, through the same path as later updates. It comes
    // last because it needs all three of them created.
    showTexts(input.angle);
}

void ListingMainCard::setInput(const Input &input)
{
    // The card stores no input of its own: the body's copy is the record of what is shown. The
    // comparison must therefore come before the body is fed, or a change would look like no change
    // and the headline would stay old.
    if (m_body->input() == input)
        return;
    showTexts(input.angle);
    m_body->setInput(input);
}

void ListingMainCard::showTexts(const RecommendationsPayload::Angle &angle)
{
    m_kind->setText(angle.recommended ? QStringLiteral("Recommended") : QStringLiteral("Option"));
    m_headline->setText(recommendedChangeHeadline(angle));
    const std::optional<QString> unchanged = unchangedFieldsLine(angle);
    // Without such a line the label is emptied and hidden; when a later angle has one, the same
    // label is shown again.
    m_unchanged->setText(unchanged.value_or(QString()));
    showWhile(m_unchanged, unchanged.has_value());
}

ListingFixes::ListingFixes(const Input &input, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fixesBlock"));
    auto *column = bareColumn(this, 10);
    column->addWidget(new GrowthLabel(QStringLiteral("Also worth fixing"), false, this));
    auto *box = new ChipBackground(16, this);
    box->contentLayout()->setContentsMargins(16, 4, 16, 5);
    // listingFixRows is handed over as the drawing function, so rows are built from the whole list
    // at once. m_rows must exist before setInput passes it the first list.
    m_rows = new DrawnBlock<Input>(QString(), listingFixRows, box);
    box->contentLayout()->addWidget(m_rows);
    column->addWidget(box);
    setInput(input);
}

void ListingFixes::setInput(const Input &input)
{
    m_rows->setInput(input);
}

} // namespace velmora::recommendations

/*
 * Draws one flagged phrase as a card: a top with its status, field, phrase, message and fix, and
 * the evidence rows below it. The constructor and setInput both go through drawTop and
 * placeEvidence; the latter sees to the show-more button and ends in fillEvidence, which builds
 * the rows. The fold lives in m_showAll, set by the button or by a direct setShowAll call, and
 * shownEvidence turns it into the rows to show.
 */
#include "pages/listing/FlagCard.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/KeyedColumn.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/listing/WordingSummary.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/QuotedTermText.h"
#include "pages/shared/RankChip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::listing {

namespace {

// A field other than "title" is tagged Subtitle. Without a fix text the arrow row is not made at
// all, so the message ends the block.
QWidget *flagTop(const QString &field, const QString &phrase, const QString &message, bool covered,
                 const std::optional<QString> &fixText, QWidget *parent)
{
    auto *top = new QWidget(parent);
    auto *column = bareColumn(top, 10);
    auto *header = new QWidget(top);
    auto *headerRow = bareRow(header, 8);
    auto *status = new SymbolGlyph(covered ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.circle.fill"),
                                   14, covered ? RDColor::good : RDColor::bad, header);
    status->setObjectName(QStringLiteral("flagStatus"));
    headerRow->addWidget(status);
    headerRow->addWidget(new RDTag(field == QLatin1String("title") ? QStringLiteral("Title") : QStringLiteral("Subtitle"),
                                   RDColor::secondary, header));
    headerRow->addWidget(listingText(QStringLiteral("\u201C%1\u201D").arg(phrase), 14, QFont::DemiBold, RDColor::ink, header), 1);
    column->addWidget(header);

    column->addWidget(listingText(message, 13, QFont::Normal, RDColor::secondary, top, true));

    if (fixText) {
        auto *fix = new QWidget(top);
        fix->setObjectName(QStringLiteral("flagFix"));
        auto *fixRow = bareRow(fix, 6);
        fixRow->addWidget(new SymbolGlyph(QStringLiteral("arrow.right"), 10, RDColor::accent, fix));
        MarkupLabel *text = quotedTermText(*fixText, 13, fix);
        setWidgetColour(text, QPalette::WindowText, RDColor::accent);
        fixRow->addWidget(text, 1);
        column->addWidget(fix);
    }
    return top;
}

} // namespace

// m_flag already holds the flag here, so setInput would find it equal and return; the constructor
// draws both parts itself. The top is added first, which keeps evidence made at a later feed below
// it.
FlagCard::FlagCard(const WordingPayload::MetadataFlag &flag, QWidget *parent) : Card(16, 16, parent), m_flag(flag)
{
    setObjectName(QStringLiteral("flagCard"));
    QVBoxLayout *column = contentLayout();
    column->setSpacing(10);
    m_top = new DrawnBlock<Top>(QStringLiteral("flagTop"), {}, this);
    column->addWidget(m_top);
    drawTop();
    placeEvidence();
}

void FlagCard::setInput(const WordingPayload::MetadataFlag &flag)
{
    if (flag == m_flag)
        return;
    // Compared before m_flag is overwritten, since the old evidence is gone afterwards. When just
    // the message differs, the rows are left standing.
    const bool rowsChanged = flag.evidence != m_flag.evidence;
    m_flag = flag;
    drawTop();
    if (rowsChanged)
        placeEvidence();
}

void FlagCard::drawTop()
{
    // Top leaves out the evidence, so a flag that differs just in its rows gives an equal Top. The
    // builder below captures nothing and draws from its argument alone.
    const Top top { m_flag.field, m_flag.phrase, m_flag.message, m_flag.covered == true, m_flag.fix };
    m_top->setInput(top, [](const Top &in, QWidget *parent) {
        return flagTop(in.field, in.phrase, in.message, in.covered, in.fix, parent);
    });
}

// The evidence rows under the top, with the show-more button while there are seven or more; the
// button, once made, stays with its fold for as long as the flag has that many.
void FlagCard::placeEvidence()
{
    if (m_flag.evidence.isEmpty()) {
        // The rows and the button are children of m_evidence and go with it, so their pointers are
        // cleared too. Resetting the fold makes evidence that comes back later start folded.
        retireWidget(std::exchange(m_evidence, nullptr));
        m_evidenceRows = nullptr;
        m_showMore = nullptr;
        m_showAll = false;
        return;
    }
    if (!m_evidence) {
        m_evidence = new QWidget(this);
        auto *evidenceColumn = bareColumn(m_evidence, 4);
        auto *rows = new QWidget(m_evidence);
        m_evidenceRows = bareColumn(rows, 0);
        evidenceColumn->addWidget(rows);
        contentLayout()->addWidget(m_evidence);
    }
    const bool folds = m_flag.evidence.size() >= 7;
    if (folds && !m_showMore) {
        m_showMore = new ShowMoreButton(m_flag.evidence.size(), m_evidence);
        static_cast<QVBoxLayout *>(m_evidence->layout())->addWidget(m_showMore, 0, Qt::AlignLeft);
        connect(m_showMore, &ShowMoreButton::toggled, this, [this](bool on) { setShowAll(on); });
    } else if (!folds && m_showMore) {
        // From 9 searches down to 5, the button goes and the fold is reset; up again to 8, a new
        // button is made and the rows start folded.
        retireWidget(std::exchange(m_showMore, nullptr));
        m_showAll = false;
    }
    if (m_showMore)
        m_showMore->setTotal(m_flag.evidence.size());
    fillEvidence();
}

void FlagCard::setShowAll(bool showAll)
{
    if (showAll == m_showAll)
        return;
    // Set before the button is touched: setChecked emits toggled, which calls setShowAll again,
    // and that inner call returns at once because the value is already the new one.
    m_showAll = showAll;
    if (m_showMore && m_showMore->isChecked() != showAll)
        m_showMore->setChecked(showAll);
    fillEvidence();
}

int FlagCard::shownRows() const
{
    return int(shownEvidence(m_flag, m_showAll).size());
}

void FlagCard::fillEvidence()
{
    if (!m_evidenceRows)
        return;
    // takeAt hands over the layout item, and deleting an item does not delete its widget. So each
    // is disposed of on its own, the widget once control is back in the event loop.
    while (QLayoutItem *item = m_evidenceRows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    QWidget *owner = m_evidenceRows->parentWidget();
    const QList<WordingPayload::Evidence> shown = shownEvidence(m_flag, m_showAll);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Lines stand between rows, not around them: six rows get five lines.
        if (i > 0)
            m_evidenceRows->addWidget(new Hairline(owner));
        const WordingPayload::Evidence &entry = shown.at(i);
        auto *line = new QWidget(owner);
        line->setObjectName(QStringLiteral("evidenceRow"));
        auto *row = bareRow(line, 10);
        row->setContentsMargins(0, 5, 0, 5);
        row->addWidget(new RankChip(entry.rank, 40, line));
        row->addWidget(listingText(entry.term, 12.5, QFont::Medium, RDColor::ink, line));
        row->addStretch(1);
        row->addSpacing(8);
        row->addWidget(listingText(entry.note, 11.5, QFont::Normal, RDColor::muted, line));
        m_evidenceRows->addWidget(line);
    }
}

} // namespace velmora::listing

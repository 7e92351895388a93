#include "pages/listing/FlagCard.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/listing/WordingSummary.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/QuotedTermText.h"
#include "pages/shared/RankChip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::listing {

FlagCard::FlagCard(const WordingPayload::MetadataFlag &flag, QWidget *parent) : Card(16, 16, parent), m_flag(flag)
{
    setObjectName(QStringLiteral("flagCard"));
    QVBoxLayout *column = contentLayout();
    column->setSpacing(10);

    auto *header = new QWidget(this);
    auto *headerRow = bareRow(header, 8);
    const bool covered = flag.covered == true;
    auto *status = new SymbolGlyph(covered ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.circle.fill"),
                                   14, covered ? RDColor::good : RDColor::bad, header);
    status->setObjectName(QStringLiteral("flagStatus"));
    headerRow->addWidget(status);
    headerRow->addWidget(new RDTag(flag.field == QLatin1String("title") ? QStringLiteral("Title") : QStringLiteral("Subtitle"),
                                   RDColor::secondary, header));
    headerRow->addWidget(listingText(QStringLiteral("\u201C%1\u201D").arg(flag.phrase), 14, QFont::DemiBold, RDColor::ink, header), 1);
    column->addWidget(header);

    column->addWidget(listingText(flag.message, 13, QFont::Normal, RDColor::secondary, this, true));

    if (flag.fix) {
        auto *fix = new QWidget(this);
        fix->setObjectName(QStringLiteral("flagFix"));
        auto *fixRow = bareRow(fix, 6);
        fixRow->addWidget(new SymbolGlyph(QStringLiteral("arrow.right"), 10, RDColor::accent, fix));
        QLabel *text = quotedTermText(*flag.fix, 13, fix);
        setWidgetColour(text, QPalette::WindowText, RDColor::accent);
        fixRow->addWidget(text, 1);
        column->addWidget(fix);
    }

    if (!flag.evidence.isEmpty()) {
        m_evidence = new QWidget(this);
        auto *evidenceColumn = bareColumn(m_evidence, 0);
        auto *rows = new QWidget(m_evidence);
        m_evidenceRows = bareColumn(rows, 0);
        evidenceColumn->addWidget(rows);
        if (flag.evidence.size() >= 7) {
            m_showMore = new ShowMoreButton(flag.evidence.size(), m_evidence);
            evidenceColumn->addSpacing(4);
            evidenceColumn->addWidget(m_showMore, 0, Qt::AlignLeft);
            connect(m_showMore, &ShowMoreButton::toggled, this, [this](bool on) { setShowAll(on); });
        }
        column->addWidget(m_evidence);
        fillEvidence();
    }
}

void FlagCard::setShowAll(bool showAll)
{
    if (showAll == m_showAll)
        return;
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
    while (QLayoutItem *item = m_evidenceRows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    QWidget *owner = m_evidenceRows->parentWidget();
    const QList<WordingPayload::Evidence> shown = shownEvidence(m_flag, m_showAll);
    for (qsizetype i = 0; i < shown.size(); ++i) {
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

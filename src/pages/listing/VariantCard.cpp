/*
 * Shows one group of spellings as a card: a verdict tag, a small table and an advice line. The
 * constructor builds the fixed parts and then calls setInput, which is also the way later data
 * comes in. setInput orders the variants, fetches or makes a row per key, feeds it, reconciles the
 * rows with the key list and redraws the advice. Rows outlive a feed, so a row's setInput has to
 * set or clear whatever an earlier feed may have left.
 */
#include "pages/listing/VariantCard.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/LeadBlockLayout.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/listing/WordingSummary.h"
#include "pages/shared/DemandBars.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/QuotedTermText.h"
#include "pages/shared/RankChip.h"
#include "pages/shared/search/DemandDots.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::listing {

namespace {

// The header and the rows both size their cells from these widths and use the same spacing of 8,
// which is what keeps the columns lined up. Together the fixed cells take 44 + 78 + 46 + 52 = 220
// pixels, and the spelling gets the rest.
constexpr int youColumnWidth = 44;
constexpr int demandColumnWidth = 78; // the dots and "100%" in the kit's font
constexpr int namesColumnWidth = 46;
constexpr int sharedColumnWidth = 52;

// Alignment is done with stretches: right puts one before the content, left one after it, and
// centre matches both tests and gets one on each side. Adding the content to the layout makes the
// cell its parent, so callers may pass a widget without one.
QWidget *familyCell(QWidget *content, int width, Qt::Alignment alignment, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    cell->setFixedWidth(width);
    auto *row = bareRow(cell, 0);
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter))
        row->addStretch(1);
    row->addWidget(content, 0, Qt::AlignVCenter);
    if (alignment & (Qt::AlignLeft | Qt::AlignHCenter))
        row->addStretch(1);
    return cell;
}

TextLabel *familyColumnLabel(const QString &text, Qt::Alignment alignment, const QString &tooltip = QString())
{
    TextLabel *label = makeColumnLabel(text);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (!tooltip.isEmpty())
        label->setToolTip(tooltip);
    return label;
}

QWidget *familyHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = bareRow(header, 8);
    row->setContentsMargins(0, 0, 0, 6);
    row->addWidget(familyColumnLabel(QStringLiteral("Spelling"), Qt::AlignLeft), 1);
    row->addWidget(familyCell(familyColumnLabel(QStringLiteral("You"), Qt::AlignHCenter), youColumnWidth, Qt::AlignHCenter, header));
    row->addWidget(familyCell(familyColumnLabel(QStringLiteral("Demand"), Qt::AlignLeft), demandColumnWidth, Qt::AlignLeft, header));
    row->addWidget(familyCell(familyColumnLabel(QStringLiteral("Names"), Qt::AlignRight,
                                                QStringLiteral("Rivals in the top 5 with this exact phrase in their name")),
                              namesColumnWidth, Qt::AlignRight, header));
    row->addWidget(familyCell(familyColumnLabel(QStringLiteral("Shared"), Qt::AlignRight,
                                                QStringLiteral("Top-10 apps this spelling shares with the one to use")),
                              sharedColumnWidth, Qt::AlignRight, header));
    return header;
}

// Zero rivals is muted, one or two is ink, and three or more is the bad colour.
DynamicColor namesColour(qint64 names)
{
    if (names >= 3)
        return RDColor::bad;
    return names >= 1 ? RDColor::ink : RDColor::muted;
}

} // namespace

// One spelling's line under a hairline (none above the first): the spelling (with its pill when it is
// the one to use), own rank, demand, rivals naming it and apps shared with the spelling to use.
class VariantCard::Row final : public QWidget
{
public:
    explicit Row(QWidget *parent) : QWidget(parent)
    {
        auto *column = bareColumn(this, 0);
        m_rule = new Hairline(this);
        column->addWidget(m_rule);
        auto *line = new QWidget(this);
        line->setObjectName(QStringLiteral("spellingRow"));
        column->addWidget(line);
        auto *row = bareRow(line, 8);
        row->setContentsMargins(0, 5, 0, 5);

        // The pill follows the spelling on its line, or goes below it where the two do not fit side by
        // side; the spelling keeps to one line.
        auto *spelling = new QWidget(line);
        // The threshold of 0 is a placeholder until setInput knows the pill's width.
        m_spelling = new LeadBlockLayout(6, 0, spelling);
        m_spelling->setContentsMargins(0, 0, 0, 0);
        m_term = listingText(QString(), 12.5, QFont::Normal, RDColor::ink, spelling);
        m_spelling->addWidget(m_term);
        m_pill = new CapsuleLabel(QString(), pillLook(), spelling);
        m_pill->setObjectName(QStringLiteral("bestPill"));
        m_spelling->addWidget(m_pill);
        row->addWidget(spelling, 1, Qt::AlignVCenter);

        // Made without a parent, like the demand, names and shared widgets below; familyCell's
        // layout takes it over.
        m_rank = new RankChip(std::nullopt, 36);
        row->addWidget(familyCell(m_rank, youColumnWidth, Qt::AlignHCenter, line));

        m_demand = new QWidget;
        auto *demandRow = bareRow(m_demand, 5);
        m_dots = new search::DemandDots(std::nullopt, m_demand);
        demandRow->addWidget(m_dots);
        m_demandText = listingText(QString(), 11, QFont::Normal, RDColor::secondary, m_demand);
        demandRow->addWidget(m_demandText);
        row->addWidget(familyCell(m_demand, demandColumnWidth, Qt::AlignLeft, line));

        m_names = listingText(QString(), 12, QFont::Normal, RDColor::muted, nullptr);
        row->addWidget(familyCell(m_names, namesColumnWidth, Qt::AlignRight, line));

        m_shared = listingText(QString(), 12, QFont::Medium, RDColor::muted, nullptr);
        m_shared->setObjectName(QStringLiteral("sharedCell"));
        row->addWidget(familyCell(m_shared, sharedColumnWidth, Qt::AlignRight, line));
    }

    // Fills the whole row from one variant. The group is needed too, since whether this is the
    // best row and how many apps it shares depend on the other spellings.
    void setInput(const WordingPayload::VariantGroup &group, const WordingPayload::Variant &variant, bool first)
    {
        m_rule->setVisible(!first);
        const bool best = familyCard::isBestRow(group, variant);
        m_term->setText(variant.term);
        m_term->setTextFont(uiFont(12.5, best ? QFont::DemiBold : QFont::Normal));
        m_pill->setText(group.isHeld() ? QStringLiteral("Holding") : QStringLiteral("Use this"), pillLook());
        m_pill->setVisible(best);
        // Must come after the pill's text is set, because the size hint follows the text:
        // "Holding" and "Use this" differ in width.
        m_spelling->setBesideFrom(m_pill->sizeHint().width());
        m_rank->setRank(variant.rank);
        m_dots->setLevel(demandBarsLevel(variant.demandPct));
        m_demandText->setText(variant.demandPct ? QStringLiteral("%1%").arg(*variant.demandPct) : QStringLiteral("\u2013"));
        m_demand->setToolTip(familyCard::demandHelp(variant.demandPct));
        m_names->setText(QString::number(variant.nameMatches));
        m_names->setColour(namesColour(variant.nameMatches));
        // The best row is not compared with itself. It shows the same dash as a row for which
        // sharedWithBest has no count.
        const std::optional<qint64> count = best ? std::nullopt : familyCard::sharedWithBest(group, variant.term);
        if (count) {
            m_shared->setText(QStringLiteral("%1/10").arg(*count));
            // An overlap of 7 or more of the top 10 is drawn in the stronger ink colour; 6 and
            // below stay secondary.
            m_shared->setColour(*count >= 7 ? RDColor::ink : RDColor::secondary);
            // The count is turned into a string so that all three values go into one arg call.
            // Chained calls would also replace a "%2" that happened to stand inside a search term.
            m_shared->setToolTip(plainToolTip(QStringLiteral("\u201C%1\u201D and \u201C%2\u201D share %3 of their top 10")
                                                  .arg(variant.term, group.best.value_or(QString()), QString::number(*count))));
        } else {
            m_shared->setText(QStringLiteral("\u2013"));
            m_shared->setColour(RDColor::muted);
            // The row is reused, so without this the tooltip of an earlier feed would stay on the
            // dash.
            m_shared->setToolTip(QString());
        }
    }

private:
    static CapsuleLabel::Look pillLook()
    {
        return {uiFont(10.5, QFont::DemiBold), RDColor::good, dynamicColor(0xEAF6EF, 0x16332A), 1.0, 6, 1, false};
    }

    Hairline *m_rule;
    LeadBlockLayout *m_spelling;
    TextLabel *m_term;
    CapsuleLabel *m_pill;
    RankChip *m_rank;
    QWidget *m_demand;
    search::DemandDots *m_dots;
    TextLabel *m_demandText;
    TextLabel *m_names;
    TextLabel *m_shared;
};

VariantCard::VariantCard(const WordingPayload::VariantGroup &group, QWidget *parent) : Card(16, 16, parent)
{
    setObjectName(QStringLiteral("variantCard"));
    QVBoxLayout *column = contentLayout();
    column->setSpacing(10);

    auto *header = new QWidget(this);
    auto *headerRow = bareRow(header, 8);
    m_verdict = new RDTag(QString(), RDColor::secondary, header);
    m_verdict->setObjectName(QStringLiteral("verdictTag"));
    headerRow->addWidget(m_verdict);
    headerRow->addStretch(1);
    column->addWidget(header);

    auto *table = new QWidget(this);
    auto *tableColumn = bareColumn(table, 0);
    tableColumn->addWidget(familyHeader(table));
    tableColumn->addWidget(new Hairline(table));
    // The header and the hairline hold positions 0 and 1 of tableColumn, so the rows start at 2.
    // Another fixed widget above them means raising this number.
    m_rows.setPlacer(boxPlacer(tableColumn, 2));
    column->addWidget(table);

    // Starts with empty text and no builder; the setInput call below supplies both.
    m_advice = new DrawnBlock<QString>(QString(), {}, this);
    column->addWidget(m_advice);
    setInput(group);
}

void VariantCard::setInput(const WordingPayload::VariantGroup &group)
{
    // m_fed lets the first feed through even when the group equals the default-constructed
    // m_group; without it such a card would never get its verdict text.
    if (m_fed && group == m_group)
        return;
    m_fed = true;
    m_group = group;
    m_verdict->setText(familyCard::verdictLabel(group));
    // A spelling listed twice keeps a row for each.
    DistinctKeys keys;
    const QList<WordingPayload::Variant> rows = familyCard::orderedVariants(group);
    for (const WordingPayload::Variant &variant : rows) {
        // Read before keys.take below adds this row's key; afterwards the size would no longer be
        // zero, and the first row would get a hairline right under the header's.
        const bool first = keys.size() == 0;
        m_rows.ensure(keys.take(variant.term), [this] { return new Row(this); })->setInput(group, variant, first);
    }
    // Runs after the loop because it needs the keys of the whole group, in the order of
    // orderedVariants.
    m_rows.reconcile(keys.list());
    const std::optional<QString> advice = familyCard::adviceSentence(group);
    // No advice is passed on as an empty string, for which the builder returns null instead of
    // making an empty label.
    m_advice->setInput(advice.value_or(QString()), [](const QString &sentence, QWidget *parent) -> QWidget * {
        if (sentence.isEmpty())
            return nullptr;
        MarkupLabel *shown = quotedTermText(sentence, 12.5, parent);
        shown->setObjectName(QStringLiteral("adviceSentence"));
        setWidgetColour(shown, QPalette::WindowText, RDColor::secondary);
        return shown;
    });
}

QWidget *VariantCard::row(const QString &term) const
{
    // Relies on setInput keying the rows by their term, so a change of key there has to be
    // followed here.
    return m_rows.find(term);
}

} // namespace velmora::listing

/*
 * Draws one app's wording as two stacked sections, flagged phrases and families of spellings, or
 * as an empty state when the payload has neither. The constructor builds the sections once,
 * hidden; from then on setInput is the only way in, and it drops an input equal to the last one.
 * Otherwise it hands the payload to renderFlags and renderFamilies, which work alike: they take a
 * distinct key per item, make or feed the card of that key, and reconcile the cards with the keys
 * in payload order.
 */
#include "pages/listing/WordingContent.h"

#include "design/AdaptiveGridLayout.h"
#include "design/BareBoxes.h"
#include "design/DistinctKey.h"
#include "design/Headers.h"
#include "pages/listing/FlagCard.h"
#include "pages/listing/RuleStrip.h"
#include "pages/listing/VariantCard.h"
#include "pages/listing/WordingSummary.h"
#include "pages/shared/SmallViews.h"

#include <QVBoxLayout>

namespace velmora::listing {

namespace {

// A flag is known by its field and phrase; the same phrase twice in one field keeps its place by count.
QString flagId(const WordingPayload::MetadataFlag &flag)
{
    // Message, evidence and fix stay out of the id, so a flag whose advice changed still finds its
    // card and is fed in place. Field "title" with phrase "photo" gives "title|photo".
    return flag.field + QLatin1Char('|') + flag.phrase;
}

const QString kApostropheHelp = QStringLiteral(
    "Apple drops apostrophes (\u201CNew Year's\u201D counts as \u201Cnew years\u201D, not \u201Cnew year\u201D) and "
    "treats \u201C&\u201D and \u201Cand\u201D as different words. Ranks are five-day medians.");

} // namespace

// Members initialise in the order the header declares them, so m_flags and m_families must stay
// declared before the titles and the rule strip that take them as parents.
WordingContent::WordingContent(QWidget *parent)
    : QWidget(parent)
    , m_empty(new DrawnBlock<QString>(QStringLiteral("emptyBlock"), {}, this))
    , m_flags(new QWidget(this))
    , m_flagsTitle(new RDSectionTitle(QStringLiteral("Title and subtitle"), std::nullopt, m_flags))
    , m_families(new QWidget(this))
    , m_familiesTitle(new RDSectionTitle(QStringLiteral("Families"), std::nullopt, m_families))
    , m_rules(new RuleStrip({}, m_families))
{
    setObjectName(QStringLiteral("wordingContent"));
    m_flagsTitle->setObjectName(QStringLiteral("flagsTitle"));
    m_flagsTitle->setToolTip(kApostropheHelp);
    m_familiesTitle->setObjectName(QStringLiteral("familiesTitle"));
    auto *column = bareColumn(this, 20);
    column->addWidget(m_empty);

    m_flags->setObjectName(QStringLiteral("flagsSection"));
    auto *flagsColumn = bareColumn(m_flags, 12);
    flagsColumn->addWidget(m_flagsTitle);
    // The title holds index 0 of this column, so the cards go in from index 1.
    m_flagCards.setPlacer(boxPlacer(flagsColumn, 1));
    column->addWidget(m_flags);

    m_families->setObjectName(QStringLiteral("familiesSection"));
    auto *familiesColumn = bareColumn(m_families, 12);
    familiesColumn->addWidget(m_familiesTitle);
    familiesColumn->addWidget(m_rules);
    m_familyGrid = new QWidget(m_families);
    // The grid widget holds nothing but family cards, so they can simply be appended; the title
    // and rule strip sit outside it.
    m_familyCards.setPlacer(appendPlacer(new AdaptiveGridLayout(460, 12, 12, m_familyGrid)));
    familiesColumn->addWidget(m_familyGrid);
    column->addWidget(m_families);

    // The cast gives the braced list one element type, which the loop needs to deduce it.
    for (QWidget *part : { static_cast<QWidget *>(m_empty), m_flags, m_families })
        part->hide();
}

WordingContent::WordingContent(const WordingPayload &data, bool showRules, QWidget *parent) : WordingContent(parent)
{
    setInput({ data, showRules });
}

void WordingContent::setInput(const Input &input)
{
    // Before the first call m_input is empty and equals no input, so even a default payload is
    // drawn once.
    if (m_input == input)
        return;
    m_input = input;
    const WordingPayload &data = input.data;
    const bool empty = data.variantGroups.isEmpty() && data.metadataFlags.isEmpty();
    m_empty->setVisible(empty);
    if (empty) {
        m_empty->setInput(wordingSummary::emptyDetail(data), [this](const QString &detail, QWidget *parent) {
            auto *state = new EmptyState(QStringLiteral("Nothing to compare yet"), detail, QStringLiteral("textformat.abc"),
                                         std::nullopt, parent);
            state->setObjectName(QStringLiteral("wordingEmpty"));
            return state;
        });
    }
    // With an empty payload both sections hide, the cards are reconciled with no keys, and the
    // rule strip hides even if the data carries rules.
    renderFlags(empty ? WordingPayload {} : data);
    renderFamilies(empty ? WordingPayload {} : data, input.showRules);
}

void WordingContent::renderFlags(const WordingPayload &data)
{
    m_flags->setVisible(!data.metadataFlags.isEmpty());
    if (!data.metadataFlags.isEmpty())
        m_flagsTitle->setInput({m_flagsTitle->input().title, wordingSummary::flagsSentence(data)});
    DistinctKeys keys;
    for (const WordingPayload::MetadataFlag &flag : data.metadataFlags) {
        const QString key = keys.take(flagId(flag));
        bool made = false;
        FlagCard *card = m_flagCards.ensure(key, [&] {
            made = true;
            return new FlagCard(flag, m_flags);
        });
        // A new card already took the flag in its constructor; only a kept one needs feeding.
        if (!made)
            card->setInput(flag);
    }
    m_flagCards.reconcile(keys.list());
}

void WordingContent::renderFamilies(const WordingPayload &data, bool showRules)
{
    m_families->setVisible(!data.variantGroups.isEmpty());
    if (!data.variantGroups.isEmpty()) {
        m_familiesTitle->setInput({m_familiesTitle->input().title, wordingSummary::familiesSentence(data)});
        m_familiesTitle->setToolTip(wordingSummary::familiesHelp(data));
    }
    const bool rules = showRules && !data.rules.isEmpty();
    if (rules)
        m_rules->setInput(data.rules);
    // The strip is a child of m_families, so rules without any variant group stay out of sight.
    m_rules->setVisible(rules);
    DistinctKeys keys;
    for (const WordingPayload::VariantGroup &group : data.variantGroups) {
        const QString key = keys.take(group.key);
        bool made = false;
        VariantCard *card = m_familyCards.ensure(key, [&] {
            made = true;
            auto *family = new VariantCard(group, m_familyGrid);
            family->setObjectName(QStringLiteral("family-") + key);
            return family;
        });
        if (!made)
            card->setInput(group);
    }
    m_familyCards.reconcile(keys.list());
}

} // namespace velmora::listing

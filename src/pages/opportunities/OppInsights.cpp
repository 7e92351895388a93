/*
 * Keeps a row of insight cards in step with a list of insights. setInput looks up or makes a card
 * by its label, refreshes its texts, app tag and further words, and then drops what the new list
 * no longer names. The list of labels seen, the card collection and the record of shown apps share
 * the label as their key and must be pruned together.
 */
#include "pages/opportunities/OppInsights.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/TextLabel.h"
#include "pages/shared/InsightAppTag.h"

#include <QHBoxLayout>

namespace velmora::opportunities {

namespace {

void showInsightWords(InsightCard *card, const std::optional<QString> &words)
{
    // The label is found again by its object name among the card's direct children, so a later
    // call reuses it and does not add a second one.
    auto *more = card->findChild<TextLabel *>(QStringLiteral("moreWords"), Qt::FindDirectChildrenOnly);
    if (!more) {
        if (!words)
            return;
        more = new TextLabel(QString(), uiFont(12), RDColor::muted, card);
        more->setObjectName(QStringLiteral("moreWords"));
        more->setLines(TextLabel::Lines::wrap);
        card->contentLayout()->addWidget(more);
    }
    more->setText(words.value_or(QString()));
    // Without words the label is emptied and hidden but kept for the next input.
    more->setVisible(words.has_value());
}

} // namespace

OppInsights::OppInsights(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("oppInsights"));
    AdaptiveGridLayout *row = makeInsightRow();
    setLayout(row);
    m_cards.setPlacer(appendPlacer(row));
}

void OppInsights::setInput(const Input &input)
{
    // m_input starts out empty, so m_fed is what lets a first, empty input through.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    QStringList keys;
    for (const OppInsight &insight : input) {
        // Of insights sharing a label the first wins; a later one would overwrite the same card.
        if (keys.contains(insight.label))
            continue;
        const InsightCard::Input texts{insight.kind, insight.label, insight.headline, insight.detail};
        bool made = false;
        InsightCard *card = m_cards.ensure(insight.label, [&] {
            made = true;
            return new InsightCard(texts, this);
        });
        card->setInput(texts);
        const auto before = m_shownApps.constFind(insight.label);
        const std::optional<AppIdentity> app = insight.app ? std::optional<AppIdentity>(appIdentity(*insight.app)) : std::nullopt;
        // The tag is redone only for a new card or a changed app. "No app" is recorded as well, so
        // it differs from a card with no record yet.
        if (made || before == m_shownApps.constEnd() || *before != app) {
            showInsightAppTag(card, app);
            m_shownApps.insert(insight.label, app);
        }
        showInsightWords(card, insight.moreWords);
        keys.append(insight.label);
    }
    // Runs after the loop, when the keys are complete; earlier it would see only part of the
    // labels.
    m_cards.reconcile(keys);
    for (auto it = m_shownApps.begin(); it != m_shownApps.end();)
        it = keys.contains(it.key()) ? std::next(it) : m_shownApps.erase(it);
}

} // namespace velmora::opportunities

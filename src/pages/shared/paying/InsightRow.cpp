/*
 * Keeps a row of insight cards in step with a list of insights, reusing widgets by key instead of
 * rebuilding them. setInput ensures a card per key, writes its texts, lets showBars do the same
 * for its bar rows, and then reconciles the cards with the new keys. m_cards and m_bars share
 * those keys, so an entry must leave both together.
 */
#include "pages/shared/paying/InsightRow.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::paying {

InsightRow::InsightRow(QWidget *parent)
    : QWidget(parent)
{
    AdaptiveGridLayout *layout = velmora::makeInsightRow();
    setLayout(layout);
    m_cards.setPlacer([layout](const QList<QWidget *> &ordered) {
        // The cards share the row evenly, and wrap onto even lines in a narrow window.
        for (QWidget *card : ordered)
            layout->removeWidget(card);
        // Raising each card in turn makes the stacking order of the siblings follow the shown
        // order.
        for (QWidget *card : ordered) {
            layout->addWidget(card);
            card->raise();
        }
    });
    hide();
}

void InsightRow::setInput(const Input &input)
{
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    DistinctKeys keys;
    for (const RevenueInsight &insight : input) {
        const QString key = keys.take(insight.label);
        const InsightCard::Input texts{insight.kind, insight.label, insight.headline, insight.detail};
        auto *card = static_cast<InsightCard *>(m_cards.ensure(key, [&] { return new InsightCard(texts, this); }));
        card->setInput(texts);
        showBars(key, insight);
    }
    // Must come before reconcile, while m_cards still names the outgoing cards. A leftover entry
    // with gap set would stop showBars from setting up the layout of a later card with the same
    // label.
    for (const QString &key : m_cards.keys()) {
        if (!keys.contains(key))
            m_bars.remove(key);
    }
    m_cards.reconcile(keys.list());
    setVisible(!input.empty());
}

void InsightRow::showBars(const QString &key, const RevenueInsight &insight)
{
    auto *card = static_cast<InsightCard *>(m_cards.find(key));
    Bars &shown = m_bars[key];
    if (shown.gap && shown.bars == insight.bars)
        return;
    shown.bars = insight.bars;
    if (!shown.gap && !insight.bars.empty()) {
        card->contentLayout()->addSpacing(6);
        shown.rows.setPlacer(appendPlacer(card->contentLayout()));
        shown.gap = true;
    }
    DistinctKeys keys;
    for (const InsightBar &bar : insight.bars) {
        // The prefixes keep an app whose id is "x" apart from a label "x".
        const QString barKey = keys.take(bar.app ? QStringLiteral("app:") + bar.app->id : QStringLiteral("label:") + bar.label);
        auto *row = static_cast<MiniBarRow *>(shown.rows.ensure(barKey, [&]() -> QWidget * {
            QWidget *leading = bar.app ? static_cast<QWidget *>(new AppTag(appIdentity(*bar.app), 16, nullptr))
                                       : static_cast<QWidget *>(new TextLabel(bar.label, uiFont(11.5), RDColor::secondary, nullptr));
            return new MiniBarRow(bar.share, bar.fill, bar.value, RDColor::ink, insight.leadingWidth, leading, card);
        }));
        // Updates rows that were kept; their leading widget and its width stay as created.
        row->setInput({bar.share, bar.fill, bar.value, RDColor::ink});
    }
    shown.rows.reconcile(keys.list());
}

} // namespace velmora::paying

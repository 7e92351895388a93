#include "pages/shared/paying/InsightRow.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::paying {

InsightRow::InsightRow(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_cards.setPlacer([layout](const QList<QWidget *> &ordered) {
        // Each card takes an equal share of the row, top-aligned.
        for (QWidget *card : ordered)
            layout->removeWidget(card);
        for (QWidget *card : ordered) {
            layout->addWidget(card, 1, Qt::AlignTop);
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
    QStringList keys;
    for (const RevenueInsight &insight : input) {
        const QString key = distinctKey(insight.label, keys);
        keys.append(key);
        const InsightCard::Input texts{insight.kind, insight.label, insight.headline, insight.detail};
        auto *card = static_cast<InsightCard *>(m_cards.ensure(key, [&] { return new InsightCard(texts, this); }));
        card->setInput(texts);
        showBars(key, insight);
    }
    for (const QString &key : m_cards.keys()) {
        if (!keys.contains(key))
            m_bars.remove(key);
    }
    m_cards.reconcile(keys);
    setVisible(!input.empty());
}

void InsightRow::showBars(const QString &key, const RevenueInsight &insight)
{
    auto *card = static_cast<InsightCard *>(m_cards.find(key));
    Bars &shown = m_bars[key];
    if (!shown.rows.isEmpty() && shown.bars == insight.bars)
        return;
    // The same bars with other figures: written into the rows there are.
    const auto sameLeading = [](const InsightBar &a, const InsightBar &b) { return a.label == b.label && a.app == b.app; };
    if (!shown.rows.isEmpty() && std::equal(shown.bars.cbegin(), shown.bars.cend(), insight.bars.cbegin(), insight.bars.cend(), sameLeading)) {
        for (std::size_t i = 0; i < insight.bars.size(); ++i)
            static_cast<MiniBarRow *>(shown.rows.at(qsizetype(i)))->setFigures(insight.bars[i].share, insight.bars[i].fill, insight.bars[i].value);
        shown.bars = insight.bars;
        return;
    }
    shown.bars = insight.bars;
    for (QWidget *row : std::as_const(shown.rows))
        retireWidget(row);
    shown.rows.clear();
    if (insight.bars.empty())
        return;
    if (!shown.gap) {
        card->contentLayout()->addSpacing(6);
        shown.gap = true;
    }
    for (const InsightBar &bar : insight.bars) {
        QWidget *leading = bar.app ? static_cast<QWidget *>(new AppTag(appIdentity(*bar.app), 16, nullptr))
                                   : static_cast<QWidget *>(new TextLabel(bar.label, uiFont(11.5), RDColor::secondary, nullptr));
        auto *row = new MiniBarRow(bar.share, bar.fill, bar.value, RDColor::ink, insight.leadingWidth, leading, card);
        card->contentLayout()->addWidget(row);
        shown.rows.append(row);
    }
}

} // namespace velmora::paying

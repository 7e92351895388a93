/*
 * Updates a row of insight cards in place, so that a new feed changes texts, tags and bars without
 * rebuilding what is already shown. Cards are found again by role, and the bars inside a card by a
 * key made from their app and label. Each feed first ensures and fills the widgets it needs while
 * gathering their keys, then reconciles the row against those keys.
 */
#include "pages/top10/Top10Insights.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/TextLabel.h"
#include "pages/shared/InsightAppTag.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::top10 {

namespace {

// The bars under a card's texts, each kept by its search and app.
class Top10InsightBars final : public QWidget
{
public:
    explicit Top10InsightBars(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("insightBars"));
        auto *stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 4, 0, 0);
        stack->setSpacing(6);
        m_bars.setPlacer(boxPlacer(stack));
    }

    void setInput(const std::vector<Top10Bar> &bars, const QHash<QString, AppIdentity> &apps, bool several)
    {
        DistinctKeys keys;
        for (const Top10Bar &bar : bars) {
            // The leading part of a row is built only when the row is made, so what it shows is in
            // the key: a changed label, or a page going from one app to several, asks for a new
            // row.
            const QString key = keys.take(partsKey({ bar.appId.value_or(QString()), bar.label, several ? u"+" : u"-" }));
            MiniBarRow *row = m_bars.ensure(key, [&] {
                auto *leading = new QWidget;
                auto *line = new QHBoxLayout(leading);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(5);
                if (several) {
                    const auto app = apps.constFind(bar.appId.value_or(QString()));
                    line->addWidget(new RowAppIcon(app != apps.constEnd() ? std::optional<AppIdentity>(*app) : std::nullopt, 14, leading));
                }
                line->addWidget(new TextLabel(bar.label, uiFont(12), RDColor::ink, leading), 1);
                return new MiniBarRow(bar.share, RDColor::accent, bar.value, RDColor::ink, 150, leading, this);
            });
            // A row that was kept gets its new share and value here.
            row->setInput({bar.share, RDColor::accent, bar.value, RDColor::ink});
        }
        m_bars.reconcile(keys.list());
        setVisible(keys.size() > 0);
    }

private:
    KeyedColumn<MiniBarRow> m_bars;
};

} // namespace

Top10Insights::Top10Insights(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("top10Insights"));
    AdaptiveGridLayout *row = makeInsightRow();
    setLayout(row);
    m_cards.setPlacer(appendPlacer(row));
}

void Top10Insights::setInput(const Input &input)
{
    // An empty first feed equals the default m_input, so m_fed is needed to let it through.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    QStringList keys;
    for (const Card &entry : input.cards) {
        // The first card of a role wins; a second one would overwrite the same widget.
        if (keys.contains(entry.role))
            continue;
        const Top10Insight &insight = entry.insight;
        const InsightCard::Input texts{insight.kind, insight.label, insight.headline, insight.detail};
        bool made = false;
        InsightCard *card = m_cards.ensure(entry.role, [&] {
            made = true;
            return new InsightCard(texts, this);
        });
        card->setInput(texts);
        const auto shown = m_tags.constFind(entry.role);
        // A new card gets its tag even when that is no tag; a kept card only when the tag differs
        // from the one remembered.
        if (made || shown == m_tags.constEnd() || *shown != entry.tag) {
            showInsightAppTag(card, entry.tag);
            m_tags.insert(entry.role, entry.tag);
        }
        // Top10InsightBars has no Q_OBJECT, so it is looked up by object name. The cast holds only
        // while no other direct child of the card uses that name.
        auto *bars = static_cast<Top10InsightBars *>(card->findChild<QWidget *>(QStringLiteral("insightBars"), Qt::FindDirectChildrenOnly));
        // Bars are made the first time a card has some. Once made they are fed empty lists too,
        // which hides them.
        if (!bars && !insight.bars.empty()) {
            bars = new Top10InsightBars(card);
            card->contentLayout()->addWidget(bars);
        }
        if (bars)
            bars->setInput(insight.bars, input.barApps, input.several);
        keys.append(entry.role);
    }
    m_cards.reconcile(keys);
    // Remembered tags are cut down to the roles just fed. erase returns the next iterator, so the
    // loop must not advance again after it.
    for (auto it = m_tags.begin(); it != m_tags.end();)
        it = keys.contains(it.key()) ? std::next(it) : m_tags.erase(it);
}

} // namespace velmora::top10

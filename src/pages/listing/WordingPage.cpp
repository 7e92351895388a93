#include "pages/listing/WordingPage.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/PlainText.h"
#include "design/Tiles.h"
#include "pages/listing/MetadataSummary.h"
#include "pages/listing/WordingContent.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::listing {

WordingPage::WordingPage(QWidget *parent) : QWidget(parent), m_column(bareColumn(this, 16))
{
    setObjectName(QStringLiteral("wordingPage"));
}

void WordingPage::setPayloads(const QList<TrackedApp> &apps, const WordingMap &all, const std::optional<QString> &filter)
{
    m_apps = apps;
    m_all = all;
    m_filter = filter;
    rebuild();
}

void WordingPage::setFilter(const std::optional<QString> &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    if (!m_apps.isEmpty())
        rebuild();
}

void WordingPage::rebuild()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const bool several = m_apps.size() >= 2;
    const WordingHeadline head = wordingSummary::headline(m_apps, m_all);
    auto *headline = new OverviewHeadline(QStringLiteral("Pairs"), head.caption, head.metric, head.sentence, head.delta,
                                          nullptr, this);
    headline->setObjectName(QStringLiteral("pairsHeadline"));
    m_column->addWidget(headline);

    const QList<RuleTotal> totals = wordingSummary::ruleTotals(m_apps, m_all);
    if (!totals.isEmpty()) {
        auto *tiles = new TileRow(this);
        tiles->setObjectName(QStringLiteral("ruleTiles"));
        const int count = int(std::min<qsizetype>(totals.size(), 4));
        for (int i = 0; i < count; ++i) {
            const RuleTotal &total = totals.at(i);
            auto *tile = new RDTile(QStringLiteral("textformat.abc"), total.label,
                                    QStringLiteral("%1 of %2").arg(total.same).arg(total.pairs),
                                    ChangeResult{QStringLiteral("Act as one"), std::nullopt}, RDColor::accent,
                                    RDColor::accentSoft, tiles);
            tile->setToolTip(plainToolTip(total.answer));
            tiles->addTile(tile);
        }
        tiles->finish(count);
        m_column->addWidget(tiles);
    }

    const QList<TrackedApp> shown = filteredApps(m_apps, m_filter);
    auto *insights = new QWidget(this);
    insights->setObjectName(QStringLiteral("pairsInsights"));
    QHBoxLayout *row = makeInsightRow();
    insights->setLayout(row);
    insights->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    for (const WordingInsight &insight : wordingSummary::insights(shown, m_all)) {
        auto *card = new InsightCard(insight.kind, insight.label, insight.headline, insight.detail, insights);
        if (several && insight.appId) {
            for (const TrackedApp &app : m_apps) {
                if (app.id == *insight.appId) {
                    card->contentLayout()->addWidget(new AppNameTag(appIdentity(app), 16, card));
                    break;
                }
            }
        }
        row->addWidget(card, 1);
    }
    m_column->addWidget(insights);

    if (several) {
        std::vector<AppIdentity> identities;
        for (const TrackedApp &app : m_apps)
            identities.push_back(appIdentity(app));
        auto *chips = new AppFilterChips(identities, m_filter, this);
        chips->setObjectName(QStringLiteral("pairsFilter"));
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) {
            m_filter = picked;
            if (m_filterChanged)
                m_filterChanged(picked);
            QTimer::singleShot(0, this, [this] { rebuild(); });
        });
        m_column->addWidget(chips);
    }

    for (const TrackedApp &app : shown) {
        const auto payload = m_all.constFind(app.id);
        if (payload == m_all.cend())
            continue;
        auto *block = new QWidget(this);
        block->setObjectName(QStringLiteral("pairsBlock-") + app.id);
        auto *blockColumn = bareColumn(block, 12);
        if (several)
            blockColumn->addWidget(new AppBlockHeader(appIdentity(app), block));
        blockColumn->addWidget(new WordingContent(*payload, several, block));
        m_column->addWidget(block);
    }
    m_column->addStretch(1);
}

} // namespace velmora::listing

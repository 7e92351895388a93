#include "pages/opportunities/OpportunitiesSection.h"

#include "design/BareBoxes.h"
#include "pages/opportunities/OpportunitiesBody.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/search/SearchSuggestionsCard.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

#include <algorithm>

namespace velmora::opportunities {

OpportunitiesSection::OpportunitiesSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    setObjectName(QStringLiteral("opportunitiesSection"));
    QVBoxLayout *column = contentColumn();
    column->setSpacing(16);

    auto *content = new QWidget(this);
    auto *bodyColumn = bareColumn(content, 0);
    m_body = new OpportunitiesBody(content);
    m_body->setOpenKeyword([this](const QString &appId, const QString &keywordId, const QString &term) {
        if (this->context().openKeyword)
            this->context().openKeyword(appId, keywordId, term);
    });
    m_body->setFilterChanged([this](const std::optional<QString> &picked) {
        m_filter = picked;
        showPrefixCards();
    });
    bodyColumn->addWidget(m_body);
    m_empty = new EmptyState(QStringLiteral("No searches scored yet"),
                             QStringLiteral("Add searches on Rankings. Each one is scored after its first daily check."),
                             QStringLiteral("scope"), std::nullopt, content);
    m_empty->setObjectName(QStringLiteral("oppEmpty"));
    m_empty->hide();
    bodyColumn->addWidget(m_empty);

    const QList<TrackedApp> apps = this->target().apps;
    MainStore *store = this->context().store;
    if (store && !apps.isEmpty()) {
        m_remote = new MultiRemoteView<OpportunitiesPayload>(
            *store, this->target().appIds(), QStringLiteral("opportunities"), ViewQuery{}, content,
            [this](const QHash<QString, OpportunitiesPayload> &all) { present(all); }, this);
        column->addWidget(m_remote);
        for (const TrackedApp &app : apps) {
            auto *card = new listing::SearchSuggestionsCard(app, apps.size() >= 2, store, this);
            m_prefixCards.insert(app.id, card);
            column->addWidget(card);
        }
    } else {
        content->hide();
    }
    column->addStretch(1);
}

void OpportunitiesSection::present(const QHash<QString, OpportunitiesPayload> &all)
{
    const QList<TrackedApp> &apps = target().apps;
    const bool anyRows = std::any_of(apps.cbegin(), apps.cend(), [&all](const TrackedApp &app) {
        const auto found = all.constFind(app.id);
        return found != all.constEnd() && !found->rows.isEmpty();
    });
    if (!anyRows) {
        m_body->hide();
        m_body->resetState();
        m_empty->show();
        return;
    }
    m_empty->hide();
    m_body->setInput(apps, all, m_filter);
    m_body->show();
}

void OpportunitiesSection::showPrefixCards()
{
    for (auto it = m_prefixCards.cbegin(); it != m_prefixCards.cend(); ++it)
        it.value()->setVisible(!m_filter || *m_filter == it.key());
}

QList<listing::SearchSuggestionsCard *> OpportunitiesSection::prefixCards() const
{
    QList<listing::SearchSuggestionsCard *> cards;
    for (const TrackedApp &app : target().apps) {
        if (auto *card = m_prefixCards.value(app.id))
            cards.append(card);
    }
    return cards;
}

} // namespace velmora::opportunities

/*
 * Replaces an insight card's app tag, finding the old one among the card's direct children by
 * object name, so the name searched for and the name set must match.
 */
#include "pages/shared/InsightAppTag.h"

#include "design/AppViews.h"
#include "design/InsightCard.h"
#include "design/KeyedColumn.h"

namespace velmora {

void showInsightAppTag(InsightCard *card, const std::optional<AppIdentity> &app)
{
    if (auto *tag = card->findChild<AppNameTag *>(QStringLiteral("insightApp"), Qt::FindDirectChildrenOnly))
        retireWidget(tag);
    if (!app)
        return;
    auto *tag = new AppNameTag(*app, 16, card);
    tag->setObjectName(QStringLiteral("insightApp"));
    card->contentLayout()->insertWidget(0, tag, 0, Qt::AlignLeft);
}

} // namespace velmora

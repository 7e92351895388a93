#include "pages/recommendations/ListingAllApps.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/CardButton.h"
#include "design/DataSourcesFooter.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/recommendations/ListingChangeBody.h"
#include "pages/recommendations/ListingWording.h"
#include "pages/shared/ListingParts.h"
#include "platform/WebLink.h"

#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora::recommendations {

namespace {

TextLabel *allListingText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent,
                          bool wrap = false)
{
    return listing::listingText(text, size, weight, colour, parent, wrap);
}

QWidget *listingPlanCard(const ListingPlan &plan, const ListingAllApps::Open &open, QWidget *parent)
{
    auto *button = new RDCardButton(20, 16, parent);
    button->setObjectName(QStringLiteral("listingPlanCard"));
    button->setToolTip(plainToolTip(QStringLiteral("Open ") + shortAppName(plan.app.name)));
    QObject::connect(button, &QAbstractButton::clicked, button, [open, id = plan.app.id] {
        if (open)
            open(id);
    });
    auto *inner = new QWidget(button);
    auto *column = bareColumn(inner, 16);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    const std::optional<QUrl> icon =
        plan.app.iconUrl && isWebLink(QUrl(*plan.app.iconUrl)) ? std::optional<QUrl>(QUrl(*plan.app.iconUrl)) : std::nullopt;
    row->addWidget(new AppIconView(icon, 40, inner), 0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(allListingText(shortAppName(plan.app.name), 12.5, QFont::DemiBold, RDColor::muted, inner));
    auto *headline = allListingText(plan.angle ? recommendedChangeHeadline(*plan.angle) : QStringLiteral("Not enough signal yet"),
                                    17, QFont::Bold, RDColor::ink, inner, true);
    headline->setObjectName(QStringLiteral("planHeadline"));
    names->addWidget(headline);
    if (plan.angle) {
        if (const auto unchanged = unchangedFieldsLine(*plan.angle))
            names->addWidget(allListingText(*unchanged, 12.5, QFont::Normal, RDColor::secondary, inner, true));
    }
    row->addLayout(names, 1);
    row->addSpacing(8);
    row->addWidget(new RDCardChevron(inner), 0, Qt::AlignVCenter);
    column->addLayout(row);
    if (plan.angle)
        column->addWidget(new ListingChangeBody(*plan.angle, plan.data.scores.value_or(SearchScores{}), false, inner));
    button->contentLayout()->addWidget(inner);
    button->passTextClicks();
    return button;
}

} // namespace

ListingAllApps::ListingAllApps(const std::vector<RecommendationsPart> &parts, Open open, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("listingAllApps"));
    auto *column = bareColumn(this, 16);
    auto *header = new QHBoxLayout;
    header->addWidget(allListingText(QStringLiteral("Listing"), 17, QFont::DemiBold, RDColor::ink, this), 0, Qt::AlignBottom);
    header->addStretch(1);
    auto *caption = allListingText(QStringLiteral("Recommended change for each app"), 11, QFont::Normal, RDColor::muted, this);
    caption->setKeepsIdealWidth(true);
    header->addWidget(caption, 0, Qt::AlignBottom);
    column->addLayout(header);
    for (const ListingPlan &plan : listingPlans(parts)) {
        QWidget *card = listingPlanCard(plan, open, this);
        m_order.append(plan.app.id);
        m_cards.append(card);
        column->addWidget(card);
    }
    QList<const RecommendationsPayload *> payloads;
    for (const RecommendationsPart &part : parts)
        payloads.append(&part.data);
    column->addSpacing(12);
    column->addWidget(new DataSourcesFooter(allAppsSources(payloads, QDateTime::currentDateTimeUtc()), std::nullopt, nullptr, this));
}

} // namespace velmora::recommendations

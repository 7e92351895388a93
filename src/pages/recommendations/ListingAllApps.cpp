/*
 * Builds a column of clickable cards, one per app id, between a header row and a footer naming the
 * data sources. Parts go through listingPlans, which picks each app's angle and sets the order;
 * setParts then fetches or makes the card for each id, feeds it, and hands the ids to m_cards in
 * that order. planCardInside draws a card's inside from its CardInput alone, so what the drawing
 * needs must be in that struct. A click goes through the button to m_open with the app's id.
 */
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
    return listingText(text, size, weight, colour, parent, wrap);
}

QWidget *planCardInside(const TrackedApp &app, const std::optional<RecommendationsPayload::Angle> &angle,
                        const SearchScores &scores, QWidget *parent)
{
    auto *inner = new QWidget(parent);
    auto *column = bareColumn(inner, 16);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    // An icon address that is absent or that isWebLink turns down becomes nullopt, so the icon
    // view is given no URL for it.
    const std::optional<QUrl> icon =
        app.iconUrl && isWebLink(QUrl(*app.iconUrl)) ? std::optional<QUrl>(QUrl(*app.iconUrl)) : std::nullopt;
    row->addWidget(new AppIconView(icon, 40, inner), 0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(allListingText(shortAppName(app.name), 12.5, QFont::DemiBold, RDColor::muted, inner));
    // An app whose payload has no angles still gets a card, with this fixed headline and neither
    // an unchanged line nor a body.
    auto *headline = allListingText(angle ? recommendedChangeHeadline(*angle) : QStringLiteral("Not enough signal yet"),
                                    17, QFont::Bold, RDColor::ink, inner, true);
    headline->setObjectName(QStringLiteral("planHeadline"));
    names->addWidget(headline);
    if (angle) {
        if (const auto unchanged = unchangedFieldsLine(*angle))
            names->addWidget(allListingText(*unchanged, 12.5, QFont::Normal, RDColor::secondary, inner, true));
    }
    row->addLayout(names, 1);
    row->addSpacing(8);
    row->addWidget(new RDCardChevron(inner), 0, Qt::AlignVCenter);
    column->addLayout(row);
    // The body is built with copyable false because the whole card is one button that opens the
    // app's page.
    if (angle)
        column->addWidget(new ListingChangeBody({*angle, scores}, false, inner));
    return inner;
}

} // namespace

ListingAllApps::ListingAllApps(Open open, QWidget *parent) : QWidget(parent), m_open(std::move(open))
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
    // The placer must be set before the first setParts, which creates cards through m_cards. The
    // header is already in the column, and the footer is added below the cards.
    m_cards.setPlacer(boxPlacer(column, 1));
    column->addSpacing(12);
    m_footer = new DataSourcesFooter(nullptr, this);
    column->addWidget(m_footer);
}

// The delegated constructor has set the placer and created m_footer by the time setParts uses
// both.
ListingAllApps::ListingAllApps(const std::vector<RecommendationsPart> &parts, Open open, QWidget *parent)
    : ListingAllApps(std::move(open), parent)
{
    setParts(parts);
}

void ListingAllApps::setParts(const std::vector<RecommendationsPart> &parts)
{
    QStringList keys;
    for (const ListingPlan &plan : listingPlans(parts)) {
        // An id listed twice gets one card, from the plan that sorts first; a second ensure for it
        // would overwrite that card's input.
        if (keys.contains(plan.app.id))
            continue;
        // A card is kept for as long as its app is listed: its focus and hover stay while its inside is
        // drawn again.
        auto *card = m_cards.ensure(plan.app.id, [&] {
            auto *made = new DrawnCardButton<CardInput>(20, 16, this);
            made->setObjectName(QStringLiteral("listingPlan-") + plan.app.id);
            made->button()->setObjectName(QStringLiteral("listingPlanCard"));
            // The id is captured by value because plan is gone once the loop ends, while the
            // button can be clicked much later. An empty m_open makes the click do nothing.
            connect(made->button(), &QAbstractButton::clicked, this, [this, id = plan.app.id] {
                if (m_open)
                    m_open(id);
            });
            return made;
        });
        // Set outside the creating lambda, so a kept card also picks up a changed app name.
        card->button()->setToolTip(plainToolTip(QStringLiteral("Open ") + shortAppName(plan.app.name)));
        // A payload without scores is drawn with an empty SearchScores, since CardInput holds a
        // plain value that can be compared.
        card->setInput({ plan.app, plan.angle, plan.data.scores.value_or(SearchScores {}) },
                       [](const CardInput &in, QWidget *parent) { return planCardInside(in.app, in.angle, in.scores, parent); });
        keys << plan.app.id;
    }
    // The keys are in plan order, so this both orders the cards and lets go of those whose app is
    // no longer listed.
    m_cards.reconcile(keys);
    // The pointers refer into parts and are used just for the call below, so nothing is copied and
    // none is kept.
    QList<const RecommendationsPayload *> payloads;
    for (const RecommendationsPart &part : parts)
        payloads.append(&part.data);
    m_footer->setInput({ allAppsSources(payloads, QDateTime::currentDateTimeUtc()), std::nullopt });
}

QList<QWidget *> ListingAllApps::cards() const
{
    QList<QWidget *> shown;
    for (DrawnCardButton<CardInput> *card : m_cards.widgets())
        shown.append(card->button());
    return shown;
}

} // namespace velmora::recommendations

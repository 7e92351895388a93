#include "pages/recommendations/RecommendationsContent.h"

#include "design/AdaptiveGridLayout.h"
#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/ChipBackground.h"
#include "design/DataSourcesFooter.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/TextLabel.h"
#include "pages/recommendations/DraftPanel.h"
#include "pages/recommendations/ListingChangeBody.h"
#include "pages/recommendations/ListingWording.h"
#include "pages/recommendations/OptionCard.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/QuotedTermText.h"
#include "pages/shared/SmallViews.h"
#include "store/FutureHelpers.h"
#include "store/MainStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace velmora::recommendations {

namespace {

const QString kMetadataView = QStringLiteral("metadata");

TextLabel *contentText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent,
                       bool wrap = false)
{
    return listingText(text, size, weight, colour, parent, wrap);
}

QWidget *listingFixRow(const RecommendationsPayload::Fix &fix, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("fixRow"));
    auto *line = bareRow(row, 12);
    line->setContentsMargins(0, 10, 0, 10);
    line->addWidget(quotedTermText(fix.text, 13, row), 1, Qt::AlignTop);
    line->addSpacing(8);
    CapsuleLabel::Look look;
    look.font = uiFont(11, QFont::Medium);
    look.text = fixTagColour(fix.tag);
    look.fill = fixTagColour(fix.tag);
    look.fillOpacity = 0.14;
    line->addWidget(new CapsuleLabel(fixTagLabel(fix.tag), look, row), 0, Qt::AlignTop);
    return row;
}

// Each angle's key, made unique where two angles share one (a second angle without a phrase, say), so
// every option card has a key of its own.
QStringList optionKeys(const RecommendationsPayload &data)
{
    QStringList keys;
    for (const RecommendationsPayload::Angle &angle : data.angles) {
        const QString key = angleKey(angle);
        QString unique = key;
        for (int n = 2; keys.contains(unique); ++n)
            unique = key + QLatin1Char('\n') + QString::number(n);
        keys.append(unique);
    }
    return keys;
}

} // namespace

RecommendationsContent::RecommendationsContent(MainStore *store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("recommendationsContent"));
    m_column = bareColumn(this, 16);
    // Parts go above this stretch, so spare height stays below the page rather than inside a card.
    m_column->addStretch(1);
}

void RecommendationsContent::setData(const QString &appId, const RecommendationsPayload &data)
{
    if (appId != m_appId) {
        m_appId = appId;
        m_picked.reset();
        m_stale.reset();
        m_staleGeneration.reset();
        ++m_staleSerial; // an answer still on its way was for the app before
    } else if (m_data == data) {
        if (isVisible())
            loadStale();
        return;
    }
    m_data = data;
    rebuild();
    if (isVisible())
        loadStale();
}

void RecommendationsContent::pick(const QString &key)
{
    if (!m_data || !optionKeys(*m_data).contains(key) || m_picked == key)
        return;
    m_picked = key;
    rebuild();
}

qsizetype RecommendationsContent::pickedIndex() const
{
    if (!m_data)
        return 0;
    const qsizetype picked = m_picked ? optionKeys(*m_data).indexOf(*m_picked) : -1;
    return picked >= 0 ? picked : pickedAngleIndex(*m_data, std::nullopt);
}

QList<OptionCard *> RecommendationsContent::optionCards() const
{
    return m_optionCards ? m_optionCards->widgets() : QList<OptionCard *>();
}

void RecommendationsContent::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadStale();
}

void RecommendationsContent::loadStale()
{
    // Nothing to judge without tracked searches: the page shows only its empty state.
    if (!m_store || !m_data || m_data->keywordCount == 0 || m_appId.isEmpty())
        return;
    const qint64 generation = m_store->generation();
    if (m_staleGeneration == generation)
        return;
    m_staleGeneration = generation;
    const quint64 serial = ++m_staleSerial;
    const QString appId = m_appId;
    continueOn(m_store->loadView(appId, kMetadataView), this, [this, serial, appId, generation](const ViewAnswer &answer) {
        if (serial != m_staleSerial || appId != m_appId || !m_store || generation != m_store->generation())
            return;
        // A failed load leaves the notice as it was.
        if (answer.error)
            return;
        auto head = decodeJson<StaleHead>(answer.data);
        std::optional<StaleHead::Stale> stale = head ? head->keywordsStale : std::nullopt;
        if (stale == m_stale)
            return;
        m_stale = std::move(stale);
        rebuild();
    });
}

void RecommendationsContent::rebuild()
{
    // Every part but the options and the draft panel is drawn again. The options keep the card of each
    // angle that stays; the panel stays while its app and angle do, so a draft being written or just
    // written, and the focus in it, survive a new payload or the stale notice arriving. Kept parts are
    // only taken out of the column, never hidden, which would move the focus away.
    for (QWidget *part : std::as_const(m_parts)) {
        if (part == m_draftPanel || part == m_optionsBlock)
            m_column->removeWidget(part);
        else
            retireWidget(part);
    }
    m_parts.clear();
    m_mainCard = nullptr;
    const auto dropOptions = [this] {
        retireWidget(std::exchange(m_optionsBlock, nullptr));
        m_optionCards.reset();
        m_weighed = nullptr;
        m_weighedFor.reset();
    };
    const auto dropDraftPanel = [this] { retireWidget(std::exchange(m_draftPanel, nullptr)); };
    const auto add = [this](QWidget *part) {
        m_column->insertWidget(m_column->count() - 1, part);
        part->show();
        m_parts.append(part);
    };
    if (!m_data) {
        dropOptions();
        dropDraftPanel();
        return;
    }
    const RecommendationsPayload &data = *m_data;
    if (data.keywordCount == 0) {
        dropOptions();
        dropDraftPanel();
        add(new EmptyState(QStringLiteral("Track a few searches first"),
                           QStringLiteral("Suggestions are built from your ranks, Apple's autocomplete and who holds each "
                                          "search. Add searches on Rankings."),
                           QStringLiteral("wand.and.stars"), std::nullopt, this));
        return;
    }
    add(header());
    const qsizetype index = pickedIndex();
    const RecommendationsPayload::Angle *angle = shownAngle(data, index);
    if (!angle) {
        dropOptions();
        dropDraftPanel();
        auto *note = new ChipBackground(16, this);
        note->setObjectName(QStringLiteral("noSignalNote"));
        note->contentLayout()->setContentsMargins(16, 16, 16, 17);
        note->contentLayout()->addWidget(contentText(
            QStringLiteral("Not enough signal for a new title yet. Angles need a few tracked searches that show demand in "
                           "Apple's autocomplete. Track a few more on Rankings and check back tomorrow. The fixes below apply now."),
            12.5, QFont::Normal, RDColor::secondary, note, true));
        add(note);
        if (!data.fixes.isEmpty())
            add(fixesBlock());
    } else {
        m_mainCard = mainCardFor(*angle);
        add(m_mainCard);
        if (m_stale) {
            auto *notice = new InsightCard(InsightKind::bad, QStringLiteral("Stale keywords"), staleHeadline(*m_stale),
                                           staleDetail(*m_stale), this);
            notice->setObjectName(QStringLiteral("staleNotice"));
            add(notice);
        }
        if (!data.fixes.isEmpty())
            add(fixesBlock());
        if (data.angles.size() >= 2) {
            if (!m_optionsBlock)
                m_optionsBlock = optionsBlock();
            updateOptions(index);
            add(m_optionsBlock);
        } else {
            dropOptions();
        }
        const QString key = angleKey(*angle);
        if (!m_draftPanel || m_draftPanel->appId() != m_appId || m_draftPanel->angleKey() != key) {
            dropDraftPanel();
            const auto saved = data.drafts.constFind(key);
            m_draftPanel = new DraftPanel(m_store, m_appId, key,
                                          saved == data.drafts.constEnd() ? std::nullopt : std::optional<SavedDraft>(*saved), this);
        }
        add(m_draftPanel);
    }
    auto *footer = new QWidget(this);
    auto *footerColumn = bareColumn(footer, 0);
    footerColumn->addSpacing(12);
    footerColumn->addWidget(new DataSourcesFooter(pageSources(data, m_stale.has_value(), QDateTime::currentDateTimeUtc()),
                                                  std::nullopt, nullptr, footer));
    add(footer);
}

QWidget *RecommendationsContent::header()
{
    auto *header = new QWidget(this);
    auto *row = bareRow(header, 4);
    row->addWidget(contentText(QStringLiteral("Listing"), 17, QFont::DemiBold, RDColor::ink, header), 0, Qt::AlignBottom);
    row->addStretch(1);
    auto *facts = contentText(headerFacts(*m_data), 11, QFont::Normal, RDColor::muted, header);
    facts->setKeepsIdealWidth(true);
    facts->setObjectName(QStringLiteral("headerFacts"));
    row->addWidget(facts, 0, Qt::AlignBottom);
    row->addWidget(new InfoDot(headerInfo(m_data->keywordCount), false, header), 0, Qt::AlignBottom);
    return header;
}

QWidget *RecommendationsContent::mainCardFor(const RecommendationsPayload::Angle &angle)
{
    auto *card = new Card(20, 16, this);
    card->setObjectName(QStringLiteral("mainCard"));
    card->contentLayout()->setSpacing(16);
    auto *head = new QVBoxLayout;
    head->setSpacing(3);
    head->addWidget(new GrowthLabel(angle.recommended ? QStringLiteral("Recommended") : QStringLiteral("Option"), false, card));
    auto *headline = contentText(recommendedChangeHeadline(angle), 20, QFont::Bold, RDColor::ink, card, true);
    headline->setObjectName(QStringLiteral("changeHeadline"));
    head->addWidget(headline);
    if (const auto unchanged = unchangedFieldsLine(angle))
        head->addWidget(contentText(*unchanged, 13, QFont::Normal, RDColor::secondary, card, true));
    card->contentLayout()->addLayout(head);
    card->contentLayout()->addWidget(new ListingChangeBody(angle, m_data->scores.value_or(SearchScores{}), true, card));
    return card;
}

QWidget *RecommendationsContent::fixesBlock()
{
    auto *block = new QWidget(this);
    block->setObjectName(QStringLiteral("fixesBlock"));
    auto *column = bareColumn(block, 10);
    column->addWidget(new GrowthLabel(QStringLiteral("Also worth fixing"), false, block));
    auto *box = new ChipBackground(16, block);
    box->contentLayout()->setContentsMargins(16, 4, 16, 5);
    for (qsizetype i = 0; i < m_data->fixes.size(); ++i) {
        if (i > 0)
            box->contentLayout()->addWidget(new Hairline(box));
        box->contentLayout()->addWidget(listingFixRow(m_data->fixes.at(i), box));
    }
    column->addWidget(box);
    return block;
}

QWidget *RecommendationsContent::optionsBlock()
{
    auto *block = new QWidget(this);
    block->setObjectName(QStringLiteral("optionsBlock"));
    auto *column = bareColumn(block, 10);
    column->addWidget(new GrowthLabel(QStringLiteral("Options"), false, block));
    auto *gridHolder = new QWidget(block);
    gridHolder->setObjectName(QStringLiteral("optionGrid"));
    m_optionCards.emplace(appendPlacer(new AdaptiveGridLayout(230, 10, 10, gridHolder)));
    column->addWidget(gridHolder);
    return block;
}

void RecommendationsContent::updateOptions(qsizetype pickedIndex)
{
    const QStringList keys = optionKeys(*m_data);
    auto *gridHolder = m_optionsBlock->findChild<QWidget *>(QStringLiteral("optionGrid"));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        const RecommendationsPayload::Angle &angle = m_data->angles.at(i);
        OptionCard *card = m_optionCards->ensure(key, [&] {
            auto *made = new OptionCard(angle, false, gridHolder);
            connect(made, &OptionCard::clicked, this, [this, key] { pick(key); });
            return made;
        });
        card->setAngle(angle);
        card->setPicked(i == pickedIndex);
    }
    m_optionCards->reconcile(keys);

    if (m_weighed && m_weighedFor == m_data->considered)
        return;
    retireWidget(std::exchange(m_weighed, nullptr));
    m_weighedFor = m_data->considered;
    if (!m_data->considered || m_data->considered->isEmpty())
        return;
    auto *weighed = new QWidget(m_optionsBlock);
    weighed->setObjectName(QStringLiteral("alsoWeighed"));
    auto *flow = new FlowLayout(10, weighed);
    auto *label = contentText(QStringLiteral("Also weighed"), 12, QFont::Normal, RDColor::muted, weighed);
    label->setKeepsIdealWidth(true);
    flow->addWidget(label);
    for (const RecommendationsPayload::Considered &considered : *m_data->considered) {
        auto *entry = new QWidget(weighed);
        auto *row = bareRow(entry, 4);
        QLabel *name = quotedTermText(considered.name, 12, entry);
        name->setWordWrap(false);
        row->addWidget(name);
        row->addWidget(new InfoDot(considered.why, false, entry));
        flow->addWidget(entry);
    }
    m_optionsBlock->layout()->addWidget(weighed);
    m_weighed = weighed;
}

} // namespace velmora::recommendations

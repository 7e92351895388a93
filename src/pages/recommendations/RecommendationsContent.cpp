/*
 * Keeps the recommendations of one app on screen and updates them in place. New data, a pick and
 * the answer of the stale check each change a member and then call render(), which notes the keys
 * of the blocks that belong on the page, makes those not there yet, feeds the rest and finally
 * drops what was not noted. The stale check runs only for a visible page, and once per store
 * generation until the app changes. The option cards and the weighed names are kept by key in the
 * same way inside the options block.
 */
#include "pages/recommendations/RecommendationsContent.h"

#include "design/AdaptiveGridLayout.h"
#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/ChipBackground.h"
#include "design/DataSourcesFooter.h"
#include "design/DistinctKey.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/TextLabel.h"
#include "pages/recommendations/DraftPanel.h"
#include "pages/recommendations/ListingBlocks.h"
#include "pages/recommendations/ListingChangeBody.h"
#include "pages/recommendations/ListingWording.h"
#include "pages/recommendations/OptionCard.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/QuotedTermText.h"
#include "pages/shared/SmallViews.h"
#include "store/FutureHelpers.h"
#include "store/MainStore.h"

#include <QHBoxLayout>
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

} // namespace

// One name the service weighed and left out, with why behind its dot.
class WeighedEntry final : public QWidget
{
public:
    WeighedEntry(const QString &name, const QString &why, QWidget *parent) : QWidget(parent), m_why(new InfoDot(why, false, this))
    {
        auto *row = bareRow(this, 4);
        // A long name wraps in a narrow row, rather than widening it past the page.
        row->addWidget(quotedTermText(name, 12, this));
        row->addWidget(m_why);
    }

    void setWhy(const QString &why) { m_why->setInfoText(why); }

private:
    InfoDot *m_why;
};

RecommendationsContent::RecommendationsContent(MainStore *store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("recommendationsContent"));
    m_column = bareColumn(this, 16);
    // Parts go above this stretch, so spare height stays below the page rather than inside a card.
    m_column->addStretch(1);
    m_blocks.setPlacer(boxPlacer(m_column));
}

// Another app clears the pick and the stale state before rendering, and it renders even when both
// payloads are equal, since the draft panel depends on the app. Equal data for the same app skips
// the render but still asks for the stale check, because the store may have reached a new
// generation. Changed data renders at once with the stale notice known so far.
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
    render();
    if (isVisible())
        loadStale();
}

// A key that is not among the current options, or that is already picked, does nothing. The pick
// is held by key rather than by position, so it survives a payload that lists the angles in
// another order.
void RecommendationsContent::pick(const QString &key)
{
    if (!m_data || !optionKeys(*m_data).contains(key) || m_picked == key)
        return;
    m_picked = key;
    render();
}

// Finds where the picked key stands now. With keys A, B, C and B picked the index is 1; if the
// next payload lists B, A it becomes 0. If B is missing, the recommended angle or the first one is
// used, but the pick itself is kept and counts again should B return.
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

QWidget *RecommendationsContent::mainCard() const
{
    return m_blocks.find(QStringLiteral("mainCard"));
}

void RecommendationsContent::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Data set while the page was hidden has not been checked yet; for a generation already asked
    // about, this returns at once.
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
    // Noted before the load starts, so further calls in the same generation do not start a second
    // one while the first is on its way. It stays noted when the load fails, so that generation is
    // not asked about again for this app.
    m_staleGeneration = generation;
    const quint64 serial = ++m_staleSerial;
    const QString appId = m_appId;
    continueOn(m_store->loadView(appId, kMetadataView), this, [this, serial, appId, generation](const ViewAnswer &answer) {
        // An answer counts only if nothing has overtaken it. If a load starts as serial 3 in
        // generation 7 and the page asks again in generation 8 as serial 4, the answer to 3 is
        // dropped. The generation is compared too because the store can move on before the page
        // asks again.
        if (serial != m_staleSerial || appId != m_appId || !m_store || generation != m_store->generation())
            return;
        // A failed load leaves the notice as it was.
        if (answer.error)
            return;
        auto head = decodeJson<StaleHead>(answer.data);
        // Unlike a failed load, an answer that does not decode or carries no stale part counts as
        // not stale and takes the notice down.
        std::optional<StaleHead::Stale> stale = head ? head->keywordsStale : std::nullopt;
        if (stale == m_stale)
            return;
        m_stale = std::move(stale);
        render();
    });
}

void RecommendationsContent::render()
{
    // Every block is made once for its key and fed again: the header, the main card, the stale notice,
    // the fixes and the footer change in place, the options keep the card of each angle that stays, and
    // the draft panel stays while its app and angle do, so a draft being written or just written, and the
    // focus in it, survive a new payload or the stale notice arriving.
    QStringList keys;
    // Notes the key as wanted and returns its widget in the type that make returns, so callers can
    // feed a new block and a kept one alike. The cast is not checked at run time: a key must stand
    // for the same widget type in every pass.
    const auto block = [this, &keys](const QString &key, auto make) {
        keys << key;
        return static_cast<decltype(make())>(m_blocks.ensure(key, [&]() -> QWidget * { return make(); }));
    };
    if (!m_data) {
        m_blocks.reconcile(keys);
        return;
    }
    const RecommendationsPayload &data = *m_data;
    if (data.keywordCount == 0) {
        block(QStringLiteral("empty"), [this] {
            return new EmptyState(QStringLiteral("Track a few searches first"),
                                  QStringLiteral("Suggestions are built from your ranks, Apple's autocomplete and who holds each "
                                                 "search. Add searches on Rankings."),
                                  QStringLiteral("wand.and.stars"), std::nullopt, this);
        });
        m_blocks.reconcile(keys);
        return;
    }
    const ListingHeader::Input header{headerFacts(data), headerInfo(data.keywordCount)};
    block(QStringLiteral("header"), [&] { return new ListingHeader(header, this); })->setInput(header);
    const qsizetype index = pickedIndex();
    const RecommendationsPayload::Angle *angle = shownAngle(data, index);
    // No angle means the payload has none, since an index outside the list falls back to the
    // first. The main card, stale notice, options and draft panel are then left out, while the
    // fixes and the footer still follow.
    if (!angle) {
        block(QStringLiteral("noSignal"), [this] {
            auto *note = new ChipBackground(16, this);
            note->setObjectName(QStringLiteral("noSignalNote"));
            note->contentLayout()->setContentsMargins(16, 16, 16, 17);
            note->contentLayout()->addWidget(contentText(
                QStringLiteral("Not enough signal for a new title yet. Angles need a few tracked searches that show demand in "
                               "Apple's autocomplete. Track a few more on Rankings and check back tomorrow. The fixes below apply now."),
                12.5, QFont::Normal, RDColor::secondary, note, true));
            return note;
        });
    } else {
        const ListingMainCard::Input main{*angle, data.scores.value_or(SearchScores{})};
        block(QStringLiteral("mainCard"), [&] {
            auto *card = new ListingMainCard(main, this);
            card->setObjectName(QStringLiteral("mainCard"));
            return card;
        })->setInput(main);
        if (m_stale) {
            const InsightCard::Input notice{InsightKind::bad, QStringLiteral("Stale keywords"), staleHeadline(*m_stale), staleDetail(*m_stale)};
            block(QStringLiteral("staleNotice"), [&] {
                auto *card = new InsightCard(notice, this);
                card->setObjectName(QStringLiteral("staleNotice"));
                return card;
            })->setInput(notice);
        }
    }
    if (!data.fixes.isEmpty())
        block(QStringLiteral("fixes"), [&] { return new ListingFixes(data.fixes, this); })->setInput(data.fixes);
    // A single angle leaves nothing to choose, so the block appears from two on; the weighed names
    // sit inside it and go with it.
    if (angle && data.angles.size() >= 2) {
        if (!m_optionsBlock)
            m_optionsBlock = optionsBlock();
        // The block has to be made by now, as the cards are placed in its grid. It is kept in a
        // member and not made through the helper above, so its key is noted by hand.
        updateOptions(index);
        keys << QStringLiteral("options");
        m_blocks.ensure(QStringLiteral("options"), [this] { return m_optionsBlock; });
    }
    if (angle) {
        // The line breaks keep the two parts of the key apart: app 1 with angle 23 and app 12 with
        // angle 3 would otherwise share a panel.
        const QString key = angleKey(*angle);
        // A panel belongs to one app and angle: another one gets a panel of its own.
        m_draftPanel = block(QStringLiteral("draft\n") + m_appId + QLatin1Char('\n') + key, [&] {
            // The saved draft is read only when the panel is made. A later payload with another
            // draft for the same angle does not reach the panel, so text being written in it is
            // not replaced.
            const auto saved = data.drafts.constFind(key);
            return new DraftPanel(m_store, m_appId, key, saved == data.drafts.constEnd() ? std::nullopt : std::optional<SavedDraft>(*saved),
                                  this);
        });
    } else {
        m_draftPanel = nullptr;
    }
    const DataSourcesFooter::Input footer{pageSources(data, m_stale.has_value(), QDateTime::currentDateTimeUtc()), std::nullopt};
    // The block under this key is the padded holder, not the footer itself, so the footer is
    // looked up inside it before it is fed.
    block(QStringLiteral("footer"), [&] { return topPadded(new DataSourcesFooter(footer.items, footer.updated, nullptr), 12, this); })
        ->findChild<DataSourcesFooter *>()
        ->setInput(footer);
    m_blocks.reconcile(keys);
    // The cards and weighed names are children of the options block, so once it has left the page
    // their holders are cleared as well; the next pass that needs options then builds the block
    // from the start.
    if (!m_blocks.find(QStringLiteral("options"))) {
        m_optionsBlock = nullptr;
        m_optionCards.reset();
        m_weighed = nullptr;
        m_weighedEntries.reset();
    }
}

// Makes the heading and an empty grid; updateOptions() fills it and finds it by the object name
// set here, so the two names must match.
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

// Needs m_data set and the options block made. Keys and angles are walked by the same index, so
// optionKeys() must give one key per angle in the same order.
void RecommendationsContent::updateOptions(qsizetype pickedIndex)
{
    const QStringList keys = optionKeys(*m_data);
    auto *gridHolder = m_optionsBlock->findChild<QWidget *>(QStringLiteral("optionGrid"));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        const RecommendationsPayload::Angle &angle = m_data->angles.at(i);
        OptionCard *card = m_optionCards->ensure(key, [&] {
            auto *made = new OptionCard(angle, false, gridHolder);
            // The click carries a copy of the key, not the position, so a kept card still picks
            // its own angle after the list is reordered.
            connect(made, &OptionCard::clicked, this, [this, key] { pick(key); });
            return made;
        });
        card->setAngle(angle);
        // Every card is told on each pass, which clears the border of the card picked before; a
        // card whose state is unchanged ignores it.
        card->setPicked(i == pickedIndex);
    }
    m_optionCards->reconcile(keys);

    showWeighed();
}

void RecommendationsContent::showWeighed()
{
    const QList<RecommendationsPayload::Considered> considered = m_data->considered.value_or(QList<RecommendationsPayload::Considered>());
    // The area is made the first time there is a name to show. After that it is kept and only
    // hidden when the list is empty, so the label and the flow are not built twice.
    if (!m_weighed) {
        if (considered.isEmpty())
            return;
        m_weighed = new QWidget(m_optionsBlock);
        m_weighed->setObjectName(QStringLiteral("alsoWeighed"));
        auto *flow = new FlowLayout(10, m_weighed);
        auto *label = contentText(QStringLiteral("Also weighed"), 12, QFont::Normal, RDColor::muted, m_weighed);
        label->setKeepsIdealWidth(true);
        // Added before the entries get their placer, so the label stands first and the names
        // follow it.
        flow->addWidget(label);
        m_weighedEntries.emplace(appendPlacer(flow));
        m_optionsBlock->layout()->addWidget(m_weighed);
    }
    // Each name keeps its entry, so an explanation open on screen stays open while the options refresh.
    DistinctKeys keys;
    for (const RecommendationsPayload::Considered &entry : considered) {
        const QString key = keys.take(entry.name);
        // The key comes from the name, so a kept entry already shows the right one and only its
        // explanation is fed again.
        m_weighedEntries->ensure(key, [&] { return new WeighedEntry(entry.name, entry.why, m_weighed); })->setWhy(entry.why);
    }
    m_weighedEntries->reconcile(keys.list());
    m_weighed->setVisible(!considered.isEmpty());
}

} // namespace velmora::recommendations

/*
 * Turns one search's deep dive data into a page of cards. Free functions reduce the data to plain
 * values (a headline, tiles, word chips), and the widget feeds those and the chart's input to its
 * child cards. New data, whether a dive or extras, runs showFacts, showInsights and
 * refreshCompared in that order, because showInsights settles which icon row refreshCompared then
 * marks. Putting an app on the chart or taking it off changes m_compared and runs refreshCompared
 * alone. That list is touched by nothing else here, so the choice outlives new data.
 */
#include "pages/keywords/DeepDiveContent.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CrossFade.h"
#include "design/DayText.h"
#include "design/InsightCard.h"
#include "design/MotionCurve.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/keywords/DeepDiveChart.h"
#include "pages/keywords/DeepDiveFacts.h"
#include "pages/keywords/DeepDiveInsights.h"
#include "pages/keywords/DeepDiveRankCard.h"
#include "pages/keywords/DeepDiveTopTenCard.h"
#include "pages/keywords/TopTenByDay.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::keywords {

QString deepDiveRankLabel(const std::optional<qint64> &rank, qint64 rankFloor)
{
    // The QString around each arm gives both the same type; with Qt's string builder switched on,
    // each sum would have a type of its own and the conditional would not compile.
    return rank ? QString(QStringLiteral("#") + plainIntegerText(*rank)) : QString(plainIntegerText(rankFloor) + QLatin1Char('+'));
}

namespace {

// Prefix ties go to the shorter one as read: an emoji or another letter outside the basic plane counts once.
qsizetype prefixCodePoints(const QString &text)
{
    // The string's own size counts UTF-16 units: an "a" followed by an emoji beyond the basic
    // plane is 3 there but 2 here.
    return text.toUcs4().size();
}

// Asks for a comparison day in facts.then. The same words end both the sentence and the change
// text, so the two cannot name different days.
QString deepDiveThenLabel(const DeepDive::Facts &facts)
{
    return facts.weekAgo ? QStringLiteral("a week ago") : QString(QStringLiteral("on ") + dayText(facts.then));
}

} // namespace

DeepDiveHeadline deepDiveHeadline(const DeepDive &dive, const DeepDive::Facts &facts, const QDate &today)
{
    DeepDiveHeadline h;
    h.ranked = facts.rank.has_value();
    h.figure = facts.rank ? QString(QStringLiteral("#") + plainIntegerText(*facts.rank)) : QString(QStringLiteral("Not in the top ") + plainIntegerText(dive.rankFloor));
    h.sentence = shortAppName(dive.app.name) + QStringLiteral("'s rank ") + relativeDayLabel(facts.latest, today);
    // Without a day to compare with, the sentence stops after the latest day's label and h.change
    // stays empty, which hides the change label.
    if (facts.then) {
        h.sentence += QStringLiteral(", from ") + deepDiveRankLabel(facts.thenRank, dive.rankFloor) + QLatin1Char(' ') + deepDiveThenLabel(facts);
        // An unranked day counts one below the floor; the arithmetic stops at the ends of 64 bits.
        const qint64 below = saturatedSum(dive.rankFloor, 1);
        // Then minus now, as a smaller rank is better and a climb should come out positive. With a
        // floor of 200, going from unranked to #12 is 201 - 12 = 189 places up, and unranked on
        // both days is 0.
        const qint64 change = saturatedDifference(facts.thenRank.value_or(below), facts.rank.value_or(below));
        const QString label = deepDiveThenLabel(facts);
        // The second value sets the tone: true for a climb, false for a fall, none for no change.
        // A fall's size is worked out unsigned, since negating the lowest 64-bit number would
        // overflow; -5 still comes out as 5.
        if (change > 0)
            h.change = ChangeResult { text::up + QLatin1Char(' ') + plainIntegerText(change) + QStringLiteral(" vs ") + label, true };
        else if (change < 0)
            h.change = ChangeResult { text::down + QLatin1Char(' ') + QString::number(static_cast<quint64>(0) - static_cast<quint64>(change))
                                          + QStringLiteral(" vs ") + label,
                                      false };
        else
            h.change = ChangeResult { QStringLiteral("No change vs ") + label, std::nullopt };
    }
    if (facts.top10Since)
        h.top10Since = QStringLiteral("in the top 10 since ") + dayText(facts.top10Since);
    return h;
}

QList<ListingWordChip> listingWordChips(const QString &term, const QSet<QString> &listingWords)
{
    QList<ListingWordChip> chips;
    // Runs of spaces give no blank chips, while a word typed twice gets two chips.
    for (const QString &word : term.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The set holds folded words, so the lookup has to fold in the same way; the chip itself
        // keeps the word as it was typed.
        const bool in = listingWords.contains(foldedListingWord(word));
        chips.append({ word, in,
                       QStringLiteral("\u201C") + word + (in ? QStringLiteral("\u201D is in your title, subtitle or keywords") : QStringLiteral("\u201D is not in your listing")) });
    }
    return chips;
}

std::optional<DeepDiveExtras::Suggestion> bestSuggestion(const QList<DeepDiveExtras::Suggestion> &suggestions, const QString &country)
{
    // Stays empty when no entry is of the country. Among entries at positions 3 "ab", 1 "abcd" and
    // 1 "abc", the last wins: position decides first, then prefix length. Both comparisons are
    // strict, so of two full equals the earlier one stays.
    std::optional<DeepDiveExtras::Suggestion> best;
    for (const DeepDiveExtras::Suggestion &s : suggestions) {
        if (s.country.compare(country, Qt::CaseInsensitive) != 0)
            continue;
        if (!best || s.position < best->position || (s.position == best->position && prefixCodePoints(s.prefix) < prefixCodePoints(best->prefix)))
            best = s;
    }
    return best;
}

std::vector<DeepDiveTile> deepDiveTiles(const DeepDive &dive, const DeepDive::Facts &facts, const DeepDiveExtras &extras, const QDate &today)
{
    std::vector<DeepDiveTile> tiles;
    if (facts.best && facts.bestOn) {
        QString note = dayText(facts.bestOn);
        // Only a string long enough to hold a whole yyyy-MM-dd day is compared with the clock; a
        // shorter one keeps the dayText wording.
        if (facts.bestOn->size() >= 10) {
            const QString head = facts.bestOn->left(10);
            // Days written year first sort as text in calendar order. The >= also takes in a day
            // ahead of the local date: with today at 2024-03-05, a best on 2024-03-06 reads
            // "today" and one on 2024-03-04 reads "yesterday".
            if (head >= today.toString(QStringLiteral("yyyy-MM-dd")))
                note = QStringLiteral("today");
            else if (head == today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")))
                note = QStringLiteral("yesterday");
        }
        tiles.push_back({ QStringLiteral("Best"), QStringLiteral("#") + plainIntegerText(*facts.best), note, {} });
    }
    // Added without a condition, so a count of zero is shown as well.
    tiles.push_back({ QStringLiteral("In the top 10"),
                      plainIntegerText(facts.daysInTop10) + (facts.daysInTop10 == 1 ? QStringLiteral(" day") : QStringLiteral(" days")),
                      QStringLiteral("of ") + plainIntegerText(facts.checked), {} });
    // An unknown listing leaves the tile out; chips made from an empty set would claim that no
    // word is in the listing.
    if (extras.listingWords)
        tiles.push_back({ QStringLiteral("In your listing"), QString(), QString(), listingWordChips(dive.keyword.term, *extras.listingWords) });
    if (const std::optional<DeepDiveExtras::Suggestion> best = bestSuggestion(extras.autocomplete, dive.keyword.country))
        tiles.push_back({ QStringLiteral("Autocomplete"), QStringLiteral("#") + plainIntegerText(best->position),
                          QStringLiteral("for \u201C") + best->prefix + QStringLiteral("\u201D"), {} });
    return tiles;
}

// Only the two cards that are needed from the start are made here. The facts and the insights join
// the column later, when there is something to tell, above and below these cards; the closing
// stretch takes the spare height.
DeepDiveContent::DeepDiveContent(const DeepDive &dive, const DeepDiveExtras &extras, const QDate &today, QWidget *parent)
    : QWidget(parent)
    , m_dive(dive)
    , m_extras(extras)
    , m_today(today)
{
    setObjectName(QStringLiteral("deepDiveContent"));
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(16);
    m_rankCard = new DeepDiveRankCard(this);
    m_topTen = new DeepDiveTopTenCard(this);
    m_stack->addWidget(m_rankCard);
    m_stack->addWidget(m_topTen);
    m_stack->addStretch(1);
    connect(m_rankCard, &DeepDiveRankCard::removeRequested, this, &DeepDiveContent::toggleCompared);
    connect(m_topTen, &DeepDiveTopTenCard::toggleRequested, this, &DeepDiveContent::toggleCompared);
    showFacts();
    showInsights();
    refreshCompared();
}

// The day is stored along with the dive because a later setExtras words its labels with it.
// Nothing is compared first: even an equal dive may read differently on a new day.
void DeepDiveContent::setDive(const DeepDive &dive, const QDate &today)
{
    m_dive = dive;
    m_today = today;
    showFacts();
    showInsights();
    refreshCompared();
}

void DeepDiveContent::setExtras(const DeepDiveExtras &extras)
{
    // Equal extras would rebuild the same values, so the cards are left alone.
    if (extras == m_extras)
        return;
    m_extras = extras;
    showFacts();
    showInsights();
    refreshCompared();
}

void DeepDiveContent::toggleCompared(qint64 appStoreId)
{
    m_compared = toggledCompared(m_compared, appStoreId);
    // Whatever shows the compared apps follows the one spring: the chart glides and the legend's
    // chips slide on their own; the tops of the days and the icons above you fade from how they
    // looked before.
    const QList<QPointer<QWidget>> blocks { m_topTen->gridViewport(), m_aboveIcons.data() };
    // The old looks have to be captured before refreshCompared changes the widgets. Each keeps its
    // block's index, which pairs them again in the loop below; the icon row's entry is null while
    // no icons are shown.
    QList<CrossFadeShot> before;
    for (const QPointer<QWidget> &block : blocks)
        before.append(crossFadeCapture(block));
    refreshCompared();
    if (std::all_of(before.cbegin(), before.cend(), [](const CrossFadeShot &look) { return look.isNull(); }))
        return; // hidden, or motion reduced
    const MotionCurve spring = pageSpring();
    for (qsizetype i = 0; i < blocks.size(); ++i)
        crossFadeFrom(blocks.at(i), before.at(i), spring);
}

void DeepDiveContent::showFacts()
{
    const std::optional<DeepDive::Facts> facts = m_dive.facts();
    if (!facts) {
        // The block is hidden and kept, so a later dive with facts fills the same widget.
        if (m_facts)
            m_facts->hide();
        return;
    }
    if (!m_facts) {
        m_facts = new DeepDiveFacts(this);
        m_stack->insertWidget(0, m_facts);
    }
    m_facts->setInput({ deepDiveHeadline(m_dive, *facts, m_today), deepDiveTiles(m_dive, *facts, m_extras, m_today) });
    m_facts->show();
}

// Rebuilds both insights from the stored dive and extras. It also resets m_aboveIcons, so
// refreshCompared has to run afterwards to mark the compared apps in the new row.
void DeepDiveContent::showInsights()
{
    const std::optional<AboveYou> above = deepDiveAboveYou(m_dive, m_today);
    const std::optional<WhatMovedIt> moved = deepDiveWhatMovedIt(m_dive, m_extras);
    // The row is made the first time either insight has something to say and is reused from then
    // on.
    if ((above || moved) && !m_insights) {
        m_insights = new QWidget(this);
        m_insights->setObjectName(QStringLiteral("deepDiveInsights"));
        AdaptiveGridLayout *row = makeInsightRow();
        m_insights->setLayout(row);
        row->setContentsMargins(0, 0, 0, 0);
        m_insightCards.setPlacer(appendPlacer(row));
        // The place is looked up from the top-ten card, since the facts block may or may not have
        // been inserted at the head of the column.
        m_stack->insertWidget(m_stack->indexOf(m_topTen) + 1, m_insights);
    }
    QStringList keys;
    // Cleared first, so that when nobody is above any more, neither refreshCompared nor a
    // cross-fade picks up the icons of an earlier pass.
    m_aboveIcons = nullptr;
    if (above) {
        const InsightCard::Input input { above->ids.isEmpty() ? InsightKind::good : InsightKind::neutral, QStringLiteral("Who is above you"),
                                         above->headline, above->detail };
        InsightCard *card = m_insightCards.ensure(QStringLiteral("above"), [&] {
            auto *made = new InsightCard(input, m_insights);
            made->setObjectName(QStringLiteral("deepDiveAboveYou"));
            auto *icons = new ComparedIconRow({}, made);
            connect(icons, &ComparedIconRow::toggleRequested, this, &DeepDiveContent::toggleCompared);
            made->contentLayout()->addWidget(icons);
            return made;
        });
        // Runs for a card just built and for a kept one alike, so a kept card does not go on
        // showing old text.
        card->setInput(input);
        QList<ComparedIconRow::Item> items;
        for (const qint64 id : above->ids)
            items.append({ id, deepDiveIconUrl(m_dive, id), deepDiveAppName(m_dive, id) });
        // The icon row is created inside the builder above, so it is found through the card, which
        // also works on passes where the builder does not run.
        auto *icons = card->findChild<ComparedIconRow *>();
        icons->setItems(items);
        icons->setVisible(!items.isEmpty());
        if (!items.isEmpty())
            m_aboveIcons = icons;
        keys.append(QStringLiteral("above"));
    }
    if (moved) {
        const InsightCard::Input input { moved->climbed ? InsightKind::good : InsightKind::bad, QStringLiteral("What moved it"), moved->headline,
                                         moved->cause };
        m_insightCards
            .ensure(QStringLiteral("moved"), [&] {
                auto *made = new InsightCard(input, m_insights);
                made->setObjectName(QStringLiteral("deepDiveWhatMovedIt"));
                return made;
            })
            ->setInput(input);
        keys.append(QStringLiteral("moved"));
    }
    // The keys name the insights of this pass; with neither, the list is empty and the whole row
    // is hidden below.
    m_insightCards.reconcile(keys);
    if (m_insights)
        m_insights->setVisible(!keys.isEmpty());
}

// The one way m_compared reaches the screen: the chart's lines, the top-ten grid with its tooltip,
// and the icons above you when some are shown.
void DeepDiveContent::refreshCompared()
{
    m_rankCard->setInput(m_dive, deepDiveChartInput(m_dive, m_extras, m_compared));
    m_topTen->setLayoutData(toptenbyday::layout(m_dive, m_compared, m_today), toptenbyday::gridToolTip(m_compared));
    if (m_aboveIcons)
        m_aboveIcons->setCompared(m_compared);
}

} // namespace velmora::keywords

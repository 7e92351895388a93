#include "pages/keywords/DeepDiveContent.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Card.h"
#include "design/CrossFade.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/MotionCurve.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/RankSummaries.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/keywords/DeepDiveChart.h"
#include "pages/keywords/DeepDiveInsights.h"
#include "pages/keywords/DeepDiveRankCard.h"
#include "pages/keywords/DeepDiveTopTenCard.h"
#include "pages/keywords/TopTenByDay.h"
#include "platform/Saturating.h"
#include "store/TextFormats.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmora::keywords {

QString deepDiveRankLabel(const std::optional<qint64> &rank, qint64 rankFloor)
{
    return rank ? QString(QStringLiteral("#") + plainIntegerText(*rank)) : QString(plainIntegerText(rankFloor) + QLatin1Char('+'));
}

namespace {

// Prefix ties go to the shorter one as read: an emoji or another letter outside the basic plane counts once.
qsizetype prefixCodePoints(const QString &text)
{
    return text.toUcs4().size();
}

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
    if (facts.then) {
        h.sentence += QStringLiteral(", from ") + deepDiveRankLabel(facts.thenRank, dive.rankFloor) + QLatin1Char(' ') + deepDiveThenLabel(facts);
        // An unranked day counts one below the floor; the arithmetic stops at the ends of 64 bits.
        const qint64 below = saturatedSum(dive.rankFloor, 1);
        const qint64 change = saturatedDifference(facts.thenRank.value_or(below), facts.rank.value_or(below));
        const QString label = deepDiveThenLabel(facts);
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
    for (const QString &word : term.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool in = listingWords.contains(foldedListingWord(word));
        chips.append({ word, in,
                       QStringLiteral("\u201C") + word + (in ? QStringLiteral("\u201D is in your title, subtitle or keywords") : QStringLiteral("\u201D is not in your listing")) });
    }
    return chips;
}

std::optional<DeepDiveExtras::Suggestion> bestSuggestion(const QList<DeepDiveExtras::Suggestion> &suggestions, const QString &country)
{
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
        if (facts.bestOn->size() >= 10) {
            const QString head = facts.bestOn->left(10);
            if (head >= today.toString(QStringLiteral("yyyy-MM-dd")))
                note = QStringLiteral("today");
            else if (head == today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")))
                note = QStringLiteral("yesterday");
        }
        tiles.push_back({ QStringLiteral("Best"), QStringLiteral("#") + plainIntegerText(*facts.best), note, {} });
    }
    tiles.push_back({ QStringLiteral("In the top 10"),
                      plainIntegerText(facts.daysInTop10) + (facts.daysInTop10 == 1 ? QStringLiteral(" day") : QStringLiteral(" days")),
                      QStringLiteral("of ") + plainIntegerText(facts.checked), {} });
    if (extras.listingWords)
        tiles.push_back({ QStringLiteral("In your listing"), QString(), QString(), listingWordChips(dive.keyword.term, *extras.listingWords) });
    if (const std::optional<DeepDiveExtras::Suggestion> best = bestSuggestion(extras.autocomplete, dive.keyword.country))
        tiles.push_back({ QStringLiteral("Autocomplete"), QStringLiteral("#") + plainIntegerText(best->position),
                          QStringLiteral("for \u201C") + best->prefix + QStringLiteral("\u201D"), {} });
    return tiles;
}

namespace {

// A word of the search with a check or a cross after it.
class ListingWordView final : public QWidget
{
public:
    ListingWordView(const ListingWordChip &chip, QWidget *parent) : QWidget(parent), m_chip(chip)
    {
        setObjectName(QStringLiteral("listingWord"));
        setToolTip(plainToolTip(chip.toolTip));
        const QFontMetricsF metrics(uiFont(13.5, QFont::DemiBold));
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(chip.word))) + 3 + 12, int(std::ceil(metrics.height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(uiFont(13.5, QFont::DemiBold));
        painter.setPen(RDColor::ink.color());
        const double textWidth = width() - 15;
        painter.drawText(QRectF(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, m_chip.word);
        drawSymbol(painter, m_chip.inListing ? QStringLiteral("checkmark") : QStringLiteral("xmark"), QRectF(textWidth + 3, 0, 12, height()), 11,
                   (m_chip.inListing ? RDColor::good : RDColor::bad).color());
    }

private:
    ListingWordChip m_chip;
};

QWidget *deepDiveTileCard(const DeepDiveTile &tile, QWidget *parent)
{
    auto *card = new Card(14, 16, parent);
    card->setObjectName(QStringLiteral("deepDiveTile"));
    card->contentLayout()->setSpacing(4);
    card->contentLayout()->addWidget(new TextLabel(tile.title, uiFont(12), RDColor::secondary, card));
    auto *row = new QHBoxLayout;
    if (!tile.words.isEmpty()) {
        row->setContentsMargins(0, 2, 0, 0);
        row->setSpacing(10);
        for (const ListingWordChip &chip : tile.words)
            row->addWidget(new ListingWordView(chip, card));
        row->addStretch(1);
    } else {
        row->setSpacing(6);
        auto *value = new TextLabel(tile.value, uiFont(24, QFont::DemiBold, 0.0, true), RDColor::ink, card);
        value->setKeepsIdealWidth(true);
        row->addWidget(value, 0, Qt::AlignBaseline);
        row->addWidget(new TextLabel(tile.note, uiFont(12), RDColor::muted, card), 1, Qt::AlignBaseline);
    }
    card->contentLayout()->addLayout(row);
    return card;
}

QWidget *deepDiveHeadlineBlock(const DeepDiveHeadline &headline, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    auto *figure = new TextLabel(headline.figure, uiFont(headline.ranked ? 56 : 34, QFont::Bold, -1.2, true), RDColor::ink, block);
    figure->setKeepsIdealWidth(true);
    figure->setObjectName(QStringLiteral("deepDiveFigure"));
    lines->addWidget(figure);
    auto *sentence = new TextLabel(headline.sentence, uiFont(15), RDColor::secondary, block);
    sentence->setObjectName(QStringLiteral("deepDiveSentence"));
    lines->addWidget(sentence);
    auto *change = new QHBoxLayout;
    change->setContentsMargins(0, 4, 0, 0);
    change->setSpacing(8);
    const QFont changeFont = uiFont(13, QFont::Medium, 0.0, true);
    if (headline.change) {
        auto *text = new TextLabel(headline.change->text, changeFont, toneDynamicColor(headline.change->good), block);
        text->setKeepsIdealWidth(true);
        change->addWidget(text);
    }
    if (headline.top10Since) {
        if (headline.change)
            change->addWidget(new TextLabel(QStringLiteral("·"), changeFont, RDColor::muted, block));
        auto *since = new TextLabel(*headline.top10Since, changeFont, RDColor::secondary, block);
        since->setKeepsIdealWidth(true);
        change->addWidget(since);
    }
    change->addStretch(1);
    lines->addLayout(change);
    return block;
}

// Swaps a rebuilt section in at the old one's place; the old one may be the sender of the click that
// got us here, so it goes once the event is over.
QWidget *deepDiveReplace(QVBoxLayout *stack, QWidget *old, QWidget *fresh, int index)
{
    if (old) {
        stack->removeWidget(old);
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    if (fresh)
        stack->insertWidget(index, fresh);
    return fresh;
}

} // namespace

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
    rebuildFacts();
    rebuildInsights();
    refreshCompared();
}

void DeepDiveContent::setDive(const DeepDive &dive)
{
    m_dive = dive;
    rebuildFacts();
    rebuildInsights();
    refreshCompared();
}

void DeepDiveContent::setExtras(const DeepDiveExtras &extras)
{
    if (extras == m_extras)
        return;
    m_extras = extras;
    rebuildFacts();
    rebuildInsights();
    refreshCompared();
}

void DeepDiveContent::toggleCompared(qint64 appStoreId)
{
    m_compared = toggledCompared(m_compared, appStoreId);
    // Whatever shows the compared apps follows the one spring: the chart glides and the legend's
    // chips slide on their own; the tops of the days and the icons above you fade from how they
    // looked before.
    const QList<QPointer<QWidget>> blocks { m_topTen->gridViewport(), m_aboveIcons };
    QList<QPixmap> before;
    for (const QPointer<QWidget> &block : blocks)
        before.append(crossFadeCapture(block));
    refreshCompared();
    if (std::all_of(before.cbegin(), before.cend(), [](const QPixmap &look) { return look.isNull(); }))
        return; // hidden, or motion reduced
    const MotionCurve spring = pageSpring();
    for (qsizetype i = 0; i < blocks.size(); ++i)
        crossFadeFrom(blocks.at(i), before.at(i), spring);
}

void DeepDiveContent::rebuildFacts()
{
    QWidget *facts = nullptr;
    if (const std::optional<DeepDive::Facts> f = m_dive.facts()) {
        facts = new QWidget(this);
        facts->setObjectName(QStringLiteral("deepDiveFacts"));
        auto *column = new QVBoxLayout(facts);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(deepDiveHeadlineBlock(deepDiveHeadline(m_dive, *f, m_today), facts));
        auto *tiles = new QHBoxLayout;
        tiles->setSpacing(12);
        for (const DeepDiveTile &tile : deepDiveTiles(m_dive, *f, m_extras, m_today))
            tiles->addWidget(deepDiveTileCard(tile, facts), 1, Qt::AlignTop);
        column->addLayout(tiles);
    }
    m_facts = deepDiveReplace(m_stack, m_facts, facts, 0);
}

void DeepDiveContent::rebuildInsights()
{
    const std::optional<AboveYou> above = deepDiveAboveYou(m_dive, m_today);
    const std::optional<WhatMovedIt> moved = deepDiveWhatMovedIt(m_dive, m_extras);
    QWidget *insights = nullptr;
    m_aboveIcons = nullptr;
    if (above || moved) {
        insights = new QWidget(this);
        insights->setObjectName(QStringLiteral("deepDiveInsights"));
        QHBoxLayout *row = makeInsightRow();
        insights->setLayout(row);
        row->setContentsMargins(0, 0, 0, 0);
        if (above) {
            auto *card = new InsightCard(above->ids.isEmpty() ? InsightKind::good : InsightKind::neutral, QStringLiteral("Who is above you"), above->headline,
                                         above->detail, insights);
            card->setObjectName(QStringLiteral("deepDiveAboveYou"));
            if (!above->ids.isEmpty()) {
                QList<ComparedIconRow::Item> items;
                for (const qint64 id : above->ids)
                    items.append({ id, deepDiveIconUrl(m_dive, id), deepDiveAppName(m_dive, id) });
                m_aboveIcons = new ComparedIconRow(items, card);
                connect(m_aboveIcons, &ComparedIconRow::toggleRequested, this, &DeepDiveContent::toggleCompared);
                card->contentLayout()->addWidget(m_aboveIcons);
            }
            row->addWidget(card, 1);
        }
        if (moved) {
            auto *card = new InsightCard(moved->climbed ? InsightKind::good : InsightKind::bad, QStringLiteral("What moved it"), moved->headline, moved->cause,
                                         insights);
            card->setObjectName(QStringLiteral("deepDiveWhatMovedIt"));
            row->addWidget(card, 1);
        }
    }
    m_insights = deepDiveReplace(m_stack, m_insights, insights, m_stack->indexOf(m_topTen) + 1);
}

void DeepDiveContent::refreshCompared()
{
    m_rankCard->setInput(m_dive, deepDiveChartInput(m_dive, m_extras, m_compared));
    m_topTen->setLayoutData(toptenbyday::layout(m_dive, m_compared, m_today), toptenbyday::gridToolTip(m_compared));
    if (m_aboveIcons)
        m_aboveIcons->setCompared(m_compared);
}

} // namespace velmora::keywords

#include "pages/keywords/DeepDiveContent.h"

#include "design/AppIdentity.h"
#include "design/Card.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "store/TextFormats.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::keywords {

QString deepDiveRankLabel(const std::optional<qint64> &rank, qint64 rankFloor)
{
    return rank ? QString(QStringLiteral("#") + plainIntegerText(*rank)) : QString(plainIntegerText(rankFloor) + QLatin1Char('+'));
}

namespace {

QString deepDiveThenLabel(const DeepDive::Facts &facts)
{
    return facts.weekAgo ? QStringLiteral("a week ago") : QString(QStringLiteral("on ") + formatDayShort(facts.then));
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
        h.top10Since = QStringLiteral("in the top 10 since ") + formatDayShort(facts.top10Since);
    return h;
}

std::vector<DeepDiveTile> deepDiveTiles(const DeepDive::Facts &facts, const QDate &today)
{
    std::vector<DeepDiveTile> tiles;
    if (facts.best && facts.bestOn) {
        QString note = formatDayShort(facts.bestOn);
        if (facts.bestOn->size() >= 10) {
            const QString head = facts.bestOn->left(10);
            if (head >= today.toString(QStringLiteral("yyyy-MM-dd")))
                note = QStringLiteral("today");
            else if (head == today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")))
                note = QStringLiteral("yesterday");
        }
        tiles.push_back({ QStringLiteral("Best"), QStringLiteral("#") + plainIntegerText(*facts.best), note });
    }
    tiles.push_back({ QStringLiteral("In the top 10"),
                      plainIntegerText(facts.daysInTop10) + (facts.daysInTop10 == 1 ? QStringLiteral(" day") : QStringLiteral(" days")),
                      QStringLiteral("of ") + plainIntegerText(facts.checked) });
    return tiles;
}

DeepDiveContent::DeepDiveContent(const DeepDive &dive, const QDate &today, QWidget *parent) : QWidget(parent)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    const std::optional<DeepDive::Facts> facts = dive.facts();
    if (facts) {
        const DeepDiveHeadline headline = deepDiveHeadline(dive, *facts, today);
        auto *block = new QWidget(this);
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
        stack->addWidget(block);

        auto *tiles = new QHBoxLayout;
        tiles->setSpacing(12);
        for (const DeepDiveTile &tile : deepDiveTiles(*facts, today)) {
            auto *card = new Card(14, 16, this);
            card->contentLayout()->setSpacing(4);
            card->contentLayout()->addWidget(new TextLabel(tile.title, uiFont(12), RDColor::secondary, card));
            auto *row = new QHBoxLayout;
            row->setSpacing(6);
            auto *value = new TextLabel(tile.value, uiFont(24, QFont::DemiBold, 0.0, true), RDColor::ink, card);
            value->setKeepsIdealWidth(true);
            row->addWidget(value, 0, Qt::AlignBaseline);
            row->addWidget(new TextLabel(tile.note, uiFont(12), RDColor::muted, card), 1, Qt::AlignBaseline);
            card->contentLayout()->addLayout(row);
            tiles->addWidget(card, 1);
        }
        stack->addLayout(tiles);
    }
    stack->addStretch(1);
}

} // namespace velmora::keywords

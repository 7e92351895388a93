/*
 * Builds the card that tells which searches climbed or slipped and why, and refreshes it from one
 * input value. An input equal to the last is dropped; otherwise the title, the moves and the
 * reasons are fed in turn. The moves area holds either the chart, made when first needed, or a
 * sentence, and the reasons come from a builder function handed to their block.
 */
#include "pages/appoverview/WhatMovedBlock.h"

#include "design/Card.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/Palette.h"
#include "design/TextLabel.h"
#include "pages/appoverview/OverviewHairline.h"
#include "pages/shared/overview/AppOverviewTexts.h"
#include "pages/shared/ranks/RankMovesChart.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::appoverview {

using overview::AppOverviewData;
using ranks::RankMovesChart;
using overview::movesByTerm;
namespace rankmoves = ranks::rankmoves;
using overview::termParts;

namespace {

// The reasons, one tagged sentence per direction, under a divider; nothing without reasons.
QWidget *whyRows(const AppMovesInput &input)
{
    if (!input.why)
        return nullptr;
    const QList<std::pair<QString, const QList<AppOverviewData::Cause> *>> lists {
        { QStringLiteral("WHY UP"), &input.why->up }, { QStringLiteral("WHY DOWN"), &input.why->down }, { QStringLiteral("WHY"), &input.why->other }
    };
    const auto moves = movesByTerm(input.moves);
    QWidget *rows = nullptr;
    QVBoxLayout *layout = nullptr;
    for (const auto &[label, causes] : lists) {
        if (causes->isEmpty())
            continue;
        // The container and its hairline are made at the first list that has causes, so a brief
        // with three empty lists gives null and no lone divider.
        if (!rows) {
            rows = new QWidget;
            layout = new QVBoxLayout(rows);
            layout->setContentsMargins(0, 12, 0, 0);
            layout->setSpacing(0);
            layout->addWidget(new OverviewHairline);
            layout->addSpacing(12);
        }
        // All causes of one direction share one row: two causes give one tag, their insights
        // joined by a space and their searches pooled for termParts.
        QStringList sentences;
        QStringList searches;
        for (const auto &cause : *causes) {
            sentences << cause.insight;
            searches << cause.searches;
        }
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *tag = new TextLabel(label, uiFont(11, QFont::Bold, 0.8), RDColor::muted);
        tag->setKeepsIdealWidth(true);
        // Aligned to the top, so the tag stays level with the first line when the sentence is
        // taller.
        row->addWidget(tag, 0, Qt::AlignTop);
        MarkupLabel *sentence = TermText::painted(termParts(sentences.join(QLatin1Char(' ')), searches, moves), false, 13, QFont::Normal);
        row->addWidget(sentence, 1);
        layout->addLayout(row);
    }
    return rows;
}

} // namespace

WhatMovedBlock::WhatMovedBlock(QWidget *openRankings, QWidget *parent)
    : QWidget(parent)
    , m_title(new DrawnBlock<QString>(
          [](const QString &headline) { return new RDSectionTitle(QStringLiteral("What moved"), headline); }))
    , m_moves(new QWidget)
    , m_empty(new TextLabel(QString(), uiFont(13), RDColor::secondary))
    , m_why(new DrawnBlock<AppMovesInput>(whyRows))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_title);
    auto *card = new Card(16, 16);
    auto *moves = new QVBoxLayout(m_moves);
    moves->setContentsMargins(0, 0, 0, 0);
    m_empty->setLines(TextLabel::Lines::wrap);
    moves->addWidget(m_empty);
    card->contentLayout()->addWidget(m_moves);
    card->contentLayout()->addWidget(m_why);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    // The layout takes the caller's widget into the card, so from here on it is owned by this
    // block's widget tree.
    bottom->addWidget(openRankings);
    card->contentLayout()->addSpacing(10);
    card->contentLayout()->addLayout(bottom);
    layout->addWidget(card);
}

void WhatMovedBlock::setInput(const AppMovesInput &input)
{
    if (m_input && *m_input == input)
        return;
    m_input = input;
    m_title->setInput(input.moves.headline);
    // Only these two lists decide; a headline alone does not bring up the chart.
    const bool hasMoves = !input.moves.climbing.isEmpty() || !input.moves.slipping.isEmpty();
    if (hasMoves) {
        const rankmoves::MoveLists lists = rankmoves::MoveLists::of(input.moves);
        if (m_chart) {
            m_chart->setLists(lists);
        } else {
            // Goes into the same layout as m_empty, which stays there and is merely hidden, so
            // chart and sentence take the same place.
            m_chart = new RankMovesChart(lists);
            m_chart->setObjectName(QStringLiteral("rankMoves"));
            m_moves->layout()->addWidget(m_chart);
        }
    } else {
        retireWidget(m_chart);
        // Cleared at once, so the next input with moves builds a new chart instead of feeding the
        // retired one.
        m_chart = nullptr;
        m_empty->setText(input.emptyText);
    }
    m_empty->setVisible(!hasMoves);
    // Takes the whole input, since the reasons also need the moves to match searches with their
    // rank changes.
    m_why->setInput(input);
}

} // namespace velmora::appoverview

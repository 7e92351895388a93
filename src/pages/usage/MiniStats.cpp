/*
 * Lays the headline's figures out as tiles and later rewrites their texts in place. The
 * constructor builds one tile per entry of miniStats and keeps its three labels in m_figures;
 * setInput asks miniStats again and matches the entries to the labels by index, so the order of
 * the entries has to stay the same from one headline to the next.
 */
#include "pages/usage/MiniStats.h"

#include "design/AdaptiveGridLayout.h"
#include "design/Card.h"
#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "pages/usage/UsageModel.h"

#include <QHBoxLayout>

namespace velmora::usage {

namespace {

// A tile's label, figure and note stay whole from this width.
constexpr int kTileWidth = 180;

} // namespace

MiniStats::MiniStats(const UsageHeadline &headline, QWidget *parent)
    : QWidget(parent)
    , m_headline(headline)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Card(4, 16, this);
    outer->addWidget(card);
    // Three tiles a line, two or one where a tile would get narrower than its figures need.
    auto *grid = new AdaptiveGridLayout(kTileWidth, 0, 0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setTileRows(true);
    const std::vector<MiniStat> stats = miniStats(headline);
    for (std::size_t i = 0; i < stats.size(); ++i) {
        auto *tile = new QWidget(card);
        // A small minimum of its own lets the grid, rather than the length of the labels, decide
        // how narrow a tile may get.
        tile->setMinimumWidth(10);
        auto *column = new QVBoxLayout(tile);
        column->setContentsMargins(14, 10, 14, 10);
        column->setSpacing(2);
        Figure figure;
        figure.label = new TextLabel(stats[i].label, uiFont(12), RDColor::secondary, tile);
        column->addWidget(figure.label);
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        figure.value = new TextLabel(stats[i].value, uiFont(16, QFont::DemiBold, 0, true), RDColor::ink, tile);
        // The figure keeps its full width, and the note beside it, added with stretch 1, takes
        // what is left.
        figure.value->setKeepsIdealWidth(true);
        row->addWidget(figure.value, 0, Qt::AlignBaseline);
        figure.note = new TextLabel(stats[i].note, uiFont(11), RDColor::muted, tile);
        row->addWidget(figure.note, 1, Qt::AlignBaseline);
        column->addLayout(row);
        grid->addWidget(tile);
        m_figures.push_back(figure);
    }
    card->contentLayout()->addLayout(grid);
}

void MiniStats::setInput(const UsageHeadline &headline)
{
    if (headline == m_headline)
        return;
    m_headline = headline;
    const std::vector<MiniStat> stats = miniStats(headline);
    // Bounded by both lists: entries beyond the tiles made at construction are not shown, and
    // tiles beyond the entries keep their last texts.
    for (std::size_t i = 0; i < stats.size() && i < m_figures.size(); ++i) {
        m_figures[i].label->setText(stats[i].label);
        m_figures[i].value->setText(stats[i].value);
        m_figures[i].note->setText(stats[i].note);
    }
}

} // namespace velmora::usage

/*
 * Lays out the demand dots and the difficulty word for a score that is read once, in the
 * constructor.
 */
#include "pages/shared/search/SearchScoreBadge.h"

#include "pages/shared/search/DemandDots.h"
#include "pages/shared/search/DifficultyTag.h"

#include <QHBoxLayout>

namespace velmora::search {

namespace {
constexpr qreal badgeTagSize = 11.5;
}

SearchScoreBadge::SearchScoreBadge(const std::optional<SearchScore> &score, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A blank badge gets no layout and no children, so dots() and tag() stay null. Past this
    // return the score has a value.
    if (drawsNothing(score)) {
        setFixedSize(0, 0);
        setVisible(false);
        return;
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The dots are made even when only the difficulty is known; they then show the unknown state.
    m_dots = new DemandDots(score->demand, this);
    row->addWidget(m_dots, 0, Qt::AlignVCenter);
    if (score->difficulty) {
        m_tag = new DifficultyTag(score->difficulty, badgeTagSize, this);
        row->addWidget(m_tag, 0, Qt::AlignVCenter);
    }
}

bool SearchScoreBadge::drawsNothing(const std::optional<SearchScore> &score)
{
    return !score || (!score->demand && !score->difficulty);
}

} // namespace velmora::search

#pragma once

#include "design/CacheBudgets.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace velmora {

// The heights of wrapped texts at a width, shared by every label that wraps: pages made again measure
// the same sentences, and laying out a sentence costs far more than finding it (a flag's glyph is a
// colour bitmap decoded on each layout). Bounded by the bytes its texts take: past `budget` the heights
// start over. GUI thread only.
class WrappedHeights final
{
public:
    explicit WrappedHeights(qsizetype budget = cacheBudget::kWrappedHeights) : m_budget(budget) {}

    static WrappedHeights &shared();

    // The height of `text` wrapped at `width` in `font`, worked out by `measure` the first time. `text`
    // holds whatever else decides the lines (a label's styled runs, say), and `variant` tells apart
    // the ways one text may be laid out (a cap on its lines).
    int of(const QString &text, const QFont &font, int width, int variant, const std::function<int()> &measure);

private:
    qsizetype m_budget;
    qsizetype m_bytes = 0;
    // Few fonts are in use at once; they are told apart by comparison, which costs less than a key.
    std::vector<std::pair<QFont, QHash<std::pair<QString, qint64>, int>>> m_byFont;
};

} // namespace velmora

#pragma once

#include "design/CacheBudgets.h"

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <utility>
#include <vector>

class QPainter;

namespace velmora {

// One-line texts shaped once and drawn many times: a painted grid or chart that draws the same few
// hundred texts (ranks, counts, terms) keeps their glyph runs here instead of laying each out again on
// every paint. Draws where QPainter::drawText into a rectangle with the same alignment would, to a pixel (glyph
// positions are rounded on another path). Bounded by the bytes its texts and their shaped glyphs take:
// past `budget` the cache starts over. GUI thread only.
class StaticLines final
{
public:
    explicit StaticLines(qsizetype budget = cacheBudget::kStaticLines) : m_budget(budget) {}

    // The one cache that painted pieces share, so that a page made again finds its texts shaped.
    static StaticLines &shared();

    // The text's advance in the font.
    qreal advance(const QString &text, const QFont &font);
    // Draws the text in `rect` with a horizontal and a vertical alignment, in the pen's colour and `font`.
    // Nothing is clipped or elided: the caller measures first and gives it text that fits. Both measure
    // and draw the text as boundedText cuts it.
    void draw(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text, const QFont &font);

    // What the kept texts weigh, as counted against the budget.
    qsizetype bytes() const { return m_bytes; }

private:
    struct Shaped
    {
        // Laid out on the first draw: most texts that are measured (labels sizing themselves) are drawn
        // by other means or never.
        QStaticText line;
        bool prepared = false;
        qreal advance = 0;
    };
    Shaped &shaped(const QString &text, const QFont &font);
    void startOver();

    qsizetype m_budget;
    qsizetype m_bytes = 0;
    // Few fonts are in use at once; they are told apart by comparison, which costs less than a key.
    std::vector<std::pair<QFont, QHash<QString, Shaped>>> m_byFont;
};

} // namespace velmora

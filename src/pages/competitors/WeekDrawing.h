#pragma once

#include "pages/competitors/OverviewRivals.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QPainter;

namespace velmora::competitors {

// Where the parts of a week summary lie (null rectangles for parts it does not show).
struct WeekParts
{
    QRect badge; // "Shipped v… on …"
    QRect quiet; // "No shared searches this week"
    QRect bar;
    QRect line; // "Ahead of you on N of M shared searches"
    std::vector<QRect> chips;
};

// The week against one competitor: its release badge, the shared-search bar and line (or the quiet
// line), and up to two pass chips each way. Texts are measured once when made; `layout` places the
// parts at a width and cuts the texts to them, so painting many of them stays cheap. The role cards
// and the "Also tracked" grid both draw their weeks with it.
class WeekDrawing final
{
public:
    WeekDrawing() = default;
    explicit WeekDrawing(const OverviewRivals::Rival &week);

    const OverviewRivals::Rival &week() const { return m_week; }
    // The same at every width: no part wraps.
    int height() const;
    void layout(const QRect &rect);
    const WeekParts &parts() const { return m_parts; }
    void paint(QPainter &painter) const;
    // The hover help at a point, empty where there is none.
    QString toolTipAt(const QPoint &pos) const;
    // What it says, a line a part: the badge, the shared-search line, then each chip's term.
    QStringList lines() const;

private:
    struct Chip
    {
        QString term;
        bool up = false;
        QString help;
        int natural = 0; // the chip's width for its whole term
        QString shown; // the term as it fits the chip's laid-out width
    };

    OverviewRivals::Rival m_week;
    QString m_shipped;
    int m_shippedWidth = 0;
    QString m_shownShipped;
    // "Ahead of you on N of M shared searches" in three runs (the count bold).
    std::array<QString, 3> m_ahead;
    std::array<int, 3> m_aheadWidths {};
    std::vector<Chip> m_chips;
    WeekParts m_parts;
};

} // namespace velmora::competitors

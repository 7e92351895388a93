/*
 * Turns an optional rank into text plus a colour and weight, and paints the result in a small
 * right-aligned widget. The two free functions hold the rules, and the stat table's list of best
 * searches uses them too. The widget keeps only their results, so a new rank has to replace text
 * and style together before the next repaint.
 */
#include "pages/keywords/RankText.h"

#include "design/Fonts.h"
#include "design/TextFormat.h"

#include <QFontMetrics>
#include <QPainter>

namespace velmora::keywords {

RankStyle rankStyle(const std::optional<std::int64_t> &rank)
{
    // The empty case comes first because the tests below dereference the optional. Bounds are
    // inclusive and tested best first: 3 is still semibold, 4 is not, 50 is ink and 51 secondary.
    if (!rank)
        return { RDColor::muted, QFont::Normal };
    if (*rank <= 3)
        return { RDColor::accent, QFont::DemiBold };
    if (*rank <= 10)
        return { RDColor::accent, QFont::Normal };
    if (*rank <= 50)
        return { RDColor::ink, QFont::Normal };
    return { RDColor::secondary, QFont::Normal };
}

QString rankTextString(const std::optional<std::int64_t> &rank, bool hash, const QString &empty)
{
    if (!rank)
        return empty;
    return (hash ? QStringLiteral("#") : QString()) + plainIntegerText(*rank);
}

RankText::RankText(const std::optional<std::int64_t> &rank, bool hash, const QString &empty, qreal size, QWidget *parent)
    : QWidget(parent)
    , m_hash(hash)
    , m_empty(empty)
    , m_text(rankTextString(rank, hash, empty))
    , m_style(rankStyle(rank))
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void RankText::setRank(const std::optional<std::int64_t> &rank)
{
    const QString text = rankTextString(rank, m_hash, m_empty);
    const RankStyle style = rankStyle(rank);
    if (text == m_text && style.colour == m_style.colour && style.weight == m_style.weight)
        return;
    m_text = text;
    m_style = style;
    // The size hint depends on both text and weight, so the parent layout has to ask for it again.
    updateGeometry();
    update();
}

QFont RankText::font() const
{
    return uiFont(m_size, m_style.weight, 0.0, true);
}

QSize RankText::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(m_text), metrics.height() };
}

void RankText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_style.colour.color());
    painter.drawText(rect(), int(m_alignment), m_text);
}

} // namespace velmora::keywords

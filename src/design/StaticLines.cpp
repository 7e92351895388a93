/*
 * Keeps one-line texts measured and shaped between paints, grouped by font and then by text.
 * Measuring and drawing both go through shaped(), which finds or makes the entry; the glyphs are
 * laid out and counted only at the first draw. An addition that would pass the budget empties the
 * whole cache first, so a reference from shaped() must not be held across another call.
 */
#include "design/StaticLines.h"

#include "design/PlainText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace velmora {

StaticLines &StaticLines::shared()
{
    static StaticLines lines;
    return lines;
}

StaticLines::Shaped &StaticLines::shaped(const QString &whole, const QFont &font)
{
    // The cut text is the key, so long texts that are cut to the same stretch share an entry.
    const QString text = boundedText(whole);
    auto fontIt = std::find_if(m_byFont.begin(), m_byFont.end(), [&](const auto &entry) { return entry.first == font; });
    if (fontIt != m_byFont.end()) {
        const auto found = fontIt->second.find(text);
        if (found != fontIt->second.end())
            return *found;
    }
    const qsizetype bytes = cacheBudget::textBytes(text) + qsizetype(sizeof(Shaped));
    // A text heavier than the whole budget is still kept, alone, after the cache is emptied.
    if (m_bytes + bytes > m_budget) {
        startOver();
        // Emptying the vector invalidated the iterator; end() leads on to a new group for the
        // font.
        fontIt = m_byFont.end();
    }
    if (fontIt == m_byFont.end()) {
        m_byFont.emplace_back(font, QHash<QString, Shaped>());
        fontIt = std::prev(m_byFont.end());
    }
    Shaped entry { QStaticText(text), false, QFontMetricsF(font).horizontalAdvance(oneLineForm(text)) };
    entry.line.setTextFormat(Qt::PlainText);
    m_bytes += bytes;
    return *fontIt->second.insert(text, entry);
}

void StaticLines::startOver()
{
    m_byFont.clear();
    m_bytes = 0;
}

namespace {

// A laid-out line keeps a glyph and its position per character and a few runs.
qsizetype shapedLineBytes(const QString &text)
{
    // A text of 20 characters counts as 20 * 16 + 128 = 448 bytes.
    return text.size() * 16 + 128;
}

} // namespace

qreal StaticLines::advance(const QString &text, const QFont &font)
{
    return shaped(text, font).advance;
}

void StaticLines::draw(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return;
    // Placed as drawText places a line: by its glyphs' extent, trailing blanks left out.
    Shaped *entry = &shaped(text, font);
    if (!entry->prepared) {
        // The laid-out glyphs count as well; where they would not fit, the cache starts over with this text.
        const qsizetype glyphs = shapedLineBytes(boundedText(text));
        if (m_bytes + glyphs > m_budget) {
            startOver();
            // Starting over destroyed the entry this pointed to, so it is made again before use.
            entry = &shaped(text, font);
        }
        entry->line.prepare(QTransform(), font);
        entry->prepared = true;
        m_bytes += glyphs;
    }
    const QStaticText &line = entry->line;
    const QSizeF size = line.size();
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() - size.width();
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - size.width()) / 2;
    qreal y = rect.top();
    if (alignment & Qt::AlignBottom)
        y = rect.bottom() - size.height();
    else if (alignment & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - size.height()) / 2;
    painter.setFont(font);
    painter.drawStaticText(QPointF(x, y), line);
}

} // namespace velmora

#include "design/PlainText.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace velmora {

QString plainToolTip(const QString &whole)
{
    const QString text = boundedText(whole);
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaped text alone would read as plain text again and show its entities; the paragraph keeps it rich,
    // and pre-wrap keeps its line breaks and runs of spaces as a plain tooltip would.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString plainButtonText(const QString &text)
{
    return boundedText(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

namespace {

// The text whole when it has at most `points` code points, else cut there (back to the start of the
// character the cut falls in) with an ellipsis after it.
QString cutText(const QString &text, qsizetype points)
{
    // A code point takes one or two UTF-16 units, so a text no longer than the bound in units is within it.
    if (text.size() <= points)
        return text;
    qsizetype cut = 0;
    for (qsizetype counted = 0; counted < points && cut < text.size(); ++counted)
        cut += text.at(cut).isHighSurrogate() && cut + 1 < text.size() && text.at(cut + 1).isLowSurrogate() ? 2 : 1;
    if (cut >= text.size())
        return text;
    // Where the character the cut falls in begins. Only the text up to the code point after the cut
    // decides that, so the finder reads that much and not the rest of a megabyte.
    const qsizetype next = cut + (text.at(cut).isHighSurrogate() && cut + 1 < text.size() ? 2 : 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, QStringView(text).left(next));
    finder.setPosition(cut);
    if (!finder.isAtBoundary()) {
        const qsizetype start = finder.toPreviousBoundary();
        // A single character longer than the bound (a letter under thousands of marks) is cut inside
        // it rather than dropped whole.
        if (start > 0)
            cut = start;
    }
    return text.left(cut) + QChar(0x2026);
}

qsizetype pointsForWidth(qreal width)
{
    return qsizetype(std::clamp<qreal>(std::ceil(width), 0, qreal(kLongestShownText))) + 1;
}

} // namespace

QString boundedText(const QString &text)
{
    return cutText(text, kLongestShownText);
}

QString elidedLine(const QFontMetricsF &metrics, const QString &text, qreal width)
{
    return metrics.elidedText(cutText(text, pointsForWidth(width)), Qt::ElideRight, width);
}

QString elidedLine(const QFontMetrics &metrics, const QString &text, int width)
{
    return metrics.elidedText(cutText(text, pointsForWidth(width)), Qt::ElideRight, width);
}

} // namespace velmora

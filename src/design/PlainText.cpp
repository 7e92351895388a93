#include "design/PlainText.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QWidget>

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

void setNameAndTip(QWidget *control, const QString &text)
{
    control->setToolTip(plainToolTip(text));
    control->setAccessibleName(boundedText(text));
}

QString plainButtonText(const QString &text)
{
    return boundedText(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString plainWindowTitle(const QString &text)
{
    return boundedText(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

namespace {

// How much of a bound one code point takes: one, or `pictograph` for a symbol, dingbat, emoji or flag.
qsizetype pointCost(char32_t point, qsizetype pictograph)
{
    const bool drawnFromColourFont = (point >= 0x2190 && point <= 0x2BFF) || (point >= 0x1F000 && point <= 0x1FAFF);
    return drawnFromColourFont ? pictograph : 1;
}

// The code point that starts at `at` and the UTF-16 units it takes (a lone surrogate is one of its own).
std::pair<char32_t, qsizetype> pointAt(QStringView text, qsizetype at)
{
    const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
    return { pair ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1)) : char32_t(text.at(at).unicode()), pair ? 2 : 1 };
}

// The text whole when its code points cost at most `budget` (each `pointCost` with `pictograph`), else
// cut where the budget runs out (back to the start of the character the cut falls in) with an ellipsis
// after it.
QString cutText(const QString &text, qsizetype budget, qsizetype pictograph)
{
    // A code point takes one or two UTF-16 units and costs at most `pictograph`, so a text that short is
    // within the budget.
    if (text.size() * pictograph <= budget)
        return text;
    qsizetype cut = 0;
    for (qsizetype spent = 0; cut < text.size();) {
        const auto [point, units] = pointAt(text, cut);
        spent += pointCost(point, pictograph);
        if (spent > budget)
            break;
        cut += units;
    }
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
    return cutText(text, kLongestShownText, kPictographCost);
}

qsizetype shownTextCost(QStringView text)
{
    qsizetype cost = 0;
    for (qsizetype at = 0; at < text.size();) {
        const auto [point, units] = pointAt(text, at);
        cost += pointCost(point, kPictographCost);
        at += units;
    }
    return cost;
}

QString oneLineForm(const QString &text)
{
    const auto isBreak = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    };
    if (std::none_of(text.cbegin(), text.cend(), isBreak))
        return text;
    QString line = text;
    std::replace_if(line.begin(), line.end(), isBreak, QChar(u' '));
    return line;
}

QString elidedLine(const QFontMetricsF &metrics, const QString &text, qreal width)
{
    return metrics.elidedText(cutText(text, pointsForWidth(width), 1), Qt::ElideRight, width);
}

QString elidedLine(const QFontMetrics &metrics, const QString &text, int width)
{
    return metrics.elidedText(cutText(text, pointsForWidth(width), 1), Qt::ElideRight, width);
}

} // namespace velmora

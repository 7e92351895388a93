/*
 * Draws several text runs, each with its own weight and colour, as one wrapped paragraph. setRuns
 * bounds the text and stores it. Measuring and painting both join the stored runs, turn them into
 * format ranges and wrap them with the same helper, so the height given to a layout matches the
 * lines drawn later. Heights are looked up first in the widget's own two entries, then in a shared
 * store keyed by the text and its weights.
 */
#include "design/RunsLabel.h"

#include "design/PlainText.h"
#include "design/StaticLines.h"
#include "design/WrappedHeights.h"

#include <cmath>

#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextLayout>

namespace velmora {
namespace {

// Lays the runs out at a width; formats are built only when painting needs colours.
qreal layRuns(QTextLayout &layout, int width, Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width of zero or less is laid out as 1, so a label that has no size yet still gets a
        // height.
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

QList<QTextLayout::FormatRange> runFormats(const std::vector<RunsLabel::Run> &runs, bool withColours)
{
    // Ranges are offsets into the joined text, so the runs must be joined in this order with
    // nothing between them. Runs of 7 and 2 characters give the ranges 0 to 7 and 7 to 9.
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const RunsLabel::Run &run : runs) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = int(run.text.size());
        range.format.setFontWeight(run.weight);
        if (withColours)
            range.format.setForeground(run.colour.color());
        formats.append(range);
        start += range.length;
    }
    return formats;
}

// The runs as they are laid out: their joined text no longer than boundedText leaves it, the runs past
// the cut gone and the one it falls in cut there with the ellipsis.
std::vector<RunsLabel::Run> boundedRuns(std::vector<RunsLabel::Run> runs)
{
    // Stops adding as soon as the limit is passed; the exact cost of a longer text is not needed.
    qsizetype cost = 0;
    for (const RunsLabel::Run &run : runs) {
        cost += shownTextCost(run.text);
        if (cost > kLongestShownText)
            break;
    }
    if (cost <= kLongestShownText)
        return runs;
    qsizetype total = 0;
    for (const RunsLabel::Run &run : runs)
        total += run.text.size();
    QString joined;
    joined.reserve(total);
    for (const RunsLabel::Run &run : runs)
        joined += run.text;
    const qsizetype keep = boundedText(joined).size() - 1; // without its ellipsis
    std::vector<RunsLabel::Run> kept;
    qsizetype at = 0;
    for (RunsLabel::Run &run : runs) {
        // With keep at 7 and runs of 5 and 4 characters, the first passes whole and the second
        // keeps 2 characters plus the ellipsis. A run that ends exactly at the cut takes the
        // ellipsis itself, hence >=.
        if (at + run.text.size() >= keep) {
            run.text = run.text.left(keep - at) + QChar(0x2026);
            kept.push_back(std::move(run));
            break;
        }
        at += run.text.size();
        kept.push_back(std::move(run));
    }
    return kept;
}

} // namespace

RunsLabel::RunsLabel(const QFont &font, QWidget *parent)
    : QWidget(parent), m_font(font)
{
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void RunsLabel::setRuns(std::vector<Run> runs)
{
    // Bounded before the comparison because m_runs holds bounded runs; an overlong text set twice
    // would otherwise look changed each time.
    runs = boundedRuns(std::move(runs));
    if (runs == m_runs)
        return;
    m_runs = std::move(runs);
    m_hintWidth.reset();
    m_heights = {};
    setAccessibleName(text());
    updateGeometry();
    update();
}

void RunsLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    // The hint's width does not depend on the alignment, so only the heights are dropped.
    m_heights = {};
    update();
}

QString RunsLabel::text() const
{
    QString joined;
    for (const Run &run : m_runs)
        joined += run.text;
    return joined;
}

QSize RunsLabel::sizeHint() const
{
    // The hint stops at 480: an advance of 300.2 gives 302, while one of 900 gives 480 and a
    // height of several lines.
    if (!m_hintWidth) {
        QFont bold = m_font;
        bold.setWeight(QFont::DemiBold);
        // Bolder runs are a little wider; measuring all of it bold keeps the one-line hint from wrapping.
        m_hintWidth = qMin(qRound(StaticLines::shared().advance(text(), bold)) + 2, 480);
    }
    return QSize(*m_hintWidth, heightForWidth(*m_hintWidth));
}

QSize RunsLabel::minimumSizeHint() const
{
    const QFontMetrics fm(m_font);
    return QSize(fm.averageCharWidth() * 4, fm.height());
}

int RunsLabel::heightForWidth(int width) const
{
    if (m_runs.empty())
        return QFontMetrics(m_font).height();
    for (const std::optional<std::pair<int, int>> &known : m_heights) {
        if (known && known->first == width)
            return known->second;
    }
    const QString joined = text();
    // The lines depend on the text and where its weights change, so both make the shared key.
    QString key = joined;
    // Runs "ab", "c" and "a", "bc" join to the same text but may wrap differently; the run lengths
    // in the key tell them apart.
    key += QChar(0x1F);
    for (const Run &run : m_runs)
        key += QString::number(run.text.size()) + QLatin1Char(':') + QString::number(int(run.weight)) + QLatin1Char(';');
    const int height = WrappedHeights::shared().of(key, m_font, width, -1, [&] {
        QTextLayout layout(joined, m_font);
        layout.setFormats(runFormats(m_runs, false));
        // Rounded up so that a fraction of a pixel does not clip the last line, and never less
        // than one line.
        return qMax(QFontMetrics(m_font).height(), int(std::ceil(layRuns(layout, width, m_alignment))));
    });
    // The newest answer goes first and the former first moves second: widths 300, 200 and 250 in
    // turn leave 250 and 200.
    m_heights = { std::pair(width, height), m_heights.front() };
    return height;
}

void RunsLabel::paintEvent(QPaintEvent *)
{
    if (m_runs.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Colours do not move the lines, so this wraps as heightForWidth measured it for the same
    // width.
    QTextLayout layout(text(), m_font);
    layout.setFormats(runFormats(m_runs, true));
    layRuns(layout, width(), m_alignment);
    layout.draw(&painter, QPointF(0, 0));
}

} // namespace velmora

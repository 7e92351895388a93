/*
 * Draws the card that sets daily downloads from search, as bars, against the number of searches in
 * the top 10, as a line read on the right axis. SearchRanksModel::of derives the scales, the
 * line's runs and the releases from a view; layoutLabels places the text for the current size, and
 * paintEvent draws from both. The model's days and segments are read by the index of the view's
 * points, so the three must stay in step. Mouse moves only set the hovered day, which the next
 * paint looks up among the model's days.
 */
#include "pages/downloads/SearchVsRanks.h"

#include "design/DayText.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/TextFormat.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"
#include "design/chart/DateMarks.h"
#include "pages/downloads/ChartLegendItem.h"
#include "pages/downloads/DownloadsModel.h"
#include "pages/shared/DownloadsDays.h"
#include "platform/Saturating.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmora::downloads {

namespace {

constexpr qreal kRanksAxisWidth = 36;
constexpr qreal kRanksAxisHeight = 18;
constexpr int kRanksDateMarks = 6;

QString ranksAxisText(double value)
{
    // The middle mark can be a fraction: under a ceiling of 5 it is 2.5, which is no count of
    // anything. It gets an empty text, and layoutLabels then places no label, though the grid line
    // is still drawn.
    if (!std::isfinite(value) || value != std::trunc(value))
        return QString();
    return wholeNumberText(value);
}

} // namespace

SearchRanksModel SearchRanksModel::of(const DLPeriodView &view)
{
    SearchRanksModel model;
    // Both maxima start at 1, so a view with no figures, or only zeros, still gets a scale with
    // some height to divide by.
    double search = 1, top10 = 1;
    std::vector<std::optional<double>> line;
    QSet<QString> days;
    for (const DLDayPoint &point : view.points) {
        if (point.search)
            search = std::max(search, *point.search);
        if (point.top10)
            top10 = std::max(top10, *point.top10);
        // A day without a count is added as an empty entry rather than skipped; that keeps the
        // segments lined up with the points and lets the line break there.
        line.push_back(point.top10);
        days.insert(point.date);
        // A day that cannot be read still takes its place in the list, as the distant past, and
        // paintEvent skips it. Leaving it out would shift every later day against its point.
        model.days.push_back(parseDayStringOrPast(point.date));
    }
    model.barMax = chart::niceAxisCeiling(search);
    model.lineMax = chart::niceAxisCeiling(top10);
    model.segments = gapSegments(line);
    // Only releases that share a day with a point are kept, and the day is compared as text.
    // Several releases on one day all stay.
    for (const DLRelease &release : view.releases) {
        if (days.contains(release.date))
            model.shownReleases.push_back(release);
    }
    // The labelled days are chosen after that filter, so a release that is not drawn cannot use up
    // the spacing. In a 90-day window the gap is 90 / 18 = 5 days: of releases on days 1, 4 and 6,
    // days 1 and 6 are labelled.
    model.labelledDays = labelledReleaseDays(model.shownReleases, view.window.days);
    return model;
}

QStringList searchRanksTooltip(const DLPeriodView &view, const DLDayPoint &point)
{
    QStringList lines;
    // The search line has to come first: paintEvent puts the date before these lines and draws the
    // first two in the stronger colour.
    lines << (point.search ? countText(point.search) + QStringLiteral(" from search") : QStringLiteral("Search downloads not reported"));
    lines << (point.top10 ? countText(point.top10) + QStringLiteral(" searches in the top 10") : QStringLiteral("Ranks not checked"));
    for (const DLRelease &release : view.releases) {
        if (release.date == point.date) {
            lines << QStringLiteral("v") + release.version + QStringLiteral(" released");
            // Only the first release of the day in the view's order is named, even when there are
            // more.
            break;
        }
    }
    return lines;
}

bool SearchVsRanks::shows(const DLPeriodView &view)
{
    // The test is for a reported figure, not a positive one, so a day with 0 search downloads is
    // enough to show the card.
    return std::any_of(view.points.begin(), view.points.end(), [](const DLDayPoint &point) { return point.search || point.top10; });
}

SearchVsRanks::SearchVsRanks(const DLPeriodView &view, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(QStringLiteral("Search and top 10"), std::nullopt,
                                QStringLiteral("Whether ranking for more searches brought more downloads from search. Apple leaves out days "
                                               "with very few downloads from a source."),
                                this);
    layout->addWidget(card);
    // The key's entries share a line where the card has room for them and wrap where it has not.
    auto *legend = new OneLineFlow(14, card);
    // The colours and opacities of the key repeat those in paintEvent, 0.7 for the bars and 0.55
    // for the line, and have to change together with them.
    legend->flow()->addWidget(new ChartLegendItem(ChartLegendItem::Kind::bar, downloadsColor().withAlpha(0.7),
                                                  QStringLiteral("Downloads from search"), legend));
    legend->flow()->addWidget(new ChartLegendItem(ChartLegendItem::Kind::line, RDColor::ink.withAlpha(0.55),
                                                  QStringLiteral("Searches in the top 10 (right axis)"), legend));
    // The chart is made before the key is finished because its model decides whether there is a
    // release entry. The order on the card comes from the addWidget calls below, so the key still
    // stands above the chart.
    auto *chart = new SearchRanksChart(view, card);
    if (!chart->model().shownReleases.empty())
        legend->flow()->addWidget(new ChartLegendItem(ChartLegendItem::Kind::release, RDColor::muted, QStringLiteral("Release"), legend));
    card->bodyLayout()->addWidget(legend);
    card->bodyLayout()->addWidget(chart);
}

SearchRanksChart::SearchRanksChart(const DLPeriodView &view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_model(SearchRanksModel::of(view))
{
    // The horizontal range comes from the window, not from the first and last point, so days
    // without data keep their place on the axis.
    const DayRange range = windowDateRange(view.window.from, view.window.to);
    m_from = range.lower;
    m_to = range.upper;
    setFixedHeight(180);
    // Without tracking, Qt sends move events only while a button is held, and hovering would do
    // nothing.
    setMouseTracking(true);
}

QRectF SearchRanksChart::plotRect() const
{
    // Both sides give up the width of a value axis: a widget of 400 by 180 leaves a plot of 328 by
    // 154. A widget that is too small gives a size of 0, which the callers test before they draw.
    return QRectF(kRanksAxisWidth, 8, std::max(0.0, width() - 2 * kRanksAxisWidth), std::max(0.0, height() - 8 - kRanksAxisHeight));
}

SearchRanksChart::RanksLabels SearchRanksChart::layoutLabels() const
{
    RanksLabels labels;
    const QRectF plot = plotRect();
    if (plot.width() <= 0 || plot.height() <= 0)
        return labels;
    // The scale runs 6% past the top mark, so with a ceiling of 100 it ends at 106 and the
    // diamonds at 100 have some room above them. paintEvent builds the same two scales; if they
    // differed, the labels would drift away from the rules and diamonds.
    const chart::LinearScale y { 0, 1.06 * m_model.barMax, plot.bottom(), plot.top() };
    const chart::DateScale x { m_from, m_to, plot.left(), plot.right() };
    const QFontMetricsF metrics(uiFont(10));
    const double line = std::ceil(metrics.height());
    const auto axisLabel = [&](const QRectF &rect, const QString &text, Qt::Alignment alignment) {
        if (text.isEmpty())
            return;
        labels.axis.append({ { chart::alignedTextRect(rect, metrics.horizontalAdvance(text) + 2, alignment), text, chart::LabelRole::axis },
                             alignment });
    };
    for (double mark : { 0.0, m_model.barMax / 2, m_model.barMax }) {
        const double py = y.map(mark);
        axisLabel(QRectF(0, py - line / 2, kRanksAxisWidth - 4, line), ranksAxisText(mark), Qt::AlignRight | Qt::AlignVCenter);
        // The right axis has no scale of its own: its labels are the left marks divided by the
        // ratio. With a ratio of 5, the mark at 100 reads 20 on the right, and paintEvent draws a
        // count of 20 at the height of 100.
        axisLabel(QRectF(plot.right() + 4, py - line / 2, kRanksAxisWidth - 4, line), ranksAxisText(mark / m_model.ratio()),
                  Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Dates stay under the plot, clear of the value axes' lowest labels on either side; one that would
    // run into the one before it is left out.
    QList<QRectF> dates;
    QList<QString> dateTexts;
    for (const chart::DateMark &mark : chart::autoDateMarks(m_from, m_to, kRanksDateMarks)) {
        const double textWidth = metrics.horizontalAdvance(mark.text) + 2;
        // The text is centred on its date but pushed back inside the plot at the ends. The inner
        // maximum covers a text wider than the plot, where the upper bound would fall below the
        // lower one, which std::clamp does not allow.
        const double left = std::clamp(x.map(mark.date) - textWidth / 2, plot.left(), std::max(plot.left(), plot.right() - textWidth));
        dates.append(QRectF(left, plot.bottom() + 3, textWidth, line));
        dateTexts.append(mark.text);
    }
    const QList<std::optional<QRectF>> keptDates = chart::keepClearLabels(dates);
    for (qsizetype i = 0; i < keptDates.size(); ++i)
        if (keptDates[i])
            labels.axis.append({ { *keptDates[i], dateTexts[i], chart::LabelRole::axis }, Qt::AlignHCenter | Qt::AlignTop });

    // The labelled releases' versions beside their diamonds: before it in the last tenth of the window,
    // after it elsewhere. A version that would run into a label placed before it is left out; its rule
    // and diamond stay.
    // The window's length is the service's figure: a negative one has no last tenth, and a tenth of an
    // absurd one stops at the end of a count.
    const qint64 tenthSeconds = saturatedInt64(0.1 * double(std::max<qint64>(m_view.window.days, 0)) * 86'400).value_or(0);
    // Counted back from the window's last day: for 30 days the tenth is 3 days, or 259,200
    // seconds. If the window ends on the 30th, the limit is the 27th, and releases from the 28th
    // on have their version on the left, where it does not run off the plot.
    const QDateTime lastTenth = parseDayStringOrPast(m_view.window.to).addSecs(-tenthSeconds);
    // The axis labels already placed count as occupied, so a version gives way to them and not the
    // reverse.
    QList<QRectF> taken;
    for (const chart::AlignedLabel &label : std::as_const(labels.axis))
        taken.append(label.placed.rect);
    QList<QRectF> versions;
    QList<chart::AlignedLabel> wanted;
    for (const DLRelease &release : m_model.shownReleases) {
        if (!m_model.labelledDays.contains(release.date))
            continue;
        const QDateTime day = parseDayStringOrPast(release.date);
        const QPointF diamond(x.binMiddle(day, chart::TimeUnit::day), y.map(m_model.barMax));
        const QString text = boundedText(QStringLiteral("v") + release.version);
        // The box is at most 80 wide, however long the version's text is.
        const double textWidth = std::min(80.0, metrics.horizontalAdvance(text) + 2);
        const bool leading = day > lastTenth;
        const QRectF box = leading ? QRectF(diamond.x() - 7 - textWidth, diamond.y() - line / 2, textWidth, line)
                                   : QRectF(diamond.x() + 7, diamond.y() - line / 2, textWidth, line);
        versions.append(box);
        // Added in step with the boxes, because the loop below uses the index of a kept box to
        // find its text and alignment.
        wanted.append({ { box, text, chart::LabelRole::mark }, (leading ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter });
    }
    const QList<std::optional<QRectF>> keptVersions = chart::keepClearLabels(versions, taken);
    for (qsizetype i = 0; i < keptVersions.size(); ++i)
        if (keptVersions[i])
            labels.versions.append(wanted[i]);
    return labels;
}

QList<chart::PlacedLabel> SearchRanksChart::placedLabels() const
{
    // Uses the same layout as paintEvent, so the labels reported here are the ones drawn at this
    // size, in the same order.
    const RanksLabels labels = layoutLabels();
    return chart::placedOf(labels.axis + labels.versions);
}

void SearchRanksChart::setHover(const std::optional<QDateTime> &day)
{
    // Moves within one day arrive here with the same start of day, so the chart repaints only when
    // the day changes.
    if (m_hover == day)
        return;
    m_hover = day;
    update();
}

void SearchRanksChart::mouseMoveEvent(QMouseEvent *event)
{
    const QRectF plot = plotRect();
    // Without a width or a span of time, a position cannot be turned back into a date.
    if (plot.width() <= 0 || m_from >= m_to)
        return;
    const chart::DateScale x { m_from, m_to, plot.left(), plot.right() };
    const QDateTime at = x.invert(event->position().x());
    // Cut down to the start of the day because paintEvent looks for an exact match among the
    // model's days.
    setHover(at.isValid() ? std::optional<QDateTime>(at.date().startOfDay()) : std::nullopt);
}

void SearchRanksChart::leaveEvent(QEvent *)
{
    setHover(std::nullopt);
}

void SearchRanksChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const double top = 1.06 * m_model.barMax;
    const chart::LinearScale y { 0, top, plot.bottom(), plot.top() };
    const chart::DateScale x { m_from, m_to, plot.left(), plot.right() };
    const QFont axisFont = uiFont(10);
    const QColor muted = RDColor::muted.color();

    // Value axes: the bars' scale on the left with grid lines, the line's on the right.
    for (double mark : { 0.0, m_model.barMax / 2, m_model.barMax })
        chart::drawHorizontalRule(painter, y.map(mark), plot.left(), plot.right(), RDColor::border.color(), chart::Stroke { 1 });
    const RanksLabels labels = layoutLabels();
    for (const chart::AlignedLabel &label : labels.axis)
        chart::drawLabel(painter, label.placed.rect, label.placed.text, axisFont, muted, label.alignment);

    // Bars of search downloads, one per readable day. Each day is turned into seconds once, and its end
    // is the next day's start.
    chart::EpochSeconds seconds;
    const chart::LinearScale dayX { seconds.of(m_from), seconds.of(m_to), plot.left(), plot.right() };
    const QColor bar = downloadsColor().color(0.7);
    QList<QPointF> linePoints;
    QList<int> runs;
    for (std::size_t i = 0; i < m_view.points.size() && i < m_model.days.size(); ++i) {
        const DLDayPoint &point = m_view.points[i];
        const QDateTime &day = m_model.days[i];
        // An unreadable day has no place on the axis, so it gets neither a bar nor a point on the
        // line.
        if (isDistantPastDay(day))
            continue;
        const double start = dayX.map(seconds.of(day));
        const double end = dayX.map(seconds.afterUnit(day, chart::TimeUnit::day));
        const double mid = (start + end) / 2;
        if (point.search) {
            const auto [x0, x1] = chart::barExtent(start, end);
            // A negative figure is drawn as zero, which keeps the bar from reaching below the
            // baseline.
            const double py = y.map(std::max(0.0, *point.search));
            chart::fillBar(painter, QRectF(QPointF(x0, py), QPointF(x1, y.map(0))), bar);
        }
        if (point.top10) {
            // Multiplying by the ratio brings the count onto the bars' scale, the reverse of the
            // division that labels the right axis.
            linePoints.append(QPointF(mid, y.map(*point.top10 * m_model.ratio())));
            // Each point keeps the run number of its day, so the two lists must grow together;
            // splitRuns uses the numbers to avoid joining points across a gap.
            runs.append(m_model.segments[i]);
        }
    }
    const QColor line = RDColor::ink.color(0.55);
    for (const QPolygonF &run : chart::splitRuns(linePoints, runs)) {
        chart::strokePolyline(painter, run, line, chart::Stroke { 2, {}, Qt::RoundCap, Qt::RoundJoin });
        // A run of one point has no length to stroke, so a day between two gaps would be invisible
        // without this circle.
        if (run.size() == 1)
            chart::drawSymbol(painter, run.first(), 12, chart::Symbol::circle, line);
    }

    // Releases: a dashed rule, a diamond at the top of the bar scale and, for labelled days, the version.
    // The window's length is the service's figure: a negative one has no last tenth, and a tenth of an
    // absurd one stops at the end of a count.
    for (const DLRelease &release : m_model.shownReleases) {
        // The middle of the day is also where the line's points sit, so the rule runs through the
        // centre of that day's bar.
        const double px = x.binMiddle(parseDayStringOrPast(release.date), chart::TimeUnit::day);
        chart::drawVerticalRule(painter, px, y.map(m_model.barMax), y.map(0), RDColor::muted.color(0.8), chart::Stroke { 1.5, { 3, 3 } });
        chart::drawSymbol(painter, QPointF(px, y.map(m_model.barMax)), 50, chart::Symbol::diamond, muted);
    }
    // The versions come after all the rules and diamonds, so a neighbouring release's rule does
    // not cross over the text.
    for (const chart::AlignedLabel &label : labels.versions)
        chart::drawLabel(painter, label.placed.rect, label.placed.text, axisFont, RDColor::secondary.color(), label.alignment);

    // The hovered day: a rule and the day's figures.
    if (!m_hover)
        return;
    const DLDayPoint *hovered = nullptr;
    for (std::size_t i = 0; i < m_view.points.size() && i < m_model.days.size(); ++i) {
        if (m_model.days[i] == *m_hover) {
            hovered = &m_view.points[i];
            break;
        }
    }
    // The pointer can be on a day without a point, or over the margins outside the window; then
    // neither the rule nor the box is drawn.
    if (!hovered)
        return;
    const double px = x.binMiddle(*m_hover, chart::TimeUnit::day);
    chart::drawVerticalRule(painter, px, plot.top(), plot.bottom(), RDColor::ink.color(0.15), chart::Stroke { 1 });
    QStringList lines { localDayText(hovered->date, DayYear::shown) };
    lines += searchRanksTooltip(m_view, *hovered);
    const QFont font = uiFont(11);
    const qreal lineHeight = QFontMetricsF(font).height() + 2;
    // Eight units of padding above and below plus one line height per text: four lines of 16 make
    // a box 80 high. The texts below start from the same padding of 8.
    const QSizeF size(200, 16 + lineHeight * qreal(lines.size()));
    const QRectF box = chart::placeAnnotation(QPointF(px, plot.top()), size, chart::AnnotationPosition::bottom, 0, rect());
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.setBrush(RDColor::card.color());
    // The half-unit inset puts the one-unit border on whole pixels instead of blurring it across
    // two.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QFont lineFont = i == 0 ? uiFont(11, QFont::DemiBold) : font;
        // The date and the search figure are in ink; the top 10 count and a release are set back
        // in the secondary colour.
        const QColor colour = i <= 1 ? RDColor::ink.color() : RDColor::secondary.color();
        chart::drawLabel(painter, QRectF(box.left() + 8, box.top() + 8 + lineHeight * qreal(i), box.width() - 16, lineHeight), lines[i], lineFont,
                         colour, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

} // namespace velmora::downloads

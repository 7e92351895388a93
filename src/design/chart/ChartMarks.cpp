#include "design/chart/ChartMarks.h"

#include "design/CacheBudgets.h"
#include "design/Fonts.h"
#include "design/LineText.h"
#include "design/PlainText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPixmap>
#include <QPainter>
#include <QPainterPath>

#include <vector>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::chart {

QPen makePen(const QColor &colour, const Stroke &stroke)
{
    QPen pen(colour);
    pen.setWidthF(stroke.width);
    pen.setCapStyle(stroke.cap);
    pen.setJoinStyle(stroke.join);
    pen.setMiterLimit(stroke.miterLimit);
    if (!stroke.dash.isEmpty() && stroke.width > 0) {
        QList<qreal> pattern;
        for (const double length : stroke.dash)
            pattern.append(std::max(length, 0.01) / stroke.width);
        if (pattern.size() % 2 != 0)
            pattern.append(pattern.constFirst());
        pen.setDashPattern(pattern);
    }
    return pen;
}

QFont chartFont(double points, QFont::Weight weight)
{
    return uiFont(points, weight);
}

QRectF placeAnnotation(QPointF anchor, QSizeF size, AnnotationPosition position, double gap, const QRectF &bounds,
                       bool fitHorizontally, bool fitVertically)
{
    QRectF rect(QPointF(anchor.x() - size.width() / 2, 0), size);
    if (position == AnnotationPosition::top)
        rect.moveBottom(anchor.y() - gap);
    else
        rect.moveTop(anchor.y() + gap);
    // Bigger than the bounds: keep the leading or top edge visible.
    if (fitHorizontally) {
        if (rect.right() > bounds.right())
            rect.moveRight(bounds.right());
        if (rect.left() < bounds.left())
            rect.moveLeft(bounds.left());
    }
    if (fitVertically) {
        if (rect.bottom() > bounds.bottom())
            rect.moveBottom(bounds.bottom());
        if (rect.top() < bounds.top())
            rect.moveTop(bounds.top());
    }
    return rect;
}

QList<QPolygonF> splitRuns(const QList<QPointF> &points, const QList<int> &runs)
{
    QList<QPolygonF> lines;
    int current = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const int run = i < runs.size() ? runs.at(i) : 0;
        if (lines.isEmpty() || run != current) {
            lines.append(QPolygonF());
            current = run;
        }
        lines.last().append(points.at(i));
    }
    return lines;
}

QList<StackSegment> stackValues(const QList<std::optional<double>> &values)
{
    QList<StackSegment> segments;
    double top = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const std::optional<double> &value = values.at(i);
        if (!value || !std::isfinite(*value) || *value <= 0)
            continue;
        segments.append({int(i), top, top + *value});
        top += *value;
    }
    return segments;
}

std::pair<double, double> barExtent(double x0, double x1, double gapRatio)
{
    const double width = x1 - x0;
    // Under three pixels a gap would leave bars of a pixel or less: fill the bin instead.
    if (width < 3)
        return {x0, x1};
    const double gap = width * gapRatio;
    return {x0 + gap / 2, x1 - gap / 2};
}

std::pair<double, double> groupedBarExtent(double x0, double x1, int index, int count, double gapRatio)
{
    const auto [left, right] = barExtent(x0, x1, gapRatio);
    if (count <= 1)
        return {left, right};
    const double each = (right - left) / count;
    return {left + index * each, left + (index + 1) * each};
}

void fillBar(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    painter.fillRect(rect, colour);
}

QPainterPath monotonePath(const QPolygonF &points)
{
    QPainterPath path;
    const qsizetype n = points.size();
    if (n == 0)
        return path;
    path.moveTo(points.first());
    if (n < 3) {
        for (qsizetype i = 1; i < n; ++i)
            path.lineTo(points.at(i));
        return path;
    }
    std::vector<double> dx(std::size_t(n - 1));
    std::vector<double> slope(std::size_t(n - 1));
    for (qsizetype i = 0; i + 1 < n; ++i) {
        dx[std::size_t(i)] = points.at(i + 1).x() - points.at(i).x();
        slope[std::size_t(i)] = dx[std::size_t(i)] > 0 ? (points.at(i + 1).y() - points.at(i).y()) / dx[std::size_t(i)] : 0;
    }
    std::vector<double> tangent(static_cast<std::size_t>(n));
    tangent.front() = slope.front();
    tangent.back() = slope.back();
    for (std::size_t i = 1; i + 1 < std::size_t(n); ++i) {
        const double before = slope[i - 1];
        const double after = slope[i];
        if (before * after <= 0) {
            tangent[i] = 0;
            continue;
        }
        const double w1 = 2 * dx[i] + dx[i - 1];
        const double w2 = dx[i] + 2 * dx[i - 1];
        tangent[i] = (w1 + w2) / (w1 / before + w2 / after);
    }
    for (std::size_t i = 0; i + 1 < std::size_t(n); ++i) {
        const QPointF &a = points.at(qsizetype(i));
        const QPointF &b = points.at(qsizetype(i) + 1);
        const double third = dx[i] / 3;
        if (!(third > 0)) {
            path.lineTo(b);
            continue;
        }
        path.cubicTo(QPointF(a.x() + third, a.y() + tangent[i] * third), QPointF(b.x() - third, b.y() - tangent[i + 1] * third), b);
    }
    return path;
}

void strokePath(QPainter &painter, const QPainterPath &path, const QColor &colour, const Stroke &stroke)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(makePen(colour, stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

qsizetype polylinePieceLength(qsizetype points, const QColor &colour, const Stroke &stroke)
{
    // Qt's antialiased rasterizer slows down on a long outline far more than in proportion: a year of
    // daily points stroked as one outline costs about three times as much as in pieces of this many
    // segments. Pieces overlap only inside their shared round end, which is invisible for an opaque
    // solid line; a translucent line would darken there and a dash would restart, so those stay whole.
    // Where pieces meet, a bevelled line is joined round: a fraction of a pixel at a corner.
    constexpr qsizetype kPiece = 24;
    const bool splits = points > 2 * kPiece && colour.alpha() == 255 && stroke.dash.isEmpty() && stroke.cap == Qt::RoundCap
        && (stroke.join == Qt::RoundJoin || stroke.join == Qt::BevelJoin);
    return splits ? kPiece : 0;
}

void strokePolyline(QPainter &painter, const QPolygonF &line, const QColor &colour, const Stroke &stroke)
{
    if (line.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(makePen(colour, stroke));
    painter.setBrush(Qt::NoBrush);
    if (line.size() == 1) {
        // A lone point of a line still shows, as a dot the width of the stroke.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(line.constFirst(), stroke.width / 2, stroke.width / 2);
    } else if (const qsizetype piece = polylinePieceLength(line.size(), colour, stroke); piece > 0) {
        // Pieces that share their end points: the round caps meet where the round join would be.
        for (qsizetype from = 0; from + 1 < line.size(); from += piece)
            painter.drawPolyline(line.constData() + from, int(std::min(piece + 1, line.size() - from)));
    } else {
        painter.drawPolyline(line);
    }
    painter.restore();
}

void fillArea(QPainter &painter, const QPolygonF &line, double baselineY, const QColor &colour)
{
    if (line.size() < 2)
        return;
    QPolygonF shape = line;
    shape.append(QPointF(line.constLast().x(), baselineY));
    shape.append(QPointF(line.constFirst().x(), baselineY));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(shape);
    painter.restore();
}

void drawVerticalRule(QPainter &painter, double x, double top, double bottom, const QColor &colour,
                      const Stroke &stroke)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(makePen(colour, stroke));
    painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    painter.restore();
}

void drawHorizontalRule(QPainter &painter, double y, double left, double right, const QColor &colour,
                        const Stroke &stroke)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (stroke.dash.isEmpty() && stroke.cap == Qt::FlatCap && stroke.width > 0) {
        // A solid rule with flat ends covers exactly this band. Qt rasterises an antialiased line along
        // its length, which costs a long rule a hundred times what filling the band does; the pixels
        // come out the same to within one step of a channel.
        const double half = stroke.width / 2;
        painter.fillRect(QRectF(QPointF(left, y - half), QPointF(right, y + half)).normalized(), colour);
    } else {
        painter.setPen(makePen(colour, stroke));
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
    painter.restore();
}

void fillRect(QPainter &painter, const QRectF &rect, const QColor &colour, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    if (radius > 0)
        painter.drawRoundedRect(rect, radius, radius);
    else
        painter.drawRect(rect);
    painter.restore();
}

void drawSymbol(QPainter &painter, QPointF centre, double area, Symbol symbol, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double safeArea = std::max(area, 0.0);
    switch (symbol) {
    case Symbol::circle: {
        const double r = std::sqrt(safeArea / M_PI);
        painter.drawEllipse(centre, r, r);
        break;
    }
    case Symbol::square: {
        const double side = std::sqrt(safeArea);
        painter.drawRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
        break;
    }
    case Symbol::diamond: {
        // A square of the same area turned by 45 degrees.
        const double half = std::sqrt(safeArea / 2);
        const QPolygonF shape{QPointF(centre.x(), centre.y() - half), QPointF(centre.x() + half, centre.y()),
                              QPointF(centre.x(), centre.y() + half), QPointF(centre.x() - half, centre.y())};
        painter.drawPolygon(shape);
        break;
    }
    }
    painter.restore();
}

void stampCircle(QPainter &painter, QPointF centre, double area, const QColor &colour, qreal pixelRatio)
{
    const QTransform &transform = painter.deviceTransform();
    const bool plain = transform.type() <= QTransform::TxScale && transform.m11() == pixelRatio && transform.m22() == pixelRatio
                       && transform.dx() == std::floor(transform.dx()) && transform.dy() == std::floor(transform.dy()) && pixelRatio > 0;
    const double r = std::sqrt(std::max(area, 0.0) / M_PI);
    if (!plain || r > 256) {
        drawSymbol(painter, centre, area, Symbol::circle, colour);
        return;
    }
    // The centre's place within its device pixel, to a quarter of a pixel, picks the picture.
    const int qx = int(std::lround(centre.x() * pixelRatio * 4));
    const int qy = int(std::lround(centre.y() * pixelRatio * 4));
    const int left = qx >> 2;
    const int top = qy >> 2;
    const int reach = int(std::ceil(r * pixelRatio)) + 1;
    const QPointF inside(reach + (qx & 3) / 4.0, reach + (qy & 3) / 4.0);
    // Keys are numbers: a text key would cost more to spell than the dot costs to draw.
    const quint64 key = (quint64(colour.rgba()) << 32) ^ (quint64(std::lround(area * 64)) << 6) ^ (quint64(qx & 3) << 2) ^ quint64(qy & 3)
                        ^ (quint64(std::lround(pixelRatio * 8)) << 26);
    static QHash<quint64, QPixmap> stamps;
    static qsizetype stampBytes = 0;
    auto found = stamps.constFind(key);
    if (found == stamps.constEnd()) {
        const qsizetype bytes = qsizetype(2 * reach + 1) * (2 * reach + 1) * 4 + 64;
        if (stampBytes + bytes > cacheBudget::kChartStamps) {
            stamps.clear();
            stampBytes = 0;
        }
        stampBytes += bytes;
        QPixmap picture(2 * reach + 1, 2 * reach + 1);
        picture.fill(Qt::transparent);
        QPainter stamp(&picture);
        stamp.scale(pixelRatio, pixelRatio);
        drawSymbol(stamp, inside / pixelRatio, area, Symbol::circle, colour);
        stamp.end();
        picture.setDevicePixelRatio(pixelRatio);
        found = stamps.insert(key, picture);
    }
    painter.drawPixmap(QPointF(left - reach, top - reach) / pixelRatio, *found);
}

void drawLabel(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, const QColor &colour,
               Qt::Alignment alignment)
{
    painter.save();
    painter.setPen(colour);
    drawLineText(painter, rect, alignment, text, font);
    painter.restore();
}

} // namespace velmora::chart

/*
 * Prepares the data of a small sparkline and paints it. split cuts one series into an earlier and
 * a current part, and paintEvent lays both along a single x axis, with the current part starting
 * at index before.size(). Release positions count along that same joined axis. top and ruleWidth
 * derive the value scale and the rule thickness from the data at each paint, so setData only has
 * to store the values and ask for a repaint.
 */
#include "pages/shared/overview/HomeSpark.h"

#include "design/Palette.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"

#include <QPainter>

#include <algorithm>

namespace velmora::overview {

HomeSparkData HomeSparkData::split(const QList<double> &series, std::optional<int> splitAt, QList<int> releases)
{
    // Clamping keeps first and mid in range. With five values, a split at 2 gives 2 and 3 values,
    // a split at 9 gives 5 and 0, and no split puts all five into now.
    const qsizetype k = splitAt ? std::clamp<qsizetype>(*splitAt, 0, series.size()) : 0;
    return HomeSparkData{series.first(k), series.mid(k), std::move(releases)};
}

double HomeSparkData::top() const
{
    double largest = 0;
    bool any = false;
    for (const QList<double> *part : {&before, &now}) {
        for (const double value : *part) {
            largest = any ? std::max(largest, value) : value;
            any = true;
        }
    }
    // The floor of 1.12 also covers an empty or all-zero series, which would otherwise give the
    // scale a range of zero. A largest value of 50 gives 56.
    return !any || largest <= 1 ? 1.12 : largest * 1.12;
}

double HomeSparkData::ruleWidth() const
{
    return before.size() + now.size() > 60 ? 1.2 : 2.0;
}

HomeSpark::HomeSpark(HomeSparkData data, int height, QWidget *parent)
    : QWidget(parent), m_data(std::move(data)), m_height(height)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HomeSpark::setData(HomeSparkData data)
{
    m_data = std::move(data);
    update();
}

QSize HomeSpark::sizeHint() const
{
    return QSize(120, m_height);
}

void HomeSpark::paintEvent(QPaintEvent *)
{
    const qsizetype count = m_data.before.size() + m_data.now.size();
    // A single value would make the x domain run from 0 to 0, since it ends at count - 1.
    if (count < 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = QRectF(rect()).adjusted(2, 2, -3, -1);
    const chart::LinearScale x{0, double(count - 1), plot.left(), plot.right()};
    // The range runs from bottom to top because widget y coordinates grow downwards; zero
    // therefore sits at the lower edge.
    const chart::LinearScale y{0, m_data.top(), plot.bottom(), plot.top()};
    const auto point = [&](qsizetype i, double value) { return QPointF(x.map(double(i)), y.map(value)); };

    const chart::Stroke rule{m_data.ruleWidth(), {}, Qt::FlatCap, Qt::MiterJoin, 10};
    // Drawn first, so that the lines and the area lie over the rules.
    for (const int r : m_data.releases)
        chart::drawVerticalRule(painter, x.map(r), rect().top(), rect().bottom(), BrandColor::yellow.color(), rule);

    const chart::Stroke round{1.5, {}, Qt::RoundCap, Qt::RoundJoin, 10};
    const qsizetype offset = m_data.before.size();
    if (!m_data.before.isEmpty()) {
        QPolygonF earlier;
        for (qsizetype i = 0; i < offset; ++i)
            earlier << point(i, m_data.before.at(i));
        if (!m_data.now.isEmpty())
            earlier << point(offset, m_data.now.first());
        chart::strokePolyline(painter, earlier, RDColor::secondary.color(0.45), round);
    }
    // Needed before the code below, which takes current.last() and so requires at least one point.
    if (m_data.now.isEmpty())
        return;
    QPolygonF current;
    for (qsizetype i = 0; i < m_data.now.size(); ++i)
        current << point(offset + i, m_data.now.at(i));
    chart::fillArea(painter, current, y.map(0), BrandColor::ube.color(0.12));
    chart::strokePolyline(painter, current, BrandColor::ube.color(), {1.8, {}, Qt::RoundCap, Qt::RoundJoin, 10});
    chart::drawSymbol(painter, current.last(), 22, chart::Symbol::circle, BrandColor::ube.color());
}

} // namespace velmora::overview
